// The Float with units type: its name and equality, unit arithmetic, conversions run as code, writing, the text
// form, and parsing with the absolute temperature readings and the errors of each step.
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_FloatWithUnitsType.h"
#include "language/runtime/TAM_PhysicalUnits.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/support/FailedAssertions.h"

namespace
{
// The compiler's grammar reads unit texts in the program; here a stand-in reads a small database of its own and
// unit texts of one name or of names divided by "/".
void ReadTestDatabase(const HVString&)
{
    PhysicalUnitManager& Manager = PhysicalUnitManager::GetActive();
    Manager.AppendBaseUnit("meter", "length");
    Manager.AppendBaseUnit("gram", "mass");
    Manager.AppendBaseUnit("second", "time");
    Manager.AppendBaseUnit("kelvin", "temperature");
    Manager.EnterBaseUnits();
    Manager.AddPrefix("k", 1000.0f);
    auto Define = [&Manager](const char* Name, const char* Base, double Scale) {
        PhysicalUnit Unit;
        Manager.LookupUnit(Base, Unit);
        Manager.AddUnit(Name, Unit.GetScaled(Scale), 0, 0);
    };
    Define("m", "meter", 1.0);
    Define("ft", "meter", 0.3048);
    Define("g", "gram", 1.0);
    Define("s", "second", 1.0);
    Define("h", "second", 3600.0);
    Define("K", "kelvin", 1.0);
    Define("R", "kelvin", 1.0 / 1.8);
}

void ReadTestUnitText(const HVString& QuotedText, PhysicalUnit& Unit)
{
    const HVString Text = QuotedText(1, QuotedText.GetLength() - 2);
    int Start = 0;
    for (int i = 0; i <= Text.GetLength(); ++i)
        if (i == Text.GetLength() or Text[i] == '/')
        {
            PhysicalUnit Named;
            PhysicalUnitManager::GetActive().LookupUnit(Text(Start, i - Start), Named);
            Unit = Start == 0 ? Named : PhysicalUnit::Divide(Unit, Named);
            Start = i + 1;
        }
}

class FloatWithUnitsTypeTest : public RuntimeTest
{
protected:
    static void SetUpTestSuite()
    {
        TAMSetUnitTextReader({&ReadTestUnitText, &ReadTestDatabase});
        TAMGetPhysicalUnitManager().LoadDatabase(HVString());
    }

    // Runs the code of Value converted from From to To; Converts receives the conversion's answer. The result
    // is the number left on the stack, or Value when the conversion was refused (then nothing may be pushed).
    float Convert(float Value, const TAMType& From, const TAMType& To, int Explicit, bool& Converts)
    {
        Flt(Value);
        const long Mark = EXENodeStack.GetMark();
        Converts = From.GenerateConversion(To, Explicit);
        if (!Converts)
        {
            EXPECT_EQ(EXENodeStack.GetMark(), Mark);
            delete EXENodeStack.Pop();
            return Value;
        }
        return RunFor<float>();
    }

    // The value parsed into Type, or Initial when parsing raises; Code receives the error, Title its text.
    float Parse(const TAMType& Type, const char* Text, long& Code, HVString* Title = nullptr)
    {
        float Value = Initial;
        TAMByte* const Before = SP;
        Code = ErrorCodeOf([&] { Type.ParseValue(Text, &Value); }, Title);
        EXPECT_EQ(SP, Before) << Text;
        return Value;
    }

    static constexpr float Initial = -12345.0f;
};

TAMType Units(const char* Text)
{
    return FloatWithUnitsTAMType(HVString(Text));
}

TEST_F(FloatWithUnitsTypeTest, NamedByTheDimensionInBaseUnits)
{
    const TAMType Speed = Units("km/h");
    EXPECT_EQ(Speed.GetName(), "\"meter second^-1\"");
    EXPECT_EQ(Speed.GetPhysicalUnit().GetName(), "\"km/h\"");
    EXPECT_EQ(Speed.GetSize(), 4);
    EXPECT_TRUE(Speed.IsNumericType());
    EXPECT_TRUE(Speed.IsFloatType());
    EXPECT_TRUE(Speed.IsFloatWithUnitsType());
    EXPECT_FALSE(Speed.IsDimensionless());
    EXPECT_FALSE(Speed.IsIntegerType());
    EXPECT_TRUE(Speed.CanBeEquated() and Speed.CanBeOrdered());

    const TAMType Ratio = Units("m/km");
    EXPECT_EQ(Ratio.GetName(), "\"\"");
    EXPECT_TRUE(Ratio.IsDimensionless());
    EXPECT_EQ(Units("g/s/m").GetName(), "\"gram meter^-1 second^-1\"");
}

TEST_F(FloatWithUnitsTypeTest, EqualWhenPowersAgreeAndScalesNearlySo)
{
    const PhysicalUnit Meter("m");
    EXPECT_TRUE(Units("m") == FloatWithUnitsTAMType(Meter.GetScaled(1.000001)));
    EXPECT_FALSE(Units("m") == FloatWithUnitsTAMType(Meter.GetScaled(1.0001)));
    EXPECT_FALSE(Units("km") == Units("m"));
    EXPECT_FALSE(Units("m") == Units("s"));
    // Written differently, the same unit.
    EXPECT_TRUE(Units("km") == FloatWithUnitsTAMType(Meter.GetScaled(1000.0)));
    EXPECT_TRUE(Units("km/h") == Units("km").GetQuotientType(Units("h")));
    EXPECT_FALSE(Units("m/m") == FloatTAMType);
    EXPECT_FALSE(FloatTAMType == Units("m/m"));
}

TEST_F(FloatWithUnitsTypeTest, UnitArithmeticTypesProductsQuotientsPowersAndRoots)
{
    const ExpectedAssertions AssertionsUnderTest;
    struct Case
    {
        const char* What;
        TAMType Result;
        const char* Name;   // null: a plain Float
        float Scale;
        const char* UnitText;   // a computed unit has none: the two quotes alone
    };
    const TAMType Km = Units("km");
    const TAMType Hour = Units("h");
    const Case Cases[] = {
        {"km x h", Km.GetProductType(Hour), "\"meter second\"", 3.6e6f, "\"\""},
        {"km x Float", Km.GetProductType(FloatTAMType), "\"meter\"", 1000.0f, "\"km\""},
        {"Float x h", FloatTAMType.GetProductType(Hour), "\"second\"", 3600.0f, "\"h\""},
        {"km / h", Km.GetQuotientType(Hour), "\"meter second^-1\"", 1000.0f / 3600.0f, "\"\""},
        {"km / Float", Km.GetQuotientType(FloatTAMType), "\"meter\"", 1000.0f, "\"km\""},
        {"Float / h", FloatTAMType.GetQuotientType(Hour), "\"second^-1\"", 1.0f / 3600.0f, "\"\""},
        {"km / km", Km.GetQuotientType(Km), "\"\"", 1.0f, "\"\""},
        {"km ^ 3", Km.GetPowerType(3), "\"meter^3\"", 1.0e9f, "\"\""},
        {"km ^ -2", Km.GetPowerType(-2), "\"meter^-2\"", 1.0e-6f, "\"\""},
        {"sqrt km^2", Km.GetPowerType(2).GetSquareRootType(), "\"meter\"", 1000.0f, "\"\""},
        {"cuberoot km^3 / h^6", Km.GetPowerType(3).GetQuotientType(Hour.GetPowerType(6)).GetCubeRootType(),
         "\"meter second^-2\"", 1000.0f / (3600.0f * 3600.0f), "\"\""},
        {"Float x Float", FloatTAMType.GetProductType(FloatTAMType), nullptr, 1, nullptr},
        {"Integer / Integer", IntegerTAMType.GetQuotientType(IntegerTAMType), nullptr, 1, nullptr},
        {"Float ^ 2", FloatTAMType.GetPowerType(2), nullptr, 1, nullptr},
        {"sqrt Float", FloatTAMType.GetSquareRootType(), nullptr, 1, nullptr},
        {"cuberoot Float", FloatTAMType.GetCubeRootType(), nullptr, 1, nullptr},
    };
    for (const Case& C : Cases)
    {
        if (C.Name == nullptr)
        {
            EXPECT_FALSE(C.Result.IsFloatWithUnitsType()) << C.What;
            continue;
        }
        ASSERT_TRUE(C.Result.IsFloatWithUnitsType()) << C.What;
        EXPECT_EQ(C.Result.GetName(), C.Name) << C.What;
        EXPECT_NEAR(C.Result.GetPhysicalUnit().GetScale() / C.Scale, 1.0, 1e-6) << C.What;
        EXPECT_EQ(C.Result.GetPhysicalUnit().GetName(), C.UnitText) << C.What;
    }
    EXPECT_TRUE(FloatTAMType.GetProductType(FloatTAMType) == FloatTAMType);
    EXPECT_TRUE(Km.GetProductType(FloatTAMType) == Km);

    // Roots need powers that divide; the errors carry no position, the compiler adds its own.
    HVString Title;
    EXPECT_EQ(ErrorCodeOf([&] { Km.GetSquareRootType(); }, &Title), 54);
    EXPECT_EQ(ErrorCodeOf([&] { Km.GetProductType(Hour).GetPowerType(2).GetCubeRootType(); }), 55);
    // Two plain numbers of different types reach the unit arithmetic only through a fault of the caller.
    EXPECT_THROW(FloatTAMType.GetProductType(IntegerTAMType), HVException);
    EXPECT_THROW(BooleanTAMType.GetPowerType(2), HVException);
}

TEST_F(FloatWithUnitsTypeTest, ConversionsRescaleWithinADimension)
{
    struct Case
    {
        const char* What;
        TAMType From;
        TAMType To;
        int Explicit;
        bool Converts;
        float Result;
    };
    const Case Cases[] = {
        {"km to m", Units("km"), Units("m"), 0, true, 5000.0f},
        {"ft to m", Units("ft"), Units("m"), 0, true, 5 * 0.3048f},
        {"km/h to m/s", Units("km/h"), Units("m/s"), 0, true, 5 / 3.6f},
        // Temperatures are differences here: only the ratio applies, never an offset.
        {"K to R", Units("K"), Units("R"), 0, true, 9.0f},
        {"m to m (factor 1)", Units("m"), Units("m"), 0, true, 5.0f},
        {"m to s", Units("m"), Units("s"), 1, false, 5.0f},
        // A value with a dimension becomes a plain number only when asked, and stays the number it is.
        {"km to Float", Units("km"), FloatTAMType, 0, false, 5.0f},
        {"km to Float, explicit", Units("km"), FloatTAMType, 1, true, 5.0f},
        // A dimensionless value becomes the plain number in base units.
        {"m/km to Float", Units("m/km"), FloatTAMType, 0, true, 0.005f},
        {"km to Integer", Units("km"), IntegerTAMType, 1, false, 5.0f},
        {"km to Any", Units("km"), AnyTAMType, 0, true, 5.0f},
        {"km to String", Units("km"), StringTAMType, 1, false, 5.0f},
        // Plain numbers take a unit only when asked, as numbers in that unit.
        {"Float to km", FloatTAMType, Units("km"), 0, false, 5.0f},
        {"Float to km, explicit", FloatTAMType, Units("km"), 1, true, 5.0f},
    };
    for (const Case& C : Cases)
    {
        bool Converts = false;
        const float Result = Convert(5.0f, C.From, C.To, C.Explicit, Converts);
        EXPECT_EQ(Converts, C.Converts) << C.What;
        EXPECT_FLOAT_EQ(Result, C.Result) << C.What;
    }

    // Even a factor of 1 shows as its own node.
    Flt(5);
    ASSERT_TRUE(Units("m").GenerateConversion(Units("m"), 0));
    EXPECT_NE(dynamic_cast<MultiplyByFloatConstantEXENode*>(EXENodeStack.GetFromTop(0)), nullptr);
    Run();
    TAMPop<float>();
}

TEST_F(FloatWithUnitsTypeTest, WrittenWithTheUnitAsTheProgramWroteIt)
{
    const HVStreamSink SavedSink = TAMGetOutputFormatter().GetSink();
    HVString Text;
    TAMSetOutputSink(HVCreateStringStreamSink(Text));
    auto Write = [this](float Value, const TAMType& Type) {
        Flt(Value);
        Type.CheckFormattedIO();
        Type.GenerateWrite(HVString());
        Make<SequenceEXENode>(2);
        Run();
    };
    Write(5, Units("km"));
    Write(2.5f, Units("m/km"));   // dimensionless: the plain number in base units
    EXPECT_EQ(SP, Base);
    EXPECT_EQ(Text, "5 km0.0025");
    TAMSetOutputSink(SavedSink);

    // A computed unit has no text to write.
    const TAMType Computed = Units("km").GetProductType(Units("h"));
    EXPECT_FALSE(Computed.GetTypeClass()->CanPerformFormattedIO());
    EXPECT_EQ(ErrorCodeOf([&] { Computed.CheckFormattedIO(); }), 93);
    EXPECT_TRUE(Units("km").GetQuotientType(Units("m")).GetTypeClass()->CanPerformFormattedIO());
}

TEST_F(FloatWithUnitsTypeTest, TextFormReadsBack)
{
    const TAMType Km = Units("km");
    const float Value = 12.5f;
    EXPECT_EQ(Km.FormatValue(&Value, HVString()), "12.5 \"km\"");
    EXPECT_EQ(Km.FormatValue(&Value, "[WIDTH=6]"), "  12.5 \"km\"");
    long Code = 0;
    EXPECT_EQ(Parse(Km, Km.FormatValue(&Value, HVString()).GetChars(), Code), 12.5f);
    EXPECT_EQ(Code, 0);
}

TEST_F(FloatWithUnitsTypeTest, ParsingConvertsToTheTypesUnit)
{
    struct Case
    {
        const char* Type;
        const char* Text;
        float Value;
    };
    const Case Cases[] = {
        {"m", "5 \"km\"", 5000.0f},
        {"m", "  2.5 \"ft\"  ", 0.762f},
        {"km/h", "10 \"m/s\"", 36.0f},
        // Absolute Fahrenheit and Celsius readings land on the Rankine and kelvin scales.
        {"R", "32 \"F\"", 491.67f},
        {"K", "0 \"C\"", 273.15f},
        {"R", "0 \"C\"", 491.67f},
        {"K", "32 \"F\"", 273.15f},
        {"K", "100 \"K\"", 100.0f},
        {"K", "180 \"R\"", 100.0f},
        // A denormal number is held.
        {"m", "1e-42 \"m\"", 1e-42f},
    };
    for (const Case& C : Cases)
    {
        long Code = 0;
        const float Value = Parse(Units(C.Type), C.Text, Code);
        EXPECT_EQ(Code, 0) << C.Text;
        EXPECT_NEAR(Value / C.Value, 1.0, 1e-6) << C.Text << " into " << C.Type;
    }
    EXPECT_EQ(EXENodeStack.GetMark(), 0);
}

TEST_F(FloatWithUnitsTypeTest, ParseErrorsLeaveTheValueAlone)
{
    struct Case
    {
        const char* Type;
        const char* Text;
        long Code;
        const char* InTitle;
    };
    const Case Cases[] = {
        {"km", "12.5", 107, "\"km\""},
        {"km", "\"km\" 12.5", 107, "\"km\""},
        {"km", "twelve \"km\"", 106, ""},
        {"km", " \"km\"", 106, ""},
        {"m", "5 \"s\"", 47, "\"second\""},
        {"m", "5 \"furlong\"", 33, "furlong"},
        // The temperature readings are the exact texts "F" and "C", quotes included.
        {"K", "0 \"c\"", 33, ""},
        {"K", "0 \" C \"", 33, ""},
        // A conversion beyond the single-precision range.
        {"m", "3e38 \"km\"", 127, ""},
        // A number too small for a Float, as written or once converted, is refused rather than read as 0.
        {"g", "1e-50 \"g\"", 106, ""},
        {"m", "1e-400 \"km\"", 106, ""},
        {"km", "1e-44 \"m\"", 106, ""},
    };
    for (const Case& C : Cases)
    {
        long Code = 0;
        HVString Title;
        EXPECT_EQ(Parse(Units(C.Type), C.Text, Code, &Title), Initial) << C.Text;
        EXPECT_EQ(Code, C.Code) << C.Text;
        EXPECT_TRUE(Title.Contains(C.InTitle)) << Title.GetChars();
    }
    long Code = 0;
    HVString Title;
    Parse(Units("m"), "5 \"s\"", Code, &Title);
    EXPECT_TRUE(Title.Contains("\"meter\"")) << Title.GetChars();
}
}
