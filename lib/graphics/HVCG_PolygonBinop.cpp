/*
 * Carries out polygon operations by translating Inverted operands into a sweep over plain outlines
 * and repeating that sweep until an attempt succeeds. The driver sets the rotation and jitter in
 * the shared perturbation before each attempt, and the sweep reads them from there. Combining many
 * polygons reduces them to a tree of such two-polygon operations. The perturbation and the
 * counters are program-wide state without locking here, so operations must run one at a time.
 */
#include "lib/graphics/HVCG_PolygonBinop.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/graphics/HVCG_PolygonSweep.h"

#include <cmath>

namespace
{

const int MaxNumAttempts = 64;
const uint32_t OperationSeed = 0xAB1352ADu;
const double RotationAngles[4] = {0.388059449298443, 0.248986128298492, 0.288819398194029, 0.893869444012932};
const double JitterMagnitudes[4] = {0.00000001, 0.0000001, 0.000001, 0.00001};

long TotalBinOps = 0;
long BadBinOps = 0;

// The sweep ignores the operands' Inverted flags, so this pair carries their whole effect. A
// united with an Inverted B runs B minus A and marks the result Inverted.
struct CoreOperationChoice
{
    int CoreOperation;
    bool ResultInverted;
};

// By operation, then A Inverted, then B Inverted. The complement rules: the complement of A intersected with B
// is B minus A, the union of two complements is the complement of the intersection, and so on.
const CoreOperationChoice CoreOperations[3][2][2] = {
    {{{soIntersection, false}, {soAMinusB, false}}, {{soBMinusA, false}, {soUnion, true}}},
    {{{soUnion, false}, {soBMinusA, true}}, {{soAMinusB, true}, {soIntersection, true}}},
    {{{soAMinusB, false}, {soIntersection, false}}, {{soUnion, true}, {soBMinusA, false}}}};

void PerformBinOpAttempt(const HVCGPolygon& A, const HVCGPolygon& B, HVCGPolygonBinOp BinOp, HVCGPolygon& Result)
{
    // The sweep adds its segments to what Result already holds, so each attempt has to start from
    // size 0.
    Result.Clear();
    // The enum values and the two flags index the table directly; renumbering the operations means
    // reordering its rows.
    const CoreOperationChoice& Choice = CoreOperations[BinOp][A.IsInverted()][B.IsInverted()];
    HVCGSweepPolygons(A, B, Choice.CoreOperation, Result);
    Result.SetInverted(Choice.ResultInverted);
}

void LogFailedAttempt(int AttemptCount, int32_t Number)
{
    // Counting on the first failure alone makes BadBinOps a number of operations, not of attempts.
    if (AttemptCount == 1)
    {
        ++BadBinOps;
        HVDebugLog << "Bad Polygon BinOp Attempt   Total BinOps = " << TotalBinOps << ", Bad BinOps = " << BadBinOps;
        HVDebugLog.NewLine();
    }
    HVDebugLog << "    Attempt " << AttemptCount << ", line " << static_cast<long>(Number);
    HVDebugLog.NewLine();
    HVDebugLog.Flush();
}

} // namespace

long HVCGGetTotalPolygonBinOps()
{
    return TotalBinOps;
}

long HVCGGetBadPolygonBinOps()
{
    return BadBinOps;
}

HVCGPolygon HVCGPerformPolygonBinOp(const HVCGPolygon& A, const HVCGPolygon& B, HVCGPolygonBinOp BinOp)
{
    HVCGSweepPerturbation& Perturbation = HVCGGetSweepPerturbation();
    // Seeded once per operation, not per attempt: equal inputs repeat the same results, while a
    // retry with the same angle and jitter still draws new random numbers.
    Perturbation.Generator.SetSeed(OperationSeed);
    ++TotalBinOps;
    HVCGPolygon Result(HVCGLine::DefaultInitialCapacity);
    int AttemptCount = 0;
    bool Succeeded = false;
    do
    {
        // Four tries per angle, four angles per jitter, four jitters: 64 attempts. AttemptCount 21
        // gives angle index 5 % 4 = 1 and jitter index 1.
        const double Angle = RotationAngles[(AttemptCount >> 2) % 4];
        Perturbation.RotationCos = std::cos(Angle);
        Perturbation.RotationSin = std::sin(Angle);
        Perturbation.Jitter = JitterMagnitudes[(AttemptCount >> 4) % 4];
        ++AttemptCount;
        try
        {
            PerformBinOpAttempt(A, B, BinOp, Result);
            Succeeded = true;
        }
        catch (const HVCGPolygonBinopAttemptFailureException& Failure)
        {
            LogFailedAttempt(AttemptCount, Failure.GetNumber());
        }
    } while (!Succeeded && AttemptCount < MaxNumAttempts);
    if (!Succeeded)
    {
        // Whatever the assertion mode lets happen next, the caller gets an empty polygon, never a partial one.
        Result.Clear();
        HVAssertText(Succeeded, "AttemptCount < MaxNumAttempts");
    }
    return Result;
}

HVCGPolygon HVCGIntersectPolygons(const HVCGPolygon& A, const HVCGPolygon& B)
{
    return HVCGPerformPolygonBinOp(A, B, boIntersection);
}

namespace
{

// Both bounds are inclusive. Five polygons split into 0..2 and 3..4 and take four operations; a
// single one is returned without a sweep.
HVCGPolygon ReduceRange(const HVArray<HVCGPolygon>& Polygons, int N1, int N2, HVCGPolygonBinOp BinOp)
{
    HVAssert(N1 <= N2);
    if (N1 == N2)
        return Polygons[N1];
    const int Mid = (N1 + N2) / 2;
    const HVCGPolygon Right = ReduceRange(Polygons, Mid + 1, N2, BinOp);
    const HVCGPolygon Left = ReduceRange(Polygons, N1, Mid, BinOp);
    return HVCGPerformPolygonBinOp(Left, Right, BinOp);
}

HVCGPolygon Combine(HVReadOnlyIterator<HVCGPolygon>& Polygons, HVCGPolygonBinOp BinOp)
{
    // Difference depends on grouping: (A - B) - C is not A - (B - C), so halving the range would
    // change the result.
    HVAssert(BinOp != HVCGPolygonBinOp::boDifference);
    const int Count = HVCountElements(Polygons);
    if (Count == 0)
    {
        HVCGPolygon Empty(HVCGLine::DefaultInitialCapacity);
        // The intersection of nothing is the whole plane.
        Empty.SetInverted(BinOp == boIntersection);
        return Empty;
    }
    HVArray<HVCGPolygon> Array(Count);
    for (int i = 0; i < Count && Polygons.IsValid(); ++i, Polygons.Advance())
        Array[i] = *Polygons;
    return ReduceRange(Array, 0, Count - 1, BinOp);
}

} // namespace

HVCGPolygon HVCGCombinePolygons(HVReadOnlyIteratorReference<HVCGPolygon>* Polygons, HVCGPolygonBinOp BinOp)
{
    // Combine takes a non-const reference, so the iterator needs a named object, which holds the
    // reference until the result is ready.
    HVReadOnlyIterator<HVCGPolygon> Owner(Polygons);
    return Combine(Owner, BinOp);
}

HVCGPolygon HVCGUnitePolygons(HVReadOnlyIterator<HVCGPolygon> Polygons)
{
    return Combine(Polygons, boUnion);
}
