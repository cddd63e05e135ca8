/*
 * Clips lines and polygons against an area through a counted handle whose implementation follows
 * from the shape of the area. Copies of a handle share one implementation, tag included, so SetTag
 * through one copy changes the others too. A general area turns clipping into polygon intersection
 * and recognises the parts of a line by the infos on the resulting points. An axis-aligned
 * rectangle compares bounds first, then cuts lines edge by edge with region codes and an action
 * table. A rotated rectangle moves a line into its own frame, clips it there and moves the result
 * back.
 */
#include "lib/graphics/HVCG_Clipper.h"

#include "lib/graphics/HVCG_PolygonBinop.h"

#include <vector>

namespace
{

// The empty results, shared by every clipper.
const HVCGLine& GetEmptyLine()
{
    // Built on first use; results are handles that share its body. This static keeps a reference
    // of its own, so writing to such a result unshares the result first and this line stays empty.
    static const HVCGLine Empty(HVCGLine::DefaultInitialCapacity);
    return Empty;
}

const HVCGPolygon& GetEmptyPolygon()
{
    static const HVCGPolygon Empty(HVCGLine::DefaultInitialCapacity);
    return Empty;
}

} // namespace

// ---- Handle and pass-through implementation -------------------------------------------------------------------

HVCGLine HVCGClipper::ClipperImp::ClipLine(const HVCGLine& Line)
{
    return Line;
}

HVCGPolygon HVCGClipper::ClipperImp::ClipPolygon(const HVCGPolygon& Polygon)
{
    return Polygon;
}

bool HVCGClipper::ClipperImp::IsInside(double, double)
{
    return true;
}

HVCGClipper::HVCGClipper()
{
    Take(new ClipperImp);
}

// Both rectangle implementations also hold the area as a polygon in their base class, for the
// cases that need a true polygon intersection.
HVCGClipper::HVCGClipper(const HVCGPolygon& Area)
{
    if (IsAxisAlignedRectangle(Area))
        Take(new HVCGAxisAlignedRectangleClippingAreaClipperImp(GetAxisAlignedRectangle(Area)));
    else if (IsRotatedRectangle(Area))
        Take(new HVCGRotatedRectangleClippingAreaClipperImp(GetRotatedRectangle(Area)));
    else
        Take(new HVCGPolygonClippingAreaClipperImp(Area));
}

HVCGClipper::HVCGClipper(const HVCGClipper& Other)
{
    Take(Other.Imp);
}

HVCGClipper& HVCGClipper::operator=(const HVCGClipper& Other)
{
    ClipperImp* OtherImp = Other.Imp;
    ++OtherImp->ReferenceCount;   // first, so that self-assignment keeps the implementation
    Release();
    Imp = OtherImp;
    return *this;
}

// The new implementation is built before the old one is released, so a constructor that throws
// leaves this clipper as it was. Other handles on the old implementation keep it. The new one
// starts with DefaultTag: a tag set earlier does not carry over.
HVCGClipper& HVCGClipper::operator=(const HVRectangleDouble& Rectangle)
{
    ClipperImp* NewImp = new HVCGAxisAlignedRectangleClippingAreaClipperImp(Rectangle);
    Release();
    Take(NewImp);
    return *this;
}

HVCGClipper::~HVCGClipper()
{
    Release();
}

// A fresh implementation has count 0 and gets its first reference here. Imp is overwritten without
// a release, so a handle that already holds an implementation must call Release first.
void HVCGClipper::Take(ClipperImp* NewImp)
{
    Imp = NewImp;
    ++Imp->ReferenceCount;
}

// Needs a non-null Imp and leaves it null, so the handle cannot be used again until Take or an
// assignment has set it.
void HVCGClipper::Release()
{
    HVAssertText(Imp->ReferenceCount > 0, "ReferenceCount > 0");
    if (--Imp->ReferenceCount == 0)
        delete Imp;
    Imp = nullptr;
}

// ---- General polygon area -------------------------------------------------------------------------------------

HVCGPolygonClippingAreaClipperImp::HVCGPolygonClippingAreaClipperImp(const HVCGPolygon& aPolygon) : Polygon(aPolygon)
{
    // The base class is constructed first, so Tag already holds DefaultTag here.
    Polygon.SetAllInfo(Tag);
}

HVCGPolygon HVCGPolygonClippingAreaClipperImp::ClipPolygon(const HVCGPolygon& P)
{
    return HVCGIntersectPolygons(Polygon, P);
}

bool HVCGPolygonClippingAreaClipperImp::IsInside(double X, double Y)
{
    return Polygon.ContainsPoint(HVPoint2DDouble(X, Y));
}

// Tag and the infos of the area's points must change together: ClipLine compares the infos of the
// intersection with Tag, and points still carrying an old tag would pass for points of the line.
void HVCGPolygonClippingAreaClipperImp::SetTag(int32_t aTag)
{
    Tag = aTag;
    Polygon.SetAllInfo(Tag);
}

namespace
{

// While a segment is clipped, each of its points carries the number of the edge that starts there, so that every
// point of the intersection tells along which edge of the segment the outline leaves it. The numbers skip the
// clipper's tag.
int32_t EdgeMarker(int Edge, int32_t Tag)
{
    // With tag 2 the edges 0, 1, 2, 3 get the markers 0, 1, 3, 4. A negative tag cannot equal an
    // edge number, so the numbers then stay unchanged.
    return (Tag >= 0 && Edge >= Tag) ? Edge + 1 : Edge;
}

int EdgeOfMarker(int32_t Marker, int32_t Tag)
{
    // Undoes EdgeMarker: with tag 2, marker 3 gives edge 2 and marker 1 stays edge 1.
    return (Tag >= 0 && Marker > Tag) ? Marker - 1 : Marker;
}

// A point of the intersection's outline; Info holds either the tag or an edge marker.
struct ClipPoint
{
    HVPoint2DDouble P;
    int32_t Info;
};

} // namespace

// Each segment of the line becomes an outline that follows the segment and returns along a path marked with
// the tag. Intersected with the area, every run of untagged points of the result, with the tagged point that
// ends it, is a part of the segment inside the area. The outline of the intersection may follow the segment
// backwards (its orientation is its own); such runs are turned round so that every part runs as the segment
// does, from where it enters the area to where it leaves it.
HVCGLine HVCGPolygonClippingAreaClipperImp::ClipLine(const HVCGLine& Line)
{
    HVCGLine Result(HVCGLine::DefaultInitialCapacity);
    const bool WithInfo = Line.HasInfo();
    std::vector<HVPoint2DDouble> Points;
    std::vector<int32_t> Infos;
    std::vector<ClipPoint> Contour, Piece;
    HVCGLineIterator LineIter(Line);
    while (LineIter.IsAnotherSegment())
    {
        const int N = LineIter.GetNumPointsInCurrentSegment();
        Points.clear();
        Infos.clear();
        for (int i = 1; i <= N; ++i)
        {
            HVAssert(LineIter.IsAnotherPoint());
            Points.push_back(LineIter.GetPoint());
            Infos.push_back(WithInfo ? LineIter.GetInfo() : HVCGClipper::LineMarker);
            LineIter.NextPoint();
        }
        HVAssert(not LineIter.IsAnotherPoint());
        // Done before the length test, so that skipping a short segment still advances the loop.
        LineIter.NextSegment();
        if (N < 2)
            continue;

        // Room for the segment's count element, its N points, the far point and the repeat of the
        // first point.
        HVCGPolygon W(N + 3);
        W.CreateInfo();
        W.BeginSegment();
        // The last point gets the tag because the outline leaves it along the return path, not
        // along an edge of the segment.
        for (int i = 0; i < N; ++i)
            W.AddPoint(Points[i].X, Points[i].Y, i < N - 1 ? EdgeMarker(i, Tag) : Tag);
        // A far point gives a two-point segment an area to enclose.
        if (N == 2)
            W.AddPoint(342.342532332354, -233.45343245768436, Tag);
        W.AddPoint(Points[0].X, Points[0].Y, Tag);
        W.CloseSegment();
        W.EndSegment();
        W = HVCGIntersectPolygons(Polygon, W);

        HVCGPolygonIterator Iter(W);
        while (Iter.IsAnotherSegment())
        {
            // The contour's points without the closing repeat, walked from just after a tagged point so that no
            // run is cut in two where the contour happens to start.
            Contour.clear();
            for (; Iter.IsAnotherPoint(); Iter.NextPoint())
                Contour.push_back({Iter.GetPoint(), Iter.GetInfo()});
            Iter.NextSegment();
            if (Contour.size() > 1 && Contour.front().P == Contour.back().P)
                Contour.pop_back();
            const size_t K = Contour.size();
            size_t Start = 0;
            while (Start < K && Contour[Start].Info != Tag)
                ++Start;
            // A run needs a tagged point to end it, so a contour without one yields no part.
            if (K < 2 || Start == K)
                continue;
            Piece.clear();
            // Step K arrives back at the tagged start point and so ends the last run. With K = 4
            // and Start = 1 the visiting order is 2, 3, 0, 1.
            for (size_t Step = 1; Step <= K; ++Step)
            {
                const ClipPoint& C = Contour[(Start + Step) % K];
                if (C.Info != Tag)
                {
                    Piece.push_back(C);
                    continue;
                }
                // A tagged point that follows another tagged point ends no run.
                if (Piece.empty())
                    continue;
                Piece.push_back(C);
                // Forward when the outline leaves the run's first point the way the segment runs.
                const int Edge = EdgeOfMarker(Piece[0].Info, Tag);
                // The sign of a dot product decides. If edge 0 runs from (0, 0) to (10, 0) and the
                // run goes from (8, 0) to (2, 0), the product is -6 * 10 = -60, so the run is
                // written in reverse, from (2, 0) to (8, 0). Piece[1] exists because a run has at
                // least one untagged point and its tagged end.
                const bool Backward = Edge >= 0 && Edge < N - 1 &&
                                      (Piece[1].P.X - Piece[0].P.X) * (Points[Edge + 1].X - Points[Edge].X) +
                                              (Piece[1].P.Y - Piece[0].P.Y) * (Points[Edge + 1].Y - Points[Edge].Y) <
                                          0;
                // Each point carries the info of the segment's edge that leads on from it; the last one, where
                // the part leaves the area, the tag.
                const size_t L = Piece.size();
                // Reserves room for all L points. It also unshares the body, so the CreateInfo
                // that follows does not move the elements under the write position.
                Result.BeginSegment(static_cast<int>(L));
                if (WithInfo)
                    Result.CreateInfo();
                for (size_t j = 0; j < L; ++j)
                {
                    const ClipPoint& Q = Piece[Backward ? L - 1 - j : j];
                    int32_t Info = Tag;
                    if (j + 1 < L)
                    {
                        // The marker of an outline edge sits on the point where the outline enters
                        // that edge. In a reversed run this is the point written next: with L = 3,
                        // j = 0 writes Piece[2] but reads the marker of Piece[1]. A marker outside
                        // the segment's edges yields the tag, so Infos is not read out of range.
                        const int32_t Marker = Piece[Backward ? L - 2 - j : j].Info;
                        const int E = EdgeOfMarker(Marker, Tag);
                        Info = (E >= 0 && E < N - 1) ? Infos[E] : Tag;
                    }
                    if (WithInfo)
                        Result.AddPoint(Q.P.X, Q.P.Y, Info);
                    else
                        Result.AddPoint(Q.P.X, Q.P.Y);
                }
                Result.EndSegment();
                Piece.clear();
            }
        }
    }
    return Result;
}

// ---- Axis-aligned rectangle -----------------------------------------------------------------------------------

HVCGAxisAlignedRectangleClippingAreaClipperImp::HVCGAxisAlignedRectangleClippingAreaClipperImp(
    const HVRectangleDouble& aRectangle)
    : HVCGPolygonClippingAreaClipperImp(HVCGPolygon(aRectangle)), XMin(aRectangle.Origin.X),
      YMin(aRectangle.Origin.Y), XMax(aRectangle.Origin.X + aRectangle.Extent.X),
      YMax(aRectangle.Origin.Y + aRectangle.Extent.Y), Rectangle(aRectangle)
{
}

// Expects a rectangle with non-negative extents; with a negative one a maximum would lie below its
// minimum and no point would count as inside.
bool HVCGAxisAlignedRectangleClippingAreaClipperImp::IsInside(double X, double Y)
{
    return XMin <= X && X <= XMax && YMin <= Y && Y <= YMax;
}

HVCGPolygon HVCGAxisAlignedRectangleClippingAreaClipperImp::ClipPolygon(const HVCGPolygon& P)
{
    // An Inverted polygon stands for everything outside its outlines: its bounds say nothing about it.
    if (P.IsInverted())
        return HVCGPolygonClippingAreaClipperImp::ClipPolygon(P);
    // The bounds settle two cases without an intersection: a polygon within the rectangle comes
    // back as it is, with its own infos, and one that does not overlap it gives the shared empty
    // polygon.
    const HVRectangleDouble Bounds = P.GetBounds();
    if (Rectangle.ContainsRectangle(Bounds))
        return P;
    if (Rectangle.Overlaps(Bounds))
        return HVCGPolygonClippingAreaClipperImp::ClipPolygon(P);
    return GetEmptyPolygon();
}

// Same choice by bounds as in ClipPolygon, but the overlapping case is cut by region codes, which
// do not use the tag. A line without points has the bounds (0, 0, 0, 0), and whichever branch that
// leads to, the result has no points either.
HVCGLine HVCGAxisAlignedRectangleClippingAreaClipperImp::ClipLine(const HVCGLine& Line)
{
    const HVRectangleDouble Bounds = Line.GetBounds();
    if (Rectangle.ContainsRectangle(Bounds))
        return Line;
    if (Rectangle.Overlaps(Bounds))
        return ClipLineByRegions(Line);
    return GetEmptyLine();
}

// Numbers the nine fields around and in the rectangle from bottom left, row by row upwards; 4 is
// the inside. For a rectangle from (0, 0) to (10, 10), the point (12, 5) has column 2 and row 1,
// code 5, and (5, 0) has code 1. ActionTable is indexed by these numbers, so both must change
// together.
int HVCGAxisAlignedRectangleClippingAreaClipperImp::GetRegionCode(double X, double Y) const
{
    // A point on the bottom edge counts as below; the other edges count as inside.
    const int Column = X < XMin ? 0 : (X > XMax ? 2 : 1);
    const int Row = Y > YMax ? 2 : (Y > YMin ? 1 : 0);
    return Column + 3 * Row;
}

namespace
{

// Tells how to move one end of an edge: not at all, onto one side, or onto one of the two sides
// that meet at a corner. MovePoint receives it as an int because the class declaration does not
// know this enum.
enum EdgeAction
{
    eaReject,
    eaLeave,
    eaBottom,
    eaRight,
    eaTop,
    eaLeft,
    eaBottomLeft,
    eaBottomRight,
    eaTopLeft,
    eaTopRight
};

struct EdgeActions
{
    EdgeAction ForP, ForQ;
};

// Stands where both ends lie beyond the same side, so that the edge cannot touch the inside: codes
// 0 and 6, for instance, are both left of XMin.
const EdgeActions R = {eaReject, eaReject};

// Row: region code of the start point P; column: region code of the end point Q.
const EdgeActions ActionTable[9][9] = {
    {R, R, R, R, {eaBottomLeft, eaLeave}, {eaBottomLeft, eaRight}, R, {eaBottomLeft, eaTop},
     {eaBottomLeft, eaTopRight}},
    {R, R, R, {eaBottom, eaLeft}, {eaBottom, eaLeave}, {eaBottom, eaRight}, {eaBottom, eaTopLeft},
     {eaBottom, eaTop}, {eaBottom, eaTopRight}},
    {R, R, R, {eaBottomRight, eaLeft}, {eaBottomRight, eaLeave}, R, {eaBottomRight, eaTopLeft},
     {eaBottomRight, eaTop}, R},
    {R, {eaLeft, eaBottom}, {eaLeft, eaBottomRight}, R, {eaLeft, eaLeave}, {eaLeft, eaRight}, R, {eaLeft, eaTop},
     {eaLeft, eaTopRight}},
    {{eaLeave, eaBottomLeft}, {eaLeave, eaBottom}, {eaLeave, eaBottomRight}, {eaLeave, eaLeft},
     {eaLeave, eaLeave}, {eaLeave, eaRight}, {eaLeave, eaTopLeft}, {eaLeave, eaTop}, {eaLeave, eaTopRight}},
    {{eaRight, eaBottomLeft}, {eaRight, eaBottom}, R, {eaRight, eaLeft}, {eaRight, eaLeave}, R,
     {eaRight, eaTopLeft}, {eaRight, eaTop}, R},
    {R, {eaTopLeft, eaBottom}, {eaTopLeft, eaBottomRight}, R, {eaTopLeft, eaLeave}, {eaTopLeft, eaRight}, R, R, R},
    {{eaTop, eaBottomLeft}, {eaTop, eaBottom}, {eaTop, eaBottomRight}, {eaTop, eaLeft}, {eaTop, eaLeave},
     {eaTop, eaRight}, R, R, R},
    {{eaTopRight, eaBottomLeft}, {eaTopRight, eaBottom}, R, {eaTopRight, eaLeft}, {eaTopRight, eaLeave}, R, R, R,
     R}};

} // namespace

// Intersects the line through P and Q with Y = E and accepts the point only within XMin to XMax;
// on false, Moved is untouched. From P = (2, -4) to Q = (8, 8) with E = 0, X is 2 + 6 * 4 / 12 =
// 4. Whether the point lies between P and Q is not tested here: the action table asks only for
// sides that separate the two ends.
bool HVCGAxisAlignedRectangleClippingAreaClipperImp::CrossHorizontalEdge(double E, const HVPoint2DDouble& P,
                                                                           const HVPoint2DDouble& Q,
                                                                           HVPoint2DDouble& Moved) const
{
    // A horizontal edge has no single crossing, and the division below would be by zero.
    if (P.Y == Q.Y)
        return false;
    const double X = P.X + (Q.X - P.X) * (E - P.Y) / (Q.Y - P.Y);
    if (X < XMin || X > XMax)
        return false;
    Moved = HVPoint2DDouble(X, E);
    return true;
}

// The counterpart for X = E, with the range test on Y. From P = (-5, 2) to Q = (5, 6) with E = 0,
// Y is 2 + 4 * 5 / 10 = 4.
bool HVCGAxisAlignedRectangleClippingAreaClipperImp::CrossVerticalEdge(double E, const HVPoint2DDouble& P,
                                                                         const HVPoint2DDouble& Q,
                                                                         HVPoint2DDouble& Moved) const
{
    if (P.X == Q.X)
        return false;
    const double Y = P.Y + (Q.Y - P.Y) * (E - P.X) / (Q.X - P.X);
    if (Y < YMin || Y > YMax)
        return false;
    Moved = HVPoint2DDouble(E, Y);
    return true;
}

// Returns false when the edge misses the rectangle. eaLeave does not write Moved, so the caller
// must have put the unmoved point there beforehand.
bool HVCGAxisAlignedRectangleClippingAreaClipperImp::MovePoint(int Action, const HVPoint2DDouble& P,
                                                                 const HVPoint2DDouble& Q,
                                                                 HVPoint2DDouble& Moved) const
{
    switch (Action)
    {
    case eaLeave:
        return true;
    case eaReject:
        return false;
    case eaBottom:
        return CrossHorizontalEdge(YMin, P, Q, Moved);
    case eaTop:
        return CrossHorizontalEdge(YMax, P, Q, Moved);
    case eaLeft:
        return CrossVerticalEdge(XMin, P, Q, Moved);
    case eaRight:
        return CrossVerticalEdge(XMax, P, Q, Moved);
    case eaBottomLeft:
        // An edge from a corner field may enter through either side, so the second is tried when
        // the first is missed. For a rectangle from (0, 0) to (10, 10), P = (-6, -2) and Q = (6,
        // 4), the bottom is crossed at X = -2, outside; the left side is crossed at Y = 1, so the
        // point becomes (0, 1).
        return CrossHorizontalEdge(YMin, P, Q, Moved) || CrossVerticalEdge(XMin, P, Q, Moved);
    case eaBottomRight:
        return CrossHorizontalEdge(YMin, P, Q, Moved) || CrossVerticalEdge(XMax, P, Q, Moved);
    case eaTopLeft:
        return CrossHorizontalEdge(YMax, P, Q, Moved) || CrossVerticalEdge(XMin, P, Q, Moved);
    case eaTopRight:
        return CrossHorizontalEdge(YMax, P, Q, Moved) || CrossVerticalEdge(XMax, P, Q, Moved);
    }
    HVAssert(false);
    return false;
}

// Works on copies, so a rejected edge leaves P and Q as they were. For a rectangle from (0, 0) to
// (10, 10), the ends (-5, 5) and (15, 5) have codes 3 and 5, become (0, 5) and (10, 5), and the
// result is 3.
int HVCGAxisAlignedRectangleClippingAreaClipperImp::ClipEdge(HVPoint2DDouble& P, int CodeP, HVPoint2DDouble& Q,
                                                             int CodeQ) const
{
    const EdgeActions& Actions = ActionTable[CodeP][CodeQ];
    HVPoint2DDouble NewP = P, NewQ = Q;
    if (!MovePoint(Actions.ForP, P, Q, NewP))
        return 4;
    // Q' is computed on the edge from the already moved P'.
    if (!MovePoint(Actions.ForQ, NewP, Q, NewQ))
        return 4;
    P = NewP;
    Q = NewQ;
    return (CodeQ != 4 ? 1 : 0) + (CodeP != 4 ? 2 : 0);
}

// Walks each segment edge by edge, with an output segment open while the current point is inside.
// For a rectangle from (0, 0) to (10, 10), the line (-5, 5), (5, 5), (5, 15) enters with (0, 5),
// (5, 5) and leaves with (5, 10): one segment of three points.
HVCGLine HVCGAxisAlignedRectangleClippingAreaClipperImp::ClipLineByRegions(const HVCGLine& Line) const
{
    HVCGLine Result(static_cast<int>(1.1 * Line.GetSize()));
    const bool WithInfo = Line.HasInfo();
    if (WithInfo)
        Result.CreateInfo();
    auto Add = [&](const HVPoint2DDouble& P, int32_t Info)
    {
        if (WithInfo)
            Result.AddPoint(P.X, P.Y, Info);
        else
            Result.AddPoint(P.X, P.Y);
    };
    HVCGLineIterator Iter(Line);
    while (Iter.IsAnotherSegment())
    {
        // A single point has no edge to clip and is dropped here, whereas a line returned whole by
        // ClipLine keeps such segments.
        if (Iter.GetNumPointsInCurrentSegment() < 2)
        {
            Iter.NextSegment();
            continue;
        }
        HVPoint2DDouble P = Iter.GetPoint();
        int32_t InfoP = WithInfo ? Iter.GetInfo() : 0;
        int CodeP = GetRegionCode(P.X, P.Y);
        if (CodeP == 4)
        {
            Result.BeginSegment();
            Add(P, InfoP);
        }
        for (Iter.NextPoint(); Iter.IsAnotherPoint(); Iter.NextPoint())
        {
            const HVPoint2DDouble Q = Iter.GetPoint();
            const int32_t InfoQ = WithInfo ? Iter.GetInfo() : 0;
            const int CodeQ = GetRegionCode(Q.X, Q.Y);
            // Two points in the same outer field cannot have the inside between them, so the edge
            // is skipped; two inside points extend the open segment.
            if (CodeP == CodeQ)
            {
                if (CodeP == 4)
                    Add(Q, InfoQ);
            }
            else
            {
                HVPoint2DDouble ClippedP = P, ClippedQ = Q;
                switch (ClipEdge(ClippedP, CodeP, ClippedQ, CodeQ))
                {
                case 1:
                    // The cut point lies on the edge that starts at P, so it takes P's info. The
                    // general clipper puts the tag on such a point instead.
                    Add(ClippedQ, InfoP);
                    Result.EndSegment();
                    break;
                case 2:
                    Result.BeginSegment();
                    // P was outside, so no output segment was open; the cut point takes its place
                    // and Q stays as it is.
                    Add(ClippedP, InfoP);
                    Add(ClippedQ, InfoQ);
                    break;
                case 3:
                    Result.BeginSegment();
                    // Both ends are outside but the edge crosses the rectangle, so it forms a
                    // complete segment of its own.
                    Add(ClippedP, InfoP);
                    Add(ClippedQ, InfoP);
                    Result.EndSegment();
                    break;
                default:
                    break;
                }
            }
            // The next edge starts from the original Q, not from the clipped one, so that its
            // direction and region code stay true.
            P = Q;
            InfoP = InfoQ;
            CodeP = CodeQ;
        }
        // The segment ended inside, so no leaving edge has closed the output.
        if (CodeP == 4)
            Result.EndSegment();
        Iter.NextSegment();
    }
    return Result;
}

// ---- Rotated rectangle ----------------------------------------------------------------------------------------

HVCGRotatedRectangleClippingAreaClipperImp::HVCGRotatedRectangleClippingAreaClipperImp(
    const HVCGRotatedRectangle& aRectangle)
    : HVCGPolygonClippingAreaClipperImp(GetRotatedRectangleOutline(aRectangle)),
      LocalRectangle(HVRectangleDouble(0, 0, aRectangle.Width, aRectangle.Height)),
      ToLocal(HVPoint2DDouble(0, 0), 1, 1, 1, 1, -aRectangle.Heading, aRectangle.Origin),
      ToWorld(aRectangle.Origin, 1, 1, 1, 1, aRectangle.Heading, HVPoint2DDouble(0, 0))
{
}

// The heading is turned back and the origin moved to (0, 0), so that the axis-aligned code
// applies. Even an uncut line passes through both maps, so its coordinates may differ slightly by
// rounding. Polygons are not handled this way: the inherited ClipPolygon intersects them with the
// rotated outline directly.
HVCGLine HVCGRotatedRectangleClippingAreaClipperImp::ClipLine(const HVCGLine& Line)
{
    return ToWorld.TransformLine(LocalRectangle.ClipLine(ToLocal.TransformLine(Line)));
}

// Only the point is mapped; the test itself, edges included, is that of the axis-aligned
// rectangle.
bool HVCGRotatedRectangleClippingAreaClipperImp::IsInside(double X, double Y)
{
    const HVPoint2DDouble Local = ToLocal.TransformPoint(HVPoint2DDouble(X, Y));
    return LocalRectangle.IsInside(Local.X, Local.Y);
}
