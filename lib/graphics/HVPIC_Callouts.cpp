/*
 * Chooses where a label box goes by scoring combinations of leader angle and distance. For each
 * candidate the angle gives an octant, the octant fixes which part of the box touches the leader's
 * end, and the cost object rates the resulting box and leader strip. The running best is held by
 * the caller and updated in place. Tracing a leader on a turtle is separate from this search and
 * uses its own style record.
 */
#include "lib/graphics/HVPIC_Callouts.h"

#include "lib/graphics/HVPIC_Canvas.h"

#include "lib/core/HV_Numeric.h"

#include <algorithm>

namespace
{

// The leader strip starts this far out, clear of the point's own marker.
constexpr double LeaderStripStart = 2.125;

HVPICCalloutComputeBestRelativeLocationOptionsType MakeDefaultOptions()
{
    HVPICCalloutComputeBestRelativeLocationOptionsType Options;
    // The order is a preference: among equal costs at one distance, the earlier angle is kept.
    for (double Angle : {0, 180, 270, 90, 45, 315, 135, 225})
        Options.AddAngle(Angle);
    for (double Distance : {5, 10, 20, 30, 40})
        Options.AddDistance(Distance);
    return Options;
}

} // namespace

using CalloutOptions = HVPICCalloutComputeBestRelativeLocationOptionsType;

const CalloutOptions& CalloutOptions::GetDefault()
{
    // Built on the first call and shared by later ones.
    static const CalloutOptions DefaultOptions = MakeDefaultOptions();
    return DefaultOptions;
}

const HVPICCalloutStyle& HVPICCalloutStyle::GetDefault()
{
    static const HVPICCalloutStyle DefaultStyle;
    return DefaultStyle;
}

int32_t HVPICCalloutGetOctant(double LeaderAngle)
{
    double Back = NormalizeAngle(LeaderAngle + 180);
    // Directions just below 360 belong with those just above 0: a leader at 170 gives 350, then
    // -10, which rounds to octant 0.
    if (Back > 337.5)
        Back -= 360;
    const double Octant = Round(Back / 45);
    // An angle that is no number faces west.
    if (not(Octant >= 0))
        return 0;
    // A value of exactly 337.5 is not wrapped and gives 7.5, so the cap keeps the result a valid
    // octant if that rounds up.
    return static_cast<int32_t>(std::min(Octant, 7.0));
}

// With Y up, the offset leads to the box's lower left corner. Octant 4, a leader pointing east,
// gives (0, -H / 2): the middle of the box's left side touches the leader's end.
HVPoint2DDouble HVPICCalloutGetBoxOffset(int32_t Octant, double W, double H)
{
    switch (Octant)
    {
    case 0: return HVPoint2DDouble(-W, -H / 2);
    case 1: return HVPoint2DDouble(-W, -H);
    case 2: return HVPoint2DDouble(-W / 2, -H);
    case 3: return HVPoint2DDouble(0, -H);
    case 4: return HVPoint2DDouble(0, -H / 2);
    case 5: return HVPoint2DDouble(0, 0);
    case 6: return HVPoint2DDouble(-W / 2, 0);
    case 7: return HVPoint2DDouble(-W, 0);
    default: HVAssert(false); return HVPoint2DDouble(0, 0);
    }
}

HVCGPolygon HVPICCalloutGetBox(HVPoint2DDouble Point, double LeaderAngle, double LeaderDistance, double Width,
                               double Height, int32_t Octant)
{
    const double Radians = LeaderAngle * HVDegreesToRadians;
    const HVPoint2DDouble Offset = HVPICCalloutGetBoxOffset(Octant, Width, Height);
    // From point (0, 0) at angle 0 and distance 10, a 20 by 6 box in octant 4 has its origin at
    // (10, -3).
    return HVCGPolygon(HVRectangleDouble(Point.X + LeaderDistance * Cos(Radians) + Offset.X,
                                         Point.Y + LeaderDistance * Sin(Radians) + Offset.Y, Width, Height));
}

double HVPICCalloutComputeCost(HVPoint2DDouble Point, double LeaderAngle, double LeaderDistance, double Width,
                               double Height, int32_t Octant, CalloutPlacementCost& Cost)
{
    double Total = Cost.ComputeCost(HVPICCalloutGetBox(Point, LeaderAngle, LeaderDistance, Width, Height, Octant));
    // Short leaders are charged for the box alone. The limit lies above LeaderStripStart, so
    // StripLength is positive: a 5 mm leader has a strip of 2.875 mm.
    if (LeaderDistance > 3)
    {
        // The minimum gives the strip some area even when the line width is 0.
        const double StripWidth = std::max(Cost.GetCanvas().GetLineWidth(), 0.1);
        const double StripLength = LeaderDistance - LeaderStripStart;
        HVCGPolygonTurtleCursor Turtle(Point.X, Point.Y, LeaderAngle);
        // Moves out along the leader and half a width to its right before the pen is toggled, so
        // that the strip is centred on the leader. The two long sides and the far end are then
        // traced.
        Turtle.Forward(LeaderStripStart);
        Turtle.TurnRight(90, 0);
        Turtle.Forward(StripWidth / 2);
        Turtle.Turn(90, 0);
        Turtle.TogglePen();
        Turtle.Forward(StripLength);
        Turtle.Turn(90, 0);
        Turtle.Forward(StripWidth);
        Turtle.Turn(90, 0);
        Turtle.Forward(StripLength);
        Turtle.TogglePen();
        Total += Cost.ComputeCost(Turtle.GetPolygon());
    }
    return Total;
}

void HVPICCalloutTryRelativeLocation(HVPoint2DDouble Point, double LeaderAngle, double LeaderDistance, double Width,
                                     double Height, CalloutPlacementCost& Cost, HVPICCalloutBestPlacement& Best)
{
    const int32_t Octant = HVPICCalloutGetOctant(LeaderAngle);
    const double Candidate = HVPICCalloutComputeCost(Point, LeaderAngle, LeaderDistance, Width, Height, Octant, Cost);
    // The margin keeps rounding noise from replacing an earlier candidate of practically equal
    // cost. A cost that is no number fails the comparison and is never kept.
    if (Best.BestCost - 1e-10 > Candidate)
    {
        Best.LeaderAngle = LeaderAngle;
        Best.LeaderDistance = LeaderDistance;
        Best.Octant = Octant;
        Best.BestCost = Candidate;
    }
}

void HVPICCalloutComputeBestRelativeLocation(HVPoint2DDouble Point, double Width, double Height,
                                             CalloutPlacementCost& Cost,
                                             const HVPICCalloutComputeBestRelativeLocationOptionsType& Options,
                                             HVPICCalloutBestPlacement& Best)
{
    // Best is not reset here, so a search can go on from the result of an earlier one.
    for (int D = 0; D < Options.NumDistances; ++D)
        for (int A = 0; A < Options.NumAngles; ++A)
            HVPICCalloutTryRelativeLocation(Point, Options.Angles[A], Options.Distances[D], Width, Height, Cost,
                                            Best);
}

void HVPICCalloutTraceLeader(HVCGTurtleCursor& Turtle, const HVPICCalloutStyle& Style, double Length, double Side)
{
    // Saved because the two legs move and turn the turtle, and both are put back at the end.
    const HVPoint2DDouble Start = Turtle.GetLocation();
    const double Heading = Turtle.GetHeading();
    if (not Turtle.GetPenDown())
        Turtle.TogglePen();
    Turtle.TurnRight(Side * (180 - Style.ReverseAngle), 0);
    Turtle.Forward(Style.Leg1Length);
    // With the default style and Side 1 the turns are 165 and 160 degrees to the right, 325 in
    // all, so the second leg runs 35 degrees left of the starting heading. Side -1 mirrors this.
    Turtle.TurnRight(Side * (180 - Style.LeaderAngle + Style.ReverseAngle), 0);
    Turtle.Forward(Length);
    // The pen is raised before the turtle is put back, so the return is not made with the pen
    // down.
    if (Turtle.GetPenDown())
        Turtle.TogglePen();
    Turtle.SetLocation(Start.X, Start.Y);
    Turtle.TurnTo(Heading, 0);
}
