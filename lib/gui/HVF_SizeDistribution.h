// Sharing a length among a sequence of children: each states a natural, a minimum and a maximum length along the
// axis and a maximum across it; the children are separated by a fixed gap and aligned across the axis. Rows,
// columns, tables and adjustable panes all lay out through this one routine.
#pragma once

#include "lib/gui/HVF_Geometry.h"

#include "lib/core/HV_Array.h"

// Cross-axis placement codes shared by the layout glyphs.
enum HVFAlignment
{
    HVFAlignStart = 0,   // top of a row, left of a column
    HVFAlignCenter = 1,
    HVFAlignEnd = 2      // bottom of a row, right of a column
};

// A + B, replaced by HVFUnboundedLength when it reaches it; never wraps.
HVFCoordinate HVFCappedSum(HVFCoordinate A, HVFCoordinate B);

// Shares Available among the N children along the axis and places them across it within CrossAvailable.
//
// Children whose Natural is 0 get no gap before them. When the naturals do not fit, every child is stretched or
// shrunk in proportion to its slack (Maximum - Natural, or Natural - Minimum), never beyond its maximum or below
// its minimum; pixels lost to rounding go to the first children in the sequence. Length left over when every
// child is at its maximum lies after the last child; children at their minima may overflow the box. Across the
// axis each child gets min(CrossMaximum, CrossAvailable), aligned by Alignment (an HVFAlignment code).
//
// Outputs are resized to N entries. Minimum is read only when the children must shrink, Maximum only when they
// stretch.
void HVFDistributeLengths(int Available, int CrossAvailable, int N, int Alignment, int Separation,
                          const HVArray<long>& Natural, const HVArray<long>& Minimum, const HVArray<long>& Maximum,
                          const HVArray<long>& CrossMaximum, HVArray<long>& Position, HVArray<long>& Length,
                          HVArray<long>& CrossOffset, HVArray<long>& CrossLength);
