// Reports on their way to the screen: report XML through the report stylesheet, read against the formatted-document
// DTD, laid out into A4 pages and drawn on a memory device context with the system's fonts.
#include "lib/documents/HVFO_DocumentRenderer.h"

#include "lib/core/HV_Win32.h"
#include "lib/documents/HVFO_ErrorDocument.h"
#include "lib/documents/HVFO_RenderObject_Img.h"
#include "lib/documents/HVFO_RenderObject_Text.h"
#include "lib/documents/HVFO_RenderObject_Text_PageRefFixup.h"
#include "lib/documents/HVRPT_ReportDocument.h"
#include "lib/graphics/HVIMG_Image.h"
#include "lib/graphics/HVPIC_DeviceContextCanvas.h"

#include "HVFO_LayoutTestSupport.h"
#include "ReportTestSupport.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr double A4Width = 210;
constexpr double A4Height = 297;
constexpr double Margin = 20;

// An A4 page at 96 dots per inch in a memory bitmap, with a canvas over it in millimetres.
class MemoryPageCanvas
{
public:
    MemoryPageCanvas() : Image(794, 1123, 24), DC(CreateCompatibleDC(nullptr))
    {
        Before = SelectObject(DC, Image.GetBitmapHandle());
        Canvas = std::make_unique<HVPICDeviceContextCanvas>(DC, HVRectangleInt32(0, 0, 794, 1123),
                                                            HVPICCanvas::dkMemoryBitmap,
                                                            HVPoint2DDouble(A4Width, A4Height));
        Canvas->SetBackingImage(&Image);
        Canvas->Initialize();
    }
    MemoryPageCanvas(const MemoryPageCanvas&) = delete;
    MemoryPageCanvas& operator=(const MemoryPageCanvas&) = delete;
    ~MemoryPageCanvas()
    {
        Canvas.reset();
        SelectObject(DC, Before);
        DeleteDC(DC);
    }

    HVPICCanvas& Get() { return *Canvas; }
    // Pixels that are not white.
    int CountInk() const
    {
        int Count = 0;
        for (int Y = 0; Y < Image.GetHeight(); ++Y)
        {
            const unsigned char* Row = Image.GetRow(Y);
            for (int X = 0; X < 3 * Image.GetWidth(); ++X)
                Count += Row[X] != 0xFF;
        }
        return Count;
    }

private:
    HVIMG_Image Image;
    HDC DC;
    HGDIOBJ Before = nullptr;
    std::unique_ptr<HVPICDeviceContextCanvas> Canvas;
};

HVFO_Document FormatReport(const std::string& Report, const HVRPT_FormattingStylesheetOptions& Options)
{
    const std::string Formatted = TransformReport(Report, Options);
    HVXML_Reader Reader(HVString(Formatted.c_str()), HVString());
    Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
    HVFO_Document Document;
    Document.SetTitle("Emission Study");
    Document.SetXMLTree(Reader.Read());
    return Document;
}

template <class T>
std::vector<std::pair<const T*, HVRectangleDouble>> RenderObjectsOfPage(const HVFO_Page& Page)
{
    std::vector<std::pair<const T*, HVRectangleDouble>> Found;
    for (const HVFO_ContentArea* Area = Page.GetFirstTopLevelArea(); Area; Area = Area->NextSibling)
        CollectRenderObjects(*Area, 0, 0, Found);
    return Found;
}

// The words of the lowest line of a page: its footer.
std::set<std::string> LowestLine(const HVFO_Page& Page)
{
    std::vector<PageWord> Words = WordsOfPage(Page);
    double Lowest = 1e9;
    for (const PageWord& Word : Words)
        if (not Word.Text.empty())
            Lowest = std::min(Lowest, Word.Y);
    std::set<std::string> Line;
    for (const PageWord& Word : Words)
        if (std::fabs(Word.Y - Lowest) < 1)
            Line.insert(Word.Text);
    return Line;
}

class ImageSizes : public HVPICCanvasHook
{
public:
    void OnDrawImage(const HVIMG_Image& Image, HVPoint2DDouble, HVPoint2DDouble) override
    {
        Sizes.insert({Image.GetWidth(), Image.GetHeight()});
    }
    std::set<std::pair<int, int>> Sizes;
};

std::string TableRows(int Count)
{
    std::string Rows = "<table><tableheader><tablecolumnheader>Item</tablecolumnheader>"
                       "<tablecolumnheader horzjust='right'>Load</tablecolumnheader></tableheader>";
    for (int i = 1; i <= Count; ++i)
        Rows += "<tablerow><tablecell>Row" + std::to_string(i) + "</tablecell><tablecell>" + std::to_string(i * 7) +
                "</tablecell></tablerow>";
    return Rows + "</table>";
}
} // namespace

TEST(HVFO_ReportLayout, AReportComesOutAsNumberedPagesWithItsContentsResolved)
{
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetNumberSections(true);
    Options.SetNumberCaptions(true);
    Options.SetTableOfContents(true);
    Options.SetPageHeadersAndFooters(true);
    const HVFO_Document Document = FormatReport(FullReport(TableRows(80)), Options);

    MemoryPageCanvas Canvas;
    HVFO_DocumentRenderer Renderer(Document);
    Renderer.SetPageMargins(Margin, Margin, Margin, Margin);
    Renderer.Repaginate(Canvas.Get(), A4Width, A4Height);
    ASSERT_FALSE(Renderer.HasFormattingFailed());
    const HVFO_FormattedDocument& Pages = Renderer.GetFormattedDocument();
    const int NumPages = Renderer.GetNumPages();
    // One page of contents in Roman numerals, then the report, its long table running over pages.
    ASSERT_GE(NumPages, 4);
    EXPECT_EQ(LowestLine(*Pages.GetPage(0)).count("i"), 1u);
    EXPECT_NE(TextOfPage(*Pages.GetPage(0)).find("Table of Contents"), std::string::npos);

    std::map<std::string, int> Occurrences;
    std::vector<std::string> PageTexts;
    for (int i = 0; i < NumPages; ++i)
    {
        PageTexts.push_back(TextOfPage(*Pages.GetPage(i)));
        for (const PageWord& Word : WordsOfPage(*Pages.GetPage(i)))
            ++Occurrences[Word.Text];
        // The report's pages count from 1 in their footers.
        if (i >= 1)
        {
            EXPECT_EQ(LowestLine(*Pages.GetPage(i)).count(std::to_string(i)), 1u) << "page " << i;
        }
    }
    // Every row of the table once, over several pages; its header row only on the first.
    for (int Row = 1; Row <= 80; ++Row)
        EXPECT_EQ(Occurrences["Row" + std::to_string(Row)], 1) << Row;
    int FirstRowPage = -1;
    int LastRowPage = -1;
    for (int i = 0; i < NumPages; ++i)
    {
        if (PageTexts[static_cast<size_t>(i)].find("Row1 ") != std::string::npos)
            FirstRowPage = i;
        if (PageTexts[static_cast<size_t>(i)].find("Row80") != std::string::npos)
            LastRowPage = i;
    }
    EXPECT_LT(FirstRowPage, LastRowPage);
    EXPECT_EQ(Occurrences["Load"], 1);

    // Headings, lists, notes, captions and inline markup.
    for (const char* Word : {"Results", "Details", "Deeper", "Deepest", "Warning:", "Costs", "Icon", "nested",
                             "1.", "bold", "italic", "underlined", "link", "Careful", "raw"})
        EXPECT_GE(Occurrences[Word], 1) << Word;
    EXPECT_GE(Occurrences["\xB7"], 1);   // the list bullet, a character of the font "Symbol"

    std::map<std::string, const HVFO_RenderObject_Text*> Texts;
    std::vector<std::string> References;
    int NoteIcons = 0;
    for (int i = 0; i < NumPages; ++i)
    {
        for (const auto& [Text, Rect] : RenderObjectsOfPage<HVFO_RenderObject_Text>(*Pages.GetPage(i)))
            Texts.emplace(Text->GetText().GetChars(), Text);
        for (const auto& [Reference, Rect] : RenderObjectsOfPage<HVFO_RenderObject_Text_PageRefFixup>(*Pages.GetPage(i)))
            References.push_back(Reference->GetText().GetChars());
        for (const auto& [Image, Rect] : RenderObjectsOfPage<HVFO_RenderObject_Img>(*Pages.GetPage(i)))
            NoteIcons += Image->GetURI().GetText() == HVString("intres:HVRPT_NoteIcon_Warning");
    }
    EXPECT_EQ(Texts["bold"]->GetStyle().Font.GetWeight(), 700);
    EXPECT_TRUE(Texts["italic"]->GetStyle().Font.GetItalic());
    EXPECT_EQ(Texts["Results"]->GetStyle().Font.GetFaceName(), HVString("Arial"));
    EXPECT_EQ(NoteIcons, 1);

    // The contents refer to chapters and sections by the numbers of the pages they start on.
    ASSERT_FALSE(References.empty());
    for (const std::string& Reference : References)
    {
        ASSERT_FALSE(Reference.empty());
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(Reference[0]))) << Reference;
        EXPECT_LT(std::stoi(Reference), NumPages) << Reference;
    }
    EXPECT_NE(std::find(References.begin(), References.end(), "1"), References.end());

    // Every page draws; the note's icon comes from the cache, shrunk to the device's pixels (the unknown picture
    // shows the error image).
    ImageSizes Drawn;
    Canvas.Get().AddHook(&Drawn);
    for (int i = 0; i < NumPages; ++i)
    {
        Renderer.DrawPage(Canvas.Get(), i, 0, 0);
        EXPECT_GT(Canvas.CountInk(), 1000) << "page " << i;
    }
    Canvas.Get().RemoveHook(&Drawn);
    const HVIMG_Image ErrorImage = HVFO_GetErrorImage();
    Drawn.Sizes.erase({ErrorImage.GetWidth(), ErrorImage.GetHeight()});
    ASSERT_FALSE(Drawn.Sizes.empty());
    EXPECT_LT(Drawn.Sizes.begin()->first, 128);
}

TEST(HVFO_ReportLayout, AGeneratedReportOfTwoHundredChaptersFillsTwoHundredPages)
{
    std::string Chapters;
    for (int i = 1; i <= 200; ++i)
    {
        Chapters += "<section><title>Chapter title " + std::to_string(i) + "</title>";
        for (int Paragraph = 0; Paragraph < 3; ++Paragraph)
        {
            Chapters += "<para>";
            for (int Word = 0; Word < 60; ++Word)
                Chapters += "word" + std::to_string(Word) + (Word % 9 == 0 ? " <bold>strong</bold> " : " ");
            Chapters += "</para>";
        }
        Chapters += "</section>";
    }
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetNumberSections(true);
    Options.SetPageHeadersAndFooters(true);
    Options.SetChapterPageBreak(cpbNextPage);
    MemoryPageCanvas Canvas;
    HVFO_DocumentRenderer Renderer(FormatReport("<section><title>Long</title>" + Chapters + "</section>", Options));
    Renderer.SetPageMargins(Margin, Margin, Margin, Margin);
    Renderer.Repaginate(Canvas.Get(), A4Width, A4Height);
    // Each chapter starts a page and fills less than one; the document's title shares the first.
    EXPECT_EQ(Renderer.GetNumPages(), 200);
    EXPECT_EQ(LowestLine(*Renderer.GetFormattedDocument().GetPage(199)).count("200"), 1u);
}

TEST(HVFO_ReportLayout, AHeadingStaysOnThePageOfWhatFollowsIt)
{
    // Runs of paragraphs push a section heading down to the bottom of the first and of the second page, before a
    // table of four rows (too few to split), one of twelve rows (which splits), a paragraph and a captioned table.
    // The heading's paragraph is bound to what follows it ("block_break_after" "never").
    MemoryPageCanvas Canvas;
    const std::string Rows4 = "<tablerow><tablecell>a</tablecell><tablecell>1</tablecell></tablerow>"
                              "<tablerow><tablecell>b</tablecell><tablecell>2</tablecell></tablerow>"
                              "<tablerow><tablecell>c</tablecell><tablecell>3</tablecell></tablerow>"
                              "<tablerow><tablecell>d</tablecell><tablecell>4</tablecell></tablerow>";
    const std::string Table = "<table><tableheader><tablecolumnheader>Item</tablecolumnheader>"
                              "<tablecolumnheader>Value</tablecolumnheader></tableheader>";
    const std::string Bodies[] = {Table + Rows4 + "</table>", Table + Rows4 + Rows4 + Rows4 + "</table>",
                                  "<para>Followed by one paragraph of text.</para>",
                                  "<caption type='table'><title>Captioned</title>" + Table + Rows4 + "</table></caption>"};
    for (const std::string& Body : Bodies)
        for (int Lines = 20; Lines <= 60; ++Lines)
        {
            std::string Filler;
            for (int i = 0; i < Lines; ++i)
                Filler += "<para>Filler line " + std::to_string(i) + ".</para>";
            const std::string Report = "<section><title>Keeping</title>" + Filler + "<section><title>Kept heading</title>" +
                                       Body + "</section></section>";
            HVFO_DocumentRenderer Renderer(FormatReport(Report, HVRPT_FormattingStylesheetOptions()));
            Renderer.SetPageMargins(Margin, Margin, Margin, Margin);
            Renderer.Repaginate(Canvas.Get(), A4Width, A4Height);
            // The heading's words and the first word after them stand on one page.
            for (int Page = 0; Page < Renderer.GetNumPages(); ++Page)
            {
                const std::string Text = TextOfPage(*Renderer.GetFormattedDocument().GetPage(Page));
                if (Text.size() < 12 or Text.substr(Text.size() - 12) != "Kept heading")
                    continue;
                ADD_FAILURE() << "the heading ends page " << Page + 1 << " after " << Lines << " lines, before "
                              << Body.substr(0, 40);
            }
        }
}

// The sample reports that render, on A4 and on A5 paper as the page images lay them out: the pages show every word
// whole. (The sample of absurd lengths indents and pads its text past any page on purpose.)
TEST(HVFO_ReportLayout, SampleReportsOnPaperShowEveryWordWhole)
{
    const char* Root = std::getenv("WORKBENCH_SOURCE_DIR");
    for (const HVPoint2DDouble& Paper : PaperSizes)
        for (const char* Report : {"emission-study.yam", "byte-order-mark.yam", "missing-image.yam"})
        {
            const std::string Path = std::string(Root ? Root : ".") + "/tests/documents/samples/" + Report;
            HVFO_DocumentRenderer Renderer(
                HVRPT_ReadReportFile(HVFileName(HVString(Path.c_str())), HVRPT_FormattingStylesheetOptions()));
            RepaginateAsPageImages(Renderer, Paper);
            EXPECT_EQ(WordsCutOff(Renderer), std::vector<std::string>()) << Report << " " << Paper.X;
        }
}

namespace
{
// Formatting codes that a report passes through to the layout as they are.
std::string RawCodes(const std::string& Codes)
{
    std::string Escaped;
    for (const char Ch : Codes)
        Escaped += Ch == '<' ? "&lt;" : Ch == '>' ? "&gt;" : Ch == '&' ? "&amp;" : std::string(1, Ch);
    return "<hvfo_raw_codes>" + Escaped + "</hvfo_raw_codes>";
}

// A word without blanks that names its row and column, Length characters long.
std::string CellWord(const std::string& Row, int Column, size_t Length)
{
    std::string Word = Row + "c" + std::to_string(Column) + "-";
    for (size_t i = 0; Word.size() < Length; ++i)
        Word += static_cast<char>('a' + i % 26);
    return Word;
}

// A table of Rows rows named Stem1, Stem2, ... and Columns columns of values (Value(row name, column)), each value
// noted with its row's name.
struct TableOfValues
{
    std::vector<std::string> RowNames;
    std::vector<std::vector<std::string>> Values;

    TableOfValues(const std::string& Stem, int Rows, int Columns,
                  const std::function<std::string(const std::string&, int)>& Value)
    {
        for (int r = 1; r <= Rows; ++r)
        {
            RowNames.push_back(Stem + std::to_string(r));
            Values.emplace_back();
            for (int c = 1; c <= Columns; ++c)
                Values.back().push_back(Value(RowNames.back(), c));
        }
    }

    void Note(std::vector<NamedValue>& Noted) const
    {
        for (size_t r = 0; r < RowNames.size(); ++r)
            for (const std::string& Value : Values[r])
                Noted.push_back(NamedValue{RowNames[r], Value});
    }

    // In the report's own markup, under a header of the columns' names.
    std::string InReportMarkup() const
    {
        std::string Table = "<table><tableheader><tablecolumnheader>Name</tablecolumnheader>";
        for (size_t c = 1; c <= Values.front().size(); ++c)
            Table += "<tablecolumnheader>Column " + std::to_string(c) + "</tablecolumnheader>";
        Table += "</tableheader>";
        for (size_t r = 0; r < RowNames.size(); ++r)
        {
            Table += "<tablerow><tablecell>" + RowNames[r] + "</tablecell>";
            for (const std::string& Value : Values[r])
                Table += "<tablecell>" + Value + "</tablecell>";
            Table += "</tablerow>";
        }
        return Table + "</table>";
    }

    // In formatting codes, as the element Table (a table block or an inline table).
    std::string InFormattingCodes(const std::string& Element = "hvfo_table") const
    {
        return InFormattingCodes(0, 1, Element);
    }

    // With a cell in every other row that spans the columns of Span values from the value First (from 0) on: it
    // shows that value, the others are left out.
    std::string InFormattingCodes(size_t First, size_t Span, const std::string& Element = "hvfo_table") const
    {
        std::string Table = "<" + Element + ">";
        for (size_t r = 0; r < RowNames.size(); ++r)
        {
            Table += "<hvfo_row><hvfo_flowcell>" + RowNames[r] + "</hvfo_flowcell>";
            const bool Spans = Span > 1 and r % 2 == 1;
            for (size_t c = 0; c < Values[r].size(); ++c)
            {
                if (Spans and c > First and c < First + Span)
                    continue;
                Table += Spans and c == First ? "<hvfo_flowcell columnspan='" + std::to_string(Span) + "'>"
                                              : std::string("<hvfo_flowcell>");
                Table += Values[r][c] + "</hvfo_flowcell>";
            }
            Table += "</hvfo_row>";
        }
        return Table + "</" + Element + ">";
    }
};

// A report that loses values of its tables on paper one way, with every value it must show.
struct ValuesOnPaperCase
{
    const char* Way;
    std::string Body;
    std::vector<NamedValue> Values;
};

std::vector<ValuesOnPaperCase> WaysOfLosingValues()
{
    std::vector<ValuesOnPaperCase> Cases;
    // A figure of 160 digits and a path, without blanks, wider than any page.
    const TableOfValues Long("row", 5, 3, [](const std::string& Row, int Column) {
        if (Row == "row2" and Column == 2)
        {
            std::string Digits;
            for (int i = 0; i < 160; ++i)
                Digits += static_cast<char>('0' + (i * 7 + 3) % 10);
            return Digits;
        }
        if (Row == "row4" and Column == 2)
            return std::string("C:\\Cases\\Kiln-Line-7\\Emission-Estimates\\") + CellWord(Row, Column, 100) + ".nam";
        return Row + "-" + std::to_string(Column);
    });
    Cases.push_back({"a value wider than the page", Long.InReportMarkup(), {}});
    Long.Note(Cases.back().Values);

    const auto Words = [](const std::string& Row, int Column) { return CellWord(Row, Column, 56); };
    const TableOfValues InList("item", 4, 3, Words);
    std::string Lists = InList.InReportMarkup();
    for (int Depth = 4; Depth >= 1; --Depth)
        Lists = "<unorderedlist><listitem><para>Level " + std::to_string(Depth) + "</para>" + Lists +
                "</listitem></unorderedlist>";
    Cases.push_back({"a table in a list four levels deep", Lists, {}});
    InList.Note(Cases.back().Values);

    const TableOfValues InGroup("g", 4, 3, [](const std::string& Row, int Column) { return CellWord(Row, Column, 80); });
    Cases.push_back({"a table in a group with a left indent",
                     RawCodes("<hvfo_blockgroup block_left_indent='+ 1.5 in'>" + InGroup.InFormattingCodes() +
                              "</hvfo_blockgroup>"),
                     {}});
    InGroup.Note(Cases.back().Values);

    // Cells across the columns of the third to the fifth value, which the page cannot show side by side.
    const TableOfValues Spanned("spanned", 6, 14, [](const std::string& Row, int Column) {
        return Row + "x" + std::to_string(Column) +
               (Column == 3 ? "-of-the-cell-across-three-columns-of-the-table-wider-than-those" : "-value");
    });
    Cases.push_back({"cells spanning columns", RawCodes(Spanned.InFormattingCodes(2, 3)), {}});
    for (size_t r = 0; r < Spanned.RowNames.size(); ++r)
        for (size_t c = 0; c < Spanned.Values[r].size(); ++c)
            if (r % 2 == 0 or c <= 2 or c >= 5)
                Cases.back().Values.push_back(NamedValue{Spanned.RowNames[r], Spanned.Values[r][c]});

    const auto Short = [](const std::string& Row, int Column) { return Row + "x" + std::to_string(Column) + "v"; };
    const TableOfValues Inner("in", 3, 14, Short);
    std::string Outer = "<hvfo_table>";
    for (int r = 1; r <= 3; ++r)
        Outer += "<hvfo_row><hvfo_flowcell>outer" + std::to_string(r) + "</hvfo_flowcell><hvfo_blockcell>" +
                 (r == 2 ? Inner.InFormattingCodes() : "<hvfo_para>plain" + std::to_string(r) + "</hvfo_para>") +
                 "</hvfo_blockcell><hvfo_flowcell>last" + std::to_string(r) + "</hvfo_flowcell></hvfo_row>";
    Cases.push_back({"a wide table in a cell", RawCodes(Outer + "</hvfo_table>"), {}});
    Inner.Note(Cases.back().Values);
    for (const char* Value : {"plain1", "last1", "plain3", "last3"})
        Cases.back().Values.push_back(NamedValue{std::string("outer") + Value[std::strlen(Value) - 1], Value});
    // The table begins on its row's line.
    Cases.back().Values.push_back(NamedValue{"outer2", "in1"});

    const TableOfValues InLine("il", 2, 12, Short);
    Cases.push_back({"a wide table in a line",
                     RawCodes("<hvfo_para>Before the table " + InLine.InFormattingCodes("hvfo_inlinetable") +
                              " after it.</hvfo_para>"),
                     {}});
    InLine.Note(Cases.back().Values);
    return Cases;
}
} // namespace

// Tables wider than the page, on A4 and on A5 paper as the page images, the preview and the printer lay them out:
// every value shows, a word wider than its column broken at the column's width, and beside its row's name.
TEST(HVFO_ReportLayout, TablesWiderThanThePaperShowEveryValueBesideItsRowName)
{
    for (const ValuesOnPaperCase& Case : WaysOfLosingValues())
        for (const HVPoint2DDouble& Paper : PaperSizes)
        {
            HVFO_DocumentRenderer Renderer(FormatReport(
                "<section><title>Values</title>" + Case.Body + "</section>", HVRPT_FormattingStylesheetOptions()));
            RepaginateAsPageImages(Renderer, Paper);
            ASSERT_FALSE(Renderer.HasFormattingFailed()) << Case.Way;
            EXPECT_EQ(ValuesLost(Renderer, Case.Values), std::vector<std::string>()) << Case.Way << " " << Paper.X;
        }
}
