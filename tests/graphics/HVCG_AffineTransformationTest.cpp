/*
 * Checks affine transformations by sending points through them and comparing with images worked
 * out by hand. The transformations come from the constructors under test (three point pairs, or
 * origins with sizes and an angle), from CreateRectangleMapping, or from coefficients set directly
 * on an identity. Later tests go on to what is built on the point mapping: lengths, bounding
 * rectangles, and lines and polygons with their infos and flags.
 */
#include "lib/graphics/HVCG_AffineTransformation.h"

#include "lib/core/HV_Exception.h"

#include "GeometryTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace
{

// The tolerance is absolute, which suits the coordinates used here, up to a few hundred; it leaves
// room for the rounding of sines and cosines that an exact comparison would trip over.
void ExpectPointNear(const HVPoint2DDouble& P, double X, double Y)
{
    EXPECT_NEAR(P.X, X, 1e-9);
    EXPECT_NEAR(P.Y, Y, 1e-9);
}

} // namespace

TEST(HVCG_AffineTransformation, IdentityAndInverseRoundTrips)
{
    const HVCGAffineTransformation Identity;
    ExpectPointNear(Identity.TransformPoint(HVPoint2DDouble(3, -4)), 3, -4);
    const HVCGAffineTransformation InverseOfIdentity = Identity.GetInverse();
    ExpectPointNear(InverseOfIdentity.TransformPoint(HVPoint2DDouble(7, 8)), 7, 8);

    // A default-constructed transformation is the identity, so setting single coefficients gives a
    // pure shift, scaling or shear. The negative CYY also covers a mirrored axis. None of the four
    // is singular, which the inverse needs.
    HVCGAffineTransformation Translation, Scaling, Shear;
    Translation.CX = 5;
    Translation.CY = -2;
    Scaling.CXX = 3;
    Scaling.CYY = -0.5;
    Shear.CXY = 2;
    const HVCGAffineTransformation Rotation(HVPoint2DDouble(1, 1), 1, 1, 1, 1, 30, HVPoint2DDouble(2, 3));
    for (const HVCGAffineTransformation& T : {Translation, Scaling, Shear, Rotation})
    {
        const HVCGAffineTransformation Inverse = T.GetInverse();
        for (const HVPoint2DDouble& P : {HVPoint2DDouble(0, 0), HVPoint2DDouble(1.5, -7), HVPoint2DDouble(100, 3)})
        {
            const HVPoint2DDouble Back = Inverse.TransformPoint(T.TransformPoint(P));
            ExpectPointNear(Back, P.X, P.Y);
        }
    }
}

TEST(HVCG_AffineTransformation, ThreePointFitTakesEachPointToItsImage)
{
    const ExpectedAssertions AssertionsUnderTest;
    // The second From point shares the first one's X: the pairs change places before the fit.
    const HVPoint2DDouble From[3] = {{1, 1}, {1, 5}, {4, 2}};
    const HVPoint2DDouble To[3] = {{0, 0}, {-8, 2}, {3, 9}};
    // The arguments alternate between a point and its image. Three points that are not on one line
    // fix exactly one affine transformation, so checking these three images checks the whole fit.
    const HVCGAffineTransformation T(From[0], To[0], From[1], To[1], From[2], To[2]);
    for (int i = 0; i < 3; ++i)
        ExpectPointNear(T.TransformPoint(From[i]), To[i].X, To[i].Y);
    // All three on one vertical line: reported.
    EXPECT_THROW(HVCGAffineTransformation(HVPoint2DDouble(1, 0), To[0], HVPoint2DDouble(1, 1), To[1],
                                          HVPoint2DDouble(1, 2), To[2]),
                 HVException);
}

TEST(HVCG_AffineTransformation, ScaleAndAngleChangeOfCoordinates)
{
    const ExpectedAssertions AssertionsUnderTest;
    const HVCGAffineTransformation Same(HVPoint2DDouble(2, 3), 1, 1, 1, 1, 0, HVPoint2DDouble(2, 3));
    ExpectPointNear(Same.TransformPoint(HVPoint2DDouble(-6, 9)), -6, 9);
    // The first point is the image of the last one. (2, 1) lies (1, 0) from the From origin (1,
    // 1); turned by 90 degrees that is (0, 1), and added to (10, 20) it gives (10, 21).
    const HVCGAffineTransformation Turned(HVPoint2DDouble(10, 20), 1, 1, 1, 1, 90, HVPoint2DDouble(1, 1));
    ExpectPointNear(Turned.TransformPoint(HVPoint2DDouble(2, 1)), 10, 21);
    // Millimetres to device units of 0.25 mm, Y flipped by the sign of the To size.
    const HVCGAffineTransformation ToDevice(HVPoint2DDouble(0, 0), 0.25, -0.25, 1, 1, 0, HVPoint2DDouble(0, 0));
    // Each coordinate is multiplied by From size over To size: 1 * 1 / 0.25 = 4 and 2 * 1 / -0.25
    // = -8.
    ExpectPointNear(ToDevice.TransformPoint(HVPoint2DDouble(1, 2)), 4, -8);
    // A To size of zero has no scale, as it would be the divisor, and has to be reported.
    EXPECT_THROW(HVCGAffineTransformation(HVPoint2DDouble(0, 0), 1, 0, 1, 1, 0, HVPoint2DDouble(0, 0)), HVException);
}

TEST(HVCG_AffineTransformation, CompositionThroughPointsAndLengths)
{
    // A doubles lengths (From size 2 over To size 1) and turns by 45 degrees; B stretches X by 5
    // and Y by -10, as it takes (0, 0) to (0, 100) and (10, 10) to (50, 0).
    const HVCGAffineTransformation A(HVPoint2DDouble(1, 0), 1, 1, 2, 2, 45, HVPoint2DDouble(0, 0));
    const HVCGAffineTransformation B = HVCGAffineTransformation::CreateRectangleMapping(
        HVPoint2DDouble(0, 0), HVPoint2DDouble(0, 100), HVPoint2DDouble(10, 10), HVPoint2DDouble(50, 0));
    // B after A, fitted from three mapped points, agrees with applying both everywhere.
    const HVPoint2DDouble P1(0, 0), P2(1, 0), P3(0, 1);
    const HVCGAffineTransformation BA(P1, B.TransformPoint(A.TransformPoint(P1)), P2,
                                      B.TransformPoint(A.TransformPoint(P2)), P3,
                                      B.TransformPoint(A.TransformPoint(P3)));
    // Q is none of the three fitted points, so agreement here shows that the fit holds beyond
    // them.
    const HVPoint2DDouble Q(3.5, -2);
    const HVPoint2DDouble Expected = B.TransformPoint(A.TransformPoint(Q));
    ExpectPointNear(BA.TransformPoint(Q), Expected.X, Expected.Y);
    // Lengths come back without a sign: -2 gives 2 under the identity, and B's Y factor of -10
    // gives 10 below. A's rotation does not shorten them either, since 3 becomes 6.
    EXPECT_DOUBLE_EQ(HVCGAffineTransformation().TransformXLength(-2), 2);
    EXPECT_NEAR(A.TransformXLength(3), 6, 1e-12);
    EXPECT_NEAR(B.TransformYLength(1), 10, 1e-12);
}

TEST(HVCG_AffineTransformation, RectangleMappingFlipsAnAxisGivenInOppositeOrder)
{
    // The arguments are two pairs of opposite corners, each followed by its image. X grows from
    // 100 to 300 over 10 units, a factor of 20; Y falls from 200 to 0 over 20 units, a factor of
    // -10.
    const HVCGAffineTransformation T = HVCGAffineTransformation::CreateRectangleMapping(
        HVPoint2DDouble(0, 0), HVPoint2DDouble(100, 200), HVPoint2DDouble(10, 20), HVPoint2DDouble(300, 0));
    EXPECT_LT(T.CYY, 0);
    EXPECT_GT(T.CXX, 0);
    EXPECT_NEAR(T.CXY, 0, 1e-12);
    EXPECT_NEAR(T.CYX, 0, 1e-12);
    // These are the two corners that were not given to the mapping, so they show that the axes are
    // handled independently.
    ExpectPointNear(T.TransformPoint(HVPoint2DDouble(0, 20)), 100, 0);
    ExpectPointNear(T.TransformPoint(HVPoint2DDouble(10, 0)), 300, 200);
}

TEST(HVCG_AffineTransformation, RotatedRectangleEnclosesAllCorners)
{
    const HVCGAffineTransformation T(HVPoint2DDouble(0, 0), 1, 1, 1, 1, 30, HVPoint2DDouble(0, 0));
    // The result is the upright box around the turned rectangle. Its corners land on (0, 0), (4C,
    // 4S), (-2S, 2C) and (4C - 2S, 4S + 2C), so X runs from -2S to 4C and Y from 0 to 4S + 2C;
    // mapping just two opposite corners would miss both X limits.
    const HVRectangleDouble R = T.TransformRectangle(HVRectangleDouble(0, 0, 4, 2));
    const double C = std::cos(30 * 3.141592653589793 / 180), S = std::sin(30 * 3.141592653589793 / 180);
    EXPECT_NEAR(R.Origin.X, -2 * S, 1e-12);
    EXPECT_NEAR(R.Origin.Y, 0, 1e-12);
    EXPECT_NEAR(R.Extent.X, 4 * C + 2 * S, 1e-12);
    EXPECT_NEAR(R.Extent.Y, 4 * S + 2 * C, 1e-12);
}

TEST(HVCG_AffineTransformation, LinesAndPolygonsKeepInfoSizeAndInversion)
{
    HVCGAffineTransformation Shift;
    Shift.CX = 1;
    EXPECT_TRUE(Shift.TransformLine(HVCGLine(0)).IsEmpty());
    // A line can have infos switched on before it has a segment; that setting has to survive even
    // though there is no point to copy.
    HVCGLine NoSegments(0);
    NoSegments.CreateInfo();
    EXPECT_TRUE(Shift.TransformLine(NoSegments).HasInfo());

    HVCGLine Line(0);
    Line.CreateInfo();
    Line.BeginSegment();
    Line.AddPoint(0, 0, 5);
    Line.AddPoint(1, 1, 6);
    Line.EndSegment();
    const HVCGLine Moved = Shift.TransformLine(Line);
    EXPECT_EQ(PointsOf(Moved), (std::vector<PointList>{{{1, 0}, {2, 1}}}));
    // Points are numbered from 1 here, so index 1 is the first point added.
    EXPECT_EQ(Moved.GetInfo(1), 5);
    EXPECT_EQ(Moved.GetInfo(2), 6);

    HVCGPolygon P = MakePolygon({{{0, 0}, {4, 0}, {0, 3}}}, true);
    const HVCGPolygon MovedPolygon = Shift.TransformPolygon(P);
    EXPECT_TRUE(MovedPolygon.IsInverted());
    EXPECT_EQ(MovedPolygon.GetSize(), P.GetSize());
    // The last point is the repeated first one, (0, 0) moved by 1, so the outline is still closed
    // after the move.
    EXPECT_EQ(PointsOf(MovedPolygon)[0].back(), HVPoint2DDouble(1, 0));
}
