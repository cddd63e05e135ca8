#include "lib/core/HV_Timer.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Win32.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// Runs a message loop of its own until Done holds; gives up after a few seconds so a broken timer fails the test
// instead of hanging it.
bool PumpUntil(const std::function<bool()>& Done)
{
    const DWORD Start = GetTickCount();
    while (not Done())
    {
        if (GetTickCount() - Start > 10000)
            return false;
        MSG Message;
        if (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&Message);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

std::vector<std::string>& Events()
{
    static std::vector<std::string> Log;
    return Log;
}

int CountEvents(const std::string& Event)
{
    int N = 0;
    for (const std::string& E : Events())
        N += E == Event;
    return N;
}

// Logs its name at every tick; with a DeleteAtTick above 0, deletes itself at that tick.
class LoggingTimer : public HVTimer
{
public:
    LoggingTimer(const char* aName, int FirstDelay, int Period, int aDeleteAtTick)
        : HVTimer(FirstDelay, Period, Functor0()), Name(aName), DeleteAtTick(aDeleteAtTick)
    {
    }
    void Tick() override
    {
        Events().push_back(Name);
        if (++NumTicks == DeleteAtTick)
            delete this;
    }

private:
    std::string Name;
    int DeleteAtTick;
    int NumTicks = 0;
};

std::vector<HVException>& Reports()
{
    static std::vector<HVException> Made;
    return Made;
}

void CollectReport(const HVException& E, ReportErrorLevelType)
{
    Reports().push_back(E);
}

class HVTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HVTimerStage(1);
        Events().clear();
        Reports().clear();
        PreviousReporter = HVSetReportErrorFunction(&CollectReport);
    }
    void TearDown() override
    {
        HVSetReportErrorFunction(PreviousReporter);
        HVTimerStage(11);
    }

private:
    HVReportErrorFunction PreviousReporter = nullptr;
};

} // namespace

TEST_F(HVTimerTest, OneShotAndPeriodicTimersFireInOrderOfTheirTimes)
{
    // One-shot timers made in an order that differs from the order of their times.
    new LoggingTimer("late", 0, 600, 1);
    new LoggingTimer("early", 0, 40, 1);
    new LoggingTimer("middle", 0, 300, 1);
    EXPECT_EQ(HVTimer::CountTimers(), 3);
    ASSERT_TRUE(PumpUntil([] { return Events().size() == 3; }));
    EXPECT_EQ(Events(), (std::vector<std::string>{"early", "middle", "late"}));
    EXPECT_EQ(HVTimer::CountTimers(), 0);   // each deleted itself at its tick

    // A periodic timer ticks again and again while a one-shot one ticks once.
    Events().clear();
    LoggingTimer Periodic("periodic", 0, 20, 0);
    new LoggingTimer("once", 0, 20, 1);
    ASSERT_TRUE(PumpUntil([] { return CountEvents("periodic") == 5; }));
    EXPECT_EQ(CountEvents("once"), 1);
    EXPECT_EQ(HVTimer::CountTimers(), 1);
}

TEST_F(HVTimerTest, CallbackRunsBeforeTickAtEveryTick)
{
    struct Owner
    {
        void OnTick() { Events().push_back("callback"); }
    } TheOwner;
    class Timer : public HVTimer
    {
    public:
        explicit Timer(Owner* O) : HVTimer(20, Functor0(O, &Owner::OnTick)) {}
        void Tick() override { Events().push_back("tick"); }
    } TheTimer(&TheOwner);
    ASSERT_TRUE(PumpUntil([] { return Events().size() == 6; }));
    EXPECT_EQ(Events(), (std::vector<std::string>{"callback", "tick", "callback", "tick", "callback", "tick"}));
}

TEST_F(HVTimerTest, FirstDelayPrecedesTheFirstTickThenThePeriodRulesUnderANewId)
{
    new LoggingTimer("reference", 0, 60, 1);
    LoggingTimer Delayed("delayed", 400, 20, 0);
    const uintptr_t FirstId = Delayed.GetSystemTimerId();
    EXPECT_EQ(HVTimer::FindTimer(FirstId), &Delayed);

    ASSERT_TRUE(PumpUntil([] { return CountEvents("delayed") == 1; }));
    EXPECT_EQ(Events().front(), "reference");
    const uintptr_t PeriodId = Delayed.GetSystemTimerId();
    EXPECT_NE(PeriodId, FirstId);
    EXPECT_EQ(HVTimer::FindTimer(FirstId), nullptr);
    EXPECT_EQ(HVTimer::FindTimer(PeriodId), &Delayed);
    EXPECT_EQ(HVTimer::CountTimers(), 1);

    ASSERT_TRUE(PumpUntil([] { return CountEvents("delayed") == 4; }));
    EXPECT_EQ(Delayed.GetSystemTimerId(), PeriodId);
}

TEST_F(HVTimerTest, DeletedTimerLeavesNoEntryAndNoRunningSystemTimer)
{
    // Made first, so that it cannot take over the id of a deleted timer.
    LoggingTimer Witness("witness", 0, 20, 0);
    auto* SelfDeleting = new LoggingTimer("self", 0, 20, 1);
    const uintptr_t SelfId = SelfDeleting->GetSystemTimerId();
    auto* DeletedByOwner = new LoggingTimer("owned", 0, 20, 0);
    const uintptr_t OwnedId = DeletedByOwner->GetSystemTimerId();
    Sleep(60);   // its ticks are due, but no loop has run
    delete DeletedByOwner;
    ASSERT_TRUE(PumpUntil([] { return CountEvents("witness") == 5; }));
    EXPECT_EQ(CountEvents("self"), 1);
    EXPECT_EQ(CountEvents("owned"), 0);
    EXPECT_EQ(HVTimer::FindTimer(SelfId), nullptr);
    EXPECT_EQ(HVTimer::FindTimer(OwnedId), nullptr);
    EXPECT_EQ(HVTimer::CountTimers(), 1);
    // The system timers are gone: killing them again fails.
    EXPECT_FALSE(KillTimer(nullptr, SelfId));
    EXPECT_FALSE(KillTimer(nullptr, OwnedId));
}

TEST_F(HVTimerTest, TicksArriveInsideANestedMessageLoop)
{
    class Modal : public HVTimer
    {
    public:
        // Its period is far away, so it does not tick again inside its own loop.
        Modal() : HVTimer(20, 1000000, Functor0()) {}
        void Tick() override
        {
            Events().push_back("modal begins");
            LoggingTimer Inner("inner", 0, 20, 0);
            PumpUntil([] { return CountEvents("inner") == 2; });
            Events().push_back("modal ends");
            delete this;
        }
    };
    new Modal;
    ASSERT_TRUE(PumpUntil([] { return CountEvents("modal ends") == 1; }));
    EXPECT_EQ(Events(), (std::vector<std::string>{"modal begins", "inner", "inner", "modal ends"}));
}

TEST_F(HVTimerTest, FailingTickIsReportedAndTheTimerGoesOn)
{
    class Failing : public HVTimer
    {
    public:
        Failing() : HVTimer(20, Functor0()) {}
        void Tick() override
        {
            Events().push_back("tick");
            switch (Events().size())
            {
            case 1: throw HVException("Tick failed", "The first tick failed.");
            case 2: throw HVCancelCurrentOperationException();
            case 3: throw 42;
            case 4: throw std::bad_alloc();
            default: break;
            }
        }
    } Timer;
    ASSERT_TRUE(PumpUntil([] { return Events().size() == 5; }));
    ASSERT_EQ(Reports().size(), 3u);   // the cancel is dropped silently
    EXPECT_EQ(Reports()[0].GetTitle(), "Tick failed");
    EXPECT_EQ(Reports()[0].GetMessage(), "The first tick failed.");
    EXPECT_EQ(Reports()[1].GetTitle(), "Unknown exception type thrown");
    EXPECT_EQ(Reports()[2].GetTitle(), "Out Of Memory");
}

TEST_F(HVTimerTest, FailureWhileAFailureIsBeingReportedGoesOnlyToTheLog)
{
    // A report that runs a loop of its own, as a message box does: the failing timer ticks again inside it.
    struct BoxLikeReporter
    {
        static void Report(const HVException& E, ReportErrorLevelType)
        {
            Reports().push_back(E);
            PumpUntil([] { return CountEvents("tick") >= 3; });
        }
    };
    HVSetReportErrorFunction(&BoxLikeReporter::Report);
    class AlwaysFailing : public HVTimer
    {
    public:
        AlwaysFailing() : HVTimer(20, Functor0()) {}
        void Tick() override
        {
            Events().push_back("tick");
            throw HVException("Tick failed", "Every tick fails.");
        }
    } Timer;
    ASSERT_TRUE(PumpUntil([] { return CountEvents("tick") >= 3; }));
    EXPECT_EQ(Reports().size(), 1u);

    // Once that report is over, the next failure is reported again.
    ASSERT_TRUE(PumpUntil([] { return CountEvents("tick") >= 4; }));
    EXPECT_EQ(Reports().size(), 2u);
}
