// A wizard of three pages on the display, stepped forward and back by posted input: Back and Next follow the
// pages, a page's own rule and its fields' validation keep it open, each page is built anew with its stored
// answers, and Finish ends the wizard once.
#include "lib/framework/HVF_WizardDialogBox.h"

#include "lib/controls/HVF_IntegerInputGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"

#include "tests/framework/DialogTestSupport.h"

namespace {

struct Answers
{
    HVString Name;
    int Low = 1;
    int High = 5;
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

using WizardTest = DialogTest;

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

} // namespace
