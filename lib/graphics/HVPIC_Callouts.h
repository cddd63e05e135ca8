// Callouts: a label box placed near a point of a picture. A leader line leaves the point in some direction and at
// some distance, and the box hangs off the leader's end on the side the leader points to. Candidate placements are
// scored by a cost object (how much the box and the leader would cover what is already drawn, say) and the
// cheapest is kept; earlier candidates win ties. A two-leg leader path can also be traced on a turtle cursor.
// Canvas millimetres with Y up; angles in degrees counter-clockwise from +X.
#pragma once

#include "lib/graphics/HVCG_Polygon.h"
#include "lib/graphics/HVCG_TurtleCursor.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_PointsAndRectangles.h"

#include <cstdint>

class HVPICCanvas;

// The candidate leader angles and distances.
struct HVPICCalloutComputeBestRelativeLocationOptionsType
{
    HVAutosizeArray<double> Angles;
    int32_t NumAngles = 0;
    HVAutosizeArray<double> Distances;
    int32_t NumDistances = 0;

    void AddAngle(double Angle) { Angles[NumAngles++] = Angle; }
    void AddDistance(double Distance) { Distances[NumDistances++] = Distance; }

    // Angles 0, 180, 270, 90, 45, 315, 135, 225 and distances 5, 10, 20, 30, 40 mm.
    static const HVPICCalloutComputeBestRelativeLocationOptionsType& GetDefault();
};

// What a placement costs; smaller is better.
class CalloutPlacementCost
{
public:
    virtual ~CalloutPlacementCost() = default;
    // The cost of covering an area (canvas millimetres).
    virtual double ComputeCost(const HVCGPolygon& Area) = 0;
    // The canvas drawn on: its current line width sizes the leader.
    virtual HVPICCanvas& GetCanvas() = 0;
};

// The best placement so far and its cost, which the caller initialises (to a very large value, say).
struct HVPICCalloutBestPlacement
{
    double LeaderAngle = 0;
    double LeaderDistance = 0;
    int32_t Octant = 0;
    double BestCost = 0;
};

// The shape of a traced leader: a first leg of Leg1Length at ReverseAngle degrees off the reverse of the starting
// heading, and a second leg at LeaderAngle degrees off the starting heading.
struct HVPICCalloutStyle
{
    double Leg1Length = 5.0;
    double LeaderAngle = 35.0;
    double ReverseAngle = 15.0;
    int32_t Kind = 2;   // kept with the record; nothing here reads it

    static const HVPICCalloutStyle& GetDefault();
};

// The side of the box that faces back to the point, 0 to 7: 0 for a leader pointing west, going round clockwise
// (1 south-west, 2 south, ..., 7 north-west). A direction halfway between two takes the clockwise one.
int32_t HVPICCalloutGetOctant(double LeaderAngle);
// The box's origin relative to the leader's end for a box of that size.
HVPoint2DDouble HVPICCalloutGetBoxOffset(int32_t Octant, double Width, double Height);
// The box's closed outline.
HVCGPolygon HVPICCalloutGetBox(HVPoint2DDouble Point, double LeaderAngle, double LeaderDistance, double Width,
                               double Height, int32_t Octant);
// The cost of the box, and of the leader strip from 2.125 mm out to the leader's end when the leader is longer than
// 3 mm (as wide as the canvas's line width, at least 0.1 mm).
double HVPICCalloutComputeCost(HVPoint2DDouble Point, double LeaderAngle, double LeaderDistance, double Width,
                               double Height, int32_t Octant, CalloutPlacementCost& Cost);
// Scores one candidate and keeps it when it costs less than the best by more than 1e-10.
void HVPICCalloutTryRelativeLocation(HVPoint2DDouble Point, double LeaderAngle, double LeaderDistance, double Width,
                                     double Height, CalloutPlacementCost& Cost, HVPICCalloutBestPlacement& Best);
// Tries every candidate, the angles in their order at each distance in its order, so that the nearest placements
// come first.
void HVPICCalloutComputeBestRelativeLocation(HVPoint2DDouble Point, double Width, double Height,
                                             CalloutPlacementCost& Cost,
                                             const HVPICCalloutComputeBestRelativeLocationOptionsType& Options,
                                             HVPICCalloutBestPlacement& Best);

// Traces the two legs of a leader from the turtle's position with the pen down, Side +1 turning right first and
// -1 left; the turtle ends where it started, heading as it did, with the pen up.
void HVPICCalloutTraceLeader(HVCGTurtleCursor& Turtle, const HVPICCalloutStyle& Style, double Length, double Side);
