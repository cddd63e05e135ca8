/*
 * Checks the error page that is built from a source text, an exception and an optional context:
 * how the source is split into lines, how a position is read out of the message, and how the lines
 * around it are shown with a marker above and below the faulty column. Most tests reduce the
 * generated markup to its paragraph texts, find a heading among them and compare the paragraphs at
 * fixed distances from it. The order and number of paragraphs are therefore part of what is
 * checked.
 */
#include "lib/documents/HVFO_ErrorDocument.h"

#include "ReportTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The paragraph texts (the content of their CDATA sections, or the bare text) of the document, in order.
std::vector<std::string> ParagraphTexts(const std::string& Document)
{
    std::vector<std::string> Texts;
    size_t Position = 0;
    while ((Position = Document.find("<hvfo_para", Position)) != std::string::npos)
    {
        // Searching for the bracket, instead of adding the length of the tag, allows for
        // attributes.
        const size_t Start = Document.find('>', Position) + 1;
        const size_t End = Document.find("</hvfo_para>", Start);
        std::string Text = Document.substr(Start, End - Start);
        while (not Text.empty() and Text.back() == '\n')
            Text.pop_back();
        while (not Text.empty() and Text.front() == '\n')
            Text.erase(0, 1);
        // The opening mark has 9 characters and the closing one 3, hence 12 in all: a section
        // around "ab" is 14 long and leaves 14 - 12 = 2 characters from position 9.
        if (Text.rfind("<![CDATA[", 0) == 0)
            Text = Text.substr(9, Text.size() - 12);
        Texts.push_back(Text);
        // The end tag does not match the search text because of its slash, so the next search
        // finds the next paragraph. Without an end tag, End is npos and the loop stops after
        // taking the rest of the document.
        Position = End;
    }
    return Texts;
}

// Each line is filled to Length with letters chosen by their position, so neighbouring filler
// letters differ and a column that is off by one is noticed. With its line feed a line takes
// Length + 1 characters, which the tests use to compute offsets. A line already as long as Length
// is left as it is.
std::string NumberedLines(int Count, int Length)
{
    std::string Text;
    for (int i = 1; i <= Count; ++i)
    {
        std::string Line = "line" + std::to_string(i);
        while (static_cast<int>(Line.size()) < Length)
            Line += static_cast<char>('a' + Line.size() % 26);
        Text += Line + "\n";
    }
    return Text;
}

// The position is part of the message text, and the error page has to read it back from there.
HVException ParserError(int Line, int Column)
{
    return HVException("Error reading document", ("Unexpected character. This error occurred at line " +
                                                  std::to_string(Line) + " and column " + std::to_string(Column))
                                                     .c_str());
}

std::string ErrorDocument(const std::string& Source, const HVException& Error, const char* Context = "")
{
    return HVFO_CreateErrorDocumentText(Source.c_str(), Error, Context).GetChars();
}

int IndexOf(const std::vector<std::string>& Texts, const std::string& Text)
{
    for (size_t i = 0; i < Texts.size(); ++i)
        if (Texts[i] == Text)
            return static_cast<int>(i);
    return -1;
}
} // namespace

TEST(HVFO_ErrorDocument, SplitsLinesAtLineFeeds)
{
    // A line feed separates lines and does not end them, so one at the end of the text leaves an
    // empty last line, and an empty text is one empty line. A carriage return at the end of a line
    // is dropped, even where no line feed follows.
    const struct
    {
        const char* Text;
        std::vector<std::string> Lines;
    } Cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n", {"a", ""}},
        {"a\n\nb\r", {"a", "", "b"}},
    };
    for (const auto& Case : Cases)
    {
        const HVArray<HVString> Lines = HVFO_SplitLines(Case.Text);
        ASSERT_EQ(Lines.GetLength(), static_cast<int>(Case.Lines.size())) << Case.Text;
        for (int i = 0; i < Lines.GetLength(); ++i)
            EXPECT_EQ(Lines[i], HVString(Case.Lines[i].c_str())) << Case.Text;
    }
}

TEST(HVFO_ErrorDocument, ReadsLineAndColumnFromTheMessage)
{
    const struct
    {
        const char* Message;
        int Line;
        int Column;
    } Cases[] = {
        {"This error occurred at line 12 and column 7", 12, 7},
        {"at line 3 and column 10 in the DTD", 3, 10},
        {"no position", 0, 0},
        {"stopped at line ", 0, 0},
        {"at line 4. and column x", 0, 0},
        {"at line 5 and column 9.", 5, 0},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(HVFO_GetErrorLineNumber(Case.Message), Case.Line) << Case.Message;
        EXPECT_EQ(HVFO_GetErrorColumnNumber(Case.Message), Case.Column) << Case.Message;
    }
}

TEST(HVFO_ErrorDocument, ShowsTheLinesAroundTheErrorWithTheColumnMarked)
{
    const std::string Source = NumberedLines(20, 30);
    const std::vector<std::string> Texts = ParagraphTexts(ErrorDocument(Source, ParserError(3, 10)));
    // The number is set right-aligned in 6 characters and 5 blanks follow, so the source text
    // starts at position 11. Each source line takes 30 characters and a line feed, hence the step
    // of 31.
    auto Shown = [&](int Line) { return (Line < 10 ? "     " : "    ") + std::to_string(Line) + "     " +
                                        Source.substr((Line - 1) * 31, 30); };
    EXPECT_EQ(Texts[0], "Error reading document");
    EXPECT_EQ(Texts[1], "Description Of Error");
    EXPECT_EQ(Texts[3], "Location Of Error");
    // Lines 1 to 8, with the marker lines around line 3.
    const std::string Bar = std::string(20, ' ') + "|";
    // Column 10 stands at 11 + 10 - 1 = 20, which is the number of blanks before the bar. The
    // label goes to the right of the upper bar, and the lower bar has none.
    const std::vector<std::string> Expected = {Shown(1), Shown(2), Bar + "  Error Location  ", Shown(3), Bar,
                                               Shown(4), Shown(5),  Shown(6), Shown(7), Shown(8),
                                               "Raw XML Document"};
    for (size_t i = 0; i < Expected.size(); ++i)
        EXPECT_EQ(Texts[4 + i], Expected[i]);
    // The bar stands above and below the tenth character of the line.
    EXPECT_EQ(Texts[7][20], Source[2 * 31 + 9]);
}

TEST(HVFO_ErrorDocument, CutsLongLinesSoTheColumnStaysInView)
{
    const std::string Source = NumberedLines(3, 200);
    const std::vector<std::string> Texts = ParagraphTexts(ErrorDocument(Source, ParserError(2, 120)));
    const int Marker = IndexOf(Texts, "Location Of Error") + 2;
    // S = 120 + 25 - 75 = 70 characters cut, E = 49: the label stands left of the bar, which is at 49 + 11 + 3.
    EXPECT_EQ(Texts[Marker], std::string(63 - 18, ' ') + "  Error Location  |");
    const std::string& Shown = Texts[Marker + 1];
    EXPECT_EQ(Shown.substr(0, 14), "     2     ...");
    EXPECT_EQ(Shown.substr(14), Source.substr(201 + 70, 130));
    EXPECT_EQ(Shown[63], Source[201 + 119]);
    EXPECT_EQ(Texts[Marker + 2], std::string(63, ' ') + "|");
}

TEST(HVFO_ErrorDocument, TheLastLineShowsTheFiveBeforeIt)
{
    const std::vector<std::string> Texts = ParagraphTexts(ErrorDocument("a\nb\nc\nd\ne\nf\ng\nh", ParserError(8, 1)));
    const int Location = IndexOf(Texts, "Location Of Error");
    EXPECT_EQ(Texts[Location + 1], "     3     c");
    EXPECT_EQ(Texts[Location + 6], std::string(11, ' ') + "|  Error Location  ");
    EXPECT_EQ(Texts[Location + 7], "     8     h");
    EXPECT_EQ(Texts[Location + 9], "Raw XML Document");
}

TEST(HVFO_ErrorDocument, WithoutPositionShowsTheFirstLinesUnmarked)
{
    const HVException Error("Error reading document", "The document is empty.");
    const std::vector<std::string> Texts = ParagraphTexts(ErrorDocument(NumberedLines(9, 5), Error));
    const int Location = IndexOf(Texts, "Location Of Error");
    ASSERT_GE(Location, 0);
    EXPECT_EQ(Texts[Location + 1], "     1     line1");
    EXPECT_EQ(Texts[Location + 5], "     5     line5");
    EXPECT_EQ(Texts[Location + 6], "Raw XML Document");
}

TEST(HVFO_ErrorDocument, AColumnBeyondTheLineIsMarkedAtItsEnd)
{
    const std::vector<std::string> Texts = ParagraphTexts(ErrorDocument("abc\n", ParserError(1, 2000000000)));
    const int Location = IndexOf(Texts, "Location Of Error");
    // The text abc fills positions 11 to 13, so the bar is held at 14, right behind it.
    EXPECT_EQ(Texts[Location + 1], std::string(14, ' ') + "|  Error Location  ");
}

TEST(HVFO_ErrorDocument, PositionsFarOutsideTheSourceShowNoLocation)
{
    // Adding following lines to the largest 32-bit int would overflow, which makes it a good test
    // value. A negative line is treated differently from an unknown one, which still shows the
    // first lines.
    for (const char* Message : {"at line 2147483647 and column 2147483647", "at line -2147483647 and column -5"})
    {
        const std::vector<std::string> Texts = ParagraphTexts(ErrorDocument("a\nb", HVException("Error", Message)));
        EXPECT_EQ(IndexOf(Texts, "Location Of Error"), -1) << Message;
        // The raw source is still written to its end.
        EXPECT_EQ(Texts.back(), "b") << Message;
    }
}

TEST(HVFO_ErrorDocument, RawSourceIsCutIntoPiecesOf110Characters)
{
    const std::string Long(250, 'x');
    const std::vector<std::string> Texts =
        ParagraphTexts(ErrorDocument("first\n\n" + Long, HVException("Error", "")));
    const int Raw = IndexOf(Texts, "Raw XML Document");
    // The heading is followed by five paragraphs: first, the empty line, and 250 characters as 110
    // + 110 + 30.
    ASSERT_EQ(static_cast<int>(Texts.size()), Raw + 6);
    EXPECT_EQ(Texts[Raw + 1], "first");
    EXPECT_EQ(Texts[Raw + 2], "");
    EXPECT_EQ(Texts[Raw + 3], std::string(110, 'x'));
    EXPECT_EQ(Texts[Raw + 4], std::string(110, 'x'));
    EXPECT_EQ(Texts[Raw + 5], std::string(30, 'x'));
}

TEST(HVFO_ErrorDocument, ContextParagraphOnlyWhenGiven)
{
    const HVException Error("Report error", "Broken.");
    const std::vector<std::string> Without = ParagraphTexts(ErrorDocument("x", Error));
    const std::vector<std::string> With = ParagraphTexts(ErrorDocument("x", Error, "Please report this."));
    // An empty context adds no paragraph, so the description comes right after the title.
    EXPECT_EQ(Without[1], "Description Of Error");
    EXPECT_EQ(With[1], "Please report this.");
    EXPECT_EQ(With[2], "Description Of Error");
    EXPECT_EQ(With.size(), Without.size() + 1);
}

TEST(HVFO_ErrorDocument, SectionTerminatorsInTextsDoNotEndTheirSections)
{
    const std::string Document = ErrorDocument("<a>]]></a>", HVException("Bad ]]> title", "x"));
    // A CDATA section ends at the first terminator, so the text is divided after the two brackets
    // and goes on in a second section.
    EXPECT_NE(Document.find("<![CDATA[Bad ]]]]><![CDATA[> title]]>"), std::string::npos);
    EXPECT_NE(Document.find("<hvfo_para><![CDATA[<a>]]]]><![CDATA[></a>]]></hvfo_para>"), std::string::npos);
    EXPECT_EQ(Document.rfind("<?xml version='1.0'?>\n<hvfo_document>\n<hvfo_section>\n<hvfo_blockstream>\n", 0), 0u);
    // The document reads, and the texts come back whole.
    const HVXML_Tree Tree = ReadUnvalidated(Document.substr(Document.find("<hvfo_document>")));
    const HVXML_NodeSequence Paragraphs = Tree.GetRootNode()->SelectDescendants(1, "hvfo_para");
    ASSERT_GT(Paragraphs.GetNumNodes(), 0);
    // The two sections come back as one text; the line breaks around them belong to the value of
    // the paragraph.
    EXPECT_EQ(Paragraphs[0]->GetValue(), HVString("\nBad ]]> title\n"));
    const std::string End = "</hvfo_blockgroup>\n</hvfo_blockstream>\n</hvfo_section>\n</hvfo_document>\n";
    EXPECT_EQ(Document.substr(Document.size() - End.size()), End);
}

TEST(HVFO_ErrorDocument, TheErrorImageIsReadOnceAndShared)
{
    const HVIMG_Image First = HVFO_GetErrorImage();
    EXPECT_EQ(First.GetWidth(), 14);
    EXPECT_EQ(First.GetHeight(), 16);
    // Both calls must give images that compare equal.
    EXPECT_TRUE(First == HVFO_GetErrorImage());
}
