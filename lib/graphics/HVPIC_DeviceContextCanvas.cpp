/*
 * Draws lines, polygons, text and bitmaps through a GDI device context and hands the context back
 * with its former settings. The constructor saves those settings, works out millimetres per device
 * unit, selects a pen, brush and font of its own and clips to the device area. Line, brush and
 * font settings are then merely noted as pending; a drawing or measuring call compares them with
 * the realized ones and selects new GDI objects where they differ. Clipping polygons form a stack
 * of saved clip regions, each narrowing the one before. A transparent layer swaps another bitmap
 * into the context, collects the drawing there and blends it into the backing image when it ends.
 */
#include "lib/graphics/HVPIC_DeviceContextCanvas.h"

#include "lib/graphics/HVCG_PolygonBinop.h"
#include "lib/graphics/HV_OperatingSystemDescription.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// GDI takes 16-bit coordinates on some devices, and the error-reporting wrappers assert that range. What reaches
// this canvas has been clipped or culled to the device area, so only input that is no number, or an unbounded
// mapping, lands outside; it is held to the range rather than passed on.
int ToDeviceCoordinate(double X)
{
    // Must come first: a NaN passes through std::max and std::min unchanged, and converting it to
    // int is undefined.
    if (std::isnan(X))
        return 0;
    // The cast drops the fraction towards zero: 12.7 becomes 12 and -0.5 becomes 0, while 40000 is
    // held at 32767.
    return static_cast<int>(std::min(std::max(X, -32768.0), 32767.0));
}

// Rounds before the conversion, so 12.7 becomes 13 here but 12 in ToDeviceCoordinate. Pen widths
// and clip outlines go through this one; line, polygon and text positions are truncated.
int RoundToDeviceCoordinate(double X)
{
    return ToDeviceCoordinate(Round(X));
}

// A bitmap is drawn only when its device rectangle lies in this range.
constexpr double DeviceCoordinateLimit = 31999;

bool FitsDeviceCoordinateRange(double Left, double Top, double Width, double Height)
{
    // Written as comparisons that must all hold, so a NaN in any argument makes the result false.
    // Both edges are tested: Left 31000 with Width 1000 is refused because the right edge, 32000,
    // exceeds 31999.
    return Width <= DeviceCoordinateLimit and Height <= DeviceCoordinateLimit and Left >= -DeviceCoordinateLimit and
           Top >= -DeviceCoordinateLimit and Left + Width <= DeviceCoordinateLimit and
           Top + Height <= DeviceCoordinateLimit;
}

// Where a block of the size hangs from the anchor: 0 at its start, 1 centred, 2 at its end.
double AnchorOffset(int Alignment, double Size)
{
    // The result is added to the anchor coordinate, for either axis. A size of 100 gives 0, -50 or
    // -100.
    switch (Alignment)
    {
    case 0: return 0;
    case 1: return -Size * 0.5;
    case 2: return -Size;
    default: HVAssert(false); return 0;
    }
}

// The lines of a text, split at line feeds; a line feed at the very end starts no further line.
std::vector<HVString> SplitLines(const HVString& Text)
{
    // "a\n\nb" gives three lines, the middle one empty, and "a\n" gives just "a". An empty text
    // gives no lines at all, so it measures as 0 by 0.
    std::vector<HVString> Lines;
    const char* Chars = Text.GetChars();
    const int Length = Text.GetLength();
    int Start = 0;
    for (int i = 0; i < Length; ++i)
    {
        if (Chars[i] != '\n')
            continue;
        Lines.push_back(HVString(Chars + Start, i - Start));
        Start = i + 1;
    }
    if (Start < Length)
        Lines.push_back(HVString(Chars + Start, Length - Start));
    return Lines;
}

// Measures with whatever font is selected in the DC, so callers realize the pending font first. A
// null line is measured as "X" to give a blank line its height; the width returned for it is not
// that of any text.
SIZE MeasureLine(HDC DC, const HVString& Line)
{
    SIZE Size = {0, 0};
    if (Line.IsNull())
        HVLOW_WINGDI::GetTextExtentPoint32(DC, "X", 1, &Size);
    else
        HVLOW_WINGDI::GetTextExtentPoint32(DC, Line.GetChars(), Line.GetLength(), &Size);
    return Size;
}

// Draws one line of text with every character at the advance that GetTextExtentPoint32 measures for it. Left to
// place the glyphs itself, the device may set them closer or wider than it measured them (wine does, for hinted
// fonts): a word then ends short of, or runs into, the next word that a layout placed by the measured width, and
// the space between two words comes and goes.
void DrawLineAtMeasuredAdvances(HDC DC, int X, int Y, const HVString& Line)
{
    const int N = Line.GetLength();
    std::vector<INT> Ends(static_cast<size_t>(N));
    SIZE Size;
    // With no pointer for the number of fitting characters, the extent limit of 0 is ignored and
    // all N entries are filled. Should the call fail, the line is still drawn, spaced by the
    // device.
    if (not ::GetTextExtentExPointA(DC, Line.GetChars(), N, 0, nullptr, Ends.data(), &Size))
    {
        HVLOW_WINGDI::TextOut(DC, X, Y, Line.GetChars(), N);
        return;
    }
    // Ends holds running widths from the start of the line, whereas ExtTextOut wants the step from
    // one character to the next: ends of 7, 12 and 20 become advances of 7, 5 and 8.
    std::vector<INT> Advances(Ends.size());
    for (size_t i = 0; i < Ends.size(); ++i)
        Advances[i] = Ends[i] - (i > 0 ? Ends[i - 1] : 0);
    HVLOW_WINGDI::ExtTextOut(DC, X, Y, 0, nullptr, Line.GetChars(), static_cast<UINT>(N), Advances.data());
}

// The closed outline top-left, top-right, bottom-right, bottom-left of a device rectangle, appended to the buffers.
void AppendRectangle(const HVRectangleDouble& R, std::vector<POINT>& Points, std::vector<INT>& Counts)
{
    // The first corner is repeated at the end, hence five points and a count of 5.
    // DeviceFillPolygon reserves room for exactly these extra points.
    const double L = R.Origin.X, T = R.Origin.Y, Ri = R.Origin.X + R.Extent.X, B = R.Origin.Y + R.Extent.Y;
    for (const HVPoint2DDouble& P :
         {HVPoint2DDouble(L, T), HVPoint2DDouble(Ri, T), HVPoint2DDouble(Ri, B), HVPoint2DDouble(L, B),
          HVPoint2DDouble(L, T)})
        Points.push_back(POINT{ToDeviceCoordinate(P.X), ToDeviceCoordinate(P.Y)});
    Counts.push_back(5);
}

} // namespace

// ---- Construction and destruction ------------------------------------------------------------------------------

HVPICDeviceContextCanvas::HVPICDeviceContextCanvas(HDC DC, const HVRectangleInt32& aCanvasAreaInDeviceCoords,
                                                   int aDeviceKind,
                                                   HVPoint2DDouble aAssumedCanvasAreaExtentInMillimeters)
    : DeviceContextHandle(DC), DeviceKind(aDeviceKind), RealizedFont(0, 12, FW_NORMAL, false, 0), FontCache(37),
      PendingFont(RealizedFont), CanvasAreaInDeviceCoords(aCanvasAreaInDeviceCoords), LayerImage(2, 2, 24)
{
    // Everything is read before the canvas changes anything, and RestoreDeviceContext writes the
    // same values back. A further DC setting changed by this class needs a matching pair in both
    // places.
    InitialClippingRegion.Save(DC);
    SavedTextColor = HVLOW_WINGDI::GetTextColor(DC);
    SavedBackgroundColor = HVLOW_WINGDI::GetBkColor(DC);
    SavedBackgroundMode = HVLOW_WINGDI::GetBkMode(DC);
    SavedROP2 = HVLOW_WINGDI::GetROP2(DC);
    SavedStretchBltMode = HVLOW_WINGDI::GetStretchBltMode(DC);
    SavedTextAlign = HVLOW_WINGDI::GetTextAlign(DC);
    HVLOW_WINGDI::GetViewportOrgEx(DC, &SavedViewportOrigin);

    // Windows 9x honours the end caps of geometric pens only when a path is stroked, so lines with
    // such pens take the detour through a path there.
    PathsForGeometricPens = HVGetOperatingSystemPlatform() == osWindows9x;
    CanDrawBitmaps = (HVLOW_WINGDI::GetDeviceCaps(DC, RASTERCAPS) & RC_BITBLT) != 0;
    IsRasterDisplay = HVLOW_WINGDI::GetDeviceCaps(DC, TECHNOLOGY) == DT_RASDISPLAY;
    // GetDeviceCaps reports -1 for NUMCOLORS when the device has more than 8 bits per pixel, so a
    // value below 1 means many colours.
    HasMoreThan256Colors = HVLOW_WINGDI::GetDeviceCaps(DC, NUMCOLORS) < 1;
    // Shrinking a bitmap then drops surplus rows and columns; the default mode would combine their
    // bits with AND, which spoils colour images.
    HVLOW_WINGDI::SetStretchBltMode(DC, COLORONCOLOR);

    // An empty device area is measured as one device unit, so that the mapping stays invertible; the clipping below
    // still keeps everything off the device.
    const long Width = std::max(CanvasAreaInDeviceCoords.Extent.X, 1L);
    const long Height = std::max(CanvasAreaInDeviceCoords.Extent.Y, 1L);
    double MX, MY;   // millimetres per device unit
    // X alone selects the branch, so the two extents must be given together or both be zero. A
    // given height must not be zero, as 25.4 is divided by MY. For 210 mm across 2100 units MX is
    // 0.1; with the same MY the font resolution is 254 units per inch.
    if (aAssumedCanvasAreaExtentInMillimeters.X != 0)
    {
        MX = aAssumedCanvasAreaExtentInMillimeters.X / Width;
        MY = aAssumedCanvasAreaExtentInMillimeters.Y / Height;
        FontResolution = static_cast<int>(Round(25.4 / MY));
    }
    else
    {
        HVAssert(aAssumedCanvasAreaExtentInMillimeters.Y == 0);
        const HVPoint2DInt32 DeviceAreaSizeInDeviceUnits(HVLOW_WINGDI::GetDeviceCaps(DC, HORZRES),
                                                         HVLOW_WINGDI::GetDeviceCaps(DC, VERTRES));
        HVAssert(CanvasAreaInDeviceCoords.Extent.X <= DeviceAreaSizeInDeviceUnits.X);
        HVAssert(CanvasAreaInDeviceCoords.Extent.Y <= DeviceAreaSizeInDeviceUnits.Y);
        // Without an assumed extent, the scale comes from the physical size the device reports:
        // 320 mm over 1600 pixels gives 0.2 mm per pixel.
        MX = static_cast<double>(HVLOW_WINGDI::GetDeviceCaps(DC, HORZSIZE)) / DeviceAreaSizeInDeviceUnits.X;
        MY = static_cast<double>(HVLOW_WINGDI::GetDeviceCaps(DC, VERTSIZE)) / DeviceAreaSizeInDeviceUnits.Y;
    }

    const double X = CanvasAreaInDeviceCoords.Origin.X, Y = CanvasAreaInDeviceCoords.Origin.Y;
    CanvasAreaExtentInMillimeters = HVPoint2DDouble(Width * MX, Height * MY);
    DeviceClippingArea = HVRectangleDouble(X, Y, Width, Height);
    // Widens the area by 10 mm on each side, expressed in device units: at 0.1 mm per unit that is
    // 100 units. DeviceFillPolygon uses this rectangle as the outer edge of inverted polygons.
    DeviceClippingArea.Inflate(10 / MX, 10 / MY);
    // Device Y grows downwards, so the lower corner has the larger Y.
    DeviceLowerLeftCorner = HVPoint2DDouble(X, Y + Height);
    DeviceUpperRightCorner = HVPoint2DDouble(X + Width, Y);

    CanvasPen = HVLOW_WINGDI::CreatePen(PS_SOLID, 0, HVRColor::Black.GetCOLORREF());
    // SelectObject returns what was selected before, here the caller's pen. It is kept so that it
    // can go back in before the canvas deletes its own.
    SavedPen = HVLOW_WINGDI::SelectObject(DC, CanvasPen);
    // RealizedBrush and RealizedFont must always describe what is selected in the DC. The Realize
    // methods compare against them and skip the selection when nothing differs, so a selection
    // made behind their back would go unnoticed.
    RealizedBrush = HVRBrush(HVRBrush::sbGray);
    SavedBrush = HVLOW_WINGDI::SelectObject(DC, RealizedBrush.GetHandle());
    RealizedConcreteFont = HVRConcreteFont(DC, RealizedFont, FontResolution);
    FontCache.Insert(RealizedFont, RealizedConcreteFont);
    SavedFont = HVLOW_WINGDI::SelectObject(DC, RealizedConcreteFont.GetHandle());
    HVLOW_WINGDI::SetTextColor(DC, HVRColor::Black.GetCOLORREF());

    // Nothing may be drawn outside the device area.
    IntersectClippingPolygon(GetDeviceAreaOutline());
}

HVPICDeviceContextCanvas::~HVPICDeviceContextCanvas()
{
    // A destructor must not throw: a DC whose settings cannot be given back leaves nothing to recover.
    try
    {
        RestoreDeviceContext();
    }
    catch (...)
    {
    }
}

void HVPICDeviceContextCanvas::RestoreDeviceContext()
{
    HDC DC = DeviceContextHandle;
    // A layer left open by drawing that failed half-way: its bitmap must leave the DC before the image goes.
    if (OrigBackingImage != nullptr)
    {
        HVLOW_WINGDI::SelectObject(DC, BitmapBeforeLayer);
        BackingImage = OrigBackingImage;
        OrigBackingImage = nullptr;
    }
    // Clips still pushed are not undone one by one: the Restore at the end puts back the region
    // that was in force before the canvas was created.
    ClippingRegionStack.clear();

    HVLOW_WINGDI::SetTextColor(DC, SavedTextColor);
    HVLOW_WINGDI::SetBkColor(DC, SavedBackgroundColor);
    HVLOW_WINGDI::SetBkMode(DC, SavedBackgroundMode);
    HVLOW_WINGDI::SetROP2(DC, SavedROP2);
    HVLOW_WINGDI::SetStretchBltMode(DC, SavedStretchBltMode);
    HVLOW_WINGDI::SetTextAlign(DC, SavedTextAlign);
    HVLOW_WINGDI::SetViewportOrgEx(DC, SavedViewportOrigin.x, SavedViewportOrigin.y, nullptr);

    HVLOW_WINGDI::SelectObject(DC, SavedBrush);
    HVLOW_WINGDI::SelectObject(DC, SavedFont);
    // The caller's pen goes in before CanvasPen is deleted, because GDI does not delete a pen that
    // is still selected into a DC.
    HVLOW_WINGDI::SelectObject(DC, SavedPen);
    HVLOW_WINGDI::DeleteObject(CanvasPen);
    CanvasPen = nullptr;

    InitialClippingRegion.Restore(DC);
}

void HVPICDeviceContextCanvas::SetBackingImage(HVIMG_Image* Image)
{
    // An image may be set only while there is none. The pointer itself is kept, so the image must
    // stay alive as long as layers are drawn. Without an image, transparent layers are not opened
    // and drawing goes straight to the DC.
    HVAssert(BackingImage == NULL);
    BackingImage = Image;
}

bool HVPICDeviceContextCanvas::QueryCapability(int Capability) const
{
    switch (Capability)
    {
    case capDrawBitmaps: return CanDrawBitmaps;
    case capRasterDisplay: return IsRasterDisplay;
    case capMoreThan256Colors: return HasMoreThan256Colors;
    default: return false;
    }
}

// ---- Settings: colours, modes and modes take effect at once; pen, brush and font when something is drawn ------

void HVPICDeviceContextCanvas::DeviceSetLineColor(HVRColor Color)
{
    // No pen is made yet. Colour, width and cap style can be set in any order, and the next
    // polyline or outlined polygon creates at most one pen for the lot.
    PendingPenColor = Color;
}

void HVPICDeviceContextCanvas::DeviceSetTextColor(HVRColor Color)
{
    HVLOW_WINGDI::SetTextColor(DeviceContextHandle, Color.GetCOLORREF());
}

void HVPICDeviceContextCanvas::DeviceSetBackgroundColor(HVRColor Color)
{
    HVLOW_WINGDI::SetBkColor(DeviceContextHandle, Color.GetCOLORREF());
}

HVRColor HVPICDeviceContextCanvas::DeviceGetNearestColor(HVRColor Color)
{
    return HVRColor::FromCOLORREF(HVLOW_WINGDI::GetNearestColor(DeviceContextHandle, Color.GetCOLORREF()));
}

void HVPICDeviceContextCanvas::DeviceSetFont(const HVRAbstractFont& Font)
{
    PendingFont = Font;
}

void HVPICDeviceContextCanvas::DeviceSetHorizontalAlignment(int32_t Alignment)
{
    // Read when something is placed, by text and bitmaps alike: 0 puts the left edge at the
    // anchor, 1 the centre, 2 the right edge.
    HorizontalAlignment = Alignment;
}

void HVPICDeviceContextCanvas::DeviceSetVerticalAlignment(int32_t Alignment)
{
    VerticalAlignment = Alignment;
}

void HVPICDeviceContextCanvas::DeviceSetLineAlignment(int32_t Alignment)
{
    // Places the lines of a text within their block, independently of where the block hangs: 0
    // left, 1 centred, 2 right, and 3 follows the horizontal alignment.
    LineAlignment = Alignment;
}

void HVPICDeviceContextCanvas::DeviceSetBackgroundMode(int32_t BackgroundMode)
{
    HVAssert(BackgroundMode == bmOpaque or BackgroundMode == bmTransparent);
    HVLOW_WINGDI::SetBkMode(DeviceContextHandle, BackgroundMode == bmOpaque ? OPAQUE : TRANSPARENT);
}

void HVPICDeviceContextCanvas::DeviceSetBrush(const HVRBrush& Brush)
{
    PendingBrush = Brush;
}

// The width is in device units and is rounded: 2.6 becomes 3, and 0.4 becomes 0, which for a plain
// solid pen still draws a line one pixel wide.
void HVPICDeviceContextCanvas::DeviceSetLineWidth(double Width)
{
    // A width that is no number, or below zero, is the thinnest line.
    PendingPenWidth = Width > 0 ? RoundToDeviceCoordinate(Width) : 0;
}

void HVPICDeviceContextCanvas::DeviceSetLineCapStyle(int32_t CapStyle)
{
    PendingLineCapStyle = CapStyle;
}

void HVPICDeviceContextCanvas::RealizePenIfNeeded()
{
    if (PendingPenColor == RealizedPenColor and PendingPenWidth == RealizedPenWidth and
        PendingLineCapStyle == RealizedLineCapStyle)
        return;
    RealizedPenColor = PendingPenColor;
    RealizedPenWidth = PendingPenWidth;
    RealizedLineCapStyle = PendingLineCapStyle;
    HPEN NewPen;
    // Square (1) and flat (2) ends exist only for geometric pens; style 0 uses a plain pen.
    // StrokeThroughPath is set together with the pen, so DeviceDrawPolyline must realize the pen
    // before it reads the flag.
    if (RealizedLineCapStyle == 1 or RealizedLineCapStyle == 2)
    {
        const LOGBRUSH Brush = {BS_SOLID, RealizedPenColor.GetCOLORREF(), 0};
        const DWORD EndCap = RealizedLineCapStyle == 1 ? PS_ENDCAP_SQUARE : PS_ENDCAP_FLAT;
        NewPen = HVLOW_WINGDI::ExtCreatePen(PS_GEOMETRIC | PS_SOLID | EndCap, RealizedPenWidth, &Brush, 0, nullptr);
        StrokeThroughPath = PathsForGeometricPens;
    }
    else
    {
        HVAssert(RealizedLineCapStyle == 0);
        NewPen = HVLOW_WINGDI::CreatePen(PS_SOLID, RealizedPenWidth, RealizedPenColor.GetCOLORREF());
        StrokeThroughPath = false;
    }
    // The new pen replaces the old one in the DC before the old one is deleted; the other way
    // round, GDI would refuse the deletion and the pen would leak.
    HVLOW_WINGDI::SelectObject(DeviceContextHandle, NewPen);
    HVLOW_WINGDI::DeleteObject(CanvasPen);
    CanvasPen = NewPen;
}

void HVPICDeviceContextCanvas::RealizeBrushIfNeeded()
{
    if (PendingBrush == RealizedBrush)
        return;
    // The new handle is selected before RealizedBrush lets go of the old brush, so the DC is not
    // left with a brush that has been given up.
    HVLOW_WINGDI::SelectObject(DeviceContextHandle, PendingBrush.GetHandle());
    RealizedBrush = PendingBrush;
}

void HVPICDeviceContextCanvas::RealizeFontIfNeeded()
{
    if (PendingFont == RealizedFont)
        return;
    // RotateWithText works from this copy, so it gives the angle of the pending font only after
    // this method has run. The text methods therefore realize the font before they compute any
    // offset.
    FontEscapement = PendingFont.GetEscapement();
    RealizedFont = PendingFont;
    // A hit fills RealizedConcreteFont from the cache; a miss builds the font for this DC and
    // resolution and stores it for the next switch back.
    if (not FontCache.Lookup(RealizedFont, RealizedConcreteFont))
    {
        RealizedConcreteFont = HVRConcreteFont(DeviceContextHandle, RealizedFont, FontResolution);
        FontCache.Insert(RealizedFont, RealizedConcreteFont);
    }
    HVLOW_WINGDI::SelectObject(DeviceContextHandle, RealizedConcreteFont.GetHandle());
}

// ---- Lines and polygons ----------------------------------------------------------------------------------------

void HVPICDeviceContextCanvas::DeviceDrawPolyline(HVCGLine Line)
{
    // All segments are gathered into one point buffer, with a count for each, and drawn by a
    // single PolyPolyline call.
    std::vector<POINT> Points;
    std::vector<DWORD> Counts;
    Points.reserve(Line.GetSize());
    HVCGLineIterator Iter(Line);
    while (Iter.IsAnotherSegment())
    {
        const int N = Iter.GetNumPointsInCurrentSegment();
        // A segment of one point has no line to draw, and PolyPolyline needs at least two points
        // for each count.
        if (N > 1)
        {
            for (; Iter.IsAnotherPoint(); Iter.NextPoint())
                Points.push_back(POINT{ToDeviceCoordinate(Iter.GetX()), ToDeviceCoordinate(Iter.GetY())});
            Counts.push_back(static_cast<DWORD>(N));
        }
        Iter.NextSegment();
    }
    RealizePenIfNeeded();
    if (Counts.empty())
        return;
    HDC DC = DeviceContextHandle;
    if (StrokeThroughPath)
        HVLOW_WINGDI::BeginPath(DC);
    // Between BeginPath and EndPath this call draws nothing and merely records the lines;
    // StrokePath then draws them with the selected pen and discards the path.
    HVLOW_WINGDI::PolyPolyline(DC, Points.data(), Counts.data(), static_cast<DWORD>(Counts.size()));
    if (StrokeThroughPath)
    {
        HVLOW_WINGDI::EndPath(DC);
        HVLOW_WINGDI::StrokePath(DC);
    }
}

void HVPICDeviceContextCanvas::DeviceFillPolygon(HVCGPolygon Polygon, bool Outline)
{
    std::vector<POINT> Points;
    std::vector<INT> Counts;
    Points.reserve(Polygon.GetSize() + 5);
    // The even-odd fill of an inverted polygon paints the outside of its outlines within a rectangle that encloses
    // everything that can be visible.
    if (Polygon.IsInverted())
    {
        // The 10 extra units keep the outlines strictly inside the enclosing rectangle. A point
        // within an outline is then surrounded twice and left unpainted, while one outside it but
        // within the rectangle is surrounded once and filled.
        HVRectangleDouble Bounds = Polygon.GetBounds();
        Bounds.Inflate(10);
        AppendRectangle(HVRectangleDouble::GetUnion(DeviceClippingArea, Bounds), Points, Counts);
    }
    HVCGPolygonIterator Iter(Polygon);
    while (Iter.IsAnotherSegment())
    {
        // Counts must match the points actually pushed, so a skipped segment adds to neither
        // buffer. The closing point of a segment is passed along; PolyPolygon would close the
        // outline anyway.
        if (not Iter.IsDegenerateSegment())
        {
            for (; Iter.IsAnotherPoint(); Iter.NextPoint())
                Points.push_back(POINT{ToDeviceCoordinate(Iter.GetX()), ToDeviceCoordinate(Iter.GetY())});
            Counts.push_back(Iter.GetNumPointsInCurrentSegment());
        }
        Iter.NextSegment();
    }

    HDC DC = DeviceContextHandle;
    HPEN NullPen = nullptr;
    HGDIOBJ ReplacedPen = nullptr;
    if (Outline)
        RealizePenIfNeeded();
    else
    {
        // PolyPolygon draws its border with whatever pen is selected, so a fill without outline
        // needs a null pen. CanvasPen and the realized pen values stay untouched, which is right
        // because the scope guard selects that pen again.
        NullPen = HVLOW_WINGDI::CreatePen(PS_NULL, 0, 0);
        ReplacedPen = HVLOW_WINGDI::SelectObject(DC, NullPen);
    }
    // Runs on every way out, exceptions included. The former pen is selected first, since the null
    // pen cannot be deleted while it is in the DC.
    const auto RestorePen = HVOnScopeExit([&] {
        if (NullPen != nullptr)
        {
            HVLOW_WINGDI::SelectObject(DC, ReplacedPen);
            HVLOW_WINGDI::DeleteObject(NullPen);
        }
    });
    RealizeBrushIfNeeded();
    // Device contexts start in alternate (even-odd) fill mode, which the canvas never changes.
    if (not Counts.empty())
        HVLOW_WINGDI::PolyPolygon(DC, Points.data(), Counts.data(), static_cast<int>(Counts.size()));
}

// ---- Text ------------------------------------------------------------------------------------------------------

HVPICDeviceContextCanvas::TextBlockSize HVPICDeviceContextCanvas::MeasureTextBlock(const HVString& Text)
{
    // The block is as wide as its widest line and as high as all lines together: lines of 80 and
    // 50 units, each 16 high, give 80 by 32. The font must have been realized by the caller.
    TextBlockSize Block;
    for (const HVString& Line : SplitLines(Text))
    {
        const SIZE Size = MeasureLine(DeviceContextHandle, Line);
        if (not Line.IsNull())
            Block.Width = std::max(Block.Width, static_cast<long>(Size.cx));
        Block.Height += Size.cy;
    }
    return Block;
}

void HVPICDeviceContextCanvas::RotateWithText(double& DX, double& DY) const
{
    if (FontEscapement == 0)
        return;
    // Device Y grows downwards, and the escapement turns counter-clockwise on the page.
    const double A = FontEscapement * HVPi / 180;
    // Both results are computed from the old DX and DY before either is overwritten. At 90 degrees
    // the offset (10, 0) becomes (0, -10): what lay to the right of the anchor now lies above it.
    const double RX = DX * Cos(A) + DY * Sin(A);
    const double RY = -DX * Sin(A) + DY * Cos(A);
    DX = RX;
    DY = RY;
}

void HVPICDeviceContextCanvas::DeviceDrawText(const HVString& Text, double X, double Y)
{
    RealizeFontIfNeeded();
    const TextBlockSize Block = MeasureTextBlock(Text);
    const long H = HorizontalAlignment;
    // H places the block and D the line within it. Take a block of 100 and a line of 60 anchored
    // at the right (H = 2). With D = 0, DX is (-2 * 100 - 0) / 2 = -100, the block's left edge;
    // with D = 2 it is (0 - 120) / 2 = -60, so the line ends at the anchor. The division is done
    // in integers, so an odd half unit is dropped.
    const long D = LineAlignment == 3 ? H : LineAlignment;
    const std::vector<HVString> Lines = SplitLines(Text);
    double LinesAbove = 0;
    for (const HVString& Line : Lines)
    {
        long LineWidth, LineHeight;
        // A single line is the whole block, so its measurement is reused instead of asking the
        // device again.
        if (Lines.size() == 1)
        {
            LineWidth = Block.Width;
            LineHeight = Block.Height;
        }
        else
        {
            const SIZE Size = MeasureLine(DeviceContextHandle, Line);
            LineWidth = Size.cx;
            LineHeight = Size.cy;
        }
        // The block's left edge lies H x BW / 2 left of the anchor; the line sits left, centred or right in it.
        double DX = static_cast<double>(((D - H) * Block.Width - D * LineWidth) / 2);
        double DY;
        switch (VerticalAlignment)
        {
        case 0: DY = LinesAbove; break;
        case 1: DY = LinesAbove - Block.Height * 0.5; break;
        case 2: DY = LinesAbove - Block.Height; break;
        default: HVAssert(false); DY = LinesAbove; break;
        }
        // LinesAbove grows along the unrotated block. The turn is applied afterwards to each
        // line's own offset, so lines of slanted text are stacked at right angles to their
        // direction. A null line draws nothing but still moves the next one down.
        LinesAbove += LineHeight;
        RotateWithText(DX, DY);
        if (Line.IsNotNull())
            DrawLineAtMeasuredAdvances(DeviceContextHandle, ToDeviceCoordinate(X + DX), ToDeviceCoordinate(Y + DY),
                                       Line);
    }
}

HVPoint2DDouble HVPICDeviceContextCanvas::DeviceGetTextExtent(const HVString& Text)
{
    RealizeFontIfNeeded();
    const TextBlockSize Block = MeasureTextBlock(Text);
    // The block's height less the 4 units of leading below the last line; an empty text has no height.
    return HVPoint2DDouble(Block.Width, std::max(Block.Height - 4, 0L));
}

double HVPICDeviceContextCanvas::DeviceEstimateTextWidth(const HVString& Text)
{
    RealizeFontIfNeeded();
    // Avoids measuring the text: the widest character's width times the length, line feeds
    // included. With a widest character of 12 units, "ab" is estimated at 24.
    return static_cast<double>(RealizedConcreteFont.GetMaxCharWidth(DeviceContextHandle)) * Text.GetLength();
}

HVCGPolygon HVPICDeviceContextCanvas::DeviceGetTextOutline(const HVString& Text, double X, double Y, double Margin)
{
    RealizeFontIfNeeded();
    const TextBlockSize Block = MeasureTextBlock(Text);
    const double BW = Block.Width, BH = Block.Height;
    double OX = AnchorOffset(HorizontalAlignment, BW);
    double OY = AnchorOffset(VerticalAlignment, BH);
    // The offset from the anchor to the block's top left corner turns with the text, so Origin is
    // that corner on the page. The corners below are relative to it and are turned the same way.
    RotateWithText(OX, OY);
    const HVPoint2DDouble Origin(X + OX, Y + OY);

    // Grown by M to the left and right, and by M less up to 2 above and below.
    const double M = Round(Margin);
    // A margin of 5 gives T = 2, so the outline grows by 5 at the sides and by 3 above and below.
    // A margin of 1 gives T = 1 and grows the sides alone.
    const double T = std::min(M, 2.0);
    HVCGPolygon Outline(6);
    Outline.BeginSegment(5);
    const HVPoint2DDouble Corners[] = {HVPoint2DDouble(-M, T - M), HVPoint2DDouble(-M, BH + M - T),
                                       HVPoint2DDouble(BW + M, BH + M - T), HVPoint2DDouble(BW + M, T - M)};
    // C is a copy, as RotateWithText changes its arguments in place. The segment is begun with 5
    // points: four corners and the closing one.
    for (HVPoint2DDouble C : Corners)
    {
        RotateWithText(C.X, C.Y);
        Outline.AddPoint(Origin.X + C.X, Origin.Y + C.Y);
    }
    Outline.CloseSegment();
    Outline.EndSegment();
    return Outline;
}

HVRFontMetrics HVPICDeviceContextCanvas::DeviceGetFontMetrics()
{
    RealizeFontIfNeeded();
    return RealizedConcreteFont.GetFontMetrics(DeviceContextHandle);
}

// ---- Bitmaps and images ----------------------------------------------------------------------------------------

bool HVPICDeviceContextCanvas::PlaceBitmap(HVPoint2DDouble Position, HVPoint2DDouble Size, HVPoint2DInt32 NaturalSize,
                                           int& Left, int& Top, int& Width, int& Height) const
{
    // Returns false when nothing is to be drawn; the four results are written only on success, so
    // callers must not read them otherwise. Position and Size are in device units, and the
    // alignment offset is taken from the unrounded size.
    if (not CanDrawBitmaps)
        return false;
    const double L = Round(Position.X + AnchorOffset(HorizontalAlignment, Size.X));
    const double T = Round(Position.Y + AnchorOffset(VerticalAlignment, Size.Y));
    const double W = Round(Size.X), H = Round(Size.Y);
    // A width or height that rounds to 0 draws the bitmap at its natural size, which must fit the range as well.
    const bool DrawnAtNaturalSize = W == 0 or H == 0;
    if (not FitsDeviceCoordinateRange(L, T, DrawnAtNaturalSize ? NaturalSize.X : W,
                                      DrawnAtNaturalSize ? NaturalSize.Y : H))
        return false;
    Left = static_cast<int>(L);
    Top = static_cast<int>(T);
    Width = static_cast<int>(W);
    Height = static_cast<int>(H);
    return true;
}

void HVPICDeviceContextCanvas::DeviceDrawBitmap(const HVRBitmap& Bitmap, HVPoint2DDouble Position,
                                                HVPoint2DDouble Size)
{
    // A bitmap that cannot be placed is left out silently; the transparent bitmap and image
    // variants below do the same.
    int Left, Top, Width, Height;
    if (PlaceBitmap(Position, Size, Bitmap.GetSize(), Left, Top, Width, Height))
        Bitmap.Draw(DeviceContextHandle, Left, Top, Width, Height, SRCCOPY);
}

void HVPICDeviceContextCanvas::DeviceDrawTransparentBitmap(const HVRTransparentBitmap& Bitmap,
                                                           HVPoint2DDouble Position, HVPoint2DDouble Size)
{
    int Left, Top, Width, Height;
    if (PlaceBitmap(Position, Size, Bitmap.GetSize(), Left, Top, Width, Height))
        Bitmap.Draw(DeviceContextHandle, Left, Top, Width, Height);
}

void HVPICDeviceContextCanvas::DeviceDrawImage(const HVIMG_Image& Image, HVPoint2DDouble Position,
                                               HVPoint2DDouble Size)
{
    int Left, Top, Width, Height;
    if (PlaceBitmap(Position, Size, Image.GetSize(), Left, Top, Width, Height))
        Image.Draw(DeviceContextHandle, Left, Top, Width, Height);
}

HVRBitmap HVPICDeviceContextCanvas::DeviceCreateBitmap(const HVIMG_Image& Image)
{
    // The same flag makes PlaceBitmap refuse, so the empty bitmap returned here is not drawn on
    // this device either.
    if (not CanDrawBitmaps)
        return HVRBitmap();
    return Image.CreateDeviceDependentBitmap(DeviceContextHandle);
}

// ---- Clipping --------------------------------------------------------------------------------------------------

HVCGPolygon HVPICDeviceContextCanvas::GetDeviceAreaOutline() const
{
    const HVRectangleInt32& A = CanvasAreaInDeviceCoords;
    return HVCGPolygon(HVRectangleDouble(A.Origin.X, A.Origin.Y, A.Extent.X, A.Extent.Y));
}

HRGN HVPICDeviceContextCanvas::CreateClippingRegion(const HVCGPolygon& Polygon) const
{
    // Cutting the polygon to the device area first bounds the coordinates, even for a huge or
    // inverted polygon. The caller owns the returned region and must delete it.
    HVCGPolygon Clip = HVCGIntersectPolygons(Polygon, GetDeviceAreaOutline());
    std::vector<POINT> Points;
    std::vector<INT> Counts;
    // Clip regions are in raw device units, while drawing coordinates are shifted by the viewport
    // origin. The origin is therefore added by hand: with an origin of 100, X = 20.4 becomes 120.
    const auto AddPoint = [&Points, this](double X, double Y)
    {
        Points.push_back(POINT{RoundToDeviceCoordinate(X) + SavedViewportOrigin.x,
                               RoundToDeviceCoordinate(Y) + SavedViewportOrigin.y});
    };
    if (Clip.IsInverted())
    {
        // The outside of the outlines, within the device area.
        const HVRectangleInt32& A = CanvasAreaInDeviceCoords;
        const double L = A.Origin.X, T = A.Origin.Y, R = L + A.Extent.X, B = T + A.Extent.Y;
        AddPoint(L, T);
        AddPoint(R, T);
        AddPoint(R, B);
        AddPoint(L, B);
        Counts.push_back(4);
    }
    HVCGPolygonIterator Iter(Clip);
    while (Iter.IsAnotherSegment())
    {
        // Skipped segments add no count; if none is left and the polygon is not inverted, the
        // empty region below clips everything away.
        if (not Iter.IsDegenerateSegment())
        {
            // The closing point is left out: regions close their outlines themselves.
            const int N = Iter.GetNumPointsInCurrentSegment() - 1;
            for (int i = 0; i < N; ++i, Iter.NextPoint())
                AddPoint(Iter.GetX(), Iter.GetY());
            Counts.push_back(N);
        }
        Iter.NextSegment();
    }
    // No outline with an area: nothing is drawn.
    if (Counts.empty())
        return HVLOW_WINGDI::CreateRectRgn(0, 0, 0, 0);
    // ALTERNATE makes nested outlines cut holes, and makes the area rectangle added for an
    // inverted polygon leave out the insides of its outlines.
    return HVLOW_WINGDI::CreatePolyPolygonRgn(Points.data(), Counts.data(), static_cast<int>(Counts.size()),
                                              ALTERNATE);
}

void HVPICDeviceContextCanvas::IntersectClippingPolygon(const HVCGPolygon& Polygon)
{
    HRGN Region = CreateClippingRegion(Polygon);
    // ExtSelectClipRgn works with a copy of the region, so this one can be deleted as soon as the
    // call is done.
    const auto Delete = HVOnScopeExit([Region] { HVLOW_WINGDI::DeleteObject(Region); });
    // RGN_AND can only narrow the present clip, so a pushed polygon cannot open up what an outer
    // one closed.
    HVLOW_WINGDI::ExtSelectClipRgn(DeviceContextHandle, Region, RGN_AND);
}

void HVPICDeviceContextCanvas::DevicePushClippingPolygon(HVCGPolygon Polygon)
{
    ClippingRegionStack.push_back(std::make_unique<HVLOW_WINGDI_Utils_DeviceContextClippingRegionState>());
    // The clip is saved before it is narrowed. After pushing A and then B, drawing is limited to
    // their common part, and one pop returns to A alone. Pushes and pops must therefore be paired.
    ClippingRegionStack.back()->Save(DeviceContextHandle);
    IntersectClippingPolygon(Polygon);
}

void HVPICDeviceContextCanvas::DevicePopClippingPolygon()
{
    HVAssert(not ClippingRegionStack.empty());
    if (ClippingRegionStack.empty())
        return;
    // The entry is taken off the stack before the clip is restored, so the stack has the right
    // depth even if Restore fails.
    const std::unique_ptr<HVLOW_WINGDI_Utils_DeviceContextClippingRegionState> Saved =
        std::move(ClippingRegionStack.back());
    ClippingRegionStack.pop_back();
    Saved->Restore(DeviceContextHandle);
}

// ---- Transparent layers ----------------------------------------------------------------------------------------

void HVPICDeviceContextCanvas::DeviceBeginTransparentLayer(double OpacityInPercent)
{
    if (BackingImage == nullptr)
        return;
    // Layers do not nest on the device, and only 24-bit images can be blended.
    HVAssert(OrigBackingImage == NULL);
    HVAssert(BackingImage->GetBitsPerPixel() == 24);
    if (OrigBackingImage != nullptr or BackingImage->GetBitsPerPixel() != 24)
        return;

    // The layer is as large as the backing image and filled with the marker colour, in the blue,
    // green, red byte order of 24-bit bitmaps. Pixels that still have this colour at the end count
    // as not drawn.
    HVIMG_Image Layer(BackingImage->GetWidth(), BackingImage->GetHeight(), 24);
    for (int Y = 0; Y < Layer.GetHeight(); ++Y)
    {
        unsigned char* Pixel = Layer.GetWritableRow(Y);
        for (int X = 0; X < Layer.GetWidth(); ++X, Pixel += 3)
        {
            Pixel[0] = static_cast<unsigned char>(LayerMarkerColor.GetBlue());
            Pixel[1] = static_cast<unsigned char>(LayerMarkerColor.GetGreen());
            Pixel[2] = static_cast<unsigned char>(LayerMarkerColor.GetRed());
        }
    }
    // From here on GDI draws into the layer. The bitmap taken out is remembered, as it must be
    // selected again when the layer ends.
    BitmapBeforeLayer = HVLOW_WINGDI::SelectObject(DeviceContextHandle, Layer.GetBitmapHandle());
    // The drawn pixels are later read through LayerImage, which relies on copies of an image
    // sharing one bitmap: the one just selected must be the one LayerImage holds.
    LayerImage = Layer;
    LayerOpacity = OpacityInPercent;
    // A non-null OrigBackingImage is the sign of an open layer, on which DeviceEndTransparentLayer
    // and RestoreDeviceContext rely.
    OrigBackingImage = BackingImage;
    BackingImage = &LayerImage;
}

void HVPICDeviceContextCanvas::DeviceEndTransparentLayer()
{
    // Only a layer that the device opened is closed.
    if (OrigBackingImage == nullptr)
        return;
    // GDI may hold drawing calls back in a batch; they must reach the bitmap before its pixels are
    // read directly.
    GdiFlush();
    // Turns percent into a weight of 255 parts: 40 percent gives 102. The assertion demands a
    // result below 255, and a weight of 0 leaves the backing image as it is.
    const int SrcOpacity = static_cast<int>(Round(LayerOpacity * 2.55));
    HVAssert(0 <= SrcOpacity and SrcOpacity < 255);
    const HVPoint2DInt32 ImageSize = LayerImage.GetSize();
    HVAssert(ImageSize == OrigBackingImage->GetSize());
    if (SrcOpacity > 0 and SrcOpacity < 255 and ImageSize == OrigBackingImage->GetSize())
    {
        const unsigned char Marker[3] = {static_cast<unsigned char>(LayerMarkerColor.GetBlue()),
                                         static_cast<unsigned char>(LayerMarkerColor.GetGreen()),
                                         static_cast<unsigned char>(LayerMarkerColor.GetRed())};
        for (int Y = 0; Y < ImageSize.Y; ++Y)
        {
            const unsigned char* Layer = LayerImage.GetRow(Y);
            // The blend draws on the backing image's DIB section, as GDI does: every handle on its body sees it.
            unsigned char* Backing = const_cast<unsigned char*>(OrigBackingImage->GetRow(Y));
            for (int X = 0; X < ImageSize.X; ++X, Layer += 3, Backing += 3)
            {
                // Compared exactly in all three channels, so something drawn in the marker colour
                // itself is treated as untouched background.
                if (Layer[0] == Marker[0] and Layer[1] == Marker[1] and Layer[2] == Marker[2])
                    continue;
                // Weighted mean in integers, rounded down. With a weight of 102, a backing value
                // of 200 and a layer value of 50 give (200 * 153 + 50 * 102) / 255 = 140.
                for (int Channel = 0; Channel < 3; ++Channel)
                    Backing[Channel] = static_cast<unsigned char>(
                        (Backing[Channel] * (255 - SrcOpacity) + Layer[Channel] * SrcOpacity) / 255);
            }
        }
    }
    // Done whether or not anything was blended. The layer's bitmap must be out of the DC before
    // LayerImage is replaced below, as GDI does not delete a bitmap that is still selected.
    HVLOW_WINGDI::SelectObject(DeviceContextHandle, BitmapBeforeLayer);
    BackingImage = OrigBackingImage;
    OrigBackingImage = nullptr;
    // A tiny image takes the place of the full-size layer, as in the constructor, so its memory is
    // not held between layers.
    LayerImage = HVIMG_Image(2, 2, 24);
    LayerOpacity = 100.0;
}
