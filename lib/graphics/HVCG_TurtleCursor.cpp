/*
 * Turns pen and movement commands into path notifications. Straight moves, and turns with a
 * positive radius, update CurrentLocation first and then, with the pen down, send LineTo or ArcTo;
 * a turn changes Heading last. TogglePen brackets these calls with BeginPath and EndPath. The
 * polygon cursor overrides BeginPath, LineTo and EndPath but keeps the base ArcTo, whose steps
 * reach it through LineTo.
 */
#include "lib/graphics/HVCG_TurtleCursor.h"

#include "lib/core/HV_Numeric.h"

#include <algorithm>

HVCGTurtleCursor::HVCGTurtleCursor(double X, double Y, double aHeading, bool aPenDown)
    : CurrentLocation(X, Y), Heading(NormalizeAngle(aHeading)), PenDown(aPenDown)
{
}

void HVCGTurtleCursor::BeginPath(double, double)
{
    HVAssert(not PenDown);
}

void HVCGTurtleCursor::LineTo(double, double)
{
    HVAssert(PenDown);
}

void HVCGTurtleCursor::ArcTo(double CenterX, double CenterY, double Radius, double StartAngle, double SweepAngle)
{
    HVAssert(PenDown);
    if (SweepAngle == 0)
        return;
    // The coarser of ArcStepAngle degrees and ArcStepLength of arc per step.
    const int n = static_cast<int>(std::min(Ceiling(Abs(SweepAngle) / ArcStepAngle),
                                            Ceiling(Abs(SweepAngle * HVDegreesToRadians) * Radius / ArcStepLength)));
    // With the default steps, a 90 degree sweep gives min(30, 16) = 16 lines at radius 10 and
    // min(30, 158) = 30 at radius 100. The start point is not sent; i == n lands on the end of the
    // sweep.
    for (int i = 1; i <= n; ++i)
    {
        const double a = (StartAngle + i * SweepAngle / n) * HVDegreesToRadians;
        LineTo(CenterX + Radius * Cos(a), CenterY + Radius * Sin(a));
    }
}

void HVCGTurtleCursor::EndPath()
{
    HVAssert(PenDown);
}

void HVCGTurtleCursor::TogglePen()
{
    // PenDown changes only after the notification, because BeginPath asserts that the pen is up
    // and EndPath that it is down.
    if (PenDown)
    {
        EndPath();
        PenDown = false;
    }
    else
    {
        BeginPath(CurrentLocation.X, CurrentLocation.Y);
        PenDown = true;
    }
}

void HVCGTurtleCursor::SetLocation(double X, double Y)
{
    CurrentLocation = HVPoint2DDouble(X, Y);
    if (PenDown)
        LineTo(X, Y);
}

void HVCGTurtleCursor::Forward(double Distance)
{
    const double Radians = Heading * HVDegreesToRadians;
    SetLocation(CurrentLocation.X + Distance * Cos(Radians), CurrentLocation.Y + Distance * Sin(Radians));
}

void HVCGTurtleCursor::Turn(double Angle, double Radius)
{
    if (Angle < 0)
    {
        TurnRight(-Angle, Radius);
        return;
    }
    HVAssert(Radius >= 0);
    if (Radius > 0)
    {
        // The centre lies Radius to the left, so seen from it the cursor starts at Heading - 90
        // and ends Angle further on. From (0, 0) at heading 0, a turn of 90 with radius 10 has its
        // centre at (0, 10) and ends at (10, 10).
        const double ToCenter = (Heading + 90) * HVDegreesToRadians;
        const double CX = CurrentLocation.X + Radius * Cos(ToCenter);
        const double CY = CurrentLocation.Y + Radius * Sin(ToCenter);
        const double ToEnd = (Heading + Angle - 90) * HVDegreesToRadians;
        CurrentLocation = HVPoint2DDouble(CX + Radius * Cos(ToEnd), CY + Radius * Sin(ToEnd));
        if (PenDown)
        {
            if (Radius >= ArcStepLength)
                ArcTo(CX, CY, Radius, Heading - 90, Angle);
            else
                LineTo(CurrentLocation.X, CurrentLocation.Y);
        }
    }
    Heading = NormalizeAngle(Heading + Angle);
}

void HVCGTurtleCursor::TurnRight(double Angle, double Radius)
{
    if (Angle < 0)
    {
        Turn(-Angle, Radius);
        return;
    }
    HVAssert(Radius >= 0);
    if (Radius > 0)
    {
        // The mirror image of Turn: the centre is to the right, the cursor starts at Heading + 90
        // seen from it, and the sweep is passed on negative.
        const double ToCenter = (Heading - 90) * HVDegreesToRadians;
        const double CX = CurrentLocation.X + Radius * Cos(ToCenter);
        const double CY = CurrentLocation.Y + Radius * Sin(ToCenter);
        const double ToEnd = (Heading - Angle + 90) * HVDegreesToRadians;
        CurrentLocation = HVPoint2DDouble(CX + Radius * Cos(ToEnd), CY + Radius * Sin(ToEnd));
        if (PenDown)
        {
            if (Radius >= ArcStepLength)
                ArcTo(CX, CY, Radius, Heading + 90, -Angle);
            else
                LineTo(CurrentLocation.X, CurrentLocation.Y);
        }
    }
    Heading = NormalizeAngle(Heading - Angle);
}

void HVCGTurtleCursor::TurnTo(double aHeading, double Radius)
{
    const double h = NormalizeAngle(aHeading);
    if (h == Heading)
        return;
    // A difference of -340 becomes 20, a short left turn. Exactly 180 or -180 is kept, so its sign
    // picks the side.
    double DeltaHeading = h - Heading;
    if (DeltaHeading > 180)
        DeltaHeading -= 360;
    else if (DeltaHeading < -180)
        DeltaHeading += 360;
    HVAssert(Abs (DeltaHeading) <= 180.000001);
    if (DeltaHeading >= 0)
        Turn(DeltaHeading, Radius);
    else
        TurnRight(-DeltaHeading, Radius);
}

void HVCGTurtleCursor::TurnToward(double X, double Y, double Radius)
{
    const HVPoint2DDouble P(X, Y);
    HVAssert(P != CurrentLocation);
    TurnTo(ArcTan2(Y - CurrentLocation.Y, X - CurrentLocation.X) * HVRadiansToDegrees, Radius);
}

HVCGPolygonTurtleCursor::HVCGPolygonTurtleCursor(double X, double Y, double aHeading)
    : HVCGTurtleCursor(X, Y, aHeading, false), Polygon(HVCGLine::DefaultInitialCapacity)
{
}

HVCGPolygonTurtleCursor::~HVCGPolygonTurtleCursor()
{
    // The segment must be ended here, while the EndPath override and Polygon still exist; the base
    // destructor could no longer reach them.
    if (PenDown)
        TogglePen();
}

void HVCGPolygonTurtleCursor::BeginPath(double X, double Y)
{
    HVAssert(not GetPenDown());
    Polygon.BeginSegment();
    Polygon.AddPoint(X, Y);
}

void HVCGPolygonTurtleCursor::LineTo(double X, double Y)
{
    HVAssert(GetPenDown());
    Polygon.AddPoint(X, Y);
}

void HVCGPolygonTurtleCursor::EndPath()
{
    HVAssert(GetPenDown());
    Polygon.CloseSegment();
    Polygon.EndSegment();
}

const HVCGPolygon& HVCGPolygonTurtleCursor::GetPolygon()
{
    if (PenDown)
        TogglePen();
    return Polygon;
}
