/*
 * Checks the tables of shared display values: colours, sizes, areas, times, fonts, cursors,
 * brushes and bitmaps, each looked up by a key. Fixed values are compared with constants, and
 * values that belong to the system with what the Windows API returns at that moment. Brushes and
 * bitmaps are checked by reading back pixels. Font lookups work only between a refresh and a
 * release, so the fixture refreshes before each test. Handles and contexts copied by a caller must
 * outlive a release.
 */
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Exception.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace {

class MetricsTest : public ::testing::Test
{
protected:
    void SetUp() override { HVFRefreshMetrics(); }

    // Windows reports -1 for NUMCOLORS when the screen has more than 8 bits per pixel, so a
    // positive count means a palette screen. The local Screen keeps the context alive while it is
    // asked.
    static bool IsPaletteScreen()
    {
        const HVR_DeviceContext Screen = HVFGetScreenDC();
        return GetDeviceCaps(Screen.GetHDC(), NUMCOLORS) > 0;
    }
};

TEST_F(MetricsTest, ColoursTakeTheirDesignedValuesOnATrueColourScreen)
{
    // On a palette screen the colours may differ from the constants below, so the test is skipped
    // and does not fail.
    if (IsPaletteScreen())
        GTEST_SKIP() << "the designed values hold on true-colour screens";
    const struct
    {
        HVFColorMetric Key;
        HVRColor Value;
    } Cases[] = {
        {cmActiveBorder, HVRColor(0xC0, 0xC0, 0xC0)},
        {cm3DDarkShadow, HVRColor(0x00, 0x00, 0x00)},
        {cm3DShadow, HVRColor(0x80, 0x80, 0x80)},
        {cm3DLight, HVRColor(0xE0, 0xE0, 0xE0)},
        {cm3DHighlight, HVRColor(0xFF, 0xFF, 0xFF)},
        {cmFieldBackground, HVRColor(0xFF, 0xFC, 0xE0)},
        {cmAlternateFieldBackground, HVRColor(0xFF, 0xFB, 0xF0)},
        {cmSelectionBackground, HVRColor(0x00, 0x00, 0x80)},
        {cmTooltipBackground, HVRColor(0xFF, 0xFF, 0xE4)},
        {cmHyperlinkText, HVRColor(0x00, 0x00, 0xFF)},
        {cmDefaultBackground, HVRColor(0xC0, 0xC0, 0xC0)},
        {cmDefaultText, HVRColor(0x00, 0x00, 0x00)},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(HVFGetColorMetric(Case.Key), Case.Value) << "colour metric " << Case.Key;
}

TEST_F(MetricsTest, FixedSizesAndTimes)
{
    EXPECT_EQ(HVFGetSizeMetric(smSpacing1), HVFPoint(1, 1));
    EXPECT_EQ(HVFGetSizeMetric(smSpacing8), HVFPoint(8, 8));
    EXPECT_EQ(HVFGetSizeMetric(smSpacing32), HVFPoint(32, 32));
    EXPECT_EQ(HVFGetSizeMetric(smScrollBarThickness), HVFPoint(16, 16));
    EXPECT_EQ(HVFGetSizeMetric(smDragThreshold), HVFPoint(4, 4));
    EXPECT_EQ(HVFGetSizeMetric(smScrollBarGap), HVFPoint(2, 2));
    EXPECT_EQ(HVFGetSizeMetric(smAutoscrollEdgeSize), HVFPoint(16, 16));

    EXPECT_EQ(HVFGetTimeMetric(tmAutorepeatDelay), 350);
    EXPECT_EQ(HVFGetTimeMetric(tmAutorepeatInterval), 50);
    // The user can change this time in the system settings, so it is compared with the live value
    // and not with a constant.
    EXPECT_EQ(HVFGetTimeMetric(tmCaretBlinkTime), static_cast<int>(GetCaretBlinkTime()));
    EXPECT_EQ(HVFGetTimeMetric(tmListChangeNotificationDelay), 200);
    EXPECT_EQ(HVFGetTimeMetric(tmShortTooltipDelay), 100);
    EXPECT_EQ(HVFGetTimeMetric(tmTooltipDelay), 500);
}

TEST_F(MetricsTest, ScreenSizesAndAreasComeFromTheSystem)
{
    const long Width = GetSystemMetrics(SM_CXSCREEN);
    const long Height = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(HVFGetSizeMetric(smScreenSize), HVFPoint(Width, Height));
    // The rectangle is given as origin and extent, not as two corners.
    EXPECT_EQ(HVFGetAreaMetric(amScreen), HVFRectangle(0, 0, Width, Height));
    // Taskbars and docked toolbars reduce the work area by an unknown amount, so only containment
    // and a positive width can be required.
    EXPECT_TRUE(HVFGetAreaMetric(amScreen).ContainsRectangle(HVFGetAreaMetric(amWorkArea)));
    EXPECT_GT(HVFGetAreaMetric(amWorkArea).Extent.X, 0);
    EXPECT_GT(HVFGetSizeMetric(smScreenSizeMillimetres).X, 0);
    EXPECT_GT(HVFGetSizeMetric(smScreenSizeMillimetres).Y, 0);
}

TEST_F(MetricsTest, StockFontsAndTheSharedAnsiVariableFont)
{
    // Stock objects belong to the system and have one handle each, so equal handles prove that no
    // copy was made.
    EXPECT_EQ(HVFGetFontMetric(fmSystem).GetHandle(), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(HVFGetFontMetric(fmAnsiVariable).GetHandle(), GetStockObject(ANSI_VAR_FONT));
    EXPECT_EQ(HVFGetFontMetric(fmAnsiFixed).GetHandle(), GetStockObject(ANSI_FIXED_FONT));
    // These keys must all give the same font as the variable ANSI one; whole font objects are
    // compared here, not just handles.
    for (HVFFontMetric Key : {fmControl, fmField, fmSpare1, fmSpare2, fmSpare3, fmTooltip, fmLabel})
        EXPECT_EQ(HVFGetFontMetric(Key), HVFGetFontMetric(fmAnsiVariable)) << "font metric " << Key;
    EXPECT_NE(HVFGetFontMetric(fmCaption).GetHandle(), nullptr);
}

TEST_F(MetricsTest, HeadingsAreBoldArialOfGrowingSize)
{
    long PreviousHeight = 0;
    for (HVFFontMetric Key : {fmSmallHeading, fmMediumHeading, fmLargeHeading})
    {
        LOGFONTA Font;
        // GetObjectA returns 0 on failure and then leaves Font unset, so the test must stop here
        // before its fields are read.
        ASSERT_NE(GetObjectA(HVFGetFontMetric(Key).GetHandle(), sizeof(Font), &Font), 0);
        EXPECT_STREQ(Font.lfFaceName, "Arial");
        EXPECT_EQ(Font.lfWeight, FW_BOLD);
        // A negative lfHeight is a character height and a positive one a cell height, so sizes are
        // compared without the sign. Starting from 0, the first heading must have a height other
        // than the default 0.
        EXPECT_GT(std::abs(Font.lfHeight), PreviousHeight);
        PreviousHeight = std::abs(Font.lfHeight);
    }
}

TEST_F(MetricsTest, CursorsAreTheSystemsWhereItHasThem)
{
    // Loading a system cursor again returns the same shared handle, so handles can be compared
    // directly and must not be destroyed.
    EXPECT_EQ(HVFGetCursorMetric(cmDefaultCursor).GetHandle(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(HVFGetCursorMetric(cmIBeamCursor).GetHandle(), LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_EQ(HVFGetCursorMetric(cmWaitCursor).GetHandle(), LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_EQ(HVFGetCursorMetric(cmNoDropCursor).GetHandle(), LoadCursorA(nullptr, IDC_NO));
    // The ones the system lacks come from the program's resources.
    const HINSTANCE Program = GetModuleHandleA(nullptr);
    // The module handle for null is the running executable, so the test program itself must be
    // linked with these cursor resources.
    EXPECT_EQ(HVFGetCursorMetric(cmHelpCursor).GetHandle(), LoadCursorA(Program, "HVF_HelpCursor"));
    EXPECT_EQ(HVFGetCursorMetric(cmResizePaneNSCursor).GetHandle(), LoadCursorA(Program, "HVF_ResizePaneNSCursor"));
    // This key may be served by the system or by the program, so the only demand is that it is not
    // the plain arrow.
    EXPECT_NE(HVFGetCursorMetric(cmPointingHandCursor).GetHandle(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(MetricsTest, StockBrushesAndTheCheckerboards)
{
    EXPECT_EQ(HVFGetBrushMetric(bmBlackBrush).GetHandle(), GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(HVFGetBrushMetric(bmNullBrush).GetHandle(), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(HVFGetBrushMetric(bmWhiteBrush).GetHandle(), GetStockObject(WHITE_BRUSH));

    const HVRColor Face = HVFGetColorMetric(cm3DFace);
    const HVRColor Highlight = HVFGetColorMetric(cm3DHighlight);
    for (HVFBrushMetric Key : {bmCheckerboardBrush, bmInvertedCheckerboardBrush})
    {
        // The canvas starts red so that a pixel the brush does not paint shows up as a mismatch.
        MemoryCanvas Target(8, 8, HVRColor::Red);
        // A RECT excludes its right and bottom edges, so this covers the pixels 0 to 7 in both
        // directions.
        const RECT All = {0, 0, 8, 8};
        FillRect(Target.Get(), &All, HVFGetBrushMetric(Key).GetHandle());
        const bool Inverted = Key == bmInvertedCheckerboardBrush;
        // Inverting works on each colour channel: a highlight of 0xFF turns into 255 - 255 = 0.
        const HVRColor InvertedFace(255 - Face.GetRed(), 255 - Face.GetGreen(), 255 - Face.GetBlue());
        const HVRColor InvertedHighlight(255 - Highlight.GetRed(), 255 - Highlight.GetGreen(),
                                         255 - Highlight.GetBlue());
        for (int Y = 0; Y < 8; ++Y)
            for (int X = 0; X < 8; ++X)
            {
                // The sum of the coordinates picks the colour: (0, 0) is even and takes the face
                // colour, (1, 0) is odd and takes the highlight.
                const bool BlackInPattern = (X + Y) % 2 == 0;
                const HVRColor Expected = BlackInPattern ? (Inverted ? InvertedFace : Face)
                                                         : (Inverted ? InvertedHighlight : Highlight);
                // Stops at the first wrong pixel, so that one shifted pattern does not report 64
                // failures.
                ASSERT_EQ(Target.Pixel(X, Y), Expected) << "brush " << Key << " at " << X << ", " << Y;
            }
    }
}

// The check-box images are authored as a sunken box whose interior shows the mark; see the bitmap script.
TEST_F(MetricsTest, CheckImagesAreRecolouredForEachLook)
{
    // The expected colours are looked up and not written as constants, so the test also holds
    // where the metrics differ from their designed values.
    const HVRColor Mark = HVFGetColorMetric(cmFieldText);
    const HVRColor Field = HVFGetColorMetric(cmFieldBackground);
    const HVRColor Background = HVFGetColorMetric(cmDefaultBackground);
    const HVRColor Shadow = HVFGetColorMetric(cm3DShadow);
    const struct
    {
        // Pressing a checked box changes only the interior, from field to background colour;
        // disabling it also turns the mark to the shadow colour.
        HVFBitmapMetric Key;
        HVRColor MarkPixel;       // (9, 3): a pixel of the check mark
        HVRColor InteriorPixel;   // (2, 2)
    } Cases[] = {
        {bmCheckBoxDown, Mark, Field},
        {bmCheckBoxDownPressed, Mark, Background},
        {bmCheckBoxDownDisabled, Shadow, Background},
    };
    for (const auto& Case : Cases)
    {
        const HVRBitmap& Image = HVFGetBitmapMetric(Case.Key);
        EXPECT_EQ(Image.GetSize(), HVRBitmap::PointType(14, 14));
        EXPECT_EQ(PixelOf(Image, 9, 3), Case.MarkPixel) << "bitmap metric " << Case.Key;
        EXPECT_EQ(PixelOf(Image, 2, 2), Case.InteriorPixel) << "bitmap metric " << Case.Key;
        // The rings and the surround look the same in every state.
        EXPECT_EQ(PixelOf(Image, 0, 0), Shadow);
        EXPECT_EQ(PixelOf(Image, 1, 1), HVFGetColorMetric(cm3DDarkShadow));
        EXPECT_EQ(PixelOf(Image, 11, 1), HVFGetColorMetric(cm3DLight));
        EXPECT_EQ(PixelOf(Image, 12, 0), HVFGetColorMetric(cm3DHighlight));
        EXPECT_EQ(PixelOf(Image, 13, 13), Background);
    }
    // Without a mark the same pixel shows the interior, which confirms that (9, 3) really tests
    // the mark above.
    EXPECT_EQ(PixelOf(HVFGetBitmapMetric(bmCheckBoxUp), 9, 3), Field);
    for (HVFBitmapMetric Key : {bmRadioButtonUp, bmRadioButtonDownPressed, bmRadioButtonUnknownDisabled})
        EXPECT_EQ(HVFGetBitmapMetric(Key).GetSize(), HVRBitmap::PointType(14, 14));
    for (HVFBitmapMetric Key : {bmQuestion, bmInformation, bmWarning, bmError})
        EXPECT_EQ(HVFGetBitmapMetric(Key).GetSize(), HVRBitmap::PointType(64, 64));
}

TEST_F(MetricsTest, TheScreenContextIsSharedUntilReleased)
{
    const HVR_DeviceContext First = HVFGetScreenDC();
    EXPECT_EQ(HVFGetScreenDC().GetHDC(), First.GetHDC());
    // Drops only the shared reference. First still holds its own, so its context must stay usable
    // below.
    HVFReleaseScreenDC();
    // A holder keeps the context it has.
    EXPECT_GT(GetDeviceCaps(First.GetHDC(), LOGPIXELSY), 0);
    // The next request gets a context again after the release. Its handle is not compared with
    // First, since only a working context is required.
    const HVR_DeviceContext Second = HVFGetScreenDC();
    EXPECT_NE(Second.GetHDC(), nullptr);
    EXPECT_GT(GetDeviceCaps(Second.GetHDC(), LOGPIXELSY), 0);
}

TEST_F(MetricsTest, FontsExistOnlyBetweenRefreshAndRelease)
{
    const ExpectedAssertions AssertionsUnderTest;
    // A copy, not a reference into the table, because the release that follows empties the table.
    const HVRConcreteFont Kept = HVFGetFontMetric(fmLargeHeading);
    HVFReleaseMetrics();
    try
    {
        HVFGetFontMetric(fmSystem);
        // Reached only if the lookup did not throw, which is the failure being tested for.
        ADD_FAILURE() << "no assertion";
    }
    catch (const HVException& E)
    {
        // The text must name the font table, so an exception from some other check would not pass.
        EXPECT_NE(std::string(E.GetMessage().GetChars()).find("FontMetricTable"), std::string::npos);
    }
    // A handle copied earlier keeps its font.
    LOGFONTA Font;
    EXPECT_NE(GetObjectA(Kept.GetHandle(), sizeof(Font), &Font), 0);
    // The tables can be filled again after a release, and the lookup that threw before must now
    // succeed.
    HVFRefreshMetrics();
    EXPECT_EQ(HVFGetFontMetric(fmSystem).GetHandle(), GetStockObject(SYSTEM_FONT));
}

TEST_F(MetricsTest, KeysOutOfRangeAreAssertionFailures)
{
    const ExpectedAssertions AssertionsUnderTest;
    // Each count enumerator is used as a key beyond its own table. Such a lookup has to throw and
    // must not return an entry, and each of the eight tables is tried separately because each has
    // its own lookup.
    EXPECT_THROW(HVFGetColorMetric(cmNumberOfColorMetrics), HVException);
    EXPECT_THROW(HVFGetFontMetric(fmNumberOfFontMetrics), HVException);
    EXPECT_THROW(HVFGetSizeMetric(smNumberOfSizeMetrics), HVException);
    EXPECT_THROW(HVFGetAreaMetric(amNumberOfAreaMetrics), HVException);
    EXPECT_THROW(HVFGetTimeMetric(tmNumberOfTimeMetrics), HVException);
    EXPECT_THROW(HVFGetCursorMetric(cmNumberOfCursorMetrics), HVException);
    EXPECT_THROW(HVFGetBrushMetric(bmNumberOfBrushMetrics), HVException);
    EXPECT_THROW(HVFGetBitmapMetric(bmNumberOfBitmapMetrics), HVException);
}

} // namespace
