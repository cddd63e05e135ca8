// A width or height range of a formatted document's layout: the least and the most an item can take, in
// millimetres. HVFO_Unbounded stands for no upper limit.
#pragma once

constexpr double HVFO_Unbounded = 999999999;

struct HVFO_Range
{
    double Min = 0;
    double Max = HVFO_Unbounded;

    HVFO_Range() = default;
    HVFO_Range(double aMin, double aMax) : Min(aMin), Max(aMax) {}
};
