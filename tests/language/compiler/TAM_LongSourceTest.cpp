// Sources of extreme length and depth, generated: long lists compile and run, chains that nest one level per
// item, in the syntax tree or in the code, are refused with error 4 instead of exhausting the native stack, also
// when the parse fails after them, and string constants of any length are read whole.
#include "language/runtime/TAM_PhysicalUnits.h"
#include "tests/language/compiler/TAM_CompileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int Items = 20000;

// Part repeated Count times between Head and Tail.
std::string Repeated(const std::string& Head, const std::string& Part, int Count, const std::string& Tail)
{
    std::string Text = Head;
    Text.reserve(Head.size() + Part.size() * Count + Tail.size());
    for (int i = 0; i < Count; ++i)
        Text += Part;
    return Text + Tail;
}

class LongSource : public CompileTest
{
protected:
    void SetUp() override
    {
        CompileTest::SetUp();
        DeclareVariable("N", IntegerTAMType, "0");
        DeclareVariable("S", StringTAMType);
    }

    RaisedError ErrorOf(const std::string& Source) { return CompileTest::ErrorOf(Source.c_str()); }
};

TEST_F(LongSource, ALongStatementListCompilesAndRuns)
{
    const std::string Statements = Repeated("", "N := N + 1;\n", Items, "");
    Run(Statements.c_str());
    EXPECT_EQ(ValueOf("N"), HVString(std::to_string(Items).c_str()));

    // The same list before a syntax error is thrown away whole.
    const RaisedError Error = ErrorOf(Statements + "N := ;");
    EXPECT_EQ(Error.Code, 8);
    EXPECT_EQ(Error.Line, Items + 1);
}

TEST_F(LongSource, ChainsThatNestOnceAnItemAreRefusedWithAMessage)
{
    struct Case
    {
        std::string Source;
        long Code;
    };
    const Case Cases[] = {
        {Repeated("N := 1", " + 1", Items, ""), 4},
        {Repeated("N := 1", " + 1", Items, " + ;"), 8},
        {Repeated("N := ", "-", Items, "1"), 4},
        {Repeated("N := N", ".Size", Items, ""), 4},
        {Repeated("N", ".Size", Items, ""), 4},
        {Repeated("N := N", ".Size", Items, "."), 8},
        {Repeated("N := 1 \"m", " m", Items, "\""), 4},
        {Repeated("N := 1", " \"m\"", Items, ""), 4},
        {Repeated("write (", "not ", Items, "True)"), 4},
        // Code that nests where it runs: the tests of a case statement, and the prologue of a scope.
        {Repeated("case N is ", "in 1: N := 2 ", Items, "end case"), 4},
        {Repeated("case N is in 0", ", 1", Items, ": end case"), 4},
    };
    for (const Case& Case : Cases)
        EXPECT_EQ(ErrorOf(Case.Source).Code, Case.Code) << Case.Source.substr(0, 40);

    // A unit text read on its own.
    const std::string Unit = Repeated("\"m", " m", Items, "\"");
    EXPECT_EQ(ErrorRaisedBy([&] {
                  std::unique_ptr<ASTNode> Tree(YaccParser(Unit.c_str()).ParseUnitExpression());
                  PhysicalUnit Result;
                  Tree->EvaluateUnits(Result);
              }).Code,
              4);
}

// Declarations numbered 0 .. Count - 1, one a line: Text with # standing for the number.
std::string Numbered(const std::string& Text, int Count)
{
    std::string Lines;
    for (int i = 0; i < Count; ++i)
    {
        std::string Line = Text;
        Line.replace(Line.find('#'), 1, std::to_string(i));
        Lines += Line + "\n";
    }
    return Lines;
}

TEST_F(LongSource, ManyLocalsFitAScopeUnlessTheyNestWhereTheCodeRuns)
{
    // As many Integers as the value stack holds in one frame.
    const int Integers = TAMValueStackSize / 8;
    const std::string Last = "V" + std::to_string(Integers - 1);
    Run((Numbered("var V#: integer;", Integers) + Last + " := 5; N := " + Last).c_str());
    EXPECT_EQ(ValueOf("N"), "5");
    EXPECT_EQ(ErrorOf(Numbered("var V#: integer;", Items)).Code, 136);
    // Each statement has its own temporaries.
    Run(Repeated("", "S := S + 'x';\n", Items, "").c_str());
    EXPECT_EQ(ValueOf("S").GetLength(), Items);
    // Locals whose values live in backing objects, and local constants, each wrap the code of their scope: the
    // one too many is refused where it stands.
    for (const char* Local : {"var V#: string;", "const C# = 1;"})
    {
        const RaisedError Error = ErrorOf(Numbered(Local, Items));
        EXPECT_EQ(Error.Code, 4) << Local;
        EXPECT_EQ(Error.Line, TAMMaxSyntaxTreeDepth + 1) << Local;
        EXPECT_EQ(Error.Column, 1) << Local;
    }
}

TEST_F(LongSource, NestingWithinTheBoundCompiles)
{
    const int Terms = TAMMaxSyntaxTreeDepth - 10;
    Run(Repeated("N := 1", " + 1", Terms - 1, "").c_str());
    EXPECT_EQ(ValueOf("N"), HVString(std::to_string(Terms).c_str()));
}

TEST_F(LongSource, StringConstantsOfAnyLengthAreReadWhole)
{
    const std::string Long(400000, 'x');
    Run(("S := '" + Long + "'").c_str());
    EXPECT_EQ(ValueOf("S").GetLength(), 400000);

    // Doubled quotes within long runs of other characters.
    std::string Text;
    std::string Written;
    for (int i = 0; i < 2500; ++i)
    {
        const char Ch = i % 997 == 0 ? '\'' : static_cast<char>('a' + i % 26);
        Text += Ch;
        Written += Ch;
        if (Ch == '\'')
            Written += '\'';
    }
    Run(("S := '" + Written + "'").c_str());
    EXPECT_EQ(ValueOf("S"), HVString(Text.c_str()));
}
}
