// The declaration splitter: separator lines, the names in declaration headers, the start lines of declarations in
// their files, line ends, scrambled files and the errors of headers.
#include "language/compiler/TAM_FileScrambling.h"
#include "language/compiler/TAM_GlobalDeclarationParser.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Declaration
{
    std::string Name;
    int StartLine;
    std::string Text;

    bool operator==(const Declaration& Other) const
    {
        return Name == Other.Name and StartLine == Other.StartLine and Text == Other.Text;
    }
};

void PrintTo(const Declaration& D, std::ostream* Out)
{
    *Out << D.Name << "@" << D.StartLine << ": " << ::testing::PrintToString(D.Text);
}

// The declarations of a file with these bytes.
std::vector<Declaration> Split(const std::string& Bytes)
{
    HVTemporaryFile File("declarations");
    File.WriteAll(Bytes);
    TAMGlobalDeclarationParser Parser(File.GetName());
    std::vector<Declaration> Result;
    while (Parser.Next())
        Result.push_back({Parser.GetName().GetChars(), Parser.GetStartLine(), Parser.GetText().GetChars()});
    return Result;
}

// The language error that splitting the file raises.
TAMCompilerErrorException SplitError(const std::string& Bytes, HVString& FileName)
{
    HVTemporaryFile File("broken");
    FileName = File.GetName();
    File.WriteAll(Bytes);
    try
    {
        TAMGlobalDeclarationParser Parser(FileName);
        while (Parser.Next())
        {
        }
    }
    catch (const TAMCompilerErrorException& E)
    {
        return E;
    }
    ADD_FAILURE() << "no error in " << Bytes;
    return TAMCompilerErrorException();
}

TEST(TAMGlobalDeclarationParser, LinesStartingWithFiveMinusSignsSeparateDeclarations)
{
    const std::string Source = "action Go;\n"
                               "end action;\n"
                               "------ the next one\n"
                               "function F: integer;\n"
                               "----\n"
                               " -----\n"
                               "end function;\n"
                               "-----";
    const std::vector<Declaration> Expected = {
        {"Go", 0, "action Go;\nend action;\n"},
        {"F", 3, "function F: integer;\n----\n -----\nend function;\n"},
    };
    EXPECT_EQ(Split(Source), Expected);

    // Without a separator the whole file is one declaration; a last line feed adds an empty line to it.
    EXPECT_EQ(Split("var X: integer;\n"), (std::vector<Declaration>{{"X", 0, "var X: integer;\n\n"}}));
}

TEST(TAMGlobalDeclarationParser, StartLinesCountTheFileLinesBeforeEachDeclaration)
{
    std::string Source;
    for (int Line = 0; Line < 11; ++Line)
        Source += "// line " + std::to_string(Line) + "\n";
    Source = "const A = 1;\n" + Source + "-----\nconst B = 2;\n";
    const std::vector<Declaration> Declarations = Split(Source);
    ASSERT_EQ(Declarations.size(), 2u);
    EXPECT_EQ(Declarations[1].Name, "B");
    EXPECT_EQ(Declarations[1].StartLine, 13);

    // Empty stretches between separators declare nothing; the declarations after them are still read.
    EXPECT_EQ(Split("-----\n-----\nconst C = 3;\n-----\n-----\nconst D = 4;"),
              (std::vector<Declaration>{{"C", 2, "const C = 3;\n"}, {"D", 5, "const D = 4;\n"}}));
    // Neither do the empty line after a final separator's line feed, blank lines after the last separator, nor
    // an empty file.
    for (const char* Ending : {"-----\n", "-----\n\n \t\n", "-----\r\n\r\n"})
        EXPECT_EQ(Split(std::string("const E = 5;\n") + Ending),
                  (std::vector<Declaration>{{"E", 0, "const E = 5;\n"}}))
            << Ending;
    EXPECT_TRUE(Split("").empty());
}

TEST(TAMGlobalDeclarationParser, HeadersNameDeclarationsAsWritten)
{
    const struct
    {
        const char* Header;
        const char* Name;
    } Cases[] = {
        {"function Object.GetName: string;", "Object.GetName"},
        {"slot Exception.Name: string;", "Exception.Name"},
        {"const LF = GetCharFromASCII (10);", "LF"},
        {"(* comment *)\n\n// another\nPROCEDURE Report . Close;", "Report.Close"},
        {"type Level = OneOf ('Low', 'High');", "Level"},
        {"class Pump (Equipment);", "Pump"},
    };
    for (const auto& Case : Cases)
    {
        const std::vector<Declaration> Declarations = Split(Case.Header);
        ASSERT_EQ(Declarations.size(), 1u) << Case.Header;
        EXPECT_EQ(Declarations[0].Name, Case.Name);
    }
}

TEST(TAMGlobalDeclarationParser, AnErrorAboutADeclarationStandsAtItsName)
{
    HVTemporaryFile File("declarations");
    File.WriteAll("const A = 1;\n-----\n(* comment *)\n\n// another\nPROCEDURE Report . Close;\n");
    TAMGlobalDeclarationParser Parser(File.GetName());
    ASSERT_TRUE(Parser.Next());
    ASSERT_TRUE(Parser.Next());
    try
    {
        Parser.RaiseAtName(37);
        FAIL() << "no error";
    }
    catch (const TAMCompilerErrorException& Error)
    {
        EXPECT_EQ(Error.GetErrorCode(), 37);
        EXPECT_NE(Error.GetTitle().FindIndexOfFirstOccurence("Report.Close"), -1) << Error.GetTitle().GetChars();
        EXPECT_EQ(Error.GetLine(), 4);
        EXPECT_EQ(Error.GetColumn(), 11);
        EXPECT_EQ(Error.GetDeclarationFileName(), File.GetName());
        EXPECT_EQ(Error.GetDeclarationStartLine(), 2);
    }
}

TEST(TAMGlobalDeclarationParser, CarriageReturnsAndScramblingChangeNothing)
{
    const std::string Plain = "action A;\nend action;\n-----\nvar B: string;\n";
    std::string WithCRLF;
    for (char Ch : Plain)
        WithCRLF += Ch == '\n' ? std::string("\r\n") : std::string(1, Ch);
    HVString Scrambled(Plain.c_str());
    ScrambleText(Scrambled);
    const std::vector<Declaration> Expected = Split(Plain);
    ASSERT_EQ(Expected.size(), 2u);
    EXPECT_EQ(Split(WithCRLF), Expected);
    EXPECT_EQ(Split(std::string(Scrambled.GetChars(), Scrambled.GetLength())), Expected);
}

TEST(TAMGlobalDeclarationParser, TheRunTimeLibraryResourceEndsAtItsMarker)
{
    TAMGlobalDeclarationParser Parser("RESOURCE:TAMTEST_SPLITTERLIB");
    std::vector<Declaration> Declarations;
    while (Parser.Next())
        Declarations.push_back({Parser.GetName().GetChars(), Parser.GetStartLine(), Parser.GetText().GetChars()});
    // The text before the marker ends with a line feed, which adds an empty line to the last declaration.
    EXPECT_EQ(Declarations, (std::vector<Declaration>{{"A", 0, "const A = 1;\n"},
                                                      {"Object.GetName", 2, "function Object.GetName: string;\n\n"}}));

    EXPECT_THROW(TAMGlobalDeclarationParser("RESOURCE:TAMTEST_NOSUCHLIB"), HVException);
}

TEST(TAMGlobalDeclarationParser, HeaderErrorsCarryTheFileAndTheDeclarationsStartLine)
{
    const struct
    {
        const char* Source;
        long Code, Line, Column, StartLine;
    } Cases[] = {
        {"const A = 1;\n-----\nbegin x := 1; end;", 22, 1, 1, 2},
        {"const A = 1;\n-----\n\n// nothing but a comment\n\n-----\nconst B = 2;", 22, 4, 1, 2},
        {"function (X: integer);", 18, 1, 10, 0},
        {"slot Pump.\n  ;", 18, 2, 3, 0},
        {"var 12;", 18, 1, 5, 0},
    };
    for (const auto& Case : Cases)
    {
        HVString FileName;
        const TAMCompilerErrorException Error = SplitError(Case.Source, FileName);
        EXPECT_EQ(Error.GetErrorCode(), Case.Code) << Case.Source;
        EXPECT_EQ(Error.GetLine(), Case.Line) << Case.Source;
        EXPECT_EQ(Error.GetColumn(), Case.Column) << Case.Source;
        EXPECT_EQ(Error.GetDeclarationFileName(), FileName) << Case.Source;
        EXPECT_EQ(Error.GetDeclarationStartLine(), Case.StartLine) << Case.Source;
    }

    // A file that cannot be read fails as the file functions report it.
    EXPECT_THROW(TAMGlobalDeclarationParser("no such directory\\no such file.tam"), HVException);
}

TEST(TAMGlobalDeclarationParser, DamagedTextEndsInAnErrorOrInDeclarations)
{
    // Bytes of every value, a very long line and a huge declaration: each either splits or raises a language
    // error, and nothing of it hangs.
    std::string Bytes;
    for (int Round = 0; Round < 4; ++Round)
        for (int Byte = 1; Byte < 256; ++Byte)
            Bytes += static_cast<char>(Byte);
    HVString FileName;
    EXPECT_NE(SplitError("\x80\x01" + Bytes, FileName).GetErrorCode(), 0);

    std::string Huge = "var Big: integer;\n";
    for (int Line = 0; Line < 20000; ++Line)
        Huge += "// " + std::string(200, 'x') + "\n";
    // A header after a comment line of thousands of characters, with a name of thousands.
    Huge += std::string(100000, '-') + "\n// " + std::string(5000, 'c') + "\nvar " + std::string(5000, 'n') +
            ": integer;";
    const std::vector<Declaration> Declarations = Split(Huge);
    ASSERT_EQ(Declarations.size(), 2u);
    EXPECT_EQ(Declarations[1].StartLine, 20002);
    EXPECT_EQ(Declarations[1].Name.size(), 5000u);
}
} // namespace
