#include "lib/gui/HVF_DeferredAction.h"

#include "tests/support/TestSupport.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Reports;

void RecordReport(const HVException& E, ReportErrorLevelType Level)
{
    Reports.push_back(std::string(Level == rlError ? "error: " : "warning: ") + E.GetTitle().GetChars());
}

// Actions are bound callbacks: each object appends its name to the shared trail when it runs.
class Action
{
public:
    Action(const std::string& aName, std::string& aTrail) : Name(aName), Trail(aTrail) {}

    enum Failure
    {
        fNone,
        fHVException,
        fStdException,
        fOutOfMemory,
        fCancel
    };
    Failure Fails = fNone;
    // Run when the action runs: queue or cancel actions.
    std::function<void()> Then;

    void Run()
    {
        Trail += Name + " ";
        if (Then)
            Then();
        switch (Fails)
        {
        case fHVException: throw HVException("Action failed", "on purpose");
        case fStdException: throw std::runtime_error("out of range");
        case fOutOfMemory: throw std::bad_alloc();
        case fCancel: throw HVCancelCurrentOperationException();
        case fNone: break;
        }
    }
    Functor0 Callback() { return Functor0(this, &Action::Run); }

private:
    std::string Name;
    std::string& Trail;
};

class DeferredActionTest : public ::testing::Test
{
protected:
    DeferredActionTest()
    {
        Reports.clear();
        PreviousReporter = HVSetReportErrorFunction(RecordReport);
        HVFInitializeActionQueue();
    }
    ~DeferredActionTest() override
    {
        HVFFreeActionQueue();
        HVSetReportErrorFunction(PreviousReporter);
    }

    // Runs idle steps until the queue says the cycle is over; returns how many ran.
    int RunIdleSteps()
    {
        int Steps = 0;
        while (HVFRunNextQueuedAction())
            if (++Steps > 1000)
                break;
        return Steps;
    }

    std::string Trail;
    Action A{"A", Trail};
    Action B{"B", Trail};
    Action C{"C", Trail};
    HVReportErrorFunction PreviousReporter = nullptr;
};

TEST_F(DeferredActionTest, NothingRunsBeforeTheFirstCycle)
{
    HVFQueueCallbackAction(A.Callback());
    EXPECT_FALSE(HVFRunNextQueuedAction());
    EXPECT_EQ(Trail, "");
    HVFBeginActionQueueCycle();
    EXPECT_TRUE(HVFRunNextQueuedAction());
    EXPECT_EQ(Trail, "");   // an inert element came first
    RunIdleSteps();
    EXPECT_EQ(Trail, "A ");
}

TEST_F(DeferredActionTest, TheInertElementsAloneEndACycleAfterTwoSteps)
{
    HVFBeginActionQueueCycle();
    EXPECT_EQ(RunIdleSteps(), 2);
    EXPECT_FALSE(HVFRunNextQueuedAction());
    HVFBeginActionQueueCycle();
    EXPECT_EQ(RunIdleSteps(), 2);
}

TEST_F(DeferredActionTest, OneShotActionsRunOnceInQueueOrderAndAtTheHeadNext)
{
    HVFQueueCallbackAction(A.Callback());
    HVFQueueCallbackAction(B.Callback());
    HVFQueueCallbackAction(C.Callback(), nullptr, false);
    HVFBeginActionQueueCycle();
    EXPECT_TRUE(HVFRunNextQueuedAction());
    EXPECT_EQ(Trail, "C ");
    RunIdleSteps();
    EXPECT_EQ(Trail, "C A B ");
    HVFBeginActionQueueCycle();
    RunIdleSteps();
    EXPECT_EQ(Trail, "C A B ");
}

TEST_F(DeferredActionTest, ActionsQueuedByARunningActionRunLaterOrNext)
{
    A.Then = [&] {
        HVFQueueCallbackAction(B.Callback());
        HVFQueueCallbackAction(C.Callback(), nullptr, false);
    };
    HVFQueueCallbackAction(A.Callback(), nullptr, false);
    Action D("D", Trail);
    HVFQueueCallbackAction(D.Callback());
    HVFBeginActionQueueCycle();
    RunIdleSteps();
    EXPECT_EQ(Trail, "A C D B ");
}

TEST_F(DeferredActionTest, RepeatingActionsRunOncePerCycle)
{
    HVFQueueRepeatingCallbackAction(A.Callback());
    HVFBeginActionQueueCycle();
    EXPECT_EQ(RunIdleSteps(), 3);
    EXPECT_EQ(Trail, "A ");
    EXPECT_FALSE(HVFRunNextQueuedAction());
    HVFBeginActionQueueCycle();
    RunIdleSteps();
    EXPECT_EQ(Trail, "A A ");
}

TEST_F(DeferredActionTest, CancellingAnOwnerStopsAllItsActions)
{
    int Owner = 0;
    HVFQueueCallbackAction(A.Callback(), &Owner);
    HVFQueueRepeatingCallbackAction(A.Callback(), &Owner);
    const HVFQueuedActionOwner BKey = HVFQueueCallbackAction(B.Callback());
    const HVFQueuedActionOwner CKey = HVFQueueCallbackAction(C.Callback());
    EXPECT_NE(BKey, CKey);
    HVFCancelQueuedActions(&Owner);
    HVFCancelQueuedActions(BKey);
    HVFBeginActionQueueCycle();
    RunIdleSteps();
    EXPECT_EQ(Trail, "C ");
    HVFBeginActionQueueCycle();
    RunIdleSteps();
    EXPECT_EQ(Trail, "C ");
}

TEST_F(DeferredActionTest, ARepeatingActionMayCancelItself)
{
    int Owner = 0;
    A.Then = [&] { HVFCancelQueuedActions(&Owner); };
    HVFQueueRepeatingCallbackAction(A.Callback(), &Owner);
    HVFBeginActionQueueCycle();
    RunIdleSteps();
    HVFBeginActionQueueCycle();
    RunIdleSteps();
    EXPECT_EQ(Trail, "A ");
}

TEST_F(DeferredActionTest, AFailingActionIsReportedAndTheQueueGoesOn)
{
    A.Fails = Action::fHVException;
    B.Fails = Action::fStdException;
    C.Fails = Action::fCancel;
    Action D("D", Trail);
    D.Fails = Action::fOutOfMemory;
    Action E("E", Trail);
    HVFQueueCallbackAction(A.Callback());
    HVFQueueRepeatingCallbackAction(B.Callback());
    HVFQueueCallbackAction(C.Callback());
    HVFQueueCallbackAction(D.Callback());
    HVFQueueCallbackAction(E.Callback());
    HVFBeginActionQueueCycle();
    RunIdleSteps();
    EXPECT_EQ(Trail, "A B C D E ");
    // A cancelled operation is no error; running out of memory is said as such.
    EXPECT_EQ(Reports, (std::vector<std::string>{"error: Action failed", "error: Unknown exception type thrown",
                                                 "error: Out Of Memory"}));

    // The failed one-shot action has left the queue; the failed repeating one stays.
    Trail.clear();
    HVFBeginActionQueueCycle();
    RunIdleSteps();
    EXPECT_EQ(Trail, "B ");
}

TEST_F(DeferredActionTest, QueuedActionBodiesAreSharedAndFreedWithTheLastHandle)
{
    static int Alive = 0;
    struct CountedAction : HVFQueuedActionReference
    {
        CountedAction() { ++Alive; }
        ~CountedAction() override { --Alive; }
        void Run() override { ++Runs; }
        int Runs = 0;
    };
    auto Owned = std::make_unique<CountedAction>();
    CountedAction* Body = Owned.get();
    {
        const HVFQueuedAction Action(std::move(Owned));
        HVFQueueAction(Action);
        HVFQueueAction(Action);
    }
    EXPECT_EQ(Alive, 1);
    HVFBeginActionQueueCycle();
    EXPECT_TRUE(HVFRunNextQueuedAction());
    EXPECT_TRUE(HVFRunNextQueuedAction());
    EXPECT_TRUE(HVFRunNextQueuedAction());
    EXPECT_EQ(Body->Runs, 1);
    RunIdleSteps();
    EXPECT_EQ(Alive, 0);

    // Freeing the queue frees what is still queued.
    HVFQueueAction(HVFQueuedAction(std::make_unique<CountedAction>()));
    EXPECT_EQ(Alive, 1);
    HVFFreeActionQueue();
    EXPECT_EQ(Alive, 0);
    EXPECT_FALSE(HVFRunNextQueuedAction());
}

} // namespace
