#include "lib/documents/HVFO_DistributeBlockStream.h"

#include "lib/documents/HVFO_ContentArea.h"
#include "lib/documents/HVFO_RenderObject_Img.h"
#include "lib/documents/HVFO_RenderObject_Text_PageRefFixup.h"

#include "HVFO_LayoutTestSupport.h"

#include <string>
#include <vector>

namespace
{
// The texts of the page references on a page.
std::string PageReferencesOf(const HVFO_Page& Page)
{
    std::string Texts;
    for (const HVFO_ContentArea* Area = Page.GetFirstTopLevelArea(); Area; Area = Area->NextSibling)
        for (const auto& Reference : RenderObjectsIn<HVFO_RenderObject_Text_PageRefFixup>(*Area))
            Texts += (Texts.empty() ? "" : " ") + std::string(Reference.first->GetText().GetChars());
    return Texts;
}

// Whether some area of the page cuts off what it holds.
bool HasCutOffArea(const HVFO_ContentArea& Area)
{
    if (Area.GetFlags() & HVFO_ContentArea::caClipsContent)
        return true;
    for (const HVFO_ContentArea* Child = Area.GetFirstChild(); Child; Child = Child->NextSibling)
        if (HasCutOffArea(*Child))
            return true;
    return false;
}

std::string Section(const std::string& Blocks, const std::string& Attributes = TenPointsNoSpaces)
{
    return OneSection(Blocks, Attributes);
}
} // namespace

// Paragraphs of one line are 4 mm high, lines of longer ones 5 mm apart.
TEST(HVFO_DistributeBlockStream, BlocksFlowOverPagesByTheirBreaksAndBonds)
{
    struct Case
    {
        std::string Blocks;
        double PageHeight;
        const char* Pages;
    };
    const Case Cases[] = {
        {"<hvfo_para>A</hvfo_para><hvfo_para block_break_after='never'>B</hvfo_para><hvfo_para>C</hvfo_para>", 10,
         "A | B C"},
        {"<hvfo_para>A</hvfo_para><hvfo_para block_break_before='never'>B</hvfo_para><hvfo_para>C</hvfo_para>", 10,
         "A B | C"},
        {"<hvfo_para>A</hvfo_para><hvfo_para block_break_before='page'>B</hvfo_para>", 100, "A | B"},
        // A column break lands on the next page: the page's only column is its default area.
        {"<hvfo_para>A</hvfo_para><hvfo_para block_break_before='column'>B</hvfo_para>", 100, "A | B"},
        // A paragraph taller than a page splits page after page, keeping two lines on each side.
        {LinesParagraph(10), 14,
         "l1 l2 l3 | l4 l5 l6 | l7 l8 | l9 l10"},
        // Kept together but taller than any page: split anyway, one line at least on each side.
        {LinesParagraph(10, " block_keep_together='true'"), 14, "l1 l2 l3 | l4 l5 l6 | l7 l8 l9 | l10"},
        // Bonded to a paragraph that can never fit, a heading gives up the bond instead of taking all with it.
        {"<hvfo_para block_break_after='never'>H</hvfo_para>" + LinesParagraph(5, " block_keep_together='true'") +
             "<hvfo_para>after</hvfo_para>",
         14, "H | l1 l2 l3 | l4 l5 after"},
    };
    for (const Case& C : Cases)
    {
        const RenderedDocument Document(Section(C.Blocks), 100, C.PageHeight);
        EXPECT_EQ(Document.Pages(), C.Pages) << C.Blocks;
    }
}

TEST(HVFO_DistributeBlockStream, AnImageTallerThanAnyPageIsCutOffAndTheRestFollows)
{
    const RenderedDocument Document(
        Section("<hvfo_para><hvfo_img src='intres:HVRPT_NoteIcon_Tip' width='300 mm'/></hvfo_para>"
                "<hvfo_para>after</hvfo_para>"),
        100, 100);
    ASSERT_EQ(Document.GetNumPages(), 2);
    const HVFO_ContentArea& First = *Document.Page(0).GetFirstDefaultContentArea();
    EXPECT_TRUE(HasCutOffArea(First));
    const auto Images = RenderObjectsIn<HVFO_RenderObject_Img>(First);
    ASSERT_EQ(Images.size(), 1u);
    // Whole, from the top of the page down, and drawn only inside the page's area.
    EXPECT_DOUBLE_EQ(Images[0].second.Extent.Y, 300);
    EXPECT_DOUBLE_EQ(Images[0].second.Origin.Y + Images[0].second.Extent.Y, 100);
    EXPECT_EQ(Document.Text(1), "after");
}

TEST(HVFO_DistributeBlockStream, ReleasingPlacedBlocksLaysOutTheSameAndKeepsOnlyTheBlocksSplit)
{
    // A bonded heading, a paragraph split over pages, a paragraph, an image cut off and a last paragraph.
    const std::string Blocks = "<hvfo_para block_break_after='never'>H</hvfo_para>" + LinesParagraph(6) +
                               "<hvfo_para>after</hvfo_para>"
                               "<hvfo_para><hvfo_img src='intres:HVRPT_NoteIcon_Tip' width='300 mm'/></hvfo_para>"
                               "<hvfo_para>end</hvfo_para>";
    const auto LayOut = [&Blocks](bool Release, std::vector<bool>& Kept) {
        LayoutRun Run;
        HVFO_ParsedDocument Parsed = HVFO_ParseDocument(ReadFormattedDocument(Section(Blocks)), Run.Context);
        const HVFO_ParsedDocumentSection& Section = Parsed.GetSection(0);
        HVFO_FormattedDocument Pages;
        Pages.Reset(HVRectangleDouble(0, 0, 100, 14));
        HVFO_ContentArea* Area = Pages.NewPage(&Run.Context, TOCNameInfoType(), bbPage,
                                               Section.GetPageSequenceGenerator())
                                     ->GetFirstDefaultContentArea();
        HVFO_DistributeBlockStream_Options Options;
        Options.SetReleasePlacedBlocks(Release);
        EXPECT_TRUE(HVFO_DistributeBlockStream(&Run.Context, Section.GetBlockStream(), Area, Options));
        Pages.ForgetPageSequenceGenerator();
        for (int i = 0; i < Section.GetBlockStream().GetNumBlocks(); ++i)
            Kept.push_back(Section.GetBlockStream().GetBlock(i) != nullptr);
        std::string All;
        for (int i = 0; i < Pages.GetNumPages(); ++i)
            All += (i > 0 ? " | " : "") + TextOfPage(*Pages.GetPage(i));
        return All;
    };
    std::vector<bool> Whole;
    std::vector<bool> Released;
    const std::string Pages = LayOut(false, Whole);
    EXPECT_EQ(Pages, "H l1 l2 | l3 l4 | l5 l6 after |  | end");
    EXPECT_EQ(LayOut(true, Released), Pages);
    EXPECT_EQ(Whole, std::vector<bool>(5, true));
    EXPECT_EQ(Released, std::vector<bool>({false, true, false, false, false}));
}

TEST(HVFO_DistributeBlockStream, SpareHeightMovesContentByWholeMillimetres)
{
    const std::string Centred = " font_height='10 pt' block_space_before='0 mm' block_space_after='0 mm'"
                                " vertical_justification='center'";
    // 7.9 mm to spare moves the line down by 7 / 2 = 3 mm; 0.9 mm moves nothing.
    EXPECT_EQ(PositionOf(RenderedDocument(Section("<hvfo_para>x</hvfo_para>", Centred), 100, 11.9).Page(0), "x"),
              "(0, 4.9)");
    EXPECT_EQ(PositionOf(RenderedDocument(Section("<hvfo_para>x</hvfo_para>", Centred), 100, 4.9).Page(0), "x"),
              "(0, 0.9)");
}

TEST(HVFO_DistributeBlockStream, BlocksNarrowerThanTheirAreaArePlacedByTheirJustification)
{
    // Right-justified itself, while its cell's paragraph stays left in the cell.
    const std::string Table = "<hvfo_table local_block_justification='right'><hvfo_row><hvfo_flowcell width='20 mm'>t"
                              "</hvfo_flowcell></hvfo_row></hvfo_table>";
    EXPECT_EQ(PositionOf(RenderedDocument(Section(Table), 100, 100).Page(0), "t"), "(85, 95)");
    // Indents come off the area first; the first block starts at the top whatever its space before.
    EXPECT_EQ(PositionOf(RenderedDocument(Section("<hvfo_para block_left_indent='7 mm' block_space_before='20 mm'>i"
                                                  "</hvfo_para>"),
                                          100, 100)
                             .Page(0),
                         "i"),
              "(7, 96)");
}

TEST(HVFO_DistributeBlockStream, PageReferencesShowThePageWhereTheirTargetStarts)
{
    const RenderedDocument Document(
        Section("<hvfo_para>x</hvfo_para>" + std::string(LinesParagraph(6)).insert(10, " pageid='p'") +
                "<hvfo_para>see <hvfo_pageref target='p'/> and <hvfo_pageref target='nowhere'/></hvfo_para>"),
        100, 14);
    // The paragraph with the id splits over pages 1 and 2.
    EXPECT_EQ(Document.Pages(), "x l1 l2 | l3 l4 | l5 l6 see and");
    EXPECT_EQ(PageReferencesOf(Document.Page(2)), "? 1");
}

TEST(HVFO_ContentArea, StripsNeverExceedTheFreeSpaceAndNegativeAmountsGrowIt)
{
    HVFO_ContentArea Area(nullptr, HVRectangleDouble(0, 0, 20, 30), 0);
    const HVRectangleDouble Strip = Area.CutTop(50);
    EXPECT_DOUBLE_EQ(Strip.Extent.Y, 30);
    EXPECT_DOUBLE_EQ(Area.GetFreeHeight(), 0);

    HVFO_ContentArea Line(nullptr, HVRectangleDouble(0, 0, 10, 4), 0);
    EXPECT_DOUBLE_EQ(Line.CutLeft(-5).Extent.X, 0);
    EXPECT_DOUBLE_EQ(Line.GetFreeArea().Origin.X, -5);
    EXPECT_DOUBLE_EQ(Line.GetFreeWidth(), 15);
}

TEST(HVFO_ContentArea, OnlyChainedAreasLeadOn)
{
    LayoutRun Run;
    HVFO_ContentArea Parent(nullptr, HVRectangleDouble(0, 0, 20, 30), HVFO_ContentArea::DefaultAreaFlags);
    HVFO_ContentArea* Child = Parent.AddTopArea(10);
    EXPECT_EQ(Child->GetFlags(), 0);
    const TOCNameInfoType Names;
    EXPECT_EQ(Child->GetNextArea(Names, Run.Context), nullptr);
    EXPECT_EQ(Child->GetNextColumnArea(Names, Run.Context), nullptr);
    EXPECT_EQ(Child->GetNextPageArea(Names, Run.Context), nullptr);
    EXPECT_EQ(Child->GetNextEvenPageArea(Names, Run.Context), nullptr);
    EXPECT_EQ(Child->GetNextOddPageArea(Names, Run.Context), nullptr);
}

namespace
{
class FillCounter : public HVPICCanvasHook
{
public:
    void OnFillPolygon(HVCGPolygon, bool) override { ++Fills; }
    void OnDrawText(const HVString&, HVPoint2DDouble) override { ++Texts; }
    int Fills = 0;
    int Texts = 0;
};
} // namespace

TEST(HVFO_ContentArea, BackgroundsAreFilledOnlyWhereTheyChangeAndAreasOffTheCanvasAreSkipped)
{
    LayoutTestCanvas Canvas(100, 100);
    FillCounter Counter;
    Canvas.AddHook(&Counter);
    HVFO_ContentArea Blue(nullptr, HVRectangleDouble(0, 0, 50, 50), 0);
    Blue.SetBackgroundColor(HVRColor(0, 0, 255));
    Blue.AddTopArea(10)->SetBackgroundColor(HVRColor(0, 0, 255));
    Blue.DrawBackgrounds(Canvas, 0, 0, HVRColor::White);
    EXPECT_EQ(Counter.Fills, 1);

    Counter.Fills = 0;
    HVFO_ContentArea Plain(nullptr, HVRectangleDouble(0, 0, 50, 50), 0);
    Plain.AddTopArea(10)->SetBackgroundColor(HVRColor::Black);
    Plain.DrawBackgrounds(Canvas, 0, 0, HVRColor::White);
    EXPECT_EQ(Counter.Fills, 0);

    // A layer other than 0 and 1 keeps nothing; an area beyond the canvas draws nothing.
    HVFO_ContentArea Outside(nullptr, HVRectangleDouble(100, 0, 50, 50), 0);
    Outside.AddRenderObject(
        std::make_unique<HVFO_RenderObject>(HVFO_FormattingOptions(), HVRectangleDouble(0, 0, 5, 5)), 2);
    EXPECT_EQ(Outside.GetFirstRenderObject(0), nullptr);
    EXPECT_EQ(Outside.GetFirstRenderObject(1), nullptr);
    Outside.SetBackgroundColor(HVRColor(0, 0, 255));
    Outside.DrawBackgrounds(Canvas, 0, 0, HVRColor::White);
    EXPECT_EQ(Counter.Fills, 0);
    Canvas.RemoveHook(&Counter);
}

TEST(HVFO_ContentArea, HitTestsAndIdSearchesFollowTheTree)
{
    HVFO_ContentArea Parent(nullptr, HVRectangleDouble(0, 0, 50, 50), 0);
    HVFO_ContentArea* Child = Parent.AddChildArea(HVRectangleDouble(0, 0, 10, 10));
    Child->SetIdPath("{a}{b}");
    Parent.SetIdPath("{a}");
    HVAutosizeArray<const HVFO_ContentArea*> Chain;
    int Count = 0;
    Parent.HitTest(HVPoint2DDouble(5, 5), Chain, Count);
    ASSERT_EQ(Count, 2);
    EXPECT_EQ(Chain[0], Child);
    // The right and top edges are outside.
    Count = 0;
    Parent.HitTest(HVPoint2DDouble(10, 5), Chain, Count);
    EXPECT_EQ(Count, 1);

    // Only the outer of nested areas with the id answers.
    HVFO_LocateIdResult Result;
    Parent.LocateId("{a}", Result, 0, 0);
    EXPECT_TRUE(Result.Found);
    EXPECT_EQ(Result.Rect, HVRectangleDouble(0, 0, 50, 50));
    HVFO_LocateIdResult Inner;
    Parent.SetIdPath("");
    Parent.LocateId("{b}", Inner, 0, 0);
    EXPECT_EQ(Inner.Rect, HVRectangleDouble(0, 0, 10, 10));
}
