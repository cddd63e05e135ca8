/*
 * Shows a client glyph through a clipped viewport and moves it behind that viewport with two
 * scroll bars. Layout decides which bars show, gives them their ranges and derives the client's
 * origin from the negated slider positions, a hidden bar counting as 0. Afterwards a bar's change
 * notification moves the client without a new layout and is followed by the container's own scroll
 * notification. The wheel takes the same route through a bar, whereas the calls that make a
 * rectangle visible move the client first and then adjust the bars silently.
 */
#include "lib/controls/HVF_ScrollingContainerGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

// ---- Viewport -----------------------------------------------------------------------------------------------------

ContaineeFrameGlyph::ContaineeFrameGlyph(Glyph* aClient)
    : Client(aClient), ClientExtent(1, 1), BackgroundColor(HVFGetColorMetric(cmDefaultBackground))
{
    AddChild(aClient);
}

void ContaineeFrameGlyph::SetClientPlacement(const HVFPoint& Origin, const HVFPoint& Extent)
{
    // Just stores the values; the client moves when Layout next runs, so the caller has to see to
    // that.
    ClientOrigin = Origin;
    ClientExtent = Extent;
}

void ContaineeFrameGlyph::ScrollClientTo(const HVFPoint& Origin)
{
    // The shift must be taken before the old origin is overwritten: going from -30 to -50 moves
    // the subtree by -20. The new origin is kept so that a later Layout puts the client in the
    // same place.
    const HVFPoint Delta(Origin.X - ClientOrigin.X, Origin.Y - ClientOrigin.Y);
    ClientOrigin = Origin;
    Client->MoveSubtreeBy(Delta);
    Invalidate();
}

void ContaineeFrameGlyph::ComputeDesiredSize()
{
    DesiredSize = Client->GetDesiredSize();
}

void ContaineeFrameGlyph::Layout()
{
    PlaceChild(Client, HVFRectangle(ClientOrigin, ClientExtent));
}

void ContaineeFrameGlyph::Draw(HVFCanvas& Canvas)
{
    // The clip leaves out the client's area, so the background fills what the client does not
    // cover.
    PushClip(Canvas, ClipExcludingDescendants);
    Canvas.FillRectangle(GetLocalBoundingBox(), BackgroundColor);
}

// ---- Container ----------------------------------------------------------------------------------------------------

ScrollingContainerGlyph::ScrollingContainerGlyph(Glyph* aClient, int LineSizeX, int LineSizeY,
                                                 int aVerticalScrollBarMode, int aHorizontalScrollBarMode,
                                                 int aFrameStyle, const HVFPoint& aScrollBarGap)
    : ContaineeFrame(new ContaineeFrameGlyph(aClient)),
      LineSize(LineSizeX != 0 ? LineSizeX : HVFGetSizeMetric(smSpacing16).X,
               LineSizeY != 0 ? LineSizeY : HVFGetSizeMetric(smSpacing16).Y),
      VerticalScrollBar(new VerticalScrollBarGlyph(100, 10, 1, 0, true)),
      HorizontalScrollBar(new HorizontalScrollBarGlyph(100, 10, 1, 0, true)),
      VerticalScrollBarMode(aVerticalScrollBarMode), HorizontalScrollBarMode(aHorizontalScrollBarMode),
      FrameStyle(aFrameStyle), ScrollBarGap(aScrollBarGap), BackgroundColor(HVFGetColorMetric(cmDefaultBackground))
{
    // Bars, then the viewport, which is the focus child: the focus path runs into the client.
    AddChild(ContaineeFrame, false);
    // Both bars start with values that merely satisfy their limits; Layout replaces them once a
    // bar is shown. They notify while dragging, so the client follows the slider.
    AddChild(VerticalScrollBar, false);
    AddChild(HorizontalScrollBar, false);
    SetFocusChild(ContaineeFrame);
}

HVFPoint ScrollingContainerGlyph::GetMinimumViewportSize()
{
    // A tenth of the work area each way: 1920 by 1040 gives 192 by 104.
    const HVFPoint WorkArea = HVFGetAreaMetric(amWorkArea).Extent;
    return HVFPoint(WorkArea.X / 10, WorkArea.Y / 10);
}

void ScrollingContainerGlyph::SetBackgroundColor(HVRColor Color)
{
    ContaineeFrame->SetBackgroundColor(Color);
    ContaineeFrame->Invalidate();
}

bool ScrollingContainerGlyph::IsVerticalBarShown() const
{
    // Visibility is read from the box, because Layout gives a hidden bar an empty rectangle. The
    // answer therefore describes the latest layout.
    return VerticalScrollBar->GetBoundingBox().Extent.X != 0;
}

bool ScrollingContainerGlyph::IsHorizontalBarShown() const
{
    return HorizontalScrollBar->GetBoundingBox().Extent.Y != 0;
}

void ScrollingContainerGlyph::ComputeDesiredSize()
{
    const HVFDesiredSize& D = ContaineeFrame->GetDesiredSize();
    const HVFPoint T = HVFCanvas::GetFrameThickness(FrameStyle);
    const HVFPoint Viewport = GetMinimumViewportSize();
    DesiredSize.Natural = HVFPoint(D.Natural.X + 2 * T.X, D.Natural.Y + 2 * T.Y);
    DesiredSize.Maximum = HVFPoint(D.Maximum.X + 2 * T.X, D.Maximum.Y + 2 * T.Y);
    // A large client does not force its minimum on the container: with a client minimum of 1000, a
    // viewport of 192, a bar of 16 and a frame of 2, the width is 208 + 4 = 212. A client minimum
    // of 50 needs no bar and gives 54.
    DesiredSize.Minimum =
        HVFPoint(std::min(D.Minimum.X, Viewport.X + VerticalScrollBar->GetDesiredSize().Natural.X) + 2 * T.X,
                 std::min(D.Minimum.Y, Viewport.Y + HorizontalScrollBar->GetDesiredSize().Natural.Y) + 2 * T.Y);
}

void ScrollingContainerGlyph::Layout()
{
    // Read before the bars are placed again, while their boxes still tell what the previous layout
    // showed. A bar that was hidden starts again from 0.
    const int OldV = IsVerticalBarShown() ? VerticalScrollBar->GetSliderPosition() : 0;
    const int OldH = IsHorizontalBarShown() ? HorizontalScrollBar->GetSliderPosition() : 0;
    const HVFPoint T = HVFCanvas::GetFrameThickness(FrameStyle);
    HVFRectangle Area = GetLocalBoundingBox();
    Area.Deflate(T.X, T.Y);
    const HVFPoint Thickness = HVFGetSizeMetric(smScrollBarThickness);
    // The gap counts as part of the bar while the area is split and is taken off the bar's
    // rectangle below.
    const HVFPoint BarSize(Thickness.X + ScrollBarGap.X, Thickness.Y + ScrollBarGap.Y);
    const HVFPoint Needed = ContaineeFrame->GetDesiredSize().Minimum;
    HVFRectangle Content, VBar, HBar;
    HVFSplitAreaForScrollBars(Area, Needed, BarSize, VerticalScrollBarMode, HorizontalScrollBarMode, Content, VBar,
                              HBar);
    const bool VShown = VBar.Extent.X != 0;
    const bool HShown = HBar.Extent.Y != 0;
    // The bars cover the frame's edge beside them; the gap strip lies between frame and bar.
    if (VShown)
    {
        // With an area of 100 inside a frame of 2, a thickness of 16 and a gap of 2, the content
        // is 82 wide and the bar starts at 84 with width 18. Shifting by the frame and removing
        // the gap give 88 with width 16, ending at the container's edge at 104.
        VBar.Origin.X += T.X;
        VBar.ShrinkLeft(ScrollBarGap.X);
        if (HShown)
            VBar.ExtendBottom(ScrollBarGap.Y);
        VBar.InflateVertically(T.Y);
    }
    if (HShown)
    {
        HBar.Origin.Y += T.Y;
        HBar.ShrinkTop(ScrollBarGap.Y);
        if (VShown)
            HBar.ExtendRight(ScrollBarGap.X);
        HBar.InflateHorizontally(T.X);
    }
    // The client gets at least its minimum and otherwise fills the viewport.
    const HVFPoint ClientSize(std::max(Content.Extent.X, Needed.X), std::max(Content.Extent.Y, Needed.Y));
    PlaceChild(VerticalScrollBar, VShown ? VBar : HVFRectangle());
    PlaceChild(HorizontalScrollBar, HShown ? HBar : HVFRectangle());
    const auto SetBar = [](ScrollBarGlyph* Bar, long Needed, long Visible, long Line, int Old) {
        // Keeps the limits that SetSizesAndPosition asserts, even for an empty client. The old
        // position is cut back when the viewport has grown: document 300 and page 100 turn 250
        // into 200. Notification is off, since the handler would scroll the client in the middle
        // of the layout.
        const int Document = static_cast<int>(std::max(1L, Needed));
        const int Page = static_cast<int>(std::max(1L, std::min<long>(Document, Visible)));
        const int LineSteps = static_cast<int>(std::max(1L, std::min<long>(Line, Document)));
        Bar->SetSizesAndPosition(Document, Page, LineSteps, std::min(Document - Page, Old), false);
    };
    if (VShown)
        SetBar(VerticalScrollBar, Needed.Y, Content.Extent.Y, LineSize.Y, OldV);
    if (HShown)
        SetBar(HorizontalScrollBar, Needed.X, Content.Extent.X, LineSize.X, OldH);
    // Positions are read back from the bars because SetBar may have reduced them.
    const HVFPoint Origin(HShown ? -HorizontalScrollBar->GetSliderPosition() : 0,
                          VShown ? -VerticalScrollBar->GetSliderPosition() : 0);
    // Must come before the viewport is laid out, as its Layout places the client from these
    // values.
    ContaineeFrame->SetClientPlacement(Origin, ClientSize);
    PlaceChild(ContaineeFrame, Content);
    // The viewport may keep its box while the client moves or changes size.
    ContaineeFrame->Layout();
}

void ScrollingContainerGlyph::Draw(HVFCanvas& Canvas)
{
    HVFRectangle R = GetLocalBoundingBox();
    // The bars' boxes are in window coordinates and have to be converted before they are mixed
    // with the local rectangle.
    const HVFRectangle V = WindowToGlyphCoords(VerticalScrollBar->GetBoundingBox());
    const HVFRectangle H = WindowToGlyphCoords(HorizontalScrollBar->GetBoundingBox());
    if (IsVerticalBarShown())
    {
        // Takes bar and gap off the frame's rectangle, so its new right edge is where the gap
        // strip begins.
        R.ShrinkRight(V.Extent.X + ScrollBarGap.X);
        Canvas.FillRectangle(HVFRectangle(R.Origin.X + R.Extent.X, V.Origin.Y, ScrollBarGap.X, V.Extent.Y),
                             BackgroundColor);
    }
    if (IsHorizontalBarShown())
    {
        R.ShrinkBottom(H.Extent.Y + ScrollBarGap.Y);
        Canvas.FillRectangle(HVFRectangle(H.Origin.X, R.Origin.Y + R.Extent.Y, H.Extent.X, ScrollBarGap.Y),
                             BackgroundColor);
    }
    Canvas.DrawFrame(R, FrameStyle);
    if (IsVerticalBarShown() and IsHorizontalBarShown())
    {
        // With both bars shown, the corner where they meet belongs to neither and is filled here.
        const HVFRectangle Local = GetLocalBoundingBox();
        Canvas.FillRectangle(HVFRectangle(Local.Extent.X - V.Extent.X, Local.Extent.Y - H.Extent.Y, V.Extent.X,
                                          H.Extent.Y),
                             HVFGetColorMetric(cmDefaultBackground));
    }
}

void ScrollingContainerGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    OrganizationalGlyph::HandleNotificationMessage(Message, Phase);
    auto* Change = dynamic_cast<HVFScrollBarChangeNotificationMessage*>(&Message);
    // The sender is compared with the two own bars, so a change from a bar elsewhere in the client
    // passes through untouched.
    if (Message.IsHandled() or Change == nullptr or
        (Change->GetScrollBar() != VerticalScrollBar and Change->GetScrollBar() != HorizontalScrollBar))
        return;
    Message.SetHandled();
    // Both axes are read although one bar changed, which keeps the other axis where it was.
    ContaineeFrame->ScrollClientTo(HVFPoint(IsHorizontalBarShown() ? -HorizontalScrollBar->GetSliderPosition() : 0,
                                            IsVerticalBarShown() ? -VerticalScrollBar->GetSliderPosition() : 0));
    HVFScrollingContainerScrollNotificationMessage Scrolled(this);
    Dispatch(Scrolled);
}

void ScrollingContainerGlyph::HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase)
{
    OrganizationalGlyph::HandleWheelMouseMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    // The vertical bar takes the wheel when it shows, otherwise the horizontal one. With neither,
    // the message stays unhandled.
    ScrollBarGlyph* Bar = IsVerticalBarShown()     ? static_cast<ScrollBarGlyph*>(VerticalScrollBar)
                          : IsHorizontalBarShown() ? static_cast<ScrollBarGlyph*>(HorizontalScrollBar)
                                                   : nullptr;
    if (Bar == nullptr)
        return;
    Message.SetHandled();
    // Three lines up with a line size of 16 give -48; from position 40 that would be -8, which the
    // clamped setter turns into 0.
    const int Lines = Message.Downward ? Message.NumLines : -Message.NumLines;
    // Through the bar, so that the scroll is told as every other one.
    Bar->SetSliderPositionClamped(Bar->GetSliderPosition() + Lines * Bar->GetLineSize(), true);
}

void ScrollingContainerGlyph::MakeRectangleVisible(const HVFRectangle& Rectangle)
{
    // The rectangle is in client coordinates; parts outside the client, such as a margin, are cut
    // off first.
    const HVFRectangle R =
        HVFRectangle::GetIntersection(Rectangle, HVFRectangle(HVFPoint(0, 0), GetClient()->GetBoundingBox().Extent));
    const HVFPoint Scroll(-GetClientOrigin().X, -GetClientOrigin().Y);
    const HVFPoint Viewport = GetViewportSize();
    // Scrolls no further than needed. With a viewport of 100 at scroll 0, a rectangle from 150 to
    // 180 gives 80; at scroll 60, one from 20 to 50 gives 20. If the rectangle is larger than the
    // viewport, the outer min lets its left or top edge win.
    const long NewX = std::min(R.Origin.X, std::max(Scroll.X, R.Origin.X + R.Extent.X - Viewport.X));
    const long NewY = std::min(R.Origin.Y, std::max(Scroll.Y, R.Origin.Y + R.Extent.Y - Viewport.Y));
    ContaineeFrame->ScrollClientTo(HVFPoint(-NewX, -NewY));
    // The client has already moved, so the bars are only brought into line, without notifying.
    if (IsHorizontalBarShown())
        HorizontalScrollBar->SetSliderPositionClamped(static_cast<int>(NewX), false);
    if (IsVerticalBarShown())
        VerticalScrollBar->SetSliderPositionClamped(static_cast<int>(NewY), false);
}

void ScrollingContainerGlyph::MakeChildVisible(Glyph* aChildGlyph, int MarginX, int MarginY)
{
    HVAssertText(IsIndirectParentOf(this, aChildGlyph), "IsIndirectParentOf (this, aChildGlyph)");
    // Checked again besides the assertion, so a glyph outside this container is ignored where the
    // assertion does not stop the program.
    if (not IsIndirectParentOf(this, aChildGlyph))
        return;
    // Converting through the client's own coordinates gives a rectangle that does not depend on
    // the current scroll position.
    HVFRectangle R = GetClient()->WindowToGlyphCoords(aChildGlyph->GetBoundingBox());
    R.Inflate(MarginX, MarginY);
    MakeRectangleVisible(R);
}

void ScrollingContainerGlyph::MakeDescendantVisible(Glyph* aDescendant)
{
    const HVFPoint Margin = HVFGetSizeMetric(smSpacing12);
    MakeChildVisible(aDescendant, static_cast<int>(Margin.X), static_cast<int>(Margin.Y));
}
