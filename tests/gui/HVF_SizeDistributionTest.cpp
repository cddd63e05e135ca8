// Sharing a length among children: stretch and shrink in proportion to slack with the rounding error on the first
// children, gaps only between children with a length, limits at the maxima and minima, and cross-axis alignment.
#include "lib/gui/HVF_SizeDistribution.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr long U = HVFUnboundedLength;

HVArray<long> ToArray(const std::vector<long>& Values)
{
    HVArray<long> A(int(Values.size()));
    for (int j = 0; j < A.GetLength(); ++j)
        A[j] = Values[size_t(j)];
    return A;
}

std::vector<long> ToVector(const HVArray<long>& A)
{
    std::vector<long> V;
    for (int j = 0; j < A.GetLength(); ++j)
        V.push_back(A[j]);
    return V;
}

struct DistributionCase
{
    const char* Name;
    int Available;
    int Separation;
    std::vector<long> Natural, Minimum, Maximum;
    std::vector<long> ExpectedLength, ExpectedPosition;
};

class SizeDistributionTest : public ::testing::TestWithParam<DistributionCase>
{
};

TEST_P(SizeDistributionTest, SharesAndPlaces)
{
    const DistributionCase& C = GetParam();
    const int N = int(C.Natural.size());
    HVArray<long> Position, Length, CrossOffset, CrossLength;
    HVFDistributeLengths(C.Available, 10, N, HVFAlignStart, C.Separation, ToArray(C.Natural), ToArray(C.Minimum),
                         ToArray(C.Maximum), HVArray<long>(N, 10), Position, Length, CrossOffset, CrossLength);
    EXPECT_EQ(C.ExpectedLength, ToVector(Length));
    EXPECT_EQ(C.ExpectedPosition, ToVector(Position));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeDistributionTest,
    ::testing::Values(
        // Unbounded children share extra length almost equally, not in proportion to their naturals; the pixel
        // lost to rounding goes to the first child.
        DistributionCase{"StretchUnbounded", 100, 0, {10, 20, 30}, {0, 0, 0}, {U, U, U}, {24, 33, 43}, {0, 24, 57}},
        // Three gaps are reserved for three visible children; none before the child of natural 0.
        DistributionCase{"GapsOnlyBetweenVisible", 100, 4, {10, 0, 20, 30}, {0, 0, 0, 0}, {U, U, U, U},
                         {18, 8, 28, 38}, {0, 18, 30, 62}},
        DistributionCase{"ShrinkBySlack", 40, 0, {10, 20, 30}, {5, 10, 10}, {U, U, U}, {7, 14, 19}, {0, 7, 21}},
        DistributionCase{"RoundingErrorToFirst", 7, 0, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {3, 3, 3, 3, 3},
                         {2, 2, 1, 1, 1}, {0, 2, 4, 5, 6}},
        // 2.5 rounds to 2, the missing pixel goes to the first child rounded down.
        DistributionCase{"HalfRoundsDown", 5, 0, {0, 0}, {0, 0}, {U, U}, {3, 2}, {0, 3}},
        DistributionCase{"OnePixelAmongThree", 1, 0, {0, 0, 0}, {0, 0, 0}, {U, U, U}, {1, 0, 0}, {0, 1, 1}},
        // Five unbounded slacks exceed 32 bits and still share equally.
        DistributionCase{"FiveUnbounded", 50, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {U, U, U, U, U},
                         {10, 10, 10, 10, 10}, {0, 10, 20, 30, 40}},
        DistributionCase{"OverflowAtMinima", 10, 0, {10, 20, 30}, {5, 10, 10}, {U, U, U}, {5, 10, 10}, {0, 5, 15}},
        DistributionCase{"StopAtMaxima", 100, 0, {10, 20}, {0, 0}, {15, 30}, {15, 30}, {0, 15}},
        DistributionCase{"ExactFit", 60, 0, {10, 20, 30}, {10, 20, 30}, {10, 20, 30}, {10, 20, 30}, {0, 10, 30}},
        DistributionCase{"NoSlackKeepsNaturals", 100, 0, {10, 20}, {10, 20}, {10, 20}, {10, 20}, {0, 10}},
        DistributionCase{"ZeroChildStaysZero", 50, 5, {10, 0, 10}, {0, 0, 0}, {10, 0, 10}, {10, 0, 10},
                         {0, 10, 15}},
        // A row's natural width counts two gaps; laid out at that width it reserves one, and the spare pixels
        // are shared as stretch.
        DistributionCase{"SpareGapIsStretch", 112, 6, {50, 0, 50}, {0, 0, 0}, {U, U, U}, {52, 2, 52}, {0, 52, 60}},
        // A child whose share is exact never gives back a pixel that others' rounding took: shares 0, 0.6, 0.6,
        // 0.8 round to 0, 1, 1, 1, and the extra pixel comes from the first child that was rounded up.
        DistributionCase{"RoundedUpGiveBack", 10, 0, {5, 1, 1, 1}, {5, 1, 1, 1}, {5, 4, 4, 5}, {5, 1, 2, 2},
                         {0, 5, 6, 8}},
        DistributionCase{"RoundedUpGiveBackShrink", 13, 0, {5, 3, 3, 4}, {5, 0, 0, 0}, {U, U, U, U},
                         {5, 3, 2, 3}, {0, 5, 8, 10}},
        DistributionCase{"NoChildren", 100, 4, {}, {}, {}, {}, {}}),
    [](const ::testing::TestParamInfo<DistributionCase>& Info) { return std::string(Info.param.Name); });

TEST(SizeDistribution, CrossLengthIsMaximumAlignedInTheBox)
{
    struct
    {
        int Alignment;
        long ExpectedOffset;
    } Cases[] = {{HVFAlignStart, 0}, {HVFAlignCenter, 7}, {HVFAlignEnd, 15}};
    for (const auto& C : Cases)
    {
        HVArray<long> Position, Length, CrossOffset, CrossLength;
        HVFDistributeLengths(10, 20, 2, C.Alignment, 0, ToArray({5, 5}), ToArray({0, 0}), ToArray({5, 5}),
                             ToArray({5, U}), Position, Length, CrossOffset, CrossLength);
        EXPECT_EQ(5, CrossLength[0]);
        EXPECT_EQ(C.ExpectedOffset, CrossOffset[0]);
        // Unbounded across: fills the box.
        EXPECT_EQ(20, CrossLength[1]);
        EXPECT_EQ(0, CrossOffset[1]);
    }
}

TEST(SizeDistribution, CappedSumNeverWraps)
{
    EXPECT_EQ(30, HVFCappedSum(10, 20));
    EXPECT_EQ(U - 1, HVFCappedSum(U - 2, 1));
    EXPECT_EQ(U, HVFCappedSum(U - 1, 1));
    EXPECT_EQ(U, HVFCappedSum(U, U));
    EXPECT_EQ(U, HVFCappedSum(0x7FFFFFFF, 0x7FFFFFFF));
}

} // namespace
