// The progress box on the display under a clock of the test's own: the percentage, refreshes at most every 75
// milliseconds of that clock, Cancel reaching the caller at its next refresh, and the minimum display time, also
// when the user cancels while the box waits it out.
#include "lib/framework/HVF_ProgressIndicatorDialogBox.h"

#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_LEDBarGraphGlyph.h"

#include "lib/core/HV_DateAndTime.h"

#include "tests/framework/DialogTestSupport.h"

namespace {

// The test's clock: it stands still unless a test advances it, or moves on by a step at every reading.
uint32_t Now = 1000000;
uint32_t StepPerReading = 0;

uint32_t TestClock()
{
    const uint32_t Reading = Now;
    Now += StepPerReading;
    return Reading;
}

class ProgressTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        StepPerReading = 0;
        PreviousClock = HVSetTickCountFunction(&TestClock);
    }
    void TearDown() override
    {
        HVSetTickCountFunction(PreviousClock);
        DialogTest::TearDown();
    }

    // Whether a message posted to the window waits there still.
    static bool NullMessageWaits(HWND Window)
    {
        MSG Message;
        return PeekMessageA(&Message, Window, WM_NULL, WM_NULL, PM_NOREMOVE) != 0;
    }

    HVTickCountFunction PreviousClock = nullptr;
};

TEST_F(ProgressTest, ThePercentageIsTheFractionRoundedUp)
{
    HVFProgressIndicatorDialogBox Progress("Loading Objects", false);
    Progress.Open();
    struct Case
    {
        double Fraction;
        const char* Shown;
    };
    for (const Case& C : {Case{0.421, "43 %"}, Case{0.0, "0 %"}, Case{0.07, "7 %"}, Case{1.0, "100 %"}})
    {
        Progress.SetFractionDone(C.Fraction);
        EXPECT_EQ(Progress.GetPercentDisplay()->GetText(), C.Shown);
        EXPECT_DOUBLE_EQ(Progress.GetLEDBarGraph()->GetFraction(), C.Fraction);
    }
    Progress.SetPrimaryLabel("Reading");
    EXPECT_EQ(Progress.GetPrimaryLabel()->GetText(), "Reading");
    Progress.Close();
    EXPECT_FALSE(Progress.IsOpen());
}

// Work whose extent nobody knows shows neither a percentage nor lit segments, rather than a "0 %" that never moves;
// a known fraction shows both again.
TEST_F(ProgressTest, AnUnknownFractionShowsNoPercentageAndNoSegmentsUntilAFractionIsKnown)
{
    HVFProgressIndicatorDialogBox Progress("Running TAM Action", false);
    Progress.Open();
    Progress.SetFractionDone(0.5);
    Progress.SetFractionUnknown();
    EXPECT_EQ(Progress.GetPercentDisplay()->GetText(), "");
    EXPECT_FALSE(Progress.GetLEDBarGraph()->IsEnabled());
    Progress.SetFractionDone(0.25);
    EXPECT_EQ(Progress.GetPercentDisplay()->GetText(), "25 %");
    EXPECT_TRUE(Progress.GetLEDBarGraph()->IsEnabled());
    EXPECT_DOUBLE_EQ(Progress.GetLEDBarGraph()->GetFraction(), 0.25);
    Progress.Close();
}

TEST_F(ProgressTest, MessagesAreHandledAtMostEvery75MillisecondsAndCancelComesAtTheNextRefresh)
{
    HVFWindow* Owner = OpenPlainWindow(HVFRectangle(20, 20, 100, 100));
    const HWND OwnerHandle = Owner->GetWindowHandle();
    HVFProgressIndicatorDialogBox Progress("Compiling TAM Program", true);
    Progress.Open();
    EXPECT_FALSE(IsWindowEnabled(OwnerHandle));

    // 75 milliseconds after the box was made: not yet.
    const HWND Box = Progress.GetWindow()->GetWindowHandle();
    PostMessageA(Box, WM_NULL, 0, 0);
    Now += 75;
    EXPECT_FALSE(Progress.IsRefreshDue());
    Progress.ProcessMessages();
    EXPECT_TRUE(NullMessageWaits(Box));
    Now += 1;
    EXPECT_TRUE(Progress.IsRefreshDue());
    Progress.ProcessMessages();
    EXPECT_FALSE(NullMessageWaits(Box));

    // The user presses Cancel: the box closes at once, and the caller learns of it at its next refresh only.
    Key(VK_ESCAPE);
    Now += 76;
    EXPECT_THROW(Progress.ProcessMessages(), HVCancelCurrentOperationException);
    EXPECT_FALSE(Progress.IsOpen());
    EXPECT_TRUE(IsWindowEnabled(OwnerHandle));
    // Within the interval nothing happens, cancelled or not.
    EXPECT_NO_THROW(Progress.ProcessMessages());
    Now += 76;
    EXPECT_THROW(Progress.ProcessMessages(), HVCancelCurrentOperationException);
    // The caller's protocol closes the box at the end: nothing is left to do.
    Progress.Close();
    Owner->Destroy();
}

TEST_F(ProgressTest, WithoutCancelTheKeysDoNothing)
{
    HVFProgressIndicatorDialogBox Progress("Loading Objects", false);
    Progress.Open();
    EXPECT_EQ(Progress.GetDefaultButton(), nullptr);
    Key(VK_ESCAPE);
    Key(VK_RETURN);
    CloseTop();
    Now += 76;
    EXPECT_NO_THROW(Progress.ProcessMessages());
    EXPECT_TRUE(Progress.IsOpen());
    Progress.Close();
}

TEST_F(ProgressTest, AMinimumDisplayTimeKeepsTheBoxUpFullAndACancelStillClosesIt)
{
    HVFWindow* Owner = OpenPlainWindow(HVFRectangle(20, 20, 100, 100));
    const HWND OwnerHandle = Owner->GetWindowHandle();

    // Closed 0.2 seconds after opening, the box stays, full, until a second has passed.
    HVFProgressIndicatorDialogBox Slow("Loading Objects", false);
    Slow.SetMinimumDisplayTime(1.0);
    Slow.Open();
    const uint32_t Opened = Now;
    Now += 200;
    StepPerReading = 5;
    Slow.Close();
    EXPECT_GE(Now - Opened, 1000u);
    EXPECT_LT(Now - Opened, 1100u);
    EXPECT_EQ(Slow.GetPercentDisplay()->GetText(), "100 %");
    EXPECT_FALSE(Slow.IsOpen());
    EXPECT_TRUE(IsWindowEnabled(OwnerHandle));

    // Cancelled while it waits: it closes, and every window it disabled works again.
    StepPerReading = 0;
    HVFProgressIndicatorDialogBox Cancelled("Compiling TAM Program", true);
    Cancelled.SetMinimumDisplayTime(1.0);
    Cancelled.Open();
    EXPECT_FALSE(IsWindowEnabled(OwnerHandle));
    // The user presses Escape during the wait.
    HVFQueueCallbackAction(Functor0(+[] { Key(VK_ESCAPE); }));
    PostMessageA(CycleHandle, WM_NULL, 0, 0);
    StepPerReading = 5;
    EXPECT_NO_THROW(Cancelled.Close());
    EXPECT_FALSE(Cancelled.IsOpen());
    EXPECT_TRUE(Cancelled.IsCancelled());
    EXPECT_TRUE(IsWindowEnabled(OwnerHandle));
    Owner->Destroy();
}

} // namespace
