// The program object: the one object of the process that owns the declarations, classes and instances of the
// compiled program. Declared here with the operations the runtime core relies on; the program module
// implements it.
#pragma once

class TAMClassInfo;

class TAMProgram
{
public:
    // Empties the record of stack frames, unless stack-frame logging is deactivated. Called at every raise of a
    // language error and before the undefined value or a user-defined exception is thrown.
    void ClearStackFrames();
    // The run-time library's classes "Exception" and "UndefinedValueException"; each asserts that it is known.
    TAMClassInfo* GetExceptionClass();
    TAMClassInfo* GetUndefinedValueExceptionClass();
};

// The one program object.
TAMProgram& TAMGetProgram();
