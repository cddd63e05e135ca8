/*
 * Gives the graphics tests drawing surfaces they can inspect. The recording canvas turns drawing
 * and state calls into lines of text in a log and keeps lines, fills and texts as values too, with
 * fixed text measures that need no font; the hook words its log the same way, so the two can be
 * compared. The memory canvas draws for real into a bitmap and reads pixels back. Numbers, points
 * and lines share one set of formatting functions.
 */
#include "CanvasTestSupport.h"

#include "lib/graphics/HVPIC_Symbol.h"

#include "lib/core/HV_Debug.h"

#include <cmath>
#include <cstdio>

std::string FormatNumber(double X)
{
    char Buffer[64];
    // Rounding first lets a tiny negative such as -0.0004 become a zero, which the test below
    // turns into plain 0.0, so no "-0" gets into the text.
    const double Rounded = std::round(X * 1000) / 1000;
    std::snprintf(Buffer, sizeof Buffer, "%.3f", Rounded == 0 ? 0.0 : Rounded);
    std::string Text(Buffer);
    // The point stops this loop, so zeros before it stay: 100.000 becomes 100. and then 100, and
    // 2.500 becomes 2.5.
    while (Text.back() == '0')
        Text.pop_back();
    if (Text.back() == '.')
        Text.pop_back();
    return Text;
}

std::string FormatPoint(const HVPoint2DDouble& P)
{
    return "(" + FormatNumber(P.X) + ", " + FormatNumber(P.Y) + ")";
}

std::string FormatLine(const HVCGLine& Line)
{
    std::string Text;
    // Two segments give "(0, 0) (1, 0) | (2, 2)": the bar only separates, and a space precedes
    // each point but the first.
    for (const PointList& Segment : PointsOf(Line))
    {
        if (not Text.empty())
            Text += " |";
        for (const HVPoint2DDouble& P : Segment)
            Text += (Text.empty() ? "" : " ") + FormatPoint(P);
    }
    return Text;
}

namespace
{

std::string FormatColor(HVRColor Color)
{
    return HVRColor::ToText(Color).GetChars();
}

} // namespace

// ---- Recording canvas ------------------------------------------------------------------------------------------

RecordingCanvas::RecordingCanvas() : RecordingCanvas(DeviceSetup())
{
}

RecordingCanvas::RecordingCanvas(const DeviceSetup& aSetup) : Setup(aSetup)
{
}

// Empties the log and the values kept beside it, but leaves the two alignments, which are device
// state that TextBox still needs.
void RecordingCanvas::ClearLog()
{
    Log.clear();
    Polylines.clear();
    Fills.clear();
    FillOutlines.clear();
    Texts.clear();
    TextPositions.clear();
}

// The prefix is compared as plain text, so "Fill" finds outlined fills too, while "Fill " with the
// space finds only the plain ones.
std::vector<std::string> RecordingCanvas::Entries(const std::string& Prefix) const
{
    std::vector<std::string> Found;
    for (const std::string& Entry : Log)
        if (Entry.compare(0, Prefix.size(), Prefix) == 0)
            Found.push_back(Entry);
    return Found;
}

// Device Y grows downwards, so the lower edge is origin plus extent: an area at (0, 0) of 100 by
// 50 has its lower left corner at (0, 50) and its upper right at (100, 0).
HVPoint2DDouble RecordingCanvas::QueryDeviceLowerLeftCorner() const
{
    return HVPoint2DDouble(Setup.DeviceArea.Origin.X, Setup.DeviceArea.Origin.Y + Setup.DeviceArea.Extent.Y);
}

HVPoint2DDouble RecordingCanvas::QueryDeviceUpperRightCorner() const
{
    return HVPoint2DDouble(Setup.DeviceArea.Origin.X + Setup.DeviceArea.Extent.X, Setup.DeviceArea.Origin.Y);
}

void RecordingCanvas::DeviceSetLineColor(HVRColor Color)
{
    Log.push_back("LineColor " + FormatColor(Color));
}

void RecordingCanvas::DeviceSetTextColor(HVRColor Color)
{
    Log.push_back("TextColor " + FormatColor(Color));
}

void RecordingCanvas::DeviceSetBackgroundColor(HVRColor Color)
{
    Log.push_back("BackgroundColor " + FormatColor(Color));
}

void RecordingCanvas::DeviceSetFont(const HVRAbstractFont& Font)
{
    Log.push_back("Font " + std::string(Font.GetFaceName().GetChars()) + " " + FormatNumber(Font.GetPoints()));
}

void RecordingCanvas::DeviceSetHorizontalAlignment(int32_t Alignment)
{
    HorizontalAlignment = Alignment;
    Log.push_back("HorizontalAlignment " + std::to_string(Alignment));
}

void RecordingCanvas::DeviceSetVerticalAlignment(int32_t Alignment)
{
    VerticalAlignment = Alignment;
    Log.push_back("VerticalAlignment " + std::to_string(Alignment));
}

void RecordingCanvas::DeviceSetLineAlignment(int32_t Alignment)
{
    Log.push_back("LineAlignment " + std::to_string(Alignment));
}

void RecordingCanvas::DeviceSetBackgroundMode(int32_t Mode)
{
    Log.push_back("BackgroundMode " + std::to_string(Mode));
}

void RecordingCanvas::DeviceSetBrush(const HVRBrush&)
{
    Log.push_back("Brush");
}

void RecordingCanvas::DeviceSetLineWidth(double Width)
{
    Log.push_back("LineWidth " + FormatNumber(Width));
}

void RecordingCanvas::DeviceSetLineCapStyle(int32_t CapStyle)
{
    Log.push_back("LineCapStyle " + std::to_string(CapStyle));
}

void RecordingCanvas::DeviceSetObjectName(const HVString& Name)
{
    Log.push_back("ObjectName " + std::string(Name.GetChars()));
}

void RecordingCanvas::DeviceSetObjectCategory(const HVString& Category)
{
    Log.push_back("ObjectCategory " + std::string(Category.GetChars()));
}

void RecordingCanvas::DeviceSetAttributeRecord(const HVADTRecord&)
{
    Log.push_back("AttributeRecord");
}

void RecordingCanvas::DeviceDrawPoint(double X, double Y)
{
    Log.push_back("Point " + FormatPoint(HVPoint2DDouble(X, Y)));
}

void RecordingCanvas::DeviceDrawPolyline(HVCGLine Line)
{
    // The line itself is kept for tests that need more than the three decimals in the log.
    Polylines.push_back(Line);
    Log.push_back("Polyline " + FormatLine(Line));
}

void RecordingCanvas::DeviceFillPolygon(HVCGPolygon Polygon, bool Outline)
{
    Fills.push_back(Polygon);
    // Runs parallel to Fills: the same index gives the polygon and its outline flag.
    FillOutlines.push_back(Outline);
    Log.push_back(std::string(Outline ? "FillOutlined " : "Fill ") + FormatLine(Polygon));
}

void RecordingCanvas::DeviceDrawText(const HVString& Text, double X, double Y)
{
    Texts.push_back(Text.GetChars());
    TextPositions.push_back(HVPoint2DDouble(X, Y));
    Log.push_back("Text " + std::string(Text.GetChars()) + " " + FormatPoint(HVPoint2DDouble(X, Y)));
}

HVPoint2DDouble RecordingCanvas::DeviceGetTextExtent(const HVString& Text)
{
    // A fixed width per character makes the extent depend on the length alone, not on the fonts of
    // the machine.
    return HVPoint2DDouble(CharacterWidth * Text.GetLength(), TextHeight);
}

// Alignment 0, 1 or 2 moves the box back by none, half or all of its size. For a text 40 wide at X
// 100 the left edge is at 100, 80 or 60; Y works the same way.
HVRectangleDouble RecordingCanvas::TextBox(const HVString& Text, double X, double Y) const
{
    const double W = CharacterWidth * Text.GetLength(), H = TextHeight;
    return HVRectangleDouble(X - HorizontalAlignment * W / 2, Y - VerticalAlignment * H / 2, W, H);
}

HVCGPolygon RecordingCanvas::DeviceGetTextOutline(const HVString& Text, double X, double Y, double Margin)
{
    HVRectangleDouble Box = TextBox(Text, X, Y);
    Box.Inflate(Margin);
    return HVCGPolygon(Box);
}

HVRFontMetrics RecordingCanvas::DeviceGetFontMetrics()
{
    // The figures agree with each other: ascent 16 and descent 4 make the height 20, external
    // leading 4 more the line spacing 24, and 16 less the internal leading 2 is 14.
    HVRFontMetrics M;
    M.LineSpacing = 24;
    M.InternalLeading = 2;
    M.ExternalLeading = 4;
    M.Height = 20;
    M.AscentMinusInternalLeading = 14;
    M.Ascent = 16;
    M.Descent = 4;
    M.AverageCharacterWidth = 8;
    M.MaximumCharacterWidth = 10;
    M.SpaceWidth = 5;
    return M;
}

void RecordingCanvas::DeviceDrawBitmap(const HVRBitmap&, HVPoint2DDouble Position, HVPoint2DDouble Size)
{
    Log.push_back("Bitmap " + FormatPoint(Position) + " " + FormatPoint(Size));
}

void RecordingCanvas::DeviceDrawTransparentBitmap(const HVRTransparentBitmap&, HVPoint2DDouble Position,
                                                  HVPoint2DDouble Size)
{
    Log.push_back("TransparentBitmap " + FormatPoint(Position) + " " + FormatPoint(Size));
}

void RecordingCanvas::DeviceDrawImage(const HVIMG_Image&, HVPoint2DDouble Position, HVPoint2DDouble Size)
{
    Log.push_back("Image " + FormatPoint(Position) + " " + FormatPoint(Size));
}

HVRBitmap RecordingCanvas::DeviceCreateBitmap(const HVIMG_Image& Image)
{
    Log.push_back("CreateBitmap");
    // Only the size is taken from the image; its pixels are not copied.
    return HVRBitmap::CreateCompatible(nullptr, Image.GetWidth(), Image.GetHeight());
}

void RecordingCanvas::DevicePushClippingPolygon(HVCGPolygon Polygon)
{
    Log.push_back("PushClip " + FormatLine(Polygon));
}

void RecordingCanvas::DevicePopClippingPolygon()
{
    Log.push_back("PopClip");
}

void RecordingCanvas::DeviceBeginTransparentLayer(double OpacityInPercent)
{
    Log.push_back("BeginLayer " + FormatNumber(OpacityInPercent));
}

void RecordingCanvas::DeviceEndTransparentLayer()
{
    Log.push_back("EndLayer");
}

// ---- Millimetre canvas -----------------------------------------------------------------------------------------

namespace
{

RecordingCanvas::DeviceSetup MillimetreDevice(HVPoint2DDouble Extent, int OptionFlags, int Kind)
{
    RecordingCanvas::DeviceSetup S;
    S.CanvasExtent = Extent;
    // The device area reaches 0.01 beyond the canvas on each side, so an extent of 100 runs from
    // -0.01 to 100.01.
    S.DeviceArea = HVRectangleDouble(-0.01, -0.01, Extent.X + 0.02, Extent.Y + 0.02);
    S.OptionFlags = OptionFlags;
    S.Kind = Kind;
    return S;
}

} // namespace

MillimetreCanvas::MillimetreCanvas(HVPoint2DDouble aExtent, int OptionFlags, int Kind)
    : RecordingCanvas(MillimetreDevice(aExtent, OptionFlags, Kind)), Extent(aExtent)
{
    Initialize();
    // Drops what Initialize logged, so that a test sees only its own calls.
    ClearLog();
}

// ---- Hooks and assertion modes ---------------------------------------------------------------------------------

void RecordingHook::OnDrawPolyline(HVCGLine Line)
{
    Log.push_back("Polyline " + FormatLine(Line));
}

void RecordingHook::OnFillPolygon(HVCGPolygon Polygon, bool Outline)
{
    Log.push_back(std::string(Outline ? "FillOutlined " : "Fill ") + FormatLine(Polygon));
}

void RecordingHook::OnDrawText(const HVString& Text, HVPoint2DDouble Position)
{
    Log.push_back("Text " + std::string(Text.GetChars()) + " " + FormatPoint(Position));
}

void RecordingHook::OnDrawImage(const HVIMG_Image&, HVPoint2DDouble Position, HVPoint2DDouble Size)
{
    Log.push_back("Image " + FormatPoint(Position) + " " + FormatPoint(Size));
}

void RecordingHook::OnDrawSymbol(const HVPICSymbol& Symbol, HVPoint2DDouble Position)
{
    Log.push_back("Symbol " + std::string(Symbol.GetName().GetChars()) + " " + FormatPoint(Position));
}

// The old mode is saved before the new one is set and comes back at the end of the scope, so
// nested scopes unwind in order.
ScopedAssertMode::ScopedAssertMode(int Mode) : Saved(HVGetBadAssertMode())
{
    HVSetBadAssertMode(Mode);
}

ScopedAssertMode::~ScopedAssertMode()
{
    HVSetBadAssertMode(Saved);
}

// ---- Memory canvas ---------------------------------------------------------------------------------------------

MemoryCanvas::MemoryCanvas(int aWidth, int aHeight, int DeviceKind, HVPoint2DDouble AssumedExtentInMillimeters,
                           SurfaceType aSurface)
    : Width(aWidth), Height(aHeight), Surface(aSurface), Image(aWidth, aHeight, 24),
      Bitmap(aSurface == ScreenBitmap ? HVRBitmap::CreateFilled(aWidth, aHeight, HVRColor::White) : HVRBitmap())
{
    // White is what InkBounds takes for empty, so the image must start out white.
    for (int Y = 0; Y < Height; ++Y)
    {
        unsigned char* Row = Image.GetWritableRow(Y);
        for (int i = 0; i < 3 * Width; ++i)
            Row[i] = 255;
    }
    DC = CreateCompatibleDC(nullptr);
    // The bitmap selected before is kept for the destructor, which puts it back to free this one.
    BitmapBefore = SelectObject(DC, Surface == ScreenBitmap ? Bitmap.GetHandle() : Image.GetBitmapHandle());
    DCCanvas = std::make_unique<HVPICDeviceContextCanvas>(DC, HVRectangleInt32(0, 0, Width, Height), DeviceKind,
                                                          AssumedExtentInMillimeters);
    if (Surface == BackedImage)
        DCCanvas->SetBackingImage(&Image);
    DCCanvas->Initialize();
}

MemoryCanvas::~MemoryCanvas()
{
    // The canvas goes first, as it works on DC. The bitmap is then deselected, because GDI does
    // not delete one that is selected in a context; Image and Bitmap are destroyed after this
    // body.
    DCCanvas.reset();
    SelectObject(DC, BitmapBefore);
    DeleteDC(DC);
}

HVRColor MemoryCanvas::Pixel(int X, int Y) const
{
    // GDI may still hold drawing calls in its batch, and the image's memory is read directly,
    // without GDI.
    GdiFlush();
    return StoredPixel(X, Y);
}

HVRColor MemoryCanvas::StoredPixel(int X, int Y) const
{
    if (Surface == ScreenBitmap)
        return HVRColor::FromCOLORREF(GetPixel(DC, X, Y));
    // Image rows run from the bottom up: in a height of 10, Y 0 is row 9. The bytes are blue,
    // green, red.
    const unsigned char* P = Image.GetRow(Height - 1 - Y) + 3 * X;
    return HVRColor(P[2], P[1], P[0]);
}

HVRectangleInt32 MemoryCanvas::InkBounds() const
{
    return InkBounds(HVRectangleInt32(0, 0, Width, Height));
}

// The bounds start inside out and close in on pixels that are not white; ink at (2, 3) and (5, 3)
// gives origin (2, 3) and size 4 x 1. StoredPixel does not check its arguments, so Within must lie
// inside the bitmap.
HVRectangleInt32 MemoryCanvas::InkBounds(const HVRectangleInt32& Within) const
{
    GdiFlush();
    long Left = Within.Origin.X + Within.Extent.X, Top = Within.Origin.Y + Within.Extent.Y, Right = -1, Bottom = -1;
    for (long Y = Within.Origin.Y; Y < Within.Origin.Y + Within.Extent.Y; ++Y)
        for (long X = Within.Origin.X; X < Within.Origin.X + Within.Extent.X; ++X)
        {
            if (StoredPixel(X, Y) == HVRColor::White)
                continue;
            Left = std::min(Left, X);
            Right = std::max(Right, X);
            Top = std::min(Top, Y);
            Bottom = std::max(Bottom, Y);
        }
    if (Right < 0)
        return HVRectangleInt32(0, 0, 0, 0);
    return HVRectangleInt32(Left, Top, Right - Left + 1, Bottom - Top + 1);
}

int MemoryCanvas::CountPixels(HVRColor Color) const
{
    GdiFlush();
    int N = 0;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            N += StoredPixel(X, Y) == Color;
    return N;
}

void EnsureBuiltInSymbols()
{
    // The static is initialised at the first call only, so later calls do not run the registration
    // again.
    static const bool Registered = []
    {
        HVPIC_OnSymbolInitializationStage(0);
        return true;
    }();
    (void)Registered;
}
