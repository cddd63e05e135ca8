// The spline is Cline's planar curve under tension. It is not evaluated at a fixed step: a chord is halved in
// parameter only where the polyline still turns by more than the allowed angle, down to a minimum length.
#include "lib/graphics/HVCG_Smooth.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_Numeric.h"

#include <cmath>
#include <deque>
#include <vector>

namespace
{

// A point of the polyline, either given by the caller (a data node) or inserted on the curve. Next
// and Prev chain both kinds in order of S, and only data nodes carry spline coefficients.
struct SplineNode
{
    double X, Y;
    double XP = 0, YP = 0;     // spline coefficients, at data nodes
    double S = 0;              // arc-length parameter
    SplineNode* Next = nullptr;
    SplineNode* Prev = nullptr;
    // BaseData and NextData are the data nodes that bound the curve piece starting at this node. A
    // data node is its own BaseData, and the last one has no NextData.
    SplineNode* NextData = nullptr;
    SplineNode* BaseData = nullptr;
    int32_t Info = 0;
};

// sinh(A) / sinh(C) for 0 <= A <= C, without overflowing for large arguments.
double SinhRatio(double A, double C)
{
    // Both sinh values would overflow a little above 710. The other branch takes exp(C) out of the
    // quotient, so only exponents of zero or less remain. C must not be zero.
    if (C < 700)
        return std::sinh(A) / std::sinh(C);
    return std::exp(A - C) * (1 - std::exp(-2 * A)) / (1 - std::exp(-2 * C));
}

// The polyline and its spline. Append the data nodes, then call SetUp, then Refine: SetUp takes
// each node in the chain for a data node, and Refine needs the coefficients and Sigma it leaves.
class SplineNodeList
{
public:
    // The caller must not append the same point twice in a row, because SetUp divides by the
    // distance between neighbours.
    void AppendDataNode(double X, double Y, int32_t Info)
    {
        Storage.push_back(SplineNode());
        SplineNode* N = &Storage.back();
        N->X = X;
        N->Y = Y;
        N->Info = Info;
        N->BaseData = N;
        N->Prev = Tail;
        if (Tail)
        {
            Tail->Next = N;
            Tail->NextData = N;
        }
        else
            Head = N;
        Tail = N;
        ++Count;
    }

    void SetUp(double Tension);
    void Refine(double MinSegmentLength, double MaxAngle);

    SplineNode* Head = nullptr;
    SplineNode* Tail = nullptr;
    int Count = 0;

private:
    void Evaluate(const SplineNode* B, const SplineNode* E, double t, double& X, double& Y) const;
    SplineNode* InsertBetween(SplineNode* P1, SplineNode* P2);

    // push_back on a deque leaves existing elements in place, so the links between nodes and the
    // pointers queued in Refine survive each insertion. A vector would break them.
    std::deque<SplineNode> Storage;   // stable addresses
    double Sigma = 0;
};

// Solves one tridiagonal system for X and Y together, making the slope continuous at the data
// nodes. Each resulting coefficient is the second derivative at its node divided by Sigma squared.
// Needs at least three nodes and no chord of length zero.
void SplineNodeList::SetUp(double Tension)
{
    std::vector<SplineNode*> P;
    for (SplineNode* N = Head; N; N = N->Next)
        P.push_back(N);
    const int N = static_cast<int>(P.size());
    std::vector<double> h(N), Diag(N), SpDiag(N), T(N);
    auto Distance = [](const SplineNode* A, const SplineNode* B) { return std::hypot(B->X - A->X, B->Y - A->Y); };
    for (int i = 0; i + 1 < N; ++i)
    {
        h[i] = Distance(P[i], P[i + 1]);
        P[i + 1]->S = P[i]->S + h[i];
    }
    const double L = P[N - 1]->S;
    // Dividing by the mean chord makes Tension independent of the scale of the coordinates. Chords
    // 3 and 5 with Tension 2 give Sigma = 2 * 2 / 8 = 0.5.
    Sigma = Abs(Tension) * (N - 1) / L;

    // End slopes as angles of derivative estimates; a closed segment uses the central difference across the
    // closure at both ends.
    double StartX, StartY, EndX, EndY;
    if (P[0]->X == P[N - 1]->X && P[0]->Y == P[N - 1]->Y)
    {
        // P[0] also stands for the last node here, so a is the chord arriving at the closure and b
        // the one leaving it. With a = b = 1 the weights are -0.5, 0 and 0.5.
        const double a = h[N - 2], b = h[0];
        const double c1 = -b / (a * (a + b)), c2 = (b - a) / (a * b), c3 = a / (b * (a + b));
        StartX = EndX = c1 * P[N - 2]->X + c2 * P[0]->X + c3 * P[1]->X;
        StartY = EndY = c1 * P[N - 2]->Y + c2 * P[0]->Y + c3 * P[1]->Y;
    }
    else
    {
        // An open end has neighbours on one side only, so its slope comes from three nodes. Unit
        // chords give the weights -1.5, 2, -0.5 at the start and, mirrored, 1.5, -2, 0.5 at the
        // end.
        double b = h[0], c = h[1];
        double c1 = -(2 * b + c) / (b * (b + c)), c2 = (b + c) / (b * c), c3 = -b / (c * (b + c));
        StartX = c1 * P[0]->X + c2 * P[1]->X + c3 * P[2]->X;
        StartY = c1 * P[0]->Y + c2 * P[1]->Y + c3 * P[2]->Y;
        const double a = h[N - 3];
        b = h[N - 2];
        c1 = (a + 2 * b) / (b * (a + b));
        c2 = -(a + b) / (a * b);
        c3 = b / (a * (a + b));
        EndX = c1 * P[N - 1]->X + c2 * P[N - 2]->X + c3 * P[N - 3]->X;
        EndY = c1 * P[N - 1]->Y + c2 * P[N - 2]->Y + c3 * P[N - 3]->Y;
    }
    // Only the direction of the estimates is kept; their cosine and sine are unit vectors,
    // comparable with the unit chord directions below.
    const double ThetaStart = ArcTan2(StartY, StartX), ThetaEnd = ArcTan2(EndY, EndX);

    // Right-hand sides from the unit chord directions.
    auto UX = [&](int i) { return (P[i + 1]->X - P[i]->X) / h[i]; };
    auto UY = [&](int i) { return (P[i + 1]->Y - P[i]->Y) / h[i]; };
    // XP and YP hold the right-hand sides first and are turned into the solution in place.
    P[0]->XP = UX(0) - Cos(ThetaStart);
    P[0]->YP = UY(0) - Sin(ThetaStart);
    for (int i = 1; i < N - 1; ++i)
    {
        P[i]->XP = UX(i) - UX(i - 1);
        P[i]->YP = UY(i) - UY(i - 1);
    }
    P[N - 1]->XP = Cos(ThetaEnd) - UX(N - 2);
    P[N - 1]->YP = Sin(ThetaEnd) - UY(N - 2);

    // Tridiagonal elimination; chords whose exponentials would overflow use the limits of the same terms.
    for (int i = 0; i < N - 1; ++i)
    {
        // Diag and SpDiag belong to a chord, not to a node: an inner node's diagonal element is
        // the sum for the chords on both sides. For large x, x * coth(x) tends to x and x /
        // sinh(x) to 0, which gives the other branch.
        const double x = Sigma * h[i];
        if (x < 700)
        {
            const double e = std::exp(x);
            const double Sinh = (e - 1 / e) / 2;
            const double SinhIn = 1 / (h[i] * Sinh);
            Diag[i] = SinhIn * (x * (e + 1 / e) / 2 - Sinh);
            SpDiag[i] = SinhIn * (Sinh - x);
        }
        else
        {
            Diag[i] = (x - 1) / h[i];
            SpDiag[i] = 1 / h[i];
        }
    }
    P[0]->XP /= Diag[0];
    P[0]->YP /= Diag[0];
    // T keeps the reduced upper diagonal, which the back substitution needs once the forward pass
    // is done.
    T[0] = SpDiag[0] / Diag[0];
    for (int i = 1; i < N - 1; ++i)
    {
        const double Den = Diag[i - 1] + Diag[i] - SpDiag[i - 1] * T[i - 1];
        P[i]->XP = (P[i]->XP - SpDiag[i - 1] * P[i - 1]->XP) / Den;
        P[i]->YP = (P[i]->YP - SpDiag[i - 1] * P[i - 1]->YP) / Den;
        T[i] = SpDiag[i] / Den;
    }
    const double Den = Diag[N - 2] - SpDiag[N - 2] * T[N - 2];
    P[N - 1]->XP = (P[N - 1]->XP - SpDiag[N - 2] * P[N - 2]->XP) / Den;
    P[N - 1]->YP = (P[N - 1]->YP - SpDiag[N - 2] * P[N - 2]->YP) / Den;
    // Runs from the end because each step needs the final coefficients of the following node.
    for (int i = N - 2; i >= 0; --i)
    {
        P[i]->XP -= T[i] * P[i + 1]->XP;
        P[i]->YP -= T[i] * P[i + 1]->YP;
    }
}

// B and E must be neighbouring data nodes and t strictly between them. Towards B, R2 goes to 1 and
// R1 to 0, the coefficients cancel and the curve meets B; the same holds at E.
void SplineNodeList::Evaluate(const SplineNode* B, const SplineNode* E, double t, double& X, double& Y) const
{
    const double Del1 = t - B->S, Del2 = E->S - t, DelS = E->S - B->S;
    HVAssert(DelS > 0.0 and Del1 > 0.0 and Del2 > 0.0);
    const double R2 = SinhRatio(Sigma * Del2, Sigma * DelS);
    const double R1 = SinhRatio(Sigma * Del1, Sigma * DelS);
    X = B->XP * R2 + E->XP * R1 + ((B->X - B->XP) * Del2 + (E->X - E->XP) * Del1) / DelS;
    Y = B->YP * R2 + E->YP * R1 + ((B->Y - B->YP) * Del2 + (E->Y - E->YP) * Del1) / DelS;
}

SplineNode* SplineNodeList::InsertBetween(SplineNode* P1, SplineNode* P2)
{
    HVAssert((P1->Next == P2) and (P2->Prev == P1));
    Storage.push_back(SplineNode());
    SplineNode* N = &Storage.back();
    // The new node is halfway in parameter, but its position comes from the enclosing data nodes,
    // so errors do not build up. Between data nodes at S 0 and 8 the first insertion is at 4; one
    // between 0 and 4 is at 2, still evaluated from 0 and 8.
    N->S = (P1->S + P2->S) / 2;
    N->BaseData = P1->BaseData;
    N->NextData = P1->NextData;
    Evaluate(N->BaseData, N->NextData, N->S, N->X, N->Y);
    // An inserted point takes the info of the data node where its piece of curve starts.
    N->Info = P1->BaseData->Info;
    N->Prev = P1;
    N->Next = P2;
    P1->Next = N;
    P2->Prev = N;
    ++Count;
    return N;
}

void SplineNodeList::Refine(double MinSegmentLength, double MaxAngle)
{
    // The test below uses the angle between the directions to both neighbours, 180 degrees on a
    // straight line. For MaxAngle 30, C is cos(150) = -0.866; a turn of 40 degrees gives cos(140)
    // = -0.766, which is greater, so the node is refined.
    const double C = Cos((180 - MaxAngle) * HVDegreesToRadians);
    std::deque<SplineNode*> Queue;
    // The two end nodes have no second neighbour and are not tested, not even where a closed
    // segment meets itself.
    for (SplineNode* N = Head->Next; N != Tail; N = N->Next)
        Queue.push_back(N);
    while (!Queue.empty())
    {
        SplineNode* N = Queue.front();
        Queue.pop_front();
        SplineNode* A = N->Prev;
        SplineNode* B = N->Next;
        const double V1X = A->X - N->X, V1Y = A->Y - N->Y, V2X = B->X - N->X, V2Y = B->Y - N->Y;
        const double Lengths = std::hypot(V1X, V1Y) * std::hypot(V2X, V2Y);
        // The polyline turns at N by more than MaxAngle.
        if (Lengths >= 1e-29 && (V1X * V2X + V1Y * V2Y) / Lengths > C)
        {
            const double DelS21 = N->S - A->S, DelS23 = B->S - N->S;
            HVAssert(DelS21 > 0);
            HVAssert(DelS23 > 0);
            bool Inserted = false;
            // The limit applies to the piece before it is halved, so the new pieces can span half
            // of it: with a minimum of 1, a piece of 1 becomes two of 0.5, which stay whole.
            if (DelS21 >= MinSegmentLength)
            {
                Queue.push_back(InsertBetween(A, N));
                Inserted = true;
            }
            if (DelS23 >= MinSegmentLength)
            {
                Queue.push_back(InsertBetween(N, B));
                Inserted = true;
            }
            // N now has closer neighbours and must be tested again. The loop ends because each
            // insertion halves a piece and pieces below the minimum are left alone.
            if (Inserted)
                Queue.push_back(N);
        }
    }
}

// Smooths the current segment of Iter whole into one new segment of Result.
void SmoothSegmentWhole(const HVCGLine& Line, HVCGLineIterator& Iter, const HVCGSmoothingParameters& Parameters,
                        HVCGLine& Result)
{
    const bool WithInfo = Line.HasInfo();
    SplineNodeList Nodes;
    while (Iter.IsAnotherPoint())
    {
        const double X = Iter.GetX(), Y = Iter.GetY();
        const int32_t Info = WithInfo ? Iter.GetInfo() : 0;
        // A repeated point is one data node, carrying the info of the last of its copies.
        if (Nodes.Tail && Nodes.Tail->X == X && Nodes.Tail->Y == Y)
            Nodes.Tail->Info = Info;
        else
            Nodes.AppendDataNode(X, Y, Info);
        Iter.NextPoint();
    }
    // Three nodes with equal ends run out and back over one chord. The central difference at the
    // closure would be zero and give no direction, so such a segment is copied as it is, like one
    // of fewer than three nodes.
    const bool ClosedTriangle =
        Nodes.Count == 3 && Nodes.Head->X == Nodes.Tail->X && Nodes.Head->Y == Nodes.Tail->Y;
    if (Nodes.Count >= 3 && !ClosedTriangle)
    {
        Nodes.SetUp(Parameters.Tension);
        Nodes.Refine(Parameters.MinSegmentLength, Parameters.MaxAngle);
    }
    Result.BeginSegment(Nodes.Count);
    for (SplineNode* N = Nodes.Head; N; N = N->Next)
    {
        if (WithInfo)
            Result.AddPoint(N->X, N->Y, N->Info);
        else
            Result.AddPoint(N->X, N->Y);
    }
    Result.EndSegment();
}

// A run of points whose infos all give the same test result, apart from its last point, which may
// belong to the next run.
struct MetaSegmentStruct
{
    bool Smooth = false;
    HVCGLine Line{0};
};
using MetaSegmentListType = HVList<MetaSegmentStruct>;

// A line of one segment with infos, from points and infos.
HVCGLine MakeStretch(const std::vector<HVPoint2DDouble>& Points, const std::vector<int32_t>& Infos)
{
    HVCGLine Line(static_cast<int>(Points.size()) + 1);
    Line.CreateInfo();
    Line.BeginSegment(static_cast<int>(Points.size()));
    for (size_t i = 0; i < Points.size(); ++i)
        Line.AddPoint(Points[i].X, Points[i].Y, Infos[i]);
    Line.EndSegment();
    return Line;
}

// Replaces the contents of both vectors and leaves them empty when Line has no segment. Line must
// have infos and at most one segment.
void ReadStretch(const HVCGLine& Line, std::vector<HVPoint2DDouble>& Points, std::vector<int32_t>& Infos)
{
    Points.clear();
    Infos.clear();
    HVCGLineIterator Iter(Line);
    if (!Iter.IsAnotherSegment())
        return;
    while (Iter.IsAnotherPoint())
    {
        Points.push_back(Iter.GetPoint());
        Infos.push_back(Iter.GetInfo());
        Iter.NextPoint();
    }
    Iter.NextSegment();
    HVAssertText(not Iter.IsAnotherSegment(), "not PointIter.IsAnotherSegment()");
}

// Smooths the current segment of Iter by stretches of equal info test into one new segment of Result.
void SmoothSegmentByStretches(HVCGLineIterator& Iter, const HVCGLine& Line,
                              const HVCGSmoothingParameters& Parameters, HVCGLine& Result)
{
    const bool Closed = Iter.IsSegmentClosed();
    auto Test = [&](int32_t Info) { return Info == Parameters.SmoothInfo; };
    // Mode 1 smooths the stretches whose info equals SmoothInfo; any other mode that gets here
    // smooths the remaining ones.
    auto Smooth = [&](bool TestValue) { return Parameters.SmoothMode == 1 ? TestValue : !TestValue; };

    // Split: neighbouring stretches share their end points.
    std::vector<MetaSegmentStruct> Stretches;
    std::vector<HVPoint2DDouble> Points;
    std::vector<int32_t> Infos;
    bool StretchTest = false;
    while (Iter.IsAnotherPoint())
    {
        const HVPoint2DDouble P = Iter.GetPoint();
        const int32_t Info = Line.GetInfo(Iter.GetIndex());
        if (Points.empty())
            StretchTest = Test(Info);
        else if (Test(Info) != StretchTest)
        {
            // The point where the test changes ends the old stretch and also starts the new one.
            // With SmoothInfo 1, the infos 1, 1, 2, 2 on P0 to P3 give the stretches P0 P1 P2 and
            // P2 P3.
            Points.push_back(P);
            Infos.push_back(Info);
            Stretches.push_back({Smooth(StretchTest), MakeStretch(Points, Infos)});
            Points.clear();
            Infos.clear();
            StretchTest = Test(Info);
        }
        Points.push_back(P);
        Infos.push_back(Info);
        Iter.NextPoint();
    }
    // When the test changes at the very last point, a single point is left over; it already ends
    // the previous stretch and is dropped.
    if (Points.size() >= 2)
        Stretches.push_back({Smooth(StretchTest), MakeStretch(Points, Infos)});

    // A closed segment is smoothed through its closing point when both its ends are smoothed.
    if (Closed && Stretches.size() >= 2 && Stretches.front().Smooth && Stretches.back().Smooth)
    {
        std::vector<HVPoint2DDouble> FirstPoints, LastPoints;
        std::vector<int32_t> FirstInfos, LastInfos;
        ReadStretch(Stretches.front().Line, FirstPoints, FirstInfos);
        ReadStretch(Stretches.back().Line, LastPoints, LastInfos);
        // The closing point equals the first point of the front stretch, so one copy goes. The
        // joined segment then starts and ends where the front stretch ended, and remains closed.
        LastPoints.pop_back();
        LastInfos.pop_back();
        LastPoints.insert(LastPoints.end(), FirstPoints.begin(), FirstPoints.end());
        LastInfos.insert(LastInfos.end(), FirstInfos.begin(), FirstInfos.end());
        Stretches.back().Line = MakeStretch(LastPoints, LastInfos);
        Stretches.erase(Stretches.begin());
    }

    MetaSegmentListType List;
    // Mode 0 makes the nested HVCGSmoothLine call smooth each stretch whole instead of splitting
    // it again.
    const HVCGSmoothingParameters Whole(Parameters.MinSegmentLength, Parameters.MaxAngle, Parameters.Tension, 0,
                                        Parameters.SmoothInfo);
    for (MetaSegmentStruct& Stretch : Stretches)
    {
        if (Stretch.Smooth)
            Stretch.Line = HVCGSmoothLine(Stretch.Line, Whole);
        List.Append(Stretch);
    }
    if (List.IsEmpty())
        return;

    // Join: each stretch but the last without its last point, which is the next one's first.
    Result.BeginSegment();
    for (HVIterator<MetaSegmentStruct> It = List.GetIterator(); It.IsValid(); It.Advance())
    {
        const bool IsLast = &*It == &List.GetLast();
        ReadStretch(It->Line, Points, Infos);
        // A shared point is thus written once, with the info read from the later stretch.
        // Stretches have at least two points, so the subtraction cannot wrap.
        const size_t Count = IsLast ? Points.size() : Points.size() - 1;
        for (size_t i = 0; i < Count; ++i)
            Result.AddPoint(Points[i].X, Points[i].Y, Infos[i]);
    }
    Result.EndSegment();
}

} // namespace

HVCGLine HVCGSmoothLine(const HVCGLine& aLine, const HVCGSmoothingParameters& SmoothingParameters)
{
    // Above this tension the line is returned unsmoothed, before the other parameters are checked.
    if (SmoothingParameters.Tension > 49)
        return aLine;
    HVAssert(SmoothingParameters.MinSegmentLength > 0.0);
    HVAssert(SmoothingParameters.MaxAngle > 0.0 and SmoothingParameters.MaxAngle <= 30);
    HVAssert(SmoothingParameters.Tension > 0.0);

    HVCGLine Result(4096);
    if (aLine.HasInfo())
        Result.CreateInfo();
    HVCGLineIterator Iter(aLine);
    if (SmoothingParameters.SmoothMode == 0)
    {
        while (Iter.IsAnotherSegment())
        {
            SmoothSegmentWhole(aLine, Iter, SmoothingParameters, Result);
            Iter.NextSegment();
        }
    }
    else
    {
        // Selecting by info needs infos; a line without them is accepted only when empty and gives
        // an empty result.
        HVAssert(aLine.HasInfo() or (aLine.GetSize() == 0));
        if (aLine.HasInfo())
            while (Iter.IsAnotherSegment())
            {
                // Segments of fewer than two points are left out of the result here, whereas mode
                // 0 passes them on.
                if (Iter.GetNumPointsInCurrentSegment() >= 2)
                    SmoothSegmentByStretches(Iter, aLine, SmoothingParameters, Result);
                Iter.NextSegment();
            }
    }
    Result.Compact();
    return Result;
}

// Applies the same parameter rules and modes as for a line, then builds a new polygon from the
// smoothed outlines.
HVCGPolygon HVCGSmoothPolygon(const HVCGPolygon& A, const HVCGSmoothingParameters& SmoothingParameters)
{
    return HVCGPolygon(HVCGSmoothLine(A, SmoothingParameters));
}
