// Smoothing: each segment of a line or polygon becomes a denser polyline through the same points, along a
// planar spline under tension parameterised by the polygonal arc length, refined where the polyline still
// turns too sharply. Through the point infos a caller can have only some stretches smoothed.
#pragma once

#include "lib/graphics/HVCG_Polygon.h"

#include <cstdint>

struct HVCGSmoothingParameters
{
    HVCGSmoothingParameters(double aMinSegmentLength, double aMaxAngle, double aTension, int32_t aSmoothMode,
                            int32_t aSmoothInfo)
        : MinSegmentLength(aMinSegmentLength), MaxAngle(aMaxAngle), Tension(aTension), SmoothMode(aSmoothMode),
          SmoothInfo(aSmoothInfo)
    {
    }

    double MinSegmentLength;   // smallest arc-length gap that is still halved; > 0
    double MaxAngle;           // largest turn in degrees allowed at a point; 0 < MaxAngle <= 30
    double Tension;            // > 0; above 49 nothing is smoothed
    int32_t SmoothMode;        // 0 whole segments; 1 runs whose info is SmoothInfo; 2 runs whose info is not
    int32_t SmoothInfo;
};

// A new line, or L itself (shared, Inverted flag and all) when the tension is above 49.
HVCGLine HVCGSmoothLine(const HVCGLine& L, const HVCGSmoothingParameters& SmoothingParameters);
HVCGPolygon HVCGSmoothPolygon(const HVCGPolygon& A, const HVCGSmoothingParameters& SmoothingParameters);
