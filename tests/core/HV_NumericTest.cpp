/*
 * Pins down the numeric helpers at the edges where floating-point code tends to differ: ties, very
 * large values, infinities, NaN and overflow. Most checks run a table of inputs and expected
 * results through one function. Exact comparison is used where the result must match to the bit,
 * and EXPECT_DOUBLE_EQ where a few units of rounding error are acceptable. NaN results need isnan
 * or a class check, because NaN compares unequal even to itself.
 */
#include "lib/core/HV_Numeric.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// Copies the bytes, since a cast would convert the value and reading through a pointer of another
// type is undefined behaviour.
uint64_t BitsOf(double X)
{
    uint64_t Bits;
    std::memcpy(&Bits, &X, sizeof Bits);
    return Bits;
}

double FromBits(uint64_t Bits)
{
    double X;
    std::memcpy(&X, &Bits, sizeof X);
    return X;
}
}

TEST(HVNumeric, RoundTakesHalvesDown)
{
    // Ties go toward negative infinity, not toward zero: 2.5 gives 2 but -2.5 gives -3. Other
    // values go to the nearest whole number, so -1.2 gives -1.
    const double Cases[][2] = {{0.5, 0}, {1.5, 1}, {2.5, 2}, {-0.5, -1}, {-2.5, -3}, {2.4999, 2}, {2.5001, 3},
                               {-1.2, -1}, {-1.7, -2}, {0, 0}, {1e15 + 0.5, 1e15}};
    for (auto& c : Cases)
        EXPECT_EQ(Round(c[0]), c[1]) << c[0];
}

TEST(HVNumeric, RoundKeepsNumbersThatAreAlreadyWhole)
{
    // Beyond 2^52, X - 0.5 is not representable and would itself round to a neighbour of X.
    const double Big[] = {4503599627370497.0, -4503599627370497.0, 9007199254740994.0, 1e300, -1e300};
    // The first value is 2^52 + 1: taking 0.5 away leaves a tie that rounds to the even 2^52, so a
    // plain ceiling of X - 0.5 would be one too low.
    for (double X : Big)
        EXPECT_EQ(Round(X), X) << X;
    EXPECT_EQ(Round(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(Round(HVGetUndefinedDouble())));
}

TEST(HVNumeric, TruncateFloorCeiling)
{
    // Truncate drops the fraction toward zero, so it acts as Ceiling below zero and as Floor above
    // it.
    EXPECT_EQ(Truncate(-1.7), -1);
    EXPECT_EQ(Truncate(1.7), 1);
    EXPECT_EQ(Floor(-1.2), -2);
    EXPECT_EQ(Ceiling(-1.7), -1);
    EXPECT_EQ(Ceiling(1.2), 2);
}

TEST(HVNumeric, NormalizeAngle)
{
    // The result is the angle plus or minus whole turns: -725 + 3 * 360 = 355, and -3610 + 11 *
    // 360 = 350.
    const double Cases[][2] = {{0, 0},      {359.5, 359.5}, {360, 0},      {540, 180},   {720, 0},
                               {725, 5},    {-30, 330},     {-360, 0},     {-720, 0},    {-725, 355},
                               {3610, 10},  {-3610, 350}};
    for (auto& c : Cases)
        EXPECT_DOUBLE_EQ(NormalizeAngle(c[0]), c[1]) << c[0];
}

TEST(HVNumeric, NormalizeAngleAlwaysLandsInsideTheTurn)
{
    // A tiny negative angle plus one turn rounds to 360 itself; so can a whole turn's multiple minus a hair.
    const double Cases[] = {-1e-14, -1e-300, 360 * 3 - 1e-13, 1e300, -1e300, 1e17 + 7, DBL_MAX, -DBL_MAX};
    // At 1e300 neighbouring doubles lie far more than 360 apart, so subtracting one turn at a time
    // would never change the value.
    for (double X : Cases)
    {
        const double A = NormalizeAngle(X);
        EXPECT_TRUE(A >= 0 && A < 360) << X << " gave " << A;
    }
    // Doubles just below 360 are about 5.7e-14 apart, so 360 - 1e-14 rounds to 360, which is
    // outside the half-open range and has to become 0.
    EXPECT_EQ(NormalizeAngle(-1e-14), 0);
    EXPECT_TRUE(std::isnan(NormalizeAngle(HVGetUndefinedDouble())));
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(NormalizeAngle(-std::numeric_limits<double>::infinity())));
}

TEST(HVNumeric, UndefinedNumberIsTheWidenedSingleNaN)
{
    // Single 0x7FFFFFFF: sign 0, exponent all ones, 23 mantissa bits set; widening shifts the mantissa up 29 bits.
    EXPECT_EQ(BitsOf(HVGetUndefinedDouble()), 0x7FFFFFFFE0000000ull);
    EXPECT_EQ(HVClassifyDouble(HVGetUndefinedDouble()), 1);
    EXPECT_TRUE(HVIsUndefinedDouble(HVGetUndefinedDouble()));
}

TEST(HVNumeric, ClassifyDouble)
{
    const double Inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double X;
        // Classes are 0 for finite, 1 for NaN, 2 for positive and 3 for negative infinity.
        // Infinities and NaNs share an all-ones exponent, and only a nonzero mantissa marks a NaN.
        int Class;
    } Cases[] = {{1.0, 0},
                 {0.0, 0},
                 {-0.0, 0},
                 {DBL_MAX, 0},
                 {-DBL_MAX, 0},
                 {DBL_TRUE_MIN, 0},
                 {Inf, 2},
                 {-Inf, 3},
                 {std::numeric_limits<double>::quiet_NaN(), 1},
                 {FromBits(0x7FF0000000000001ull), 1},   // signalling NaN, smallest mantissa
                 {FromBits(0xFFF8000000000000ull), 1}};  // NaN with the sign bit set
    for (auto& c : Cases)
    {
        EXPECT_EQ(HVClassifyDouble(c.X), c.Class) << c.X;
        // Every NaN counts as undefined, whatever its sign or mantissa, not just the pattern
        // HVGetUndefinedDouble returns.
        EXPECT_EQ(HVIsUndefinedDouble(c.X), c.Class == 1) << c.X;
    }
}

TEST(HVNumeric, Limits)
{
    EXPECT_EQ(HVLOW_GetMaxFloat(), 3.4028234663852886e38);
    EXPECT_EQ(static_cast<float>(HVLOW_GetMaxFloat()), FLT_MAX);
    EXPECT_EQ(HVLOW_GetMaxDouble(), 1.7976931348623157e308);
    EXPECT_EQ(HVLOW_GetMostNegativeDouble(), -1.7976931348623157e308);
}

TEST(HVNumeric, MulDivRoundsWithAWideIntermediate)
{
    // Halves round away from zero: 15 / 2 gives 8 and -15 / 2 gives -8. The product 2000000000 * 3
    // exceeds 32 bits, yet the quotient 1500000000 is right. A zero divisor, or a quotient too big
    // for 32 bits such as 4e18, gives -1.
    const long Cases[][4] = {{5, 3, 2, 8},   {-5, 3, 2, -8},  {7, 1, 2, 4},    {100000, 100000, 100000, 100000},
                             {2000000000, 3, 4, 1500000000},  {1, 1, 0, -1},  {2000000000, 2000000000, 1, -1}};
    for (auto& c : Cases)
        EXPECT_EQ(HVMulDiv(c[0], c[1], c[2]), c[3]) << c[0] << " * " << c[1] << " / " << c[2];
}

TEST(HVNumeric, IsApproximatelyEqual)
{
    // 1.0, 1.25 and 0.25 are exact in binary, so the difference truly equals the tolerance and
    // shows that the bound is inclusive.
    EXPECT_TRUE(IsApproximatelyEqual(1.0, 1.25, 0.25));   // the difference equals the tolerance
    EXPECT_TRUE(IsApproximatelyEqual(1.25, 1.0, 0.25));
    EXPECT_FALSE(IsApproximatelyEqual(1.0, 1.2500001, 0.25));
    EXPECT_TRUE(IsApproximatelyEqual(3.0, 3.0, 0.0));
    // A NaN is never approximately equal, even to another NaN under a huge tolerance.
    EXPECT_FALSE(IsApproximatelyEqual(HVGetUndefinedDouble(), 1.0, 1e300));
    EXPECT_FALSE(IsApproximatelyEqual(HVGetUndefinedDouble(), HVGetUndefinedDouble(), 1e300));
}

TEST(HVNumeric, ConstantsAndMathematics)
{
    EXPECT_DOUBLE_EQ(180 * HVDegreesToRadians, HVPi);
    EXPECT_DOUBLE_EQ(HVPi * HVRadiansToDegrees, 180);
    EXPECT_DOUBLE_EQ(Exp10(2), 100);
    EXPECT_DOUBLE_EQ(Exp10(-3), 0.001);
    EXPECT_DOUBLE_EQ(Log10(1000), 3);
    EXPECT_DOUBLE_EQ(Exp(Log(5)), 5);
    EXPECT_DOUBLE_EQ(Pow(2, 10), 1024);
    EXPECT_DOUBLE_EQ(ArcTan2(1, 0), HVPi / 2);   // Y first
    EXPECT_DOUBLE_EQ(ArcTan2(0, -1), HVPi);
    double S, C;
    // Sine comes back in the first output and cosine in the second; at 30 degrees they differ, so
    // a swap would show.
    SinCos(30 * HVDegreesToRadians, S, C);
    EXPECT_DOUBLE_EQ(S, 0.5);
    EXPECT_DOUBLE_EQ(C, Cos(30 * HVDegreesToRadians));
    EXPECT_EQ(Abs(-2.5f), 2.5);
    EXPECT_EQ(Sqrt(2.25f), 1.5f);
    EXPECT_TRUE(std::isnan(Sqrt(-1.0)));

    EXPECT_EQ(HVUnitFactors::MillisecondsPerSecond, 1000);
    EXPECT_EQ(HVUnitFactors::MillimetresPerMetre, 1000);
    // A point is 1/72 inch, so 72 of them must make up one inch.
    EXPECT_DOUBLE_EQ(HVUnitFactors::MetresPerPoint * 72, HVUnitFactors::MetresPerInch);
    EXPECT_EQ(HVUnitFactors::MetresPerCentimetre, 0.01);
}
