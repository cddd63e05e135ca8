#include "lib/documents/HVFO_ExportDocumentToText.h"

#include "lib/core/HV_FileName.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVFO_ImageCanvas.h"
#include "lib/documents/HVRPT_ReportDocument.h"

#include "HTMLTestSupport.h"
#include "HVFO_LayoutTestSupport.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Word
{
    const char* Text;
    double X;
    double Y;
};

// The grid of the words, given in any order.
std::string Grid(const std::vector<Word>& Words)
{
    HVFO_ExportDocumentToText_WordInfoTable Table;
    int Count = 0;
    for (auto Each = Words.rbegin(); Each != Words.rend(); ++Each)
    {
        Table[Count].Text = Each->Text;
        Table[Count].X = Each->X;
        Table[Count].Y = Each->Y;
        ++Count;
    }
    return HVFO_FormatTextGrid(Table, Count).GetChars();
}

std::vector<std::string> Lines(const std::string& Text)
{
    std::vector<std::string> Result;
    std::istringstream In(Text);
    for (std::string Line; std::getline(In, Line);)
        Result.push_back(Line);
    return Result;
}

constexpr double c = HVFO_TextExportCharacterWidth;
constexpr double h = HVFO_TextExportLineHeight;
} // namespace

TEST(HVFO_ExportDocumentToText, WordsStandOnACharacterGridInReadingOrder)
{
    struct Case
    {
        const char* What;
        std::vector<Word> Words;
        std::string Text;
    };
    const Case Cases[] = {
        {"nothing", {}, ""},
        // 40 / 2.11667 = 18.9: nineteen blanks.
        {"a first word 40 mm in", {{"ab", 40, 100}}, std::string(19, ' ') + "ab\n"},
        {"words of one line, left to right", {{"cd", 3 * c, 100}, {"ab", 0, 100}}, "ab cd\n"},
        // A word that starts before the end of the previous one follows it directly, and so does one that starts
        // where it ends.
        {"overlapping words", {{"ab", 0, 100}, {"cd", c, 100}}, "abcd\n"},
        {"touching words", {{"ab", 0, 100}, {"cd", 2 * c + 1e-9, 100}}, "abcd\n"},
        // Words that stand apart on the page stay apart, however little the gap.
        {"words a third of a character apart", {{"ab", 0, 100}, {"cd", 2.3 * c, 100}}, "ab cd\n"},
        {"one line height apart", {{"ab", 0, 100}, {"cd", 0, 100 - h}}, "ab\ncd\n"},
        {"two line heights apart", {{"ab", 0, 100}, {"cd", 0, 100 - 2 * h}}, "ab\n\ncd\n"},
        // A raised word is a line of its own: lines group by exactly equal heights.
        {"a superscript", {{"x", 0, 100}, {"2", c, 100.5}}, " 2\nx\n"},
        {"top to bottom", {{"low", 0, 10}, {"high", 0, 10 + 3 * h}}, "high\n\n\nlow\n"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Grid(C.Words), C.Text) << C.What;
}

TEST(HVFO_ExportDocumentToText, GapsOfAbsurdSizeStayBounded)
{
    const std::string Text = Grid({{"ab", 0, 1e12}, {"cd", 1e12, 0}});
    EXPECT_LT(Text.size(), 30000u);
    EXPECT_EQ(Text.substr(0, 3), "ab\n");
}

namespace
{
std::string FlowCells(const std::vector<std::string>& Texts)
{
    std::string Row = "<hvfo_row>";
    for (const std::string& Text : Texts)
        Row += "<hvfo_flowcell justification='right'>" + Text + "</hvfo_flowcell>";
    return Row + "</hvfo_row>";
}

// The column at which Word starts in the line of the text that holds it.
size_t ColumnOf(const std::string& Text, const std::string& Word)
{
    for (const std::string& Line : Lines(Text))
        if (Line.find(Word) != std::string::npos)
            return Line.find(Word);
    return std::string::npos;
}
} // namespace

TEST(HVFO_ExportDocumentToText, TheColumnsOfATableWiderThanThePageStayApartAndWhole)
{
    // Six columns whose widest words, with the cells' margins, need more than the 165.1 mm of the text's page.
    const std::string Table = "<hvfo_table>" +
                              FlowCells({"Technology", "Efficiency, %", "Capital, $", "Annual cost, $/yr",
                                         "Removed, tons/yr", "Cost per ton, $"}) +
                              FlowCells({"Recuperative thermal oxidizer", "98", "1,004,586", "707,788", "197", "3,593"}) +
                              FlowCells({"Elevated steam-assisted flare", "98", "688,238", "20,232,846", "197",
                                         "102,715"}) +
                              "</hvfo_table>";
    const std::string Text = HVFO_ExportDocumentToTextString(MakeDocument(OneSection(Table))).GetChars();
    for (const char* Cell : {"Efficiency,", "Annual", "cost, $/yr", "tons/yr", "Cost", "ton, $", "1,004,586",
                             "20,232,846", "102,715"})
        EXPECT_NE(Text.find(Cell), std::string::npos) << Cell << "\n" << Text;
    for (const char* Glued : {"1973", "197102", "$/yrtons"})
        EXPECT_EQ(Text.find(Glued), std::string::npos) << Glued << "\n" << Text;
    // Right-justified numbers end in the same column, row after row.
    EXPECT_EQ(ColumnOf(Text, "3,593") + 5, ColumnOf(Text, "102,715") + 7) << Text;
}

TEST(HVFO_ExportDocumentToText, TheGridFollowsTheFixedPitchFontTheSystemGives)
{
    const HVFO_Document Document = MakeDocument(OneSection(
        "<hvfo_para>Weekly Status</hvfo_para><hvfo_para>All systems nominal.</hvfo_para>"
        "<hvfo_table>" + FlowCells({"Pump", "12.5"}) + FlowCells({"Fan motor", "7"}) + "</hvfo_table>"));
    // The face the layout asks for when the system has no Courier New: the family and pitch choose a fixed-pitch
    // face. And a fixed-pitch font of other metrics.
    HVRAbstractFont Missing = HVFO_GetTextExportFont();
    Missing.SetFaceName("No Such Typeface");
    HVRAbstractFont Larger = HVFO_GetTextExportFont();
    Larger.SetPoints(12);
    for (const HVRAbstractFont& Font : {HVFO_GetTextExportFont(), Missing, Larger})
    {
        const std::string Text = HVFO_ExportDocumentToTextString(Document, Font).GetChars();
        const std::string What = std::string(Font.GetFaceName().GetChars()) + " " + std::to_string(Font.GetPoints());
        EXPECT_EQ(Lines(Text).front(), "Weekly Status") << What << "\n" << Text;
        EXPECT_NE(Text.find("\nAll systems nominal.\n"), std::string::npos) << What << "\n" << Text;
        EXPECT_NE(Text.find("Fan motor"), std::string::npos) << What << "\n" << Text;
        EXPECT_EQ(ColumnOf(Text, "12.5"), ColumnOf(Text, "7") - 3) << What << "\n" << Text;
    }
}

TEST(HVFO_ExportDocumentToText, ASampleReportKeepsItsReadingOrderAndTableColumns)
{
    TestFolder Folder;
    const HVFO_Document Report = HVRPT_ReadReportFile(HVFileName(HVString(SampleReport("emission-study.yam").c_str())),
                                                      HVRPT_FormattingStylesheetOptions());
    HVFO_ExportDocumentToText(Report, HVFileName(HVString((Folder / "Report.txt").c_str())));
    const std::string Text = ReadWholeFile(Folder / "Report.txt");
    EXPECT_EQ(Text.find('\r'), std::string::npos);
    EXPECT_EQ(Text.find(" \n"), std::string::npos) << "no trailing blanks";
    const size_t Title = Text.find("Emission Study: Costs < Limits & \"Quotes\"");
    const size_t Sources = Text.find("\nSources\n");
    const size_t Results = Text.find("\nResults\n");
    EXPECT_LT(Title, Sources);
    EXPECT_LT(Sources, Results);
    EXPECT_NE(Results, std::string::npos);

    // The cells of a column start in the same character column, row after row.
    size_t NumberColumn = std::string::npos;
    for (const std::string& Line : Lines(Text))
        for (const char* Number : {"1,250,000", "  980,000", "1,700,000"})
            if (Line.find(Number) != std::string::npos)
            {
                const size_t Column = Line.find(Number);
                if (NumberColumn == std::string::npos)
                    NumberColumn = Column;
                EXPECT_EQ(Column, NumberColumn) << Line;
            }
    EXPECT_NE(NumberColumn, std::string::npos);
}

TEST(HVFO_ExportDocumentToText, ADocumentThatCannotBeLaidOutWritesNothing)
{
    TestFolder Folder;
    const std::string File = Folder / "Report.txt";
    HVFO_ExportDocumentToText(MakeDocument(OneSection("<hvfo_para>first</hvfo_para>")), HVFileName(HVString(File.c_str())));
    EXPECT_EQ(ReadWholeFile(File), "first\n");
    const HVFO_Document Deep = MakeDocumentWithoutTheDialect(GroupsNestedTooDeeply());
    EXPECT_THROW(HVFO_ExportDocumentToText(Deep, HVFileName(HVString(File.c_str()))), HVException);
    EXPECT_EQ(ReadWholeFile(File), "first\n");
}

// The text export's layout keeps only the words of each block once the next is placed. Its words are those of the
// whole layout, at the same places to the last bit, in the same order (which decides the order of words at one
// place), over sections, tables within tables, lists, notes and images.
TEST(HVFO_ExportDocumentToText, ALayoutThatKeepsOnlyItsWordsHasEveryWordInPlaceAndOrder)
{
    const auto WordsOf = [](const HVFO_Document& Document, bool KeepOnlyTextWords) {
        HVFO_DocumentRenderer Renderer(Document);
        Renderer.SetTextExportLayout(true);
        Renderer.SetKeepOnlyTextWords(KeepOnlyTextWords);
        HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 1), HVRectangleInt32(0, 0, 600, 600),
                                   HVPICCanvas::dkMemoryBitmap, HVPoint2DDouble(25.4, 25.4));
        Renderer.Repaginate(Measuring.GetCanvas(), HVFO_TextExportPageWidth, HVFO_DocumentRenderer::ContentHeight);
        HVFO_ExportDocumentToText_WordInfoTable Table;
        int Count = 0;
        Renderer.CollectTextWords(Table, Count);
        std::vector<std::string> Words;
        for (int i = 0; i < Count; ++i)
        {
            char Place[64];
            std::snprintf(Place, sizeof Place, " %a %a", Table[i].X, Table[i].Y);
            Words.push_back(Table[i].Text.GetChars() + std::string(Place));
        }
        return Words;
    };
    const std::string Inner = "<hvfo_table><hvfo_row><hvfo_flowcell>inner cell</hvfo_flowcell>"
                              "<hvfo_flowcell>beside it</hvfo_flowcell></hvfo_row></hvfo_table>";
    const std::string Section = "<hvfo_section><hvfo_blockstream><hvfo_para>first words</hvfo_para>"
                                "<hvfo_table><hvfo_row><hvfo_blockcell>" + Inner + "</hvfo_blockcell>"
                                "<hvfo_flowcell>outer cell</hvfo_flowcell></hvfo_row></hvfo_table>"
                                "<hvfo_para>last words</hvfo_para></hvfo_blockstream></hvfo_section>";
    const HVFO_Document Formatted = MakeDocument("<hvfo_document>" + Section + Section + "</hvfo_document>");
    const HVFO_Document Report = HVRPT_ReadReportFile(HVFileName(HVString(SampleReport("emission-study.yam").c_str())),
                                                      HVRPT_FormattingStylesheetOptions());
    for (const HVFO_Document* Document : {&Formatted, &Report})
    {
        const std::vector<std::string> Whole = WordsOf(*Document, false);
        EXPECT_GT(Whole.size(), 10u);
        EXPECT_EQ(WordsOf(*Document, true), Whole);
    }
}
