// The program object: the one object of the process that owns the declarations, classes and instances of the
// compiled program. Declared here with the operations the runtime core relies on; the program module
// implements the rest.
#pragma once

#include "language/runtime/TAM_StackFrameRecord.h"

class DecNode;
class HVBinaryStreamFormatter;
class HVFileName;
class HVString;
class IdentifierInfo;
class InstanceVMT;
class TAMClassInfo;

class TAMProgram
{
public:
    // The record of stack frames (see StackFrameRecord). Every raise of a language error and every throw of the
    // undefined value or of a user-defined exception clears it; block nodes refill it as the error passes out.
    void ClearStackFrames() { StackFrames.ClearStackFrames(); }
    void RecordStackFrame(long Line, DecNode* Declaration, long LevelsNested)
    {
        StackFrames.RecordStackFrame(Line, Declaration, LevelsNested);
    }
    void DeactivateStackFrameLogging() { StackFrames.DeactivateStackFrameLogging(); }
    void ReactivateStackFrameLogging() { StackFrames.ReactivateStackFrameLogging(); }
    long GetNumStackFrames() const { return StackFrames.GetNumStackFrames(); }
    void GetStackFrame(long Index, long& Line, DecNode*& Declaration, InstanceVMT*& Instance) const
    {
        StackFrames.GetStackFrame(Index, Line, Declaration, Instance);
    }

    // The compiler's route to a global name (any letter case): the declaration's identifier information, compiled
    // first when it is not, and recorded as a dependency of the declaration being compiled; null when the name
    // is not declared. Line is where the name is used.
    IdentifierInfo* LookupDeclaration(const HVString& Name, int Line, int Column);

    // The run-time library's classes "Exception" and "UndefinedValueException"; each asserts that it is known.
    TAMClassInfo* GetExceptionClass();
    TAMClassInfo* GetUndefinedValueExceptionClass();

    // Writes every instance and then every global variable as a command stream into the file, and sorts it.
    void SaveStateToFile(const HVFileName& Name);

    // Where the running code fragment's results go (TAMResultsBuffer installs it); null while none runs.
    static inline HVBinaryStreamFormatter* TAMExecuteCodeFragmentResultsBufferBSF = nullptr;

private:
    StackFrameRecord StackFrames;
};

// The one program object.
TAMProgram& TAMGetProgram();
