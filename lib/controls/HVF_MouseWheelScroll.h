// Autoscroll with the pressed wheel button. A text editor, a list or the document display that gets a middle
// press runs a drag that shows an origin marker where the press happened, shows an arrow cursor pointing from the
// marker to the pointer, and every 50 ms tells its client by how much to scroll. The speed is 0 within 12 pixels
// of the marker, the minimum speed just outside, and grows exponentially to the maximum speed at 256 pixels.
// Released near where it was pressed, the autoscroll goes on until the next press; released farther away, it
// ends with the release.
#pragma once

#include "lib/controls/HVF_DragOperation.h"

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Functor.h"

#include <memory>

class HVTimer;

// (DX, DY): the amounts to scroll, in the client's units.
using HVFWheelScrollCallback = HVFunctor<void(double, double)>;

// Which cursors show: 0 vertical only, 1 horizontal only, 2 both. Both axes are always computed; the client
// scrolls the one it has.
enum HVFWheelScrollAxisMode
{
    wsVertical = 0,
    wsHorizontal = 1,
    wsBothAxes = 2
};

// What is passed on: 0 whole units only, the fraction staying accumulated; 1 everything.
enum HVFWheelScrollStepMode
{
    wsWholeUnits = 0,
    wsFractions = 1
};

// The arithmetic of the autoscroll, apart from its timer and pointer.
class HVFWheelScrollMotion
{
public:
    HVFWheelScrollMotion(int aStepMode, double aMinimumSpeed, double aMaximumSpeed);

    // Units per second for a distance in pixels from the start point, signed as the distance.
    double GetSpeed(double Distance) const;
    // One tick: DT seconds at the speeds of the pointer's distances; returns the amounts to pass on.
    void Advance(double DT, double DistanceX, double DistanceY, double& SendX, double& SendY);
    // The cursor resource for the pointer's distances from the start point.
    static const char* GetCursorName(int AxisMode, long DX, long DY);

private:
    int StepMode;
    double MaximumSpeed;
    double DeadZone;
    double Offset;
    double Rate;
    double AccumulatedX = 0;
    double AccumulatedY = 0;
};

class MouseWheelScrollDragOperation : public HVFDragOperation
{
public:
    MouseWheelScrollDragOperation(Glyph* anInitiatingGlyph, const HVFWheelScrollCallback& aCallback, int anAxisMode,
                                  int aStepMode, double MinimumSpeed, double MaximumSpeed);
    // Stops the timer.
    ~MouseWheelScrollDragOperation() override;

    // One tick of the timer: passes on what has accumulated since the last one.
    void Tick();

protected:
    HVRCursor Cust_GetCursor() override;
    void Cust_BeginDrag() override;
    void Cust_DragFinished(bool aCancelled) override;

private:
    HVFWheelScrollCallback Callback;
    int AxisMode;
    HVFWheelScrollMotion Motion;
    HVStopwatch Stopwatch;
    std::unique_ptr<HVTimer> Timer;
};

// Runs a wheel-button autoscroll to its end.
void HVFRunMouseWheelScroll(Glyph* anInitiatingGlyph, const HVFWheelScrollCallback& Callback, int AxisMode,
                            int StepMode, double MinimumSpeed, double MaximumSpeed);
// The origin marker, centred on a screen point; showing one removes any other.
void HVFShowScrollOrigin(int X, int Y);
void HVFHideScrollOrigin();
// Whether the marker shows, and where (screen coordinates).
bool HVFIsScrollOriginShown();
HVFRectangle HVFGetScrollOriginRectangle();
