/*
 * Checks the way from a command line to the values of the options. Tokenize splits a text into
 * words; Parse puts the words of the default options file after the program's name, replaces each
 * response-file option by the words of its file and offers the words to the elements. The elements
 * are not handed to the parser: constructing one is enough for it to take part, so the elements
 * alive during a test decide what is recognized. Words that no element took are reported by
 * CheckAllTokensTaken, which is called after Parse.
 */
#include "lib/core/HV_CommandLine.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"
#include "tests/core/FailedAssertion.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The number of words is passed separately because the array may be longer than the part in use.
std::vector<std::string> Words(const HVCommandLineParser::TokenArray& Tokens, int NumTokens)
{
    std::vector<std::string> Result;
    for (int i = 0; i < NumTokens; ++i)
        Result.push_back(Tokens[i].Text.GetChars());
    return Result;
}

std::vector<std::string> Words(const HVCommandLineParser& Parser)
{
    std::vector<std::string> Result;
    for (int i = 0; i < Parser.GetNumTokens(); ++i)
        Result.push_back(Parser.GetToken(i).Text.GetChars());
    return Result;
}

std::vector<std::string> Split(const char* Text)
{
    HVCommandLineParser::TokenArray Tokens(4);
    int NumTokens = 0;
    // Place 0 starts the list afresh, so the four empty tokens made above are no words of the
    // result.
    HVCommandLineParser::Tokenize(Text, Tokens, NumTokens, 0);
    return Words(Tokens, NumTokens);
}

const char* const QuotesDoNotClose = "Command line error - Quotes do not close";
const char* const UnrecognizedOption = "Command line error - Unrecognized command line option";

HVString UnrecognizedMessage(const char* Word)
{
    return HVString("While parsing a command line, an unrecognized command line option was encountered.  The option "
                    "consisted of the text '") +
           Word + "'.";
}

} // namespace

TEST(HVCommandLineTokenize, SplitsAtWhiteSpaceAndGroupsQuotedWordsWithoutEscapes)
{
    struct Case
    {
        const char* Text;
        std::vector<std::string> Expected;
    };
    const Case Cases[] = {
        {"app.exe \"my model.gam\"", {"app.exe", "my model.gam"}},
        {"-r\"report.yam\"", {"-r", "report.yam"}},            // a quote ends a word and opens the next
        {"\"x\"y", {"x", "y"}},                                // text right after a closing quote is a new word
        {"a \"\" b", {"a", "", "b"}},                          // adjacent quotes: an empty word
        {"C:\\models\\air.gam", {"C:\\models\\air.gam"}},      // backslashes are ordinary characters
        {"a\\\"b c\"", {"a\\", "b c"}},                        // ... even before a quote
        {" \t\r\n\v\f-help \r\n -e\t", {"-help", "-e"}},        // every white-space character separates
        {"", {}},
        {"   ", {}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Split(C.Text), C.Expected) << C.Text;
}

TEST(HVCommandLineTokenize, InsertsWordsAsOneBlockOrStartsAfresh)
{
    HVCommandLineParser::TokenArray Tokens(2);
    int NumTokens = 0;
    // The two words fill the array, so the next insertion has to make it longer.
    HVCommandLineParser::Tokenize("app.exe x.gam", Tokens, NumTokens, 0);
    Tokens[1].Taken = true;

    // Three words go in at place 1, which moves x.gam from place 1 to 4. The new word at place 1
    // must not inherit the mark of the word that stood there.
    HVCommandLineParser::Tokenize("-r \"a b\" -e", Tokens, NumTokens, 1);
    EXPECT_EQ(Words(Tokens, NumTokens), (std::vector<std::string>{"app.exe", "-r", "a b", "-e", "x.gam"}));
    EXPECT_FALSE(Tokens[1].Taken);
    EXPECT_TRUE(Tokens[4].Taken);   // the moved word keeps its state

    // A place equal to the number of words is allowed and appends.
    HVCommandLineParser::Tokenize("end", Tokens, NumTokens, NumTokens);
    EXPECT_EQ(NumTokens, 6);
    EXPECT_EQ(Tokens[5].Text, "end");

    // Place 0 does not insert in front: the six words are dropped and two remain.
    HVCommandLineParser::Tokenize("fresh start", Tokens, NumTokens, 0);
    EXPECT_EQ(Words(Tokens, NumTokens), (std::vector<std::string>{"fresh", "start"}));

    // Place 3 is beyond the end of a list of two words.
    EXPECT_EQ(FailedAssertion([&] { HVCommandLineParser::Tokenize("x", Tokens, NumTokens, 3); }),
              "(InsertionLocation >= 0) and (InsertionLocation <= NumTokens)");
}

TEST(HVCommandLineTokenize, UnclosedQuoteFailsAndLeavesTheListAsItWas)
{
    HVCommandLineParser::TokenArray Tokens(2);
    int NumTokens = 0;
    HVCommandLineParser::Tokenize("app.exe -r", Tokens, NumTokens, 0);
    // The word a before the open quote is complete, yet it is not inserted either: the text goes
    // in as a whole or not at all.
    ExpectHVException([&] { HVCommandLineParser::Tokenize("a \"b c", Tokens, NumTokens, 1); }, QuotesDoNotClose,
                      "While parsing a command line, an opening double-quote character \" was encountered that did "
                      "not have a matching closing double-quote character.");
    EXPECT_EQ(Words(Tokens, NumTokens), (std::vector<std::string>{"app.exe", "-r"}));
}

TEST(HVCommandLineElements, FlagsMatchWithOptionalSignIgnoringCase)
{
    struct Case
    {
        const char* Word;
        int Consumed;
        bool Value;   // the value after matching, starting from the opposite of what a match would set
    };
    // A trailing minus sets the flag to false; a plus or no sign sets it to true. The minus in
    // front is required, and the rest must match in full, so both -hel and -helpx are refused.
    const Case Cases[] = {
        {"-help", 1, true},  {"-HELP", 1, true},    {"-help+", 1, true}, {"-Help-", 1, false},
        {"-", 0, false},     {"--help", 0, false},  {"help", 0, false},  {"-helpx", 0, false},
        {"-help+-", 0, false}, {"-hel", 0, false},
    };
    for (const Case& C : Cases)
    {
        const bool Expected = C.Value;
        // When a match is due, the flag starts at the other value, so a match that forgets to set
        // it fails. Otherwise it starts at the expected value and must keep it.
        const bool Opposite = C.Consumed > 0 ? not Expected : Expected;
        HVSimpleFlagCommandLineElement Flag("help", Opposite);
        HVCommandLineParser::TokenArray Tokens(1);
        Tokens[0].Text = C.Word;
        // Match returns the number of words it took, here 1 or 0, beginning at the given place.
        EXPECT_EQ(Flag.Match(Tokens, 1, 0), C.Consumed) << C.Word;
        EXPECT_EQ(Flag.GetValue(), Expected) << C.Word;
    }
}

TEST(HVCommandLineElements, ConstructionChecksItsArguments)
{
    // The text of a flag is given without its minus sign and may not be empty.
    EXPECT_EQ(FailedAssertion([] { HVSimpleFlagCommandLineElement Flag("", false); }), "FlagText.GetLength() != 0");
    EXPECT_EQ(FailedAssertion([] { HVSimpleFlagCommandLineElement Flag("-r", false); }),
              "FlagText.GetFirstChar() != '-'");

    // First stays alive while Second is attempted, since a second final-text element is refused
    // only as long as another exists. Destruction must lower that count again, because the fixture
    // below makes such an element for each of its tests.
    HVFinalTextCommandLineElement First("tamgui.gam");
    EXPECT_EQ(FailedAssertion([] { HVFinalTextCommandLineElement Second("other.gam"); }),
              "NumHVFinalTextCommandLineElementInstances == 0");
}

TEST(HVCommandLineElements, TheMostRecentlyConstructedElementIsOfferedAWordFirst)
{
    // Both elements match -r. The later one takes the word, so the earlier one never sees it and
    // keeps its value.
    HVSimpleFlagCommandLineElement Earlier("r", false);
    HVSimpleFlagCommandLineElement Later("r", false);
    HVCommandLineParser Parser;
    Parser.Parse("app.exe -r", HVFileName());
    EXPECT_TRUE(Later.GetValue());
    EXPECT_FALSE(Earlier.GetValue());
}

TEST(HVCommandLineParser, DefaultOptionsFileLiesBesideTheExecutable)
{
    // The extension .exe is dropped and the fixed ending is joined to the bare name in the same
    // folder.
    EXPECT_EQ(HVCommandLineParser::GetDefaultOptionsFileName(HVFileName("C:\\Program Files\\Workbench\\tamgui.exe")).GetName(),
              "C:\\Program Files\\Workbench\\tamguiDefaultCommandLineOptions.txt");
}

// The options the program declares, made afresh for each test, with files for default options and response files.
class HVCommandLineParse : public ::testing::Test
{
protected:
    HVSimpleFlagCommandLineElement Help{"help", false};
    HVSimpleFlagCommandLineElement ShowXMLErrors{"ShowXMLErrors", false};
    HVSimpleFlagCommandLineElement OpenReport{"r", false};
    HVOneParameterFlagCommandLineElement ControlStream{"controlstream", ""};
    // Constructed last of the elements, so it is offered a word first. It still leaves words such
    // as a closing -r- to the flags and takes a word only in the last place.
    HVFinalTextCommandLineElement ProgramOrReport{"tamgui.gam"};

    // Many tests leave this file unwritten, and Parse then simply finds no default options.
    HVTemporaryFile DefaultOptions{"cl_default"};
    HVTemporaryFile ResponseA{"cl_a"};
    HVTemporaryFile ResponseB{"cl_b"};

    HVCommandLineParser Parser;

    void Parse(const HVString& CommandLine) { Parser.Parse(CommandLine, DefaultOptions.GetName()); }

    static void Write(const HVTemporaryFile& File, const HVString& Text) { File.WriteAll(Text.GetChars()); }

    // "-@ "<file>"", the words that name a response file.
    static HVString At(const HVTemporaryFile& File) { return " -@ \"" + File.GetName() + "\" "; }
};

TEST_F(HVCommandLineParse, QuotedFinalFileKeepsItsBlank)
{
    Parse("C:\\bin\\tamgui.exe \"my model.gam\"");
    EXPECT_EQ(ProgramOrReport.GetText(), "my model.gam");
    // Also shows that the program's own name, the first word, does not count as left over.
    Parser.CheckAllTokensTaken();
}

TEST_F(HVCommandLineParse, FlagsParametersAndTheFinalText)
{
    // The quote ends the word -r, so the flag and the file name reach their elements as two words
    // although no blank parts them.
    Parse("app.exe -r\"report.yam\"");
    EXPECT_TRUE(OpenReport.GetValue());
    EXPECT_EQ(ProgramOrReport.GetText(), "report.yam");
    EXPECT_FALSE(ControlStream.GetValue());
    EXPECT_EQ(ControlStream.GetParameter(), "");
    Parser.CheckAllTokensTaken();
}

TEST_F(HVCommandLineParse, WithoutAFinalWordTheDefaultStays)
{
    // The last word here is an option, so there is no final text and the element keeps the text it
    // was constructed with.
    Parse("app.exe -help -r-");
    EXPECT_TRUE(Help.GetValue());
    EXPECT_FALSE(OpenReport.GetValue());
    EXPECT_EQ(ProgramOrReport.GetText(), "tamgui.gam");
    Parser.CheckAllTokensTaken();
}

TEST_F(HVCommandLineParse, ParameterIsTheNextWordWhateverItLooksLike)
{
    // The option takes two words at once, so -r is its parameter and is never offered to the flag
    // of that name.
    Parse("app.exe -controlstream -r");
    EXPECT_TRUE(ControlStream.GetValue());
    EXPECT_EQ(ControlStream.GetParameter(), "-r");
    EXPECT_FALSE(OpenReport.GetValue());
    Parser.CheckAllTokensTaken();
}

TEST_F(HVCommandLineParse, AdjacentQuotesAsTheLastWordGiveAnEmptyFinalText)
{
    // An empty quoted word is still a word, so it replaces the default tamgui.gam by an empty
    // text.
    Parse("app.exe \"\"");
    EXPECT_EQ(ProgramOrReport.GetText(), "");
    Parser.CheckAllTokensTaken();
}

TEST_F(HVCommandLineParse, DefaultOptionsComeBeforeTheTypedWords)
{
    Write(DefaultOptions, "-ShowXMLErrors\r\n-controlstream\r\n\"data file.dat\"\r\n");
    Parse("app.exe -r");
    EXPECT_TRUE(ShowXMLErrors.GetValue());
    EXPECT_EQ(ControlStream.GetParameter(), "data file.dat");
    // The program's name, three words from the file and -r make five. The typed words come last,
    // which lets them override the defaults.
    ASSERT_EQ(Parser.GetNumTokens(), 5);
    EXPECT_EQ(Parser.GetToken(1).Text, "-ShowXMLErrors");
    EXPECT_EQ(Parser.GetToken(4).Text, "-r");
    Parser.CheckAllTokensTaken();
}

TEST_F(HVCommandLineParse, FileInDefaultOptionsIsNoLongerLastWhenTheLineNamesOne)
{
    // The words become app.exe, a.gam, b.gam. Only the last can be the final text, so a.gam is
    // left over; Parse itself accepts this and the check reports it.
    Write(DefaultOptions, "a.gam");
    Parse("app.exe b.gam");
    EXPECT_EQ(ProgramOrReport.GetText(), "b.gam");
    ExpectHVException([&] { Parser.CheckAllTokensTaken(); }, UnrecognizedOption, UnrecognizedMessage("a.gam"));
}

TEST_F(HVCommandLineParse, StrayWordIsReportedOnlyByTheCheck)
{
    Parse("app.exe a.gam -r -bogus");
    EXPECT_TRUE(OpenReport.GetValue());   // values parsed before the check stand
    // The check names the first word left over, a.gam, and does not get as far as -bogus.
    ExpectHVException([&] { Parser.CheckAllTokensTaken(); }, UnrecognizedOption, UnrecognizedMessage("a.gam"));
}

TEST_F(HVCommandLineParse, ResponseFileWordsReplaceTheOptionInPlace)
{
    Write(ResponseA, "-controlstream data.dat");
    Parse("app.exe -r" + At(ResponseA));
    EXPECT_TRUE(OpenReport.GetValue());
    EXPECT_EQ(ControlStream.GetParameter(), "data.dat");
    EXPECT_EQ(ProgramOrReport.GetText(), "tamgui.gam");   // data.dat went to the option, not the final text
    // The words are app.exe, -r, -controlstream and data.dat; the -@ and the file's name are gone
    // from the list.
    EXPECT_EQ(Parser.GetNumTokens(), 4);
    Parser.CheckAllTokensTaken();
}

TEST_F(HVCommandLineParse, ResponseFilesNestAndMayBeNamedAgainOneAfterTheOther)
{
    Write(ResponseA, "-help" + At(ResponseB) + "-r");
    Write(ResponseB, "-ShowXMLErrors");
    // The second file is read once inside the first and once after it. That is no recursion,
    // because its first reading has ended by then, and its word appears twice.
    Parse("app.exe" + At(ResponseA) + At(ResponseB) + "final.yam");
    EXPECT_EQ(Words(Parser), (std::vector<std::string>{"app.exe", "-help", "-ShowXMLErrors", "-r",
                                                         "-ShowXMLErrors", "final.yam"}));
    EXPECT_TRUE(Help.GetValue());
    EXPECT_TRUE(ShowXMLErrors.GetValue());
    EXPECT_TRUE(OpenReport.GetValue());
    EXPECT_EQ(ProgramOrReport.GetText(), "final.yam");
    Parser.CheckAllTokensTaken();
}

TEST_F(HVCommandLineParse, EmptyResponseFileHasNoWords)
{
    Write(ResponseA, "");
    // The option and the file's name are removed and nothing takes their place, so -r follows the
    // program's name directly.
    Parse("app.exe" + At(ResponseA) + "-r");
    EXPECT_TRUE(OpenReport.GetValue());
    Parser.CheckAllTokensTaken();
}

TEST_F(HVCommandLineParse, ResponseFileThatNamesItselfIsAnError)
{
    const HVString Title = "Command line error - Recursive response file";
    // The file is still being expanded when its own name turns up, which is what counts as
    // recursion.
    Write(ResponseA, "-r" + At(ResponseA));
    ExpectHVException([&] { Parse("app.exe" + At(ResponseA)); }, Title,
                      "The response file " + ResponseA.GetName() +
                          " names itself, directly or through other response files.");

    // Through another file, and written differently.
    Write(ResponseA, At(ResponseB));
    // The first file leads back to itself through the second, now in capitals. Names must
    // therefore be compared without regard to case, or the loop would go unnoticed. The message
    // shows the name as written where the loop closed.
    Write(ResponseB, "-help -@ \"" + ResponseA.GetName().GetUpperCase() + "\"");
    HVCommandLineParser Second;
    // The empty file name means that there are no default options, so only the response files
    // supply words.
    ExpectHVException([&] { Second.Parse("app.exe" + At(ResponseA), HVFileName()); }, Title,
                      "The response file " + ResponseA.GetName().GetUpperCase() +
                          " names itself, directly or through other response files.");
}

TEST_F(HVCommandLineParse, ResponseFilesNestOnlySoDeep)
{
    // A chain of distinct files, each naming the next: a guard for names that reach one file by different paths.
    const int Depth = HVCommandLineParser::MaxResponseFileNesting + 1;
    std::vector<std::unique_ptr<HVTemporaryFile>> Chain;
    // The number in each name keeps the files distinct, so the recursion error cannot come first.
    for (int i = 0; i < Depth; ++i)
        Chain.push_back(std::make_unique<HVTemporaryFile>(("cl_chain_" + std::to_string(i)).c_str()));
    for (int i = 0; i + 1 < Depth; ++i)
        Write(*Chain[i], At(*Chain[i + 1]));
    // The chain has one file more than the limit allows. The last names no further file, so depth
    // alone is at fault.
    Write(*Chain.back(), "-r");
    try
    {
        Parse("app.exe" + At(*Chain.front()));
        ADD_FAILURE() << "no exception";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), "Command line error - Response files nested too deeply");
        // The message names the file at which the limit was passed, the last of the chain; the
        // files before it were accepted.
        EXPECT_TRUE(E.GetMessage().Contains(Chain.back()->GetName().GetChars()));
    }
}

TEST_F(HVCommandLineParse, CommandLineErrorsOfTheParse)
{
    struct Case
    {
        HVString CommandLine;
        const char* Title;
        HVString Message;
    };
    // The temporary object is gone at the end of this statement, which leaves a file name with no
    // file behind it.
    const HVString Missing = HVTemporaryFile("cl_missing").GetName();
    // In the first case -@ is the last word, so no name follows. The two cases of -controlstream
    // lack their parameter, and the message repeats the option as typed, with its capitals and
    // sign.
    const Case Cases[] = {
        {"app.exe -r -@", "Command line error - No response file specified",
         "The name of a response file was expected after the -@ option on the command line."},
        {"app.exe -@ \"" + Missing + "\"", "Command line error - Response file not found",
         "The response file " + Missing + " could not be found."},
        // A device is in every folder, but no file.
        {"app.exe -@ nul.txt", "Name of a device",
         "The name nul.txt stands for the device NUL, not for a file: in every folder and with any extension, "
         "Windows keeps the names CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CONIN$ and CONOUT$ for its "
         "devices. Choose another name."},
        {"app.exe -controlstream", "Command line error - Unexpected end of command line",
         "Additional text should appear on the command line after option '-controlstream'."},
        {"app.exe -CONTROLSTREAM+", "Command line error - Unexpected end of command line",
         "Additional text should appear on the command line after option '-CONTROLSTREAM+'."},
        {"app.exe \"a.gam", QuotesDoNotClose,
         "While parsing a command line, an opening double-quote character \" was encountered that did not have a "
         "matching closing double-quote character."},
    };
    for (const Case& C : Cases)
    {
        // A new parser for each case, so no words or open response files of a failed parse carry
        // over.
        HVCommandLineParser Fresh;
        ExpectHVException([&] { Fresh.Parse(C.CommandLine, HVFileName()); }, C.Title, C.Message);
    }
}

// The system's command line is wide text. Its words are split by the same rules and taken exactly when the code
// page holds them; a word it does not hold would name another file through the system's best fit ("Ωdata.dat" as
// "Odata.dat"), so the whole command line is refused, naming it, before any word reaches an option.
TEST_F(HVCommandLineParse, TheSystemsWideCommandLineIsTakenExactlyOrRefused)
{
    Write(DefaultOptions, "-ShowXMLErrors");
    // The wide characters are stored as their single bytes in code page 1252, E9 and C6. The
    // default option still goes in after the program's name.
    Parser.Parse(std::wstring(L"C:\\bin\\tamgui.exe -r\"caf\u00E9 \u00C6.yam\""), DefaultOptions.GetName());
    EXPECT_EQ(Words(Parser),
              (std::vector<std::string>{"C:\\bin\\tamgui.exe", "-ShowXMLErrors", "-r", "caf\xE9 \xC6.yam"}));
    EXPECT_TRUE(OpenReport.GetValue());
    EXPECT_EQ(ProgramOrReport.GetText(), "caf\xE9 \xC6.yam");
    Parser.CheckAllTokensTaken();

    // The word is refused bare and within quotes, and also when a usable parameter follows later
    // in the line. The third line would otherwise leave plain.dat in the option.
    for (const wchar_t* Refused :
         {L"app.exe -controlstream \u03A9data.dat", L"app.exe -controlstream \"\u03A9data.dat\"",
          L"app.exe -controlstream \u03A9data.dat -controlstream plain.dat"})
    {
        HVCommandLineParser Fresh;
        ExpectHVException([&] { Fresh.Parse(std::wstring(Refused), HVFileName()); },
                          "Command line error - Characters outside the code page",
                          "While parsing a command line, a word was encountered that cannot be used.  The name "
                          "'<U+03A9>data.dat' holds characters that this system's code page (1252) does not have: "
                          "U+03A9.  Such a name cannot be used as a file name on this system.");
        // The flag is still unset, so the refusal came before -controlstream itself was matched,
        // not just before its parameter was stored.
        EXPECT_FALSE(ControlStream.GetValue());
        EXPECT_EQ(ControlStream.GetParameter(), "");
    }
}
