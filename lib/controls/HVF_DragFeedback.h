// Drag feedback: the picture a running drag shows on the screen (a dotted bar for a splitter, a dotted frame for a
// moved or sized box, a frame round a drop target), as an ordered list of shapes in screen coordinates. Every
// shape inverts the pixels it covers, so drawing the same picture twice restores the screen exactly; a drag draws
// its picture once to show it and once more to take it away, and compares pictures to redraw only on a change.
#pragma once

#include "lib/gui/HVF_Geometry.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_Win32.h"

#include <memory>

// One shape of a feedback picture.
class HVFDragOperationDrawingComponent
{
public:
    virtual ~HVFDragOperationDrawingComponent();

    // Inverts the shape onto the device context.
    virtual void Draw(HDC DC) = 0;
    virtual bool IsEqual(const HVFDragOperationDrawingComponent& Other) const = 0;
    // Writes the shape's screen bounding box into Box; shapes that cover no pixels of their own leave it as it is.
    virtual void GetBoundingBox(HVFRectangle& Box) const;
};

// A rectangle inverted through the fine light-grey checkerboard: every other pixel flips, giving the dotted look.
class HVFFillDottedAreaDrawingComponent : public HVFDragOperationDrawingComponent
{
public:
    HVFFillDottedAreaDrawingComponent(long aX, long aY, long aWidth, long aHeight);

    void Draw(HDC DC) override;
    bool IsEqual(const HVFDragOperationDrawingComponent& Other) const override;
    void GetBoundingBox(HVFRectangle& Box) const override;

private:
    long X, Y, Width, Height;
};

// A light-grey line drawn with an XOR pen.
class HVFDrawLineDrawingComponent : public HVFDragOperationDrawingComponent
{
public:
    HVFDrawLineDrawingComponent(long aX1, long aY1, long aX2, long aY2, long aWidth);

    void Draw(HDC DC) override;
    bool IsEqual(const HVFDragOperationDrawingComponent& Other) const override;
    // The box between the end points grown by the pen width on every side.
    void GetBoundingBox(HVFRectangle& Box) const override;

private:
    long X1, Y1, X2, Y2, Width;
};

// Clips every later shape of the same picture to the rectangle; draws nothing itself.
class HVFClipDrawingComponent : public HVFDragOperationDrawingComponent
{
public:
    HVFClipDrawingComponent(long aX, long aY, long aWidth, long aHeight);

    void Draw(HDC DC) override;
    bool IsEqual(const HVFDragOperationDrawingComponent& Other) const override;

private:
    long X, Y, Width, Height;
};

class HVFDragOperationDrawingContext
{
public:
    HVFDragOperationDrawingContext() = default;
    HVFDragOperationDrawingContext(const HVFDragOperationDrawingContext&) = delete;
    HVFDragOperationDrawingContext& operator=(const HVFDragOperationDrawingContext&) = delete;
    virtual ~HVFDragOperationDrawingContext();

    void AddFillDottedArea(long X, long Y, long Width, long Height);
    void AddLine(long X1, long Y1, long X2, long Y2, long Width);
    // Clips only the shapes added after it.
    void AddClip(const HVFRectangle& R);
    // Four dotted bands inside R, TX wide at the sides and TY high at top and bottom: right, left, bottom, top.
    void AddDottedFrame(const HVFRectangle& R, long TX, long TY);
    void Clear();

    // Inverts every shape, in order, onto the screen.
    void Draw();
    // The union of the shapes' boxes; the no-box value (X = Y = -9999, extent 0, 0) when no shape has one.
    HVFRectangle GetBoundingBox() const;
    // Same number of shapes, each equal to the one at the same place.
    bool IsEqual(const HVFDragOperationDrawingContext& Other) const;
    bool operator==(const HVFDragOperationDrawingContext& Other) const { return IsEqual(Other); }
    bool operator!=(const HVFDragOperationDrawingContext& Other) const { return not IsEqual(Other); }

    // Inverts every shape onto DC, as Draw does onto the screen.
    void DrawOn(HDC DC);

private:
    void Add(std::unique_ptr<HVFDragOperationDrawingComponent> Component);

    // Owned.
    HVList<HVFDragOperationDrawingComponent*> Components;
};

// What a picture without shapes reports as its bounding box.
const HVFRectangle& HVFNoDragFeedbackBox();
