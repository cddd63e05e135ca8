/*
 * Checks intersection, union and difference of polygons against independent measures: areas worked
 * out by hand, area identities, and a point by point comparison with the same operation applied to
 * the inputs' own containment. Hand-made shapes cover touching, collinear, nested and degenerate
 * outlines, and random pairs with fixed seeds cover the rest. Further tests look at inverted
 * inputs, infos carried into the result, combining many polygons, and the retries that the debug
 * log reports. The operation counters run on from one call to the next, so tests compare them with
 * values read shortly before.
 */
#include "lib/graphics/HVCG_PolygonBinop.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"

#include "GeometryTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace
{

// The corners start at (X, Y) and go along X first; the first corner is not repeated at the end.
PointList Box(double X, double Y, double W, double H)
{
    return {{X, Y}, {X + W, Y}, {X + W, Y + H}, {X, Y + H}};
}

// The truth table for one point. Difference falls under default and is the only operation where
// swapping the inputs changes the answer.
bool Expected(HVCGPolygonBinOp Op, bool InA, bool InB)
{
    switch (Op)
    {
    case boIntersection:
        return InA && InB;
    case boUnion:
        return InA || InB;
    default:
        return InA && !InB;
    }
}

// One pair of inputs with its three expected areas. They have to fit together: Intersection +
// Union is the area of A plus that of B, and AMinusB is the area of A less Intersection. For the
// overlapping squares that is 25 + 175 = 200 and 100 - 25 = 75.
struct BinopCase
{
    const char* Name;
    HVCGPolygon A;
    HVCGPolygon B;
    double Intersection, Union, AMinusB;   // even-odd areas of the outlines
};

std::vector<BinopCase> HandMadeCases()
{
    const PointList Square = Box(0, 0, 10, 10);
    // In the strip case A is 100 - 16 = 84 and the strip 200. They share 5 x 10 less the half of
    // the hole from X 5 to 7, 8, which leaves 42; the union is 84 + 200 - 42 = 242. The bow tie
    // crosses itself at (5, 5) and keeps two triangles of 25 each. The zeros of the star case are
    // not compared.
    return {
        {"overlapping squares", MakePolygon({Square}), MakePolygon({Box(5, 5, 10, 10)}), 25, 175, 75},
        {"touching edges", MakePolygon({Square}), MakePolygon({Box(10, 0, 10, 10)}), 0, 200, 100},
        {"touching along part of an edge", MakePolygon({Square}), MakePolygon({Box(10, 4, 3, 3)}), 0, 109, 100},
        {"shared vertex", MakePolygon({Square}), MakePolygon({Box(10, 10, 5, 5)}), 0, 125, 100},
        {"collinear overlap", MakePolygon({Square}), MakePolygon({Box(0, 5, 10, 10)}), 50, 150, 50},
        {"identical", MakePolygon({Square}), MakePolygon({Square}), 100, 100, 0},
        {"contained", MakePolygon({Square}), MakePolygon({Box(2, 2, 3, 3)}), 9, 100, 91},
        {"hole against a strip", MakePolygon({Square, Box(3, 3, 4, 4)}), MakePolygon({Box(5, -5, 10, 20)}), 42, 242,
         42},
        {"hole filled exactly", MakePolygon({Square, Box(3, 3, 4, 4)}), MakePolygon({Box(3, 3, 4, 4)}), 0, 100, 84},
        {"self-intersecting bow tie", MakePolygon({{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}),
         MakePolygon({Box(0, 0, 5, 10)}), 25, 75, 25},
        {"triangle sharing an edge", MakePolygon({{{0, 0}, {10, 0}, {5, 8}}}), MakePolygon({{{0, 0}, {5, -8}, {10, 0}}}),
         0, 80, 40},
        {"duplicate vertices", MakePolygon({{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}}}),
         MakePolygon({Box(5, 0, 10, 10)}), 50, 150, 50},
        {"star against a pentagon's centre",
         MakePolygon({{{0, 10}, {6, -8}, {-9.5, 3}, {9.5, 3}, {-6, -8}}}),
         MakePolygon({Box(-2, -2, 4, 4)}), 0, 0, 0},
        {"empty against a square", MakePolygon({}), MakePolygon({Square}), 0, 100, 0},
        {"degenerate against a square", MakePolygon({{{0, 0}, {1, 1}}}), MakePolygon({Square}), 0, 100, 0},
    };
}

// Checks a result against the operation applied to the inputs at points of a grid that misses every edge.
void ExpectContainment(const HVCGPolygon& Result, const HVCGPolygon& A, const HVCGPolygon& B, HVCGPolygonBinOp Op,
                       const char* Name)
{
    // The range reaches beyond every hand-made shape on all sides, so points outside both inputs
    // are tested as well. Steps and offsets have to be kept such that no point falls on an edge,
    // where the answer could go either way.
    for (double X = -12.31; X < 22; X += 0.73)
        for (double Y = -12.17; Y < 22; Y += 0.77)
        {
            const HVPoint2DDouble P(X, Y);
            const bool Want = Expected(Op, A.ContainsPoint(P), B.ContainsPoint(P));
            // A failing ASSERT leaves only this helper, so a wrong result gives one message
            // instead of up to two thousand, and the calling test goes on with its next check.
            ASSERT_EQ(Result.ContainsPoint(P), Want) << Name << " operation " << Op << " at " << X << ", " << Y;
        }
}

// Gives an empty string when the file cannot be opened.
std::string ReadFile(const char* FileName)
{
    std::ifstream In(FileName);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

} // namespace

TEST(HVCG_PolygonBinop, HandMadeCasesHaveTheirAreasAndContainment)
{
    for (const BinopCase& Case : HandMadeCases())
    {
        SCOPED_TRACE(Case.Name);
        const HVCGPolygon I = HVCGPerformPolygonBinOp(Case.A, Case.B, boIntersection);
        const HVCGPolygon U = HVCGPerformPolygonBinOp(Case.A, Case.B, boUnion);
        const HVCGPolygon D = HVCGPerformPolygonBinOp(Case.A, Case.B, boDifference);
        const double Star = EvenOddArea(Case.A);
        const double Tolerance = 1e-5;
        // The star's areas are not round numbers, so that case is checked through identities
        // instead of the table.
        if (std::string(Case.Name).find("star") == std::string::npos)
        {
            EXPECT_NEAR(EvenOddArea(I), Case.Intersection, Tolerance);
            EXPECT_NEAR(EvenOddArea(U), Case.Union, Tolerance);
            EXPECT_NEAR(EvenOddArea(D), Case.AMinusB, Tolerance);
        }
        else
        {
            // The pentagram's centre is a hole by the even-odd rule: the box minus it is the box's corners.
            EXPECT_NEAR(EvenOddArea(I) + EvenOddArea(U), Star + 16, Tolerance);
            // What the difference keeps of the star is the star less the part shared with the box.
            EXPECT_NEAR(EvenOddArea(D), Star - EvenOddArea(I), Tolerance);
        }
        for (const HVCGPolygon* R : {&I, &U, &D})
        {
            EXPECT_FALSE(R->IsInverted());
        }
        ExpectContainment(I, Case.A, Case.B, boIntersection, Case.Name);
        ExpectContainment(U, Case.A, Case.B, boUnion, Case.Name);
        ExpectContainment(D, Case.A, Case.B, boDifference, Case.Name);
    }
}

// Each row reduces to an operation on the plain squares, whose areas are 25 shared, 75 for either
// difference and 175 united. A and not B is A - B, 75. Not A and not B is everything outside the
// union, so the result is inverted with an outline of 175. Not A or not B is everything outside
// the intersection, inverted with 25.
TEST(HVCG_PolygonBinop, InvertedPolygonsFollowTheComplementRules)
{
    const HVCGPolygon A = MakePolygon({Box(0, 0, 10, 10)});
    const HVCGPolygon B = MakePolygon({Box(5, 5, 10, 10)});
    const HVCGPolygon NotA = MakePolygon({Box(0, 0, 10, 10)}, true);
    const HVCGPolygon NotB = MakePolygon({Box(5, 5, 10, 10)}, true);
    struct
    {
        const HVCGPolygon& X;
        const HVCGPolygon& Y;
        HVCGPolygonBinOp Op;
        bool Inverted;
        // The area is that of the outline alone; for an inverted result it measures the part left
        // out.
        double OutlineArea;
    } Cases[] = {
        {A, NotB, boIntersection, false, 75},  {NotA, B, boIntersection, false, 75},
        {NotA, NotB, boIntersection, true, 175}, {A, NotB, boUnion, true, 75},
        {NotA, B, boUnion, true, 75},            {NotA, NotB, boUnion, true, 25},
        {A, NotB, boDifference, false, 25},    {NotA, B, boDifference, true, 175},
        {NotA, NotB, boDifference, false, 75},
    };
    for (const auto& Case : Cases)
    {
        const HVCGPolygon R = HVCGPerformPolygonBinOp(Case.X, Case.Y, Case.Op);
        EXPECT_EQ(R.IsInverted(), Case.Inverted) << Case.Op;
        EXPECT_NEAR(EvenOddArea(R), Case.OutlineArea, 1e-5) << Case.Op;
        ExpectContainment(R, Case.X, Case.Y, Case.Op, "inverted");
    }
    // (2, 2) lies in A and outside B's square, hence inside the inverted B.
    EXPECT_TRUE(HVCGIntersectPolygons(A, NotB).ContainsPoint(HVPoint2DDouble(2, 2)));
}

TEST(HVCG_PolygonBinop, ResultsAreReproducibleBitForBit)
{
    const HVCGPolygon A = MakePolygon({{{0, 0}, {7, 1}, {3, 9}}, Box(1, 1, 2, 2)});
    const HVCGPolygon B = MakePolygon({{{2, -1}, {8, 4}, {0, 6}}});
    const HVCGPolygon R1 = HVCGPerformPolygonBinOp(A, B, boUnion);
    HVCGPerformPolygonBinOp(B, A, boDifference);   // whatever ran before does not matter
    const HVCGPolygon R2 = HVCGPerformPolygonBinOp(A, B, boUnion);
    ASSERT_EQ(R1.GetSize(), R2.GetSize());
    const auto P1 = PointsOf(R1), P2 = PointsOf(R2);
    // The points are compared exactly and without tolerance, so even a change in the last bit of a
    // coordinate fails.
    EXPECT_EQ(P1, P2);
    // Two empty results would also be equal, so the union must have content for the comparison to
    // mean something.
    EXPECT_GT(R1.GetSize(), 0);
    EXPECT_EQ(R1.GetRemainingCapacity(), 0);   // compacted
}

TEST(HVCG_PolygonBinop, InfoFollowsTheInputEdges)
{
    HVCGPolygon A = MakePolygon({Box(0, 0, 10, 10)});
    HVCGPolygon B = MakePolygon({Box(5, 5, 10, 10)});
    A.SetAllInfo(1);
    B.SetAllInfo(2);
    const HVCGPolygon U = HVCGPerformPolygonBinOp(A, B, boUnion);
    ASSERT_TRUE(U.HasInfo());
    // A point carries the info of the input edge along which the outline leaves it: on A's outline the
    // outline runs along A's edges (or leaves onto B's at the crossings).
    HVCGPolygonIterator Iter(U);
    // Indexed by the info itself, so slot 0 stays unused. The ASSERT on 1 or 2 has to come before
    // the increment, as it keeps the index within the array.
    int Count[3] = {0, 0, 0};
    while (Iter.IsAnotherSegment())
    {
        while (Iter.IsAnotherPoint())
        {
            ASSERT_TRUE(Iter.GetInfo() == 1 || Iter.GetInfo() == 2);
            ++Count[Iter.GetInfo()];
            const HVPoint2DDouble P = Iter.GetPoint();
            // Corners that only one polygon has carry that polygon's info.
            if (std::fabs(P.X) < 1e-6 && std::fabs(P.Y) < 1e-6)
            {
                EXPECT_EQ(Iter.GetInfo(), 1);
            }
            // (15, 15) is the far corner of B, which A does not reach. Coordinates are compared
            // with a tolerance because a result point may differ slightly from the input corner.
            if (std::fabs(P.X - 15) < 1e-6 && std::fabs(P.Y - 15) < 1e-6)
            {
                EXPECT_EQ(Iter.GetInfo(), 2);
            }
            Iter.NextPoint();
        }
        Iter.NextSegment();
    }
    EXPECT_GT(Count[1], 0);
    EXPECT_GT(Count[2], 0);
    // A has infos but this second polygon has none, and then the union has none either.
    EXPECT_FALSE(HVCGPerformPolygonBinOp(A, MakePolygon({Box(5, 5, 10, 10)}), boUnion).HasInfo());
}

TEST(HVCG_PolygonBinop, HoleStaysAHoleInAUnionWithADisjointSquare)
{
    const HVCGPolygon A = MakePolygon({Box(0, 0, 10, 10), Box(3, 3, 4, 4)});
    const HVCGPolygon B = MakePolygon({Box(20, 0, 5, 5)});
    const HVCGPolygon U = HVCGPerformPolygonBinOp(A, B, boUnion);
    // The square, its hole and the distant box remain three separate outlines.
    EXPECT_EQ(PointsOf(U).size(), 3u);
    EXPECT_FALSE(U.ContainsPoint(HVPoint2DDouble(5, 5)));
    // 100 for the square less 16 for the hole plus 25 for the box.
    EXPECT_NEAR(EvenOddArea(U), 109, 1e-5);
    EXPECT_TRUE(HVCGPerformPolygonBinOp(MakePolygon({}), MakePolygon({}), boUnion).IsEmpty());
}

TEST(HVCG_PolygonBinop, CombineReducesHalvesRightFirst)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVArray<HVCGPolygon> Polygons(5);
    // Each box is shifted by (3, 1) from the one before, so neighbours overlap by 1 x 3. That is
    // the area of 3 expected below for the intersection of the first two.
    for (int i = 0; i < 5; ++i)
        Polygons[i] = MakePolygon({Box(i * 3, i, 4, 4)});
    const HVCGPolygon U =
        HVCGCombinePolygons(new HVArrayIteratorReference<HVCGPolygon>(&Polygons[0], 5), boUnion);
    for (double X = -1.1; X < 17; X += 0.37)
        for (double Y = -1.1; Y < 9; Y += 0.41)
        {
            // The reference is a plain search: a point is in the union if at least one of the five
            // boxes contains it.
            bool Want = false;
            for (int i = 0; i < 5; ++i)
                Want = Want || Polygons[i].ContainsPoint(HVPoint2DDouble(X, Y));
            ASSERT_EQ(U.ContainsPoint(HVPoint2DDouble(X, Y)), Want) << X << ", " << Y;
        }
    const HVCGPolygon I = HVCGCombinePolygons(new HVArrayIteratorReference<HVCGPolygon>(&Polygons[0], 2),
                                              boIntersection);
    EXPECT_NEAR(EvenOddArea(I), 3, 1e-5);

    // Earlier calls have already raised the counter, so only differences from this value can be
    // checked.
    const long Before = HVCGGetTotalPolygonBinOps();
    const HVCGPolygon One = HVCGUnitePolygons(Polygons.GetReadOnlyIterator(1));
    // A single polygon comes back as it is, sharing its body, and no operation is counted.
    EXPECT_TRUE(One.SharesBodyWith(Polygons[0]));
    EXPECT_EQ(HVCGGetTotalPolygonBinOps(), Before);
    HVCGCombinePolygons(new HVArrayIteratorReference<HVCGPolygon>(&Polygons[0], 5), boUnion);
    // Joining five polygons in pairs takes four operations, whatever the order.
    EXPECT_EQ(HVCGGetTotalPolygonBinOps(), Before + 4);

    // With nothing to combine, the result is the neutral element of the operation. For an
    // intersection that is the whole plane, an empty polygon with the inverted flag; for a union
    // it is the empty polygon without it.
    const HVCGPolygon None = HVCGCombinePolygons(new HVArrayIteratorReference<HVCGPolygon>(nullptr, 0),
                                                 boIntersection);
    EXPECT_TRUE(None.IsEmpty());
    EXPECT_TRUE(None.IsInverted());
    EXPECT_FALSE(HVCGUnitePolygons(HVReadOnlyIterator<HVCGPolygon>()).IsInverted());
    // The result of a difference depends on how the operands are grouped, so combining refuses it,
    // even for two polygons.
    EXPECT_THROW(HVCGCombinePolygons(new HVArrayIteratorReference<HVCGPolygon>(&Polygons[0], 2), boDifference),
                 HVException);
}

TEST(HVCG_PolygonBinop, RandomPairsKeepTheAreaIdentityAndDifferencesMissB)
{
    // The fixed seed repeats the same pairs on each run with the same standard library, so a pair
    // number in a failure message can be looked up again.
    std::mt19937 Random(20261214);
    std::uniform_real_distribution<double> Coordinate(-50, 50);
    std::uniform_int_distribution<int> Count(3, 24);
    auto RandomPolygon = [&]()
    {
        // One polygon in about four gets a second outline, which may cross the first or form a
        // hole in it.
        std::vector<PointList> Outlines(1 + (Random() % 4 == 0));
        for (PointList& Outline : Outlines)
            for (int i = Count(Random); i > 0; --i)
                Outline.push_back({Coordinate(Random), Coordinate(Random)});
        return MakePolygon(Outlines);
    };
    for (int Pair = 0; Pair < 300; ++Pair)
    {
        const HVCGPolygon A = RandomPolygon(), B = RandomPolygon();
        const double AreaA = EvenOddArea(A), AreaB = EvenOddArea(B);
        // The tolerance grows with the areas, as rounding does: areas of 5000 in total allow
        // 0.005. The small constant keeps it above zero for pairs with hardly any area.
        const double Tolerance = 1e-6 * (AreaA + AreaB) + 1e-9;
        const HVCGPolygon U = HVCGPerformPolygonBinOp(A, B, boUnion);
        const HVCGPolygon I = HVCGPerformPolygonBinOp(A, B, boIntersection);
        const HVCGPolygon D = HVCGPerformPolygonBinOp(A, B, boDifference);
        // Adding the two areas counts the shared part twice, once in the union and once in the
        // intersection.
        ASSERT_NEAR(EvenOddArea(U) + EvenOddArea(I), AreaA + AreaB, Tolerance) << "pair " << Pair;
        // Overlap of A - B with B, from the even-odd area of both outlines together.
        const double AreaD = EvenOddArea(D);
        // Under the even-odd rule a part covered by both outlines drops out, so the area together
        // is D + B less twice the overlap. With 75 and 100, 175 together means no overlap, while
        // 155 would mean an overlap of 10.
        const double Overlap = (AreaD + AreaB - EvenOddArea(Concatenate(D, B))) / 2;
        ASSERT_NEAR(Overlap, 0, Tolerance) << "pair " << Pair;
        ASSERT_NEAR(AreaD + EvenOddArea(I), AreaA, Tolerance) << "pair " << Pair;
    }
}

namespace
{

// Runs Action with the debug log written to a file of its own, and returns what it wrote.
std::string CaptureDebugLog(const std::function<void()>& Action)
{
    // The name is fixed and relative to the working directory, so two runs in the same directory
    // at the same time would disturb each other.
    const char* FileName = "polygon_binop_test.log";
    HVOpenDebugLogFile(FileName);
    try
    {
        Action();
    }
    catch (...)
    {
        // Closed on the way out as well, so that an exception does not leave the log of later
        // tests going to this file.
        HVCloseDebugLogFile();
        throw;
    }
    // Closing comes before reading, so that everything the action wrote is in the file by then.
    HVCloseDebugLogFile();
    const std::string Text = ReadFile(FileName);
    std::remove(FileName);
    return Text;
}

// Must match the logged heading character for character, including the run of spaces and the line
// end.
std::string FailureHeading(long Total, long Bad)
{
    return "Bad Polygon BinOp Attempt   Total BinOps = " + std::to_string(Total) +
           ", Bad BinOps = " + std::to_string(Bad) + "\n";
}

} // namespace

TEST(HVCG_PolygonBinop, FailedAttemptsAreRetriedAndLogged)
{
    // A spike that runs out and back along one line, against an outline through a repeated vertex: under the
    // first rotation two edges end up out of order, under the second the sweep goes through.
    const HVCGPolygon A = MakePolygon({{{5, 3}, {1, 4}, {7, 5}, {2, 8}, {7, 8}, {4, 10}, {7, 3}, {4, 10}}});
    const HVCGPolygon B = MakePolygon({{{2, 1}, {4, 6}, {8, 4}, {7, 3}, {9, 8}, {10, 3}, {0, 0}, {9, 8}}});
    const HVCGPolygon Square = MakePolygon({Box(0, 0, 10, 10)});
    HVCGPolygon First, Second;
    long Total = 0, Bad = 0;
    const std::string Log = CaptureDebugLog(
        [&]()
        {
            HVCGPerformPolygonBinOp(Square, Square, boUnion);   // succeeds at once: writes nothing
            First = HVCGPerformPolygonBinOp(A, B, boIntersection);
            // Read between the two calls: the first entry in the log carries these numbers, and
            // the second carries both raised by one.
            Total = HVCGGetTotalPolygonBinOps();
            Bad = HVCGGetBadPolygonBinOps();
            Second = HVCGPerformPolygonBinOp(A, B, boIntersection);
        });
    // Each operation is expected to log one heading and one failed attempt, with the two entries
    // directly after each other. The number in the attempt line is part of the compared text and
    // has to be kept in step with what the library writes.
    const std::string Expected = FailureHeading(Total, Bad) + "    Attempt 1, line 2302\n" +
                                 FailureHeading(Total + 1, Bad + 1) + "    Attempt 1, line 2302\n";
    // Searched for rather than compared as a whole, so other text before or after the entries does
    // no harm.
    EXPECT_NE(Log.find(Expected), std::string::npos) << Log;
    // The retry must not bring in chance: both calls fail once and still end with exactly the same
    // points.
    EXPECT_EQ(PointsOf(First), PointsOf(Second));
    ExpectContainment(First, A, B, boIntersection, "retried");
    EXPECT_NEAR(EvenOddArea(First) + EvenOddArea(HVCGPerformPolygonBinOp(A, B, boUnion)),
                EvenOddArea(A) + EvenOddArea(B), 1e-5);
}

TEST(HVCG_PolygonBinop, OutlinesWithCoordinatesBeyondComputationEncloseNothing)
{
    // A point that is no number, or lies beyond any drawing, leaves its outline no area the sweep could compute:
    // the outline counts as empty, as a degenerate one does, instead of failing every attempt. The other outlines
    // of the polygon still count.
    const double Nan = std::nan("");
    const double Infinity = std::numeric_limits<double>::infinity();
    const PointList Square = Box(0, 0, 10, 10);
    const HVCGPolygon B = MakePolygon({Square});
    // Covers a value that is no number, an infinite one, and a finite one whose square overflows a
    // double.
    for (const HVPoint2DDouble Bad : {HVPoint2DDouble(Nan, 1), HVPoint2DDouble(1, Infinity), HVPoint2DDouble(1e300, 1)})
    {
        // The bad outline has points within the square B, while the box from X 20 to 25 lies clear
        // of it. The union is therefore 100 + 25 = 125, and any share of the bad outline would
        // show up in the intersection, expected to be 0.
        const HVCGPolygon A = MakePolygon({{{0, 0}, Bad, {1, 1}, {2, 0}}, Box(20, 0, 5, 5)});
        const long BadBefore = HVCGGetBadPolygonBinOps();
        HVCGPolygon Union, Intersection;
        const std::string Log = CaptureDebugLog(
            [&]()
            {
                Union = HVCGPerformPolygonBinOp(A, B, boUnion);
                Intersection = HVCGPerformPolygonBinOp(A, B, boIntersection);
            });
        EXPECT_EQ(Log.find("Bad Polygon BinOp Attempt"), std::string::npos) << Log;
        EXPECT_EQ(BadBefore, HVCGGetBadPolygonBinOps());
        EXPECT_NEAR(125, EvenOddArea(Union), 1e-5);
        EXPECT_NEAR(0, EvenOddArea(Intersection), 1e-5);
        EXPECT_FALSE(Union.IsInverted());
    }
}

namespace
{

// Projects P onto the line through A and B and limits t to 0..1, so that beyond an end the
// distance to that end counts. For A (0, 0), B (10, 0) and P (13, 4), t is 1.3, becomes 1, and the
// distance is 5. If A and B coincide, t stays 0 and the division is avoided.
double DistanceToSegment(const HVPoint2DDouble& P, const HVPoint2DDouble& A, const HVPoint2DDouble& B)
{
    const double DX = B.X - A.X, DY = B.Y - A.Y;
    const double L2 = DX * DX + DY * DY;
    double t = L2 > 0 ? ((P.X - A.X) * DX + (P.Y - A.Y) * DY) / L2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return P.DistanceTo(HVPoint2DDouble(A.X + t * DX, A.Y + t * DY));
}

// Looks at the edges between consecutive points, so an outline with fewer than two points is near
// nothing.
bool IsNearAnOutline(const HVPoint2DDouble& P, const HVCGPolygon& Polygon, double Distance)
{
    for (const PointList& Outline : PointsOf(Polygon))
        for (size_t k = 1; k < Outline.size(); ++k)
            if (DistanceToSegment(P, Outline[k - 1], Outline[k]) < Distance)
                return true;
    return false;
}

} // namespace

TEST(HVCG_PolygonBinop, RandomPairsWithInvertedFlagsContainWhatTheOperationSays)
{
    std::mt19937 Random(77);
    std::uniform_real_distribution<double> Coordinate(-10, 10);
    auto RandomPolygon = [&]()
    {
        PointList Outline;
        // Gives 3 to 12 points; the count is drawn once, before the loop runs.
        for (int i = 3 + static_cast<int>(Random() % 10); i > 0; --i)
            Outline.push_back({Coordinate(Random), Coordinate(Random)});
        // About half of the polygons are inverted, so all four combinations of flags come up over
        // the pairs.
        return MakePolygon({Outline}, Random() % 2 == 0);
    };
    for (int Pair = 0; Pair < 200; ++Pair)
    {
        const HVCGPolygon A = RandomPolygon(), B = RandomPolygon();
        for (HVCGPolygonBinOp Op : {boIntersection, boUnion, boDifference})
        {
            const HVCGPolygon R = HVCGPerformPolygonBinOp(A, B, Op);
            for (int k = 0; k < 40; ++k)
            {
                // The factor spreads the points over -12 to 12 while the outlines stay within 10,
                // so some points lie outside both.
                const HVPoint2DDouble P(Coordinate(Random) * 1.2, Coordinate(Random) * 1.2);
                // This close to an edge, rounding in the result can put a point on the other side,
                // so such points are skipped.
                if (IsNearAnOutline(P, A, 1e-6) || IsNearAnOutline(P, B, 1e-6))
                    continue;
                // The inputs' own answers already include their inverted flags, so the plain truth
                // table holds without a special case.
                ASSERT_EQ(R.ContainsPoint(P), Expected(Op, A.ContainsPoint(P), B.ContainsPoint(P)))
                    << "pair " << Pair << ", operation " << Op << ", point " << P.X << ", " << P.Y;
            }
        }
    }
}
