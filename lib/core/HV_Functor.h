// Bound callbacks: a plain function, or an object together with one of its member functions. Timers, menus,
// buttons and queued actions keep them by value and call back into their owners through them.
//
//     Functor0 OnClick(this, &SaveButtonGlyph::Save);      // a member function of an object
//     Functor0 OnTick(&RefreshAll);                        // a plain function
//     HVFunctor<bool(HVXML_Node*)> Accept(this, &Rule::Matches);
//     if (OnClick) OnClick();
#pragma once

#include "lib/core/HV_Debug.h"

#include <cstring>
#include <utility>

// What every functor holds: either a plain function, or a member function and the object (Callee) it is called
// on. It knows nothing of the signature; the typed functors below add the invoker that makes the call.
class FunctorBase
{
public:
    // Unbound: neither a function nor a callee.
    FunctorBase();
    // With a non-null Callee, the member function pointer stored at Function (FunctionSize bytes) is kept with it;
    // otherwise Function is itself the address of a plain function.
    FunctorBase(const void* Callee, const void* Function, int FunctionSize);

    // Bound: the function word or the callee is set.
    bool IsSet() const { return Function != nullptr or Callee != nullptr; }
    explicit operator bool() const { return IsSet(); }

protected:
    void* GetCallee() const { return Callee; }
    const void* GetPlainFunction() const { return Function; }
    const void* GetMemberFunction() const { return MemberFunction; }

private:
    class AnyClass;
    using AnyMemberFunction = void (AnyClass::*)();

protected:
    // Room for a pointer to a member function of any class.
    static constexpr int MemberFunctionSize = sizeof(AnyMemberFunction);

private:
    union
    {
        const void* Function;
        unsigned char MemberFunction[MemberFunctionSize];
    };
    void* Callee;
};

template <typename Signature>
class HVFunctor;

// A bound callback of the given signature: HVFunctor<void()>, HVFunctor<bool(const HVString&)>, ...
template <typename Result, typename... Args>
class HVFunctor<Result(Args...)> : public FunctorBase
{
public:
    HVFunctor() = default;

    // A plain function; a null one leaves the functor unbound.
    HVFunctor(Result (*aFunction)(Args...))
        : FunctorBase(nullptr, reinterpret_cast<const void*>(aFunction), 0),
          Invoker(aFunction != nullptr ? &CallPlainFunction : nullptr)
    {
    }

    // Method called on Object (which may be of a class derived from the method's); a null Object or Method
    // leaves the functor unbound.
    template <typename Callee, typename Object>
    HVFunctor(Object* aObject, Result (Callee::*Method)(Args...))
    {
        Bind<Callee>(aObject, Method);
    }
    template <typename Callee, typename Object>
    HVFunctor(const Object* aObject, Result (Callee::*Method)(Args...) const)
    {
        Bind<const Callee>(aObject, Method);
    }

    // Calls the function; asserts that the functor is bound.
    Result operator()(Args... Arguments) const
    {
        HVAssert(IsSet());
        if (Invoker == nullptr)
            return Result();   // only reached when assertions let execution go on
        return Invoker(*this, std::forward<Args>(Arguments)...);
    }

private:
    using InvokerFunction = Result (*)(const FunctorBase&, Args...);

    template <typename Callee, typename Object, typename Method>
    void Bind(Object* aObject, Method aMethod)
    {
        static_assert(sizeof(Method) <= MemberFunctionSize, "member function pointers fit the functor");
        Callee* Target = aObject;   // adjusts the pointer to the method's class
        if (Target == nullptr or aMethod == nullptr)
            return;
        static_cast<FunctorBase&>(*this) =
            FunctorBase(const_cast<void*>(static_cast<const void*>(Target)), &aMethod, sizeof(Method));
        Invoker = &CallMemberFunction<Callee, Method>;
    }

    static Result CallPlainFunction(const FunctorBase& Functor, Args... Arguments)
    {
        const HVFunctor& Self = static_cast<const HVFunctor&>(Functor);
        Result (*Function)(Args...) = reinterpret_cast<Result (*)(Args...)>(Self.GetPlainFunction());
        return Function(std::forward<Args>(Arguments)...);
    }

    template <typename Callee, typename Method>
    static Result CallMemberFunction(const FunctorBase& Functor, Args... Arguments)
    {
        const HVFunctor& Self = static_cast<const HVFunctor&>(Functor);
        Method aMethod;
        std::memcpy(&aMethod, Self.GetMemberFunction(), sizeof(Method));
        return (static_cast<Callee*>(Self.GetCallee())->*aMethod)(std::forward<Args>(Arguments)...);
    }

    InvokerFunction Invoker = nullptr;
};

// The callback of menus, buttons, timers and queued actions: no arguments, no result.
class Functor0 : public HVFunctor<void()>
{
public:
    using HVFunctor<void()>::HVFunctor;
    Functor0() = default;
};
