// Unit algebra and the name tables, on a small hand-filled manager: powers, scales and names of computed units,
// roots, range limits, prefix resolution and the redefinition errors.
#include "language/compiler/TAM_PhysicalUnits.h"
#include "tests/language/compiler/TAM_UnitsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Base units meter, gram, second and kelvin; a few units and prefixes.
class UnitAlgebraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Manager.AppendBaseUnit("meter", "length");
        Manager.AppendBaseUnit("gram", "mass");
        Manager.AppendBaseUnit("second", "time");
        Manager.AppendBaseUnit("kelvin", "Temperature");
        Manager.EnterBaseUnits();
        Manager.AddUnit("m", Get("meter"), 0, 0);
        Manager.AddUnit("s", Get("second"), 0, 0);
        Manager.AddUnit("foot", Get("meter").GetScaled(0.3048), 0, 0);
        Manager.AddUnit("ft", Get("foot"), 0, 0);
        Manager.AddUnit("min", Get("second").GetScaled(60.0), 0, 0);
        Manager.AddUnit("t", Get("gram").GetScaled(1.0e6), 0, 0);
        Manager.AddPrefix("k", 1000.0f);
        Manager.AddPrefix("m", 0.001f);
        Manager.AddPrefix("f", 1.0e-15f);
        Manager.AddPrefix("kilo", 1000.0f);
    }

    PhysicalUnit Get(const char* Name) const
    {
        PhysicalUnit Unit;
        Manager.LookupUnit(Name, Unit, 3, 4);
        return Unit;
    }

    // The powers of meter, gram, second and kelvin.
    static std::vector<int> PowersOf(const PhysicalUnit& Unit)
    {
        std::vector<int> Powers;
        for (int i = 0; i < 4; ++i)
            Powers.push_back(Unit.GetPower(i));
        return Powers;
    }

    PhysicalUnitManager Manager;
};

using Powers = std::vector<int>;

TEST_F(UnitAlgebraTest, BaseUnitsHaveOnePowerEachAndScaleOne)
{
    EXPECT_EQ(Manager.GetNumBaseUnits(), 4);
    EXPECT_EQ(Manager.GetBaseUnitName(2), "second");
    EXPECT_EQ(Manager.GetMeasureName(1), "mass");
    EXPECT_EQ(PowersOf(Get("gram")), (Powers{0, 1, 0, 0}));
    EXPECT_EQ(Get("gram").GetScale(), 1.0f);
    EXPECT_EQ(Get("gram").GetName(), "");
    // The temperature unit is found by its measure, whatever its case.
    EXPECT_EQ(PowersOf(Manager.GetTemperatureUnit()), (Powers{0, 0, 0, 1}));
    EXPECT_THROW(Manager.GetBaseUnitName(4), HVException);
}

TEST_F(UnitAlgebraTest, ArithmeticCombinesPowersAndScales)
{
    const PhysicalUnit Speed = PhysicalUnit::Divide(Get("ft"), Get("min"));
    EXPECT_EQ(PowersOf(Speed), (Powers{1, 0, -1, 0}));
    EXPECT_FLOAT_EQ(Speed.GetScale(), 0.3048f / 60.0f);
    EXPECT_EQ(Speed.GetName(), "\"\"");

    const PhysicalUnit Work = PhysicalUnit::Multiply(Get("kilogram"), PhysicalUnit::Power(Speed, 2));
    EXPECT_EQ(PowersOf(Work), (Powers{2, 1, -2, 0}));
    EXPECT_FLOAT_EQ(Work.GetScale(), 1000.0f * (0.3048f / 60.0f) * (0.3048f / 60.0f));

    const PhysicalUnit Frequency = PhysicalUnit::Power(Get("min"), -1);
    EXPECT_EQ(PowersOf(Frequency), (Powers{0, 0, -1, 0}));
    EXPECT_FLOAT_EQ(Frequency.GetScale(), 1.0f / 60.0f);

    // Dividing a unit by itself leaves a dimensionless unit of scale 1.
    const PhysicalUnit Ratio = PhysicalUnit::Divide(Speed, Speed);
    EXPECT_TRUE(Ratio.IsDimensionless());
    EXPECT_FLOAT_EQ(Ratio.GetScale(), 1.0f);
}

TEST_F(UnitAlgebraTest, DimensionAndApproximateEquality)
{
    EXPECT_TRUE(Get("ft").HasSameDimension(Get("km")));
    EXPECT_FALSE(Get("ft").HasSameDimension(Get("s")));
    EXPECT_TRUE(PhysicalUnit().IsDimensionless());
    EXPECT_FALSE(Get("s").IsDimensionless());

    const PhysicalUnit Meter = Get("m");
    EXPECT_TRUE(Meter.IsApproximatelyEqual(Get("meter")));
    EXPECT_TRUE(Meter.IsApproximatelyEqual(Meter.GetScaled(1.000001)));
    EXPECT_FALSE(Meter.IsApproximatelyEqual(Meter.GetScaled(1.0001)));
    EXPECT_FALSE(Meter.IsApproximatelyEqual(Get("km")));
    EXPECT_FALSE(Meter.IsApproximatelyEqual(Get("s")));

    // A unit made before any base unit was known counts as having powers 0 for all of them.
    EXPECT_TRUE(PhysicalUnit().HasSameDimension(PhysicalUnit::Divide(Meter, Meter)));
    EXPECT_FALSE(PhysicalUnit().HasSameDimension(Meter));
}

TEST_F(UnitAlgebraTest, SquareRootNeedsEvenPowers)
{
    const PhysicalUnit Area = PhysicalUnit::Power(Get("ft"), 2);
    const PhysicalUnit Side = PhysicalUnit::SquareRoot(PhysicalUnit::Divide(Area, PhysicalUnit::Power(Get("s"), 4)));
    EXPECT_EQ(PowersOf(Side), (Powers{1, 0, -2, 0}));
    EXPECT_FLOAT_EQ(Side.GetScale(), 0.3048f);

    for (const PhysicalUnit& Odd : {PhysicalUnit::Power(Get("m"), 3), Get("s"), PhysicalUnit::Power(Get("s"), -1)})
    {
        const RaisedError E = ErrorRaisedBy([&] { PhysicalUnit::SquareRoot(Odd); });
        EXPECT_EQ(E.Code, 54);
        EXPECT_EQ(E.Line, 0);
        EXPECT_EQ(E.Column, 0);
    }
}

// A third reckoned in single precision is a little off the whole number; rounding it up used to turn the cube
// root of a volume into an error.
TEST_F(UnitAlgebraTest, CubeRootOfEveryMultipleOfThreeIsExact)
{
    for (int P = -126; P <= 126; P += 3)
    {
        const PhysicalUnit Unit = PhysicalUnit::Power(Get("m"), static_cast<signed char>(P));
        PhysicalUnit Root;
        ASSERT_EQ(ErrorRaisedBy([&] { Root = PhysicalUnit::CubeRoot(Unit); }).Code, 0) << "power " << P;
        EXPECT_EQ(Root.GetPower(0), P / 3) << "power " << P;
    }
    const PhysicalUnit Volume = PhysicalUnit::Power(Get("ft"), 3);
    const PhysicalUnit Side = PhysicalUnit::CubeRoot(Volume);
    EXPECT_EQ(PowersOf(Side), (Powers{1, 0, 0, 0}));
    EXPECT_NEAR(Side.GetScale(), 0.3048f, 1e-6);
    EXPECT_EQ(Side.GetName(), "\"\"");
}

TEST_F(UnitAlgebraTest, CubeRootRefusesOtherPowers)
{
    for (int P : {1, 2, 4, -1, -2, -4, 125, -127})
    {
        const PhysicalUnit Unit = PhysicalUnit::Power(Get("s"), static_cast<signed char>(P));
        const RaisedError E = ErrorRaisedBy([&] { PhysicalUnit::CubeRoot(Unit); });
        EXPECT_EQ(E.Code, 55) << "power " << P;
        EXPECT_EQ(E.Line, 0);
    }
}

TEST_F(UnitAlgebraTest, PowersAndScalesStayInRange)
{
    const PhysicalUnit Big = PhysicalUnit::Power(Get("m"), 100);
    EXPECT_EQ(Big.GetPower(0), 100);
    const RaisedError Power = ErrorRaisedBy([&] { PhysicalUnit::Multiply(Big, Big); });
    EXPECT_EQ(Power.Code, 127);
    EXPECT_TRUE(Power.Title.Contains("power"));
    EXPECT_EQ(ErrorRaisedBy([&] { PhysicalUnit::Divide(PhysicalUnit::Power(Get("m"), -100), Big); }).Code, 127);
    EXPECT_EQ(ErrorRaisedBy([&] { PhysicalUnit::Power(Get("m"), -128); }).Code, 0);
    EXPECT_EQ(ErrorRaisedBy([&] { PhysicalUnit::Power(PhysicalUnit::Power(Get("m"), -1), -128); }).Code, 127);

    // A kilometre to the 13th power is 10^39 metres^13: more than a single-precision scale holds.
    const RaisedError Scale = ErrorRaisedBy([&] { PhysicalUnit::Power(Get("km"), 13); });
    EXPECT_EQ(Scale.Code, 127);
    EXPECT_TRUE(Scale.Title.Contains("scale"));
    EXPECT_EQ(ErrorRaisedBy([&] { PhysicalUnit::Power(Get("fm"), 3); }).Code, 127);
}

TEST_F(UnitAlgebraTest, NamesKeepTheirQuotes)
{
    PhysicalUnit Unit = Get("ft");
    Unit.SetName("\"ft\"");
    EXPECT_EQ(Unit.GetName(), "\"ft\"");
    EXPECT_EQ(Unit.GetNameWithoutQuotes(), "ft");
    EXPECT_THROW(Unit.SetName("ft"), HVException);
    EXPECT_THROW(Unit.SetName("\""), HVException);
    Unit.SetName("\"\"");
    EXPECT_THROW(Unit.GetNameWithoutQuotes(), HVException);
}

TEST_F(UnitAlgebraTest, LookupReadsOnePrefixAndPrefersWholeNames)
{
    EXPECT_FLOAT_EQ(Get("km").GetScale(), 1000.0f);
    EXPECT_FLOAT_EQ(Get("kilometer").GetScale(), 1000.0f);
    EXPECT_FLOAT_EQ(Get("mm").GetScale(), 0.001f);
    EXPECT_FLOAT_EQ(Get("kft").GetScale(), 304.8f);
    // A name of its own is never split: ft is the foot, not a femto-ton; min the minute, not a milli-in.
    EXPECT_FLOAT_EQ(Get("ft").GetScale(), 0.3048f);
    EXPECT_EQ(PowersOf(Get("ft")), (Powers{1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(Get("min").GetScale(), 60.0f);
    EXPECT_FLOAT_EQ(Get("fm").GetScale(), 1.0e-15f);
    EXPECT_FLOAT_EQ(Get("ms").GetScale(), 0.001f);

    for (const char* Unknown : {"furlong", "k", "kkm", "kmm", "Km", "", "meters"})
    {
        const RaisedError E = ErrorRaisedBy([&] { Get(Unknown); });
        EXPECT_EQ(E.Code, 33) << Unknown;
        EXPECT_EQ(E.Line, 3);
        EXPECT_EQ(E.Column, 4);
        EXPECT_TRUE(E.Title.Contains(Unknown)) << E.Title.GetChars();
    }

    // The exact-name query reads no prefix.
    PhysicalUnit Unit;
    EXPECT_TRUE(Manager.FindUnit("ft", Unit));
    EXPECT_FALSE(Manager.FindUnit("km", Unit));
}

TEST_F(UnitAlgebraTest, RedefinitionsAreRefused)
{
    const RaisedError Unit = ErrorRaisedBy([&] { Manager.AddUnit("ft", Get("m"), 7, 9); });
    EXPECT_EQ(Unit.Code, 34);
    EXPECT_EQ(Unit.Line, 7);
    EXPECT_EQ(Unit.Column, 9);
    EXPECT_FLOAT_EQ(Get("ft").GetScale(), 0.3048f);

    const RaisedError Prefix = ErrorRaisedBy([&] { Manager.AddPrefix("k", 2.0f); });
    EXPECT_EQ(Prefix.Code, 35);
    EXPECT_EQ(Prefix.Line, 0);
    EXPECT_FLOAT_EQ(Get("km").GetScale(), 1000.0f);

    PhysicalUnitManager Twice;
    Twice.AppendBaseUnit("meter", "length");
    Twice.AppendBaseUnit("meter", "distance");
    const RaisedError Base = ErrorRaisedBy([&] { Twice.EnterBaseUnits(); });
    EXPECT_EQ(Base.Code, 34);
    EXPECT_EQ(Base.Line, 0);
}
}
