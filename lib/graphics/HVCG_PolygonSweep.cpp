// The sweep follows Vatti's scan-beam scheme. Robustness comes from perturbation rather than exact
// arithmetic: every input vertex is rotated and scaled by a random factor close to 1, successive vertices of a
// contour never share a Y, a new local minimum never shares its X with an active edge, and every inconsistency
// the sweep can meet ends the attempt with a numbered failure, so that the driver retries with another
// perturbation.
#include "lib/graphics/HVCG_PolygonSweep.h"

#include "lib/core/HV_MemoryPool.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

HVCGSweepPerturbation& HVCGGetSweepPerturbation()
{
    static HVCGSweepPerturbation Perturbation;
    return Perturbation;
}

namespace
{

// ---- Tolerances ----------------------------------------------------------------------------------------------

constexpr double DistanceTypeMin = -1.7976931348623157e308;
constexpr double DistanceTypeMax = 1.7976931348623157e308;
// Ten to the power of minus (15 precision digits - 4), fixed at compile time so that no static initialiser of
// another unit can see it unset.
constexpr double Eps = 1e-11;
constexpr double EpsDown = 1 - 1.01 * Eps;
constexpr double EpsUp = 1 + 1.01 * Eps;

// A is the reference value: relative closeness for values of some size, absolute near zero.
inline bool Near(double A, double B)
{
    if (std::fabs(A) >= Eps)
        return std::fabs((A - B) / A) <= Eps;
    return std::fabs(A - B) <= Eps;
}

[[noreturn]] void Fail(int32_t Number)
{
    throw HVCGPolygonBinopAttemptFailureException(Number);
}

inline double CheckFinite(double V)
{
    if (!std::isfinite(V))
        Fail(psfNumericOrMemoryFault);
    return V;
}

// Beyond this magnitude the products of the sweep would overflow.
constexpr double LargestComputableCoordinate = 1e100;

// Whether every point of the iterator's segment has coordinates the sweep can compute with. An outline with a
// point that is no number, or lies beyond any drawing, encloses no area that could be computed: it counts as empty,
// like an outline of fewer than four points, instead of failing every attempt.
bool HasComputableCoordinates(const HVCGPolygonIterator& Iter)
{
    for (const HVCGLineElement* E = Iter.GetFirstElementOfSegment(); E <= Iter.GetLastElementOfSegment(); ++E)
        if (!(std::fabs(E->X) <= LargestComputableCoordinate && std::fabs(E->Y) <= LargestComputableCoordinate))
            return false;
    return true;
}

// Whether the vector (DX, DY) is shorter than Length. The hypotenuse is never shorter than either leg, so a leg
// that long answers without the costly square root, and the answer is the same.
inline bool IsCloserThan(double DX, double DY, double Length)
{
    if (!(std::fabs(DX) < Length && std::fabs(DY) < Length))
        return false;
    return std::hypot(DX, DY) < Length;
}

// ---- Records -------------------------------------------------------------------------------------------------

struct PolygonCurveNodeType
{
    double X, Y;
    int32_t Info;
    PolygonCurveNodeType* Next;
};

struct PolygonCurveObj
{
    PolygonCurveNodeType* Head;
    PolygonCurveNodeType* Tail;
    PolygonCurveObj* Next;
};

struct EdgeType
{
    double XBot;   // X at the bottom of the current beam (at creation: of the lower vertex)
    double XTop;   // X at the top of the current beam
    double YTop;
    double XOfTopVertex;   // exact, so that the two bounds of a maximum end at one X
    double DXDY;
    int32_t Info;
    int32_t PolygonIndex;
    int32_t InsideOnLeft;
    PolygonCurveObj* Contour;
    EdgeType* Next;          // active edge list
    EdgeType* Prev;
    EdgeType* NextInBound;   // the edge above in its bound
    EdgeType* NextSorted;    // list ordered by XTop while a beam's intersections are found
    EdgeType* PrevSorted;
};

struct LocalMinimum
{
    double Y;
    int Sequence;             // among minima of one Y, the later-entered pair is inserted first
    EdgeType* AscendingBottom;
    EdgeType* DescendingBottom;
};

struct OutputPoint
{
    double X, Y;
    int32_t Info;
};

struct Intersection
{
    double X, Y;
    EdgeType* Edge1;   // the edge on the left at the bottom of the beam
    EdgeType* Edge2;
    int Sequence;      // of two intersections at exactly one Y only the first found is kept
};

// Records come from pools that are recycled wholesale after every attempt, each keeping its first chunk for the
// next one. Their chunks are large: a sweep of large polygons makes hundreds of thousands of records, and every
// chunk costs a heap allocation.
const int RecordsPerChunk = 1024;
struct SweepPools
{
    HVTypedMemoryPool<EdgeType> Edges{RecordsPerChunk, true};
    HVTypedMemoryPool<PolygonCurveNodeType> Vertices{RecordsPerChunk, false};
    HVTypedMemoryPool<PolygonCurveObj> Contours{RecordsPerChunk, false};
    // Tables kept between attempts so their storage is reused.
    std::vector<LocalMinimum> LocalMinima;
    std::vector<double> ScanBeams;   // ascending, each Y once
    std::vector<Intersection> Intersections;
    std::vector<OutputPoint> OutputPoints;

    void RecycleAll()
    {
        Edges.RecycleAll();
        Vertices.RecycleAll();
        Contours.RecycleAll();
        LocalMinima.clear();
        ScanBeams.clear();
        Intersections.clear();
        OutputPoints.clear();
        // Storage beyond what ordinary drawing needs goes back to the heap after an exceptional operation.
        const size_t LargeTable = 1 << 20;
        if (Intersections.capacity() > LargeTable)
            std::vector<Intersection>().swap(Intersections);
        if (OutputPoints.capacity() > LargeTable)
            std::vector<OutputPoint>().swap(OutputPoints);
    }
};

SweepPools& GetPools()
{
    static SweepPools Pools;
    return Pools;
}

// Local-minimum table: 1 when a pair of bounds starting there starts an output contour.
// Index: [sweep operation][own polygon][Inside0][Inside1].
const bool LocalMinimumStartsContour[2][2][2][2] = {
    {{{false, true}, {false, true}}, {{false, false}, {true, true}}},
    {{{true, false}, {true, false}}, {{true, true}, {false, false}}}};

enum IntersectionAction
{
    iaFail,
    iaAddLeftEdge1,
    iaAddLeftEdge2,
    iaAddRightEdge1,
    iaAddRightEdge2,
    iaLocalMin,
    iaLocalMax,
    iaLike
};

// Index: [sweep operation][Edge1.InsideOnLeft, Edge1.PolygonIndex, Edge2.InsideOnLeft, Edge2.PolygonIndex as
// the bits of a number from 0 to 15].
const IntersectionAction IntersectionTable[2][16] = {
    {iaFail, iaAddLeftEdge2, iaLike, iaLocalMax, iaAddLeftEdge2, iaFail, iaLocalMax, iaLike, iaLike, iaLocalMin,
     iaFail, iaAddRightEdge1, iaLocalMin, iaLike, iaAddRightEdge1, iaFail},
    {iaFail, iaAddLeftEdge1, iaLike, iaLocalMin, iaAddLeftEdge1, iaFail, iaLocalMin, iaLike, iaLike, iaLocalMax,
     iaFail, iaAddRightEdge2, iaLocalMax, iaLike, iaAddRightEdge2, iaFail}};

// ---- The sweep -------------------------------------------------------------------------------------------------

class PolygonSweep
{
public:
    PolygonSweep(int CoreOperation, SweepPools& aPools, HVCGSweepPerturbation& aPerturbation)
        : Pools(aPools), Perturbation(aPerturbation)
    {
        SweepOperation = CoreOperation == soUnion ? 1 : 0;
        ComplementA = CoreOperation == soBMinusA;
        ComplementB = CoreOperation == soAMinusB;
    }

    void Run(const HVCGPolygon& A, const HVCGPolygon& B, HVCGPolygon& Result)
    {
        WithInfo = A.HasInfo() && B.HasInfo();
        PolygonCurveObj* ContoursA = ConvertPolygon(A);
        PolygonCurveObj* ContoursB = ConvertPolygon(B);
        SetUpSweep(ContoursA, ContoursB);
        RunMainLoop();
        WriteResult(Result);
    }

private:
    // ---- Perturbation of coordinates ----

    double Separate(double V)
    {
        const bool Up = Perturbation.Generator.GetNextInteger(2) == 1;
        if (std::fabs(V) >= Eps)
            return Up ? V * EpsDown : V * EpsUp;
        return Up ? V + Eps : V - Eps;
    }

    double Jitter(double V)
    {
        const double R = Perturbation.Generator.GetNextDouble();
        if (std::fabs(V) >= Eps)
            return (R * Perturbation.Jitter + 1) * V;
        return R * Perturbation.Jitter + V;
    }

    // ---- Contours ----

    PolygonCurveObj* NewContour()
    {
        PolygonCurveObj* C = Pools.Contours.Allocate();
        C->Head = C->Tail = nullptr;
        C->Next = nullptr;
        return C;
    }

    PolygonCurveNodeType* NewVertex(double X, double Y, int32_t Info)
    {
        PolygonCurveNodeType* V = Pools.Vertices.Allocate();
        V->X = X;
        V->Y = Y;
        V->Info = Info;
        V->Next = nullptr;
        return V;
    }

    void AppendVertex(PolygonCurveObj* C, double X, double Y, int32_t Info)
    {
        X = CheckFinite(Jitter(X));
        Y = CheckFinite(Jitter(Y));
        if (!C->Tail)
        {
            C->Head = C->Tail = NewVertex(X, Y, Info);
            return;
        }
        while (Near(C->Tail->Y, Y))
            Y = Separate(Y);
        PolygonCurveNodeType* V = NewVertex(X, Y, Info);
        C->Tail->Next = V;
        C->Tail = V;
    }

    void PrependVertex(PolygonCurveObj* C, double X, double Y, int32_t Info)
    {
        X = CheckFinite(Jitter(X));
        Y = CheckFinite(Jitter(Y));
        if (!C->Head)
        {
            C->Head = C->Tail = NewVertex(X, Y, Info);
            return;
        }
        while (Near(C->Head->Y, Y))
            Y = Separate(Y);
        PolygonCurveNodeType* V = NewVertex(X, Y, Info);
        V->Next = C->Head;
        C->Head = V;
    }

    // The closing vertex must not repeat the first, and the first must not share its Y with either neighbour.
    void CleanContour(PolygonCurveObj* C)
    {
        if (C->Head == C->Tail)
            return;
        if (Near(C->Head->X, C->Tail->X) && Near(C->Head->Y, C->Tail->Y))
            C->Head = C->Head->Next;
        if (C->Head == C->Tail || !Near(C->Head->Y, C->Tail->Y))
            return;
        while (Near(C->Head->Y, C->Tail->Y) || Near(C->Head->Y, C->Head->Next->Y))
            C->Head->Y = Separate(C->Head->Y);
    }

    static bool HasAtLeastThreeVertices(const PolygonCurveObj* C)
    {
        return C->Head && C->Head != C->Tail && C->Head->Next != C->Tail;
    }

    // The outlines of one polygon as rotated, jittered contours, in reverse order of the segments.
    PolygonCurveObj* ConvertPolygon(const HVCGPolygon& P)
    {
        PolygonCurveObj* List = nullptr;
        const double Cos = Perturbation.RotationCos, Sin = Perturbation.RotationSin;
        const bool CopyInfo = WithInfo;
        HVCGPolygonIterator Iter(P);
        while (Iter.IsAnotherSegment())
        {
            if (!Iter.IsDegenerateSegment() && HasComputableCoordinates(Iter))
            {
                PolygonCurveObj* C = NewContour();
                // The last point repeats the first.
                const HVCGLineElement* Last = Iter.GetLastElementOfSegment();
                for (const HVCGLineElement* E = Iter.GetFirstElementOfSegment(); E < Last; ++E)
                {
                    const double X = CheckFinite(E->X * Cos - E->Y * Sin);
                    const double Y = CheckFinite(E->X * Sin + E->Y * Cos);
                    AppendVertex(C, X, Y, CopyInfo ? P.GetInfo(P.GetIndex(E)) : 0);
                }
                CleanContour(C);
                // An outline that collapsed to fewer than three vertices encloses nothing.
                if (HasAtLeastThreeVertices(C))
                {
                    C->Next = List;
                    List = C;
                }
            }
            Iter.NextSegment();
        }
        return List;
    }

    // ---- Bounds and the local-minima table ----

    EdgeType* NewEdge(const PolygonCurveNodeType* Lower, const PolygonCurveNodeType* Upper, int32_t Info,
                      int32_t PolygonIndex)
    {
        EdgeType* E = Pools.Edges.Allocate();   // zero-filled
        E->XBot = Lower->X;
        E->YTop = Upper->Y;
        E->XOfTopVertex = Upper->X;
        E->DXDY = CheckFinite((Upper->X - Lower->X) / (Upper->Y - Lower->Y));
        E->Info = Info;
        E->PolygonIndex = PolygonIndex;
        return E;
    }

    static const PolygonCurveNodeType* Following(const PolygonCurveObj* C, const PolygonCurveNodeType* V)
    {
        return V->Next ? V->Next : C->Head;
    }

    void BuildBounds(const PolygonCurveObj* C, int32_t PolygonIndex)
    {
        HVAssert((C->Head != C->Tail) and (C->Head->Next != C->Tail));
        // Find a local maximum to start from.
        const PolygonCurveNodeType* Previous = C->Tail;
        const PolygonCurveNodeType* Current = C->Head;
        for (;;)
        {
            const PolygonCurveNodeType* Next = Following(C, Current);
            if (Current->Y > Previous->Y && Current->Y > Next->Y)
                break;
            Previous = Current;
            Current = Next;
            if (Current == C->Head)
                Fail(psfNumericOrMemoryFault);   // no maximum: only coordinates that are not numbers do this
        }
        const PolygonCurveNodeType* Start = Current;
        do
        {
            // Descend to a local minimum; each edge runs from the lower vertex up to the previous one.
            EdgeType* Above = nullptr;
            for (;;)
            {
                Previous = Current;
                Current = Following(C, Current);
                EdgeType* E = NewEdge(Current, Previous, Previous->Info, PolygonIndex);
                E->NextInBound = Above;
                Above = E;
                if (Current->Y < Following(C, Current)->Y)
                    break;
            }
            EdgeType* DescendingBottom = Above;
            const double MinimumY = Current->Y;
            // Ascend to the next local maximum.
            EdgeType* AscendingBottom = nullptr;
            EdgeType* Below = nullptr;
            for (;;)
            {
                Previous = Current;
                Current = Following(C, Current);
                EdgeType* E = NewEdge(Previous, Current, Previous->Info, PolygonIndex);
                if (Below)
                    Below->NextInBound = E;
                else
                    AscendingBottom = E;
                Below = E;
                if (Current->Y > Following(C, Current)->Y)
                    break;
            }
            Pools.LocalMinima.push_back(
                {MinimumY, static_cast<int>(Pools.LocalMinima.size()), AscendingBottom, DescendingBottom});
        } while (Current != Start);
    }

    void SetUpSweep(PolygonCurveObj* ContoursA, PolygonCurveObj* ContoursB)
    {
        for (PolygonCurveObj* C = ContoursA; C; C = C->Next)
            BuildBounds(C, 0);
        for (PolygonCurveObj* C = ContoursB; C; C = C->Next)
            BuildBounds(C, 1);
        std::sort(Pools.LocalMinima.begin(), Pools.LocalMinima.end(),
                  [](const LocalMinimum& L, const LocalMinimum& R)
                  { return L.Y < R.Y || (L.Y == R.Y && L.Sequence > R.Sequence); });

        HeadSentinel.XBot = DistanceTypeMin;
        TailSentinel.XBot = DistanceTypeMax;
        HeadSentinel.Next = &TailSentinel;
        TailSentinel.Prev = &HeadSentinel;
        SortedHead.XTop = DistanceTypeMin;
        SortedTail.XTop = DistanceTypeMax;
        BuildScanBeams(ContoursA);
        BuildScanBeams(ContoursB);
        std::vector<double>& Beams = Pools.ScanBeams;
        std::sort(Beams.begin(), Beams.end());
        Beams.erase(std::unique(Beams.begin(), Beams.end()), Beams.end());
    }

    // ---- Scan-beam table ----

    // The sweep stops at the Y of every vertex, once for each Y, lowest first: every vertex is a local minimum or
    // the top of an edge, and no edge is flat, so the table is known before the sweep starts.
    void BuildScanBeams(const PolygonCurveObj* Contours)
    {
        for (const PolygonCurveObj* C = Contours; C; C = C->Next)
            for (const PolygonCurveNodeType* V = C->Head; V; V = V->Next)
                Pools.ScanBeams.push_back(V->Y);
    }

    // ---- Active edge list ----

    static void InsertBefore(EdgeType* E, EdgeType* Before)
    {
        E->Prev = Before->Prev;
        E->Next = Before;
        Before->Prev->Next = E;
        Before->Prev = E;
    }

    static void Remove(EdgeType* E)
    {
        E->Prev->Next = E->Next;
        E->Next->Prev = E->Prev;
    }

    static void Replace(EdgeType* Old, EdgeType* New)
    {
        New->Prev = Old->Prev;
        New->Next = Old->Next;
        Old->Prev->Next = New;
        Old->Next->Prev = New;
    }

    // Left stands immediately before Right.
    static void SwapNeighbours(EdgeType* Left, EdgeType* Right)
    {
        EdgeType* Before = Left->Prev;
        EdgeType* After = Right->Next;
        Before->Next = Right;
        Right->Prev = Before;
        Right->Next = Left;
        Left->Prev = Right;
        Left->Next = After;
        After->Prev = Left;
    }

    // ---- Main loop ----

    void RunMainLoop()
    {
        const std::vector<LocalMinimum>& Minima = Pools.LocalMinima;
        const std::vector<double>& Beams = Pools.ScanBeams;
        size_t NextMinimum = 0;
        for (size_t NextBeam = 0; NextBeam < Beams.size();)
        {
            const double YBot = Beams[NextBeam++];
            if (NextMinimum < Minima.size() && Minima[NextMinimum].Y == YBot)
            {
                do
                {
                    const LocalMinimum& M = Minima[NextMinimum];
                    InsertLocalMinimum(M.AscendingBottom, M.DescendingBottom, YBot);
                    ++NextMinimum;
                } while (NextMinimum < Minima.size() && Minima[NextMinimum].Y == YBot);
            }
            const double YTopOfBeam = NextBeam < Beams.size() ? Beams[NextBeam] : DistanceTypeMax;
            BuildIntersectionTable(YBot, YTopOfBeam);
            ProcessIntersections();
            UpdateAtTopOfBeam(YTopOfBeam);
        }
    }

    void InsertLocalMinimum(EdgeType* E1, EdgeType* E2, double YBot)
    {
        if (E1 == E2)
            Fail(1922);
        if (E1->XBot != E2->XBot)
            Fail(1923);
        if (E1->PolygonIndex != E2->PolygonIndex)
            Fail(1924);
        // Find the place, moving the minimum off the X of any active edge; count the edges on its left.
        EdgeType* Place;
        int Count[2];
        for (;;)
        {
            Count[0] = Count[1] = 0;
            Place = HeadSentinel.Next;
            while (Place->XBot < E1->XBot)
            {
                ++Count[Place->PolygonIndex];
                Place = Place->Next;
            }
            if (Place->XBot != E1->XBot)
                break;
            E1->XBot = Separate(E1->XBot);
        }
        E2->XBot = E1->XBot;
        EdgeType* Left = E1->DXDY >= E2->DXDY ? E2 : E1;
        EdgeType* Right = Left == E1 ? E2 : E1;
        InsertBefore(Left, Place);
        InsertBefore(Right, Place);

        const bool Inside[2] = {((Count[0] & 1) != 0) != ComplementA, ((Count[1] & 1) != 0) != ComplementB};
        const int Own = E1->PolygonIndex;
        Left->InsideOnLeft = Inside[Own] ? 1 : 0;
        Right->InsideOnLeft = Inside[Own] ? 0 : 1;
        if (LocalMinimumStartsContour[SweepOperation][Own][Inside[0]][Inside[1]])
            AddLocalMin(E1, E2, E1->XBot, YBot);
        else
            E1->Contour = E2->Contour = nullptr;
    }

    // ---- Intersections of one beam ----

    void AddIntersection(EdgeType* Edge1, EdgeType* Edge2, double YBot, double YTopOfBeam)
    {
        const double D = Edge2->DXDY - Edge1->DXDY;
        const double DY = std::fabs(D) < Eps ? 0.0 : (Edge1->XBot - Edge2->XBot) / D;
        const double X = CheckFinite(Edge1->XBot + Edge1->DXDY * DY);
        const double Y = CheckFinite(YBot + DY);
        // Two edges that meet at a local maximum end there together. Only the two bounds of one maximum are
        // meant: an edge of another bound that passes close to the maximum still crosses them.
        if (Near(YTopOfBeam, Y) && EndsAtLocalMaximum(Edge1, YTopOfBeam) && EndsAtLocalMaximum(Edge2, YTopOfBeam))
            return;
        Pools.Intersections.push_back({X, Y, Edge1, Edge2, static_cast<int>(Pools.Intersections.size())});
    }

    void BuildIntersectionTable(double YBot, double YTopOfBeam)
    {
        Pools.Intersections.clear();
        if (std::fabs(YTopOfBeam - YBot) > 0.1 * DistanceTypeMax)
            return;
        const double DY = YTopOfBeam - YBot;
        SortedHead.NextSorted = &SortedTail;
        SortedTail.PrevSorted = &SortedHead;
        for (EdgeType* E = HeadSentinel.Next; E != &TailSentinel; E = E->Next)
        {
            E->XTop = E->YTop == YTopOfBeam ? E->XOfTopVertex : CheckFinite(E->XBot + E->DXDY * DY);
            // Every listed edge that ends right of E crossed it within the beam.
            EdgeType* S = SortedTail.PrevSorted;
            while (S->XTop > E->XTop)
            {
                AddIntersection(S, E, YBot, YTopOfBeam);
                S = S->PrevSorted;
            }
            E->PrevSorted = S;
            E->NextSorted = S->NextSorted;
            S->NextSorted->PrevSorted = E;
            S->NextSorted = E;
        }
        std::vector<Intersection>& Table = Pools.Intersections;
        if (Table.size() > 1)
        {
            std::sort(Table.begin(), Table.end(), [](const Intersection& L, const Intersection& R)
                      { return L.Y < R.Y || (L.Y == R.Y && L.Sequence < R.Sequence); });
            Table.erase(std::unique(Table.begin(), Table.end(),
                                    [](const Intersection& L, const Intersection& R) { return L.Y == R.Y; }),
                        Table.end());
        }
    }

    void ProcessIntersections()
    {
        for (const Intersection& I : Pools.Intersections)
        {
            EdgeType* Edge1 = I.Edge1;
            EdgeType* Edge2 = I.Edge2;
            if (Edge1->Next != Edge2)
                Fail(psfIntersectionNotAdjacent);
            const int Row = (Edge1->InsideOnLeft << 3) | (Edge1->PolygonIndex << 2) | (Edge2->InsideOnLeft << 1) |
                            Edge2->PolygonIndex;
            switch (IntersectionTable[SweepOperation][Row])
            {
            case iaFail:
                Fail(2538);
            case iaAddLeftEdge1:
                AddLeft(Edge1, I.X, I.Y);
                break;
            case iaAddLeftEdge2:
                AddLeft(Edge2, I.X, I.Y);
                break;
            case iaAddRightEdge1:
                AddRight(Edge1, I.X, I.Y, Edge2->Info);
                break;
            case iaAddRightEdge2:
                AddRight(Edge2, I.X, I.Y, Edge1->Info);
                break;
            case iaLocalMin:
                AddLocalMin(Edge1, Edge2, I.X, I.Y);
                break;
            case iaLocalMax:
                AddLocalMax(Edge1, Edge2, I.X, I.Y);
                break;
            case iaLike:
                if ((Edge1->Contour == nullptr) != (Edge2->Contour == nullptr))
                    Fail(2515);
                if (Edge1->Contour)
                {
                    if (Edge1->InsideOnLeft == 0)
                    {
                        AddLeft(Edge1, I.X, I.Y);
                        AddRight(Edge2, I.X, I.Y, Edge1->Info);
                    }
                    else
                    {
                        AddRight(Edge1, I.X, I.Y, Edge2->Info);
                        AddLeft(Edge2, I.X, I.Y);
                    }
                }
                std::swap(Edge1->InsideOnLeft, Edge2->InsideOnLeft);
                break;
            }
            SwapNeighbours(Edge1, Edge2);
            std::swap(Edge1->Contour, Edge2->Contour);
        }
    }

    static bool EndsAtLocalMaximum(const EdgeType* E, double YTopOfBeam)
    {
        return E->YTop == YTopOfBeam && !E->NextInBound;
    }

    // ---- Top of the beam ----

    // Every crossing of the beam has been processed, so the edges that go on stand in order of their X at the
    // top; the walk checks that as it goes.
    void UpdateAtTopOfBeam(double YTopOfBeam)
    {
        double PreviousX = DistanceTypeMin;
        EdgeType* E = HeadSentinel.Next;
        while (E != &TailSentinel)
        {
            if (E->YTop != YTopOfBeam || E->NextInBound)
            {
                if (E->XTop < PreviousX)
                    Fail(psfActiveEdgesOutOfOrder);
                PreviousX = E->XTop;
            }
            if (E->YTop != YTopOfBeam)
            {
                E->XBot = E->XTop;
                E = E->Next;
            }
            else if (E->NextInBound)
            {
                // The bound goes on: its next edge takes this one's place, contour and side.
                EdgeType* N = E->NextInBound;
                if (E->InsideOnLeft == 1)
                    AddRight(E, E->XTop, E->YTop, N->Info);
                else
                    AddLeft(E, E->XTop, E->YTop);
                Replace(E, N);
                N->Contour = E->Contour;
                N->InsideOnLeft = E->InsideOnLeft;
                E = N->Next;
            }
            else
            {
                // A local maximum: the two bounds that meet here end together.
                EdgeType* Partner = E->Next;
                if (Partner == &TailSentinel || !EndsAtLocalMaximum(Partner, YTopOfBeam) ||
                    !Near(E->XTop, Partner->XTop))
                    Fail(2224);
                EdgeType* After = Partner->Next;
                AddLocalMax(E, Partner, E->XTop, E->YTop);
                Remove(E);
                Remove(Partner);
                E = After;
            }
        }
    }

    // ---- Contour operations ----

    void AddLocalMin(EdgeType* E1, EdgeType* E2, double X, double Y)
    {
        if (E1->InsideOnLeft == E2->InsideOnLeft)
            Fail(1616);
        PolygonCurveObj* C = NewContour();
        AppendVertex(C, X, Y, E1->InsideOnLeft == 1 ? E1->Info : E2->Info);
        E1->Contour = E2->Contour = C;
    }

    void AddLeft(EdgeType* E, double X, double Y)
    {
        if (E->Contour)
            PrependVertex(E->Contour, X, Y, E->Info);
    }

    void AddRight(EdgeType* E, double X, double Y, int32_t Info)
    {
        if (E->Contour)
            AppendVertex(E->Contour, X, Y, Info);
    }

    void AddLocalMax(EdgeType* E1, EdgeType* E2, double X, double Y)
    {
        if ((E1->Contour == nullptr) != (E2->Contour == nullptr))
            Fail(1725);
        if (E1->Contour)
        {
            if (E1->InsideOnLeft == 1)
                AddRight(E1, X, Y, E2->Info);
            else
                AddLeft(E1, X, Y);
            if (E1->Contour == E2->Contour)
            {
                PolygonCurveObj* C = E1->Contour;
                CleanContour(C);
                C->Next = Output;
                Output = C;
            }
            else
                MergeContours(E1, E2);
        }
        E1->Contour = E2->Contour = nullptr;
    }

    EdgeType* FindOtherEdgeOfContour(EdgeType* E1, EdgeType* E2, const PolygonCurveObj* C1)
    {
        if (E1->Prev->Contour == C1 && E1->Prev != &HeadSentinel)
            return E1->Prev;
        if (E2->Next != &TailSentinel && E2->Next->Next != &TailSentinel && E2->Next->Next->Contour == C1)
            return E2->Next->Next;
        for (EdgeType* E = E1->Prev; E != &HeadSentinel; E = E->Prev)
            if (E->Contour == C1)
                return E;
        for (EdgeType* E = E2->Next; E != &TailSentinel; E = E->Next)
            if (E->Contour == C1)
                return E;
        Fail(1703);
    }

    void MergeContours(EdgeType* E1, EdgeType* E2)
    {
        if (E1->InsideOnLeft == E2->InsideOnLeft)
            Fail(1679);
        PolygonCurveObj* C1 = E1->Contour;
        PolygonCurveObj* C2 = E2->Contour;
        FindOtherEdgeOfContour(E1, E2, C1)->Contour = C2;
        if (!C1->Head)
            return;
        if (!C2->Head)
        {
            C2->Head = C1->Head;
            C2->Tail = C1->Tail;
        }
        else if (E1->InsideOnLeft == 0)
        {
            C2->Tail->Next = C1->Head;
            C2->Tail = C1->Tail;
        }
        else
        {
            C1->Tail->Next = C2->Head;
            C2->Head = C1->Head;
        }
        C1->Head = C1->Tail = nullptr;
    }

    // ---- Output ----

    // Rotates the contours back and drops points closer than the jitter could have moved them apart, into the
    // pools' scratch table; the result is then written once at its exact size, without regrowing.
    void CollectOutputPoints()
    {
        const double Cos = Perturbation.RotationCos, Sin = Perturbation.RotationSin;
        const double J = Perturbation.Jitter;
        std::vector<OutputPoint>& Points = Pools.OutputPoints;
        for (PolygonCurveObj* C = Output; C; C = C->Next)
        {
            if (!C->Head)
                continue;
            const size_t First = Points.size();
            Points.push_back({0, 0, 0});   // stands for the segment: its Info field will hold the point count
            double LastX = 0, LastY = 0;
            int32_t LastInfo = 0;
            for (PolygonCurveNodeType* V = C->Head; V; V = V->Next)
            {
                const double X = Cos * V->X + Sin * V->Y;
                const double Y = -Sin * V->X + Cos * V->Y;
                if (V != C->Head)
                {
                    const double M = std::max(std::fabs(X), std::fabs(Y));
                    const double Tolerance = M < 2 * Eps ? 10 * J : 10 * J * M;
                    const bool Close = IsCloserThan(X - LastX, Y - LastY, Tolerance);
                    if (Close && (!WithInfo || V->Info == LastInfo))
                        continue;
                }
                // Written field by field in place: a whole record built on the stack first is read back with one
                // load wider than the store of its Info, which stalls.
                OutputPoint& Point = Points.emplace_back();
                Point.X = X;
                Point.Y = Y;
                Point.Info = V->Info;
                LastX = X;
                LastY = Y;
                LastInfo = V->Info;
            }
            Points[First].Info = static_cast<int32_t>(Points.size() - First - 1);
        }
    }

    void WriteResult(HVCGPolygon& Result)
    {
        CollectOutputPoints();
        const std::vector<OutputPoint>& Points = Pools.OutputPoints;
        if (Points.empty())
        {
            Result.Compact();
            return;
        }
        // Exactly the room needed: the points, and a closing point for each segment that lacks one.
        int NumClosingPoints = 0;
        for (size_t i = 0; i < Points.size(); i += Points[i].Info + 1)
        {
            const OutputPoint& First = Points[i + 1];
            const OutputPoint& Last = Points[i + Points[i].Info];
            if (First.X != Last.X || First.Y != Last.Y)
                ++NumClosingPoints;
        }
        Result.SetCapacity(Result.GetSize() + static_cast<int>(Points.size()) + NumClosingPoints);
        if (WithInfo && !Result.HasInfo())
            Result.CreateInfo();
        for (size_t i = 0; i < Points.size(); i += Points[i].Info + 1)
        {
            Result.BeginSegment();
            const size_t End = i + Points[i].Info + 1;
            for (size_t k = i + 1; k < End; ++k)
            {
                if (WithInfo)
                    Result.AddPoint(Points[k].X, Points[k].Y, Points[k].Info);
                else
                    Result.AddPoint(Points[k].X, Points[k].Y);
            }
            Result.CloseSegment();
            Result.EndSegment();
        }
        Result.Compact();
    }

    SweepPools& Pools;
    HVCGSweepPerturbation& Perturbation;
    int SweepOperation;
    bool ComplementA;
    bool ComplementB;
    bool WithInfo = false;
    PolygonCurveObj* Output = nullptr;
    EdgeType HeadSentinel{};
    EdgeType TailSentinel{};
    EdgeType SortedHead{};
    EdgeType SortedTail{};
};

} // namespace

void HVCGSweepPolygons(const HVCGPolygon& A, const HVCGPolygon& B, int CoreOperation, HVCGPolygon& Result)
{
    SweepPools& Pools = GetPools();
    const auto Release = HVOnScopeExit([&Pools] { Pools.RecycleAll(); });
    // Running short of memory is no numeric failure that another perturbation could mend: it leaves the operation.
    PolygonSweep Sweep(CoreOperation, Pools, HVCGGetSweepPerturbation());
    Sweep.Run(A, B, Result);
}
