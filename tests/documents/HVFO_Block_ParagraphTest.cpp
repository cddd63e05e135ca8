#include "lib/documents/HVFO_Block_Paragraph.h"

#include "lib/documents/HVFO_ContentArea.h"
#include "lib/documents/HVFO_ParseDocument.h"
#include "lib/documents/HVFO_RenderObject_Line.h"
#include "lib/documents/HVFO_RenderObject_Text.h"

#include "HVFO_LayoutTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// The first block of a one-section document at 10 points without block spaces.
struct ParagraphFixture
{
    explicit ParagraphFixture(const std::string& Blocks)
        : Parsed(HVFO_ParseDocument(ReadFormattedDocument(OneSection(Blocks, TenPointsNoSpaces)), Run.Context)),
          Block(Parsed.GetSection(0).GetBlockStream().GetBlock(0))
    {
    }

    // Renders the block into an area Width wide and exactly as tall as the block needs.
    HVFO_ContentArea& Render(double Width)
    {
        const double Height = Block->GetHeightRange(Width).Min;
        Area = std::make_unique<HVFO_ContentArea>(nullptr, HVRectangleDouble(0, 0, Width, Height), 0);
        Block->Render(*Area);
        return *Area;
    }

    LayoutRun Run;
    HVFO_ParsedDocument Parsed;
    HVFO_Block* Block;
    std::unique_ptr<HVFO_ContentArea> Area;
};

std::string LaidOut(const std::string& Blocks, double Width)
{
    ParagraphFixture Fixture(Blocks);
    return WordsOfArea(Fixture.Render(Width));
}

std::string Lines(int Count)
{
    std::string Text;
    for (int i = 1; i <= Count; ++i)
        Text += (i > 1 ? "<hvfo_linebreak/>l" : "l") + std::to_string(i);
    return Text;
}

struct SplitResult
{
    bool Split;
    int FirstLines = 0;
    int SecondLines = 0;
};

SplitResult SplitParagraph(const std::string& Paragraph, double Height, bool Forced = false)
{
    ParagraphFixture Fixture(Paragraph);
    HVFO_Block* First = nullptr;
    HVFO_Block* Second = nullptr;
    SplitResult Result{Fixture.Block->TrySplit(100, Height, First, Second, Forced)};
    std::unique_ptr<HVFO_Block> FirstPart(First);
    std::unique_ptr<HVFO_Block> SecondPart(Second);
    if (Result.Split)
    {
        Result.FirstLines = static_cast<HVFO_Block_Paragraph*>(First)->GetLines()->GetNumLines();
        Result.SecondLines = static_cast<HVFO_Block_Paragraph*>(Second)->GetLines()->GetNumLines();
        EXPECT_EQ(First->GetPageId(), HVString());
        EXPECT_EQ(Second->GetPageId(), HVString());
    }
    return Result;
}
} // namespace

// At 10 points a character is 2 mm wide, a space 1 mm; a line is 4 mm high with its baseline 1 mm up, and 1 mm
// of leading separates lines.
TEST(HVFO_Block_Paragraph, LinesBreakGreedilyAndAreJustified)
{
    struct Case
    {
        const char* Paragraph;
        double Width;
        const char* Words;
    };
    const Case Cases[] = {
        {"<hvfo_para>aa bbbb c</hvfo_para>", 13, "aa(0,5) bbbb(5,5) c(0,0)"},
        // A paragraph is never laid out wider than its content: its lines are justified within that width.
        {"<hvfo_para justification='center'>aa bbbb c</hvfo_para>", 20, "aa(0,0) bbbb(5,0) c(14,0)"},
        {"<hvfo_para justification='center'>aa bbbb c</hvfo_para>", 13, "aa(0,5) bbbb(5,5) c(5.5,0)"},
        {"<hvfo_para justification='right'>aa bbbb c</hvfo_para>", 13, "aa(0,5) bbbb(5,5) c(11,0)"},
        // Full justification widens the stretchable gaps of every line but the last.
        {"<hvfo_para line_justification='full'>aa bbbb c</hvfo_para>", 15, "aa(0,5) bbbb(7,5) c(0,0)"},
        // A line ended by a forced break stays left-aligned.
        {"<hvfo_para line_justification='full'>aa<hvfo_linebreak/>bbbb cc dd</hvfo_para>", 16,
         "aa(0,10) bbbb(0,5) cc(12,5) dd(0,0)"},
        // A word wider than a centred line moves left by half the overflow.
        {"<hvfo_para justification='center'>aaaaaaaaaa</hvfo_para>", 10, "aaaaaaaaaa(-5,0)"},
        {"<hvfo_para line_first_indent='3 mm' line_subsequent_indent='1 mm'>aa bbbb c</hvfo_para>", 13,
         "aa(3,5) bbbb(1,0) c(10,0)"},
        // Joined words never part, even when their run is wider than the line.
        {"<hvfo_para>xx<hvfo_flowgroup>yy</hvfo_flowgroup> zz</hvfo_para>", 6, "xx(0,5) yy(4,5) zz(0,0)"},
        // Line spacing 1.5 between lines 4 mm high with 1 mm leading: a gap of 1.5 x 1 + 0.5 x 4.
        {"<hvfo_para line_spacing='1.5'>a<hvfo_linebreak/>b</hvfo_para>", 20, "a(0,7.5) b(0,0)"},
        // A superscript sits on the top of the word before it, a subscript on its baseline.
        {"<hvfo_para>x<hvfo_flowgroup line_vertical_alignment='superscript' font_height='5 pt'>2</hvfo_flowgroup>"
         "</hvfo_para>",
         20, "2(2,2) x(0,0)"},
        {"<hvfo_para>x<hvfo_flowgroup line_vertical_alignment='subscript' font_height='5 pt'>2</hvfo_flowgroup>"
         "</hvfo_para>",
         20, "x(0,0) 2(2,-0.25)"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(LaidOut(C.Paragraph, C.Width), C.Words) << C.Paragraph;
}

TEST(HVFO_Block_Paragraph, WidthRangeIsTheWidestRunAndTheWidestForcedLine)
{
    struct Case
    {
        const char* Paragraph;
        double Min;
        double Max;
    };
    const Case Cases[] = {
        {"<hvfo_para>aa bbbb c</hvfo_para>", 8, 16},
        {"<hvfo_para line_first_indent='5 mm'>aa bbbb c</hvfo_para>", 9, 21},
        {"<hvfo_para>aa<hvfo_linebreak/>bbbb c</hvfo_para>", 8, 11},
        {"<hvfo_para>xx<hvfo_flowgroup>yy</hvfo_flowgroup> z</hvfo_para>", 8, 11},
    };
    for (const Case& C : Cases)
    {
        ParagraphFixture Fixture(C.Paragraph);
        EXPECT_DOUBLE_EQ(Fixture.Block->GetWidthRange().Min, C.Min) << C.Paragraph;
        EXPECT_DOUBLE_EQ(Fixture.Block->GetWidthRange().Max, C.Max) << C.Paragraph;
    }
}

TEST(HVFO_Block_Paragraph, MeasurementsAreCachedPerWidth)
{
    ParagraphFixture Fixture("<hvfo_para>aa bbbb c</hvfo_para>");
    auto& Paragraph = static_cast<HVFO_Block_Paragraph&>(*Fixture.Block);
    // Wider than the content can use: laid out at the content's width, once.
    Fixture.Block->Layout(50);
    const HVFO_LineDistribution* Lines = Paragraph.GetLines();
    Fixture.Block->Layout(80);
    EXPECT_EQ(Paragraph.GetLines(), Lines);
    EXPECT_EQ(Lines->GetNumLines(), 1);
}

TEST(HVFO_Block_Paragraph, AWholeParagraphLetsGoOfItsLinesOnceMeasuredAndMakesThemAgainForTheSameWidth)
{
    ParagraphFixture Fixture("<hvfo_para>aa bbbb c</hvfo_para>");
    auto& Paragraph = static_cast<HVFO_Block_Paragraph&>(*Fixture.Block);
    const HVFO_Range Height = Fixture.Block->GetHeightRange(13);
    EXPECT_EQ(Paragraph.GetLines(), nullptr);
    EXPECT_DOUBLE_EQ(Fixture.Block->GetHeightRange(13.0000005).Min, Height.Min);
    // A width that counts as the same: the lines are those it was measured for.
    Fixture.Block->Layout(13.0000005);
    ASSERT_NE(Paragraph.GetLines(), nullptr);
    EXPECT_EQ(Paragraph.GetLines()->GetLine(0).GetAvailableWidth(), 13);
    const std::string Words = WordsOfArea(Fixture.Render(13));
    EXPECT_EQ(Paragraph.GetLines(), nullptr);
    EXPECT_EQ(WordsOfArea(Fixture.Render(13)), Words);

    // The parts of a split keep the lines they took over: they are measured from them.
    ParagraphFixture Long("<hvfo_para>" + Lines(5) + "</hvfo_para>");
    HVFO_Block* First = nullptr;
    HVFO_Block* Second = nullptr;
    ASSERT_TRUE(Long.Block->TrySplit(100, 19, First, Second));
    const std::unique_ptr<HVFO_Block> FirstPart(First);
    const std::unique_ptr<HVFO_Block> SecondPart(Second);
    Second->GetHeightRange(100);
    ASSERT_NE(static_cast<HVFO_Block_Paragraph*>(Second)->GetLines(), nullptr);
    EXPECT_EQ(static_cast<HVFO_Block_Paragraph*>(Second)->GetLines()->GetNumLines(), 2);
}

namespace
{
struct PlacedWord
{
    std::string Text;
    double X;
    double Y;

    bool operator==(const PlacedWord& Other) const
    {
        return Text == Other.Text and X == Other.X and Y == Other.Y;
    }
};

// The words of the area where the text export finds them, exactly, in the order it finds them.
std::vector<PlacedWord> PlacedWords(const HVFO_ContentArea& Area)
{
    HVFO_ExportDocumentToText_WordInfoTable Table;
    int Count = 0;
    Area.CollectTextWords(Table, Count, 0, 0);
    std::vector<PlacedWord> Words;
    for (int i = 0; i < Count; ++i)
        Words.push_back(PlacedWord{Table[i].Text.GetChars(), Table[i].X, Table[i].Y});
    return Words;
}

int CountAreas(const HVFO_ContentArea& Area)
{
    int Count = 1;
    for (const HVFO_ContentArea* Child = Area.GetFirstChild(); Child; Child = Child->NextSibling)
        Count += CountAreas(*Child);
    return Count;
}
} // namespace

TEST(HVFO_Block_Paragraph, PlainWordsLieInTheirLinesAreaWhereAnAreaOfTheirOwnWouldPlaceThem)
{
    // Centred, right-aligned and fully justified paragraphs of a few lines, with a superscript among the words.
    const std::string Words = "'>aa bb<hvfo_flowgroup line_vertical_alignment='superscript'>2</hvfo_flowgroup> cc dd "
                              "eeee ffff";
    const struct
    {
        const char* Justification;
        const char* Middle;   // instead of "cc"
    } Cases[] = {
        // A link, an id of its own and an underline give the objects of their line areas of their own.
        {"center", "cc"},
        {"center", "<hvfo_flowgroup link_target='#t'>cc</hvfo_flowgroup>"},
        {"right", "cc"},
        {"right", "<hvfo_flowgroup link_target='#t'>cc</hvfo_flowgroup>"},
        {"full", "cc"},
        {"full", "<hvfo_flowgroup link_target='#t'>cc</hvfo_flowgroup>"},
        {"full", "<hvfo_flowgroup id='c'>cc</hvfo_flowgroup>"},
        {"full", "<hvfo_flowgroup font_underline='true'>cc</hvfo_flowgroup>"},
    };
    std::vector<PlacedWord> Plain;
    for (const auto& Case : Cases)
    {
        std::string Paragraph = "<hvfo_para line_justification='" + std::string(Case.Justification) + Words +
                                "</hvfo_para>";
        Paragraph.replace(Paragraph.find("cc"), 2, Case.Middle);
        ParagraphFixture Fixture(Paragraph);
        const HVFO_ContentArea& Area = Fixture.Render(14);
        int Lines = 0;
        for (const HVFO_ContentArea* Line = Area.GetFirstChild(); Line; Line = Line->NextSibling)
            ++Lines;
        EXPECT_GT(Lines, 2) << Paragraph;
        const bool OwnAreas = Case.Middle != std::string("cc");
        EXPECT_EQ(CountAreas(Area) > 1 + Lines, OwnAreas) << Paragraph;
        if (not OwnAreas)
            Plain = PlacedWords(Area);
        else
            EXPECT_EQ(PlacedWords(Area), Plain) << Paragraph;
    }

    ParagraphFixture WithId("<hvfo_para>aa <hvfo_flowgroup id='c'>cc</hvfo_flowgroup> dd</hvfo_para>");
    const HVFO_ContentArea& Area = WithId.Render(50);
    HVFO_LocateIdResult Found;
    Area.LocateId("{c}", Found, 0, 0);
    ASSERT_TRUE(Found.Found);
    for (const auto& [Text, Rect] : RenderObjectsIn<HVFO_RenderObject_Text>(Area))
    {
        if (Text->GetText() == "cc")
        {
            EXPECT_DOUBLE_EQ(Found.Rect.Origin.X, Rect.Origin.X);
        }
    }
}

TEST(HVFO_Block_Paragraph, SplitsKeepTwoLinesOnEachSide)
{
    // Lines of 4 mm and 1 mm of leading: K lines take 5 K - 1 mm.
    const SplitResult FiveInRoomForFour = SplitParagraph("<hvfo_para>" + Lines(5) + "</hvfo_para>", 19);
    EXPECT_TRUE(FiveInRoomForFour.Split);
    EXPECT_EQ(FiveInRoomForFour.FirstLines, 3);
    EXPECT_EQ(FiveInRoomForFour.SecondLines, 2);
    EXPECT_FALSE(SplitParagraph("<hvfo_para>" + Lines(3) + "</hvfo_para>", 9).Split);
    EXPECT_FALSE(SplitParagraph("<hvfo_para>" + Lines(3) + "</hvfo_para>", 4).Split);
    EXPECT_FALSE(SplitParagraph("<hvfo_para block_keep_together='true'>" + Lines(5) + "</hvfo_para>", 19).Split);
    // A block that fits no area whole splits keeping one line on each side, keep-together or not.
    const SplitResult Forced =
        SplitParagraph("<hvfo_para block_keep_together='true'>" + Lines(3) + "</hvfo_para>", 4, true);
    EXPECT_TRUE(Forced.Split);
    EXPECT_EQ(Forced.FirstLines, 1);
    EXPECT_EQ(Forced.SecondLines, 2);
}

TEST(HVFO_Block_Paragraph, AContinuationKeepsItsSubsequentIndentAndAFirstPartJustifiesItsLastLine)
{
    ParagraphFixture Fixture("<hvfo_para line_justification='full' line_subsequent_indent='2 mm'>"
                             "aa bb cc dd ee ff gg hh</hvfo_para>");
    // Width 12: lines "aa bb" (no indent), then "cc dd", "ee ff", "gg hh" (indent 2); room for three lines
    // leaves one, so two go to each part.
    Fixture.Block->GetHeightRange(12);
    HVFO_Block* First = nullptr;
    HVFO_Block* Second = nullptr;
    ASSERT_TRUE(Fixture.Block->TrySplit(12, 14, First, Second));
    std::unique_ptr<HVFO_Block> FirstPart(First);
    std::unique_ptr<HVFO_Block> SecondPart(Second);
    HVFO_ContentArea Top(nullptr, HVRectangleDouble(0, 0, 12, First->GetHeightRange(12).Min), 0);
    First->Render(Top);
    EXPECT_EQ(WordsOfArea(Top), "aa(0,5) bb(8,5) cc(2,0) dd(8,0)");
    HVFO_ContentArea Bottom(nullptr, HVRectangleDouble(0, 0, 12, Second->GetHeightRange(12).Min), 0);
    Second->Render(Bottom);
    EXPECT_EQ(WordsOfArea(Bottom), "ee(2,5) ff(8,5) gg(2,0) hh(7,0)");
}

TEST(HVFO_Block_Paragraph, UnderlinesRunAcrossTheGapsBetweenUnderlinedWordsAndLinksCoverThem)
{
    ParagraphFixture Fixture("<hvfo_para><hvfo_flowgroup font_underline='true' link_target='#t'>a b</hvfo_flowgroup>"
                             " c</hvfo_para>");
    const HVFO_ContentArea& Area = Fixture.Render(20);
    double Left = 1e9;
    double Right = -1e9;
    for (const auto& [Line, Rect] : RenderObjectsIn<HVFO_RenderObject_Line>(Area))
    {
        Left = std::min(Left, Rect.Origin.X);
        Right = std::max(Right, Rect.Origin.X + Rect.Extent.X);
        EXPECT_DOUBLE_EQ(Line->GetWidth(), 0.2);
    }
    // From the start of a to the end of b, across the gap between them; c is not underlined.
    EXPECT_DOUBLE_EQ(Left, 0);
    EXPECT_DOUBLE_EQ(Right, 5);

    const auto LinkAt = [&Area](double X) {
        HVAutosizeArray<const HVFO_ContentArea*> Chain;
        int Count = 0;
        Area.HitTest(HVPoint2DDouble(X, 2), Chain, Count);
        for (int i = 0; i < Count; ++i)
            if (Chain[i]->GetLinkTarget().IsNotNull())
                return std::string(Chain[i]->GetLinkTarget().GetChars());
        return std::string();
    };
    EXPECT_EQ(LinkAt(1), "#t");
    EXPECT_EQ(LinkAt(2.5), "#t");
    EXPECT_EQ(LinkAt(6.5), "");
}

TEST(HVFO_Block_Paragraph, ThePartsOfASplitAreAsWideAsTheirOwnLines)
{
    // Centred lines of 20, 16, 12, 8 and 4 mm, two to a page: each part is centred on the page at its own width,
    // the rest measured from the lines left after each split.
    const RenderedDocument Document(
        OneSection("<hvfo_para line_preformatted='true' justification='center'>aaaaaaaaaa\naaaaaaaa\naaaaaa\naaaa\naa"
                   "</hvfo_para>",
                   TenPointsNoSpaces),
        100, 9);
    ASSERT_EQ(Document.GetNumPages(), 3);
    EXPECT_EQ(PositionOf(Document.Page(0), "aaaaaaaaaa"), "(40, 5)");
    EXPECT_EQ(PositionOf(Document.Page(0), "aaaaaaaa"), "(42, 0)");
    EXPECT_EQ(PositionOf(Document.Page(1), "aaaaaa"), "(44, 5)");
    EXPECT_EQ(PositionOf(Document.Page(1), "aaaa"), "(46, 0)");
    EXPECT_EQ(PositionOf(Document.Page(2), "aa"), "(48, 5)");
}
