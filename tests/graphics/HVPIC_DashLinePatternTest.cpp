/*
 * Checks how a dash pattern cuts a line into drawn pieces, how copies share one body until one of
 * them changes, and how a pattern is stored as a registry item. The helpers build lines and
 * patterns through begin, add and end calls and compare the resulting pieces point by point. For
 * storage, one helper writes an item to a string and another makes a new item from the class id at
 * its start.
 */
#include "lib/graphics/HVPIC_DashLinePattern.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"

#include "GeometryTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{

HVCGLine MakeLine(const std::vector<PointList>& Segments)
{
    HVCGLine Line(0);
    for (const PointList& Segment : Segments)
    {
        Line.BeginSegment();
        for (const HVPoint2DDouble& P : Segment)
            Line.AddPoint(P);
        Line.EndSegment();
    }
    return Line;
}

HVPICDashLinePattern MakePattern(std::initializer_list<double> Lengths, bool StartsWithDash = true)
{
    HVPICDashLinePattern P;
    P.SetStartsWithDash(StartsWithDash);
    P.BeginSegments();
    for (double L : Lengths)
        P.AddSegment(L);
    P.EndSegments();
    return P;
}

// The size checks use ASSERT, which leaves this helper on a mismatch, so the loops stay within
// both lists.
void ExpectPieces(const HVCGLine& Line, const std::vector<PointList>& Expected)
{
    const std::vector<PointList> Actual = PointsOf(Line);
    ASSERT_EQ(Actual.size(), Expected.size());
    for (size_t s = 0; s < Actual.size(); ++s)
    {
        ASSERT_EQ(Actual[s].size(), Expected[s].size()) << "piece " << s;
        for (size_t i = 0; i < Actual[s].size(); ++i)
        {
            EXPECT_NEAR(Actual[s][i].X, Expected[s][i].X, 1e-9) << s << ", " << i;
            EXPECT_NEAR(Actual[s][i].Y, Expected[s][i].Y, 1e-9) << s << ", " << i;
        }
    }
}

HVString Write(const HVRegistryItem& Item)
{
    HVString Bytes;
    HVBinaryStreamFormatter Formatter(HVCreateStringStreamSink(Bytes));
    Item.WriteBinary(Formatter);
    Formatter.Flush();
    return Bytes;
}

// Reads an item back as the registry does: the class id first, then the item of that class reads its value.
std::unique_ptr<HVRegistryItem> Read(const HVString& Bytes)
{
    HVBinaryStreamParser Parser(HVCreateStringStreamSource(Bytes));
    long ClassId = 0;
    Parser >> ClassId;
    std::unique_ptr<HVRegistryItem> Item(HVCreateRegistryItem(ClassId));
    // An id for which no item is made gives a null result, with the value bytes unread.
    if (Item)
        Item->ReadBinary(Parser);
    return Item;
}

} // namespace

TEST(HVPIC_DashLinePattern, DashesRestartAtEverySegmentAndRunOverCorners)
{
    // Pattern 1 gives a dash of 5 and a gap of 5. With the line split at 11.5, the dash begun at
    // 10 is cut there and a full one runs on from 11.5 to 16.5.
    const HVPICDashLinePattern Dashes(1);
    ExpectPieces(Dashes.ApplyToLine(MakeLine({{{0, 0}, {23, 0}}})), {{{0, 0}, {5, 0}}, {{10, 0}, {15, 0}}, {{20, 0}, {23, 0}}});
    ExpectPieces(Dashes.ApplyToLine(MakeLine({{{0, 0}, {11.5, 0}}, {{11.5, 0}, {23, 0}}})),
                 {{{0, 0}, {5, 0}}, {{10, 0}, {11.5, 0}}, {{11.5, 0}, {16.5, 0}}, {{21.5, 0}, {23, 0}}});
    // One dash turns the corner in one piece: 3 along X and 2 along Y make its 5.
    ExpectPieces(Dashes.ApplyToLine(MakeLine({{{0, 0}, {3, 0}, {3, 3}}})), {{{0, 0}, {3, 0}, {3, 2}}});
    ExpectPieces(Dashes.ApplyToLine(MakeLine({{{7, 7}}})), {});
}

TEST(HVPIC_DashLinePattern, OddCyclesSolidAndInvisiblePatterns)
{
    const HVCGLine Line = MakeLine({{{0, 0}, {10, 0}}});
    // With an odd number of lengths the last one is expected to join the first: 1 + 1 = 2 of dash,
    // then 1 of gap, the same as {2, 1}.
    const HVCGLine Three = MakePattern({1, 1, 1}).ApplyToLine(Line);
    const HVCGLine Two = MakePattern({2, 1}).ApplyToLine(Line);
    EXPECT_EQ(PointsOf(Three), PointsOf(Two));
    ExpectPieces(Two, {{{0, 0}, {2, 0}}, {{3, 0}, {5, 0}}, {{6, 0}, {8, 0}}, {{9, 0}, {10, 0}}});

    const HVPICDashLinePattern Solid;
    EXPECT_TRUE(Solid.IsSolid());
    EXPECT_TRUE(Solid.ApplyToLine(Line).SharesBodyWith(Line));
    // A single length that starts as a gap leaves no dash to draw, which must not be mistaken for
    // a solid line.
    const HVPICDashLinePattern Invisible = MakePattern({4}, false);
    EXPECT_FALSE(Invisible.IsSolid());
    EXPECT_TRUE(Invisible.ApplyToLine(Line).IsEmpty());
    // Lengths that would never end a cycle are left out.
    const HVPICDashLinePattern Odd = MakePattern({0, 3, -1, std::nan(""), 2});
    EXPECT_EQ(Odd.GetNumSegments(), 2);
}

TEST(HVPIC_DashLinePattern, ShortDashesAndCopyOnWrite)
{
    const ExpectedAssertions AssertionsUnderTest;
    EXPECT_TRUE(HVPICDashLinePattern(4).HasShortDashes());
    EXPECT_TRUE(HVPICDashLinePattern(3).HasShortDashes());
    EXPECT_FALSE(HVPICDashLinePattern(1).HasShortDashes());
    EXPECT_FALSE(MakePattern({5, 0.3}).HasShortDashes());   // the short length is a gap
    EXPECT_THROW(HVPICDashLinePattern(5), HVException);

    const HVPICDashLinePattern Original(2);
    HVPICDashLinePattern Copy = Original;
    EXPECT_TRUE(Copy.SharesBodyWith(Original));
    // The change must first give the copy a body of its own, or the original would turn to tick
    // marks as well.
    Copy.SetTickMarks();
    EXPECT_FALSE(Original.IsTickMarks());
    EXPECT_TRUE(Copy.IsTickMarks());
    HVReadOnlyIterator<double> It = Original.GetSegmentIterator();
    EXPECT_EQ(*It, 10);
    It.Advance();
    EXPECT_EQ(*It, 10);
    It.Advance();
    EXPECT_FALSE(It.IsValid());
}

TEST(HVPIC_DashLinePattern, TickMarksKeepTheLineAndCrossItEveryStep)
{
    HVPICDashLinePattern Ticks;
    Ticks.SetTickMarks();
    const HVCGLine Result = Ticks.ApplyToLine(MakeLine({{{0, 0}, {10, 0}}}));
    // Ticks stand at 0, 3.5001 and 7.0002; the next, at 10.5003, lies past the end at 10. Each
    // reaches 0.7501 to both sides and is drawn across and back, hence three points.
    ExpectPieces(Result, {{{0, 0}, {10, 0}},
                          {{0, 0.7501}, {0, -0.7501}, {0, 0.7501}},
                          {{3.5001, 0.7501}, {3.5001, -0.7501}, {3.5001, 0.7501}},
                          {{7.0002, 0.7501}, {7.0002, -0.7501}, {7.0002, 0.7501}}});
    // Along a vertical edge the ticks point along X; the spacing runs on across vertices.
    const std::vector<PointList> Corner = PointsOf(Ticks.ApplyToLine(MakeLine({{{0, 0}, {0, 2}, {3, 2}}})));
    // The path is 2 + 3 = 5 long and holds ticks at 0 and 3.5001, three pieces with the line
    // itself. The second tick lies 3.5001 - 2 = 1.5001 along the level edge.
    ASSERT_EQ(Corner.size(), 3u);
    EXPECT_NEAR(Corner[1][0].X, 0.7501, 1e-12);
    EXPECT_NEAR(Corner[2][0].X, 1.5001, 1e-12);
    EXPECT_NEAR(Corner[2][0].Y, 2.7501, 1e-12);
}

TEST(HVPIC_DashLinePattern, RegistryItemStoresAndReadsBack)
{
    HVPICDashLinePattern Ticks;
    Ticks.SetStartsWithDash(false);
    Ticks.SetTickMarks();
    const HVString TickBytes = Write(HVRegHVPICDashLinePattern(Ticks));
    // Class id 24 in four bytes, lowest first, one byte for the start flag, then a count of -1
    // that stands for tick marks and has no lengths after it.
    const unsigned char Expected[] = {24, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(TickBytes.GetLength(), 9);
    EXPECT_EQ(std::memcmp(TickBytes.GetChars(), Expected, 9), 0);
    std::unique_ptr<HVRegistryItem> Back = Read(TickBytes);
    auto* TickItem = dynamic_cast<HVRegHVPICDashLinePattern*>(Back.get());
    ASSERT_NE(TickItem, nullptr);
    EXPECT_TRUE(TickItem->GetValue().IsTickMarks());
    EXPECT_FALSE(TickItem->GetValue().GetStartsWithDash());

    const HVRegHVPICDashLinePattern DotDash((HVPICDashLinePattern(4)));
    const HVString Bytes = Write(DotDash);
    EXPECT_EQ(Bytes.GetLength(), 4 + 1 + 4 + 4 * 8);
    Back = Read(Bytes);
    const HVPICDashLinePattern Read4 = dynamic_cast<HVRegHVPICDashLinePattern&>(*Back).GetValue();
    EXPECT_EQ(Read4.GetNumSegments(), 4);
    EXPECT_TRUE(Read4.HasShortDashes());
    HVCRCHasher A, B;
    DotDash.AddToCRC(A);
    Back->AddToCRC(B);
    EXPECT_EQ(A.GetCRC(), B.GetCRC());
    // The checksum takes in the class id, the start flag and the lengths in order, but not their
    // count.
    HVCRCHasher Expect;
    Expect.Add(24L);
    Expect.Add(true);
    for (double L : {0.2, 2.0, 5.0, 2.0})
        Expect.Add(L);
    EXPECT_EQ(A.GetCRC(), Expect.GetCRC());
    EXPECT_TRUE(dynamic_cast<HVRegHVPICDashLinePattern&>(*HVCreateRegistryItem(24)).GetValue().IsSolid());
}

TEST(HVPIC_DashLinePattern, DamagedRegistryDataIsAClearError)
{
    auto Stored = [](long Count, std::initializer_list<double> Lengths)
    {
        HVString Bytes;
        HVBinaryStreamFormatter F(HVCreateStringStreamSink(Bytes));
        F << 24L << true << Count;
        for (double L : Lengths)
            F << L;
        F.Flush();
        return Bytes;
    };
    EXPECT_THROW(Read(Stored(-2, {})), HVException);
    // Building a pattern in memory drops such lengths silently; stored data with nothing else in
    // it is an error.
    EXPECT_THROW(Read(Stored(2, {0.0, -1.0})), HVException);
    EXPECT_THROW(Read(Stored(1000000000, {1.0, 2.0})), HVException);   // runs out of data
    // An intact record in the same layout reads back, so the errors above come from the values and
    // not from the way Stored writes them.
    EXPECT_EQ(dynamic_cast<HVRegHVPICDashLinePattern&>(*Read(Stored(2, {3.0, 1.0}))).GetValue().GetNumSegments(), 2);
}
