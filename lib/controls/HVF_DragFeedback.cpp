/*
 * Builds a picture from shapes kept in a list and paints it by XORing pixels, so a second
 * identical pass takes it off again. The Add methods append heap-allocated shapes that the context
 * owns until Clear or its destructor deletes them. Drawing walks the list in insertion order on
 * one device context, which matters because a clip shape narrows everything drawn after it. The
 * bounding box and equality queries walk the same list and leave it unchanged.
 */
#include "lib/controls/HVF_DragFeedback.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF FeedbackGrey = RGB(0xC0, 0xC0, 0xC0);
// Marks a box as absent. Only the X of a box is tested against it, so it must stay outside the
// coordinates real shapes use.
constexpr long NoBoxCoordinate = -9999;

} // namespace

const HVFRectangle& HVFNoDragFeedbackBox()
{
    static const HVFRectangle NoBox(NoBoxCoordinate, NoBoxCoordinate, 0, 0);
    return NoBox;
}

// ---- Components ---------------------------------------------------------------------------------------------

HVFDragOperationDrawingComponent::~HVFDragOperationDrawingComponent() = default;

// Leaving Box untouched is how a shape says it has no box: the context passes in the no-box value
// and looks for it afterwards.
void HVFDragOperationDrawingComponent::GetBoundingBox(HVFRectangle&) const {}

HVFFillDottedAreaDrawingComponent::HVFFillDottedAreaDrawingComponent(long aX, long aY, long aWidth, long aHeight)
    : X(aX), Y(aY), Width(aWidth), Height(aHeight)
{
}

void HVFFillDottedAreaDrawingComponent::Draw(HDC DC)
{
    // No GDI object outlives one drawing: the pattern is loaded and its brush made anew each time.
    const HBITMAP Pattern =
        HVLOW_WINUSER::LoadBitmap(HVLOW_WIN_GetProgramInstanceHandle(), "HVF_FineCheckerboardBitmap_BlackOnLightGray");
    const HBRUSH Brush = HVLOW_WINGDI::CreatePatternBrush(Pattern);
    const HGDIOBJ OldBrush = HVLOW_WINGDI::SelectObject(DC, Brush);
    // PATINVERT XORs the brush with the screen: black pattern pixels change nothing, grey ones
    // flip bits that a second call flips back.
    HVLOW_WINGDI::PatBlt(DC, X, Y, Width, Height, PATINVERT);
    // The brush has to leave the device context first, because GDI does not delete a selected
    // object.
    HVLOW_WINGDI::SelectObject(DC, OldBrush);
    HVLOW_WINGDI::DeleteObject(Brush);
    HVLOW_WINGDI::DeleteObject(Pattern);
}

bool HVFFillDottedAreaDrawingComponent::IsEqual(const HVFDragOperationDrawingComponent& Other) const
{
    const auto* Area = dynamic_cast<const HVFFillDottedAreaDrawingComponent*>(&Other);
    return Area and Area->X == X and Area->Y == Y and Area->Width == Width and Area->Height == Height;
}

void HVFFillDottedAreaDrawingComponent::GetBoundingBox(HVFRectangle& Box) const
{
    Box = HVFRectangle(X, Y, Width, Height);
}

HVFDrawLineDrawingComponent::HVFDrawLineDrawingComponent(long aX1, long aY1, long aX2, long aY2, long aWidth)
    : X1(aX1), Y1(aY1), X2(aX2), Y2(aY2), Width(aWidth)
{
}

void HVFDrawLineDrawingComponent::Draw(HDC DC)
{
    // The mode stays set on the device context afterwards; dotted areas are unaffected, since
    // PatBlt takes its own raster operation.
    HVLOW_WINGDI::SetROP2(DC, R2_XORPEN);
    const HPEN Pen = HVLOW_WINGDI::CreatePen(PS_SOLID, Width, FeedbackGrey);
    const HGDIOBJ OldPen = HVLOW_WINGDI::SelectObject(DC, Pen);
    HVLOW_WINGDI::MoveToEx(DC, X1, Y1, nullptr);
    HVLOW_WINGDI::LineTo(DC, X2, Y2);
    HVLOW_WINGDI::SelectObject(DC, OldPen);
    HVLOW_WINGDI::DeleteObject(Pen);
}

bool HVFDrawLineDrawingComponent::IsEqual(const HVFDragOperationDrawingComponent& Other) const
{
    const auto* Line = dynamic_cast<const HVFDrawLineDrawingComponent*>(&Other);
    return Line and Line->X1 == X1 and Line->Y1 == Y1 and Line->X2 == X2 and Line->Y2 == Y2 and
           Line->Width == Width;
}

void HVFDrawLineDrawingComponent::GetBoundingBox(HVFRectangle& Box) const
{
    // The end points may come in either order. A line from (50, 10) to (20, 10) of width 4 gives
    // origin (20, 10) and extent (30, 0), which the inflation turns into origin (16, 6) and extent
    // (38, 8).
    Box = HVFRectangle(std::min(X1, X2), std::min(Y1, Y2), std::labs(X2 - X1), std::labs(Y2 - Y1));
    Box.Inflate(Width);
}

HVFClipDrawingComponent::HVFClipDrawingComponent(long aX, long aY, long aWidth, long aHeight)
    : X(aX), Y(aY), Width(aWidth), Height(aHeight)
{
}

void HVFClipDrawingComponent::Draw(HDC DC)
{
    // The right and bottom edges are exclusive, so X = 10 and Width = 5 keep columns 10 to 14. A
    // further clip can only narrow the region, never widen it.
    HVLOW_WINGDI::IntersectClipRect(DC, X, Y, X + Width, Y + Height);
}

bool HVFClipDrawingComponent::IsEqual(const HVFDragOperationDrawingComponent& Other) const
{
    const auto* Clip = dynamic_cast<const HVFClipDrawingComponent*>(&Other);
    return Clip and Clip->X == X and Clip->Y == Y and Clip->Width == Width and Clip->Height == Height;
}

// ---- Context ------------------------------------------------------------------------------------------------

HVFDragOperationDrawingContext::~HVFDragOperationDrawingContext()
{
    Clear();
}

void HVFDragOperationDrawingContext::Add(std::unique_ptr<HVFDragOperationDrawingComponent> Component)
{
    // Ownership is given up only after the append, so a throwing append still frees the shape.
    Components.Append(Component.get());
    Component.release();
}

void HVFDragOperationDrawingContext::AddFillDottedArea(long X, long Y, long Width, long Height)
{
    Add(std::make_unique<HVFFillDottedAreaDrawingComponent>(X, Y, Width, Height));
}

void HVFDragOperationDrawingContext::AddLine(long X1, long Y1, long X2, long Y2, long Width)
{
    Add(std::make_unique<HVFDrawLineDrawingComponent>(X1, Y1, X2, Y2, Width));
}

void HVFDragOperationDrawingContext::AddClip(const HVFRectangle& R)
{
    Add(std::make_unique<HVFClipDrawingComponent>(R.Origin.X, R.Origin.Y, R.Extent.X, R.Extent.Y));
}

void HVFDragOperationDrawingContext::AddDottedFrame(const HVFRectangle& R, long TX, long TY)
{
    // The top and bottom bands fit between the side bands, because a corner covered twice would be
    // inverted back. For a 100 by 50 frame at (0, 0) with TX = 4 and TY = 3, the sides start at x
    // = 96 and x = 0, and the other two are 92 wide from x = 4, at y = 47 and y = 0.
    const long InnerWidth = std::max(0L, R.Extent.X - 2 * TX);
    AddFillDottedArea(R.Origin.X + R.Extent.X - TX, R.Origin.Y, TX, R.Extent.Y);
    AddFillDottedArea(R.Origin.X, R.Origin.Y, TX, R.Extent.Y);
    AddFillDottedArea(R.Origin.X + TX, R.Origin.Y + R.Extent.Y - TY, InnerWidth, TY);
    AddFillDottedArea(R.Origin.X + TX, R.Origin.Y, InnerWidth, TY);
}

void HVFDragOperationDrawingContext::Clear()
{
    while (not Components.IsEmpty())
    {
        delete Components.GetFirst();
        Components.RemoveFirst();
    }
}

void HVFDragOperationDrawingContext::Draw()
{
    // A new device context for each pass starts without the clips of the previous one, so showing
    // and removing cover the same pixels.
    const HDC ScreenDC = HVLOW_WINGDI::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const auto Delete = HVOnScopeExit([ScreenDC] { HVLOW_WINGDI::DeleteDC(ScreenDC); });
    DrawOn(ScreenDC);
}

void HVFDragOperationDrawingContext::DrawOn(HDC DC)
{
    for (HVReadOnlyIterator<HVFDragOperationDrawingComponent*> It = Components.GetReadOnlyIterator(); It.IsValid();
         It.Advance())
        (*It)->Draw(DC);
}

HVFRectangle HVFDragOperationDrawingContext::GetBoundingBox() const
{
    // Clips do not shrink the result, so it can be larger than what is visible.
    HVFRectangle Union = HVFNoDragFeedbackBox();
    bool AnyBox = false;
    for (HVReadOnlyIterator<HVFDragOperationDrawingComponent*> It = Components.GetReadOnlyIterator(); It.IsValid();
         It.Advance())
    {
        // Reset for each shape, so that one without a box is not credited with its predecessor's.
        HVFRectangle Box = HVFNoDragFeedbackBox();
        (*It)->GetBoundingBox(Box);
        if (Box.Origin.X == NoBoxCoordinate)
            continue;
        // The first real box replaces the no-box value; a union with it would stretch the result
        // to -9999.
        Union = AnyBox ? HVFRectangle::GetUnion(Union, Box) : Box;
        AnyBox = true;
    }
    return Union;
}

bool HVFDragOperationDrawingContext::IsEqual(const HVFDragOperationDrawingContext& Other) const
{
    // Equal counts let the loop below test only one iterator while advancing both.
    if (Components.CountElements() != Other.Components.CountElements())
        return false;
    HVReadOnlyIterator<HVFDragOperationDrawingComponent*> Theirs = Other.Components.GetReadOnlyIterator();
    for (HVReadOnlyIterator<HVFDragOperationDrawingComponent*> Mine = Components.GetReadOnlyIterator();
         Mine.IsValid(); Mine.Advance(), Theirs.Advance())
        if (not(*Mine)->IsEqual(**Theirs))
            return false;
    return true;
}
