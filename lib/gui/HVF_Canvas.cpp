/*
 * Paints on a Windows device context in local coordinates: drawing methods add the current origin,
 * and many also clamp or reject what falls outside the device range. HVFCanvasImp holds the shared
 * state, namely the origin, pen, font and clip regions, while text and background colours live in
 * the device context alone. Clip changes work on the canvas's own region and reach the device
 * context only through ApplyClip, so the usual order is PushClip, intersect or exclude, ApplyClip,
 * draw, PopClip, ApplyClip. The constructor selects the canvas's pen and font, and the destructor
 * deselects them before they are freed.
 */
#include "lib/gui/HVF_Canvas.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_Stack.h"
#include "lib/graphics/HVIMG_Image.h"
#include "lib/gui/HVF_Metrics.h"

#include <algorithm>

// Drawing calls go to GDI directly: a paint goes on when one call fails, and coordinates are kept in range here
// rather than checked by the error-reporting wrappers. Creating objects and copying pixels out go through the
// wrappers, since their failures must be reported.

class HVFCanvasImp
{
public:
    // Borrowed: the canvas neither releases nor deletes it.
    HDC DC;
    HVFPoint Origin;
    bool OnFocusPath;
    // Copies made by PushClip and owned here; those never popped are deleted with this object.
    HVStack<HRGN, 20> SavedClipRegions;
    // The current clip in device coordinates. It is owned, but ~HVFCanvas deletes it, not this
    // class's destructor, which frees only the saved ones.
    HRGN ClipRegion;
    // Moves the clip only as ApplyClip hands it to the device context; GetClipBox and the clip
    // operations leave it out.
    long ClipOffsetX = 0;
    long ClipOffsetY = 0;
    // The pen found in the device context at the start, selected again at the end so that the
    // canvas's own pen can be deleted.
    HGDIOBJ PreviousPen = nullptr;
    HPEN Pen = nullptr;
    int PenStyle = HVFCanvas::psSolid;
    int PenWidth = 0;   // one device pixel
    HVRColor PenColor = HVRColor::Black;
    HVRConcreteFont Font;
    // Mirrors the background mode of the device context. The constructor does not set that mode,
    // so the context has to arrive opaque, which is the GDI default.
    bool TransparentBackground = false;

    HVFCanvasImp(HDC aDC, HRGN aClipRegion, bool aOnFocusPath)
        : DC(aDC), OnFocusPath(aOnFocusPath), ClipRegion(aClipRegion), Font(HVFGetFontMetric(fmSystem))
    {
    }
    ~HVFCanvasImp()
    {
        while (SavedClipRegions.CountElements() > 0)
            ::DeleteObject(SavedClipRegions.Pop());
    }

    // Makes the pen of the current style and colour and selects it in place of the canvas's earlier one.
    void RecreatePen()
    {
        // Indexed by PenStyle, so the order must follow the canvas's codes. Windows honours the
        // dotted and dashed styles only for pens at most one pixel wide.
        static const int WindowsPenStyles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_NULL};
        const HPEN NewPen = HVLOW_WINGDI::CreatePen(WindowsPenStyles[PenStyle], PenWidth, PenColor.GetCOLORREF());
        // The new pen is selected before the old one is deleted, because GDI does not delete a pen
        // that is still selected.
        const HGDIOBJ Replaced = ::SelectObject(DC, NewPen);
        // On the first call there is no canvas pen yet, and what came out of the device context is
        // the pen to put back at the end.
        if (Pen)
            ::DeleteObject(Pen);
        else
            PreviousPen = Replaced;
        Pen = NewPen;
    }
};

namespace {

long Clamp(long long V)
{
    return static_cast<long>(std::max<long long>(-HVFCanvas::DeviceCoordinateLimit,
                                                 std::min<long long>(HVFCanvas::DeviceCoordinateLimit, V)));
}

// Both limits count as inside.
bool IsInRange(long long V)
{
    return -HVFCanvas::DeviceCoordinateLimit <= V and V <= HVFCanvas::DeviceCoordinateLimit;
}

// The rectangle moved by (DX, DY), its corners clamped to the device range.
RECT ClampedRect(long X, long Y, long Width, long Height, long DX, long DY)
{
    // The sums are made in 64 bits, as long has 32 on Windows: 2,000,000,000 + 2,000,000,000 would
    // overflow it.
    const long long Left = static_cast<long long>(X) + DX;
    const long long Top = static_cast<long long>(Y) + DY;
    RECT R;
    R.left = Clamp(Left);
    R.top = Clamp(Top);
    // The far corner is reckoned from the unclamped near one, so the part in range stays where it
    // belongs. A rectangle starting 100 before the lower limit and 300 wide becomes 200 wide, and
    // one wholly outside collapses to nothing.
    R.right = Clamp(Left + Width);
    R.bottom = Clamp(Top + Height);
    return R;
}

// One edge ring of a 3-D frame: its kind and the colours of its bottom-right and top-left sides.
enum RingKind
{
    rkNone,
    rkRaised,
    rkSunken
};

} // namespace

// ---- Construction and state ------------------------------------------------------------------------------------

HVFCanvas::HVFCanvas(HDC DC, HRGN ClipRegion, bool OnFocusPath)
{
    // Without a region the whole device range may be painted.
    if (not ClipRegion)
        ClipRegion = HVLOW_WINGDI::CreateRectRgn(-DeviceCoordinateLimit, -DeviceCoordinateLimit,
                                                 DeviceCoordinateLimit, DeviceCoordinateLimit);
    // From here on the canvas owns the region, also one passed in by the caller.
    Imp = new HVFCanvasImp(DC, ClipRegion, OnFocusPath);
    // The destructor does not run for an object whose constructor throws, so this guard frees the
    // region and the state when making the pen fails.
    const auto ReleaseOnFailure = HVOnUnwinding([this] {
        ::DeleteObject(Imp->ClipRegion);
        delete Imp;
    });
    Imp->RecreatePen();
    ::SelectObject(DC, Imp->Font.GetHandle());
    ::SetTextAlign(DC, TA_LEFT | TA_TOP);
}

// Selected objects are replaced before they are deleted. Only the pen is put back as it was found;
// font and brush become stock ones, and colours and background mode stay as last set.
HVFCanvas::~HVFCanvas()
{
    ::DeleteObject(Imp->ClipRegion);
    ::SelectObject(Imp->DC, ::GetStockObject(SYSTEM_FONT));
    ::SelectObject(Imp->DC, ::GetStockObject(WHITE_BRUSH));
    ::SelectObject(Imp->DC, Imp->PreviousPen);
    ::DeleteObject(Imp->Pen);
    // Comes last, as the state holds the font and the pens used above.
    delete Imp;
}

// Drawing through this handle bypasses the origin, so the coordinates must be device ones. A pen,
// font or background mode changed through it goes unnoticed by the values cached here.
HDC HVFCanvas::GetHDC() const
{
    return Imp->DC;
}

bool HVFCanvas::IsOnFocusPath() const
{
    return Imp->OnFocusPath;
}

void HVFCanvas::SetOnFocusPath(bool OnFocusPath)
{
    Imp->OnFocusPath = OnFocusPath;
}

// Affects later calls only. The clip region is kept in device coordinates and does not move along.
void HVFCanvas::SetOrigin(const HVFPoint& Origin)
{
    Imp->Origin = Origin;
}

HVFPoint HVFCanvas::GetOrigin() const
{
    return Imp->Origin;
}

void HVFCanvas::SetPenColor(HVRColor Color)
{
    // Asking for the current colour again costs no new pen.
    if (Color == Imp->PenColor)
        return;
    Imp->PenColor = Color;
    Imp->RecreatePen();
}

void HVFCanvas::SetPenStyle(int PenStyle)
{
    HVAssert(psSolid <= PenStyle and PenStyle <= psNull);
    // The range is tested again because the program can go on past the assertion, and the style
    // indexes the table in RecreatePen.
    if (PenStyle == Imp->PenStyle or PenStyle < psSolid or PenStyle > psNull)
        return;
    Imp->PenStyle = PenStyle;
    Imp->RecreatePen();
}

HVRColor HVFCanvas::GetTextColor() const
{
    // Read from the device context and not cached, so it also reflects changes made through
    // GetHDC.
    return HVRColor::FromCOLORREF(::GetTextColor(Imp->DC));
}

HVRColor HVFCanvas::GetBackgroundColor() const
{
    return HVRColor::FromCOLORREF(::GetBkColor(Imp->DC));
}

void HVFCanvas::SetTextColor(HVRColor Color)
{
    ::SetTextColor(Imp->DC, Color.GetCOLORREF());
}

void HVFCanvas::SetBackgroundColor(HVRColor Color)
{
    ::SetBkColor(Imp->DC, Color.GetCOLORREF());
}

void HVFCanvas::SetFont(const HVRConcreteFont& Font)
{
    if (Font.GetHandle() == Imp->Font.GetHandle())
        return;
    ::SelectObject(Imp->DC, Font.GetHandle());
    // Assigned after the new font is selected, since letting go of the old one may delete a handle
    // that must not be in use by then.
    Imp->Font = Font;
}

bool HVFCanvas::IsBackgroundTransparent() const
{
    return Imp->TransparentBackground;
}

void HVFCanvas::SetTransparentBackground(bool Transparent)
{
    if (Transparent == Imp->TransparentBackground)
        return;
    Imp->TransparentBackground = Transparent;
    ::SetBkMode(Imp->DC, Transparent ? TRANSPARENT : OPAQUE);
}

// ---- Lines and areas -------------------------------------------------------------------------------------------

void HVFCanvas::MoveTo(long X, long Y)
{
    ::MoveToEx(Imp->DC, X + Imp->Origin.X, Y + Imp->Origin.Y, nullptr);
}

// GDI leaves out the end point: a line from 0 to 5 paints pixels 0 to 4. Coordinates are not
// clamped here.
void HVFCanvas::LineTo(long X, long Y)
{
    ::LineTo(Imp->DC, X + Imp->Origin.X, Y + Imp->Origin.Y);
}

void HVFCanvas::DrawLine(long X1, long Y1, long X2, long Y2)
{
    MoveTo(X1, Y1);
    LineTo(X2, Y2);
}

void HVFCanvas::DrawRectangleOutline(long X, long Y, long Width, long Height)
{
    const RECT R = ClampedRect(X, Y, Width, Height, Imp->Origin.X, Imp->Origin.Y);
    // The right and bottom of the rectangle are exclusive, hence the - 1: a width of 10 at 0 draws
    // columns 0 and 9. The pen alone is used, so the inside stays untouched.
    const POINT Points[5] = {
        {R.left, R.top}, {R.right - 1, R.top}, {R.right - 1, R.bottom - 1}, {R.left, R.bottom - 1}, {R.left, R.top}};
    ::Polyline(Imp->DC, Points, 5);
}

void HVFCanvas::EraseRectangle(const HVFRectangle& R)
{
    FillRectangle(R, GetBackgroundColor());
}

void HVFCanvas::FillRectangle(const HVFRectangle& R, HVRColor Color)
{
    FillRectangle(R, HVRBrush(Color));
}

void HVFCanvas::FillRectangle(const HVFRectangle& R, const HVRBrush& Brush)
{
    // FillRect leaves out the right and bottom edges, so a width of 10 at 0 fills columns 0 to 9,
    // the same area that DrawRectangleOutline surrounds.
    const RECT Device = ClampedRect(R.Origin.X, R.Origin.Y, R.Extent.X, R.Extent.Y, Imp->Origin.X, Imp->Origin.Y);
    ::FillRect(Imp->DC, &Device, Brush.GetHandle());
}

void HVFCanvas::InvertRectangle(long X, long Y, long Width, long Height)
{
    // Inverting the same rectangle a second time restores the pixels.
    const RECT R = ClampedRect(X, Y, Width, Height, Imp->Origin.X, Imp->Origin.Y);
    ::PatBlt(Imp->DC, R.left, R.top, R.right - R.left, R.bottom - R.top, DSTINVERT);
}

// ---- Text ------------------------------------------------------------------------------------------------------

void HVFCanvas::DrawCharacters(const char* Characters, int Count, long X, long Y)
{
    const long long DeviceX = static_cast<long long>(X) + Imp->Origin.X;
    const long long DeviceY = static_cast<long long>(Y) + Imp->Origin.Y;
    // Text starting out of range is dropped and not clamped, as clamping would move it to a place
    // where it does not belong.
    if (not IsInRange(DeviceX) or not IsInRange(DeviceY))
        return;
    ::TextOutA(Imp->DC, static_cast<int>(DeviceX), static_cast<int>(DeviceY), Characters, Count);
}

// Draws one line, clipped to the rectangle. Ampersands appear as they are, unlike in the mnemonic
// variants.
void HVFCanvas::DrawTextInRectangle(const HVString& Text, long X, long Y, long Width, long Height,
                                    int HorizontalAlignment, int VerticalAlignment)
{
    RECT R;
    R.left = X + Imp->Origin.X;
    R.top = Y + Imp->Origin.Y;
    R.right = R.left + Width;
    R.bottom = R.top + Height;
    SIZE Extent = {0, 0};
    ::GetTextExtentPoint32A(Imp->DC, Text.GetChars(), Text.GetLength(), &Extent);
    // Text larger than the rectangle starts at its start edge whatever the alignment.
    auto Start = [](long Edge, long Room, long Needed, int Alignment) {
        // In a room of 100, text 40 wide starts at 30 when centred and at 60 when aligned to the
        // end. Text 140 wide starts at 0 in both cases, and its tail is clipped.
        if (Alignment == 1)
            return Edge + std::max(0L, (Room - Needed) / 2);
        if (Alignment == 2)
            return Edge + std::max(0L, Room - Needed);
        // Code 0 and any other value mean the start edge.
        return Edge;
    };
    ::ExtTextOutA(Imp->DC, Start(R.left, Width, Extent.cx, HorizontalAlignment),
                  Start(R.top, Height, Extent.cy, VerticalAlignment), ETO_CLIPPED, &R, Text.GetChars(),
                  Text.GetLength(), nullptr);
}

void HVFCanvas::DrawSingleLineText(const HVString& Text, const HVFRectangle& R, int HorizontalAlignment,
                                   int VerticalAlignment, bool ShowMnemonic)
{
    SIZE Extent = {0, 0};
    ::GetTextExtentPoint32A(Imp->DC, Text.GetChars(), Text.GetLength(), &Extent);
    HVFRectangle Placed(0, 0, Extent.cx, Extent.cy);
    Placed.AlignWithin(R, HorizontalAlignment, VerticalAlignment, 1);
    // The device rectangle is the placed text's own box and not R, and DrawText clips to it.
    RECT Device;
    Device.left = Placed.Origin.X + Imp->Origin.X;
    Device.top = Placed.Origin.Y + Imp->Origin.Y;
    Device.right = Device.left + Placed.Extent.X;
    Device.bottom = Device.top + Placed.Extent.Y;
    ::DrawTextA(Imp->DC, Text.GetChars(), Text.GetLength(), &Device,
                DT_SINGLELINE | DT_LEFT | DT_TOP | (ShowMnemonic ? 0 : DT_NOPREFIX));
}

void HVFCanvas::DrawMnemonicText(const HVString& Text, long X, long Y)
{
    DrawSingleLineText(Text, HVFRectangle(X, Y, 30000, 30000), 0, 0, true);
}

// Gives the engraved look of disabled text: a highlight copy shifted by the offset, with a shadow
// copy over it at the proper place. Text colour and background mode are restored afterwards.
void HVFCanvas::DrawDisabledSingleLineText(const HVString& Text, const HVFRectangle& R, int HorizontalAlignment,
                                           int VerticalAlignment, bool ShowMnemonic)
{
    // Read once, at the first call, and kept for the rest of the run.
    static const HVFPoint Offset = HVFGetSizeMetric(smSpacing1);
    const HVRColor OldTextColor = GetTextColor();
    const bool OldTransparent = IsBackgroundTransparent();
    SetTextColor(HVFGetColorMetric(cm3DHighlight));
    DrawSingleLineText(Text, R.OffsetBy(Offset), HorizontalAlignment, VerticalAlignment, ShowMnemonic);
    // Needed between the two copies: an opaque second copy would paint its background over the
    // highlight.
    SetTransparentBackground(true);
    SetTextColor(HVFGetColorMetric(cm3DShadow));
    DrawSingleLineText(Text, R, HorizontalAlignment, VerticalAlignment, ShowMnemonic);
    SetTextColor(OldTextColor);
    SetTransparentBackground(OldTransparent);
}

void HVFCanvas::DrawDisabledMnemonicText(const HVString& Text, long X, long Y)
{
    DrawDisabledSingleLineText(Text, HVFRectangle(X, Y, 30000, 30000), 0, 0, true);
}

// Works on a screen device context and uses none of the canvas's state. The flags must match those
// in DrawWordBreakText, or the measured and drawn line breaks would differ.
HVFPoint HVFCanvas::MeasureWordBreakText(const HVString& Text, const HVRConcreteFont& Font, long Width)
{
    const HVR_DeviceContext Screen = HVFGetScreenDC();
    const HDC DC = Screen.GetHDC();
    ::SelectObject(DC, Font.GetHandle());
    // The height of 1 is a placeholder: DT_CALCRECT draws nothing and sets the bottom to the
    // height needed. It also adjusts the right edge, so the result is narrower than Width for
    // short text and wider for a word that does not fit.
    RECT R = {0, 0, Width, 1};
    ::DrawTextA(DC, Text.GetChars(), Text.GetLength(), &R, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    ::SelectObject(DC, ::GetStockObject(SYSTEM_FONT));
    return HVFPoint(R.right, R.bottom);
}

void HVFCanvas::DrawWordBreakText(const HVString& Text, const HVFRectangle& R, int Alignment)
{
    RECT Device;
    Device.left = R.Origin.X + Imp->Origin.X;
    Device.top = R.Origin.Y + Imp->Origin.Y;
    Device.right = Device.left + R.Extent.X;
    Device.bottom = Device.top + R.Extent.Y;
    // 1 centres and 2 aligns right; other codes align left.
    const UINT AlignmentFlag = Alignment == 1 ? DT_CENTER : Alignment == 2 ? DT_RIGHT : DT_LEFT;
    ::DrawTextA(Imp->DC, Text.GetChars(), Text.GetLength(), &Device,
                DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | AlignmentFlag);
}

// ---- Pictures --------------------------------------------------------------------------------------------------

namespace {

// The device rectangle of a picture, or false when its start or size lies outside the device range.
bool PictureRectangle(const HVFPoint& Origin, long X, long Y, long Width, long Height, int& DeviceX, int& DeviceY)
{
    const long long DX = static_cast<long long>(X) + Origin.X;
    const long long DY = static_cast<long long>(Y) + Origin.Y;
    // A picture out of range is dropped whole, because clamping its start or size would shift or
    // rescale it. DeviceX and DeviceY are then left unset, so callers may use them only after
    // true.
    if (not IsInRange(DX) or not IsInRange(DY) or not IsInRange(Width) or not IsInRange(Height))
        return false;
    DeviceX = static_cast<int>(DX);
    DeviceY = static_cast<int>(DY);
    return true;
}

} // namespace

void HVFCanvas::DrawBitmap(const HVRBitmap& Bitmap, long X, long Y, long Width, long Height)
{
    int DeviceX, DeviceY;
    if (PictureRectangle(Imp->Origin, X, Y, Width, Height, DeviceX, DeviceY))
        Bitmap.Draw(Imp->DC, DeviceX, DeviceY, Width, Height, SRCCOPY);
}

void HVFCanvas::DrawTransparentBitmap(const HVRTransparentBitmap& Bitmap, long X, long Y, long Width, long Height)
{
    int DeviceX, DeviceY;
    if (PictureRectangle(Imp->Origin, X, Y, Width, Height, DeviceX, DeviceY))
        Bitmap.Draw(Imp->DC, DeviceX, DeviceY, Width, Height);
}

void HVFCanvas::DrawImage(const HVIMG_Image& Image, long X, long Y, long Width, long Height)
{
    int DeviceX, DeviceY;
    if (PictureRectangle(Imp->Origin, X, Y, Width, Height, DeviceX, DeviceY))
        Image.Draw(Imp->DC, DeviceX, DeviceY, Width, Height);
}

// The colours are ignored. DrawFocusRect combines with the pixels by XOR, so drawing the same
// rectangle again removes it.
void HVFCanvas::DrawFocusRectangle(long X, long Y, long Width, long Height, HVRColor /*Color1*/,
                                   HVRColor /*Color2*/)
{
    RECT R;
    R.left = X + Imp->Origin.X;
    R.top = Y + Imp->Origin.Y;
    R.right = R.left + Width;
    R.bottom = R.top + Height;
    const BOOL ResultCode = ::DrawFocusRect(Imp->DC, &R);
    HVAssert(ResultCode);
}

// ---- Frames and rules ------------------------------------------------------------------------------------------

namespace {

// Indexed by frame style, and has to agree with what DrawFrame paints: one pixel for style 1, one
// for each ring in styles 2 to 7, ten for style 8. Glyphs take their layout from these numbers.
const long FrameThicknesses[] = {0, 1, 1, 2, 1, 2, 2, 2, 10};
// Indexed by rule style; each entry is the number of rows DrawHorizontalRule paints for it.
const long RuleThicknesses[] = {0, 1, 2, 2, 2, 10};
constexpr int NumberOfFrameStyles = 9;
constexpr int NumberOfRuleStyles = 6;

// Two rings from the outside in, each one pixel thick; rkNone as the inner one leaves a frame of a
// single pixel.
struct FrameRings
{
    RingKind Outer;
    RingKind Inner;
};

// Styles 2 to 7.
const FrameRings EdgeFrameRings[] = {
    {rkSunken, rkNone},   {rkSunken, rkSunken}, {rkRaised, rkNone},
    {rkRaised, rkRaised}, {rkSunken, rkRaised}, {rkRaised, rkSunken},
};

} // namespace

HVFPoint HVFCanvas::GetFrameThickness(int FrameStyle)
{
    HVAssert(0 <= FrameStyle and FrameStyle < NumberOfFrameStyles);
    // After a failed assertion an unknown style counts as no frame, just as DrawFrame paints
    // nothing for it.
    if (FrameStyle < 0 or FrameStyle >= NumberOfFrameStyles)
        return HVFPoint(0, 0);
    return HVFPoint(FrameThicknesses[FrameStyle], FrameThicknesses[FrameStyle]);
}

long HVFCanvas::GetRuleThickness(int RuleStyle)
{
    HVAssert(0 <= RuleStyle and RuleStyle < NumberOfRuleStyles);
    if (RuleStyle < 0 or RuleStyle >= NumberOfRuleStyles)
        return 0;
    return RuleThicknesses[RuleStyle];
}

namespace {

// Draws the edge rings of a 3-D frame in inclusive device pixels, each row and column with the canvas's pen.
class EdgeRingPainter
{
public:
    EdgeRingPainter(HVFCanvas& aCanvas, long aL, long aT, long aR, long aB)
        : Canvas(aCanvas), DC(aCanvas.GetHDC()), L(aL), T(aT), R(aR), B(aB)
    {
    }

    // False when nothing is left to draw: an empty rectangle, or a one-pixel-high one drawn as a light row.
    bool PrepareRing()
    {
        if (R < L or B < T)
            return false;
        // A ring needs two rows, one for each colour. A frame three pixels high comes to this
        // after its outer ring, when top and bottom meet in the middle row.
        if (B == T)
        {
            Canvas.SetPenColor(HVFGetColorMetric(cm3DLight));
            Row(T, L, R);
            return false;
        }
        return true;
    }

    // The bottom and right sides in the first colour, the top and left in the second; then one pixel inwards.
    void DrawRing(RingKind Kind, bool IsOuter)
    {
        // Returns without moving inwards, since no pixels were used.
        if (Kind == rkNone)
            return;
        HVFColorMetric First, Second;
        // Raised edges are bright at the top left and dark at the bottom right, as if lit from
        // there; sunken ones are the reverse. The outer and inner rings use different shades, so
        // that two rings of one kind remain distinguishable.
        if (IsOuter)
        {
            First = Kind == rkRaised ? cm3DDarkShadow : cm3DHighlight;
            Second = Kind == rkRaised ? cm3DHighlight : cm3DShadow;
        }
        else
        {
            First = Kind == rkRaised ? cm3DShadow : cm3DLight;
            Second = Kind == rkRaised ? cm3DLight : cm3DDarkShadow;
        }
        Canvas.SetPenColor(HVFGetColorMetric(First));
        // The four strokes share no pixel: the right column takes both its corners, the bottom row
        // the lower left one and the top row the upper left one. A ring of 4 by 3 is 3 + 3 + 1 + 3
        // = 10 pixels.
        Row(B, L, R - 1);
        Column(R, B, T);
        Canvas.SetPenColor(HVFGetColorMetric(Second));
        Column(L, B - 1, T + 1);
        Row(T, L, R - 1);
        // The bounds now describe the inside of the ring, ready for PrepareRing and the next ring.
        L += 1;
        T += 1;
        R -= 1;
        B -= 1;
    }

private:
    // Pixels X0..X1 of row Y.
    void Row(long Y, long X0, long X1)
    {
        // An empty span must be skipped, since LineTo would otherwise run backwards and paint
        // pixels. The + 1 below makes up for the end pixel that LineTo leaves out.
        if (X1 < X0)
            return;
        ::MoveToEx(DC, Clamp(X0), Clamp(Y), nullptr);
        ::LineTo(DC, Clamp(static_cast<long long>(X1) + 1), Clamp(Y));
    }
    // Pixels YFrom down to YTo of column X.
    void Column(long X, long YFrom, long YTo)
    {
        // The line runs upwards, so the end point lies one above YTo: from 5 to 2 it goes to 1 and
        // paints rows 5, 4, 3 and 2.
        if (YFrom < YTo)
            return;
        ::MoveToEx(DC, Clamp(X), Clamp(YFrom), nullptr);
        ::LineTo(DC, Clamp(X), Clamp(static_cast<long long>(YTo) - 1));
    }

    // Used only to set pens. The strokes go straight to the device context, because the bounds
    // already include the origin.
    HVFCanvas& Canvas;
    HDC DC;
    long L, T, R, B;
};

} // namespace

void HVFCanvas::DrawFrame(const HVFRectangle& Rect, int FrameStyle)
{
    HVAssert(0 <= FrameStyle and FrameStyle < NumberOfFrameStyles);
    // Style 0 is a valid style without a frame; unknown ones paint nothing either.
    if (FrameStyle <= 0 or FrameStyle >= NumberOfFrameStyles)
        return;
    // A dotted or dashed pen left by the caller would break the edges. The pen's style and colour
    // are not restored afterwards.
    SetPenStyle(psSolid);
    if (FrameStyle == 1)
    {
        SetPenColor(HVFGetColorMetric(cm3DDarkShadow));
        DrawRectangleOutline(Rect.Origin.X, Rect.Origin.Y, Rect.Extent.X, Rect.Extent.Y);
        return;
    }
    if (FrameStyle == 8)
    {
        SetPenColor(HVRColor::Blue);
        HVFRectangle Band = Rect;
        // Ten nested outlines, each one pixel further in, make up the thickness of 10 given in
        // FrameThicknesses.
        for (int i = 0; i < 10; ++i)
        {
            DrawRectangleOutline(Band.Origin.X, Band.Origin.Y, Band.Extent.X, Band.Extent.Y);
            Band.Deflate(1);
        }
        return;
    }
    // The painter wants inclusive device bounds: a rectangle 20 wide at 0 runs from 0 to 19.
    const long L = Rect.Origin.X + Imp->Origin.X;
    const long T = Rect.Origin.Y + Imp->Origin.Y;
    EdgeRingPainter Painter(*this, L, T, L + Rect.Extent.X - 1, T + Rect.Extent.Y - 1);
    // The table starts at style 2, as styles 0, 1 and 8 have been dealt with above.
    const FrameRings& Rings = EdgeFrameRings[FrameStyle - 2];
    if (not Painter.PrepareRing())
        return;
    Painter.DrawRing(Rings.Outer, true);
    // Asked again because the outer ring may have used up a small rectangle.
    if (not Painter.PrepareRing())
        return;
    Painter.DrawRing(Rings.Inner, false);
}

void HVFCanvas::DrawSolidFrame(const HVFRectangle& Rect, HVRColor Color, long ThicknessX, long ThicknessY)
{
    SetPenColor(Color);
    HVFRectangle Band = Rect;
    for (long i = 0; i < std::min(ThicknessX, ThicknessY); ++i)
    {
        DrawRectangleOutline(Band.Origin.X, Band.Origin.Y, Band.Extent.X, Band.Extent.Y);
        Band.Deflate(1);
    }
    for (long i = 0; i < std::abs(ThicknessX - ThicknessY); ++i)
    {
        DrawRectangleOutline(Band.Origin.X, Band.Origin.Y, Band.Extent.X, Band.Extent.Y);
        if (ThicknessX > ThicknessY)
            Band.DeflateHorizontally(1);
        else
            Band.DeflateVertically(1);
    }
}

// Y is the top row of the rule, and X2 itself is not painted, as LineTo stops before it.
void HVFCanvas::DrawHorizontalRule(long X1, long X2, long Y, int RuleStyle)
{
    SetPenStyle(psSolid);
    auto Line = [&](long Row, HVRColor Color) {
        SetPenColor(Color);
        DrawLine(X1, Row, X2, Row);
    };
    switch (RuleStyle)
    {
    case 0:
        break;
    case 1:
        Line(Y, HVFGetColorMetric(cm3DDarkShadow));
        break;
    case 2:
        Line(Y, HVFGetColorMetric(cm3DDarkShadow));
        Line(Y + 1, HVFGetColorMetric(cm3DDarkShadow));
        break;
    // Shadow above highlight looks like a groove cut into the surface.
    case 3:
        Line(Y, HVFGetColorMetric(cm3DShadow));
        Line(Y + 1, HVFGetColorMetric(cm3DHighlight));
        break;
    case 4:
        Line(Y, HVFGetColorMetric(cm3DLight));
        Line(Y + 1, HVFGetColorMetric(cm3DDarkShadow));
        break;
    case 5:
        for (long Row = Y; Row < Y + 10; ++Row)
            Line(Row, HVRColor::Blue);
        break;
    default:
        HVAssertText(false, "false");
    }
}

// ---- Copying out -----------------------------------------------------------------------------------------------

HVRBitmap HVFCanvas::CopyToBitmap(long X, long Y, long Width, long Height)
{
    // Made before the memory device context, so a failure here leaves no context to delete.
    HVRBitmap Copy = HVRBitmap::CreateCompatible(Imp->DC, Width, Height);
    const HDC MemoryDC = HVLOW_WINGDI::CreateCompatibleDC(Imp->DC);
    const HGDIOBJ OldBitmap = ::SelectObject(MemoryDC, Copy.GetHandle());
    {
        // BitBlt goes through the reporting wrapper and may throw, so a guard does the cleaning
        // up. The inner block ends before the return, which takes the bitmap out of the memory
        // context first: GDI lets a bitmap be selected into only one context at a time.
        const auto Release = HVOnScopeExit([=] {
            ::SelectObject(MemoryDC, OldBitmap);
            ::DeleteDC(MemoryDC);
        });
        HVLOW_WINGDI::BitBlt(MemoryDC, 0, 0, Width, Height, Imp->DC, X + Imp->Origin.X, Y + Imp->Origin.Y, SRCCOPY);
    }
    return Copy;
}

// ---- Clipping --------------------------------------------------------------------------------------------------

bool HVFCanvas::IsRectangleVisible(long X, long Y, long Width, long Height, bool InLocalCoords)
{
    // Tests against the clip last applied to the device context, whereas GetClipBox reads the
    // canvas's region, which may have changed since ApplyClip.
    const RECT R = ClampedRect(X, Y, Width, Height, InLocalCoords ? Imp->Origin.X : 0,
                               InLocalCoords ? Imp->Origin.Y : 0);
    return ::RectVisible(Imp->DC, &R) != FALSE;
}

HVFRectangle HVFCanvas::GetClipBox(bool InLocalCoords) const
{
    // The box encloses the region and may cover areas that ExcludeClipRectangle has taken out of
    // it.
    RECT Box = {0, 0, 0, 0};
    ::GetRgnBox(Imp->ClipRegion, &Box);
    HVFRectangle Result(Box.left, Box.top, Box.right - Box.left, Box.bottom - Box.top);
    if (InLocalCoords)
    {
        Result.Origin.X -= Imp->Origin.X;
        Result.Origin.Y -= Imp->Origin.Y;
    }
    return Result;
}

namespace {

bool CombineWithRectangle(HRGN Region, const RECT& R, int Mode)
{
    const HRGN Rectangle = HVLOW_WINGDI::CreateRectRgn(R.left, R.top, R.right, R.bottom);
    // CombineRgn allows the target to be one of its sources, so the region changes in place and
    // its handle stays valid.
    const int Result = ::CombineRgn(Region, Region, Rectangle, Mode);
    ::DeleteObject(Rectangle);
    return Result != NULLREGION;
}

} // namespace

// Returns false when nothing is left to paint, so that the caller can skip the drawing. The device
// context does not change before ApplyClip.
bool HVFCanvas::IntersectClipRectangle(long X, long Y, long Width, long Height, bool InLocalCoords)
{
    return CombineWithRectangle(Imp->ClipRegion,
                                ClampedRect(X, Y, Width, Height, InLocalCoords ? Imp->Origin.X : 0,
                                            InLocalCoords ? Imp->Origin.Y : 0),
                                RGN_AND);
}

// Takes the rectangle out of the region, with the same result and the same need for ApplyClip as
// IntersectClipRectangle.
bool HVFCanvas::ExcludeClipRectangle(long X, long Y, long Width, long Height, bool InLocalCoords)
{
    return CombineWithRectangle(Imp->ClipRegion,
                                ClampedRect(X, Y, Width, Height, InLocalCoords ? Imp->Origin.X : 0,
                                            InLocalCoords ? Imp->Origin.Y : 0),
                                RGN_DIFF);
}

// SelectClipRgn copies the region, so the canvas keeps its own and may change or delete it
// afterwards.
void HVFCanvas::ApplyClip()
{
    ::SelectClipRgn(Imp->DC, Imp->ClipRegion);
    // Only the copy in the device context moves. It is selected afresh on each call, so the offset
    // does not add up.
    if (Imp->ClipOffsetX != 0 or Imp->ClipOffsetY != 0)
        ::OffsetClipRgn(Imp->DC, Imp->ClipOffsetX, Imp->ClipOffsetY);
}

void HVFCanvas::PushClip()
{
    // CombineRgn needs an existing region as its target, so an empty one is made to receive the
    // copy.
    const HRGN Copy = HVLOW_WINGDI::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(Copy, Imp->ClipRegion, nullptr, RGN_COPY);
    Imp->SavedClipRegions.Push(Copy);
}

void HVFCanvas::PopClip()
{
    HVAssertText(Imp->SavedClipRegions.CountElements() > 0, "N > 0");
    // A pop without a push leaves the current region in place, so the canvas keeps a region to
    // work with.
    if (Imp->SavedClipRegions.CountElements() == 0)
        return;
    ::DeleteObject(Imp->ClipRegion);
    // Ownership passes back from the stack. The device context still clips to the region last
    // applied, so callers follow this with ApplyClip.
    Imp->ClipRegion = Imp->SavedClipRegions.Pop();
}

int HVFCanvas::GetClipStackDepth() const
{
    return Imp->SavedClipRegions.CountElements();
}

// Takes effect at the next ApplyClip.
void HVFCanvas::SetClipOffset(long DX, long DY)
{
    Imp->ClipOffsetX = DX;
    Imp->ClipOffsetY = DY;
}
