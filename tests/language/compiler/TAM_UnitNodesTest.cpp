// Unit texts parsed into unit-expression trees and evaluated, with their syntax errors and positions; values
// and the type word float given a unit; units database statements evaluated into a manager of their own, with
// their errors and positions.
#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_LeafASTNodes.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/compiler/TAM_YAC.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_FloatWithUnitsType.h"
#include "language/runtime/TAM_PhysicalUnits.h"
#include "tests/language/compiler/TAM_UnitsTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Fixture for unit texts read on their own. Parsing only builds a tree of names and operators, and
// names are looked up later by EvaluateUnits, so a text with an unknown unit still parses.
class UnitTextTest : public ::testing::Test
{
protected:
    // Runs once for the suite, not before each test. The fixture derived from this one inherits
    // it, so its tests find the units loaded as well.
    static void SetUpTestSuite() { TAMLoadUnitsDatabase(); }

    // The caller owns the tree. The parser is a temporary that is gone when this returns, so the
    // tree is used without it.
    static std::unique_ptr<ASTNode> Parse(const char* Text)
    {
        return std::unique_ptr<ASTNode>(YaccParser(Text).ParseUnitExpression());
    }
};

// The tree of a unit text, one node a line.
HVString Tree(const char* Text)
{
    std::unique_ptr<ASTNode> Root(YaccParser(Text).ParseUnitExpression());
    return Root->DumpTreeToString();
}

// Compares whole tree dumps, so both the grouping and the node types are pinned. The root has two
// children, the value that takes the unit and the unit itself; a unit text alone has no value,
// hence the null first child.
TEST_F(UnitTextTest, OperatorsBindAsWritten)
{
    struct Case
    {
        const char* Text;
        const char* Tree;
    };
    const Case Cases[] = {
        {"\"kg m / s^2\"",
         "Unit Op :Void\n"
         "|-- null\n"
         "'-- Unit Div :Void\n"
         "    |-- Unit Mult :Void\n"
         "    |   |-- Unit Name kg :Void\n"
         "    |   '-- Unit Name m :Void\n"
         "    '-- Unit Power :Void\n"
         "        |-- Unit Name s :Void\n"
         "        '-- 2 :Integer\n"},
        // Everything between two divisions is one factor of the denominator.
        {"\"m / s kg\"",
         "Unit Op :Void\n"
         "|-- null\n"
         "'-- Unit Div :Void\n"
         "    |-- Unit Name m :Void\n"
         "    '-- Unit Mult :Void\n"
         "        |-- Unit Name s :Void\n"
         "        '-- Unit Name kg :Void\n"},
        {"\"m / s / s\"",
         "Unit Op :Void\n"
         "|-- null\n"
         "'-- Unit Div :Void\n"
         "    |-- Unit Div :Void\n"
         "    |   |-- Unit Name m :Void\n"
         "    |   '-- Unit Name s :Void\n"
         "    '-- Unit Name s :Void\n"},
        // Square and cube take the factor that follows them before the power does.
        {"\"sq m^2\"",
         "Unit Op :Void\n"
         "|-- null\n"
         "'-- Unit Power :Void\n"
         "    |-- Unit Square :Void\n"
         "    |   '-- Unit Name m :Void\n"
         "    '-- 2 :Integer\n"},
        {"\"cubic foot/min\"",
         "Unit Op :Void\n"
         "|-- null\n"
         "'-- Unit Div :Void\n"
         "    |-- Unit Cube :Void\n"
         "    |   '-- Unit Name foot :Void\n"
         "    '-- Unit Name min :Void\n"},
        {"\"( newton-meter )^-1\"",
         "Unit Op :Void\n"
         "|-- null\n"
         "'-- Unit Power :Void\n"
         "    |-- Unit Mult :Void\n"
         "    |   |-- Unit Name newton :Void\n"
         "    |   '-- Unit Name meter :Void\n"
         "    '-- -1 :Integer\n"},
        {"\"m PER s * lb.\"",
         "Unit Op :Void\n"
         "|-- null\n"
         "'-- Unit Mult :Void\n"
         "    |-- Unit Mult :Void\n"
         "    |   |-- Unit Name m :Void\n"
         "    |   '-- Unit Name s :Void\n"
         "    '-- Unit Name lb :Void\n"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Tree(C.Text), C.Tree) << C.Text;
}

TEST_F(UnitTextTest, TreesEvaluateToTheirUnit)
{
    struct Case
    {
        const char* Text;
        const char* BaseUnits;
        float Scale;
    };
    // Scales are relative to meter, gram and second. A newton is therefore 1000, as kg is 1000
    // gram, and BTU/hr is 1055.0559 * 1000 / 3600. In "sq ft^2" the square is taken first and then
    // the power, which gives ft^4. The base units text has a fixed order: "m / s kg" lists gram
    // before second.
    const Case Cases[] = {
        {"\"kg m / s^2\"", "\"meter gram second^-2\"", 1000.0f},
        {"\"N\"", "\"meter gram second^-2\"", 1000.0f},
        {"\"square ft\"", "\"meter^2\"", 0.3048f * 0.3048f},
        {"\"sq ft^2\"", "\"meter^4\"", 0.3048f * 0.3048f * 0.3048f * 0.3048f},
        {"\"cm^3\"", "\"meter^3\"", 1.0e-6f},
        {"\"s^-1\"", "\"second^-1\"", 1.0f},
        {"\"m / s kg\"", "\"meter gram^-1 second^-1\"", 0.001f},
        {"\"m / s / kg\"", "\"meter gram^-1 second^-1\"", 0.001f},
        {"\"BTU/hr\"", "\"meter^2 gram second^-3\"", 1055.0559f * 1000.0f / 3600.0f},
        {"\"cu (m/s)\"", "\"meter^3 second^-3\"", 1.0f},
    };
    for (const Case& C : Cases)
    {
        std::unique_ptr<ASTNode> Root = Parse(C.Text);
        PhysicalUnit Unit;
        Root->EvaluateUnits(Unit);
        EXPECT_EQ(Unit.GetBaseUnitsText(), C.BaseUnits) << C.Text;
        // The quotient makes the tolerance relative. The scales run from 1.0e-6 to 1000, and an
        // absolute tolerance of 1.0e-6 would hardly test the smallest of them.
        EXPECT_NEAR(Unit.GetScale() / C.Scale, 1.0, 1.0e-6) << C.Text;
    }
}

TEST_F(UnitTextTest, UnknownNamesAreReportedWhereTheyStand)
{
    std::unique_ptr<ASTNode> Root = Parse("\n  \"kg / furlong\"");
    PhysicalUnit Unit;
    const RaisedError E = ErrorRaisedBy([&] { Root->EvaluateUnits(Unit); });
    EXPECT_EQ(E.Code, 33);
    EXPECT_EQ(E.Line, 2);
    EXPECT_EQ(E.Column, 9);
    EXPECT_TRUE(E.Title.Contains("furlong"));
}

TEST_F(UnitTextTest, SyntaxErrorsCarryTheirNumberAndPosition)
{
    struct Case
    {
        const char* Text;
        long Code;
        long Line;
        long Column;
    };
    // Lines and columns count from 1 and the opening quote is a column of its own. With the
    // closing quote missing, the error stands one past the last character: "m s with its opening
    // quote has four characters, so column 5.
    const Case Cases[] = {
        {"m\"", 30, 1, 1},            // no opening quote
        {"\"m s", 30, 1, 5},          // no closing quote
        {"\"m s^\"", 32, 1, 6},       // no power
        {"\"m s^x\"", 32, 1, 6},
        {"\"m^200\"", 1, 1, 4},       // power out of range
        {"\"(m s\"", 11, 1, 6},       // no closing parenthesis
        {"\"m\ns\"", 31, 1, 3},       // a line end inside the quotes
        {"\"m # s\"", 7, 1, 4},       // a character no unit text holds
        {"\"m\" x", 6, 1, 5},         // more after the unit
    };
    for (const Case& C : Cases)
    {
        // The syntax errors come out of the parser itself, so no tree is evaluated here. A single
        // power such as 200 is already refused at this stage, with code 1 at the number.
        const RaisedError E = ErrorRaisedBy([&] { Parse(C.Text); });
        EXPECT_EQ(E.Code, C.Code) << C.Text;
        EXPECT_EQ(E.Line, C.Line) << C.Text;
        EXPECT_EQ(E.Column, C.Column) << C.Text;
    }
}

// A power or scale out of range stands at the unit's opening quote.
TEST_F(UnitTextTest, RangeErrorsStandAtTheUnit)
{
    // Each text parses, since its written powers are in range, and only the combined result is
    // not. The scale of km^13 is 1000^13, or 1e39, more than a float holds; the other two come to
    // powers of 200 and -200. Three spaces put the quote at column 4.
    for (const char* Text : {"\n   \"km^13\"", "\n   \"(m^100)^2\"", "\n   \"m^-100 / m^100\""})
    {
        std::unique_ptr<ASTNode> Root = Parse(Text);
        PhysicalUnit Unit;
        const RaisedError E = ErrorRaisedBy([&] { Root->EvaluateUnits(Unit); });
        EXPECT_EQ(E.Code, 127) << Text;
        EXPECT_EQ(E.Line, 2) << Text;
        EXPECT_EQ(E.Column, 4) << Text;
    }
}

// ---- Units typing values and the type word float ---------------------------------------------------------

class UnitOperatorTest : public UnitTextTest
{
protected:
    // The node stack is shared by the whole process. Emptying it first lets Run expect exactly one
    // node, whatever earlier tests left behind.
    void SetUp() override { EXENodeStack.DeleteAll(); }
    // Deletes code that was compiled but never run, which Run would otherwise have popped.
    void TearDown() override { EXENodeStack.DeleteAll(); }

    // Compiles the expression Text; its code is left on the node stack, its root in Root.
    void Compile(const char* Text)
    {
        // The parser stays alive until code generation is done, because the context takes its
        // source from it. Root keeps the tree afterwards, so that a test can still ask for its
        // type.
        YaccParser Parser(Text);
        Root.reset(Parser.Parse(YaccParser::pgExpression));
        TAMCompileContext Context(nullptr, Parser.GetSource());
        Root->GenerateCode(Context);
    }

    // Runs the compiled code and returns the number it leaves.
    float Run()
    {
        // An expression leaves one node, the root of its code, with its operands as children below
        // it.
        EXPECT_EQ(EXENodeStack.GetMark(), 1);
        // Popping takes the node over from the stack, which is then empty again. That is why a
        // test can call Compile and Run in a loop without clearing the stack in between.
        std::unique_ptr<EXENode> Code(EXENodeStack.Pop());
        // Leaves the value stack empty before the code runs, so the number popped at the end is
        // the one this code pushed.
        TAMResetValueStack();
        Code->Execute();
        return TAMPop<float>();
    }

    // The language error compiling Text raises.
    RaisedError CompileError(const char* Text)
    {
        // An error can come after part of the code was generated, so callers clear the node stack
        // before they compile again.
        return ErrorRaisedBy([&] { Compile(Text); });
    }

    // Replaced by each Compile. A reference to the root's type is valid only until then.
    std::unique_ptr<ASTNode> Root;
};

TEST_F(UnitOperatorTest, AValueTakesTheUnitWrittenAfterIt)
{
    struct Case
    {
        const char* Source;
        const char* TypeName;
        const char* UnitText;
        float Value;
    };
    // The type is named by its base units, while the unit keeps its text as written. The value
    // stays in the written unit: 3 "km" is 3 and not 3000. A second unit converts it, so 36 km/hr
    // becomes 36 * 1000 / 3600 = 10 m/s. With "cm/m" the dimensions cancel, but 100 stays 100.
    const Case Cases[] = {
        {"3 \"km\"", "\"meter\"", "\"km\"", 3.0f},
        {"2.5 \"km / hr\"", "\"meter second^-1\"", "\"km / hr\"", 2.5f},
        {"2.5 \"km\" \"m\"", "\"meter\"", "\"m\"", 2500.0f},
        {"(36 \"km/hr\") \"m/s\"", "\"meter second^-1\"", "\"m/s\"", 10.0f},
        {"1 \"ft\" \"ft\"", "\"meter\"", "\"ft\"", 1.0f},
        {"100 \"cm/m\"", "\"\"", "\"cm/m\"", 100.0f},
    };
    for (const Case& C : Cases)
    {
        Compile(C.Source);
        // Refers into the tree held by Root, which Run leaves alone; only the next Compile
        // replaces it.
        const TAMType& Type = Root->GetType();
        ASSERT_TRUE(Type.IsFloatWithUnitsType()) << C.Source;
        EXPECT_EQ(Type.GetName(), C.TypeName) << C.Source;
        EXPECT_EQ(Type.GetPhysicalUnit().GetName(), C.UnitText) << C.Source;
        EXPECT_NEAR(Run() / C.Value, 1.0, 1e-6) << C.Source;
    }
}

TEST_F(UnitOperatorTest, ConversionsAreTheTypesOwn)
{
    // An Integer becomes a Float in the unit; a Float is taken as it is.
    Compile("3 \"km\"");
    // The node on top of the stack is the last operation of the compiled expression, so its class
    // tells which conversion was added, if one was.
    EXPECT_NE(dynamic_cast<IntegerToFloatEXENode*>(EXENodeStack.GetFromTop(0)), nullptr);
    // The code is only inspected here and not run, so it has to be removed by hand.
    EXENodeStack.DeleteAll();
    Compile("3.0 \"km\"");
    EXPECT_NE(dynamic_cast<FloatConstantEXENode*>(EXENodeStack.GetFromTop(0)), nullptr);
    EXENodeStack.DeleteAll();
    // Another unit of the dimension is rescaled; the same unit again adds nothing.
    Compile("3.0 \"km\" \"m\"");
    // One km is 1000 m, so the value is multiplied when the code runs.
    EXPECT_NE(dynamic_cast<MultiplyByFloatConstantEXENode*>(EXENodeStack.GetFromTop(0)), nullptr);
    EXENodeStack.DeleteAll();
    Compile("3.0 \"km\" \"km\"");
    EXPECT_NE(dynamic_cast<FloatConstantEXENode*>(EXENodeStack.GetFromTop(0)), nullptr);
}

TEST_F(UnitOperatorTest, ValuesThatCannotTakeTheUnitAreRefusedAtTheQuote)
{
    struct Case
    {
        const char* Source;
        long Code;
        long Column;
        const char* InTitle;
    };
    // A value that cannot be converted is reported at the quote of the unit it cannot take, the
    // second one in 1 "m" "s". An unknown name is reported at the name itself, here column 9, not
    // at the quote in column 3.
    const Case Cases[] = {
        {"'abc' \"m\"", 47, 7, "String"},
        {"true \"m\"", 47, 6, "Boolean"},
        {"1 \"m\" \"s\"", 47, 7, "type \"meter\" to type \"second\""},
        {"1 \"m\" \"km / s\"", 47, 7, "\"meter second^-1\""},
        {"1 \"kg / furlong\"", 33, 9, "furlong"},
    };
    for (const Case& C : Cases)
    {
        const RaisedError E = CompileError(C.Source);
        EXPECT_EQ(E.Code, C.Code) << C.Source;
        EXPECT_EQ(E.Line, 1) << C.Source;
        EXPECT_EQ(E.Column, C.Column) << C.Source;
        EXPECT_TRUE(E.Title.Contains(C.InTitle)) << E.Title.GetChars();
        EXENodeStack.DeleteAll();
    }
}

TEST_F(UnitOperatorTest, TheTypeWordFloatWithAUnit)
{
    const ExpectedAssertions AssertionsUnderTest;
    YaccParser Parser("type Speed = float \"km / hr\";");
    std::unique_ptr<ASTNode> Declaration(Parser.ParseDeclaration());
    TAMCompileContext Context(nullptr, Parser.GetSource());
    // Child 1 of the declaration is the type expression after the equals sign. It is evaluated
    // directly, without compiling the declaration around it.
    ASTNode* Unit = Declaration->GetChild(1);
    const TAMType Type = Unit->EvaluateType(Context);
    ASSERT_TRUE(Type.IsFloatWithUnitsType());
    EXPECT_EQ(Type.GetName(), "\"meter second^-1\"");
    EXPECT_EQ(Type.GetPhysicalUnit().GetName(), "\"km / hr\"");
    EXPECT_NEAR(Type.GetPhysicalUnit().GetScale(), 1000.0 / 3600.0, 1e-6);

    // Only the type word float takes a unit.
    auto Op = std::make_unique<UnitOpASTNode>();
    // The tree is built by hand: child 0 is the place of the type word and child 1 the unit.
    Op->SetChild(0, new IntegerASTNode);
    Op->SetChild(1, new UnitNameASTNode("km"));
    EXPECT_THROW(Op->EvaluateType(Context), HVException);
}

// ---- The units database ----------------------------------------------------------------------------------------

const char SmallDatabase[] =
    "BaseUnits 'meter' measures 'length', 'second' measures 'time', 'kelvin' measures 'Temperature';\n"
    "UnitPrefixes 'k' = 1.0e3, 'm' = 1e-3;\n"
    "Synonyms for 'meter' = 'm';\n"
    "(* a comment *) Conversion 1.0 'foot' = 0.3048 \"m\"; // another\n"
    "synonyms FOR 'foot' = 'ft', 'feet';\n"
    "CONVERSION 12.0 'inch' = 1.0 \"ft\";\n"
    "Conversion 2.0 'half' = 1.0 \"\";\n"
    "conversion 1.0 'kps' = 1.0 \"km/second\";";

// The error a database text raises when loaded into a fresh manager; Loaded receives the manager.
RaisedError LoadError(const HVString& Text, PhysicalUnitManager& Loaded)
{
    // Database texts hold quoted units, which need the reader. Installing it on each load keeps
    // these tests independent of the fixtures above, which may not have run. A load without an
    // error returns code 0.
    TAMInstallUnitTextReader();
    return ErrorRaisedBy([&] { Loaded.LoadDatabase(Text); });
}

TEST(UnitDatabase, StatementsDefineUnitsInOrder)
{
    PhysicalUnitManager Manager;
    const RaisedError E = LoadError(SmallDatabase, Manager);
    ASSERT_EQ(E.Code, 0) << E.Title.GetChars() << " " << E.Line << ":" << E.Column;
    EXPECT_EQ(Manager.GetNumBaseUnits(), 3);
    // Base units are numbered from 0 in the order they are declared, and the powers of a unit use
    // the same numbers: 0 is meter, 1 is second and 2 is kelvin.
    EXPECT_EQ(Manager.GetMeasureName(2), "Temperature");
    EXPECT_EQ(Manager.GetTemperatureUnit().GetPower(2), 1);

    PhysicalUnit Unit;
    Manager.LookupUnit("inch", Unit);
    // Twelve inches are one ft, so an inch is 0.3048 / 12 = 0.0254 m. The statement relies on ft,
    // a synonym defined just before it.
    EXPECT_FLOAT_EQ(Unit.GetScale(), 0.0254f);
    // A unit looked up by name carries no text of its own, unlike one written after a value.
    EXPECT_EQ(Unit.GetName(), "");
    // A prefix combines with a synonym too: k times feet is 1000 * 0.3048.
    Manager.LookupUnit("kfeet", Unit);
    EXPECT_FLOAT_EQ(Unit.GetScale(), 304.8f);
    Manager.LookupUnit("half", Unit);
    EXPECT_TRUE(Unit.IsDimensionless());
    // Two halves make 1.0, so one is 1.0 / 2.0.
    EXPECT_FLOAT_EQ(Unit.GetScale(), 0.5f);
    Manager.LookupUnit("kps", Unit);
    EXPECT_EQ(Unit.GetPower(0), 1);
    EXPECT_EQ(Unit.GetPower(1), -1);
    EXPECT_FLOAT_EQ(Unit.GetScale(), 1000.0f);
    float Factor = 0;
    // The letter m is both a prefix and a synonym of meter in this database, and each is found in
    // its own table.
    EXPECT_TRUE(Manager.FindPrefix("m", Factor));
    EXPECT_FLOAT_EQ(Factor, 0.001f);

    // The process's manager is untouched by a load into another one.
    EXPECT_FALSE(TAMGetPhysicalUnitManager().FindUnit("half", Unit));
}

TEST(UnitDatabase, StatementErrorsCarryTheirNumberAndPosition)
{
    const HVString Head = "BaseUnits 'meter' measures 'length';\nUnitPrefixes 'k' = 1.0e3;\n";
    struct Case
    {
        const char* Statements;   // after Head, from line 3
        long Code;
        long Line;
        long Column;
    };
    // An undefined or repeated name outside quotes is reported at the start of its statement,
    // while an unknown name inside a quoted unit is reported at the name. A unit is not yet known
    // in its own conversion, so 'x' defined by "x" gives error 33.
    const Case Cases[] = {
        {"Synonyms for 'foot' = 'ft'", 33, 3, 1},
        {"Conversion 1.0 'foot' = 0.3048 \"meter\";\n  Conversion 1.0 'foot' = 1.0 \"meter\"", 34, 4, 3},
        {"Synonyms for 'meter' = 'm', 'meter'", 34, 3, 1},
        {"Conversion 1.0 'meter' = 1.0 \"meter\"", 34, 3, 1},
        // A string constant stands where its closing apostrophe is.
        {"Synonyms for 'meter' = 'm' 'metre'", 6, 3, 34},
        {"Conversion 12 'inch' = 1.0 \"meter\"", 29, 3, 12},
        {"Conversion 1.0 'x' = 1.0 \"kmeter / furlong\"", 33, 3, 36},
        {"Conversion 1.0 'x' = 1.0 \"x\"", 33, 3, 27},
        {"Conversion 0.0 'x' = 1.0 \"meter\"", 127, 3, 1},
        {"Conversion 1.0 'x' = 1.0 meter", 30, 3, 26},
    };
    for (const Case& C : Cases)
    {
        // A new manager for each case, so that no definition carries over from one case to the
        // next.
        PhysicalUnitManager Manager;
        const RaisedError E = LoadError(Head + C.Statements, Manager);
        EXPECT_EQ(E.Code, C.Code) << C.Statements;
        EXPECT_EQ(E.Line, C.Line) << C.Statements;
        EXPECT_EQ(E.Column, C.Column) << C.Statements;
    }
}

TEST(UnitDatabase, BaseUnitAndPrefixErrorsHaveNoPosition)
{
    // Each row holds a text and the expected code, written as a string to fit the array and
    // converted with atol. Repeating the prefix 'k' is an error even though its value is the same.
    const char* const Texts[][2] = {
        {"BaseUnits 'meter' measures 'length', 'meter' measures 'distance'; UnitPrefixes 'k' = 1.0;", "34"},
        {"BaseUnits 'meter' measures 'length'; UnitPrefixes 'k' = 1.0, 'c' = 0.01, 'k' = 1.0;", "35"},
    };
    for (const auto& Text : Texts)
    {
        PhysicalUnitManager Manager;
        const RaisedError E = LoadError(Text[0], Manager);
        EXPECT_EQ(E.Code, atol(Text[1])) << Text[0];
        EXPECT_EQ(E.Line, 0);
        EXPECT_EQ(E.Column, 0);
    }
}

TEST(UnitDatabase, AFailedLoadLeavesTheTablesAsTheyWere)
{
    PhysicalUnitManager Manager;
    ASSERT_EQ(LoadError(SmallDatabase, Manager).Code, 0);
    // The base unit and the prefix are valid, and the load fails only at the synonym for the
    // unknown 'x'. By then gram has been read, so this shows that earlier statements of a failed
    // text take no effect either.
    const RaisedError E = LoadError("BaseUnits 'gram' measures 'mass'; UnitPrefixes 'k' = 1.0; Synonyms for 'x' = 'y'",
                                    Manager);
    EXPECT_EQ(E.Code, 33);
    // Still the three of the first load: gram has neither replaced them nor been added as a
    // fourth.
    EXPECT_EQ(Manager.GetNumBaseUnits(), 3);
    EXPECT_EQ(Manager.GetBaseUnitName(0), "meter");
    PhysicalUnit Unit;
    EXPECT_TRUE(Manager.FindUnit("feet", Unit));
    EXPECT_FALSE(Manager.FindUnit("gram", Unit));
}
}
