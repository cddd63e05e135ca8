/*
 * Packs a callback into one union, where a non-null callee marks the bytes as a member function
 * pointer.
 */
#include "lib/core/HV_Functor.h"

FunctorBase::FunctorBase() : Callee(nullptr)
{
    // The union shares this storage, so Function reads as null too.
    std::memset(MemberFunction, 0, sizeof MemberFunction);
}

FunctorBase::FunctorBase(const void* aCallee, const void* aFunction, int FunctionSize) : FunctorBase()
{
    if (aCallee != nullptr)
    {
        HVAssert(FunctionSize > 0 and FunctionSize <= MemberFunctionSize);
        if (FunctionSize <= 0 or FunctionSize > MemberFunctionSize)
            return;
        Callee = const_cast<void*>(aCallee);
        std::memcpy(MemberFunction, aFunction, static_cast<size_t>(FunctionSize));
    }
    else
        Function = aFunction;
}
