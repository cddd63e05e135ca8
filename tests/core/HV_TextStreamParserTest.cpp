#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_TextStreamParser.h"
#include "lib/core/HV_URI.h"
#include "tests/core/FailedAssertion.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Parser = HVAbstractTextStreamParser;
using Mark = HVAbstractTextStreamParser::MarkType;

// Reads from the position to the end of the text.
std::string ReadToEnd(Parser& P)
{
    std::string Text;
    while (not P.IsAtEnd())
    {
        Text += P.GetCurrentChar();
        P.Advance();
    }
    return Text;
}

// The whole logical text, read from Start; the position is left where it was.
std::string LogicalText(Parser& P, const Mark& Start)
{
    const Mark Saved = P.GetMark();
    P.MoveToMark(Start);
    std::string Text = ReadToEnd(P);
    P.MoveToMark(Saved);
    return Text;
}

void AdvanceBy(Parser& P, int N)
{
    for (int i = 0; i < N; ++i)
        P.Advance();
}

// Title and message of the error Run throws.
template <class Action>
std::pair<std::string, std::string> ErrorOf(Action&& Run)
{
    try
    {
        Run();
    }
    catch (const HVException& E)
    {
        return {E.GetTitle().GetChars(), E.GetMessage().GetChars()};
    }
    ADD_FAILURE() << "no error";
    return {};
}

std::pair<int, int> LineAndColumn(const Parser& P, const Mark& Where)
{
    int Line = 0;
    int Column = 0;
    P.GetLineAndColumn(Where, Line, Column);
    return {Line, Column};
}

// A parser that names what it reads in its errors and places them where it chooses.
class ContextParser : public Parser
{
public:
    using Parser::Parser;
    using Parser::SetContextText;
    using Parser::SetErrorMark;
};

} // namespace

TEST(HVAbstractTextStreamParser, LinesAndColumnsCountBytesOfTheSource)
{
    Parser LF("ab\ncd", "", Parser::NoProgressTask);
    AdvanceBy(LF, 4);
    EXPECT_EQ(LF.GetCurrentChar(), 'd');
    EXPECT_EQ(LineAndColumn(LF, LF.GetMark()), std::make_pair(2, 2));

    Parser CRLF("ab\r\ncd", "", 0);
    const Mark Start = CRLF.GetMark();
    AdvanceBy(CRLF, 2);
    EXPECT_EQ(LineAndColumn(CRLF, CRLF.GetMark()), std::make_pair(1, 3));   // the carriage return
    AdvanceBy(CRLF, 3);
    EXPECT_EQ(CRLF.GetCurrentChar(), 'd');
    EXPECT_EQ(LineAndColumn(CRLF, CRLF.GetMark()), std::make_pair(2, 2));
    EXPECT_EQ(LineAndColumn(CRLF, Start), std::make_pair(1, 1));

    EXPECT_EQ(FailedAssertion([&] { LineAndColumn(CRLF, Mark()); }), "not TargetMark.IsNull()");
}

TEST(HVAbstractTextStreamParser, AdvancingPastTheEndIsAnErrorInTheFixedWording)
{
    Parser P("ab\nc", "", 0);
    AdvanceBy(P, 4);
    EXPECT_TRUE(P.IsAtEnd());
    const auto Error = ErrorOf([&] { P.Advance(); });
    EXPECT_EQ(Error.first, "Error reading internal data");
    EXPECT_EQ(Error.second, "Unexpected end of file\n\nThis error occurred at line 2 and column 2 while reading "
                            "internal data.");
    EXPECT_EQ(FailedAssertion([&] { P.GetCurrentChar(); }), "not IsAtEnd()");

    Parser Empty("", "reading nothing", 0);
    EXPECT_TRUE(Empty.IsAtEnd());
    EXPECT_EQ(ErrorOf([&] { Empty.Advance(); }).first, "Error reading nothing");
}

TEST(HVAbstractTextStreamParser, ErrorsNameTheirPlaceActivityAndContext)
{
    ContextParser P("one\ntwo three", "reading the test text", 0);
    const Mark AtO = P.GetMark();
    AdvanceBy(P, 7);   // at the blank after "two"
    EXPECT_EQ(ErrorOf([&] { P.ThrowError("Bad thing."); }).second,
              "Bad thing.\n\nThis error occurred at line 2 and column 4 while reading the test text.");
    EXPECT_EQ(ErrorOf([&] { P.ThrowErrorAt("At the position.", Mark()); }).second,
              "At the position.\n\nThis error occurred at line 2 and column 4 while reading the test text.");

    P.SetErrorMark(AtO);
    P.SetContextText("in the test");
    const auto Error = ErrorOf([&] { P.ThrowError("Bad thing."); });
    EXPECT_EQ(Error.first, "Error reading the test text");
    EXPECT_EQ(Error.second,
              "Bad thing.\n\nThis error occurred at line 1 and column 1 while reading the test text.\nin the test\n");
}

TEST(HVAbstractTextStreamParser, ReplacedTextIsReadNextOrSkipped)
{
    Parser P("Hello &name; bye", "", 0);
    const Mark Start = P.GetMark();
    AdvanceBy(P, 6);
    const Mark Reference = P.GetMark();
    AdvanceBy(P, 6);
    EXPECT_EQ(P.GetCurrentChar(), ' ');
    EXPECT_EQ(P.ReplaceText(Reference, P.GetMark(), "World", "", caStartOfNewText), 5);
    EXPECT_EQ(ReadToEnd(P), "World bye");
    EXPECT_EQ(LogicalText(P, Start), "Hello World bye");

    Parser Skip("a&#65;b", "", 0);
    Mark From = Skip.GetMark();
    Parser::MoveForward(From, 1);
    Mark To = From;
    Parser::MoveForward(To, 5);
    Skip.ReplaceText(From, To, "A", "", caAfterNewText);
    EXPECT_EQ(ReadToEnd(Skip), "b");

    // The position is left alone: it was before the replaced range.
    Parser Stay("xyz", "", 0);
    Mark Y = Stay.GetMark();
    Parser::MoveForward(Y, 1);
    Mark Z = Y;
    Parser::MoveForward(Z, 1);
    Stay.ReplaceText(Y, Z, "YY", "", caCurrentPosition);
    EXPECT_EQ(ReadToEnd(Stay), "xYYz");
}

TEST(HVAbstractTextStreamParser, InsertingAndDeleting)
{
    Parser P("abc", "", 0);
    const Mark Start = P.GetMark();
    Mark B = Start;
    Parser::MoveForward(B, 1);
    P.ReplaceText(B, B, "123", "", caCurrentPosition);
    EXPECT_EQ(LogicalText(P, Start), "a123bc");

    // Marks at the end of one section and at the start of the next name one place: deleting between them
    // changes nothing, not even the position.
    Mark EndOfA = Start;
    Parser::MoveForward(EndOfA, 1);
    EndOfA.CharP = EndOfA.SectionP->Prev->EndP;
    EndOfA.SectionP = EndOfA.SectionP->Prev;
    Mark StartOf123 = Start;
    Parser::MoveForward(StartOf123, 1);
    EXPECT_NE(EndOfA.SectionP, StartOf123.SectionP);
    EXPECT_TRUE(Parser::IsAtMark(EndOfA, StartOf123));
    AdvanceBy(P, 3);
    const Mark Before = P.GetMark();
    P.DeleteText(EndOfA, StartOf123);
    EXPECT_TRUE(Parser::IsAtMark(P.GetMark(), Before));
    EXPECT_EQ(LogicalText(P, Start), "a123bc");

    // Deleting across sections.
    Mark From = Start;
    Parser::MoveForward(From, 2);
    Mark To = From;
    Parser::MoveForward(To, 3);
    P.DeleteText(From, To);
    EXPECT_EQ(LogicalText(P, Start), "a1c");
    EXPECT_EQ(ReadToEnd(P), "c");
}

TEST(HVAbstractTextStreamParser, MarksStayValidAcrossSplices)
{
    Parser P("0123456789", "", 0);
    const Mark Start = P.GetMark();
    Mark Three = Start;
    Parser::MoveForward(Three, 3);
    Mark Six = Start;
    Parser::MoveForward(Six, 6);
    P.ReplaceText(Three, Six, "abcd", "", caStartOfNewText);   // 012abcd6789
    EXPECT_EQ(LogicalText(P, Start), "012abcd6789");

    // Moving and counting across sections, both ways.
    Mark M = Start;
    Parser::MoveForward(M, 5);
    EXPECT_EQ(P.GetText(Start, M), "012ab");
    Mark End = Start;
    Parser::MoveForward(End, 11);
    EXPECT_EQ(P.GetText(M, End), "cd6789");
    EXPECT_EQ(Parser::CountCharactersSince(End, Start), 11);
    EXPECT_EQ(Parser::CountCharactersSince(Start, End), -11);
    EXPECT_EQ(Parser::CountCharactersSince(M, M), 0);
    Parser::MoveBackward(End, 6);
    EXPECT_TRUE(Parser::IsAtMark(End, M));
    Parser::MoveForward(End, -5);
    EXPECT_TRUE(Parser::IsAtMark(End, Start));

    // A second splice inside the first: marks outside it read the same text as before.
    Mark B = Start;
    Parser::MoveForward(B, 4);
    Mark C = B;
    Parser::MoveForward(C, 1);
    Mark TheEnd = Start;
    Parser::MoveForward(TheEnd, 11);
    P.ReplaceText(B, C, "BB", "", caCurrentPosition);   // 012aBBcd6789
    EXPECT_EQ(LogicalText(P, Start), "012aBBcd6789");
    EXPECT_EQ(P.GetText(Start, B), "012a");
    EXPECT_EQ(P.GetText(B, TheEnd), "BBcd6789");
    EXPECT_EQ(Parser::CountCharactersSince(TheEnd, Start), 12);
    EXPECT_EQ(Parser::CountCharactersSince(TheEnd, B), 8);

    EXPECT_EQ(FailedAssertion([&] { P.GetText(M, Start); }), "StartMark.SectionP");
    Mark Past = Start;
    EXPECT_EQ(FailedAssertion([&] { Parser::MoveForward(Past, 13); }), "SectionP");
    EXPECT_EQ(FailedAssertion([&] { Parser::MoveBackward(Past, 1); }), "SectionP");
    Mark One = Start;
    Parser::MoveForward(One, 1);
    EXPECT_EQ(FailedAssertion([&] { P.GetText(One, Start); }), "ElementLength >= 0");
}

TEST(HVAbstractTextStreamParser, ErrorsInSplicedTextNameItsOwnLineColumnAndActivity)
{
    Parser P("line one\n&entity; and more", "reading the document", 0);
    AdvanceBy(P, 9);
    Mark From = P.GetMark();
    Mark To = From;
    Parser::MoveForward(To, 8);
    P.ReplaceText(From, To, "x\nyz", "parsing entity 'entity'", caStartOfNewText);
    AdvanceBy(P, 3);
    EXPECT_EQ(P.GetCurrentChar(), 'z');
    auto Error = ErrorOf([&] { P.ThrowError("Bad character."); });
    EXPECT_EQ(Error.first, "Error parsing entity 'entity'");
    EXPECT_EQ(Error.second,
              "Bad character.\n\nThis error occurred at line 2 and column 2 while parsing entity 'entity'.");

    // Past the splice the document's own lines and columns count again, the cut-out text included.
    AdvanceBy(P, 2);
    EXPECT_EQ(P.GetCurrentChar(), 'a');
    EXPECT_EQ(LineAndColumn(P, P.GetMark()), std::make_pair(2, 10));
    EXPECT_EQ(ErrorOf([&] { P.ThrowError("x"); }).first, "Error reading the document");

    // Spliced text without an activity of its own.
    Mark Here = P.GetMark();
    P.ReplaceText(Here, Here, "?", "", caStartOfNewText);
    EXPECT_EQ(ErrorOf([&] { P.ThrowError("x"); }).second,
              "x\n\nThis error occurred at line 1 and column 1 while reading internal data.");
}

TEST(HVAbstractTextStreamParser, FilesAreReadWholeOrInPlace)
{
    HVTemporaryFile Small("parser_small");
    Small.WriteAll("small\nfile");
    Parser SmallParser(HVFileName(Small.GetName()), "", 0);
    EXPECT_EQ(ReadToEnd(SmallParser), "small\nfile");
    EXPECT_EQ(ErrorOf([&] { SmallParser.Advance(); }).first, "Error reading " + std::string(Small.GetPath()));

    // Large enough to be parsed in place: the mapped bytes have nothing readable after the last one.
    HVTemporaryFile Large("parser_large");
    std::string Text;
    for (int Line = 0; Line < 1000; ++Line)
        Text += "line " + std::to_string(Line) + "\n";
    Text += "end";
    ASSERT_GT(Text.size(), 8000u);
    Large.WriteAll(Text);
    {
        Parser LargeParser(HVFileName(Large.GetName()), "reading the large file", 0);
        const Mark Start = LargeParser.GetMark();
        EXPECT_EQ(ReadToEnd(LargeParser), Text);
        EXPECT_EQ(LargeParser.GetText(Start, LargeParser.GetMark()), Text.c_str());
        EXPECT_EQ(ErrorOf([&] { LargeParser.Advance(); }).second,
                  "Unexpected end of file\n\nThis error occurred at line 1001 and column 4 while reading the large "
                  "file.");
    }

    HVTemporaryFile Missing("parser_missing");
    EXPECT_THROW(Parser(HVFileName(Missing.GetName()), "", 0), HVException);
}

// A file read progressively, over many of its blocks, reads as the same text with the same lines and columns as
// the file mapped whole, while the text behind the position is released and spliced text comes and goes.
TEST(HVAbstractTextStreamParser, FilesReadProgressivelyReadAsTheyAreWhileTextBehindIsReleased)
{
    HVTemporaryFile File("parser_progressive");
    std::string Text;
    // Long lines, so that pieces of the file often begin and end within one.
    for (int Line = 1; Text.size() < 300000; ++Line)
        Text += "line " + std::to_string(Line) + " " + std::string(static_cast<size_t>(100 + Line % 97), 'a' + Line % 26) +
                (Line % 7 ? "\n" : " &ref; and more\n");
    Text += "end";
    File.WriteAll(Text);
    const std::string Spliced = "<\nspliced\n>";

    Parser P(HVFileName(File.GetName()), "reading the file", Parser::ReadsFilesProgressively);
    std::string Read;
    std::string SinceRelease;
    Mark Released = P.GetMark();
    int Line = 1;          // where the position is in the file, spliced text aside
    int Column = 1;
    int SplicedLeft = 0;   // characters of spliced text still ahead
    int NumRead = 0;
    int NumWrongPlaces = 0;
    int NumWrongTexts = 0;
    while (not P.IsAtEnd())
    {
        const char Ch = P.GetCurrentChar();
        if (SplicedLeft == 0 and Ch == '&')
        {
            Mark After = P.GetMark();
            Parser::MoveForward(After, 5);
            P.ReplaceText(P.GetMark(), After, Spliced.c_str(), "splicing", caStartOfNewText);
            SplicedLeft = static_cast<int>(Spliced.size());
            Column += 5;   // the reference is cut out, but its characters still count
            continue;
        }
        if (SplicedLeft == 0 and NumRead % 3 == 0 and LineAndColumn(P, P.GetMark()) != std::make_pair(Line, Column))
            ++NumWrongPlaces;
        // Every so often, within lines and spliced text too, the text since the last release is taken whole
        // (it may run from one block into the next), and everything behind the position is released.
        if (++NumRead % 13 == 0)
        {
            if (P.GetText(Released, P.GetMark()) != SinceRelease.c_str())
                ++NumWrongTexts;
            P.ReleaseTextBefore(P.GetMark());
            Released = P.GetMark();
            SinceRelease.clear();
        }
        Read += Ch;
        SinceRelease += Ch;
        P.Advance();
        if (SplicedLeft > 0)
            --SplicedLeft;
        else if (Ch == '\n')
        {
            ++Line;
            Column = 1;
        }
        else
            ++Column;
    }
    std::string Expected = Text;
    for (size_t At; (At = Expected.find("&ref;")) != std::string::npos;)
        Expected.replace(At, 5, Spliced);
    EXPECT_EQ(Read, Expected);
    EXPECT_EQ(NumWrongPlaces, 0);
    EXPECT_EQ(NumWrongTexts, 0);
    EXPECT_EQ(ErrorOf([&] { P.Advance(); }).second,
              "Unexpected end of file\n\nThis error occurred at line " + std::to_string(Line) + " and column " +
                  std::to_string(Column) + " while reading the file.");
    EXPECT_GT(Line, 1500);

    // An error inside spliced text names the spliced text, as ever.
    Parser Again(HVFileName(File.GetName()), "reading the file", Parser::ReadsFilesProgressively);
    while (Again.GetCurrentChar() != '&')
        Again.Advance();
    Mark After = Again.GetMark();
    Parser::MoveForward(After, 5);
    Again.ReplaceText(Again.GetMark(), After, Spliced.c_str(), "splicing", caStartOfNewText);
    AdvanceBy(Again, 3);
    EXPECT_EQ(ErrorOf([&] { Again.ThrowError("x"); }).second,
              "x\n\nThis error occurred at line 2 and column 2 while splicing.");
}

TEST(HVAbstractTextStreamParser, URIsAreOpenedAtConstruction)
{
    const HVAbsoluteURI URI("intres:HV_URI_TestText", 0);
    Parser P(URI, "", 0);
    AdvanceBy(P, 11);
    EXPECT_EQ(ReadToEnd(P), "second line");
    EXPECT_EQ(ErrorOf([&] { P.Advance(); }).second,
              "Unexpected end of file\n\nThis error occurred at line 2 and column 12 while reading "
              "intres:HV_URI_TestText.");

    EXPECT_THROW(Parser(HVAbsoluteURI("other:x", 0), "", 0), HVException);
}
