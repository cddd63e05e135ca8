// One attempt of a boolean operation on two polygons: a scan-beam sweep over perturbed copies of their
// outlines. The operations of HVCG_PolygonBinop drive it and retry it with other perturbations when an attempt
// finds an inconsistency.
#pragma once

#include "lib/core/HV_QuickRandom.h"
#include "lib/graphics/HVCG_Polygon.h"

#include <cstdint>

// Thrown when an attempt meets an inconsistency; Number identifies the check that failed.
class HVCGPolygonBinopAttemptFailureException
{
public:
    explicit HVCGPolygonBinopAttemptFailureException(int32_t aNumber) : Number(aNumber) {}
    int32_t GetNumber() const { return Number; }

private:
    int32_t Number;
};

// Numbers of the checks an attempt can fail, beyond those named in the sweep itself.
enum HVCGPolygonSweepFailure : int32_t
{
    // A coordinate or an intermediate result is not a finite number.
    psfNumericOrMemoryFault = 2905,
    // The two edges of the lowest remaining intersection are not neighbours in the active edge list.
    psfIntersectionNotAdjacent = 2301,
    // After a beam's intersections the active edges are not in order of their X at the top of the beam.
    psfActiveEdgesOutOfOrder = 2302
};

// The perturbation of the current attempt: the driver reseeds the generator at the start of each operation
// and sets the rotation and the jitter before each attempt. One instance for the program; not reentrant.
struct HVCGSweepPerturbation
{
    HVQuickUniformDistributionRandomGenerator Generator{1};
    double RotationCos = 1.0;
    double RotationSin = 0.0;
    double Jitter = 0.00000001;   // relative size of the random scaling of vertices
};
HVCGSweepPerturbation& HVCGGetSweepPerturbation();

// Core operations of the sweep; the areas are read by the even-odd rule and the Inverted flags are ignored.
enum HVCGSweepOperation
{
    soIntersection = 0,    // A and B
    soUnion = 1,           // A or B
    soAMinusB = 2,
    soBMinusA = 3
};

// Writes the outlines of the result into Result, which the caller has cleared: one closed segment per output
// contour, with an info array only when both A and B have one. Throws HVCGPolygonBinopAttemptFailureException
// when the attempt fails.
void HVCGSweepPolygons(const HVCGPolygon& A, const HVCGPolygon& B, int CoreOperation, HVCGPolygon& Result);
