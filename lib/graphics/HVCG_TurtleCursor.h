// Turtle cursors: a position, a heading and a pen, moved forward and turned on the spot or along circular arcs.
// A subclass hears of every piece of path drawn; the polygon turtle cursor collects it as an HVCGPolygon.
#pragma once

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/graphics/HVCG_Polygon.h"

class HVCGTurtleCursor
{
public:
    // No BeginPath is sent even when PenDown is true.
    HVCGTurtleCursor(double X, double Y, double Heading, bool PenDown);
    virtual ~HVCGTurtleCursor() = default;

    // Path notifications; the base bodies check the pen state, and ArcTo emits the arc as LineTo calls.
    virtual void BeginPath(double X, double Y);
    virtual void LineTo(double X, double Y);
    // Angles in degrees.
    virtual void ArcTo(double CenterX, double CenterY, double Radius, double StartAngle, double SweepAngle);
    virtual void EndPath();

    void TogglePen();
    void SetLocation(double X, double Y);
    void Forward(double Distance);
    // Turns left (counter-clockwise) by Angle degrees; a negative Angle turns right. Radius 0 turns on the
    // spot, a positive Radius drives along an arc.
    void Turn(double Angle, double Radius);
    void TurnRight(double Angle, double Radius);
    // Turns the shorter way to the heading.
    void TurnTo(double Heading, double Radius);
    void TurnToward(double X, double Y, double Radius);

    const HVPoint2DDouble& GetLocation() const { return CurrentLocation; }
    double GetHeading() const { return Heading; }
    bool GetPenDown() const { return PenDown; }

protected:
    HVPoint2DDouble CurrentLocation;
    double Heading;
    bool PenDown;
    double ArcStepLength = 1.0;   // arcs of smaller radius are drawn as straight lines
    double ArcStepAngle = 3.0;    // degrees
};

// Collects each pen-down stretch as one closed segment of a polygon.
class HVCGPolygonTurtleCursor : public HVCGTurtleCursor
{
public:
    HVCGPolygonTurtleCursor(double X, double Y, double Heading);
    ~HVCGPolygonTurtleCursor() override;

    void BeginPath(double X, double Y) override;
    void LineTo(double X, double Y) override;
    void EndPath() override;

    // Lifts the pen first when it is down, which ends the current segment.
    const HVCGPolygon& GetPolygon();

private:
    HVCGPolygon Polygon;
};
