/*
 * Checks points and rectangles of integers and doubles: edits in place, union and intersection,
 * containment at the edges, and their binary, checksum and text forms. Rectangles are given as X,
 * Y, width and height, and the edits run from one table, each case on its own copy. The binary
 * tests write values through a formatter into a string, compare the bytes with literals, and use
 * those same bytes to check what the values feed to the CRC hasher.
 */
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_TextStreamFormatter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

using R32 = HVRectangleInt32;
using RD = HVRectangleDouble;
using P32 = HVPoint2DInt32;

// Lets a failed EXPECT_EQ print the numbers. It stays outside the unnamed namespace because the
// test library finds it by argument-dependent lookup, which searches the namespace of the
// rectangle type.
template <typename T>
std::ostream& operator<<(std::ostream& Out, const HVRectangle<T>& R)
{
    return Out << "(" << R.Origin.X << ", " << R.Origin.Y << ", " << R.Extent.X << ", " << R.Extent.Y << ")";
}

template <typename T>
std::ostream& operator<<(std::ostream& Out, const HVPoint2D<T>& P)
{
    return Out << "(" << P.X << ", " << P.Y << ")";
}

namespace {

// Out is read while F still exists, so the bytes must have reached the sink by the time Write
// returns.
std::string BinaryForm(const std::function<void(HVBinaryStreamFormatter&)>& Write)
{
    HVString Out;
    HVBinaryStreamFormatter F(HVCreateStringStreamSink(Out));
    Write(F);
    // The length is passed explicitly because the bytes contain zeros, at which a plain C string
    // would end.
    return std::string(Out.GetChars(), static_cast<size_t>(Out.GetLength()));
}

// Hashes the whole string in one call, so it equals a field-by-field feed only if the result does
// not depend on how the bytes are divided.
uint32_t CRCOf(const std::string& Bytes)
{
    HVCRCHasher Hasher;
    Hasher.AddBytes(Bytes.data(), static_cast<int>(Bytes.size()));
    return Hasher.GetCRC();
}

HVString TextForm(const std::function<void(HVTextStreamFormatter&)>& Write)
{
    HVString Out;
    HVTextStreamFormatter F(HVCreateStringStreamSink(Out));
    Write(F);
    return Out;
}

} // namespace

TEST(HVRectangle, ChangesInPlace)
{
    // Change takes the rectangle by reference, so one table can hold methods with different
    // parameters.
    struct Case
    {
        const char* What;
        R32 Start;
        std::function<void(R32&)> Change;
        R32 Expected;
    };
    // Sizes stop at zero while the origin still moves the full amount: Deflate(3, 3) on 5 by 5
    // gives (3, 3, 0, 0). CenterOn places width 3 in 10 at 4, as 10 / 2 - 3 / 2 does in whole
    // numbers, not at 3. MoveInside keeps a size that is too large and pins it to the near edge;
    // FitInside cuts it. AlignWithin takes 0 start, 1 centre, 2 end or 3 unchanged for each axis,
    // then whether to shrink; unshrunk, 15 centred in 11 starts at 10 - 2 = 8.
    const Case Cases[] = {
        {"Inflate", R32(10, 10, 5, 5), [](R32& R) { R.Inflate(2, 3); }, R32(8, 7, 9, 11)},
        {"Inflate by one amount", R32(10, 10, 5, 5), [](R32& R) { R.Inflate(1); }, R32(9, 9, 7, 7)},
        {"InflateHorizontally", R32(10, 10, 5, 5), [](R32& R) { R.InflateHorizontally(2); }, R32(8, 10, 9, 5)},
        {"InflateVertically", R32(10, 10, 5, 5), [](R32& R) { R.InflateVertically(2); }, R32(10, 8, 5, 9)},
        {"Deflate to nothing", R32(0, 0, 5, 5), [](R32& R) { R.Deflate(3, 3); }, R32(3, 3, 0, 0)},
        {"Deflate", R32(0, 0, 10, 8), [](R32& R) { R.Deflate(1, 2); }, R32(1, 2, 8, 4)},
        {"DeflateHorizontally", R32(0, 0, 4, 4), [](R32& R) { R.DeflateHorizontally(3); }, R32(3, 0, 0, 4)},
        {"DeflateVertically", R32(0, 0, 4, 4), [](R32& R) { R.DeflateVertically(1); }, R32(0, 1, 4, 2)},
        {"ShrinkLeft", R32(0, 0, 4, 4), [](R32& R) { R.ShrinkLeft(6); }, R32(6, 0, 0, 4)},
        {"ShrinkRight", R32(0, 0, 4, 4), [](R32& R) { R.ShrinkRight(6); }, R32(0, 0, 0, 4)},
        {"ShrinkTop", R32(0, 0, 4, 4), [](R32& R) { R.ShrinkTop(1); }, R32(0, 1, 4, 3)},
        {"ShrinkBottom", R32(0, 0, 4, 4), [](R32& R) { R.ShrinkBottom(5); }, R32(0, 0, 4, 0)},
        {"ExtendLeft", R32(0, 0, 4, 4), [](R32& R) { R.ExtendLeft(2); }, R32(-2, 0, 6, 4)},
        {"ExtendRight", R32(0, 0, 4, 4), [](R32& R) { R.ExtendRight(2); }, R32(0, 0, 6, 4)},
        {"ExtendTop", R32(0, 0, 4, 4), [](R32& R) { R.ExtendTop(2); }, R32(0, -2, 4, 6)},
        {"ExtendBottom", R32(0, 0, 4, 4), [](R32& R) { R.ExtendBottom(2); }, R32(0, 0, 4, 6)},
        {"CenterOn, odd sizes", R32(0, 0, 3, 5), [](R32& R) { R.CenterOn(R32(0, 0, 10, 10)); }, R32(4, 3, 3, 5)},
        {"CenterVerticallyOn", R32(7, 0, 3, 5), [](R32& R) { R.CenterVerticallyOn(R32(0, 0, 10, 10)); },
         R32(7, 3, 3, 5)},
        {"MoveInside, too wide", R32(0, 0, 30, 10), [](R32& R) { R.MoveInside(R32(5, 5, 20, 20)); },
         R32(5, 5, 30, 10)},
        {"MoveInside, past the far edges", R32(22, 30, 5, 5), [](R32& R) { R.MoveInside(R32(5, 5, 20, 20)); },
         R32(20, 20, 5, 5)},
        {"MoveInside, already inside", R32(6, 7, 5, 5), [](R32& R) { R.MoveInside(R32(5, 5, 20, 20)); },
         R32(6, 7, 5, 5)},
        {"FitInside", R32(0, 30, 30, 10), [](R32& R) { R.FitInside(R32(5, 5, 20, 20)); }, R32(5, 15, 20, 10)},
        {"AlignWithin start", R32(0, 0, 4, 2), [](R32& R) { R.AlignWithin(R32(10, 20, 11, 9), 0, 0, 0); },
         R32(10, 20, 4, 2)},
        {"AlignWithin centre", R32(0, 0, 4, 2), [](R32& R) { R.AlignWithin(R32(10, 20, 11, 9), 1, 1, 0); },
         R32(13, 23, 4, 2)},
        {"AlignWithin end", R32(0, 0, 4, 2), [](R32& R) { R.AlignWithin(R32(10, 20, 11, 9), 2, 2, 0); },
         R32(17, 27, 4, 2)},
        {"AlignWithin unchanged", R32(1, 2, 4, 2), [](R32& R) { R.AlignWithin(R32(10, 20, 11, 9), 3, 3, 1); },
         R32(1, 2, 4, 2)},
        {"AlignWithin shrinks only the axis too large", R32(0, 0, 40, 2),
         [](R32& R) { R.AlignWithin(R32(10, 20, 11, 9), 2, 1, 1); }, R32(10, 23, 11, 2)},
        {"AlignWithin without shrinking overhangs", R32(0, 0, 15, 2),
         [](R32& R) { R.AlignWithin(R32(10, 20, 11, 9), 1, 0, 0); }, R32(8, 20, 15, 2)},
    };
    for (const Case& C : Cases)
    {
        // The table is const and the methods change their object, so each case works on a copy.
        R32 R = C.Start;
        C.Change(R);
        EXPECT_EQ(R, C.Expected) << C.What;
    }
}

TEST(HVRectangle, UnionIntersectionOffsetAndSplit)
{
    // Rectangles that do not meet give an empty one at the larger of the two origins, not one with
    // negative sizes.
    EXPECT_EQ(R32::GetIntersection(R32(0, 0, 10, 10), R32(20, 20, 5, 5)), R32(20, 20, 0, 0));
    // X runs from max(0, 5) to min(10, 15), Y from max(0, -5) to min(10, 3), giving 5 by 3.
    EXPECT_EQ(R32::GetIntersection(R32(0, 0, 10, 10), R32(5, -5, 10, 8)), R32(5, 0, 5, 3));
    // An empty rectangle is not ignored: its origin (0, 0) still stretches the union, which would
    // otherwise start at 10.
    EXPECT_EQ(R32::GetUnion(R32(0, 0, 0, 0), R32(10, 10, 5, 5)), R32(0, 0, 15, 15));
    EXPECT_EQ(R32::GetUnion(R32(-3, 4, 2, 2), R32(1, 1, 1, 1)), R32(-3, 1, 5, 5));
    EXPECT_EQ(RD::GetUnion(RD(0.5, 0, 1, 1), RD(2, 2, 0.25, 0.5)), RD(0.5, 0, 1.75, 2.5));
    EXPECT_EQ(R32(1, 2, 3, 4).OffsetBy(P32(10, -2)), R32(11, 0, 3, 4));

    R32 Top, Bottom;
    // Half of 11 is 5.5; the top gets 5 and the bottom the remaining 6, so no row is lost.
    R32(0, 0, 10, 11).SplitTopBottom(Top, Bottom, 0.5);
    EXPECT_EQ(Top, R32(0, 0, 10, 5));
    EXPECT_EQ(Bottom, R32(0, 5, 10, 6));
}

TEST(HVRectangle, PredicatesOnTheEdges)
{
    const R32 R(0, 0, 10, 10);
    // Near edges belong to the rectangle and far edges do not: 9 is the last coordinate inside a
    // width of 10.
    EXPECT_TRUE(R.ContainsPoint(P32(0, 0)));
    EXPECT_TRUE(R.ContainsPoint(P32(9, 9)));
    EXPECT_FALSE(R.ContainsPoint(P32(10, 5)));
    EXPECT_FALSE(R.ContainsPoint(P32(5, 10)));
    EXPECT_FALSE(R.ContainsPoint(P32(-1, 5)));
    // An empty rectangle does not contain even its own origin.
    EXPECT_FALSE(R32(0, 0, 0, 0).ContainsPoint(P32(0, 0)));

    EXPECT_TRUE(R.ContainsRectangle(R));
    // Here 2 + 8 and 3 + 7 both reach 10, so sharing the far edges still counts as contained; a
    // width of 9 reaches 11.
    EXPECT_TRUE(R.ContainsRectangle(R32(2, 3, 8, 7)));
    EXPECT_FALSE(R.ContainsRectangle(R32(2, 3, 9, 7)));
    EXPECT_FALSE(R.ContainsRectangle(R32(-1, 0, 2, 2)));

    // Rectangles that merely touch along an edge do not overlap.
    EXPECT_FALSE(R.Overlaps(R32(10, 0, 5, 5)));
    EXPECT_FALSE(R.Overlaps(R32(0, -5, 5, 5)));
    EXPECT_TRUE(R.Overlaps(R32(9, 9, 5, 5)));
    EXPECT_TRUE(R32(2, 2, 1, 1).Overlaps(R));

    // Far edges beyond the range of long are still compared correctly.
    const R32 AtTheLimit(LONG_MAX - 5, LONG_MIN, 10, 10);
    // The far edge is LONG_MAX + 5; a sum kept in a 32-bit long would wrap to a negative number
    // and put this point outside.
    EXPECT_TRUE(AtTheLimit.ContainsPoint(P32(LONG_MAX, LONG_MIN)));
    // Subtracting the origin in 32 bits would wrap to 6, which is below the width of 10 and would
    // wrongly count as inside.
    EXPECT_FALSE(AtTheLimit.ContainsPoint(P32(LONG_MIN, LONG_MIN)));
}

TEST(HVRectangle, CentresAndCornersOfBothForms)
{
    // For Y, 1 - 3 / 2 is 1 - 1 = 0; rounding down would give -1.
    EXPECT_EQ(R32(1, 1, 5, -3).GetCenter(), P32(3, 0));   // halves truncate toward zero
    const RD D(1, 2, 5, 3);
    EXPECT_EQ(D.GetCenter(), HVPoint2DDouble(3.5, 3.5));
    EXPECT_EQ(D.GetTopLeft(), HVPoint2DDouble(1, 2));
    EXPECT_EQ(D.GetTopRight(), HVPoint2DDouble(6, 2));
    EXPECT_EQ(D.GetBottomLeft(), HVPoint2DDouble(1, 5));
    EXPECT_EQ(D.GetBottomRight(), HVPoint2DDouble(6, 5));

    RD Deflated = D;
    // The height would be 3 - 4 = -1 and stops at 0, while the origin still moves by 2 on both
    // axes.
    Deflated.Deflate(2.0);
    EXPECT_EQ(Deflated, RD(3, 4, 1, 0));
}

TEST(HVPoint2D, DistanceTo)
{
    EXPECT_DOUBLE_EQ(P32(1, 1).DistanceTo(P32(4, 5)), 5.0);
    // The difference is 2^32 - 1, which does not fit a 32-bit long, so it has to be taken in a
    // wider type.
    EXPECT_DOUBLE_EQ(P32(LONG_MIN, 0).DistanceTo(P32(LONG_MAX, 0)), 4294967295.0);
    EXPECT_DOUBLE_EQ(HVPoint2DDouble(0.5, 0).DistanceTo(HVPoint2DDouble(0.5, -2)), 2.0);
}

TEST(HVPointsAndRectangles, BinaryFormsAndCRCFeedsHoldTheFieldsInOrder)
{
    // The third field has four different bytes, so a wrong byte order shows, and -2 shows the
    // two's complement form.
    const R32 Rect(1, -2, 0x01020304, 4);
    const std::string RectBytes = BinaryForm([&](HVBinaryStreamFormatter& F) { F << Rect; });
    EXPECT_EQ(RectBytes, std::string("\x01\x00\x00\x00\xFE\xFF\xFF\xFF\x04\x03\x02\x01\x04\x00\x00\x00", 16));

    const HVPoint2DDouble Point(1.0, -2.0);
    const std::string PointBytes = BinaryForm([&](HVBinaryStreamFormatter& F) { F << Point; });
    // Each double takes eight bytes, lowest first: 1.0 ends in F0 3F and -2.0 in 00 C0.
    EXPECT_EQ(PointBytes, std::string("\0\0\0\0\0\0\xF0\x3F\0\0\0\0\0\0\x00\xC0", 16));

    EXPECT_EQ(BinaryForm([](HVBinaryStreamFormatter& F) { F << P32(7, -1); }),
              std::string("\x07\x00\x00\x00\xFF\xFF\xFF\xFF", 8));
    EXPECT_EQ(BinaryForm([](HVBinaryStreamFormatter& F) { F << RD(1, 2, 3, 4); }).size(), 32u);

    // The CRC feed is the same bytes in the same order.
    HVCRCHasher RectFed, PointFed;
    Rect.AddToCRC(RectFed);
    Point.AddToCRC(PointFed);
    EXPECT_EQ(RectFed.GetCRC(), CRCOf(RectBytes));
    EXPECT_EQ(PointFed.GetCRC(), CRCOf(PointBytes));

    HVString Stored;
    {
        // The inner scope destroys the formatter before the string is parsed.
        HVBinaryStreamFormatter F(HVCreateStringStreamSink(Stored));
        // The values follow each other without tags or separators, so they must be read back in
        // this order. -1e300 is beyond the range of float and would not survive narrowing.
        F << Rect << Point << P32(-5, 6) << RD(0.25, -1e300, 3, 4);
    }
    HVBinaryStreamParser P(HVCreateStringStreamSource(Stored));
    R32 RectBack;
    HVPoint2DDouble PointBack;
    P32 IntPointBack;
    RD DoubleRectBack;
    P >> RectBack >> PointBack >> IntPointBack >> DoubleRectBack;
    EXPECT_EQ(RectBack, Rect);
    EXPECT_EQ(PointBack, Point);
    EXPECT_EQ(IntPointBack, P32(-5, 6));
    EXPECT_EQ(DoubleRectBack, RD(0.25, -1e300, 3, 4));
}

TEST(HVPointsAndRectangles, TextFormsFollowTheIntegerAttributes)
{
    EXPECT_EQ(TextForm([](HVTextStreamFormatter& F) { F << R32(1, 2, 3, 4); }), "(1, 2, 3, 4)");
    EXPECT_EQ(TextForm([](HVTextStreamFormatter& F) { F << P32(10, -4); }), "(10, -4)");
    // The width applies to each number and not to the punctuation, so -2 becomes " -2" after the
    // comma and space.
    EXPECT_EQ(TextForm([](HVTextStreamFormatter& F) { F << SetWidth(3) << P32(1, -2); }), "(  1,  -2)");
    // Hexadecimal digits are lower case without a prefix, and -1 appears as its 32-bit pattern.
    EXPECT_EQ(TextForm([](HVTextStreamFormatter& F) { F << SetBase(16) << R32(255, 16, 1, -1); }),
              "(ff, 10, 1, ffffffff)");
}
