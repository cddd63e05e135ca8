// HVFO_ChildAreaIndex: finds, among the many children of a content area, those that a horizontal band can meet,
// without a walk over all of them. A long one-page document holds its rows and paragraphs as thousands of children
// of one area; a repaint shows a few of them, and visiting every child costs more than drawing the few.
//
// The children stay in their list order (the order they are drawn in); the index narrows that order to a run
// [Begin, End) outside which no child reaches into the band. Strips cut from the top lie in list order from the
// bottom up, so the run holds little more than the children that do meet the band; children in any other order
// make the run longer, never wrong. Children are only ever added at the front of the list: a new first child makes
// an index stale.
#pragma once

#include <cstddef>
#include <vector>

class HVFO_ContentArea;

class HVFO_ChildAreaIndex
{
public:
    // Takes the children of Parent in list order.
    explicit HVFO_ChildAreaIndex(const HVFO_ContentArea& Parent);

    struct Run
    {
        size_t Begin;
        size_t End;
    };
    // The run of children (in list order) outside which every child lies wholly at or below Low (its top edge
    // <= Low) or wholly at or above High (its lower edge >= High). Low and High are in the parent's coordinates.
    Run FindChildrenBetween(double Low, double High) const;

    // A margin that covers the rounding of the sums that place the children on a canvas at Offset with a canvas
    // height of CanvasHeight: a band widened by it keeps every child that such sums could show.
    double GetRoundingMargin(double Offset, double CanvasHeight) const;

    // Whether the index still holds every child of Parent.
    bool IsCurrent(const HVFO_ContentArea& Parent) const;

    size_t GetCount() const { return Children.size(); }
    const HVFO_ContentArea& operator[](size_t Index) const { return *Children[Index]; }

private:
    std::vector<const HVFO_ContentArea*> Children;
    // The highest top edge of the children from the first up to each.
    std::vector<double> HighestTopSoFar;
    // The lowest lower edge of the children from each on to the last.
    std::vector<double> LowestBottomFromHere;
    // The largest magnitude of any edge.
    double Magnitude = 0;
};
