// Helpers of the units tests: the language error an action raises, with its number and position.
#pragma once

#include "language/runtime/TAM_CompilerErrorException.h"
#include "tests/support/TestSupport.h"

#include <functional>

struct RaisedError
{
    long Code = 0;   // 0 when the action raised nothing
    long Line = 0;
    long Column = 0;
    HVString Title;
};

inline RaisedError ErrorRaisedBy(const std::function<void()>& Action)
{
    RaisedError Raised;
    try
    {
        Action();
    }
    catch (const TAMCompilerErrorException& E)
    {
        Raised.Code = E.GetErrorCode();
        Raised.Line = E.GetLine();
        Raised.Column = E.GetColumn();
        Raised.Title = E.GetTitle();
    }
    return Raised;
}
