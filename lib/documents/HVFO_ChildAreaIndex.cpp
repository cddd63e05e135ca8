#include "lib/documents/HVFO_ChildAreaIndex.h"

#include "lib/documents/HVFO_ContentArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

HVFO_ChildAreaIndex::HVFO_ChildAreaIndex(const HVFO_ContentArea& Parent)
{
    for (const HVFO_ContentArea* Child = Parent.GetFirstChild(); Child; Child = Child->NextSibling)
        Children.push_back(Child);
    const size_t Count = Children.size();
    HighestTopSoFar.resize(Count);
    LowestBottomFromHere.resize(Count);
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    // A child whose edges are not numbers is never left out: the canvas's own test decides about it.
    auto Edges = [&](size_t Index, double& Bottom, double& Top) {
        const HVRectangleDouble& Area = Children[Index]->GetArea();
        Bottom = Area.Origin.Y;
        Top = Area.Origin.Y + Area.Extent.Y;
        if (std::isnan(Bottom) or std::isnan(Top))
        {
            Bottom = -Infinity;
            Top = Infinity;
        }
    };
    double Highest = -Infinity;
    for (size_t Index = 0; Index < Count; ++Index)
    {
        double Bottom, Top;
        Edges(Index, Bottom, Top);
        Highest = std::max(Highest, Top);
        HighestTopSoFar[Index] = Highest;
        if (std::isfinite(Bottom))
            Magnitude = std::max(Magnitude, std::fabs(Bottom));
        if (std::isfinite(Top))
            Magnitude = std::max(Magnitude, std::fabs(Top));
    }
    double Lowest = Infinity;
    for (size_t Index = Count; Index-- > 0;)
    {
        double Bottom, Top;
        Edges(Index, Bottom, Top);
        Lowest = std::min(Lowest, Bottom);
        LowestBottomFromHere[Index] = Lowest;
    }
}

HVFO_ChildAreaIndex::Run HVFO_ChildAreaIndex::FindChildrenBetween(double Low, double High) const
{
    if (std::isnan(Low) or std::isnan(High))
        return {0, Children.size()};
    // Both sequences only grow along the list: each ends the run on one side with one binary search.
    const auto First = std::partition_point(HighestTopSoFar.begin(), HighestTopSoFar.end(),
                                            [Low](double Top) { return Top <= Low; });
    const auto Last = std::partition_point(LowestBottomFromHere.begin(), LowestBottomFromHere.end(),
                                           [High](double Bottom) { return Bottom < High; });
    const size_t Begin = First - HighestTopSoFar.begin();
    const size_t End = Last - LowestBottomFromHere.begin();
    return {Begin, std::max(Begin, End)};
}

bool HVFO_ChildAreaIndex::IsCurrent(const HVFO_ContentArea& Parent) const
{
    return not Children.empty() and Children.front() == Parent.GetFirstChild();
}

double HVFO_ChildAreaIndex::GetRoundingMargin(double Offset, double CanvasHeight) const
{
    // A few additions of doubles: each rounds by far less than a billionth of the largest term.
    return 1e-9 * (1 + Magnitude + std::fabs(Offset) + std::fabs(CanvasHeight));
}
