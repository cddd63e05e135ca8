#include "lib/gui/HVF_BoxLayout.h"

#include "lib/gui/HVF_Canvas.h"

#include <algorithm>

namespace {

// The desired size of a box that stacks its children along one axis. Along the axis the lengths add up, capped,
// with a separation after every child but the last whatever its length; across it the box is as large as its
// largest child and stretches only as far as its least stretchable one, but never below its natural.
struct StackedSize
{
    HVFCoordinate Natural = 0, Minimum = 0, Maximum = 0;
    HVFCoordinate CrossNatural = 0, CrossMinimum = 0, CrossMaximum = HVFUnboundedLength;
};

template <class AlongAxis, class AcrossAxis>
StackedSize StackChildren(const Glyph& Box, int Separation, AlongAxis Along, AcrossAxis Across)
{
    StackedSize Result;
    for (const Glyph* Child = Box.GetFirstChild(); Child; Child = Child->GetNextSibling())
    {
        const HVFDesiredSize& Size = Child->GetDesiredSize();
        if (Child != Box.GetFirstChild())
        {
            Result.Natural = HVFCappedSum(Result.Natural, Separation);
            Result.Minimum = HVFCappedSum(Result.Minimum, Separation);
            Result.Maximum = HVFCappedSum(Result.Maximum, Separation);
        }
        Result.Natural = HVFCappedSum(Result.Natural, Along(Size.Natural));
        Result.Minimum = HVFCappedSum(Result.Minimum, Along(Size.Minimum));
        Result.Maximum = HVFCappedSum(Result.Maximum, Along(Size.Maximum));
        Result.CrossNatural = std::max(Result.CrossNatural, Across(Size.Natural));
        Result.CrossMinimum = std::max(Result.CrossMinimum, Across(Size.Minimum));
        Result.CrossMaximum = std::min(Result.CrossMaximum, Across(Size.Maximum));
    }
    Result.CrossMaximum = std::max(Result.CrossMaximum, Result.CrossNatural);
    return Result;
}

HVFCoordinate XOf(const HVFPoint& P) { return P.X; }
HVFCoordinate YOf(const HVFPoint& P) { return P.Y; }

// The children's lengths along the axis and their maxima across it, shared out by the box's length; Place gets
// each child with its position and length along the axis and its offset and length across it.
template <class AlongAxis, class AcrossAxis, class PlaceFunction>
void LayOutStack(Glyph& Box, int Available, int CrossAvailable, int Alignment, int Separation, AlongAxis Along,
                 AcrossAxis Across, PlaceFunction Place)
{
    const int N = Box.CountNumberOfChildren();
    HVArray<long> Natural(N), Minimum(N), Maximum(N), CrossMaximum(N);
    int j = 0;
    for (const Glyph* Child = Box.GetFirstChild(); Child; Child = Child->GetNextSibling(), ++j)
    {
        const HVFDesiredSize& Size = Child->GetDesiredSize();
        Natural[j] = Along(Size.Natural);
        Minimum[j] = Along(Size.Minimum);
        Maximum[j] = Along(Size.Maximum);
        CrossMaximum[j] = Across(Size.Maximum);
    }
    HVArray<long> Position, Length, CrossOffset, CrossLength;
    HVFDistributeLengths(Available, CrossAvailable, N, Alignment, Separation, Natural, Minimum, Maximum,
                         CrossMaximum, Position, Length, CrossOffset, CrossLength);
    j = 0;
    for (Glyph* Child = Box.GetFirstChild(); Child; Child = Child->GetNextSibling(), ++j)
        Place(Child, Position[j], Length[j], CrossOffset[j], CrossLength[j]);
}

} // namespace

// ---- AlignmentGlyph ---------------------------------------------------------------------------------------------

AlignmentGlyph::~AlignmentGlyph() = default;

void AlignmentGlyph::Prepend(Glyph* aChild)
{
    AddChild(aChild, false);
}

void AlignmentGlyph::Append(Glyph* aChild)
{
    AddChild(aChild, true);
}

void AlignmentGlyph::InsertBefore(Glyph* aNewChild, Glyph* anExistingChild)
{
    InsertChildBefore(aNewChild, anExistingChild);
}

void AlignmentGlyph::InsertAfter(Glyph* aNewChild, Glyph* anExistingChild)
{
    InsertChildAfter(aNewChild, anExistingChild);
}

// ---- RowGlyph ---------------------------------------------------------------------------------------------------

RowGlyph::~RowGlyph() = default;

void RowGlyph::ComputeDesiredSize()
{
    const StackedSize S = StackChildren(*this, Separation, XOf, YOf);
    DesiredSize = HVFDesiredSize(HVFPoint(S.Natural, S.CrossNatural), HVFPoint(S.Minimum, S.CrossMinimum),
                                 HVFPoint(S.Maximum, S.CrossMaximum));
}

void RowGlyph::Layout()
{
    LayOutStack(*this, BoundingBox.Extent.X, BoundingBox.Extent.Y, Alignment, Separation, XOf, YOf,
                [this](Glyph* Child, long Position, long Length, long CrossOffset, long CrossLength) {
                    PlaceChild(Child, HVFRectangle(Position, CrossOffset, Length, CrossLength));
                });
}

// ---- ColumnGlyph ------------------------------------------------------------------------------------------------

ColumnGlyph::~ColumnGlyph() = default;

void ColumnGlyph::ComputeDesiredSize()
{
    const StackedSize S = StackChildren(*this, Separation, YOf, XOf);
    DesiredSize = HVFDesiredSize(HVFPoint(S.CrossNatural, S.Natural), HVFPoint(S.CrossMinimum, S.Minimum),
                                 HVFPoint(S.CrossMaximum, S.Maximum));
}

void ColumnGlyph::Layout()
{
    LayOutStack(*this, BoundingBox.Extent.Y, BoundingBox.Extent.X, Alignment, Separation, YOf, XOf,
                [this](Glyph* Child, long Position, long Length, long CrossOffset, long CrossLength) {
                    PlaceChild(Child, HVFRectangle(CrossOffset, Position, CrossLength, Length));
                });
}

void ColumnGlyph::DrawChildren(HVFCanvas& Canvas)
{
    if (not FirstChild)
        return;
    // The layout keeps the children in increasing Y order: skip those above the clip, stop at the first below.
    const HVFRectangle Clip = Canvas.GetClipBox(false);
    const HVFCoordinate ClipTop = Clip.Origin.Y;
    const HVFCoordinate ClipBottom = Clip.Origin.Y + Clip.Extent.Y;
    const bool OnFocusPath = Canvas.IsOnFocusPath();
    Glyph* Child = FirstChild;
    while (Child and Child->GetBoundingBox().Origin.Y + Child->GetBoundingBox().Extent.Y <= ClipTop)
        Child = Child->GetNextSibling();
    for (; Child and Child->GetBoundingBox().Origin.Y < ClipBottom; Child = Child->GetNextSibling())
    {
        Canvas.SetOnFocusPath(OnFocusPath and Child == FocusChild);
        Child->Paint(Canvas);
    }
    Canvas.SetOnFocusPath(OnFocusPath);
}
