/*
 * Implements a scroll bar whose two arrow buttons are child glyphs, while the track and slider are
 * drawn and hit-tested from rectangles that ComputeGeometry derives afresh from the four stored
 * integers. Track presses become paging, slider presses become dragging and arrow notifications
 * become line steps; these all end in SetSizesAndPosition, which stores the values, notifies if
 * asked and repaints. The interaction state lives in file-level variables shared by the bars, so
 * it counts just for the bar holding the mouse capture. The two orientation subclasses create the
 * arrows and pass their direction to the common layout code. A separate function divides an area
 * between content and bars.
 */
#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/controls/HVF_Autorepeat.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_MouseCapture.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Numeric.h"

#include <algorithm>

namespace {

// What the bar holding the capture is doing.
enum InteractionMode
{
    imIdle = 0,
    imPagingBack = 1,
    imPagingForward = 2,
    imDraggingSlider = 3
};

// Shared by the bars, so Draw and the move and release handlers also check HaveCapturedMouse;
// without that check a bar would react to the paging or drag of another one.
int Mode = imIdle;
// Slider position and, below, the glyph-local pointer position at the press that began the drag.
// Later pointer positions are measured against this pair, not against the previous move.
int DragStartPosition = 0;
HVFPoint DragStartPoint;

using ScrollBarAutorepeat = HVFAutorepeat<ScrollBarGlyph>;

// A band can have zero length, as TrackBefore has at position 0, and is then not painted.
bool IsShown(const HVFRectangle& R)
{
    return R.Extent.X > 0 and R.Extent.Y > 0;
}

} // namespace

ScrollBarGlyph::ScrollBarGlyph(int aDocumentSize, int aPageSize, int aLineSize, int aSliderPosition,
                               bool aNotifyWhileDragging)
    : DocumentSize(aDocumentSize), PageSize(aPageSize), LineSize(aLineSize), SliderPosition(aSliderPosition),
      NotifyWhileDragging(aNotifyWhileDragging)
{
    SetFocusOnClickMode(false);
}

ScrollBarGlyph::~ScrollBarGlyph()
{
    // No tick and no interaction may outlive the bar.
    if (ScrollBarAutorepeat::GetTarget() == this)
        ScrollBarAutorepeat::Stop();
    // Mode belongs to the bar holding the capture, so destroying a different bar must leave it
    // alone.
    if (HVFGetCaptureGlyph() == this)
        Mode = imIdle;
}

StandardBitmapButtonGlyph* ScrollBarGlyph::GetBackArrow() const
{
    // The cast is unchecked and relies on the back arrow being the first child and the forward
    // arrow the next one; AddArrows sets up that order.
    return static_cast<StandardBitmapButtonGlyph*>(FirstChild);
}

StandardBitmapButtonGlyph* ScrollBarGlyph::GetForwardArrow() const
{
    return FirstChild ? static_cast<StandardBitmapButtonGlyph*>(FirstChild->GetNextSibling()) : nullptr;
}

// ---- Values -------------------------------------------------------------------------------------------------------

void ScrollBarGlyph::SetSizesAndPosition(int aDocumentSize, int aPageSize, int aLineSize, int aSliderPosition,
                                         bool Notify)
{
    DocumentSize = aDocumentSize;
    PageSize = aPageSize;
    LineSize = aLineSize;
    SliderPosition = aSliderPosition;
    // The limits are asserted, not enforced: with a document of 100 and a page of 10, position 90
    // passes and 91 fails. Callers that may overshoot must limit the position first.
    HVAssertText(1 <= DocumentSize, "1 <= DocumentSize");
    HVAssertText(1 <= PageSize and PageSize <= DocumentSize, "(1 <= PageSize) and (PageSize <= DocumentSize)");
    HVAssertText(1 <= LineSize and LineSize <= DocumentSize, "(1 <= LineSize) and (LineSize <= DocumentSize)");
    HVAssertText(0 <= SliderPosition and SliderPosition <= DocumentSize - PageSize,
                 "(0 <= SliderPosition) and (SliderPosition <= MaxSliderPosition)");
    if (Notify)
    {
        // Receivers run after the values are stored, so they read the new position from the bar.
        HVFScrollBarChangeNotificationMessage Notification(this);
        Dispatch(Notification);
    }
    // Reads the members, not the parameters, so the arrows come out right even if a receiver moved
    // the bar again during the dispatch.
    UpdateArrowStates();
    Invalidate();
}

void ScrollBarGlyph::UpdateArrowStates()
{
    // With document 100 and page 10, back is disabled at 0 and forward at 90; when the page equals
    // the document both are disabled. The null checks allow a bar that has no arrows yet.
    if (StandardBitmapButtonGlyph* Back = GetBackArrow())
        Back->SetEnabled(SliderPosition > 0);
    if (StandardBitmapButtonGlyph* Forward = GetForwardArrow())
        Forward->SetEnabled(SliderPosition < DocumentSize - PageSize);
}

void ScrollBarGlyph::SetSliderPosition(int Position, bool Notify)
{
    SetSizesAndPosition(DocumentSize, PageSize, LineSize, Position, Notify);
}

void ScrollBarGlyph::SetSliderPositionClamped(int Position, bool Notify)
{
    // Limits a request at both ends: with document 100 and page 10, 120 becomes 90 and -5 becomes
    // 0.
    SetSliderPosition(std::max(0, std::min(Position, DocumentSize - PageSize)), Notify);
}

void ScrollBarGlyph::LineBack(bool Notify)
{
    SetSliderPosition(std::max(0, SliderPosition - LineSize), Notify);
}

void ScrollBarGlyph::LineForward(bool Notify)
{
    SetSliderPosition(std::min(DocumentSize - PageSize, SliderPosition + LineSize), Notify);
}

void ScrollBarGlyph::PageBack(bool Notify)
{
    SetSliderPosition(std::max(0, SliderPosition - std::max(PageSize - LineSize, LineSize)), Notify);
}

void ScrollBarGlyph::PageForward(bool Notify)
{
    SetSliderPosition(std::min(DocumentSize - PageSize, SliderPosition + std::max(PageSize - LineSize, LineSize)),
                      Notify);
}

void ScrollBarGlyph::MoveToStart(bool Notify)
{
    SetSliderPosition(0, Notify);
}

void ScrollBarGlyph::MoveToEnd(bool Notify)
{
    SetSliderPosition(DocumentSize - PageSize, Notify);
}

// ---- Geometry -----------------------------------------------------------------------------------------------------

ScrollBarGlyph::Geometry ScrollBarGlyph::ComputeGeometry()
{
    const bool Vertical = GetOrientation() == 1;
    const HVFPoint Size = BoundingBox.Extent;
    const long Length = Vertical ? Size.Y : Size.X;
    const long Thickness = Vertical ? Size.X : Size.Y;
    const auto ArrowLength = [Vertical](const Glyph* Arrow) {
        return Arrow ? (Vertical ? Arrow->GetBoundingBox().Extent.Y : Arrow->GetBoundingBox().Extent.X) : 0L;
    };
    const long A1 = ArrowLength(GetBackArrow());
    const long A2 = ArrowLength(GetForwardArrow());
    Geometry G;
    // The arrows' actual boxes are subtracted, so the result is valid after LayoutArrows has
    // placed them.
    G.Track = static_cast<int>(Length - A1 - A2);
    long Offset = 0, After = 0, SliderLength = std::max(G.Track, 0);
    const HVFPoint Minimum = HVFGetSizeMetric(smScrollBarThickness);
    // On a track no longer than this the slider fills the whole track and both paging bands stay
    // empty, so there is nothing to page or drag along.
    if (G.Track > (Vertical ? HVFGetSizeMetric(smSpacing8).Y : HVFGetSizeMetric(smSpacing8).X))
    {
        // The slider's share of the track equals the page's share of the document, but is at least
        // one bar thickness: a track of 200 with page 10 of 100 gives 20, if the minimum is no
        // larger.
        SliderLength = std::max(HVMulDiv(G.Track, PageSize, DocumentSize), Vertical ? Minimum.Y : Minimum.X);
        const long Free = G.Track - SliderLength;
        // Scaled over the free length, so the slider touches the end of the track exactly at the
        // last position. In the example above 180 is free, and position 45 of 90 gives an offset
        // of 90. Equal document and page sizes would divide by zero, hence the special case.
        Offset = DocumentSize == PageSize ? 0 : HVMulDiv(Free, SliderPosition, DocumentSize - PageSize);
        After = Free - Offset;
    }
    const auto Band = [Vertical, Thickness](long Start, long BandLength) {
        return Vertical ? HVFRectangle(0, Start, Thickness, BandLength) : HVFRectangle(Start, 0, BandLength, Thickness);
    };
    G.TrackBefore = Band(A1, Offset);
    G.Slider = Band(A1 + Offset, SliderLength);
    G.TrackAfter = Band(A1 + Offset + SliderLength, After);
    return G;
}

int ScrollBarGlyph::HitTest(const HVFPoint& P)
{
    const Geometry G = ComputeGeometry();
    if (G.TrackBefore.ContainsPoint(P))
        return htTrackBefore;
    if (G.TrackAfter.ContainsPoint(P))
        return htTrackAfter;
    if (G.Slider.ContainsPoint(P))
        return htSlider;
    // The union of the two bands spans the slider between them. Widening it by twice the bar
    // thickness lets the pointer stray sideways during a drag before the result becomes htFarAway.
    HVFRectangle Near = HVFRectangle::GetUnion(G.TrackBefore, G.TrackAfter);
    const HVFPoint Thickness = HVFGetSizeMetric(smScrollBarThickness);
    Near.Inflate(2 * Thickness.X, 2 * Thickness.Y);
    return Near.ContainsPoint(P) ? htNearTrack : htFarAway;
}

int ScrollBarGlyph::PositionFromPoint(const HVFPoint& P)
{
    const int Track = ComputeGeometry().Track;
    const long Delta = Along(P) - Along(DragStartPoint);
    // Converts pixels to document units: on a track of 200 with document 100, moving 40 pixels
    // adds 20. Measuring from the start of the drag keeps rounding from adding up over many moves.
    // A track without length yields no movement.
    const long Moved = Track > 0 ? HVMulDiv(Delta, DocumentSize, Track) : 0;
    return static_cast<int>(std::max(0L, std::min<long>(DragStartPosition + Moved, DocumentSize - PageSize)));
}

void ScrollBarGlyph::LayoutArrows(bool Vertical)
{
    const HVFPoint Size = BoundingBox.Extent;
    const long Length = Vertical ? Size.Y : Size.X;
    const long Thickness = Vertical ? HVFGetSizeMetric(smScrollBarThickness).Y : HVFGetSizeMetric(smScrollBarThickness).X;
    long Back = Thickness, Forward = Thickness;
    // A bar too short for two full arrows is divided between them, the forward arrow taking the
    // odd pixel: length 31 gives 15 and 16, which leaves a track of 0.
    if (Length < 2 * Thickness)
    {
        Back = Length / 2;
        Forward = Length - Length / 2;
    }
    if (Vertical)
    {
        PlaceChild(GetBackArrow(), HVFRectangle(0, 0, Size.X, Back));
        PlaceChild(GetForwardArrow(), HVFRectangle(0, Length - Forward, Size.X, Forward));
    }
    else
    {
        PlaceChild(GetBackArrow(), HVFRectangle(0, 0, Back, Size.Y));
        PlaceChild(GetForwardArrow(), HVFRectangle(Length - Forward, 0, Forward, Size.Y));
    }
}

void ScrollBarGlyph::ComputeBarDesiredSize(bool Vertical)
{
    // Always the bar's own size, whatever the automatic mode says.
    const HVFPoint Thickness = HVFGetSizeMetric(smScrollBarThickness);
    if (Vertical)
    {
        DesiredSize.SetFixedX(Thickness.X);
        // Three thicknesses hold two full arrows and a track one thickness long.
        DesiredSize.SetY(HVFUnboundedLength, 3 * Thickness.Y, HVFUnboundedLength);
    }
    else
    {
        DesiredSize.SetFixedY(Thickness.Y);
        DesiredSize.SetX(HVFUnboundedLength, 3 * Thickness.X, HVFUnboundedLength);
    }
}

// ---- Drawing and input --------------------------------------------------------------------------------------------

void ScrollBarGlyph::Draw(HVFCanvas& Canvas)
{
    const Geometry G = ComputeGeometry();
    if (IsShown(G.Slider))
    {
        Canvas.DrawFrame(G.Slider, 5);
        HVFRectangle Face = G.Slider;
        // Keeps the face inside the frame just drawn, which the fill would otherwise cover.
        Face.Deflate(StandardButtonGlyph::FrameThickness);
        Canvas.FillRectangle(Face, HVFGetColorMetric(cm3DFace));
    }
    const bool Active = HaveCapturedMouse();
    const HVRBrush& Plain = HVFGetBrushMetric(bmCheckerboardBrush);
    const HVRBrush& Pressed = HVFGetBrushMetric(bmInvertedCheckerboardBrush);
    if (IsShown(G.TrackBefore))
        Canvas.FillRectangle(G.TrackBefore, Active and Mode == imPagingBack ? Pressed : Plain);
    if (IsShown(G.TrackAfter))
        Canvas.FillRectangle(G.TrackAfter, Active and Mode == imPagingForward ? Pressed : Plain);
}

void ScrollBarGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    // The base class goes first, and a message it has handled is left alone. The mouse handlers
    // below follow the same order.
    ControlGlyph::HandleNotificationMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    if (auto* Press = dynamic_cast<HVFButtonDownNotificationMessage*>(&Message))
    {
        // The step happens on button down, so a held arrow that repeats its down notification
        // scrolls on. The up notification is merely absorbed.
        if (Press->GetButton() == GetBackArrow())
        {
            Message.SetHandled();
            LineBack(true);
        }
        else if (Press->GetButton() == GetForwardArrow())
        {
            Message.SetHandled();
            LineForward(true);
        }
    }
    else if (auto* Release = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message))
    {
        // Arrow clicks stay inside the bar.
        if (Release->GetButton() == GetBackArrow() or Release->GetButton() == GetForwardArrow())
            Message.SetHandled();
    }
}

void ScrollBarGlyph::PressAt(HVFMouseMessage& Message)
{
    // The message carries window coordinates, while the geometry and the stored drag start are
    // local to the glyph.
    const HVFPoint P = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
    const int Hit = HitTest(P);
    switch (Hit)
    {
    case htTrackBefore:
    case htTrackAfter:
    {
        const bool Back = Hit == htTrackBefore;
        // Capture, mode and autorepeat are set before the first page step, so the repaint that
        // step requests shows the pressed track and receivers find the interaction already under
        // way.
        CaptureMouse();
        Mode = Back ? imPagingBack : imPagingForward;
        ScrollBarAutorepeat::Start(this, &ScrollBarGlyph::RepeatPaging);
        Message.SetHandled();
        if (Back)
            PageBack(true);
        else
            PageForward(true);
        break;
    }
    case htSlider:
        // Both start values must be recorded before moves arrive, since PositionFromPoint adds the
        // pointer's travel to them.
        DragStartPosition = SliderPosition;
        DragStartPoint = P;
        CaptureMouse();
        Mode = imDraggingSlider;
        Message.SetHandled();
        break;
    default:
        break;
    }
}

void ScrollBarGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (not Message.IsHandled() and Phase and IsEnabled())
        PressAt(Message);
}

void ScrollBarGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    // The second press of a quick pair arrives as a double click instead of a button down, so it
    // is treated as a press; otherwise fast clicking on the track would lose every other page.
    if (not Message.IsHandled() and Phase and IsEnabled())
        PressAt(Message);
}

void ScrollBarGlyph::RepeatPaging()
{
    // The hit is tested anew on each tick, because the slider moves towards a resting pointer.
    // Once it covers the pointer the hit is htSlider and paging pauses, though the autorepeat
    // keeps running. Comparing with Mode stops the bar from paging back if the slider has jumped
    // past the pointer.
    const int Hit = HitTest(GetCursorPosition());
    if (Hit == htTrackBefore and Mode == imPagingBack)
        PageBack(true);
    else if (Hit == htTrackAfter and Mode == imPagingForward)
        PageForward(true);
}

void ScrollBarGlyph::HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleMoveMouseMessage(Message, Phase);
    if (Message.IsHandled() or Mode != imDraggingSlider or not HaveCapturedMouse())
        return;
    // Without NotifyWhileDragging the slider moves and repaints but receivers hear nothing until
    // the button is released.
    Message.SetHandled();
    const HVFPoint P = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
    // Far from the track the slider snaps back to where the drag began.
    SetSliderPosition(HitTest(P) == htFarAway ? DragStartPosition : PositionFromPoint(P), NotifyWhileDragging);
}

void ScrollBarGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftUpMouseMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    // Stopped before the checks below, so that ticks end even if the capture has already been
    // lost.
    ScrollBarAutorepeat::Stop();
    if (Mode == imIdle or not HaveCapturedMouse())
        return;
    Message.SetHandled();
    // Mode is cleared before the final notification, so receivers run with the interaction over;
    // the copy remembers which kind it was. The explicit Invalidate is needed after paging, where
    // no position change follows to repaint the pressed track.
    const int Ending = Mode;
    ReleaseMouse();
    Mode = imIdle;
    Invalidate();
    if (Ending == imDraggingSlider)
    {
        const HVFPoint P = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
        // The final position is reported whatever NotifyWhileDragging says, also when a release
        // far away returns the slider to its start.
        SetSliderPosition(HitTest(P) == htFarAway ? DragStartPosition : PositionFromPoint(P), true);
    }
}

// ---- The two orientations -----------------------------------------------------------------------------------------

namespace {

// The arrows repeat while held; the bar keeps no focus child, so they never lie on the focus path.
void AddArrows(ScrollBarGlyph* Bar, const char* BackBitmap, const char* ForwardBitmap)
{
    // The back arrow is added last because GetBackArrow expects it as the first child, ahead of
    // the forward arrow.
    for (const char* Name : {ForwardBitmap, BackBitmap})
    {
        auto* Arrow = new StandardBitmapButtonGlyph(Name, ButtonGlyph::tmOneState, ButtonGlyph::stUp);
        Arrow->SetAutorepeatMode(1);
        Bar->AddChild(Arrow, false);
    }
    Bar->SetFocusChild(nullptr);
}

} // namespace

VerticalScrollBarGlyph::VerticalScrollBarGlyph(int aDocumentSize, int aPageSize, int aLineSize, int aSliderPosition,
                                               bool aNotifyWhileDragging)
    : ScrollBarGlyph(aDocumentSize, aPageSize, aLineSize, aSliderPosition, aNotifyWhileDragging)
{
    AddArrows(this, "HVF_ScrollBarUpArrowBitmap", "HVF_ScrollBarDownArrowBitmap");
    // Must follow AddArrows: the base constructor runs before the arrows exist and cannot set
    // their states.
    UpdateArrowStates();
}

void VerticalScrollBarGlyph::ComputeDesiredSize()
{
    ComputeBarDesiredSize(true);
}

void VerticalScrollBarGlyph::Layout()
{
    LayoutArrows(true);
}

HorizontalScrollBarGlyph::HorizontalScrollBarGlyph(int aDocumentSize, int aPageSize, int aLineSize,
                                                   int aSliderPosition, bool aNotifyWhileDragging)
    : ScrollBarGlyph(aDocumentSize, aPageSize, aLineSize, aSliderPosition, aNotifyWhileDragging)
{
    AddArrows(this, "HVF_ScrollBarLeftArrowBitmap", "HVF_ScrollBarRightArrowBitmap");
    UpdateArrowStates();
}

void HorizontalScrollBarGlyph::ComputeDesiredSize()
{
    ComputeBarDesiredSize(false);
}

void HorizontalScrollBarGlyph::Layout()
{
    LayoutArrows(false);
}

// ---- Splitting an area --------------------------------------------------------------------------------------------

namespace {

enum NeedType
{
    nNo,
    nYes,
    // The content fits the full length but not what remains once the other bar is shown.
    nIfOther
};

NeedType NeedOfBar(int Policy, long Available, long AvailableBesideOther, long Needed)
{
    if (Policy == sbAlways)
        return nYes;
    if (Policy == sbNever)
        return nNo;
    // With 100 available and 84 beside the other bar, a need of 101 gives nYes, 90 gives nIfOther
    // and 84 gives nNo. Policies other than always and never end up here.
    if (Available < Needed)
        return nYes;
    return AvailableBesideOther < Needed ? nIfOther : nNo;
}

} // namespace

void HVFSplitAreaForScrollBars(const HVFRectangle& Area, const HVFPoint& Needed, const HVFPoint& BarSize,
                               int VerticalPolicy, int HorizontalPolicy, HVFRectangle& Content,
                               HVFRectangle& VerticalBar, HVFRectangle& HorizontalBar)
{
    const long X = Area.Origin.X, Y = Area.Origin.Y, W = Area.Extent.X, H = Area.Extent.Y;
    // Content size left beside each bar, cut off at 0: a width of 10 with a bar of 16 leaves 0,
    // and the bar gets the 10 that exist.
    const long Wv = std::max(0L, W - BarSize.X);
    const long Hh = std::max(0L, H - BarSize.Y);
    const NeedType VerticalNeed = NeedOfBar(VerticalPolicy, H, Hh, Needed.Y);
    const NeedType HorizontalNeed = NeedOfBar(HorizontalPolicy, W, Wv, Needed.X);
    // Two nIfOther answers show neither bar, since neither takes room from the other. In a 100 by
    // 100 area with bars of 16, a need of 90 by 90 shows none, while 90 by 120 shows both and
    // leaves 84 by 84.
    const bool ShowVertical = VerticalNeed == nYes or (VerticalNeed == nIfOther and HorizontalNeed == nYes);
    const bool ShowHorizontal = HorizontalNeed == nYes or (HorizontalNeed == nIfOther and VerticalNeed == nYes);
    const long ContentWidth = ShowVertical ? Wv : W;
    const long ContentHeight = ShowHorizontal ? Hh : H;
    Content = HVFRectangle(X, Y, ContentWidth, ContentHeight);
    // Each bar stops where the content stops, which leaves the corner free when both show.
    VerticalBar = ShowVertical ? HVFRectangle(X + Wv, Y, W - Wv, ContentHeight) : HVFRectangle();
    HorizontalBar = ShowHorizontal ? HVFRectangle(X, Y + Hh, ContentWidth, H - Hh) : HVFRectangle();
}
