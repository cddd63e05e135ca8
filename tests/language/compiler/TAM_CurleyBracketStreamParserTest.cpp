// The command-stream tokenizer: the tokens of a command, identifiers, object ids, balanced braced text, the line
// and column count, progress, the errors with their texts and positions, and hostile input.
#include "language/runtime/TAM_CurleyBracketStreamParser.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "lib/core/HV_StreamSource.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Parser = TAMCurleyBracketStreamParser;

// Makes a parser over Text. The length is passed along with the characters, so that zero bytes
// inside Text reach the tokenizer and do not end the string early.
std::unique_ptr<Parser> Over(const std::string& Text)
{
    return std::make_unique<Parser>(
        HVCreateStringStreamSource(HVString(Text.data(), static_cast<int>(Text.size()))));
}

// What the tests compare of a language error, copied out of the exception so that it outlives the
// catch block.
struct CommandError
{
    long Code = 0;
    long Line = 0;
    long Column = 0;
    std::string Title;
};

// The language error that Read raises on a parser over Text; code 0 when it raises none.
CommandError ErrorOf(const std::string& Text, const std::function<void(Parser&)>& Read)
{
    CommandError Error;
    try
    {
        // The parser is made inside the try block, so an error raised while it is constructed is
        // recorded like one raised by Read. Exceptions of other types pass through and fail the
        // test.
        auto P = Over(Text);
        Read(*P);
    }
    catch (const TAMCompilerErrorException& E)
    {
        Error = {E.GetErrorCode(), E.GetLine(), E.GetColumn(), E.GetTitle().GetChars()};
    }
    return Error;
}

// The bytes of a literal, zero bytes included.
template <size_t N> std::string Bytes(const char (&Literal)[N])
{
    // N counts the terminating zero that the compiler adds, hence N - 1: Bytes("\0") has N = 2 and
    // gives a string of one byte.
    return std::string(Literal, N - 1);
}

// The full titles include the error number, so a row of the error table fails if the title and the
// code disagree.
const char* const EndOfStream = "Command-Time Error 99: Unexpected end of command stream.";
const char* const BraceExpected = "Command-Time Error 100: { expected.";
const char* const IdentifierExpected = "Command-Time Error 101: Command identifier expected.";
const char* const IDExpected = "Command-Time Error 104: Globally unique ID expected.";
} // namespace

TEST(TAMCurleyBracketStreamParser, ReadsTheTokensOfAnInstanceCommand)
{
    // The text mixes letter case, CRLF and LF line ends, indentation and trailing blank lines,
    // none of which may show in the tokens.
    auto P = Over("  {Instance Pollutant_2\r\n"
                  "    <:0000002a:4c1d0e8f:00000001:00000007:>\n"
                  "    {member name {Sulfur {di}oxide} {formatted ignored}}\n"
                  "    {member rate {12.5 \"kg/h\"}}\n"
                  "}\n\n");
    // BeginCommand takes the opening brace; the identifiers, the id and the blocks must then be
    // read in the order in which they stand.
    EXPECT_TRUE(P->BeginCommand());
    EXPECT_EQ(P->ReadIdentifier(), "instance");
    EXPECT_EQ(P->ReadIdentifier(), "pollutant_2");
    // The constructor takes the last field of the written id first: 7 comes from the end of the
    // text, followed by the first three fields in order.
    EXPECT_EQ(P->ReadGUID(), TAMObjectID(7, 0x2a, 0x4c1d0e8f, 1));

    // True means that an opening brace was taken, false that a closing one was. The caller must
    // keep track of which block a closing brace ends.
    EXPECT_TRUE(P->ReadOpenOrClose());
    EXPECT_EQ(P->ReadIdentifier(), "member");
    EXPECT_EQ(P->ReadIdentifier(), "name");
    // Takes both outer braces and keeps the inner pair as text, so the next token is the brace of
    // {formatted.
    EXPECT_EQ(P->ReadBracedText(), "Sulfur {di}oxide");
    EXPECT_TRUE(P->ReadOpenOrClose());
    EXPECT_EQ(P->ReadIdentifier(), "formatted");
    // Skips the rest of the block together with its closing brace; the brace read next is
    // therefore the one that ends the member.
    P->SkipBlock();
    EXPECT_FALSE(P->ReadOpenOrClose());

    EXPECT_TRUE(P->ReadOpenOrClose());
    EXPECT_EQ(P->ReadIdentifier(), "member");
    EXPECT_EQ(P->ReadIdentifier(), "rate");
    EXPECT_EQ(P->ReadBracedText(), "12.5 \"kg/h\"");
    EXPECT_FALSE(P->ReadOpenOrClose());

    // This closing brace ends the instance command itself.
    EXPECT_FALSE(P->ReadOpenOrClose());
    EXPECT_FALSE(P->BeginCommand());
    // Asking again at the end of the stream is allowed and gives false once more, without an
    // error.
    EXPECT_FALSE(P->BeginCommand());
}

TEST(TAMCurleyBracketStreamParser, IdentifiersAreLowerCasedAndEndAtTheFirstOtherCharacter)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"{instance", "instance"}, {"{Instance", "instance"}, {"{INSTANCE}", "instance"},
        {"{ \t\n setVar_2{", "setvar_2"}, {"{a-b", "a"}, {"{Z9", "z9"},
    };
    for (const auto& [Text, Expected] : Cases)
    {
        auto P = Over(Text);
        EXPECT_TRUE(P->BeginCommand()) << Text;
        EXPECT_EQ(P->ReadIdentifier(), Expected) << Text;
    }
    auto P = Over("{a-b");
    P->BeginCommand();
    P->ReadIdentifier();
    // The character that ends an identifier is not consumed: it is the next one read.
    EXPECT_EQ(P->GetChar(), '-');
}

TEST(TAMCurleyBracketStreamParser, BracedTextIsTheTextBetweenBalancedBracesAsWritten)
{
    // Line ends and spaces inside the braces are kept, white space before the opening brace is
    // dropped, and reading stops at the matching brace, so "rest" is left alone.
    const std::pair<const char*, const char*> Cases[] = {
        {"{a {b} c}", "a {b} c"},
        {"{}", ""},
        {" \r\n\t{ spaced\r\n text }", " spaced\r\n text "},
        // Braces count inside quotes too: only the depth matters.
        {"{x := '{'; }}", "x := '{'; }"},
        {"{{{}}{}}rest", "{{}}{}"},
    };
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(Over(Text)->ReadBracedText(), Expected) << Text;
}

TEST(TAMCurleyBracketStreamParser, RestOfBlockReadsListElementsAndExecuteCode)
{
    // List elements are blocks without a command name: BeginCommand takes the opening brace, and
    // ReadRestOfBlock returns everything up to the matching one and consumes it. White space
    // between elements is dropped, inside them it is kept.
    auto List = Over("{ 1 }{2}\n{{3}}");
    std::vector<std::string> Elements;
    while (List->BeginCommand())
        Elements.push_back(List->ReadRestOfBlock().GetChars());
    EXPECT_EQ(Elements, (std::vector<std::string>{" 1 ", "2", "{3}"}));

    auto Execute = Over("{execute x := 1; if x = 1 then begin y := '{}' end }\n{comment {nested} }");
    EXPECT_TRUE(Execute->BeginCommand());
    EXPECT_EQ(Execute->ReadIdentifier(), "execute");
    // The text starts directly after the identifier, so its leading space belongs to the result.
    // The '{}' in the code passes because its braces balance.
    EXPECT_EQ(Execute->ReadRestOfBlock(), " x := 1; if x = 1 then begin y := '{}' end ");
    EXPECT_TRUE(Execute->BeginCommand());
    EXPECT_EQ(Execute->ReadIdentifier(), "comment");
    Execute->SkipBlock();
    EXPECT_FALSE(Execute->BeginCommand());
}

TEST(TAMCurleyBracketStreamParser, ObjectIDsAcceptShortFieldsAndEitherCase)
{
    // The second id uses the largest value of a 32-bit field, FFFFFFFF, and letters of both cases.
    const std::pair<const char*, TAMObjectID> Cases[] = {
        {"<:1:2:3:4:>", TAMObjectID(4, 1, 2, 3)},
        {"  <:ABCDEF01:abcdef02:0:FFFFFFFF:>", TAMObjectID(0xFFFFFFFF, 0xABCDEF01, 0xABCDEF02, 0)},
    };
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(Over(Text)->ReadGUID(), Expected) << Text;

    auto P = Over("<:1:2:3:4:>}");
    P->ReadGUID();
    // The id ends with its ">", and the cursor stands directly behind it.
    EXPECT_EQ(P->GetChar(), '}');
}

// An id that breaks off is refused where it stands: the tokenizer takes no character that cannot continue it, so
// it never runs on to the ">" of the next id and merges two objects into one.
TEST(TAMCurleyBracketStreamParser, ADamagedIDTakesNothingBeyondIt)
{
    // The first id lacks its closing ":>", while a whole id follows on the next line.
    auto P = Over("{instance thing <:1:2:3:4\n  {member friend {<:5:6:7:8:>}}}");
    EXPECT_TRUE(P->BeginCommand());
    P->ReadIdentifier();
    P->ReadIdentifier();
    try
    {
        P->ReadGUID();
        ADD_FAILURE() << "the damaged id was read";
    }
    catch (const TAMCompilerErrorException& E)
    {
        EXPECT_EQ(E.GetErrorCode(), 104);
        // Column 17 is the "<" where the damaged id starts, although the cursor has moved on to
        // the line end after the 4.
        EXPECT_EQ(E.GetColumn(), 17);
    }
    EXPECT_EQ(P->GetChar(), '\n');
}

// Every character's line and column: lines from 1; the column of the stream's first character is 1, that of the
// first character of any later line 0.
TEST(TAMCurleyBracketStreamParser, CountsLinesAndColumnsOfTheCharacterUnderTheCursor)
{
    struct Position
    {
        char Ch;
        int Line;
        int Column;
    };
    // A line feed still belongs to the line it ends, while a carriage return and a tab each count
    // as one ordinary column. The last row is the end of the stream, where GetChar gives 0 and the
    // column is one past the last character.
    const Position Expected[] = {{'a', 1, 1}, {'b', 1, 2}, {'\n', 1, 3}, {'c', 2, 0},  {'\r', 2, 1}, {'\n', 2, 2},
                                 {'\n', 3, 0}, {' ', 4, 0}, {'\t', 4, 1}, {'e', 4, 2}, {0, 4, 3}};
    auto P = Over("ab\nc\r\n\n \te");
    for (const Position& Want : Expected)
    {
        // The character is printed as a number, since several of them are control characters.
        EXPECT_EQ(P->GetLine(), Want.Line) << int(Want.Ch);
        EXPECT_EQ(P->GetColumn(), Want.Column) << int(Want.Ch);
        // GetChar also moves the cursor on, so the line and column have to be read before it.
        EXPECT_EQ(P->GetChar(), Want.Ch);
    }
}

TEST(TAMCurleyBracketStreamParser, ErrorsCarryTheirTextAndThePositionWhereTheyAreFound)
{
    auto Begin = [](Parser& P) { P.BeginCommand(); };
    auto OpenOrClose = [](Parser& P) { P.ReadOpenOrClose(); };
    auto Braced = [](Parser& P) { P.ReadBracedText(); };
    auto GUID = [](Parser& P) { P.ReadGUID(); };
    // Reads two identifiers, so a row can fail at the command's name, as "{ {x}" does at column 3,
    // or at the name after it, as "{instance" does at column 10, just past its end.
    auto CommandAndName = [](Parser& P) {
        P.BeginCommand();
        P.ReadIdentifier();
        P.ReadIdentifier();
    };
    auto SkipCommand = [](Parser& P) {
        P.BeginCommand();
        P.SkipBlock();
    };
    auto SetVar = [](Parser& P) {
        P.BeginCommand();
        P.ReadIdentifier();
        P.ReadIdentifier();
        P.ReadBracedText();
    };
    // Reads a whole list, so that an element left open is found only after the ones before it have
    // been read: "{1}{2" fails at column 6.
    auto ListElements = [](Parser& P) {
        while (P.BeginCommand())
            P.ReadRestOfBlock();
    };
    struct Case
    {
        const char* Text;
        std::function<void(Parser&)> Read;
        long Code;
        long Line;
        long Column;
        const char* Title;
    };
    const Case Cases[] = {
        {"x{instance", Begin, 100, 1, 1, BraceExpected},
        {"{a}\n  }", [](Parser& P) { P.BeginCommand(); P.SkipBlock(); P.BeginCommand(); }, 100, 2, 2, BraceExpected},
        {"  x", OpenOrClose, 100, 1, 3, BraceExpected},
        {"", OpenOrClose, 100, 1, 1, BraceExpected},
        {"{setvar year\n 2003}", SetVar, 100, 2, 1, BraceExpected},
        {"{instance\n  9lives", CommandAndName, 101, 2, 2, IdentifierExpected},
        {"{instance", CommandAndName, 101, 1, 10, IdentifierExpected},
        {"{ {x}", CommandAndName, 101, 1, 3, IdentifierExpected},
        {"{a {b}", Braced, 99, 1, 7, EndOfStream},
        {"{comment {x}\n", SkipCommand, 99, 2, 0, EndOfStream},
        {"{1}{2", ListElements, 99, 1, 6, EndOfStream},
        {"  pump", GUID, 104, 1, 3, IDExpected},
        // A text that is not an id is reported at its "<", although the cursor has moved past it.
        {"\n <1234>", GUID, 104, 2, 1, IDExpected},
        {"<:1:2:zz:4:>", GUID, 104, 1, 1, IDExpected},
        {"<:1:2:3", GUID, 104, 1, 1, IDExpected},
        {"  <:0000000a:00000001:00000002:0000000Z:>", GUID, 104, 1, 3, IDExpected},
        {"<:0000000a:00000001:00000002:00000001}}}}}:>", GUID, 104, 1, 1, IDExpected},
        {"<: -1:0x2:+3:4>", GUID, 104, 1, 1, IDExpected},
        {"<: 0:0:0:1 this is not an id>", GUID, 104, 1, 1, IDExpected},
        {"<:123456789:2:3:4:>", GUID, 104, 1, 1, IDExpected},
    };
    for (const Case& C : Cases)
    {
        const CommandError Error = ErrorOf(C.Text, C.Read);
        EXPECT_EQ(Error.Code, C.Code) << C.Text;
        EXPECT_EQ(Error.Line, C.Line) << C.Text;
        EXPECT_EQ(Error.Column, C.Column) << C.Text;
        EXPECT_EQ(Error.Title, C.Title) << C.Text;
    }
}

// A byte 0 is refused wherever it stands, with its place: between commands, in names, ids and texts, in comments.
TEST(TAMCurleyBracketStreamParser, AZeroByteIsRefusedWhereItStands)
{
    // Between commands a zero byte must be told apart from the end of the stream, where
    // BeginCommand would return false and the loop would finish quietly.
    auto Commands = [](Parser& P) {
        while (P.BeginCommand())
            P.SkipBlock();
    };
    // Walks through every kind of token in turn, so the place of the zero byte in the text decides
    // which read meets it.
    auto Instance = [](Parser& P) {
        P.BeginCommand();
        P.ReadIdentifier();
        P.ReadIdentifier();
        P.ReadGUID();
        P.ReadBracedText();
    };
    const struct
    {
        // A std::string and not a char pointer, which would lose everything from the zero byte on.
        std::string Text;
        std::function<void(Parser&)> Read;
        long Line;
        long Column;
    } Cases[] = {
        {Bytes("\0"), Commands, 1, 1},
        {Bytes("{a}\0{b}"), Commands, 1, 4},
        {Bytes("{a}\n{comment x\0}"), Commands, 2, 10},
        {Bytes("{a\0}"), [](Parser& P) { P.ReadBracedText(); }, 1, 3},
        {Bytes("{in\0stance"), Instance, 1, 4},
        {Bytes("{instance t <:1:2\0:3:4:>"), Instance, 1, 18},
        {Bytes("{instance t <:1:2:3:4:> {x\n\n  \0}"), Instance, 3, 2},
    };
    for (const auto& Case : Cases)
    {
        const CommandError Error = ErrorOf(Case.Text, Case.Read);
        EXPECT_EQ(Error.Code, 143) << Case.Text;
        EXPECT_EQ(Error.Line, Case.Line) << Case.Text;
        // The position is that of the byte itself, even inside an id: the "<" of the sixth row
        // stands at column 13, but the error is reported at column 18.
        EXPECT_EQ(Error.Column, Case.Column) << Case.Text;
        EXPECT_EQ(Error.Title, "Command-Time Error 143: Unexpected byte 0 in command stream.") << Case.Text;
    }
}

TEST(TAMCurleyBracketStreamParser, ProgressIsTheShareOfTheStreamRead)
{
    // An empty stream has nothing to divide by and must still give a plain 0.
    EXPECT_EQ(Over("")->GetProgressFraction(), 0.0);

    // Longer than one read from the source, so that reading ahead does not show.
    const int Size = 10000;
    auto P = Over("{" + std::string(Size - 2, 'x') + "}");
    for (int Read = 1; Read <= Size; ++Read)
    {
        if (Read % 1000 == 0 or Read == 4096 or Read == 4097)
        {
            // The character under the cursor counts as read: at Read = 1000 the parser has
            // advanced 999 times, and the share is 1000 / 10000 = 0.1.
            EXPECT_DOUBLE_EQ(P->GetProgressFraction(), static_cast<double>(Read) / Size) << Read;
        }
        P->Advance();
    }
    // The last Advance moved past the final character, and the share stays at 1.
    EXPECT_DOUBLE_EQ(P->GetProgressFraction(), 1.0);
}

TEST(TAMCurleyBracketStreamParser, HostileInputEndsInAnErrorOrAResultNoLargerThanTheStream)
{
    // 1 << 20 is 1,048,576, used below as a text length, as a nesting depth and as a number of
    // digits.
    const int Huge = 1 << 20;
    const std::string Deep(Huge, '{');

    const std::string HugeText(Huge, 'v');
    EXPECT_EQ(Over("{" + HugeText + "}")->ReadBracedText().GetLength(), Huge);
    // Identifiers have no length limit of their own; only a character that cannot belong to one,
    // or the end of the stream, stops them.
    EXPECT_EQ(Over(HugeText + "{")->ReadIdentifier().GetLength(), Huge);

    // Over a million levels deep and properly closed: the depth must not exhaust the call stack,
    // and the whole must be skipped as a single command.
    auto Balanced = Over(Deep + std::string(Huge, '}'));
    EXPECT_TRUE(Balanced->BeginCommand());
    Balanced->SkipBlock();
    EXPECT_FALSE(Balanced->BeginCommand());

    EXPECT_EQ(ErrorOf(Deep, [](Parser& P) { P.ReadBracedText(); }).Code, 99);
    // An unclosed text is reported at the end of the stream, one column past its last character.
    EXPECT_EQ(ErrorOf(Deep, [](Parser& P) { P.ReadBracedText(); }).Column, Huge + 1);
    // The first pair is a complete command; the surplus closing brace after it stands where a new
    // command should open.
    EXPECT_EQ(ErrorOf("{}}}}", [](Parser& P) { while (P.BeginCommand()) P.SkipBlock(); }).Code, 100);
    // An endless field must be refused as an id and not overflow into some valid number.
    EXPECT_EQ(ErrorOf("<:" + std::string(Huge, '1'), [](Parser& P) { P.ReadGUID(); }).Code, 104);
}
