#include "lib/core/HV_QuickRandom.h"

#include <gtest/gtest.h>

#include <vector>

// The expected sequences were worked out by hand from Seed = Seed x 134775813 + 1 (mod 2^32) and the
// 16-bit-halves form of floor(Seed x N / 2^32), not by running this generator.

TEST(HVQuickRandom, StepFromSeedOne)
{
    HVQuickUniformDistributionRandomGenerator Gen(1);
    Gen.Step();
    EXPECT_EQ(Gen.GetSeed(), 134775814u);
}

TEST(HVQuickRandom, FixedSeedsGiveFixedIntegerSequences)
{
    struct Case
    {
        uint32_t Seed;
        long N;
        std::vector<long> Expected;
        uint32_t FinalSeed;
    } Cases[] = {
        {1, 10, {0, 8, 2, 2, 6, 3}, 1368768587u},
        {2870170285u, 2, {0, 1, 1, 0, 0, 0, 1, 1, 1, 0}, 929161475u},   // the geometry's seed
        {12345, 65536, {25254, 18963, 5225, 36281, 41528}, 2721613530u},
    };
    for (auto& c : Cases)
    {
        HVQuickUniformDistributionRandomGenerator Gen(c.Seed);
        std::vector<long> Got;
        for (size_t i = 0; i < c.Expected.size(); ++i)
            Got.push_back(Gen.GetNextInteger(c.N));
        EXPECT_EQ(Got, c.Expected) << "seed " << c.Seed;
        EXPECT_EQ(Gen.GetSeed(), c.FinalSeed) << "seed " << c.Seed;
    }
}

TEST(HVQuickRandom, SetSeedRestartsTheSequence)
{
    HVQuickUniformDistributionRandomGenerator Gen(99);
    Gen.GetNextInteger(7);
    Gen.SetSeed(2870170285u);
    EXPECT_EQ(Gen.GetNextInteger(2), 0);
    EXPECT_EQ(Gen.GetNextInteger(2), 1);
    // The language hands its signed Integer over unchanged.
    Gen.SetSeed(-1);
    EXPECT_EQ(Gen.GetSeed(), 0xFFFFFFFFu);
}

TEST(HVQuickRandom, NextDoubleDividesByTheLargestSeed)
{
    HVQuickUniformDistributionRandomGenerator Gen(1);
    EXPECT_DOUBLE_EQ(Gen.GetNextDouble(), 134775814 / 4294967295.0);
    EXPECT_DOUBLE_EQ(Gen.GetNextDouble(), 3698175007 / 4294967295.0);
    // Seeds whose next step is 2^32 - 1 and 0 reach both ends of [0, 1].
    Gen.SetSeed(1298181734u);
    EXPECT_EQ(Gen.GetNextDouble(), 1.0);
    Gen.SetSeed(649090867u);
    EXPECT_EQ(Gen.GetNextDouble(), 0.0);
}

TEST(HVQuickRandom, LargeRangesStayInRange)
{
    HVQuickUniformDistributionRandomGenerator Gen(1);
    EXPECT_EQ(Gen.GetNextInteger(1000000), 31379);   // floor(134775814 x 10^6 / 2^32)
    Gen.SetSeed(1);
    EXPECT_EQ(Gen.GetNextInteger(2147483647), 67387906);
    Gen.SetSeed(2870170285u);
    for (int i = 0; i < 10000; ++i)
    {
        const long R = Gen.GetNextInteger(100000);
        ASSERT_TRUE(R >= 0 && R < 100000) << R;
    }
}

TEST(HVQuickRandom, RangesWithoutMeaningDoNotFail)
{
    HVQuickUniformDistributionRandomGenerator Gen(1);
    EXPECT_EQ(Gen.GetNextInteger(0), 0);
    Gen.SetSeed(1);
    EXPECT_EQ(Gen.GetNextInteger(-10), -1);   // floor(134775814 x -10 / 2^32)
    EXPECT_EQ(Gen.GetNextInteger(1), 0);
}

TEST(HVQuickRandom, SeedFromTickCountTakesASeed)
{
    // Only that it runs and the sequence then follows from the seed it took.
    HVQuickUniformDistributionRandomGenerator Gen(0);
    Gen.SeedFromTickCount();
    const uint32_t Seed = Gen.GetSeed();
    HVQuickUniformDistributionRandomGenerator Copy(Seed);
    EXPECT_EQ(Gen.GetNextInteger(1000), Copy.GetNextInteger(1000));
}
