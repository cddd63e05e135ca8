// Object expressions, the special expression forms and exceptions compiled from TAM source: the errors each
// refuses with their numbers and positions, the code a typeof or cast that always holds leaves out, and the
// places where slot statements compile. What they do when they run is shown by tamrun's objects program.
#include "tests/language/program/TAM_ProgramTestSupport.h"

#include <string>

namespace
{
// Classes, a type that is no class and a function that yields the undefined value.
const char* const Classes = R"(class Animal;
    slot Legs: integer;
    slot Height: float "m";
    function Describe: string;
end class Animal;
-----
slot Animal.Legs: integer;
    return 4;
end slot Animal.Legs;
-----
slot Animal.Height: float "m";
    return 1.0 "m";
end slot Animal.Height;
-----
function Animal.Describe: string;
    return 'animal';
end function Animal.Describe;
-----
class Dog (Animal);
end class Dog;
-----
class Cat (Animal);
end class Cat;
-----
type Colour = OneOf ('Red', 'Green');
-----
var Count: integer;
-----
var Pet: Animal;
-----
var Rex: Dog;
)";

class ObjectExpressionsTest : public ProgramWithDeclarationsTest
{
protected:
    ObjectExpressionsTest() : ProgramWithDeclarationsTest(Classes) {}
    ProgramError ErrorOfSource(const std::string& Source)
    {
        return ErrorOf([&] { CompileWith(Source); });
    }
    // An action of the one statement, on the second line.
    static std::string Action(const std::string& Statement)
    {
        return "action Main;\n    " + Statement + ";\nend action Main;\n";
    }
    // A member body of a subclass of Animal: its one statement on the second line.
    static std::string Member(const std::string& Statement)
    {
        return "class Horse (Animal);\n    procedure Change;\nend class Horse;\n-----\nprocedure Horse.Change;\n    " +
               Statement + ";\nend procedure Horse.Change;\n";
    }
};
} // namespace

TEST_F(ObjectExpressionsTest, RefusedFormsCarryTheirErrorNumberAndPosition)
{
    const struct
    {
        std::string Source;
        long Code, Line, Column;
    } Cases[] = {
        // new of a type that is no class, at the type's name
        {Action("Pet := new Colour"), 74, 2, 16},
        // slot statements on names that are no slots, or values of another type
        {Action("SetSlot (Count, 1)"), 86, 2, 5},
        {Member("SetSlot (Describe, 'x')"), 86, 2, 5},
        {Member("ClearSlot (Change)"), 86, 2, 5},
        {Member("SetSlot (Legs, 'x')"), 47, 2, 5},
        {Member("SetSlot (Missing, 1)"), 39, 2, 5},
        // copy and link of values that are no objects, at the operand
        {Action("Count := copyinstance (Count)"), 125, 2, 28},
        {Action("Count := linkinstance (3)"), 125, 2, 28},
        // typeof and cast need classes that can be related
        {Action("writeln (Count typeof Dog)"), 79, 2, 20},
        {Action("writeln (Pet typeof Colour)"), 79, 2, 18},
        {Action("writeln (Rex typeof Cat)"), 81, 2, 18},
        {Action("Rex := cast (Dog, Count)"), 80, 2, 12},
        {Action("Rex := cast (Cat, Rex)"), 82, 2, 12},
        // tofloat needs a float with units and a unit of the same quantity
        {Action("writeln (tofloat (3.0, \"m\"))"), 121, 2, 23},
        {Action("writeln (tofloat (Pet.Height, \"second\"))"), 47, 2, 35},
        // tostring takes a value and at most a constant format
        {Action("writeln (tostring (Count, Count))"), 134, 2, 31},
        {Action("writeln (tostring (1, 2, 3))"), 134, 2, 14},
        {Action("writeln (tostring (Pet))"), 16, 2, 24},
        // the conditions of evaluateifpossible are Boolean
        {Action("writeln (evaluateifpossible (Count))"), 23, 2, 14},
        // only objects are thrown and caught
        {Action("throw Count"), 124, 2, 5},
        {Action("try\n    catch (Colour)\n    end try"), 124, 3, 12},
        {Action("try\n    catch (Unknown E)\n    end try"), 39, 3, 12},
    };
    for (const auto& Case : Cases)
    {
        const ProgramError Error = ErrorOfSource(Case.Source);
        EXPECT_EQ(Error.Code, Case.Code) << Case.Source << Error.Title;
        EXPECT_EQ(Error.Line, Case.Line) << Case.Source;
        EXPECT_EQ(Error.Column, Case.Column) << Case.Source;
    }
}

TEST_F(ObjectExpressionsTest, SlotStatementsCompileOnlyInADeclaration)
{
    CompileWith(Action("writeln (1)"));
    // A code fragment has no declaration, so no current instance.
    EXPECT_EQ(ErrorOf([] { TAMCompileCodeFragment("SetSlot (Legs, 3);"); }).Code, 85);
    EXPECT_EQ(ErrorOf([] { TAMCompileCodeFragment("ClearSlot (Legs);"); }).Code, 135);
    EXPECT_EQ(ErrorOf([] { TAMCompileCodeFragment("ResetSlot (Legs);"); }).Code, 135);
}

TEST_F(ObjectExpressionsTest, ATestOrCastThatAlwaysHoldsLeavesItsOperandAndCheckOut)
{
    // Made counts its calls: an operand that is left out is never called.
    CompileWith("var Calls: integer;\n-----\nfunction Made: Dog;\n    var D: Dog;\n    Calls := Calls + 1;\n"
                "    D := new Dog;\n    return D;\nend function Made;\n-----\n"
                "action Main;\n    var A: Animal;\n    writeln (Made typeof Animal, ' ', Calls);\n"
                "    A := cast (Animal, Made);\n    writeln (Calls, ' ', A typeof Dog, ' ', A typeof Cat);\n"
                "end action Main;\n");
    EXPECT_EQ(Run("Main"), "True 0\n1 True False\n");
}

TEST_F(ObjectExpressionsTest, AnIllegalCastIsError83NamingBothClasses)
{
    CompileWith(Action("Pet := new Cat;\n    Rex := cast (Dog, Pet)"));
    const ProgramError Error = ErrorOf([this] { Run("Main"); });
    EXPECT_EQ(Error.Code, 83);
    EXPECT_NE(Error.Message.find("of Class cat, which is not Class dog"), std::string::npos) << Error.Message;
}

TEST_F(ObjectExpressionsTest, AnUncaughtThrownObjectEndsTheAction)
{
    CompileWith(Action("Pet := new Dog;\n    throw Pet"));
    try
    {
        Run("Main");
        ADD_FAILURE() << "no exception";
    }
    catch (const TAMCompilerErrorException&)
    {
        ADD_FAILURE() << "a language error";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), "Uncaught user-defined TAM exception");
    }
}
