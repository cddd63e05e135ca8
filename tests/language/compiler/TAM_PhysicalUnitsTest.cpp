// Unit algebra and the name tables, on a small hand-filled manager: powers, scales and names of computed units,
// roots, range limits, prefix resolution and the redefinition errors.
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_PhysicalUnits.h"
#include "tests/language/compiler/TAM_UnitsTestSupport.h"

#include <gtest/gtest.h>

#include "lib/core/HV_FileUtilities.h"
#include "tests/support/FailedAssertions.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Base units meter, gram, second and kelvin; a few units and prefixes.
class UnitAlgebraTest : public ::testing::Test
{
protected:
    // Runs before each test on a fresh manager. Units are built from earlier ones through Get,
    // which raises an error for an unknown name, so the order matters: foot needs meter, and ft
    // needs foot.
    void SetUp() override
    {
        Manager.AppendBaseUnit("meter", "length");
        Manager.AppendBaseUnit("gram", "mass");
        Manager.AppendBaseUnit("second", "time");
        // The measure has a capital T on purpose, while the shipped database spells it in lower
        // case. The search for the temperature unit has to accept both.
        Manager.AppendBaseUnit("kelvin", "Temperature");
        // The order of the appends fixes the index of each base unit: meter 0, gram 1, second 2,
        // kelvin 3. The lists of powers in these tests rely on it. The names are looked up from
        // here on, so this call comes before the first Get.
        Manager.EnterBaseUnits();
        Manager.AddUnit("m", Get("meter"), 0, 0);
        Manager.AddUnit("s", Get("second"), 0, 0);
        Manager.AddUnit("foot", Get("meter").GetScaled(0.3048), 0, 0);
        Manager.AddUnit("ft", Get("foot"), 0, 0);
        Manager.AddUnit("min", Get("second").GetScaled(60.0), 0, 0);
        // Together with the prefix f this gives ft a second possible reading, which the look-up
        // test needs in order to show that the whole name wins.
        Manager.AddUnit("t", Get("gram").GetScaled(1.0e6), 0, 0);
        Manager.AddPrefix("k", 1000.0f);
        // The letter m is now both a prefix and a unit, so mm has to be read as the prefix
        // followed by the unit.
        Manager.AddPrefix("m", 0.001f);
        Manager.AddPrefix("f", 1.0e-15f);
        // Begins with the same letter as the prefix k. For kilometer the reading with k leaves
        // ilometer, which is no unit, so the look-up must go on and try kilo.
        Manager.AddPrefix("kilo", 1000.0f);
    }

    // The 3 and 4 are an arbitrary source line and column. They have no effect on a name that is
    // found, and come back in the error for an unknown one, where the look-up test checks them.
    PhysicalUnit Get(const char* Name) const
    {
        PhysicalUnit Unit;
        Manager.LookupUnit(Name, Unit, 3, 4);
        return Unit;
    }

    // The powers of meter, gram, second and kelvin.
    static std::vector<int> PowersOf(const PhysicalUnit& Unit)
    {
        // The count of 4 must match the base units that SetUp appends, and the result follows
        // their order.
        std::vector<int> Powers;
        for (int i = 0; i < 4; ++i)
            Powers.push_back(Unit.GetPower(i));
        return Powers;
    }

    // The framework builds a new fixture object for each test, so what one test adds here cannot
    // reach another.
    PhysicalUnitManager Manager;
};

using Powers = std::vector<int>;

TEST_F(UnitAlgebraTest, BaseUnitsHaveOnePowerEachAndScaleOne)
{
    const ExpectedAssertions AssertionsUnderTest;
    EXPECT_EQ(Manager.GetNumBaseUnits(), 4);
    EXPECT_EQ(Manager.GetBaseUnitName(2), "second");
    EXPECT_EQ(Manager.GetMeasureName(1), "mass");
    EXPECT_EQ(PowersOf(Get("gram")), (Powers{0, 1, 0, 0}));
    EXPECT_EQ(Get("gram").GetScale(), 1.0f);
    EXPECT_EQ(Get("gram").GetName(), "");
    // The temperature unit is found by its measure, whatever its case.
    EXPECT_EQ(PowersOf(Manager.GetTemperatureUnit()), (Powers{0, 0, 0, 1}));
    // Valid indexes run from 0 to 3, so 4 is the first one past the end.
    EXPECT_THROW(Manager.GetBaseUnitName(4), HVException);
}

TEST_F(UnitAlgebraTest, ArithmeticCombinesPowersAndScales)
{
    // Dividing subtracts powers and divides scales. ft is meter^1 with scale 0.3048 and min is
    // second^1 with scale 60, which gives meter^1 second^-1 with scale 0.00508.
    const PhysicalUnit Speed = PhysicalUnit::Divide(Get("ft"), Get("min"));
    EXPECT_EQ(PowersOf(Speed), (Powers{1, 0, -1, 0}));
    EXPECT_FLOAT_EQ(Speed.GetScale(), 0.3048f / 60.0f);
    // The name of a computed unit is two quote characters with nothing between them, not the name
    // of either operand.
    EXPECT_EQ(Speed.GetName(), "\"\"");

    // SetUp adds no kilogram, so this also goes through the prefix kilo on gram, with scale 1000.
    // Squaring Speed doubles its powers to 2 and -2 and squares its scale, and the product has
    // scale 1000 * 0.00508^2, about 0.0258.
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
    // These two checks bracket the tolerance on the scale: a difference of one part in a million
    // still counts as equal, and one part in ten thousand does not.
    EXPECT_TRUE(Meter.IsApproximatelyEqual(Meter.GetScaled(1.000001)));
    EXPECT_FALSE(Meter.IsApproximatelyEqual(Meter.GetScaled(1.0001)));
    EXPECT_FALSE(Meter.IsApproximatelyEqual(Get("km")));
    // Both units have scale 1, so the dimension alone must make them differ.
    EXPECT_FALSE(Meter.IsApproximatelyEqual(Get("s")));

    // A unit made before any base unit was known counts as having powers 0 for all of them.
    EXPECT_TRUE(PhysicalUnit().HasSameDimension(PhysicalUnit::Divide(Meter, Meter)));
    EXPECT_FALSE(PhysicalUnit().HasSameDimension(Meter));
}

TEST_F(UnitAlgebraTest, SquareRootNeedsEvenPowers)
{
    // The root halves each power and takes the root of the scale. Here meter^2 second^-4 becomes
    // meter^1 second^-2, and 0.3048^2 becomes 0.3048 again, since the second has scale 1.
    const PhysicalUnit Area = PhysicalUnit::Power(Get("ft"), 2);
    const PhysicalUnit Side = PhysicalUnit::SquareRoot(PhysicalUnit::Divide(Area, PhysicalUnit::Power(Get("s"), 4)));
    EXPECT_EQ(PowersOf(Side), (Powers{1, 0, -2, 0}));
    EXPECT_FLOAT_EQ(Side.GetScale(), 0.3048f);

    // The powers are 3, 1 and -1. The negative one matters because in C++ the remainder of -1
    // divided by 2 is -1, so a check that looks for a remainder of 1 would let it through.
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
    // The loop covers the multiples of three that a signed char can hold, with 0 among them. At
    // the ends, 126 must give 42 and -126 must give -42.
    for (int P = -126; P <= 126; P += 3)
    {
        const PhysicalUnit Unit = PhysicalUnit::Power(Get("m"), static_cast<signed char>(P));
        PhysicalUnit Root;
        // Code 0 stands for no error. The assertion ends the test on an error, because Root would
        // then still be the default unit and the next check would say nothing about the root.
        ASSERT_EQ(ErrorRaisedBy([&] { Root = PhysicalUnit::CubeRoot(Unit); }).Code, 0) << "power " << P;
        EXPECT_EQ(Root.GetPower(0), P / 3) << "power " << P;
    }
    const PhysicalUnit Volume = PhysicalUnit::Power(Get("ft"), 3);
    const PhysicalUnit Side = PhysicalUnit::CubeRoot(Volume);
    EXPECT_EQ(PowersOf(Side), (Powers{1, 0, 0, 0}));
    // The scale goes through a cube and a root in floating point, so it is compared within a fixed
    // 1e-6 and not by the closer match that EXPECT_FLOAT_EQ demands.
    EXPECT_NEAR(Side.GetScale(), 0.3048f, 1e-6);
    EXPECT_EQ(Side.GetName(), "\"\"");
}

TEST_F(UnitAlgebraTest, CubeRootRefusesOtherPowers)
{
    // The values leave remainders of both one and two after division by three, on both sides of
    // zero. 125 is 3 * 41 + 2 and -127 is -3 * 42 - 1, so powers near the ends of the range are
    // refused as well.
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
    // A power must fit a signed char, from -128 to 127. 100 fits, but Big times Big would need
    // 200, and dividing meter^-100 by Big would need -200.
    const PhysicalUnit Big = PhysicalUnit::Power(Get("m"), 100);
    EXPECT_EQ(Big.GetPower(0), 100);
    const RaisedError Power = ErrorRaisedBy([&] { PhysicalUnit::Multiply(Big, Big); });
    EXPECT_EQ(Power.Code, 127);
    // Powers and scales out of range share one error code, so the title is what tells the two
    // apart.
    EXPECT_TRUE(Power.Title.Contains("power"));
    EXPECT_EQ(ErrorRaisedBy([&] { PhysicalUnit::Divide(PhysicalUnit::Power(Get("m"), -100), Big); }).Code, 127);
    // The range is not symmetric. A power of -128 is just allowed, while raising meter^-1 to -128
    // would need +128, one more than fits.
    EXPECT_EQ(ErrorRaisedBy([&] { PhysicalUnit::Power(Get("m"), -128); }).Code, 0);
    EXPECT_EQ(ErrorRaisedBy([&] { PhysicalUnit::Power(PhysicalUnit::Power(Get("m"), -1), -128); }).Code, 127);

    // A kilometre to the 13th power is 10^39 metres^13: more than a single-precision scale holds.
    const RaisedError Scale = ErrorRaisedBy([&] { PhysicalUnit::Power(Get("km"), 13); });
    EXPECT_EQ(Scale.Code, 127);
    EXPECT_TRUE(Scale.Title.Contains("scale"));
    // The scale has a lower limit too: 1e-15 cubed is 1e-45, far below the smallest normal
    // single-precision value of about 1.2e-38.
    EXPECT_EQ(ErrorRaisedBy([&] { PhysicalUnit::Power(Get("fm"), 3); }).Code, 127);
}

TEST_F(UnitAlgebraTest, NamesKeepTheirQuotes)
{
    const ExpectedAssertions AssertionsUnderTest;
    PhysicalUnit Unit = Get("ft");
    Unit.SetName("\"ft\"");
    EXPECT_EQ(Unit.GetName(), "\"ft\"");
    EXPECT_EQ(Unit.GetNameWithoutQuotes(), "ft");
    EXPECT_THROW(Unit.SetName("ft"), HVException);
    // A single quote character cannot serve as both the opening and the closing quote.
    EXPECT_THROW(Unit.SetName("\""), HVException);
    Unit.SetName("\"\"");
    // With nothing between the quotes there is no name to hand out, so asking for it is an error
    // and not an empty result. SetName itself accepts such a name.
    EXPECT_THROW(Unit.GetNameWithoutQuotes(), HVException);
}

TEST_F(UnitAlgebraTest, LookupReadsOnePrefixAndPrefersWholeNames)
{
    EXPECT_FLOAT_EQ(Get("km").GetScale(), 1000.0f);
    EXPECT_FLOAT_EQ(Get("kilometer").GetScale(), 1000.0f);
    EXPECT_FLOAT_EQ(Get("mm").GetScale(), 0.001f);
    // The scale of the prefix multiplies that of the unit: 1000 * 0.3048 is 304.8.
    EXPECT_FLOAT_EQ(Get("kft").GetScale(), 304.8f);
    // A name of its own is never split: ft is the foot, not a femto-ton; min the minute, not a milli-in.
    EXPECT_FLOAT_EQ(Get("ft").GetScale(), 0.3048f);
    EXPECT_EQ(PowersOf(Get("ft")), (Powers{1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(Get("min").GetScale(), 60.0f);
    // With no unit named fm, the split into f and m is used, in contrast to ft above.
    EXPECT_FLOAT_EQ(Get("fm").GetScale(), 1.0e-15f);
    EXPECT_FLOAT_EQ(Get("ms").GetScale(), 0.001f);

    // The names fail for different reasons. k is a prefix with no unit after it, kkm and kmm would
    // need two prefixes, Km has the wrong case for the prefixes of this manager, and meters is a
    // plural that was not added.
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
    // A refused definition leaves the first one in place; had the new one won, the scale would be
    // 1.
    EXPECT_FLOAT_EQ(Get("ft").GetScale(), 0.3048f);

    const RaisedError Prefix = ErrorRaisedBy([&] { Manager.AddPrefix("k", 2.0f); });
    EXPECT_EQ(Prefix.Code, 35);
    EXPECT_EQ(Prefix.Line, 0);
    EXPECT_FLOAT_EQ(Get("km").GetScale(), 1000.0f);

    // A separate manager is needed because the one in the fixture has entered its base units
    // already. Appending the same name twice passes, and the clash comes up only in
    // EnterBaseUnits. Different measures do not make the two units distinct.
    PhysicalUnitManager Twice;
    Twice.AppendBaseUnit("meter", "length");
    Twice.AppendBaseUnit("meter", "distance");
    const RaisedError Base = ErrorRaisedBy([&] { Twice.EnterBaseUnits(); });
    EXPECT_EQ(Base.Code, 34);
    EXPECT_EQ(Base.Line, 0);
}
}

// ---- The shipped database ------------------------------------------------------------------------------------

namespace
{
// These tests share the one manager that TAMGetPhysicalUnitManager returns. They reach it through
// a const reference, so they can look units up but not add any.
class ShippedUnitsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, since the tests build units from text and need
    // the names loaded by then.
    static void SetUpTestSuite() { TAMLoadUnitsDatabase(); }

    static const PhysicalUnitManager& Manager() { return TAMGetPhysicalUnitManager(); }
};

TEST_F(ShippedUnitsTest, BaseUnitsComeInDatabaseOrder)
{
    const ExpectedAssertions AssertionsUnderTest;
    // The order is part of what is checked, because the powers of a unit are stored by the index
    // of the base unit.
    const char* const Expected[][2] = {
        {"meter", "length"},       {"gram", "mass"},     {"second", "time"},
        {"ampere", "current"},     {"volt", "voltage"},  {"kelvin", "temperature"},
        {"mole", "amount of substance"}, {"candela", "luminosity"}, {"dollar", "value"},
        {"radian", "plane angle"}, {"ppm", "concentration"}, {"percent", "relative amount of substance"}};
    // An assertion and not an expectation, as the loop below would otherwise ask for indexes that
    // may not exist.
    ASSERT_EQ(Manager().GetNumBaseUnits(), 12);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(Manager().GetBaseUnitName(i), Expected[i][0]);
        EXPECT_EQ(Manager().GetMeasureName(i), Expected[i][1]);
    }
    EXPECT_EQ(Manager().GetTemperatureUnit().GetBaseUnitsText(), "\"kelvin\"");
    // A rankine degree is 1/1.8 of a kelvin. A unit that is not a temperature has no such scale,
    // and asking for it raises an error.
    EXPECT_FLOAT_EQ(PhysicalUnit("rankine").GetTemperatureScale(), 1.0f / 1.8f);
    EXPECT_THROW(PhysicalUnit("m").GetTemperatureScale(), HVException);

    int NumPrefixes = 0;
    for (auto Prefix = Manager().GetPrefixNameIterator(); Prefix.IsValid(); Prefix.Advance())
        ++NumPrefixes;
    EXPECT_EQ(NumPrefixes, 45);
}

TEST_F(ShippedUnitsTest, ConversionFactorsBetweenUnitTexts)
{
    struct Case
    {
        const char* From;
        const char* To;
        // How many To units make one From unit, or a negative code: -1 when the dimensions differ,
        // -2 when From cannot be read, -3 when To cannot be read.
        double Factor;
    };
    // Some rows fix how a text is read. Everything after a slash divides, so m / s kg equals m / s
    // / kg and has another dimension than m kg / s. The word sq squares on top of a written
    // exponent, so sq ft^2 is ft^4, or 0.09290304^2 in m^4.
    const Case Cases[] = {
        {"ft", "m", 0.3048},
        {"mph", "m/s", 0.44704},
        {"kg", "g", 1000},
        {"kilometer", "m", 1000},
        {"km", "m", 1000},
        {"Km", "m", 1000},
        {"Kilometer", "m", 1000},
        {"Mm", "m", 1.0e6},
        {"mm", "m", 0.001},
        {"millibar", "Pa", 100},
        {"mb", "millibar", 1},
        {"Pa", "pascal", 1},
        {"square ft", "m^2", 0.09290304},
        {"sq ft^2", "m^4", 0.09290304 * 0.09290304},
        {"cm^3", "liter", 0.001},
        {"kg m / s^2", "newton", 1},
        {"N", "kg m/s^2", 1},
        {"s^-1", "hertz", 1},
        {"BTU/hr", "W", 1055.05585262 / 3600},
        {"cfm", "ft^3/min", 1},
        {"newton-meter", "J", 1},
        {"m PER s", "m s", 1},
        {"\"m/s\"", "m/s", 1},
        {"m / s kg", "m / s / kg", 1},
        {"K", "R", 1.8},
        {"min", "s", 60},
        {"m/m", "percent / percent", 1},
        {"m", "s", -1},
        {"m / s kg", "m kg / s", -1},
        {"furlong", "m", -2},
        {"m", "furlong", -3},
        {"m s^", "m", -2},
        {"m per s", "m", -2},
        {"", "m", -2},
        {"m", "(m", -3},
    };
    for (const Case& C : Cases)
    {
        const double Factor = TAMGetUnitConversionFactor(C.From, C.To);
        // Failure codes are compared exactly. Real factors are compared as a ratio, so the
        // tolerance of one part in a million means the same for 0.001 as for 1.0e6.
        if (C.Factor < 0)
            EXPECT_EQ(Factor, C.Factor) << C.From << " to " << C.To;
        else
            EXPECT_NEAR(Factor / C.Factor, 1.0, 1.0e-6) << C.From << " to " << C.To;
    }
}

TEST_F(ShippedUnitsTest, UnitsFromTextAreNamedByTheirText)
{
    const PhysicalUnit Bare("m/s");
    // Quotes already in the text are kept as they are and not doubled, so both forms end up with
    // the same name.
    const PhysicalUnit Quoted("\"m/s\"");
    EXPECT_EQ(Bare.GetName(), "\"m/s\"");
    EXPECT_EQ(Quoted.GetName(), "\"m/s\"");
    EXPECT_EQ(Bare.GetNameWithoutQuotes(), "m/s");
    EXPECT_TRUE(Bare.IsApproximatelyEqual(Quoted));
    EXPECT_EQ(Bare.GetBaseUnitsText(), "\"meter second^-1\"");
    // The text lists powers but not the scale. A newton is kg m/s^2 and the base unit of mass is
    // the gram, hence the scale of 1000 checked next.
    EXPECT_EQ(PhysicalUnit("newton").GetBaseUnitsText(), "\"meter gram second^-2\"");
    EXPECT_FLOAT_EQ(PhysicalUnit("newton").GetScale(), 1000.0f);
    EXPECT_EQ(PhysicalUnit("DOLLARS/ton").GetName(), "\"DOLLARS/ton\"");
    // Positive powers are written before negative ones. gram comes before dollar in the database,
    // yet it follows here because its power is -1.
    EXPECT_EQ(PhysicalUnit("dollar/ton").GetBaseUnitsText(), "\"dollar gram^-1\"");
    EXPECT_EQ(PhysicalUnit("ppm / percent").GetBaseUnitsText(), "\"ppm percent^-1\"");
    EXPECT_EQ(PhysicalUnit("m/m").GetBaseUnitsText(), "\"\"");

    const RaisedError Unknown = ErrorRaisedBy([] { PhysicalUnit("kg / furlong"); });
    EXPECT_EQ(Unknown.Code, 33);
    EXPECT_TRUE(Unknown.Title.Contains("furlong"));
    EXPECT_EQ(Unknown.Line, 1);
    // The column counts the opening quote that is put around the text: in "kg / furlong" with its
    // quotes, the f is the seventh character.
    EXPECT_EQ(Unknown.Column, 7);
}

// Every name that is not a unit of its own splits into one prefix and one unit in exactly one way, so the order
// in which the prefixes are tried never changes a result.
TEST_F(ShippedUnitsTest, PrefixedNamesResolveOneWayOnly)
{
    PhysicalUnit Unit;
    int NumPrefixedNames = 0;
    for (auto Prefix = Manager().GetPrefixNameIterator(); Prefix.IsValid(); Prefix.Advance())
        for (auto Name = Manager().GetUnitNameIterator(); Name.IsValid(); Name.Advance())
        {
            const HVString Prefixed = *Prefix + *Name;
            // A name that is a unit of its own is taken whole by the look-up, so its possible
            // splits do not matter.
            if (Manager().FindUnit(Prefixed, Unit))
                continue;
            ++NumPrefixedNames;
            int NumReadings = 0;
            // Tries each prefix that the name starts with and that leaves at least one character,
            // and counts those where the rest is an exact unit name. The pair that built the name
            // is always found, so a count of 2 or more means the result would depend on the order
            // of the prefixes.
            for (auto Other = Manager().GetPrefixNameIterator(); Other.IsValid(); Other.Advance())
                if (Other->GetLength() < Prefixed.GetLength() and Prefixed.StartsWith(*Other) and
                    Manager().FindUnit(Prefixed.GetRight(Prefixed.GetLength() - Other->GetLength()), Unit))
                    ++NumReadings;
            EXPECT_EQ(NumReadings, 1) << Prefixed.GetChars();
        }
    // Shows that the loops did real work. 45 prefixes and 270 units make 12150 pairs, and the
    // limit leaves room for those skipped as units of their own.
    EXPECT_GT(NumPrefixedNames, 10000);

    // One prefix only: a prefixed name does not take a second prefix.
    for (const char* Twice : {"kkm", "mmm", "kmm", "Mkg", "ukg"})
        EXPECT_EQ(ErrorRaisedBy([&] { PhysicalUnit Unit(Twice); }).Code, 33) << Twice;
}

TEST_F(ShippedUnitsTest, LoadingAgainChangesNothing)
{
    const PhysicalUnit Before("ft");
    // SetUpTestSuite has loaded the database already. Entering the names again would raise the
    // redefinition error, and appending again would change the count of 12.
    TAMLoadUnitsDatabase();
    EXPECT_EQ(Manager().GetNumBaseUnits(), 12);
    EXPECT_TRUE(PhysicalUnit("ft").IsApproximatelyEqual(Before));
}

// ---- Against GNU units ---------------------------------------------------------------------------------------
// The build asks GNU units for the value of every shipped unit in SI base units (TAM_PhysicalUnitsGNUNames.txt
// names the GNU expression of each of our names). Each unit must have GNU's dimension and lie within one part
// in a million of GNU's factor.

// A value in SI base units as GNU units writes them: a factor and the powers of GNU's base units.
struct SIForm
{
    double Factor = 1;
    std::map<std::string, int> Powers;

    // Multiplies this value by Base raised to Power. Powers that reach 0 are erased, so that equal
    // dimensions always hold equal maps: volt times ampere has A^-1 and A^1, and only kg m^2 s^-3
    // remains. Base must not be this same object, as erasing would disturb the loop over its
    // powers.
    void Raise(const SIForm& Base, int Power)
    {
        Factor *= std::pow(Base.Factor, Power);
        for (const auto& [Name, P] : Base.Powers)
            if ((Powers[Name] += P * Power) == 0)
                Powers.erase(Name);
    }
};

// GNU units' reduced form: "kg m^2 / A s^3".
SIForm ParseGNUBaseUnits(const std::string& Text, double Factor)
{
    SIForm Form;
    Form.Factor = Factor;
    std::istringstream Words(Text);
    // Turns to -1 at the slash and stays so to the end of the text. For the form above the powers
    // become kg 1, m 2, A -1 and s -3.
    int Sign = 1;
    for (std::string Word; Words >> Word;)
    {
        if (Word == "/")
        {
            Sign = -1;
            continue;
        }
        const auto Caret = Word.find('^');
        const int Power = Caret == std::string::npos ? 1 : std::stoi(Word.substr(Caret + 1));
        Form.Powers[Word.substr(0, Caret)] += Sign * Power;
    }
    return Form;
}

// Our base units in GNU's.
SIForm InSIBaseUnits(const PhysicalUnit& Unit)
{
    // A base unit here need not be one in SI: the volt expands into four units, and ppm and
    // percent become plain factors without powers. The gram has factor 0.001 because SI counts in
    // kilograms.
    static const std::map<std::string, SIForm> OurBaseUnits = {
        {"meter", ParseGNUBaseUnits("m", 1)},        {"gram", ParseGNUBaseUnits("kg", 0.001)},
        {"second", ParseGNUBaseUnits("s", 1)},       {"ampere", ParseGNUBaseUnits("A", 1)},
        {"volt", ParseGNUBaseUnits("kg m^2 / A s^3", 1)}, {"kelvin", ParseGNUBaseUnits("K", 1)},
        {"mole", ParseGNUBaseUnits("mol", 1)},       {"candela", ParseGNUBaseUnits("cd", 1)},
        {"dollar", ParseGNUBaseUnits("US$", 1)},     {"radian", ParseGNUBaseUnits("radian", 1)},
        {"ppm", ParseGNUBaseUnits("", 1.0e-6)},      {"percent", ParseGNUBaseUnits("", 0.01)}};
    const PhysicalUnitManager& Manager = TAMGetPhysicalUnitManager();
    SIForm Form;
    // Starts from the scale and multiplies in each base unit. For the newton, 1000 times the
    // gram's 0.001 gives 1, with powers kg 1, m 1 and s -2.
    Form.Factor = Unit.GetScale();
    // A base unit with no row in the table above makes the look-up throw, so one added to the
    // database needs a row there too.
    for (int i = 0; i < Manager.GetNumBaseUnits(); ++i)
        if (Unit.GetPower(i) != 0)
            Form.Raise(OurBaseUnits.at(Manager.GetBaseUnitName(i).GetChars()), Unit.GetPower(i));
    return Form;
}

// The map is sorted by name, so equal powers give equal text, and a failed comparison prints both
// dimensions readably.
std::string PowersText(const SIForm& Form)
{
    std::string Text;
    for (const auto& [Name, P] : Form.Powers)
        Text += Name + "^" + std::to_string(P) + " ";
    return Text;
}

TEST_F(ShippedUnitsTest, EveryUnitAgreesWithGNUUnits)
{
    HVString Reference;
    ASSERT_NO_THROW(Reference = HVReadFileContents(HVString("TAM_PhysicalUnitsGNUReference.txt")))
        << "run the test in its build directory, where the build writes GNU units' values";

    int NumChecked = 0;
    PhysicalUnit Unit;
    for (auto Line = HVIterateLines(Reference, '\n'); Line.IsValid(); Line.Advance())
    {
        if (Line->IsNull())
            continue;
        std::istringstream Fields(Line->GetChars());
        // Declared inside the loop so that a line with nothing in its third field leaves Base
        // empty, which parses as a dimensionless unit, and not with the text of the line before.
        std::string Name, Factor, Base;
        std::getline(Fields, Name, '\t');
        std::getline(Fields, Factor, '\t');
        std::getline(Fields, Base);
        // Counted before the look-up, so the final count compares all lines of the table with the
        // units, including any line whose name is not found.
        ++NumChecked;
        if (!Manager().FindUnit(Name.c_str(), Unit))
        {
            ADD_FAILURE() << "no unit " << Name;
            continue;
        }
        const SIForm Theirs = ParseGNUBaseUnits(Base, std::stod(Factor));
        const SIForm Ours = InSIBaseUnits(Unit);
        EXPECT_EQ(PowersText(Ours), PowersText(Theirs)) << Name;
        EXPECT_NEAR(Ours.Factor / Theirs.Factor, 1.0, 1.0e-6) << Name;
    }

    // And the table names every unit there is.
    int NumUnits = 0;
    for (auto Name = Manager().GetUnitNameIterator(); Name.IsValid(); Name.Advance())
        ++NumUnits;
    // A unit added to the database without a line in the reference makes the counts differ, so it
    // cannot go unchecked.
    EXPECT_EQ(NumChecked, NumUnits);
    EXPECT_EQ(NumUnits, 270);
}
}
