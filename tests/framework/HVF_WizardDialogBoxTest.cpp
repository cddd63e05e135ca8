// A wizard of three pages on the display, stepped forward and back by posted input: Back and Next follow the
// pages, a page's own rule and its fields' validation keep it open, each page is built anew with its stored
// answers, and Finish ends the wizard once. A wizard keeps the size of its largest page from page to page.
#include "lib/framework/HVF_WizardDialogBox.h"

#include "lib/controls/HVF_IntegerInputGlyph.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_GeometryRegistryItems.h"

#include "lib/core/HV_Registry.h"

#include "tests/framework/DialogTestSupport.h"

#include <utility>
#include <vector>

namespace {

struct Answers
{
    HVString Name;
    int Low = 1;
    int High = 5;
    int Rows = 3;
    int PagesMade = 0;
    int PagesDestroyed = 0;
    int Finished = 0;
};

// A page that counts its life in the answers.
class CountedPage : public HVFWizardDialogBoxPage
{
public:
    CountedPage(Answers& anAnswers, bool IsLast) : HVFWizardDialogBoxPage(IsLast), A(anAnswers) { ++A.PagesMade; }
    ~CountedPage() override { ++A.PagesDestroyed; }

protected:
    Answers& A;
};

class FinalPage : public CountedPage
{
public:
    explicit FinalPage(Answers& anAnswers) : CountedPage(anAnswers, true) {}
};

// Two bounds, the low one below the high one: a rule across two fields only the page can check.
class RangePage : public CountedPage
{
public:
    explicit RangePage(Answers& anAnswers) : CountedPage(anAnswers, false) {}
    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Low = new IntegerInputGlyph(A.Low, 0, 100, 3);
        High = new IntegerInputGlyph(A.High, 0, 100, 3);
        Page->Append(Low);
        Page->Append(High);
    }
    void Cust_ValidatePage() override
    {
        if (Low->GetValue() >= High->GetValue())
            ReportInvalidInput("Bad Range", "The low bound must be below the high one.", High);
    }
    void Cust_TransferDataFromControls() override
    {
        A.Low = Low->GetValue();
        A.High = High->GetValue();
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override { return new FinalPage(A); }

    IntegerInputGlyph* Low = nullptr;
    IntegerInputGlyph* High = nullptr;
};

// Next only with a name.
class NamePage : public CountedPage
{
public:
    explicit NamePage(Answers& anAnswers) : CountedPage(anAnswers, false) {}
    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Name = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Page->Append(Name);
    }
    void Cust_TransferDataToControls() override { Name->SetText(A.Name); }
    void Cust_TransferDataFromControls() override { A.Name = Name->GetText(); }
    bool Cust_CanProceedToNextPage() override { return Name->GetText().IsNotNull(); }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override { return new RangePage(A); }

    TextEditGlyph* Name = nullptr;
};

class RangeWizard : public HVFWizardDialogBox
{
public:
    RangeWizard() : HVFWizardDialogBox("Range") {}
    Answers A;

    HVFWizardDialogBoxPage* Cust_GetFirstPage() override { return new NamePage(A); }
    void Cust_FinishWizard() override { ++A.Finished; }
};

// As many fields as the answers say, one under the other: how large the page is depends on an answer.
class RowsPage : public CountedPage
{
public:
    explicit RowsPage(Answers& anAnswers) : CountedPage(anAnswers, false) {}
    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Column = Page;
        for (int Row = 0; Row < A.Rows; ++Row)
        {
            Fields.push_back(new IntegerInputGlyph(Row, 0, 100, 3));
            Page->Append(Fields.back());
        }
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override { return new FinalPage(A); }

    ColumnGlyph* Column = nullptr;
    std::vector<IntegerInputGlyph*> Fields;
};

// A page without fields that leads to the rows.
class IntroPage : public CountedPage
{
public:
    explicit IntroPage(Answers& anAnswers) : CountedPage(anAnswers, false) {}
    HVFWizardDialogBoxPage* Cust_GetNextPage() override { return new RowsPage(A); }
};

// A small page, the rows, and a small last page.
class RowsWizard : public HVFWizardDialogBox
{
public:
    RowsWizard() : HVFWizardDialogBox("Rows") {}
    Answers A;

    HVFWizardDialogBoxPage* Cust_GetFirstPage() override { return new IntroPage(A); }
    void Cust_FinishWizard() override { ++A.Finished; }
    RowsPage* GetRowsPage() { return dynamic_cast<RowsPage*>(GetCurrentPage()); }
};

class WizardTest : public DialogTest
{
protected:
    // Where the top dialog's window and its Cancel button are.
    static std::pair<HVFRectangle, HVFRectangle> PlacementOfTop()
    {
        HVFDialogBox* Dialog = TopDialog();
        return {Dialog->GetWindow()->GetWindowRectangle(), Button("&Cancel")->GetBoundingBox()};
    }
};

TEST_F(WizardTest, SteppingForwardAndBackWithPageValidation)
{
    RangeWizard Wizard;
    auto Name = [&] { return static_cast<NamePage*>(Wizard.GetCurrentPage())->Name; };
    auto Range = [&] { return static_cast<RangePage*>(Wizard.GetCurrentPage()); };
    auto Next = [&] { return static_cast<StandardTextButtonGlyph*>(Wizard.GetNextButton()); };
    // The pages the opening made to measure them, and the first page, which stays.
    int MadeAtOpening = 0;
    int DestroyedAtOpening = 0;
    const bool Cancelled = OpenPlaying(
        Wizard,
        {[&] {
             MadeAtOpening = Wizard.A.PagesMade;
             DestroyedAtOpening = Wizard.A.PagesDestroyed;
             EXPECT_EQ(MadeAtOpening - DestroyedAtOpening, 1);
             // The first page: Back off, Next off until the name is there.
             EXPECT_FALSE(Wizard.GetBackButton()->IsEnabled());
             EXPECT_FALSE(Next()->IsEnabled());
             EXPECT_EQ(Focused(), Name());
             Type("Scrubber");
         },
         [&] {
             EXPECT_TRUE(Next()->IsEnabled());
             // Return means Next, the default button.
             Key(VK_RETURN);
         },
         [&] {
             ASSERT_EQ(Wizard.GetNumberOfPages(), 2);
             EXPECT_TRUE(Wizard.GetBackButton()->IsEnabled());
             EXPECT_EQ(Next()->GetText(), "&Next");
             Click(Wizard.GetBackButton());
         },
         [&] {
             // Back on the first page, built anew with the stored name; the second page is gone.
             ASSERT_EQ(Wizard.GetNumberOfPages(), 1);
             EXPECT_EQ(Name()->GetText(), "Scrubber");
             EXPECT_EQ(Wizard.A.PagesDestroyed - DestroyedAtOpening, 1);
             Click(Next());
         },
         [&] {
             // A new second page; its bounds break the page's rule.
             ASSERT_EQ(Wizard.GetNumberOfPages(), 2);
             EXPECT_EQ(Wizard.A.PagesMade - MadeAtOpening, 2);
             Range()->Low->SetText("9");
             Click(Next());
         },
         [&] {
             // The error box over the wizard; closing it leaves the page as it was, focused on the blamed field.
             ASSERT_NE(TopDialog(), &Wizard);
             EXPECT_EQ(TopDialog()->GetTitle(), "Generic Application: Bad Range");
             Key(VK_RETURN);
         },
         [&] {
             EXPECT_EQ(TopDialog(), &Wizard);
             ASSERT_EQ(Wizard.GetNumberOfPages(), 2);
             EXPECT_EQ(Focused(), Range()->High);
             EXPECT_EQ(Wizard.A.Low, 1);
             // A field out of its range is refused before the page's rule.
             Key(VK_END);
             Type("00");
             Click(Next());
         },
         [&] {
             EXPECT_EQ(TopDialog()->GetTitle(), "Generic Application: Integer out of range");
             Key(VK_RETURN);
         },
         [&] {
             ASSERT_EQ(Wizard.GetNumberOfPages(), 2);
             ASSERT_EQ(Focused(), Range()->High);
             Key(VK_HOME);
         },
         [&] { Key(VK_END, HeldKeys{true, false, false}); },
         [&] {
             Type("20");
             Click(Next());
         },
         [&] {
             // The last page: Next reads Finish.
             ASSERT_EQ(Wizard.GetNumberOfPages(), 3);
             EXPECT_EQ(Next()->GetText(), "&Finish");
             Key(VK_RETURN);
         }});
    EXPECT_FALSE(Cancelled);
    EXPECT_EQ(Wizard.A.Finished, 1);
    EXPECT_EQ(Wizard.A.Name, "Scrubber");
    EXPECT_EQ(Wizard.A.Low, 9);
    EXPECT_EQ(Wizard.A.High, 20);
}

TEST_F(WizardTest, CancelFinishesNothingAndReopeningStartsAtTheFirstPage)
{
    RangeWizard Wizard;
    Wizard.A.Name = "Kept";
    EXPECT_TRUE(OpenPlaying(Wizard, {[] { Key(VK_RETURN); }, [] { Key(VK_ESCAPE); }}));
    EXPECT_EQ(Wizard.A.Finished, 0);
    EXPECT_EQ(Wizard.GetNumberOfPages(), 2);
    EXPECT_TRUE(OpenPlaying(Wizard, {[&] {
                                         EXPECT_EQ(Wizard.GetNumberOfPages(), 1);
                                         CloseTop();
                                     }}));
    // Only the first page of the second opening is left.
    EXPECT_EQ(Wizard.A.PagesDestroyed, Wizard.A.PagesMade - 1);
}

// The rows page is the largest: the wizard opens that large on its small first page, also over a smaller
// rectangle remembered from another run, and keeps its window and its buttons where they are on every page.
TEST_F(WizardTest, TheWizardOpensAsLargeAsItsLargestPageAndKeepsItsSizeFromPageToPage)
{
    RowsWizard Wizard;
    Wizard.A.Rows = 12;
    HVRegistryFolder Layout;
    HVFRegSetRectangle(&Layout, "InitialDialogBoxWindowLayout", HVFRectangle(40, 40, 120, 90));
    Wizard.SetUserConfigurationFolder(&Layout);
    std::vector<std::pair<HVFRectangle, HVFRectangle>> Placements;
    auto Note = [&] { Placements.push_back(PlacementOfTop()); };
    EXPECT_TRUE(OpenPlaying(Wizard, {Note, [&] { Click(Wizard.GetNextButton()); },
                                     [&] {
                                         Note();
                                         // The rows get all the room they ask for.
                                         ColumnGlyph* Rows = Wizard.GetRowsPage()->Column;
                                         EXPECT_GE(Rows->GetBoundingBox().Extent.Y, Rows->GetDesiredSize().Natural.Y);
                                         EXPECT_GE(Rows->GetBoundingBox().Extent.X, Rows->GetDesiredSize().Natural.X);
                                         Click(Wizard.GetNextButton());
                                     },
                                     [&] {
                                         Note();
                                         Click(Wizard.GetBackButton());
                                     },
                                     [&] {
                                         Note();
                                         CloseTop();
                                     }}));
    ASSERT_EQ(Placements.size(), 4u);
    for (const auto& Seen : Placements)
    {
        EXPECT_EQ(Seen.first, Placements[0].first);
        EXPECT_EQ(Seen.second, Placements[0].second);
    }
}

// Answers changed after the opening make the rows page taller than the screen: it scrolls inside the wizard,
// which keeps its size, and Tab brings each field into view.
TEST_F(WizardTest, APageThatOutgrowsTheWizardScrollsInItAndTabBringsItsFieldsIntoView)
{
    RowsWizard Wizard;
    std::pair<HVFRectangle, HVFRectangle> Opened;
    auto Viewport = [&] {
        Glyph* G = Wizard.GetRowsPage()->Column;
        while (G and not dynamic_cast<ScrollingContainerGlyph*>(G))
            G = G->GetParent();
        return static_cast<ScrollingContainerGlyph*>(G)->GetContaineeFrame()->GetBoundingBox();
    };
    auto Shows = [&](const Glyph* Field) {
        const HVFRectangle Box = Field->GetBoundingBox();
        const HVFRectangle View = Viewport();
        return Box.Origin.Y >= View.Origin.Y and Box.Origin.Y + Box.Extent.Y <= View.Origin.Y + View.Extent.Y;
    };
    const int Rows = 80;
    EXPECT_TRUE(OpenPlaying(Wizard, {[&] {
                                         Opened = PlacementOfTop();
                                         Wizard.A.Rows = Rows;
                                         Click(Wizard.GetNextButton());
                                     },
                                     [&] {
                                         EXPECT_EQ(PlacementOfTop(), Opened);
                                         const std::vector<IntegerInputGlyph*>& Fields = Wizard.GetRowsPage()->Fields;
                                         ASSERT_EQ(Fields.size(), static_cast<size_t>(Rows));
                                         EXPECT_EQ(Focused(), Fields.front());
                                         EXPECT_TRUE(Shows(Fields.front()));
                                         EXPECT_FALSE(Shows(Fields.back()));
                                         for (int Field = 1; Field < Rows; ++Field)
                                             Key(VK_TAB);
                                     },
                                     [&] {
                                         const std::vector<IntegerInputGlyph*>& Fields = Wizard.GetRowsPage()->Fields;
                                         EXPECT_EQ(Focused(), Fields.back());
                                         EXPECT_TRUE(Shows(Fields.back()));
                                         EXPECT_FALSE(Shows(Fields.front()));
                                         EXPECT_EQ(PlacementOfTop(), Opened);
                                         CloseTop();
                                     }}));
}

} // namespace
