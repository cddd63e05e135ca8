// Failure rules that the Win32 wrappers share. Each rule returns the system's result unchanged and reports a
// failure under the function's name when the result breaks the rule.
#pragma once

#include "lib/core/HVLOW_WIN_Core.h"

#include <cstdint>
#include <type_traits>

namespace HVLOW_WIN_Check {

// Clears the error code before a call that may fail without setting one, so that its report names the function
// instead of quoting a stale system message. It also makes the rules that read GetLastError sound.
inline void ClearLastError() { ::SetLastError(0); }

// -1 as the type of a result: INVALID_HANDLE_VALUE, HGDI_ERROR, CLR_INVALID, GDI_ERROR, SP_ERROR, 0xFFFFFFFF.
template <class T> bool IsMinusOne(T Result)
{
    if constexpr (std::is_pointer_v<T>)
        return Result == reinterpret_cast<T>(static_cast<intptr_t>(-1));
    else
        return Result == static_cast<T>(-1);
}

template <class T> bool IsZero(T Result)
{
    if constexpr (std::is_pointer_v<T>)
        return Result == nullptr;
    else
        return Result == static_cast<T>(0);
}

template <class T> T Check(T Result, bool Failed, const char* FunctionName, const char* Message = nullptr,
                           int Flags = 0)
{
    if (Failed)
        HVLOW_WIN_ReportAPIFunctionFailure(FunctionName, Message, Flags);
    return Result;
}

template <class T> T FailOnZero(T Result, const char* FunctionName, const char* Message = nullptr)
{
    return Check(Result, IsZero(Result), FunctionName, Message);
}

template <class T> T FailOnMinusOne(T Result, const char* FunctionName)
{
    return Check(Result, IsMinusOne(Result), FunctionName);
}

template <class T> T FailOnZeroOrMinusOne(T Result, const char* FunctionName)
{
    return Check(Result, IsZero(Result) or IsMinusOne(Result), FunctionName);
}

// For results that are also legal values: 0 (or -1) fails only when the system set an error code, so callers
// clear it first.
template <class T> T FailOnZeroWithError(T Result, const char* FunctionName)
{
    return Check(Result, IsZero(Result) and ::GetLastError() != 0, FunctionName);
}

template <class T> T FailOnMinusOneWithError(T Result, const char* FunctionName)
{
    return Check(Result, IsMinusOne(Result) and ::GetLastError() != 0, FunctionName);
}

} // namespace HVLOW_WIN_Check
