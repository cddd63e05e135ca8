/*
 * Scrolls for as long as a drag lasts, faster the farther the pointer is from where the drag
 * began. A timer calls Tick, which passes the pointer's displacement to the motion object; that
 * turns it into a speed, adds up the distance due and returns the part to hand to the callback.
 * The cursor is chosen from the same displacement. A marker window shows the starting point from
 * the beginning of the drag to its end, tracked by one file-level pointer, so there is one marker
 * at a time.
 */
#include "lib/controls/HVF_MouseWheelScroll.h"

#include "lib/gdi/HVR_TransparentBitmap.h"
#include "lib/gui/HVF_BitmapGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_WindowKinds.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Timer.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// Serves both as the timer period, 50 ms, and as the shortest time step Tick accounts for.
constexpr double TickSeconds = 0.05;
constexpr double DegreesPerRadian = 57.29577951308232;

// Loaded on first use and kept until the program ends.
const HVRCursor& GetScrollCursor(const char* Name)
{
    // Keyed by the text of the name, not its address. Map entries do not move when others are
    // added, so references returned earlier stay valid.
    static std::map<std::string, HVRCursor> Cursors;
    auto Found = Cursors.find(Name);
    if (Found == Cursors.end())
        Found = Cursors.emplace(Name, HVRCursor(HVString(Name))).first;
    return Found->second;
}

const HVRBitmap& GetOriginBitmap()
{
    static const HVRBitmap Bitmap("HVF_ScrollOriginBitmap");
    return Bitmap;
}

// The marker's window; it goes with its native window.
HVFWindow* OriginWindow = nullptr;
HVFRectangle OriginRectangle;

// The marker never takes input and never takes part in the task bar.
class OriginMarkerWindow : public HVFTransientWindow
{
public:
    using HVFTransientWindow::HVFTransientWindow;
    bool ProcessDestroyMessage() override
    {
        // Clearing the pointer here keeps HVFHideScrollOrigin from destroying a window that is
        // already gone. The comparison protects a newer marker from the destroy message of an
        // older one.
        if (OriginWindow == this)
            OriginWindow = nullptr;
        return HVFTransientWindow::ProcessDestroyMessage();
    }
};

} // namespace

// ---- Motion -------------------------------------------------------------------------------------------------------

HVFWheelScrollMotion::HVFWheelScrollMotion(int aStepMode, double aMinimumSpeed, double aMaximumSpeed)
    : StepMode(aStepMode), MaximumSpeed(aMaximumSpeed),
      DeadZone(static_cast<double>(HVFGetSizeMetric(smSpacing12).X)), Offset(aMinimumSpeed - 1)
{
    // Chosen so that the speed is the minimum at the edge of the dead zone and the maximum at 8
    // times smSpacing32. If the metrics were 12 and 32, speeds 1 to 100 would give ln(100) / 244,
    // about 0.0189: speed 1 at distance 12, 10 at 134 and 100 at 256. The maximum must exceed the
    // minimum less 1, or the logarithm is not finite.
    Rate = std::log(MaximumSpeed - Offset) / (8 * static_cast<double>(HVFGetSizeMetric(smSpacing32).X) - DeadZone);
}

double HVFWheelScrollMotion::GetSpeed(double Distance) const
{
    const double Magnitude = std::fabs(Distance);
    if (Magnitude < DeadZone)
        return 0;
    // Beyond the distance where the curve reaches MaximumSpeed the exponential would go on
    // growing, hence the cap. The sign of the distance is put back afterwards.
    const double Speed = std::min(std::exp((Magnitude - DeadZone) * Rate) + Offset, MaximumSpeed);
    return Distance < 0 ? -Speed : Speed;
}

void HVFWheelScrollMotion::Advance(double DT, double DistanceX, double DistanceY, double& SendX, double& SendY)
{
    AccumulatedX += GetSpeed(DistanceX) * DT;
    AccumulatedY += GetSpeed(DistanceY) * DT;
    // Set before the switch so that an unknown StepMode still returns defined values; Tick passes
    // in uninitialised variables.
    SendX = SendY = 0;
    switch (StepMode)
    {
    case wsWholeUnits:
        // Truncation is towards zero and the remainder is carried over, so slow scrolling still
        // adds up in both directions. At 7 units a second and 0.05 s a tick, the sums from zero
        // are 0.35, 0.70 and 1.05: the third tick sends 1 and keeps 0.05.
        SendX = std::trunc(AccumulatedX);
        SendY = std::trunc(AccumulatedY);
        AccumulatedX -= SendX;
        AccumulatedY -= SendY;
        break;
    case wsFractions:
        SendX = AccumulatedX;
        SendY = AccumulatedY;
        AccumulatedX = AccumulatedY = 0;
        break;
    default:
        HVAssertText(false, "false");
        break;
    }
}

const char* HVFWheelScrollMotion::GetCursorName(int AxisMode, long DX, long DY)
{
    // The same metric as the motion's DeadZone, so an arrow cursor appears at the distance where
    // scrolling starts.
    const long Dead = HVFGetSizeMetric(smSpacing12).X;
    // An axis the mode does not use counts as being at rest, however far the pointer has moved
    // along it.
    const bool Neutral = (std::labs(DX) < Dead or AxisMode == wsVertical) and
                         (std::labs(DY) < Dead or AxisMode == wsHorizontal);
    switch (AxisMode)
    {
    case wsVertical:
        return Neutral ? "HVF_ScrollNSCursor" : DY > 0 ? "HVF_ScrollSCursor" : "HVF_ScrollNCursor";
    case wsHorizontal:
        return Neutral ? "HVF_ScrollEWCursor" : DX > 0 ? "HVF_ScrollECursor" : "HVF_ScrollWCursor";
    case wsBothAxes:
    {
        if (Neutral)
            return "HVF_ScrollNSEWCursor";
        // Screen Y grows downwards: up is 90 degrees.
        const double A = std::atan2(static_cast<double>(-DY), static_cast<double>(DX)) * DegreesPerRadian;
        // Upper bounds of 45-degree sectors; the first one above the angle wins, so they must stay
        // in ascending order. DX 30 and DY -30 give 45 degrees, which is below 67.5: north-east.
        static const struct
        {
            double Below;
            const char* Cursor;
        } Sectors[] = {{-157.5, "HVF_ScrollWCursor"},  {-112.5, "HVF_ScrollSWCursor"}, {-67.5, "HVF_ScrollSCursor"},
                       {-22.5, "HVF_ScrollSECursor"},  {22.5, "HVF_ScrollECursor"},    {67.5, "HVF_ScrollNECursor"},
                       {112.5, "HVF_ScrollNCursor"},   {157.5, "HVF_ScrollNWCursor"}};
        for (const auto& Sector : Sectors)
            if (A < Sector.Below)
                return Sector.Cursor;
        // West lies across the jump from 180 to -180 degrees, so it has the first entry and also
        // this fall-through. DX -100 with DY 10 gives about -174 and matches the first entry; with
        // DY -10 it is about 174 and ends here.
        return "HVF_ScrollWCursor";
    }
    default:
        HVAssertText(false, "false");
        return "HVF_ScrollNSCursor";
    }
}

// ---- Drag ---------------------------------------------------------------------------------------------------------

MouseWheelScrollDragOperation::MouseWheelScrollDragOperation(Glyph* anInitiatingGlyph,
                                                             const HVFWheelScrollCallback& aCallback, int anAxisMode,
                                                             int aStepMode, double MinimumSpeed, double MaximumSpeed)
    : HVFDragOperation(anInitiatingGlyph), Callback(aCallback), AxisMode(anAxisMode),
      Motion(aStepMode, MinimumSpeed, MaximumSpeed),
      Timer(new HVTimer(static_cast<int>(std::ceil(TickSeconds * 1000)),
                        Functor0(this, &MouseWheelScrollDragOperation::Tick)))
{
    SetClickTolerant(true);
    Stopwatch.Start();
}

MouseWheelScrollDragOperation::~MouseWheelScrollDragOperation() = default;

void MouseWheelScrollDragOperation::Tick()
{
    // A late tick covers the whole gap, 0.12 s for instance, so the speed per second holds when
    // the timer lags.
    const double DT = std::max(Stopwatch.Reset(), TickSeconds);
    const HVFPoint& Pointer = GetCurrentPosition();
    const HVFPoint& Start = GetStartPosition();
    double SendX, SendY;
    Motion.Advance(DT, static_cast<double>(Pointer.X - Start.X), static_cast<double>(Pointer.Y - Start.Y), SendX,
                   SendY);
    // Inside the dead zone, with nothing carried over, both values are 0 and the callback is not
    // bothered.
    if ((std::fabs(SendX) > 0.01 or std::fabs(SendY) > 0.01) and Callback)
        Callback(SendX, SendY);
}

HVRCursor MouseWheelScrollDragOperation::Cust_GetCursor()
{
    const HVFPoint& Pointer = GetCurrentPosition();
    const HVFPoint& Start = GetStartPosition();
    return GetScrollCursor(HVFWheelScrollMotion::GetCursorName(AxisMode, Pointer.X - Start.X, Pointer.Y - Start.Y));
}

void MouseWheelScrollDragOperation::Cust_BeginDrag()
{
    const HVFPoint& Start = GetStartPosition();
    HVFShowScrollOrigin(static_cast<int>(Start.X), static_cast<int>(Start.Y));
    HVFDragOperation::Cust_BeginDrag();
}

void MouseWheelScrollDragOperation::Cust_DragFinished(bool aCancelled)
{
    // Runs for a cancelled drag as well as a completed one, so neither leaves the marker on the
    // screen.
    HVFHideScrollOrigin();
    HVFDragOperation::Cust_DragFinished(aCancelled);
}

void HVFRunMouseWheelScroll(Glyph* anInitiatingGlyph, const HVFWheelScrollCallback& Callback, int AxisMode,
                            int StepMode, double MinimumSpeed, double MaximumSpeed)
{
    // A local object: its timer and carried fractions end with this call, and the next scroll
    // starts afresh.
    MouseWheelScrollDragOperation Drag(anInitiatingGlyph, Callback, AxisMode, StepMode, MinimumSpeed, MaximumSpeed);
    Drag.Run();
}

// ---- Origin marker ------------------------------------------------------------------------------------------------

void HVFShowScrollOrigin(int X, int Y)
{
    // Removes a marker left from an earlier call; the assertion below relies on it.
    HVFHideScrollOrigin();
    const HVRBitmap& Bitmap = GetOriginBitmap();
    const HVFPoint Size = Bitmap.GetSize();
    // Centres the bitmap on the point, one pixel right and down: a width of 32 at X 100 starts at
    // 85.
    OriginRectangle = HVFRectangle(X - Size.X / 2 + 1, Y - Size.Y / 2 + 1, Size.X, Size.Y);
    auto Top =
        std::make_unique<TopLevelGlyph>(new BitmapGlyph(HVRTransparentBitmap(Bitmap, HVRColor::TransparentKey), false));
    HVAssertText(OriginWindow == nullptr, "TooltipWindow == NULL");
    OriginWindow = new OriginMarkerWindow(std::move(Top));
    OriginWindow->Create(OriginRectangle);
    OriginWindow->Move(OriginRectangle);
    OriginWindow->MakeTopmost();
    OriginWindow->Disable();
    OriginWindow->Show(shNormal);
    OriginWindow->Update();
}

void HVFHideScrollOrigin()
{
    if (OriginWindow)
        OriginWindow->Destroy();
    OriginWindow = nullptr;
}

bool HVFIsScrollOriginShown()
{
    return OriginWindow != nullptr;
}

HVFRectangle HVFGetScrollOriginRectangle()
{
    // Still the last marker's place after it is hidden; HVFIsScrollOriginShown tells whether it is
    // on show.
    return OriginRectangle;
}
