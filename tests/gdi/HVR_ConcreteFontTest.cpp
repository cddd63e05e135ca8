/*
 * Checks how fonts are realised, shared and measured. Fonts are made from a generic family or an
 * abstract font, and the LOGFONT read back from the handle shows what was asked of Windows. The
 * measuring tests compare the object's metrics, widths and extents with direct GDI calls, for
 * which the font must be selected in the context. Metrics are cached once for the font and widths
 * by context, so the order of calls matters in those tests.
 */
#include "lib/gdi/HVR_ConcreteFont.h"

#include "tests/core/FailedAssertion.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

LOGFONTA LogFontOfHandle(HFONT Font)
{
    LOGFONTA LogFont{};
    // For a font GetObject gives the logical font it was created with, not the face the mapper
    // picked, so the names hold even where a face is not installed.
    GetObjectA(Font, sizeof(LogFont), &LogFont);
    return LogFont;
}

TEST(HVRConcreteFontTest, GenericFamiliesAreRealisedWithTheirStyleBits)
{
    MemoryCanvas Canvas(1, 1, HVRColor::White);
    struct Case
    {
        int Family;
        int Style;
        const char* Face;
        BYTE PitchAndFamily;
    };
    const Case Cases[] = {
        {0, 0, "Times New Roman", FF_ROMAN | VARIABLE_PITCH},
        {1, HVRConcreteFont::StyleBold | HVRConcreteFont::StyleUnderline, "Arial", FF_SWISS | VARIABLE_PITCH},
        {2, HVRConcreteFont::StyleItalic, "Courier New", FF_MODERN | FIXED_PITCH},
    };
    for (const Case& C : Cases)
    {
        const HVRConcreteFont Font(Canvas.Get(), C.Family, 12, C.Style, 96);
        const LOGFONTA LogFont = LogFontOfHandle(Font.GetHandle());
        EXPECT_STREQ(LogFont.lfFaceName, C.Face);
        // 12 points at 96 per inch are 12 * 96 / 72 = 16 pixels; the minus sign asks for character
        // height, without the internal leading.
        EXPECT_EQ(LogFont.lfHeight, -16);
        EXPECT_EQ(LogFont.lfPitchAndFamily, C.PitchAndFamily);
        EXPECT_EQ(LogFont.lfWeight, (C.Style & HVRConcreteFont::StyleBold) ? FW_BOLD : FW_NORMAL) << C.Face;
        EXPECT_EQ(LogFont.lfItalic != 0, (C.Style & HVRConcreteFont::StyleItalic) != 0) << C.Face;
        EXPECT_EQ(LogFont.lfUnderline != 0, (C.Style & HVRConcreteFont::StyleUnderline) != 0) << C.Face;
    }
    // Resolution 0 is the device's own.
    const HVRConcreteFont Own(Canvas.Get(), 1, 12, 0, 0);
    EXPECT_EQ(LogFontOfHandle(Own.GetHandle()).lfHeight, -MulDiv(12, GetDeviceCaps(Canvas.Get(), LOGPIXELSY), 72));
    // Family 3 is past the three above and is refused.
    EXPECT_EQ(FailedAssertion([&] { HVRConcreteFont(Canvas.Get(), 3, 12, 0, 96); }), "false");
    EXPECT_EQ(FailedAssertion([] { HVRConcreteFont(nullptr, 1, 12, 0, 96); }), "hDC");
}

TEST(HVRConcreteFontTest, AbstractFontsAreRealisedThroughTheirLogFont)
{
    MemoryCanvas Canvas(1, 1, HVRColor::White);
    const HVRAbstractFont Abstract("Arial", 20, FW_BOLD, true, 45.0f);
    const HVRConcreteFont Font(Canvas.Get(), Abstract, 72);
    const LOGFONTA LogFont = LogFontOfHandle(Font.GetHandle());
    // At 72 per inch a point is a pixel, so 20 stays 20; the escapement is in tenths of a degree,
    // so 45 becomes 450.
    EXPECT_EQ(LogFont.lfHeight, -20);
    EXPECT_EQ(LogFont.lfEscapement, 450);
    EXPECT_EQ(LogFont.lfWeight, FW_BOLD);
    EXPECT_STREQ(LogFont.lfFaceName, "Arial");
}

TEST(HVRConcreteFontTest, RealisedFontsGoWithTheirLastHandleAndStockFontsStay)
{
    MemoryCanvas Canvas(1, 1, HVRColor::White);
    std::optional<HVRConcreteFont> Font(HVRConcreteFont(Canvas.Get(), 1, 10, 0, 96));
    const HFONT Handle = Font->GetHandle();
    std::optional<HVRConcreteFont> Copy(*Font);
    EXPECT_EQ(*Copy, *Font);
    // The same arguments give another Win32 font, and equality goes by the font, not by the
    // arguments.
    EXPECT_NE(*Copy, HVRConcreteFont(Canvas.Get(), 1, 10, 0, 96));
    // The copy still holds the font, so it goes only when Copy is reset.
    Font.reset();
    EXPECT_EQ(GetObjectType(Handle), static_cast<DWORD>(OBJ_FONT));
    Copy.reset();
    EXPECT_EQ(GetObjectType(Handle), 0u);

    const HFONT System = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(HVRConcreteFont().GetHandle(), System);
    EXPECT_EQ(HVRConcreteFont(DEFAULT_GUI_FONT).GetHandle(), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(GetObjectType(System), static_cast<DWORD>(OBJ_FONT));
}

TEST(HVRConcreteFontTest, MetricsAreReadOnceWithTheFirstContext)
{
    MemoryCanvas Canvas(1, 1, HVRColor::White);
    const HVRConcreteFont Font(Canvas.Get(), 0, 12, 0, 96);
    // This must come before the first successful read: once the metrics are cached, a null context
    // is accepted, as the calls at the end show.
    EXPECT_EQ(FailedAssertion([&] { Font.GetFontMetrics(nullptr); }), "hDc");

    const HVRFontMetrics Metrics = Font.GetFontMetrics(Canvas.Get());
    TEXTMETRICA TM{};
    // GDI measures with the font selected in the context, so the comparison needs this one
    // selected.
    SelectObject(Canvas.Get(), Font.GetHandle());
    GetTextMetricsA(Canvas.Get(), &TM);
    INT Space = 0;
    GetCharWidthA(Canvas.Get(), ' ', ' ', &Space);
    EXPECT_EQ(Metrics.LineSpacing, TM.tmHeight + TM.tmExternalLeading);
    EXPECT_EQ(Metrics.InternalLeading, TM.tmInternalLeading);
    EXPECT_EQ(Metrics.ExternalLeading, TM.tmExternalLeading);
    EXPECT_EQ(Metrics.Height, TM.tmHeight);
    EXPECT_EQ(Metrics.AscentMinusInternalLeading, TM.tmAscent - TM.tmInternalLeading);
    EXPECT_EQ(Metrics.Ascent, TM.tmAscent);
    EXPECT_EQ(Metrics.Descent, TM.tmDescent);
    EXPECT_EQ(Metrics.AverageCharacterWidth, TM.tmAveCharWidth);
    EXPECT_EQ(Metrics.MaximumCharacterWidth, TM.tmMaxCharWidth);
    EXPECT_EQ(Metrics.SpaceWidth, Space);
    EXPECT_GT(Metrics.Height, 0);

    // Later calls take the cache, whatever context they pass; copies share it.
    const HVRConcreteFont Copy = Font;
    EXPECT_EQ(Copy.GetHeight(nullptr), TM.tmHeight);
    EXPECT_EQ(Copy.GetLineSpacing(nullptr), TM.tmHeight + TM.tmExternalLeading);
    EXPECT_EQ(Copy.GetAscent(nullptr), TM.tmAscent);
    EXPECT_EQ(Copy.GetMaxCharWidth(nullptr), TM.tmMaxCharWidth);
    EXPECT_EQ(Copy.GetInternalLeading(nullptr), TM.tmInternalLeading);
    EXPECT_EQ(Copy.GetExternalLeading(nullptr), TM.tmExternalLeading);
}

TEST(HVRConcreteFontTest, CharacterWidthsAreCachedPerContextAndIndexedAsUnsignedBytes)
{
    MemoryCanvas Canvas(1, 1, HVRColor::White);
    const HVRConcreteFont Font(Canvas.Get(), 1, 12, 0, 96);
    const int* Widths = Font.GetCharacterWidths(Canvas.Get());
    // The same pointer means that the second call found the table again rather than making a new
    // one.
    EXPECT_EQ(Font.GetCharacterWidths(Canvas.Get()), Widths);

    INT Expected[256] = {};
    SelectObject(Canvas.Get(), Font.GetHandle());
    GetCharWidthA(Canvas.Get(), 0, 255, Expected);
    for (int Code : {65, 127, 200, 255})
        EXPECT_EQ(Widths[Code], Expected[Code]) << Code;
    // Where char is signed, 200 arrives as -56; used as it is, it would index before the table.
    EXPECT_EQ(Font.GetCharacterWidth(static_cast<char>(200), Canvas.Get()), Expected[200]);
    EXPECT_EQ(FailedAssertion([&] { Font.GetCharacterWidths(nullptr); }), "hDc");

    // Another context reads its own table.
    MemoryCanvas Other(1, 1, HVRColor::White);
    EXPECT_EQ(Font.GetCharacterWidth('A', Other.Get()), Expected['A']);
}

TEST(HVRConcreteFontTest, TextExtentLeavesTheFontSelected)
{
    MemoryCanvas Canvas(1, 1, HVRColor::White);
    const HVRConcreteFont Font(Canvas.Get(), 2, 10, 0, 96);
    const HVPoint2DInt32 Extent = Font.GetTextExtent("Extent", Canvas.Get());
    EXPECT_EQ(GetCurrentObject(Canvas.Get(), OBJ_FONT), Font.GetHandle());
    SIZE Expected{};
    // No SelectObject is needed here, since GetTextExtent has left the font in the context.
    GetTextExtentPoint32A(Canvas.Get(), "Extent", 6, &Expected);
    EXPECT_EQ(Extent, HVPoint2DInt32(Expected.cx, Expected.cy));
    EXPECT_EQ(Font.GetTextExtent("", Canvas.Get()).X, 0);
}

} // namespace
