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
