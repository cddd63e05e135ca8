// The workbench's two wizards on the example model, played page by page through queued input as the user would:
// the control-technology wizard to a finished case study and its analysis report, the add-pollutant wizard to a new
// chemical in the library, and the answers the pages show after they went through the configuration file; their
// size against what their pages show, their help and the add-pollutant wizard run from a page.
#include "workbench/TAMGUI_ControlTechnologyAnswers.h"
#include "workbench/TAMGUI_ControlTechnologyGeneration.h"
#include "workbench/TAMGUI_DisplayHelp.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"
#include "workbench/TAMGUI_Wizard_AddPollutantPages.h"
#include "workbench/TAMGUI_Wizard_ControlStreamPages.h"

#include "lib/framework/HVF_SimpleDialogBoxes.h"

#include "lib/controls/HVF_CheckBoxGlyph.h"
#include "lib/controls/HVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "lib/controls/HVF_SimpleGridGlyph.h"
#include "lib/controls/HVF_StandardGridColumns.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_HorizontalSeparatorLineGlyph.h"
#include "lib/gui/HVF_ImageDisplayGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_Registry.h"

#include "tests/framework/ConfigurationTestSupport.h"
#include "tests/framework/DialogTestSupport.h"
#include "tests/framework/WindowPixels.h"
#include "tests/support/TestFiles.h"
#include "tests/wizarddata/ExampleModelSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The glyphs of the kind under the root, in tree order.
template <class T>
void CollectGlyphs(Glyph* Root, std::vector<T*>& Found)
{
    if (auto* Match = dynamic_cast<T*>(Root))
        Found.push_back(Match);
    for (Glyph* Child = Root->GetFirstChild(); Child; Child = Child->GetNextSibling())
        CollectGlyphs(Child, Found);
}

const HeldKeys Shift{true, false, false};

class WizardPagesTest : public DialogTest
{
protected:
    static void SetUpTestSuite() { LoadExampleModel(); }
    // The wizards keep their rectangles and answers in a configuration tree of the test's own.
    void SetUp() override
    {
        DialogTest::SetUp();
        HVApplicationConfigurationRegistryStage(0);
        // Finishing a wizard marks the case changed. There is no Reports menu to keep up to date.
        ViewManager = std::make_unique<TAMGUI_ViewManagerGlyph>();
        HVFCancelQueuedActions(ViewManager.get());
        ControlStreamWizardAnswers = LoadControlStreamWizardAnswers(HVRegistryFolder());
        LoadAddPollutantWizardUnits();
    }
    void TearDown() override
    {
        ViewManager.reset();
        HVApplicationConfigurationRegistryStage(12);
        DialogTest::TearDown();
    }

    std::unique_ptr<TAMGUI_ViewManagerGlyph> ViewManager;

    // The controls of the top dialog's page of the kind, in tree order.
    template <class T>
    static std::vector<T*> PageControls()
    {
        std::vector<T*> Found;
        if (HVFDialogBox* Dialog = TopDialog())
            CollectGlyphs(Dialog->GetContentGlyph(), Found);
        return Found;
    }

    // The page's texts get the width they ask for: none runs off the screen and is cut at the dialog's edge.
    static void ExpectTextsShownWhole()
    {
        const auto Texts = PageControls<SimpleBreakingTextDisplayGlyph>();
        ASSERT_GE(Texts.size(), 2u);
        for (SimpleBreakingTextDisplayGlyph* Text : Texts)
            EXPECT_GE(Text->GetBoundingBox().Extent.X, Text->GetDesiredSize().Natural.X);
    }

    // The help topic of the wizard's current page: it names the page.
    static HVString PageTopic(HVFWizardDialogBox& Wizard)
    {
        auto* Page = dynamic_cast<DefaultWizardPage*>(Wizard.GetCurrentPage());
        return Page ? Page->GetHelpTopicName() : HVString("(none)");
    }

    // Steps: focus the field, select its text, type the new one.
    static std::vector<std::function<void()>> TypeInto(std::function<Glyph*()> Field, const std::string& Text)
    {
        return {[Field] {
                    Click(Field());
                    Key(VK_HOME);
                },
                [] { Key(VK_END, Shift); }, [Text] { Type(Text); }};
    }
    // How far the pages drawn so far reach into the page area, right of the image and above the rule over the
    // buttons, and how far that area goes; window client coordinates. Where the window and its Cancel button were
    // on each page.
    struct PageReach
    {
        long Right = 0;
        long Bottom = 0;
        long AreaRight = 0;
        long AreaBottom = 0;
        std::vector<HVFRectangle> Windows;
        std::vector<HVFRectangle> Cancels;
    };
    // Notes what the top dialog's page shows, from its pixels, and where the dialog and its buttons are; and that
    // each of the dialog's buttons keeps its natural width.
    static void NotePageReach(PageReach& Reach)
    {
        HVFDialogBox* Dialog = TopDialog();
        ASSERT_NE(Dialog, nullptr);
        const auto Images = PageControls<ImageDisplayGlyph>();
        const auto Rules = PageControls<HorizontalSeparatorLineGlyph>();
        ASSERT_EQ(Images.size(), 1u);
        ASSERT_EQ(Rules.size(), 1u);
        // The image's frame is 2 pixels wide.
        const HVFRectangle& Image = Images[0]->GetBoundingBox();
        const HVFRectangle& Rule = Rules[0]->GetBoundingBox();
        const HVFCoordinate Left = Image.Origin.X + Image.Extent.X + 2;
        const HVFRectangle Area(Left, Image.Origin.Y, Rule.Origin.X + Rule.Extent.X - Left,
                                Rule.Origin.Y - Image.Origin.Y);
        const WindowPixels Pixels(*Dialog->GetWindow());
        // The dialog's own colour, below the image.
        const uint32_t Background = Pixels.At(static_cast<int>(Image.Origin.X),
                                              static_cast<int>(Rule.Origin.Y + Rule.Extent.Y / 2));
        const HVFRectangle Drawn = Pixels.BoundsOfPixelsOtherThan(Background, Area);
        Reach.Right = std::max(Reach.Right, static_cast<long>(Drawn.Origin.X + Drawn.Extent.X));
        Reach.Bottom = std::max(Reach.Bottom, static_cast<long>(Drawn.Origin.Y + Drawn.Extent.Y));
        Reach.AreaRight = static_cast<long>(Area.Origin.X + Area.Extent.X);
        Reach.AreaBottom = static_cast<long>(Area.Origin.Y + Area.Extent.Y);
        for (DialogBoxButtonFrameGlyph* Frame : PageControls<DialogBoxButtonFrameGlyph>())
            EXPECT_EQ(Frame->GetBoundingBox().Extent.X, Frame->GetDesiredSize().Natural.X);
        // The page's glyphs, in the container right of the image, get all the room they ask for.
        const auto Containers = PageControls<ChangeableClientNullContainerGlyph>();
        ASSERT_FALSE(Containers.empty());
        Glyph* PageColumn = Containers[0]->GetClient();
        ASSERT_NE(PageColumn, nullptr);
        EXPECT_GE(PageColumn->GetBoundingBox().Extent.X, PageColumn->GetDesiredSize().Natural.X);
        EXPECT_GE(PageColumn->GetBoundingBox().Extent.Y, PageColumn->GetDesiredSize().Natural.Y);
        Reach.Windows.push_back(Dialog->GetWindow()->GetWindowRectangle());
        Reach.Cancels.push_back(Button("&Cancel")->GetBoundingBox());
    }
    // The wizard kept its size, and its buttons their place, from page to page.
    static void ExpectKeptItsPlacement(const PageReach& Reach)
    {
        ASSERT_FALSE(Reach.Windows.empty());
        for (size_t Page = 1; Page < Reach.Windows.size(); ++Page)
        {
            EXPECT_EQ(Reach.Windows[Page], Reach.Windows[0]) << "page " << Page;
            EXPECT_EQ(Reach.Cancels[Page], Reach.Cancels[0]) << "page " << Page;
        }
    }
    // The wizard is as large as its largest page needs, and no larger: what the pages show reaches close to the
    // area's edges.
    static void ExpectSizedToItsPages(const PageReach& Reach)
    {
        constexpr long Slack = 16;
        EXPECT_LE(Reach.AreaRight - Reach.Right, Slack);
        EXPECT_LE(Reach.AreaBottom - Reach.Bottom, Slack);
        ExpectKeptItsPlacement(Reach);
    }

    static std::vector<std::function<void()>> Then(std::vector<std::function<void()>> First,
                                                   std::vector<std::function<void()>> Rest)
    {
        for (auto& Step : Rest)
            First.push_back(std::move(Step));
        return First;
    }
};

TEST_F(WizardPagesTest, TheControlTechnologyWizardBuildsTheCaseStudyAndRunsTheAnalysis)
{
    DeleteFileA("Control Technology Analysis.yam");
    ControlStreamWizardDialogBox Wizard;
    auto Next = [&] { return Wizard.GetNextButton(); };
    auto Grid = [] { return PageControls<StandardGridGlyph>().at(0); };
    std::vector<std::function<void()>> Steps = {
        [&] {
            // The warning: no way back yet. Its long paragraph is shown whole.
            EXPECT_EQ(PageTopic(Wizard), "ControlStreamWizard_WarningPage");
            EXPECT_FALSE(Wizard.GetBackButton()->IsEnabled());
            ExpectTextsShownWhole();
            EXPECT_NE(Button("&Help"), nullptr);
            Key(VK_RETURN);
        },
        [&] {
            // The case study with the sample data of a first run.
            ASSERT_EQ(PageTopic(Wizard), "ControlStreamWizard_CaseStudyPropertiesPage");
            EXPECT_EQ(PageControls<TextEditGlyph>().at(0)->GetText(), "Unnamed case study");
            EXPECT_EQ(PageControls<FloatInputGlyph>().at(0)->GetValue(), 8000.0);
            EXPECT_EQ(PageControls<TAMGUI_StringDropdown>().at(0)->GetSelectedElement(), "Continuous");
        }};
    Steps = Then(Steps, TypeInto([] { return PageControls<TextEditGlyph>().at(0); }, "Kiln exhaust"));
    Steps = Then(Steps, TypeInto([] { return PageControls<FloatInputGlyph>().at(0); }, "6000"));
    Steps = Then(Steps, {// The duty cycle after the hours; its type-ahead picks "Shift".
                         [] { Key(VK_TAB); }, [] { Key('S'); }, [&] { Click(Next()); },
                         [&] {
                             // The stream of a VOC: oxygen and particulate matter, no dust type.
                             ASSERT_EQ(PageTopic(Wizard), "ControlStreamWizard_StreamPropertiesPage");
                             const auto Choices = PageControls<TAMGUI_StringDropdown>();
                             ASSERT_EQ(Choices.size(), 5u);
                             EXPECT_EQ(Choices[0]->GetSelectedElement(), "K");
                             EXPECT_EQ(Choices[1]->GetSelectedElement(), "atm");
                             EXPECT_EQ(Choices[3]->GetSelectedElement(), "at STP");
                             EXPECT_EQ(PageControls<FloatInputGlyph>().size(), 5u);
                         }});
    Steps = Then(Steps, TypeInto([] { return PageControls<FloatInputGlyph>().at(0); }, "450"));
    Steps = Then(Steps, {[&] { Click(Next()); },
                         [&] {
                             // Four methods for a VOC stream; the first is chosen.
                             ASSERT_EQ(PageTopic(Wizard), "ControlStreamWizard_PollutantConcentrationMethodPage");
                             EXPECT_EQ(PageControls<ExclusiveAlternativeControlGroupGlyph>().at(0)->GetSelectedIndex(),
                                       0);
                             EXPECT_EQ(PageControls<RadioButtonGlyph>().size(), 4u);
                             Click(Next());
                         },
                         [&] {
                             // No pollutant yet: Next waits for one.
                             ASSERT_EQ(PageTopic(Wizard), "ControlStreamWizard_PollutantConcentrationDataPage");
                             EXPECT_EQ(Grid()->GetNumRows(), 0);
                             EXPECT_FALSE(Next()->IsEnabled());
                             Click(Button("&Add a Pollutant to Stream"));
                         },
                         [&] {
                             ASSERT_EQ(Grid()->GetNumRows(), 1);
                             EXPECT_TRUE(Next()->IsEnabled());
                             auto* Pollutant =
                                 dynamic_cast<HVF_StandardGridColumn_StringOneOf*>(Grid()->GetColumn(0));
                             auto* Value =
                                 dynamic_cast<HVF_StandardGridColumn_FloatInput*>(Grid()->GetColumn(1));
                             ASSERT_TRUE(Pollutant and Value);
                             EXPECT_EQ(Value->GetHeaderText(), "Mass Concentration at STP, kg/m^3");
                             ASSERT_TRUE(Pollutant->IsChoice("Toluene"));
                             Grid()->SetCellValue(0, *Pollutant, HVString("Toluene"));
                             Grid()->SetCellValue(0, *Value, 0.002);
                             Click(Next());
                         },
                         [&] {
                             ASSERT_EQ(PageTopic(Wizard), "ControlStreamWizard_CostParametersPage");
                             EXPECT_EQ(PageControls<FloatInputGlyph>().size(), 9u);
                             EXPECT_EQ(PageControls<TAMGUI_StringDropdown>().at(0)->GetSelectedElement(),
                                       "Fourth Quarter");
                             Click(Next());
                         },
                         [&] {
                             ASSERT_EQ(PageTopic(Wizard), "ControlStreamWizard_FinishedPage");
                             EXPECT_EQ(static_cast<StandardTextButtonGlyph*>(Next())->GetText(), "&Finish");
                             ExpectTextsShownWhole();
                             Key(VK_RETURN);
                         }});
    EXPECT_FALSE(OpenPlaying(Wizard, Steps));
    EXPECT_TRUE(ViewManager->IsCaseChanged());

    // The answers the pages stored.
    const CaseStudyParametersType& A = ControlStreamWizardAnswers;
    EXPECT_EQ(A.CaseStudyTitle, "Kiln exhaust");
    EXPECT_EQ(A.HoursOfOperationPerYear, 6000.0);
    EXPECT_EQ(A.DutyCycle, 1);
    EXPECT_EQ(A.Temperature, 450.0);
    ASSERT_EQ(A.VOCPollutantFlows.CountElements(), 1);
    EXPECT_EQ(A.VOCPollutantFlows.GetFirst().ChemicalName, "Toluene");

    // The case study in the model, and its report.
    const std::vector<std::string> Answers =
        AskModel("var Scenario: ControlData;\n"
                 "var Pollutant: PollutionConcentrationData;\n"
                 "Scenario := worksheet.SingleControlScenario;\n"
                 "__SendString (Scenario.Name);\n"
                 "__SendString (tostring (Scenario.duty));\n"
                 "__SendString (tostring (tofloat (Scenario.Stream.temperature, \"K\")));\n"
                 "foreach Pollutant in Scenario.Stream.PollutantConcentrations do\n"
                 "    __SendString (Pollutant.chemical.Name);\n"
                 "end foreach;\n");
    EXPECT_EQ(Answers, (std::vector<std::string>{"Kiln exhaust", "shift", "450", "Toluene"}));
    const HVString Report = HVReadFileContents(HVFileName("Control Technology Analysis.yam"));
    EXPECT_TRUE(Report.Contains("operated 6,000 hours a year (shift duty)"));
}

TEST_F(WizardPagesTest, EachWizardIsAsLargeAsItsLargestPageNeedsAndKeepsItsSizeAndButtonsFromPageToPage)
{
    // The control-technology wizard, page by page; a pollutant row lets it past the pollutants' page.
    PageReach Stream;
    ControlStreamWizardDialogBox StreamWizard;
    std::vector<std::function<void()>> Steps;
    for (int Page = 0; Page < 7; ++Page)
    {
        Steps.push_back([&] { NotePageReach(Stream); });
        if (Page == 4)
            Steps.push_back([] { Click(Button("&Add a Pollutant to Stream")); });
        Steps.push_back([&, Page] {
            if (Page == 6)
                CloseTop();
            else
                Click(StreamWizard.GetNextButton());
        });
    }
    EXPECT_TRUE(OpenPlaying(StreamWizard, Steps));
    EXPECT_EQ(PageTopic(StreamWizard), "ControlStreamWizard_FinishedPage");
    ExpectSizedToItsPages(Stream);

    // The add-pollutant wizard along a VOC's pages: a name, a molecular weight, then on to its last page.
    PageReach Pollutant;
    AddPollutantWizardDialogBox PollutantWizard(0);
    auto Note = [&] { NotePageReach(Pollutant); };
    EXPECT_TRUE(OpenPlaying(PollutantWizard, {Note, [] { Type("Size check"); }, [] { Key(VK_RETURN); }, Note,
                                              [] { Click(PageControls<FloatInputGlyph>().at(0)); },
                                              [] { Type("50"); }, [] { Key(VK_RETURN); }, Note,
                                              [] { Key(VK_RETURN); }, Note, [] { Key(VK_RETURN); }, Note,
                                              [] { CloseTop(); }}));
    EXPECT_EQ(PageTopic(PollutantWizard), "AddPollutantWizard_FinishedPage");
    ExpectSizedToItsPages(Pollutant);

    // A particulate pollutant after it: its properties' page is taller than the VOC's pages, whose rectangle the
    // wizard remembered. It opens tall enough for that page and keeps its size to the end.
    PageReach Particulate;
    AddPollutantWizardDialogBox ParticulateWizard(1);
    auto NoteParticulate = [&] { NotePageReach(Particulate); };
    EXPECT_TRUE(OpenPlaying(ParticulateWizard, {NoteParticulate, [] { Type("Tall page"); }, [] { Key(VK_RETURN); },
                                                NoteParticulate, [] { CloseTop(); }}));
    EXPECT_EQ(PageTopic(ParticulateWizard), "AddPollutantWizard_ParticulatePropertiesPage");
    ExpectKeptItsPlacement(Particulate);
    EXPECT_LE(Particulate.AreaBottom - Particulate.Bottom, 16);
}

// "&Help" shows the topic its page names in the "DRO Help" box. "&Create a New Pollutant" on the pollutants' page
// runs the add-pollutant wizard; its new chemical can be chosen at once, and the rows entered stay.
TEST_F(WizardPagesTest, HelpShowsThePagesTopicAndANewPollutantCanBeChosenAtOnce)
{
    // The help file lies beside the program.
    const ProgramFolderTurn Turn("DRO Help Text.dat");
    ASSERT_TRUE(Turn.IsTaken());
    const std::string HelpFile = TAMGUI_GetHelpTextFileName().GetName().GetChars();
    ASSERT_TRUE(CopyFileA(ExamplePath("DRO Help Text.dat").c_str(), HelpFile.c_str(), FALSE));
    struct RemoveFile
    {
        std::string Name;
        ~RemoveFile() { DeleteFileA(Name.c_str()); }
    } Remove{HelpFile};
    const HVString WarningHelp =
        TAMGUI_GetHelpTopicText(TAMGUI_GetHelpTextFileName(), "ControlStreamWizard_WarningPage");
    ASSERT_TRUE(WarningHelp.IsNotNull());

    ControlStreamWizardDialogBox Wizard;
    auto Next = [&] { Click(Wizard.GetNextButton()); };
    auto Grid = [] { return PageControls<StandardGridGlyph>().at(0); };
    auto Pollutant = [&] { return dynamic_cast<HVF_StandardGridColumn_StringOneOf*>(Grid()->GetColumn(0)); };
    const bool Cancelled = OpenPlaying(
        Wizard,
        {[] { Click(Button("&Help")); },
         [&] {
             auto* Help = dynamic_cast<HVFSimpleTextReportDialogBox*>(TopDialog());
             ASSERT_NE(Help, nullptr);
             EXPECT_EQ(Help->GetTitle(), "DRO Help");
             EXPECT_EQ(Help->GetText(), WarningHelp);
             Key(VK_RETURN);
         },
         [&] {
             EXPECT_EQ(TopDialog(), &Wizard);
             Next();
         },
         Next, Next, Next,
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "ControlStreamWizard_PollutantConcentrationDataPage");
             Click(Button("&Add a Pollutant to Stream"));
         },
         [&] {
             ASSERT_NE(Pollutant(), nullptr);
             Grid()->SetCellValue(0, *Pollutant(), HVString("Toluene"));
             EXPECT_FALSE(Pollutant()->IsChoice("Created solvent"));
             Click(Button("&Create a New Pollutant"));
         },
         // The add-pollutant wizard over the page: a VOC with its molecular weight.
         [] {
             EXPECT_EQ(TopDialog()->GetTitle(), "Add Pollutant Wizard");
             Type("Created solvent");
         },
         [] { Key(VK_RETURN); }, [] { Click(PageControls<FloatInputGlyph>().at(0)); }, [] { Type("70"); },
         [] { Key(VK_RETURN); }, [] { Key(VK_RETURN); }, [] { Key(VK_RETURN); }, [] { Key(VK_RETURN); },
         [&] {
             ASSERT_EQ(TopDialog(), &Wizard);
             ASSERT_EQ(Grid()->GetNumRows(), 1);
             EXPECT_EQ(Grid()->GetCellValue(0, *Pollutant()), "Toluene");
             EXPECT_TRUE(Pollutant()->IsChoice("Created solvent"));
             CloseTop();
         }});
    EXPECT_TRUE(Cancelled);
}

TEST_F(WizardPagesTest, BackShowsWhatWasStoredAndEachStreamTypeKeepsItsOwnPollutants)
{
    PollutantFlowPairType Pair;
    Pair.ChemicalName = "Toluene";
    Pair.Value = 0.5;
    ControlStreamWizardAnswers.VOCPollutantFlows.Append(Pair);
    // A chemical the library no longer has shows as no choice.
    Pair.ChemicalName = "Retired solvent";
    ControlStreamWizardAnswers.VOCPollutantFlows.Append(Pair);
    ControlStreamWizardAnswers.PollutantConcentrationSpecificationMethod = 3;
    ControlStreamWizardDialogBox Wizard;
    auto Next = [&] { return Wizard.GetNextButton(); };
    auto Dropdowns = [] { return PageControls<TAMGUI_StringDropdown>(); };
    auto Methods = [] { return PageControls<ExclusiveAlternativeControlGroupGlyph>().at(0); };
    const bool Cancelled = OpenPlaying(
        Wizard,
        {[&] { Click(Next()); },
         [&] {
             // Particulate.
             Dropdowns().at(1)->SelectElementAt(1);
             Click(Next());
         },
         [&] {
             // Seven yes/no questions and the dust type.
             ASSERT_EQ(Dropdowns().size(), 4u + 7u + 1u);
             EXPECT_EQ(Dropdowns().back()->GetSelectedElement(), "Unknown");
             Dropdowns().back()->SelectElementAt(13);
             Click(Next());
         },
         [&] {
             // No volumetric concentrations for particulate matter: the stored method falls back to the first.
             EXPECT_EQ(PageControls<RadioButtonGlyph>().size(), 3u);
             EXPECT_EQ(Methods()->GetSelectedIndex(), 0);
             Click(Next());
         },
         [&] {
             // The particulate list is empty; back to the stream type.
             EXPECT_EQ(PageControls<StandardGridGlyph>().at(0)->GetNumRows(), 0);
             Click(Wizard.GetBackButton());
         },
         [&] { Click(Wizard.GetBackButton()); },
         [&] {
             EXPECT_EQ(Dropdowns().back()->GetSelectedElement(), "coal");
             Click(Wizard.GetBackButton());
         },
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "ControlStreamWizard_CaseStudyPropertiesPage");
             Dropdowns().at(1)->SelectElementAt(0);
             Click(Next());
         },
         [&] { Click(Next()); },
         [&] {
             // The VOC list kept both its rows; choosing another method clears their values.
             EXPECT_EQ(Methods()->GetSelectedIndex(), 0);
             Methods()->SelectByIndex(2);
             Click(Next());
         },
         [&] {
             StandardGridGlyph* Grid = PageControls<StandardGridGlyph>().at(0);
             ASSERT_EQ(Grid->GetNumRows(), 2);
             auto* Pollutant = dynamic_cast<HVF_StandardGridColumn_StringOneOf*>(Grid->GetColumn(0));
             auto* Value = dynamic_cast<HVF_StandardGridColumn_FloatInput*>(Grid->GetColumn(1));
             EXPECT_EQ(Grid->GetCellValue(0, *Pollutant), "Toluene");
             EXPECT_EQ(Grid->GetCellValue(1, *Pollutant), "");
             EXPECT_EQ(Grid->GetCellValue(0, *Value), 0.0);
             EXPECT_EQ(Value->GetHeaderText(), "Mass Flow Rate, kg/sec");
             CloseTop();
         }});
    EXPECT_TRUE(Cancelled);
    EXPECT_FALSE(ViewManager->IsCaseChanged());
    // What the pages passed stored is kept; the page cancelled on stored nothing.
    EXPECT_EQ(ControlStreamWizardAnswers.DustType, 13);
    EXPECT_EQ(ControlStreamWizardAnswers.PollutantConcentrationSpecificationMethod, 2);
    EXPECT_EQ(ControlStreamWizardAnswers.VOCPollutantFlows.CountElements(), 2);
    EXPECT_EQ(ControlStreamWizardAnswers.VOCPollutantFlows.GetLast().ChemicalName, "Retired solvent");
}

TEST_F(WizardPagesTest, TheAddPollutantWizardAddsAVOCWithOnlyItsMolecularWeight)
{
    AddPollutantWizardDialogBox Wizard(0);
    auto ErrorBoxUp = [] { return TopDialog()->GetTitle() == "Generic Application: Required value not specified"; };
    const bool Cancelled = OpenPlaying(
        Wizard,
        {[&] {
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_PollutantNamePage");
             // No name yet.
             Key(VK_RETURN);
         },
         [&] {
             EXPECT_TRUE(ErrorBoxUp());
             Key(VK_RETURN);
         },
         [&] { Type("Wizard solvent"); },
         [&] { Key(VK_RETURN); },
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_VOCRequiredProperties1Page");
             // The saved unit choices.
             const auto Units = PageControls<TAMGUI_StringDropdown>();
             ASSERT_EQ(Units.size(), 6u);
             EXPECT_EQ(Units[0]->GetSelectedElement(), "K");
             EXPECT_EQ(Units[2]->GetSelectedElement(), "R");
             EXPECT_TRUE(PageControls<FloatInputGlyph>().at(0)->IsValueUndefined());
             // The molecular weight is required.
             Key(VK_RETURN);
         },
         [&] {
             EXPECT_TRUE(ErrorBoxUp());
             Key(VK_RETURN);
         },
         // A number that the model's Float cannot hold is refused on the page, not when the chemical is added.
         [&] { Type("1e39"); },
         [&] { Key(VK_RETURN); },
         [&] {
             EXPECT_EQ(TopDialog()->GetTitle(), "Generic Application: Number out of range");
             Key(VK_RETURN);
         },
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_VOCRequiredProperties1Page");
             for (int Typed = 0; Typed < 4; ++Typed)
                 Key(VK_BACK);
         },
         [&] { Type("92.5"); },
         [&] { Key(VK_RETURN); },
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_VOCOptionalPropertiesPage");
             EXPECT_EQ(PageControls<TAMGUI_StringDropdown>().at(0)->GetSelectedElement(), " ");
             Click(Wizard.GetBackButton());
         },
         [&] {
             // The required properties again, built anew with what was stored.
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_VOCRequiredProperties1Page");
             EXPECT_EQ(PageControls<FloatInputGlyph>().at(0)->GetValue(), 92.5);
             Key(VK_RETURN);
         },
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_VOCOptionalPropertiesPage");
             Key(VK_RETURN);
         },
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_VOCRequiredProperties2Page");
             Key(VK_RETURN);
         },
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_FinishedPage");
             Key(VK_RETURN);
         }});
    EXPECT_FALSE(Cancelled);
    EXPECT_EQ(AddPollutantWizardAnswers.Name, "Wizard solvent");
    EXPECT_TRUE(CollectChemicalNames(0).Contains("Wizard solvent"));
    EXPECT_EQ(AskModel("var Chemical: ChemicalObject;\n"
                       "foreach Chemical in Library.ChemicalLibrary.User_ChemicalList do\n"
                       "    if (Chemical.Name = 'Wizard solvent')\n"
                       "        __SendString (tostring (tofloat (Chemical.molecular_weight, \"gram/gmmole\")));\n"
                       "        __SendString (tostring (isdefined (Chemical.boiling_point)));\n"
                       "    end if;\n"
                       "end foreach;\n"),
              (std::vector<std::string>{"92.5", "False"}));
}

TEST_F(WizardPagesTest, AParticulateNeedsFiveCompletePointsWhichAreStoredByDiameter)
{
    AddPollutantWizardDialogBox Wizard(1);
    auto Grid = [] { return PageControls<StandardGridGlyph>().at(0); };
    auto Column = [&](int Index) {
        return dynamic_cast<HVF_StandardGridColumn_FloatInput*>(Grid()->GetColumn(Index));
    };
    const double Diameters[] = {2.5, 0.5, HVGetUndefinedDouble(), 1, 5};
    const bool Cancelled = OpenPlaying(
        Wizard,
        {[&] { Type("Wizard dust"); },
         [&] { Key(VK_RETURN); },
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_ParticulatePropertiesPage");
             // Five empty points to start with.
             ASSERT_EQ(Grid()->GetNumRows(), 5);
             EXPECT_TRUE(HVIsUndefinedDouble(Grid()->GetCellValue(0, *Column(0))));
             const auto Choices = PageControls<TAMGUI_StringDropdown>();
             Choices.at(0)->SelectElementAt(1);
             Choices.at(1)->SelectElementAt(0);
             PageControls<FloatInputGlyph>().at(0)->SetValue(2.6);
             for (int Row = 0; Row < 5; ++Row)
             {
                 Grid()->SetCellValue(Row, *Column(0), Diameters[Row]);
                 Grid()->SetCellValue(Row, *Column(1), 90.0 - 10 * Row);
             }
             Key(VK_RETURN);
         },
         [&] {
             // The third point has no diameter.
             EXPECT_EQ(TopDialog()->GetTitle(), "Generic Application: Required value not specified");
             Key(VK_RETURN);
         },
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_ParticulatePropertiesPage");
             Grid()->SetCellValue(2, *Column(0), 10.0);
             // The focus is in the table, which takes Return for itself.
             Click(Wizard.GetNextButton());
         },
         [&] {
             ASSERT_EQ(PageTopic(Wizard), "AddPollutantWizard_FinishedPage");
             Key(VK_RETURN);
         }});
    EXPECT_FALSE(Cancelled);
    std::vector<double> Stored;
    for (HVReadOnlyIterator<ParticleSizeDistributionPairType> Point =
             AddPollutantWizardAnswers.ParticleSizeDistribution.GetReadOnlyIterator();
         Point.IsValid(); Point.Advance())
        Stored.push_back(Point->AerodynamicDiameter);
    EXPECT_EQ(Stored, (std::vector<double>{0.5, 1, 2.5, 5, 10}));
    EXPECT_TRUE(CollectChemicalNames(1).Contains("Wizard dust"));
    EXPECT_FALSE(CollectChemicalNames(0).Contains("Wizard dust"));
}

TEST_F(WizardPagesTest, AnswersComeBackFromTheConfigurationFileAndStrangeOnesShowTheirDefaults)
{
    HVTemporaryFile File("configuration");
    FilePlugin Plugin(File);
    HVRegistryFolder* Root = HVGetApplicationConfigurationRegistry();
    ControlStreamWizardAnswers.CaseStudyTitle = "Remembered kiln";
    ControlStreamWizardAnswers.TemperatureUnits = "C";
    AddPollutantWizardAnswers.LiquidDensityUnits = "kg/m^3";
    // The end of one run.
    SaveControlStreamWizardAnswers();
    SaveAddPollutantWizardUnits();
    HVFGetWizardConfigurationFolder("Add Pollutant Wizard")->SetString("BoilingPointUnits", "kelvin");
    Plugin.SaveConfiguration(Root);

    // The start of the next.
    Root->Clear();
    ControlStreamWizardAnswers = CaseStudyParametersType();
    AddPollutantWizardAnswers = PollutantParametersType();
    Plugin.LoadConfiguration(Root);
    LoadControlStreamWizardAnswers();
    LoadAddPollutantWizardUnits();
    EXPECT_EQ(ControlStreamWizardAnswers.CaseStudyTitle, "Remembered kiln");

    {
        ControlStreamWizardDialogBox Wizard;
        EXPECT_TRUE(OpenPlaying(
            Wizard, {[&] { Key(VK_RETURN); },
                     [&] {
                         EXPECT_EQ(PageControls<TextEditGlyph>().at(0)->GetText(), "Remembered kiln");
                         Key(VK_RETURN);
                     },
                     [&] {
                         EXPECT_EQ(PageControls<TAMGUI_StringDropdown>().at(0)->GetSelectedElement(), "C");
                         CloseTop();
                     }}));
    }
    // A unit no drop-down offers, from a file changed by other means, shows the default.
    AddPollutantWizardDialogBox Wizard(0);
    EXPECT_TRUE(OpenPlaying(Wizard, {[] { Type("Changed file"); },
                                     [] { Key(VK_RETURN); },
                                     [&] {
                                         const auto Units = PageControls<TAMGUI_StringDropdown>();
                                         ASSERT_EQ(Units.size(), 6u);
                                         EXPECT_EQ(Units[0]->GetSelectedElement(), "K");
                                         EXPECT_EQ(Units[1]->GetSelectedElement(), "kg/m^3");
                                         CloseTop();
                                     }}));
}

} // namespace
