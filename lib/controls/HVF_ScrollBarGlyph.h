// Scroll bars: two arrow buttons, a checkered track and a raised slider whose length shows the visible fraction of
// a document. A bar keeps four integers (document size, page size, line size, slider position), moves by lines
// (the arrows, repeating while held), by pages (presses on the track, repeating while held) and by dragging the
// slider, and reports every move with HVFScrollBarChangeNotificationMessage. Only one bar at a time is in action:
// the one holding the mouse capture.
//
// HVFSplitAreaForScrollBars decides, for every glyph that scrolls, whether its bars show and where.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"

class StandardBitmapButtonGlyph;

class ScrollBarGlyph : public ControlGlyph
{
public:
    // The values are not checked here; clicking the bar leaves the focus where it is.
    ScrollBarGlyph(int aDocumentSize, int aPageSize, int aLineSize, int aSliderPosition, bool aNotifyWhileDragging);
    // Ends an interaction this bar was in the middle of.
    ~ScrollBarGlyph() override;

    // 0 horizontal, 1 vertical.
    virtual int GetOrientation() = 0;

    int GetSliderPosition() const { return SliderPosition; }
    int GetDocumentSize() const { return DocumentSize; }
    int GetPageSize() const { return PageSize; }
    int GetLineSize() const { return LineSize; }
    // Stores the values, which must keep 1 <= PageSize, LineSize <= DocumentSize and 0 <= position <= DocumentSize -
    // PageSize; notifies when asked, enables the arrows that can move and repaints.
    void SetSizesAndPosition(int aDocumentSize, int aPageSize, int aLineSize, int aSliderPosition, bool Notify);
    void SetSliderPosition(int Position, bool Notify);
    // The position limited to the range first.
    void SetSliderPositionClamped(int Position, bool Notify);
    // Each move notifies when asked, also when the position stays.
    void LineBack(bool Notify);
    void LineForward(bool Notify);
    void PageBack(bool Notify);
    void PageForward(bool Notify);
    void MoveToStart(bool Notify);
    void MoveToEnd(bool Notify);
    void SetNotifyWhileDragging(bool Notify) { NotifyWhileDragging = Notify; }

    StandardBitmapButtonGlyph* GetBackArrow() const;
    StandardBitmapButtonGlyph* GetForwardArrow() const;

    // Along the bar's axis, in glyph-local coordinates: the track before and after the slider and the slider.
    struct Geometry
    {
        HVFRectangle TrackBefore;
        HVFRectangle Slider;
        HVFRectangle TrackAfter;
        int Track = 0;   // the length between the arrows
    };
    Geometry ComputeGeometry();
    // Where a glyph-local point lies.
    enum HitType
    {
        htTrackBefore = 0,
        htTrackAfter = 1,
        htSlider = 2,
        htNearTrack = 3,
        htFarAway = 4
    };
    int HitTest(const HVFPoint& P);

    void Draw(HVFCanvas& Canvas) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;
    void HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase) override;

    // A tick of the paging autorepeat: pages on while the pointer stays on the track beyond the slider.
    void RepeatPaging();

protected:
    // The subclasses' common layout: each arrow as long as the bar is thick, or half of a shorter bar.
    void LayoutArrows(bool Vertical);
    void ComputeBarDesiredSize(bool Vertical);
    // Each arrow is enabled exactly when the slider can move its way.
    void UpdateArrowStates();

private:
    void PressAt(HVFMouseMessage& Message);
    // The position the slider drag reaches at a glyph-local point.
    int PositionFromPoint(const HVFPoint& P);
    // The coordinate along the bar's axis.
    long Along(const HVFPoint& P) { return GetOrientation() == 1 ? P.Y : P.X; }

    int DocumentSize;
    int PageSize;
    int LineSize;
    int SliderPosition;
    bool NotifyWhileDragging;
};

class VerticalScrollBarGlyph : public ScrollBarGlyph
{
public:
    VerticalScrollBarGlyph(int aDocumentSize, int aPageSize, int aLineSize, int aSliderPosition,
                           bool aNotifyWhileDragging);
    int GetOrientation() override { return 1; }
    void ComputeDesiredSize() override;
    void Layout() override;
};

class HorizontalScrollBarGlyph : public ScrollBarGlyph
{
public:
    HorizontalScrollBarGlyph(int aDocumentSize, int aPageSize, int aLineSize, int aSliderPosition,
                             bool aNotifyWhileDragging);
    int GetOrientation() override { return 0; }
    void ComputeDesiredSize() override;
    void Layout() override;
};

class HVFScrollBarChangeNotificationMessage : public HVFControlChangeNotificationMessage
{
public:
    explicit HVFScrollBarChangeNotificationMessage(ScrollBarGlyph* aBar) : HVFControlChangeNotificationMessage(aBar) {}
    ScrollBarGlyph* GetScrollBar() const { return static_cast<ScrollBarGlyph*>(GetControl()); }
};

// Policies of a bar: shown never, always, or when the content does not fit.
enum HVFScrollBarPolicy
{
    sbNever = 0,
    sbAlways = 1,
    sbWhenNeeded = 2
};

// Splits Area between the content and the bars. Needed is the size the content needs (its minimum); BarSize.X is
// the width of a vertical bar, BarSize.Y the height of a horizontal one, gaps included. A bar needed only because
// the other one takes room shows only when the other one shows. A bar that does not show gets an all-zero
// rectangle; with both shown, the bottom-right corner belongs to neither.
void HVFSplitAreaForScrollBars(const HVFRectangle& Area, const HVFPoint& Needed, const HVFPoint& BarSize,
                               int VerticalPolicy, int HorizontalPolicy, HVFRectangle& Content,
                               HVFRectangle& VerticalBar, HVFRectangle& HorizontalBar);
