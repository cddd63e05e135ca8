// The scanner: token sequences of the lexeme rules of each start condition, the positions and spans it stamps,
// its errors with their positions, and lexemes of any length.
#include "language/compiler/TAM_LexScanner.h"
#include "language/compiler/TAM_YACTokens.h"
#include "tests/language/compiler/TAM_YACTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The tokens of Text, one word each (see TreeText), up to the end of the text.
std::vector<std::string> Tokens(const std::string& Text)
{
    // The scanner fills this object again on each call, so it is declared first and outlives the
    // scanner that refers to it.
    TAMParserValue Value;
    LexScanner Scanner(Text.c_str(), Value);
    std::vector<std::string> Words;
    // Token code 0 marks the end of the text. A lexical error leaves this loop as an exception
    // instead, and the words gathered so far are lost with it.
    while (Scanner.GetNextToken() != 0)
    {
        // The caller owns the node of each token. It is taken over here before the next call puts
        // another node in Value.
        std::unique_ptr<ASTNode> Node(Value.Node);
        // A token's node has no children yet: its word is its name.
        const std::string Text = TreeText(Node.get());
        // Cutting at the first "(" leaves just the name of an akInternal node. Constants and names
        // are of other kinds and must stay whole: the string 'a // (* b' would otherwise lose
        // everything from its "(" on.
        Words.push_back(Node->GetKind() == akInternal ? Text.substr(0, Text.find('(')) : Text);
    }
    return Words;
}

// Works like Tokens but keeps the numeric codes, which the words can't show: two tokens could
// share a word and still differ for the parser.
std::vector<int> TokenCodes(const std::string& Text)
{
    TAMParserValue Value;
    LexScanner Scanner(Text.c_str(), Value);
    std::vector<int> Codes;
    while (int Code = Scanner.GetNextToken())
    {
        // Nothing else frees the node, and the next call replaces the pointer.
        delete Value.Node;
        Codes.push_back(Code);
    }
    return Codes;
}

// Scans the whole text for the sake of the exception and drops the words. If nothing is raised,
// the ParseError comes back as it was constructed, so a test has to compare its fields to notice.
// Exceptions of other types pass through to the test framework.
ParseError ErrorOfScan(const std::string& Text)
{
    ParseError Error;
    try
    {
        Tokens(Text);
    }
    catch (const TAMCompilerErrorException& E)
    {
        Error.Code = E.GetErrorCode();
        Error.Line = E.GetLine();
        Error.Column = E.GetColumn();
        Error.Message = (E.GetTitle() + " " + E.GetMessage()).GetChars();
    }
    return Error;
}

using Words = std::vector<std::string>;

struct TokenCase
{
    const char* Text;
    // In the expected words "#" marks an integer constant, "~" a float constant and apostrophes a
    // string constant. Names stand as written, and keywords and operators appear under the name of
    // their node, so EvaluateIfPossible becomes "Evaluate If Possible".
    Words Expected;
};

// Some rows depend on how far a match reaches. In "1..5" the longest match takes "1." as a float
// and leaves ".5" as another, so no ".." is seen; the spaces in "1 .. 5" prevent that. "1e" has no
// exponent digits, so the scanner backs up to the integer 1 and reads e as a name. Between double
// quotes, a space separating two units counts as a multiplication, while spaces next to the quotes
// or around an operator yield nothing: " lb. " gives only lb between its two quote tokens.
const TokenCase TokenCases[] = {
    // Keywords in any letter case; longer names that begin with one are identifiers.
    {"begin BEGIN BeGiN beginning Begin_2", {"Begin", "Begin", "Begin", "beginning", "Begin_2"}},
    {"EvaluateIfPossible ToFloat oneof _x x1", {"Evaluate If Possible", "ToFloat", "OneOf", "_x", "x1"}},
    {"BaseUnits measures UnitPrefixes Synonyms Conversion",
     {"Base Units", "Measures", "Unit Prefixes", "Synonyms", "Conversion"}},
    // Numbers: longest match with backing up; the sign of a float written with a leading "." is its own.
    {"1..5", {"~1", "~0.5"}},
    {"1 .. 5", {"#1", "..", "#5"}},
    {"x-.5", {"x", "~-0.5"}},
    {"x - .5", {"x", "-", "~0.5"}},
    {"2147483647", {"#2147483647"}},
    {"1e3 1E+2 2.5e-1 1e 3.", {"~1000", "~100", "~0.25", "#1", "e", "~3"}},
    {"007 0.0", {"#7", "~0"}},
    // Operators and punctuation.
    {":= : ( ) , ; . ? + - * / ^ = <> > < >= <=",
     {"Assign", ":", "(", ")", ",", ";", ".", "Throw undefined expection", "+", "-", "*", "/", "^", "=", "<>", ">",
      "<", ">=", "<="}},
    {"a.b(c)", {"a", ".", "b", "(", "c", ")"}},
    // Strings: two apostrophes stand for one; two alone are the empty string.
    {"'it''s' '' 'a // (* b'", {"'it's'", "''", "'a // (* b'"}},
    // Comments: not nested, and a line comment may end the text.
    {"a (* b (* c *) d *) e", {"a", "d", "*", ")", "e"}},
    {"a (* * ** *) b", {"a", "b"}},
    {"a // b\nc // d", {"a", "c"}},
    {"a/b", {"a", "/", "b"}},
    // Unit operators.
    {"\"kg m / s^2\"",
     {"Unit Op", "kg", "Unit Mult", "m", "Unit Div", "s", "Unit Power", "#2", "Unit Op"}},
    {"\" lb. \"", {"Unit Op", "lb", "Unit Op"}},
    {"\"m per s\"", {"Unit Op", "m", "Unit Mult", "Unit Mult", "s", "Unit Op"}},
    {"\"m PER s\"", {"Unit Op", "m", "Unit Mult", "s", "Unit Op"}},
    {"\"Per s\"", {"Unit Op", "Unit Mult", "s", "Unit Op"}},
    {"\"newton-meter\"", {"Unit Op", "newton", "Unit Mult", "meter", "Unit Op"}},
    {"\"m * s\"", {"Unit Op", "m", "Unit Mult", "s", "Unit Op"}},
    {"\"sq ft squares cu m cup cubic\"",
     {"Unit Op", "Unit Square", "ft", "Unit Mult", "squares", "Unit Mult", "Unit Cube", "m", "Unit Mult", "cup",
      "Unit Mult", "Unit Cube", "Unit Op"}},
    {"\"( m ) ^ -2 $x\"", {"Unit Op", "(", "m", ")", "Unit Power", "#-2", "Unit Mult", "$x", "Unit Op"}},
    {"\"s-1\"", {"Unit Op", "s", "#-1", "Unit Op"}},
    {"\"\" x", {"Unit Op", "Unit Op", "x"}},
    // An unterminated string or unit operator simply ends the tokens.
    {"a 'bc", {"a"}},
    {"a \"m", {"a", "Unit Op", "m"}},
};

class TokenSequences : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(TokenSequences, FollowTheLexemeRules)
{
    // The text is added to the message because the generated test names carry only the index of
    // the row.
    EXPECT_EQ(Tokens(GetParam().Text), GetParam().Expected) << GetParam().Text;
}

// Each row becomes a test of its own, so one failing row doesn't hide those after it.
INSTANTIATE_TEST_SUITE_P(Rules, TokenSequences, ::testing::ValuesIn(TokenCases));

TEST(LexScanner, ReturnsTheTokenCodesOfTheGrammar)
{
    // Single characters such as "(" are their own token codes. Both quotes of a unit text give the
    // same code, and a unit name is an ordinary identifier. 2147483648.0 is one more than the
    // largest 32-bit integer, yet its ".0" makes it a float and so no range error arises.
    EXPECT_EQ(TokenCodes("begin x 1 2.0 'a' ( : \"m\" .. <> 2147483648.0"),
              (std::vector<int>{tokBegin, tokIdentifier, tokIntegerConstant, tokFloatConstant, tokStringConstant,
                                '(', ':', tokUnitQuote, tokIdentifier, tokUnitQuote, tokDotDot, tokNotEqual,
                                tokFloatConstant}));
}

TEST(LexScanner, StampsPositionsAndSpans)
{
    const char* Text = "ab\tcd\n  'x''y' := 12";
    TAMParserValue Value;
    LexScanner Scanner(Text, Value);
    struct Expected
    {
        // Line and Column count from 1. Start and End are offsets from 0 into the whole text, with
        // End just past the token, so "ab" spans 0 to 2.
        int Line, Column, Start, End;
    };
    // The second line begins at offset 6, so on it a column is the offset minus 5: ":=" at offset
    // 15 is in column 10. The string constant opens at offset 8, but its position and span cover
    // only the closing quote at offset 13.
    const Expected Positions[] = {
        {1, 1, 0, 2},    // ab
        {1, 4, 3, 5},    // cd: a tab is one column
        {2, 8, 13, 14},  // the string constant, at its closing quote
        {2, 10, 15, 17}, // :=
        {2, 13, 18, 20}, // 12
    };
    for (const Expected& E : Positions)
    {
        // An assertion that ends the test, since at the end of the text there is no node for the
        // lines below to read.
        ASSERT_NE(Scanner.GetNextToken(), 0);
        std::unique_ptr<ASTNode> Node(Value.Node);
        EXPECT_EQ(Node->GetLine(), E.Line);
        EXPECT_EQ(Node->GetColumn(), E.Column);
        EXPECT_EQ(Value.SourceStart, E.Start);
        EXPECT_EQ(Value.SourceEnd, E.End);
        int Line, Column;
        // The scanner's own current position has to agree with the one stamped on the node,
        // because errors may be placed by either.
        Scanner.GetCurrentPosition(Line, Column);
        EXPECT_EQ(Line, E.Line);
        EXPECT_EQ(Column, E.Column);
    }
    // The end, again and again; its position is just after the last character.
    EXPECT_EQ(Scanner.GetNextToken(), 0);
    // The node of the last token was already freed in the loop, so a pointer left over here would
    // invite a second delete.
    EXPECT_EQ(Value.Node, nullptr);
    EXPECT_EQ(Scanner.GetNextToken(), 0);
    int Line, Column;
    Scanner.GetCurrentPosition(Line, Column);
    EXPECT_EQ(Line, 2);
    // The text has 20 characters and its second line starts at offset 6, so the end is in column
    // 20 - 6 + 1 = 15.
    EXPECT_EQ(Column, 15);
}

TEST(LexScanner, TypesConstantsAndKeepsNamesAsWritten)
{
    TAMParserValue Value;
    LexScanner Scanner("MixedCase 42 0.1", Value);
    Scanner.GetNextToken();
    std::unique_ptr<ASTNode> Name(Value.Node);
    // Letter case is ignored only for telling keywords; the text of a name keeps it.
    EXPECT_EQ(Name->GetText(), HVString("MixedCase"));
    Scanner.GetNextToken();
    std::unique_ptr<ASTNode> Integer(Value.Node);
    EXPECT_TRUE(Integer->GetType() == IntegerTAMType);
    EXPECT_EQ(Integer->GetNumericValue(), 42);
    Scanner.GetNextToken();
    std::unique_ptr<ASTNode> Float(Value.Node);
    EXPECT_TRUE(Float->GetType() == FloatTAMType);
    EXPECT_EQ(Float->GetNumericValue(), static_cast<long double>(0.1f));   // stored in single precision
}

TEST(LexScanner, AcceptsFloatsUpToTheLargestSingle)
{
    TAMParserValue Value;
    // The second number is the negative limit written with a leading ".", so its minus sign
    // belongs to the token and no separate "-" comes first. The third is too small for a float and
    // becomes 0 without an error, unlike numbers that are too large.
    LexScanner Scanner("3.4028235e38 -.34028235e39 1.0e-50", Value);
    for (const float Expected : {FLT_MAX, -FLT_MAX, 0.0f})
    {
        ASSERT_EQ(Scanner.GetNextToken(), tokFloatConstant);
        std::unique_ptr<ASTNode> Float(Value.Node);
        EXPECT_EQ(Float->GetNumericValue(), static_cast<long double>(Expected));
    }
}

struct ScanErrorCase
{
    // A string that owns its characters, unlike the pointer in TokenCase, because some rows are
    // built by concatenation and a pointer into such a temporary would dangle.
    std::string Text;
    long Code;
    long Line;
    long Column;
};

const ScanErrorCase ScanErrorCases[] = {
    {"x 2147483648", 1, 1, 3},
    {"\"m^128\"", 1, 1, 4},
    {"\"m^-129\"", 1, 1, 4},
    {"a\n 'abc\n'", 2, 2, 6},
    {"a (* b\n c", 3, 2, 3},
    {"a # b", 7, 1, 3},
    {"{", 7, 1, 1},
    {"x\001", 7, 1, 2},
    {"caf\xe9", 7, 1, 4},
    {"\"m ; s\"", 7, 1, 4},
    {"\"m+\"", 7, 1, 3},
    {"\"m, s\"", 7, 1, 3},
    {"x := \"m\n\"", 31, 1, 8},
    {"\"m/ \n\"", 31, 1, 5},
    // Float constants beyond the float type's range, which would otherwise become infinite.
    {"x := 1.0e39", 144, 1, 6},
    {"y\n  1e400", 144, 2, 3},
    {"x-.5e39", 144, 1, 2},
    {"3.5e38", 144, 1, 1},
    // Numbers of thousands of digits are out of range where they stand.
    {"x :=\n  " + std::string(5000, '9'), 1, 2, 3},
    {"x := 1" + std::string(5000, '0') + ".0", 144, 1, 6},
    {"\"m^" + std::string(5000, '1') + "\"", 1, 1, 4},
    // Errors after long lexemes are placed by the columns those lexemes take.
    {std::string(5000, 'n') + " #", 7, 1, 5002},
    {"'" + std::string(5000, 's') + "\n", 2, 1, 5002},
    {"(* " + std::string(5000, 'c') + "\n", 3, 2, 1},
};

class ScanErrors : public ::testing::TestWithParam<ScanErrorCase>
{
};

TEST_P(ScanErrors, RaiseTheirNumberAtTheirPosition)
{
    const ScanErrorCase& Case = GetParam();
    const ParseError Error = ErrorOfScan(Case.Text);
    // Some rows are thousands of characters long, so the messages show only the first 40.
    EXPECT_EQ(Error.Code, Case.Code) << Case.Text.substr(0, 40);
    EXPECT_EQ(Error.Line, Case.Line) << Case.Text.substr(0, 40);
    EXPECT_EQ(Error.Column, Case.Column) << Case.Text.substr(0, 40);
}

INSTANTIATE_TEST_SUITE_P(Rules, ScanErrors, ::testing::ValuesIn(ScanErrorCases));

TEST(LexScanner, LexemesOfAnyLengthAreReadWhole)
{
    const std::string Name(5000, 'n');
    const std::string Long(5000, 'c');
    EXPECT_EQ(Tokens(std::string(600, ' ') + Name + " x"), (Words{Name, "x"}));
    EXPECT_EQ(Tokens("'" + Long + "'"), (Words{"'" + Long + "'"}));
    EXPECT_EQ(Tokens("// " + Long + "\nx"), (Words{"x"}));
    // Every star in the long run could begin the closing "*)", so the scanner has to go on past
    // each one that isn't followed by ")".
    EXPECT_EQ(Tokens("(* " + Long + std::string(3000, '*') + " *) y"), (Words{"y"}));
    EXPECT_EQ(Tokens("a" + std::string(5000, ' ') + "b" + std::string(5000, '\t')), (Words{"a", "b"}));
    // However many spaces separate two units, they make one multiplication.
    EXPECT_EQ(Tokens("\"m" + std::string(5000, ' ') + "s\""), (Words{"Unit Op", "m", "Unit Mult", "s", "Unit Op"}));
    // The value decides the range, not the number of digits: 57 leading zeros are harmless, while
    // 5000 nines are error 1.
    EXPECT_EQ(Tokens("0000000000000000000000000000000000000000000000000000000007"), (Words{"#7"}));
    // The digits alone are far beyond a float, but with the exponent the value is 1. The range can
    // therefore be judged only on the complete number.
    EXPECT_EQ(Tokens("1" + std::string(5000, '0') + "e-5000"), (Words{"~1"}));

    // A token after them stands at the line and column they end at.
    TAMParserValue Value;
    const std::string Text = "// " + Long + "\n" + Name + "   end";
    LexScanner Scanner(Text.c_str(), Value);
    ASSERT_EQ(Scanner.GetNextToken(), tokIdentifier);
    delete Value.Node;
    ASSERT_EQ(Scanner.GetNextToken(), tokEnd);
    std::unique_ptr<ASTNode> End(Value.Node);
    EXPECT_EQ(End->GetLine(), 2);
    EXPECT_EQ(End->GetColumn(), 5004);
    EXPECT_EQ(Value.SourceStart, static_cast<int>(Text.size()) - 3);
}

struct KeywordCase
{
    const char* Word;
    int Token;
};

// Words must be in lower case here: IsKeyword compares them exactly, and the test derives the
// other spellings from them.
const KeywordCase KeywordCases[] = {
    {"and", tokAnd},
    {"or", tokOr},
    {"not", tokNot},
    {"div", tokDiv},
    {"mod", tokMod},
    {"abs", tokAbs},
    {"round", tokRound},
    {"trunc", tokTrunc},
    {"floor", tokFloor},
    {"ceiling", tokCeiling},
    {"write", tokWrite},
    {"writeln", tokWriteln},
    {"begin", tokBegin},
    {"end", tokEnd},
    {"action", tokAction},
    {"procedure", tokProcedure},
    {"function", tokFunction},
    {"program", tokProgram},
    {"uses", tokUses},
    {"true", tokTrue},
    {"false", tokFalse},
    {"if", tokIf},
    {"elseif", tokElseIf},
    {"else", tokElse},
    {"of", tokOf},
    {"is", tokIs},
    {"in", tokIn},
    {"for", tokFor},
    {"to", tokTo},
    {"downto", tokDownto},
    {"do", tokDo},
    {"pred", tokPred},
    {"succ", tokSucc},
    {"min", tokMin},
    {"max", tokMax},
    {"case", tokCase},
    {"baseunits", tokBaseUnits},
    {"measures", tokMeasures},
    {"unitprefixes", tokUnitPrefixes},
    {"synonyms", tokSynonyms},
    {"conversion", tokConversion},
    {"var", tokVar},
    {"const", tokConst},
    {"type", tokType},
    {"integer", tokInteger},
    {"float", tokFloat},
    {"string", tokString},
    {"boolean", tokBoolean},
    {"sqr", tokSqr},
    {"sqrt", tokSqrt},
    {"cuberoot", tokCubeRoot},
    {"while", tokWhile},
    {"repeat", tokRepeat},
    {"until", tokUntil},
    {"return", tokReturn},
    {"oneof", tokOneOf},
    {"list", tokList},
    {"time", tokTime},
    {"date", tokDate},
    {"class", tokClass},
    {"slot", tokSlot},
    {"new", tokNew},
    {"classoption", tokClassOption},
    {"memberoption", tokMemberOption},
    {"typeof", tokTypeof},
    {"cast", tokCast},
    {"setslot", tokSetSlot},
    {"clearslot", tokClearSlot},
    {"resetslot", tokResetSlot},
    {"foreach", tokForEach},
    {"suchthat", tokSuchThat},
    {"evaluateifpossible", tokEvaluateIfPossible},
    {"tofloat", tokToFloat},
    {"try", tokTry},
    {"catch", tokCatch},
    {"throw", tokThrow},
    {"isdefined", tokIsDefined},
    {"copyinstance", tokCopyInstance},
    {"linkinstance", tokLinkInstance},
    {"tostring", tokToString},
};

// Case-sensitive, so it must be asked with the lower-case spelling.
bool IsKeyword(const std::string& Word)
{
    for (const KeywordCase& K : KeywordCases)
        if (Word == K.Word)
            return true;
    return false;
}

// The single token of Text: its code and, for a name, its text.
std::pair<int, std::string> OnlyToken(const std::string& Text)
{
    TAMParserValue Value;
    LexScanner Scanner(Text.c_str(), Value);
    const int Code = Scanner.GetNextToken();
    std::unique_ptr<ASTNode> Node(Value.Node);
    // The name is copied out while the node still lives; for other tokens it stays empty.
    const std::string Name = Code == tokIdentifier ? Node->GetText().GetChars() : "";
    // Guards against a word being split, such as "begin_" read as a keyword followed by a name,
    // which the first code alone might not reveal.
    EXPECT_EQ(Scanner.GetNextToken(), 0) << Text;
    return {Code, Name};
}

class Keywords : public ::testing::TestWithParam<KeywordCase>
{
};

TEST_P(Keywords, AreToldInAnyCaseAndNearMissesAreNames)
{
    const std::string Word = GetParam().Word;
    std::string Upper = Word, Mixed = Word;
    // Mixed gets capitals at the odd indexes, counted from 0: "begin" becomes "bEgIn".
    for (size_t i = 0; i < Word.size(); ++i)
    {
        Upper[i] = static_cast<char>(std::toupper(Word[i]));
        if (i % 2 == 1)
            Mixed[i] = Upper[i];
    }
    for (const std::string& Spelling : {Word, Upper, Mixed})
        EXPECT_EQ(OnlyToken(Spelling).first, GetParam().Token) << Spelling;

    // Names one character off: longer, shorter, or with a digit or "_" in place of a letter.
    std::vector<std::string> NearMisses = {Word + "x", Word + "_", Word + "0", "_" + Word, Mixed + "S",
                                           Word.substr(0, Word.size() - 1) + "_",
                                           Word.substr(0, Word.size() - 1) + "1"};
    // A shortened keyword may be a keyword itself, as "sqrt" without its last letter is "sqr", and
    // one of a single letter would leave no name at all. The fixed near misses above have no such
    // check, so a new keyword that equals another one plus "x" or "s" would make this test fail.
    if (Word.size() > 1 and not IsKeyword(Word.substr(0, Word.size() - 1)))
        NearMisses.push_back(Mixed.substr(0, Word.size() - 1));
    for (const std::string& Name : NearMisses)
        EXPECT_EQ(OnlyToken(Name), std::make_pair(int(tokIdentifier), Name));
}

INSTANTIATE_TEST_SUITE_P(All, Keywords, ::testing::ValuesIn(KeywordCases));

TEST(LexScanner, KeepsEveryNameAsWritten)
{
    // Names alike but for letter case or for characters beyond the first 8, 16 or 24; and enough different names
    // to outgrow any first size of a table of names.
    const std::string Long = "a_rather_long_name_of_24_";
    // Pairs that differ only in the case or presence of their last character, at lengths of eight
    // and nine, so that a comparison which stops early or ignores case would return the wrong
    // spelling.
    std::vector<std::string> Names = {"Total", "total", "TOTAL", "ToTaL", "Total_", "Total1",
                                      "Name8chr", "Name8chR", "Name8chrs", "Name9char", "Name9chaR"};
    for (const char* Suffix : {"", "x", "X", "yy", "long tail of it"})
        for (const std::string& Prefix : {Long.substr(0, 8), Long.substr(0, 16), Long.substr(0, 24), Long})
        {
            std::string Name = Prefix + Suffix;
            // Names are separated by spaces in the text, so a space inside a suffix would split
            // one name into several.
            for (char& Ch : Name)
                Ch = Ch == ' ' ? '_' : Ch;
            Names.push_back(Name);
        }
    // 7919 shares no factor with 100000, so the 5000 remainders all differ, and they come in
    // scattered order: n0, n7919, n15838 and, at i = 13, n2947.
    for (int i = 0; i < 5000; ++i)
        Names.push_back("n" + std::to_string(i * 7919 % 100000));
    std::string Text;
    for (const std::string& Name : Names)
        Text += Name + " ";
    // Twice, so that the second time every name is found among those already met.
    EXPECT_EQ(Tokens(Text + Text), [&] {
        // The text holds the list twice in a row, so the expected words are the list followed by
        // itself.
        Words Twice = Names;
        Twice.insert(Twice.end(), Names.begin(), Names.end());
        return Twice;
    }());
}

TEST(LexScanner, KeepsNamesAsWrittenBeyondTheNumberItRemembers)
{
    // The scanner remembers a bounded number of names (some tens of thousands); past it, names are still read.
    constexpr int NumNames = 70000;
    std::string Text;
    for (int i = 0; i < NumNames; ++i)
        Text += "n" + std::to_string(i) + " ";
    // Repeats the first and the last of the names, so that the lookup is tried at both ends of the
    // range.
    Text += "n0 n69999";
    TAMParserValue Value;
    LexScanner Scanner(Text.c_str(), Value);
    int Count = 0;
    // Any other token ends the loop as well, which the final count then reveals.
    while (Scanner.GetNextToken() == tokIdentifier)
    {
        std::unique_ptr<ASTNode> Node(Value.Node);
        // The last two tokens follow from the same formula: a count of 70000 gives 0 * 69999, so
        // n0, and 70001 gives n69999.
        const std::string Expected = "n" + std::to_string(Count < NumNames ? Count : (Count - NumNames) * 69999);
        ASSERT_EQ(std::string(Node->GetText().GetChars()), Expected);
        ++Count;
    }
    EXPECT_EQ(Count, NumNames + 2);
}

TEST(LexScanner, AcceptsEightBitCharactersInStringsAndComments)
{
    // The same kind of character outside strings and comments is error 7, as the row "caf\xe9" of
    // ScanErrorCases shows. A hexadecimal escape takes in every hex digit that follows it, so the
    // character after one must not be such a digit; "m" and the space are not.
    EXPECT_EQ(Tokens("'\xb5m' // \xb0\n(* \xe9 *) x"), (Words{"'\xb5m'", "x"}));
}
}
