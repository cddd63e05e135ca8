#include "lib/documents/HVFO_DocumentRenderer.h"

#include "lib/core/HV_Exception.h"

#include "HVFO_LayoutTestSupport.h"

#include <string>

namespace
{
// Measuring one word fails, as a device might; everything else measures as the layout canvas does.
class FailingCanvas : public LayoutTestCanvas
{
public:
    explicit FailingCanvas(const char* aFailingWord) : FailingWord(aFailingWord) {}

protected:
    HVPoint2DDouble DeviceGetTextExtent(const HVString& Text) override
    {
        if (FailingWord.empty() or Text == FailingWord.c_str())
            throw HVException("Device failure", "The device cannot measure text.");
        return LayoutTestCanvas::DeviceGetTextExtent(Text);
    }

private:
    std::string FailingWord;
};

class ImageRecorder : public HVPICCanvasHook
{
public:
    void OnDrawImage(const HVIMG_Image&, HVPoint2DDouble aPosition, HVPoint2DDouble) override { Position = aPosition; }
    HVPoint2DDouble Position{-1, -1};
};

const std::string Paragraph = OneSection("<hvfo_para>aa bbbb c</hvfo_para>", TenPointsNoSpaces);
} // namespace

TEST(HVFO_DocumentRenderer, AFailedLayoutShowsADocumentThatNamesTheFailure)
{
    FailingCanvas Canvas("BOOM");
    HVFO_DocumentRenderer Renderer(MakeDocument(OneSection("<hvfo_para>all BOOM</hvfo_para>"), "Report"));
    EXPECT_THROW(Renderer.Repaginate(Canvas, 150, 200), HVException);
    EXPECT_TRUE(Renderer.HasFormattingFailed());
    ASSERT_GE(Renderer.GetNumPages(), 1);
    const std::string Text = TextOfPage(*Renderer.GetFormattedDocument().GetPage(0));
    EXPECT_NE(Text.find("Device failure"), std::string::npos) << Text;
    EXPECT_NE(Text.find("The device cannot measure text."), std::string::npos) << Text;
    EXPECT_NE(Text.find("\"Report\" could not be laid out."), std::string::npos) << Text;
    EXPECT_DOUBLE_EQ(Renderer.GetPageWidth(), 150);
    // It follows the window like any document, without failing again.
    Renderer.Repaginate(Canvas, 120, 200);
    EXPECT_DOUBLE_EQ(Renderer.GetPageWidth(), 120);

    // A new document lays out afresh.
    Renderer.SetDocument(MakeDocument(Paragraph));
    Renderer.Repaginate(Canvas, 100, 100);
    EXPECT_FALSE(Renderer.HasFormattingFailed());
    EXPECT_EQ(TextOfPage(*Renderer.GetFormattedDocument().GetPage(0)), "aa bbbb c");
}

TEST(HVFO_DocumentRenderer, WhenEvenTheFailureCannotBeShownOneErrorPageRemains)
{
    FailingCanvas Canvas("");
    HVFO_DocumentRenderer Renderer(MakeDocument(Paragraph));
    EXPECT_THROW(Renderer.Repaginate(Canvas, 150, 200), HVException);
    Renderer.Repaginate(Canvas, 150, 200);
    EXPECT_EQ(Renderer.GetNumPages(), 1);
    EXPECT_DOUBLE_EQ(Renderer.GetPageWidth(), 100);
    EXPECT_DOUBLE_EQ(Renderer.GetPageHeight(), 100);
    EXPECT_EQ(Renderer.GetLinkTargetAt(5, 5, 0), HVString());
    // The error image, centred on the canvas whatever the page asked for.
    ImageRecorder Recorder;
    Canvas.AddHook(&Recorder);
    Renderer.DrawPage(Canvas, 3, 0, 0);
    Canvas.RemoveHook(&Recorder);
    EXPECT_DOUBLE_EQ(Recorder.Position.X, 500);
    EXPECT_DOUBLE_EQ(Recorder.Position.Y, 500);
}

TEST(HVFO_DocumentRenderer, PageWidthsFollowTheContent)
{
    LayoutTestCanvas Canvas;
    HVFO_DocumentRenderer Renderer(MakeDocument(Paragraph));
    Renderer.SetPageMargins(10, 5, 3, 4);
    // The widest unbreakable word is 8 mm, the whole line 16 mm.
    Renderer.Repaginate(Canvas, HVFO_DocumentRenderer::MinWidth, 100);
    EXPECT_DOUBLE_EQ(Renderer.GetPageWidth(), 8 + 15 + 0.01);
    EXPECT_DOUBLE_EQ(Renderer.GetMinimumPageWidth(), 8 + 15 + 0.01);
    EXPECT_DOUBLE_EQ(Renderer.GetNaturalPageWidth(), 16 + 15 + 0.01);
    EXPECT_DOUBLE_EQ(Renderer.GetPageHeight(), 100);
    // Narrower than its margins: no room at all, and a page exactly as wide as the margins.
    Renderer.Repaginate(Canvas, 12, 100);
    EXPECT_DOUBLE_EQ(Renderer.GetPageWidth(), 15);
    EXPECT_DOUBLE_EQ(Renderer.GetFormattedDocument().GetPageArea().Extent.X, 0);
}

TEST(HVFO_DocumentRenderer, OneLongPageHoldsEverySectionWithTheSpacesBetweenThem)
{
    const std::string Section = "<hvfo_section><hvfo_blockstream><hvfo_para block_space_before='2 mm'"
                                " block_space_after='3 mm'>s</hvfo_para></hvfo_blockstream></hvfo_section>";
    const RenderedDocument Document("<hvfo_document font_height='10 pt'>" + Section + Section + Section +
                                        "</hvfo_document>",
                                    100, HVFO_DocumentRenderer::ContentHeight);
    ASSERT_EQ(Document.GetNumPages(), 1);
    EXPECT_NEAR(Document.Renderer.GetPageHeight(), 22, 1e-5);
    std::string Positions;
    for (const PageWord& Word : WordsOfPage(Document.Page(0)))
        Positions += " " + std::to_string(static_cast<int>(Word.Y));
    EXPECT_EQ(Positions, " 0 9 18");
}

TEST(HVFO_DocumentRenderer, IdsAreFoundOnTheirFirstPageAndLinksUnderThePointer)
{
    const RenderedDocument Document(
        OneSection("<hvfo_para>a</hvfo_para><hvfo_blockgroup id='g'><hvfo_para block_break_before='page'>b"
                   "</hvfo_para><hvfo_para block_break_before='page'>c</hvfo_para></hvfo_blockgroup>"
                   "<hvfo_para block_break_before='page' link_target='#g'>link</hvfo_para>",
                   TenPointsNoSpaces),
        100, 100);
    ASSERT_EQ(Document.GetNumPages(), 4);
    HVFO_LocateIdResult Result;
    Document.Renderer.LocateId("g", Result);
    ASSERT_TRUE(Result.Found);
    HVFO_LocateIdResult OnSecondPage;
    Document.Page(1).LocateId("g", OnSecondPage);
    EXPECT_EQ(Result.Rect, OnSecondPage.Rect);
    HVFO_LocateIdResult OnThirdPage;
    Document.Page(2).LocateId("g", OnThirdPage);
    EXPECT_TRUE(OnThirdPage.Found);

    EXPECT_EQ(Document.Renderer.GetLinkTargetAt(1, 98, 3), HVString("#g"));
    EXPECT_EQ(Document.Renderer.GetLinkTargetAt(50, 50, 3), HVString());
}

// The dialect's DTD refuses a document nested too deeply where the document is read, at its line; a tree made
// otherwise fails the layout, not the program.
TEST(HVFO_DocumentRenderer, ElementsNestedTooDeeplyFailTheLayoutInsteadOfTheProgram)
{
    try
    {
        ReadFormattedDocument(GroupsNestedTooDeeply());
        ADD_FAILURE() << "the DTD let the document through";
    }
    catch (const HVException& Error)
    {
        EXPECT_NE(std::string(Error.GetMessage().GetChars()).find("This error occurred at line 1 and column"),
                  std::string::npos)
            << Error.GetMessage().GetChars();
    }

    LayoutTestCanvas Canvas;
    HVFO_DocumentRenderer Renderer(MakeDocumentWithoutTheDialect(GroupsNestedTooDeeply()));
    EXPECT_THROW(Renderer.Repaginate(Canvas, 150, 200), HVException);
    const std::string Text = TextOfPage(*Renderer.GetFormattedDocument().GetPage(0));
    EXPECT_NE(Text.find("nested more than " + std::to_string(HVFO_MaxElementNesting) + " levels deep"),
              std::string::npos)
        << Text;
}

namespace
{
class CountingCanvas : public LayoutTestCanvas
{
public:
    int NumMeasured = 0;

protected:
    HVPoint2DDouble DeviceGetTextExtent(const HVString& Text) override
    {
        ++NumMeasured;
        return LayoutTestCanvas::DeviceGetTextExtent(Text);
    }
};
} // namespace

TEST(HVFO_DocumentRenderer, AWordIsMeasuredOncePerFontInALayout)
{
    CountingCanvas Canvas;
    HVFO_DocumentRenderer Renderer(MakeDocument(
        OneSection("<hvfo_para>aa bb aa bb aa</hvfo_para><hvfo_para>bb</hvfo_para>"
                   "<hvfo_para font_weight='bold'>aa</hvfo_para>",
                   TenPointsNoSpaces)));
    Renderer.Repaginate(Canvas, 100, 100);
    EXPECT_EQ(Canvas.NumMeasured, 3);
    EXPECT_EQ(TextOfPage(*Renderer.GetFormattedDocument().GetPage(0)), "aa bb aa bb aa bb aa");
}

namespace
{
// A table whose columns, at their narrowest, are 10 (the rows' names), 20, 20 and 20 mm wide, after a paragraph of
// a dozen words of 2 mm each.
const std::string WideTable =
    "<hvfo_para>w w w w w w w w w w w w</hvfo_para>"
    "<hvfo_table cell_margin='0 mm'>"
    "<hvfo_row><hvfo_flowcell>name1</hvfo_flowcell><hvfo_flowcell>aaaaaaaaa1</hvfo_flowcell>"
    "<hvfo_flowcell>bbbbbbbbb1</hvfo_flowcell><hvfo_flowcell>ccccccccc1</hvfo_flowcell></hvfo_row>"
    "<hvfo_row><hvfo_flowcell>name2</hvfo_flowcell><hvfo_flowcell>aaaaaaaaa2</hvfo_flowcell>"
    "<hvfo_flowcell>bbbbbbbbb2</hvfo_flowcell><hvfo_flowcell>ccccccccc2</hvfo_flowcell></hvfo_row>"
    "</hvfo_table>";
} // namespace

// Paper shows a table wider than its page whole: the columns that do not fit continue below it, each row named
// again by its first column; narrow enough, every column stands alone. Nothing is cut off at the page's edge.
TEST(HVFO_DocumentRenderer, APageDividesATableWiderThanItByItsColumns)
{
    const RenderedDocument Fits(OneSection(WideTable, TenPointsNoSpaces), 70, 200);
    EXPECT_EQ(Fits.Pages(), "w w w w w w w w w w w w name1 aaaaaaaaa1 bbbbbbbbb1 ccccccccc1 "
                            "name2 aaaaaaaaa2 bbbbbbbbb2 ccccccccc2");
    const RenderedDocument TwoParts(OneSection(WideTable, TenPointsNoSpaces), 50, 200);
    EXPECT_EQ(TwoParts.Pages(), "w w w w w w w w w w w w name1 aaaaaaaaa1 bbbbbbbbb1 name2 aaaaaaaaa2 bbbbbbbbb2 "
                                "name1 ccccccccc1 name2 ccccccccc2");
    EXPECT_EQ(WordsCutOff(TwoParts.Renderer), std::vector<std::string>());
    // Too narrow to name the rows again: one column after the other.
    const RenderedDocument Narrow(OneSection(WideTable, TenPointsNoSpaces), 25, 200);
    EXPECT_EQ(Narrow.Pages(), "w w w w w w w w w w w w name1 name2 aaaaaaaaa1 aaaaaaaaa2 bbbbbbbbb1 bbbbbbbbb2 "
                              "ccccccccc1 ccccccccc2");
    EXPECT_EQ(WordsCutOff(Narrow.Renderer), std::vector<std::string>());
}

// On a screen a table wider than the view makes the page as wide as the table, to be scrolled, while the text
// around it still wraps at the view's width.
TEST(HVFO_DocumentRenderer, AWrapWidthKeepsTheTextNarrowerThanAWideTable)
{
    LayoutTestCanvas Canvas;
    HVFO_DocumentRenderer Renderer(MakeDocument(OneSection(WideTable, TenPointsNoSpaces)));
    Renderer.SetWrapWidth(10);
    Renderer.Repaginate(Canvas, HVFO_DocumentRenderer::MinWidth, HVFO_DocumentRenderer::ContentHeight);
    EXPECT_NEAR(Renderer.GetPageWidth(), 70, 0.02);
    const HVFO_Page& Page = *Renderer.GetFormattedDocument().GetPage(0);
    double Right = 0;
    double TableLeft = -1;
    for (const auto& [Text, Area] : RenderObjectsIn<HVFO_RenderObject_Text>(*Page.GetFirstTopLevelArea()))
        if (Text->GetText() == "w")
            Right = std::max(Right, Area.Origin.X + Area.Extent.X);
        else if (Text->GetText() == "ccccccccc1")
            TableLeft = Area.Origin.X;
    EXPECT_GT(Right, 0);
    EXPECT_LE(Right, 10 + 1e-6) << "the paragraph wraps at the wrap width";
    EXPECT_NEAR(TableLeft, 50, 1e-6) << "the table takes its width";
}

// A word longer than the page's line breaks between its characters at the line's width, ten characters of 2 mm on
// each line of 20 mm, and goes on page after page; the rest of the paragraph follows its last piece. On a screen,
// which scrolls, the word stays whole.
TEST(HVFO_DocumentRenderer, PaperBreaksAWordLongerThanALineAtTheLinesWidth)
{
    std::string Word;
    for (int i = 0; i < 95; ++i)
        Word += static_cast<char>('a' + i % 26);
    const std::string Paragraph = "<hvfo_para>" + Word + " end</hvfo_para>";
    const RenderedDocument Paper(OneSection(Paragraph, TenPointsNoSpaces), 20, 15);
    ASSERT_GT(Paper.GetNumPages(), 2);
    std::string Pieces;
    for (size_t i = 0; i < Word.size(); i += 10)
        Pieces += Word.substr(i, 10) + " ";
    std::string Text = Paper.Pages();
    for (size_t At; (At = Text.find(" | ")) != std::string::npos;)
        Text.replace(At, 3, " ");
    EXPECT_EQ(Text, Pieces + "end");
    EXPECT_EQ(WordsCutOff(Paper.Renderer), std::vector<std::string>());

    const RenderedDocument Screen(OneSection(Paragraph, TenPointsNoSpaces), 20, HVFO_DocumentRenderer::ContentHeight);
    EXPECT_EQ(Screen.Pages(), Word + " end");
}
