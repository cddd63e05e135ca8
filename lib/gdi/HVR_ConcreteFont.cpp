/*
 * Realises fonts as HFONTs and measures text with them. The constructors fetch a stock object or
 * create a font from a LOGFONT, then hand the HFONT to a new counted body with a flag for who owns
 * it. Metrics and character widths are kept in that body, so copies of a font share them, while
 * text extents are measured anew on each call. Reading from GDI leaves the font selected in the
 * caller's device context, so a caller that needs its earlier font must select it back.
 */
#include "lib/gdi/HVR_ConcreteFont.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HV_Numeric.h"

#include <cstring>

// ---- Body ----------------------------------------------------------------------------------------------------------

HVRConcreteFontReference::HVRConcreteFontReference(HFONT aFont, bool aOwned) : Font(aFont), Owned(aOwned)
{
    // Height alone tells whether the metrics have been read; the other fields mean nothing while
    // it holds this marker.
    Metrics.Height = MetricsNotRead;
}

HVRConcreteFontReference::~HVRConcreteFontReference()
{
    // Stock objects belong to Windows, so only a font created from a LOGFONT is deleted.
    if (Owned)
        HVRReleaseInDestructor([this] { HVLOW_WINGDI::DeleteObject(Font); });
}

const HVRFontMetrics& HVRConcreteFontReference::GetFontMetrics(HDC hDc)
{
    if (Metrics.Height == MetricsNotRead)
    {
        HVAssert(hDc);
        HVLOW_WINGDI::SelectObject(hDc, Font);
        TEXTMETRICA TM{};
        HVLOW_WINGDI::GetTextMetrics(hDc, &TM);
        INT SpaceWidth = 0;
        HVLOW_WINGDI::GetCharWidth(hDc, ' ', ' ', &SpaceWidth);
        // The values are gathered in a local and stored last: if a GDI wrapper throws midway,
        // Height still holds its marker and the next call reads everything again.
        HVRFontMetrics Read;
        Read.LineSpacing = TM.tmHeight + TM.tmExternalLeading;
        Read.InternalLeading = TM.tmInternalLeading;
        Read.ExternalLeading = TM.tmExternalLeading;
        Read.Height = TM.tmHeight;
        Read.AscentMinusInternalLeading = TM.tmAscent - TM.tmInternalLeading;
        Read.Ascent = TM.tmAscent;
        Read.Descent = TM.tmDescent;
        Read.AverageCharacterWidth = TM.tmAveCharWidth;
        Read.MaximumCharacterWidth = TM.tmMaxCharWidth;
        Read.SpaceWidth = SpaceWidth;
        Metrics = Read;
    }
    return Metrics;
}

const int* HVRConcreteFontReference::GetCharacterWidths(HDC hDc)
{
    if (WidthTable and WidthTableDC == hDc)
        return WidthTable.get();
    // The old table goes before the new one is read, so a throw below leaves no stale widths filed
    // under the new context. Pointers returned earlier dangle from here on; callers must not keep
    // them across a call with another context.
    WidthTable.reset();
    WidthTableDC = hDc;
    HVAssert(hDc);
    std::unique_ptr<int[]> Widths(new int[256]());
    HVLOW_WINGDI::SelectObject(hDc, Font);
    HVLOW_WINGDI::GetCharWidth(hDc, 0, 255, Widths.get());
    WidthTable = std::move(Widths);
    return WidthTable.get();
}

// ---- Handle --------------------------------------------------------------------------------------------------------

namespace {

HFONT StockFont(int StockObjectId)
{
    return static_cast<HFONT>(HVLOW_WINGDI::GetStockObject(StockObjectId));
}

LOGFONTA GenericLogFont(HDC hDC, int Family, int Points, int StyleBits, int Resolution)
{
    struct Generic
    {
        const char* FaceName;
        BYTE PitchAndFamily;
    };
    // Indexed by the family number, so the order of the entries is part of the constructor's
    // contract.
    static const Generic Families[] = {
        {"Times New Roman", FF_ROMAN | VARIABLE_PITCH},
        {"Arial", FF_SWISS | VARIABLE_PITCH},
        {"Courier New", FF_MODERN | FIXED_PITCH},
    };
    HVAssert(hDC);
    if (Family < 0 or Family > 2)
    {
        HVAssert(false);
        Family = 0;
    }
    if (Resolution == 0)
        Resolution = HVLOW_WINGDI::GetDeviceCaps(hDC, LOGPIXELSY);
    LOGFONTA LogFont{};
    // A point is 1/72 inch: 12 points at 96 dots per inch give 16, stored as -16. The minus sign
    // makes GDI match the character height rather than the cell height, which includes internal
    // leading.
    LogFont.lfHeight = -HVMulDiv(Points, Resolution, 72);
    LogFont.lfWeight = (StyleBits & HVRConcreteFont::StyleBold) ? FW_BOLD : FW_NORMAL;
    LogFont.lfItalic = (StyleBits & HVRConcreteFont::StyleItalic) ? 1 : 0;
    LogFont.lfUnderline = (StyleBits & HVRConcreteFont::StyleUnderline) ? 1 : 0;
    LogFont.lfCharSet = ANSI_CHARSET;
    LogFont.lfOutPrecision = OUT_TT_PRECIS;
    LogFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    LogFont.lfQuality = PROOF_QUALITY;
    LogFont.lfPitchAndFamily = Families[Family].PitchAndFamily;
    // The longest name takes 16 bytes with its terminator, within the 32 of lfFaceName.
    std::strcpy(LogFont.lfFaceName, Families[Family].FaceName);
    return LogFont;
}

HFONT FontOf(const LOGFONTA& LogFont)
{
    return HVLOW_WINGDI::CreateFontIndirect(&LogFont);
}

LOGFONTA LogFontOf(HDC hDC, const HVRAbstractFont& Font, int Resolution)
{
    LOGFONTA LogFont;
    Font.ToLOGFONT(LogFont, hDC, Resolution);
    return LogFont;
}

} // namespace

HVRConcreteFont::HVRConcreteFont() : HVRConcreteFont(SYSTEM_FONT)
{
}

HVRConcreteFont::HVRConcreteFont(int StockObjectId) : Ref(new HVRConcreteFontReference(StockFont(StockObjectId), false))
{
}

HVRConcreteFont::HVRConcreteFont(HDC hDC, int Family, int Points, int StyleBits, int Resolution)
    : Ref(new HVRConcreteFontReference(FontOf(GenericLogFont(hDC, Family, Points, StyleBits, Resolution)), true))
{
}

HVRConcreteFont::HVRConcreteFont(HDC hDC, const HVRAbstractFont& Font, int Resolution)
    : Ref(new HVRConcreteFontReference(FontOf(LogFontOf(hDC, Font, Resolution)), true))
{
}

HVPoint2DInt32 HVRConcreteFont::GetTextExtent(const HVString& Text, HDC hDc) const
{
    HVAssert(hDc);
    // Selecting costs a round trip to the wine server even when nothing changes; text is measured often (list
    // rows), mostly in a context that holds this font already.
    if (::GetCurrentObject(hDc, OBJ_FONT) != GetHandle())
        HVLOW_WINGDI::SelectObject(hDc, GetHandle());
    SIZE Extent{};
    HVLOW_WINGDI::GetTextExtentPoint32(hDc, Text.GetChars(), Text.GetLength(), &Extent);
    return HVPoint2DInt32(Extent.cx, Extent.cy);
}

int HVRConcreteFont::GetCharacterWidth(char Character, HDC hDc) const
{
    // Where char is signed, a byte such as 0xE9 arrives as -23; the cast turns it into 233, a
    // valid index into the 256 widths.
    const int Index = static_cast<unsigned char>(Character);
    HVAssert(0 <= Index and Index <= 255);
    return GetCharacterWidths(hDc)[Index];
}
