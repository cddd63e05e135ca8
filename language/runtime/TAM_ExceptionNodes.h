// The nodes of the language's own exceptions: the throw statement, the catch clause of a try statement, and the
// built-in GenerateError, which raises any language error by its number.
//
// Every language error (a run-time error, the undefined value, an error raised by GenerateError, an object thrown
// by TAM code) is a TAMCompilerErrorException, and each is seen in TAM code as an instance of a TAM class: the
// thrown object's class, UndefinedValueException for the undefined value, Exception for any other error. A catch
// clause handles the errors whose class is its class or a subclass of it.
#pragma once

#include "language/runtime/TAM_EXENode.h"

class TAMClassInfo;

// Throws the object its child yields as a user-defined exception, after clearing the record of stack frames (the
// blocks it leaves record themselves). Throwing an undefined object is error 77, like any use of one.
class ThrowUsedDefinedExceptionEXENode : public OneChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// Children: the protected statement, the handler. When the protected statement raises a language error of
// HandledClass or a subclass of it, the stack and frame pointers are put back as they were when the node started
// and the handler runs; with a variable, the frame cell at BP + VariableOffset refers, while the handler runs, to
// the exception's object (the thrown object itself, or a new instance holding the error's title and message in its
// slots "name" and "description"). Other errors, and exceptions that are not language errors, pass unchanged.
class CatchEXENode : public TwoChildEXENode
{
public:
    // The VariableOffset of a catch clause that names no variable.
    static constexpr long NoVariable = -31999;

    CatchEXENode(TAMClassInfo* aHandledClass, long aVariableOffset)
        : HandledClass(aHandledClass), VariableOffset(aVariableOffset)
    {
    }
    // "Catch " and the handled class's name.
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    TAMClassInfo* HandledClass;
    long VariableOffset;
};

// Child: the error code (Integer). Raises that language error at no location with "<unknown>" for $1 to $3.
class GenerateErrorEXENode : public OneChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};
