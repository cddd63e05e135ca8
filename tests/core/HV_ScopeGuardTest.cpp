#include "lib/core/HV_ScopeGuard.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

#include <string>

// HVOnScopeExit runs its action however the scope is left, HVOnUnwinding only when an exception leaves it.
TEST(ScopeGuard, RunsOnTheWaysOutItIsFor)
{
    int Always = 0;
    int OnFailure = 0;
    const auto Leave = [&](bool Failing) {
        const auto CountAlways = HVOnScopeExit([&Always] { ++Always; });
        const auto CountFailure = HVOnUnwinding([&OnFailure] { ++OnFailure; });
        if (Failing)
            throw HVException("Failed", "on purpose");
    };
    Leave(false);
    EXPECT_EQ(Always, 1);
    EXPECT_EQ(OnFailure, 0);
    EXPECT_THROW(Leave(true), HVException);
    EXPECT_EQ(Always, 2);
    EXPECT_EQ(OnFailure, 1);
}

// A guard made while another exception unwinds (in a destructor, say) tells its own scope's failure from that one.
TEST(ScopeGuard, CountsOnlyTheExceptionsOfItsOwnScope)
{
    int Runs = 0;
    struct RunsGuardsWhileUnwinding
    {
        int& Runs;
        ~RunsGuardsWhileUnwinding()
        {
            {
                const auto Count = HVOnUnwinding([this] { ++Runs; });
            }
            try
            {
                const auto Count = HVOnUnwinding([this] { Runs += 10; });
                throw HVException("Inner", "on purpose");
            }
            catch (const HVException&)
            {
            }
        }
    };
    EXPECT_THROW(
        {
            const RunsGuardsWhileUnwinding Destructor{Runs};
            throw HVException("Outer", "on purpose");
        },
        HVException);
    EXPECT_EQ(Runs, 10);
}

// The clean-up's own failure is the caller's business on the normal way out; while a failure unwinds, the first
// failure is the one that arrives.
TEST(ScopeGuard, AFailingActionPropagatesOnlyOnTheNormalWayOut)
{
    const auto Fail = [] { throw HVException("Clean-up", "failed"); };
    std::string Arrived;
    try
    {
        const auto Cleanup = HVOnScopeExit(Fail);
    }
    catch (const HVException& E)
    {
        Arrived = E.GetTitle().GetChars();
    }
    EXPECT_EQ(Arrived, "Clean-up");
    try
    {
        const auto Cleanup = HVOnScopeExit(Fail);
        throw HVException("Work", "failed");
    }
    catch (const HVException& E)
    {
        Arrived = E.GetTitle().GetChars();
    }
    EXPECT_EQ(Arrived, "Work");
}
