// ScrollingContainerGlyph: shows one client that may be larger than the space it gets. The client is laid out at
// least at its minimum size inside a viewport, and a vertical and a horizontal scroll bar move it; each bar shows
// by its policy (never, always, when needed). A frame is drawn round the viewport. Scrolling moves the client's
// boxes without laying it out again, and every scroll by a bar is told to the ancestors. Descendants focused with
// SetFocusAndMakeVisible are scrolled into view.
#pragma once

#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/gdi/HVR_Color.h"
#include "lib/gui/HVF_Glyph.h"

// The viewport: the client, placed at an origin that is minus the scroll position.
class ContaineeFrameGlyph : public DrawableGlyph
{
public:
    explicit ContaineeFrameGlyph(Glyph* aClient);

    Glyph* GetClient() const { return Client; }
    const HVFPoint& GetClientOrigin() const { return ClientOrigin; }
    void SetClientPlacement(const HVFPoint& Origin, const HVFPoint& Extent);
    // Moves the client's origin without a layout: every box below the viewport moves by the difference.
    void ScrollClientTo(const HVFPoint& Origin);
    void SetBackgroundColor(HVRColor Color) { BackgroundColor = Color; }

    void ComputeDesiredSize() override;
    void Layout() override;
    void Draw(HVFCanvas& Canvas) override;

private:
    Glyph* Client;
    HVFPoint ClientOrigin;
    HVFPoint ClientExtent;
    HVRColor BackgroundColor;
};

class ScrollingContainerGlyph : public OrganizationalGlyph
{
public:
    // A line size of 0 takes 16 pixels on its axis. Policies are HVFScrollBarPolicy values; the frame style is a
    // canvas frame style; ScrollBarGap.X lies beside the vertical bar, ScrollBarGap.Y above the horizontal one.
    ScrollingContainerGlyph(Glyph* aClient, int LineSizeX, int LineSizeY, int aVerticalScrollBarMode,
                            int aHorizontalScrollBarMode, int aFrameStyle, const HVFPoint& aScrollBarGap);

    // The smallest viewport the container asks for: a tenth of the work area.
    virtual HVFPoint GetMinimumViewportSize();

    Glyph* GetClient() const { return ContaineeFrame->GetClient(); }
    ContaineeFrameGlyph* GetContaineeFrame() const { return ContaineeFrame; }
    VerticalScrollBarGlyph* GetVerticalScrollBar() const { return VerticalScrollBar; }
    HorizontalScrollBarGlyph* GetHorizontalScrollBar() const { return HorizontalScrollBar; }
    // The viewport's colour; the gaps beside the bars keep theirs.
    void SetBackgroundColor(HVRColor Color);
    // Takes effect at the next layout and paint.
    void SetFrameStyle(int Style) { FrameStyle = Style; }
    void SetLayoutRootMode(bool Mode) { LayoutRootMode = Mode; }
    // Minus the scroll position.
    HVFPoint GetClientOrigin() const { return ContaineeFrame->GetClientOrigin(); }
    HVFPoint GetViewportSize() const { return ContaineeFrame->GetBoundingBox().Extent; }
    // Scrolls by the least amount that shows the rectangle (client-local); its top-left corner wins when it is
    // larger than the viewport.
    void MakeRectangleVisible(const HVFRectangle& R);
    // Scrolls a descendant's box, grown by the margins, into view ("IsIndirectParentOf (this, aChildGlyph)").
    void MakeChildVisible(Glyph* aChildGlyph, int MarginX, int MarginY);

    void ComputeDesiredSize() override;
    void Layout() override;
    bool IsLayoutRoot() override { return LayoutRootMode; }
    void Draw(HVFCanvas& Canvas) override;
    void MakeDescendantVisible(Glyph* aDescendant) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    // The mouse wheel scrolls by lines, vertically when the vertical bar shows, else horizontally; only what no
    // glyph inside took.
    void HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase) override;

private:
    bool IsVerticalBarShown() const;
    bool IsHorizontalBarShown() const;

    ContaineeFrameGlyph* ContaineeFrame;
    HVFPoint LineSize;
    VerticalScrollBarGlyph* VerticalScrollBar;
    HorizontalScrollBarGlyph* HorizontalScrollBar;
    int VerticalScrollBarMode;
    int HorizontalScrollBarMode;
    int FrameStyle;
    HVFPoint ScrollBarGap;
    HVRColor BackgroundColor;
    bool LayoutRootMode = true;
};

// The container scrolled by one of its bars.
class HVFScrollingContainerScrollNotificationMessage : public HVFNotificationMessage
{
public:
    explicit HVFScrollingContainerScrollNotificationMessage(ScrollingContainerGlyph* aContainer)
        : Container(aContainer)
    {
    }
    ScrollingContainerGlyph* GetContainer() const { return Container; }

private:
    ScrollingContainerGlyph* Container;
};
