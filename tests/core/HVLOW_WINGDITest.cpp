/*
 * Draws through the wrapped GDI calls into a small bitmap in memory and checks three outcomes:
 * valid calls succeed, coordinates outside 16 bits fail an assertion, and bad handles raise an
 * exception titled with the function's name. The fixture HVLOW_WINGDI_MemoryDC builds the context
 * before each of its tests and takes it apart afterwards, so clipping and colours never carry
 * over. The last tests save a clipping region, narrow it and restore it, an order that the state
 * object enforces by an assertion.
 */
#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HVLOW_WINGDI_Utils.h"
#include "lib/core/HVLOW_WIN_Check.h"
#include "lib/core/HV_Debug.h"
#include "tests/core/HVLOW_WIN_TestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Ends just before the line number, so the tests do not depend on where in its file the assertion
// stands.
const std::string CoordinateAssertion =
    "Assertion failed: -32768 <= (X) and (X) <= 32767, file HVLOW_WIN_Debug, line ";

// A title shorter than Length, even an empty one, comes back whole, so a missing assertion shows
// as a mismatch.
std::string TitlePrefix(const std::string& Title, size_t Length) { return Title.substr(0, Length); }

// A memory device context with a 64 x 64 bitmap selected: GDI without any window or display.
class HVLOW_WINGDI_MemoryDC : public ::testing::Test
{
protected:
    // The old bitmap is kept because TearDown needs it. A new memory context holds only a single
    // pixel, so nothing useful could be drawn before the 64 x 64 bitmap is selected.
    void SetUp() override
    {
        DC = ::CreateCompatibleDC(nullptr);
        Bitmap = ::CreateCompatibleBitmap(DC, 64, 64);
        OldBitmap = ::SelectObject(DC, Bitmap);
    }
    // The order matters: a bitmap cannot be deleted while it is selected into a context, so the
    // old one goes back first.
    void TearDown() override
    {
        ::SelectObject(DC, OldBitmap);
        ::DeleteObject(Bitmap);
        ::DeleteDC(DC);
    }

    // The bounding box of the context's clipping region, or an empty box when it has none.
    RECT ClipBox()
    {
        RECT Box = {};
        // GetClipRgn copies into a region that must already exist. It returns 1 for a copied
        // region, 0 for none and -1 for an error; in the last two cases Box stays empty.
        HRGN Region = ::CreateRectRgn(0, 0, 0, 0);
        if (::GetClipRgn(DC, Region) == 1)
            ::GetRgnBox(Region, &Box);
        ::DeleteObject(Region);
        return Box;
    }

    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ OldBitmap = nullptr;
};

// Runs Action with the assertion mode set to 0, in which a failed check is logged and execution goes on.
void WithAssertionsIgnored(const std::function<void()>& Action)
{
    // The mode is shared by the whole program, so it is put back on both ways out. Otherwise later
    // tests would run with assertions that no longer throw.
    int Mode = HVGetBadAssertMode();
    HVSetBadAssertMode(0);
    try
    {
        Action();
    }
    catch (...)
    {
        // An exception from Action is passed on, but only after the mode is restored.
        HVSetBadAssertMode(Mode);
        throw;
    }
    HVSetBadAssertMode(Mode);
}

} // namespace

TEST_F(HVLOW_WINGDI_MemoryDC, DrawingCallsSucceedInRange)
{
    EXPECT_TRUE(HVLOW_WINGDI::PatBlt(DC, 0, 0, 64, 64, WHITENESS));
    EXPECT_TRUE(HVLOW_WINGDI::MoveToEx(DC, 1, 1, nullptr));
    EXPECT_TRUE(HVLOW_WINGDI::LineTo(DC, 30, 30));
    const POINT Points[] = {{0, 0}, {10, 10}, {20, 0}, {5, 5}, {6, 6}};
    // Splits the five points into a line through the first three and another through the last two.
    const DWORD Counts[] = {3, 2};
    EXPECT_TRUE(HVLOW_WINGDI::PolyPolyline(DC, Points, Counts, 2));
    EXPECT_TRUE(HVLOW_WINGDI::TextOut(DC, 2, 2, "Text", 4));
    EXPECT_NE(HVLOW_WINGDI::SelectObject(DC, HVLOW_WINGDI::GetStockObject(BLACK_PEN)), nullptr);
    // SetTextColor returns the colour it replaces, which is black in a new context. Black is 0 and
    // must not be taken for a failure.
    EXPECT_EQ(HVLOW_WINGDI::SetTextColor(DC, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(HVLOW_WINGDI::GetTextColor(DC), RGB(1, 2, 3));
}

TEST_F(HVLOW_WINGDI_MemoryDC, CoordinatesAreCheckedBeforeTheCall)
{
    const ExpectedAssertions AssertionsUnderTest;
    EXPECT_EQ(TitlePrefix(ThrownTitle([&] { HVLOW_WINGDI::PatBlt(DC, 40000, 0, 10, 10, WHITENESS); }),
                          CoordinateAssertion.size()),
              CoordinateAssertion);
    const POINT Points[] = {{0, 0}, {10, 10}, {-40000, 0}};
    // The counts decide how many points are read. With {2} the bad third point is not looked at
    // and nothing is thrown; with {2, 1} the sum is 3 and its x of -40000 fails.
    const DWORD OnlyTheFirstTwo[] = {2};
    const DWORD All[] = {2, 1};
    EXPECT_EQ(ThrownTitle([&] { HVLOW_WINGDI::PolyPolyline(DC, Points, OnlyTheFirstTwo, 1); }), "");
    EXPECT_EQ(TitlePrefix(ThrownTitle([&] { HVLOW_WINGDI::PolyPolyline(DC, Points, All, 2); }),
                          CoordinateAssertion.size()),
              CoordinateAssertion);
    // Only the right edge is out of range, so these calls show that rectangles passed by pointer
    // are checked as well.
    RECT Wide = {0, 0, 70000, 10};
    EXPECT_NE(ThrownTitle([&] { HVLOW_WINGDI::RectVisible(DC, &Wide); }), "");
    EXPECT_NE(ThrownTitle([&] { HVLOW_WINGDI::ExtTextOut(DC, 0, 0, ETO_CLIPPED, &Wide, "a", 1, nullptr); }), "");

    // When the assertion handler lets execution go on, the call is still made.
    WithAssertionsIgnored([&] { EXPECT_TRUE(HVLOW_WINGDI::PatBlt(DC, 40000, 0, 10, 10, WHITENESS)); });
}

TEST_F(HVLOW_WINGDI_MemoryDC, FailuresAreReportedUnderTheFunctionName)
{
    // A made-up number instead of a handle from the system, used to make the calls fail.
    const HDC BogusDC = reinterpret_cast<HDC>(static_cast<intptr_t>(0x5ea0));
    struct Case
    {
        const char* Title;
        std::function<void()> Call;
    } Cases[] = {
        {"Function SelectObject failed.", [&] { HVLOW_WINGDI::SelectObject(DC, BogusDC); }},
        {"Function DeleteDC failed.", [&] { HVLOW_WINGDI::DeleteDC(BogusDC); }},
        {"Function GetTextMetrics failed.",
         [&] {
             TEXTMETRICA Metrics;
             HVLOW_WINGDI::GetTextMetrics(BogusDC, &Metrics);
         }},
        {"Function SetTextColor failed.", [&] { HVLOW_WINGDI::SetTextColor(BogusDC, 0); }},
        {"Function GetClipRgn failed.", [&] { HVLOW_WINGDI::GetClipRgn(BogusDC, nullptr); }},
        // A memory context is no printer.
        {"Function StartDoc failed.",
         [&] {
             // The document details are filled in properly, which leaves the kind of context as
             // the reason for the failure.
             DOCINFOA Info = {};
             Info.cbSize = sizeof Info;
             Info.lpszDocName = "Test";
             HVLOW_WINGDI::StartDoc(DC, &Info);
         }},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ThrownTitle(C.Call), C.Title);
}

TEST_F(HVLOW_WINGDI_MemoryDC, DrawingPositionFailuresCarryAPlainMessage)
{
    const HDC BogusDC = reinterpret_cast<HDC>(static_cast<intptr_t>(0x5ea0));
    // The lambdas have different types, so both are wrapped in std::function to share one list.
    for (auto Call : {std::function<void()>([&] { HVLOW_WINGDI::LineTo(BogusDC, 1, 1); }),
                      std::function<void()>([&] { HVLOW_WINGDI::MoveToEx(BogusDC, 1, 1, nullptr); })})
    {
        std::optional<HVException> E = CaughtException(Call);
        ASSERT_TRUE(E);
        // These two functions report a fixed text, whatever error code the system leaves.
        EXPECT_EQ(E->GetMessage(), "Function failed");
    }
}

// The system hands GDI_ERROR back only for regions on some systems; the rule itself is what SelectObject applies.
TEST(HVLOW_WINGDI, SelectObjectRuleFailsOnNullAndOnGdiError)
{
    using HVLOW_WIN_Check::FailOnZeroOrMinusOne;
    HGDIOBJ Stock = ::GetStockObject(BLACK_PEN);
    // A good value is handed through unchanged, so the check can wrap a call in an expression.
    EXPECT_EQ(FailOnZeroOrMinusOne(Stock, "SelectObject"), Stock);
    // HGDI_ERROR has all bits set, which is -1 as a pointer-sized number, so a test for null alone
    // would accept it.
    EXPECT_EQ(ThrownTitle([] { FailOnZeroOrMinusOne(HGDI_ERROR, "SelectObject"); }), "Function SelectObject failed.");
    EXPECT_EQ(ThrownTitle([] { FailOnZeroOrMinusOne(HGDIOBJ(), "SelectObject"); }), "Function SelectObject failed.");
}

TEST_F(HVLOW_WINGDI_MemoryDC, ClippingStateOfAnUnclippedContextComesBackUnclipped)
{
    // GetClipRgn gives 0 for a context without clipping: no failure, and the state remembers "unclipped".
    HVLOW_WINGDI_Utils_DeviceContextClippingRegionState State;
    State.Save(DC);
    // Gives the context a clipping region it did not have, so Restore has to remove it again and
    // not merely replace its box.
    HVLOW_WINGDI::IntersectClipRect(DC, 10, 10, 20, 20);
    EXPECT_EQ(ClipBox().right, 20);
    State.Restore(DC);
    // An empty region only serves as a valid target for GetClipRgn; the return value 0 is what
    // shows that no clipping is left.
    HRGN Region = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(HVLOW_WINGDI::GetClipRgn(DC, Region), 0);
    ::DeleteObject(Region);
}

TEST_F(HVLOW_WINGDI_MemoryDC, ClippingStateRestoresTheSavedRegion)
{
    HVLOW_WINGDI::IntersectClipRect(DC, 5, 6, 40, 50);
    HVLOW_WINGDI_Utils_DeviceContextClippingRegionState State;
    State.Save(DC);
    // Narrows the box from (5, 6, 40, 50) to (10, 10, 20, 20). Restoring must widen it again,
    // which a further intersection could not do.
    HVLOW_WINGDI::IntersectClipRect(DC, 10, 10, 20, 20);
    EXPECT_EQ(ClipBox().right, 20);
    State.Restore(DC);
    RECT Box = ClipBox();
    EXPECT_EQ(Box.left, 5);
    EXPECT_EQ(Box.top, 6);
    EXPECT_EQ(Box.right, 40);
    EXPECT_EQ(Box.bottom, 50);
}

TEST_F(HVLOW_WINGDI_MemoryDC, ClippingStateMustBeSavedBeforeItIsRestored)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVLOW_WINGDI_Utils_DeviceContextClippingRegionState State;
    // Nothing was saved in this state. Restore must stop at its assertion and not treat that like
    // a context saved without clipping.
    std::string Title = ThrownTitle([&] { State.Restore(DC); });
    const std::string Expected = "Assertion failed: StateSaved, file HVLOW_WINGDI_Utils, line ";
    EXPECT_EQ(TitlePrefix(Title, Expected.size()), Expected);
}
