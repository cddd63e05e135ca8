// HVRConcreteFont: a font realised for a device (an HFONT), shared by its copies and never changed after creation.
// Text layout asks for metrics and character widths constantly, so the body caches both: the metrics once, read
// with the first device context that asks, and the 256 character widths per device context.
#pragma once

#include "lib/gdi/HVR_AbstractFont.h"
#include "lib/gdi/HVR_CountedHandle.h"

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <memory>

// The metrics of a realised font, in device units.
struct HVRFontMetrics
{
    double LineSpacing = 0;   // height plus external leading
    double InternalLeading = 0;
    double ExternalLeading = 0;
    double Height = 0;
    double AscentMinusInternalLeading = 0;
    double Ascent = 0;
    double Descent = 0;
    double AverageCharacterWidth = 0;
    double MaximumCharacterWidth = 0;
    double SpaceWidth = 0;   // the width of the space character
};

class HVRConcreteFontReference : public HVRCountedBody
{
public:
    // The height of metrics not read yet.
    static constexpr double MetricsNotRead = -9999999;

    HVRConcreteFontReference(HFONT aFont, bool aOwned);
    ~HVRConcreteFontReference();

    HFONT GetHandle() const { return Font; }
    const HVRFontMetrics& GetFontMetrics(HDC hDc);
    const int* GetCharacterWidths(HDC hDc);

private:
    HFONT Font;
    bool Owned;   // false for stock fonts
    HVRFontMetrics Metrics;
    HDC WidthTableDC = nullptr;             // the context the widths were read for
    std::unique_ptr<int[]> WidthTable;      // 256 entries, made on first use
};

class HVRConcreteFont
{
public:
    // Style bits of the generic-family constructor.
    static constexpr int StyleBold = 1;
    static constexpr int StyleItalic = 2;
    static constexpr int StyleUnderline = 4;

    // The stock system font.
    HVRConcreteFont();
    // A stock font by its Windows stock-object id.
    explicit HVRConcreteFont(int StockObjectId);
    // Family 0 "Times New Roman", 1 "Arial" or 2 "Courier New", at Points for a device of Resolution dots per inch
    // (0: the DC's vertical resolution), with the style bits above.
    HVRConcreteFont(HDC hDC, int Family, int Points, int StyleBits, int Resolution);
    // The abstract font realised for the device (resolution as above).
    HVRConcreteFont(HDC hDC, const HVRAbstractFont& Font, int Resolution);

    HFONT GetHandle() const { return Ref->GetHandle(); }
    // The same font: the same HFONT.
    bool operator==(const HVRConcreteFont& Other) const { return GetHandle() == Other.GetHandle(); }
    bool operator!=(const HVRConcreteFont& Other) const { return not(*this == Other); }

    // Width and height of the text in this font; the font is left selected into the DC.
    HVPoint2DInt32 GetTextExtent(const HVString& Text, HDC hDc) const;

    // The metrics, read with the DC on the first call only; later calls return them whatever DC they pass.
    HVRFontMetrics GetFontMetrics(HDC hDc) const { return Ref->GetFontMetrics(hDc); }
    // Single metrics truncated to whole units; the DC is used only if the metrics are not read yet.
    int GetLineSpacing(HDC hDc) const { return static_cast<int>(GetFontMetrics(hDc).LineSpacing); }
    int GetInternalLeading(HDC hDc) const { return static_cast<int>(GetFontMetrics(hDc).InternalLeading); }
    int GetExternalLeading(HDC hDc) const { return static_cast<int>(GetFontMetrics(hDc).ExternalLeading); }
    int GetHeight(HDC hDc) const { return static_cast<int>(GetFontMetrics(hDc).Height); }
    int GetAscent(HDC hDc) const { return static_cast<int>(GetFontMetrics(hDc).Ascent); }
    int GetMaxCharWidth(HDC hDc) const { return static_cast<int>(GetFontMetrics(hDc).MaximumCharacterWidth); }

    // The widths of the characters 0 to 255 in this DC, read again when another DC asks.
    const int* GetCharacterWidths(HDC hDc) const { return Ref->GetCharacterWidths(hDc); }
    // The width of the character, taken as an unsigned byte.
    int GetCharacterWidth(char Character, HDC hDc) const;

private:
    HVRCountedHandle<HVRConcreteFontReference> Ref;
};
