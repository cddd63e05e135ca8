// Scope guards: an action run when a scope is left, for clean-up that has no owning object of its own (a flag to
// reset, a state to pop, a handle the system gives out). HVOnScopeExit runs it however the scope is left;
// HVOnUnwinding only when an exception leaves the scope, for what a successful path hands on instead (ownership
// passed to the caller, a half-built object the constructor completes).
//
// An exception the action throws on the normal way out propagates. One it throws while an exception unwinds the
// scope is dropped: the failure already on its way out is the one the caller hears of.
//
// HVUnlessDismissed runs its action unless the successful path dismisses it first; the action must not throw.
// Where a function has one successful return, that is HVOnUnwinding without asking the runtime whether an
// exception is on its way, a look-up in the thread's storage at either end that adds up in code run very often
// (the parser's clean-up).
//
//     const auto Restore = HVOnScopeExit([&] { Formatter.PopState(); });
#pragma once

#include <exception>
#include <utility>

template <class Action, bool OnlyOnUnwinding>
class HVScopeGuard
{
public:
    explicit HVScopeGuard(Action anAction) : Run(std::move(anAction)), ExceptionsAtEntry(std::uncaught_exceptions())
    {
    }
    HVScopeGuard(const HVScopeGuard&) = delete;
    HVScopeGuard& operator=(const HVScopeGuard&) = delete;

    ~HVScopeGuard() noexcept(false)
    {
        if (std::uncaught_exceptions() <= ExceptionsAtEntry)
        {
            if (not OnlyOnUnwinding)
                Run();
            return;
        }
        try
        {
            Run();
        }
        catch (...)
        {
        }
    }

private:
    Action Run;
    int ExceptionsAtEntry;
};

template <class Action>
HVScopeGuard<Action, false> HVOnScopeExit(Action anAction)
{
    return HVScopeGuard<Action, false>(std::move(anAction));
}

template <class Action>
HVScopeGuard<Action, true> HVOnUnwinding(Action anAction)
{
    return HVScopeGuard<Action, true>(std::move(anAction));
}

template <class Action>
class HVUnlessDismissed
{
public:
    explicit HVUnlessDismissed(Action anAction) : Run(std::move(anAction)) {}
    HVUnlessDismissed(const HVUnlessDismissed&) = delete;
    HVUnlessDismissed& operator=(const HVUnlessDismissed&) = delete;
    ~HVUnlessDismissed()
    {
        if (not Dismissed)
            Run();
    }
    void Dismiss() { Dismissed = true; }

private:
    Action Run;
    bool Dismissed = false;
};
