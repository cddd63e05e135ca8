// The dialog box base and the standard dialog on the display, driven by posted input: where a dialog opens, which
// windows a modal dialog disables and enables again, how OK, Cancel, Apply, Escape, Return and the close button end
// it, the default button's frame, a refused input, and Tab and mnemonic navigation.
#include "lib/framework/HVF_DialogBox.h"

#include "lib/framework/HVF_DebugTestGlyph.h"
#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/controls/HVF_CheckBoxGlyph.h"
#include "lib/controls/HVF_IntegerInputGlyph.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"
#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ClientLabelGlyph.h"
#include "lib/gui/HVF_GeometryRegistryItems.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_RedTintContainerGlyph.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_Registry.h"

#include "tests/framework/DialogTestSupport.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// ---- The least-overlap search ---------------------------------------------------------------------------------------

HVFPoint LeastOverlapping(const HVFPoint& Preferred, const HVFRectangle& Avoid)
{
    HVList<HVFRectangle> Rectangles;
    Rectangles.Append(Avoid);
    return HVFDialogBox::FindLeastOverlappingPosition(HVFRectangle(0, 0, 800, 600), Preferred, HVFPoint(200, 100),
                                                      Rectangles.GetReadOnlyIterator());
}

TEST(DialogPlacement, TheLeastOverlappingPositionWeighsOverlapAgainstDistance)
{
    // The grid runs in steps of 7.5 by 8.33 pixels over (0, 0, 600, 500). Covered wholly, the nearest clear
    // positions are 100 pixels up or down; of equal costs the first in column-then-row order wins.
    EXPECT_EQ(LeastOverlapping(HVFPoint(300, 250), HVFRectangle(300, 250, 200, 100)), HVFPoint(300, 150));
    // One pixel of overlap costs 100: a step of 7 pixels to the left (292.5 rounded) clears it more cheaply.
    EXPECT_EQ(LeastOverlapping(HVFPoint(300, 250), HVFRectangle(499, 349, 1, 1)), HVFPoint(293, 250));
    // Nothing to avoid at the preferred position: it stays.
    EXPECT_EQ(LeastOverlapping(HVFPoint(300, 250), HVFRectangle(0, 0, 10, 10)), HVFPoint(300, 250));
}

// ---- Dialogs ------------------------------------------------------------------------------------------------------

// A modeless dialog round a test glyph of the given lengths.
class SizedDialog : public HVFDialogBox
{
public:
    SizedDialog(const HVFPoint& aNatural, const HVFPoint& aMinimum)
        : HVFDialogBox(dmModeless, "Sized"), Natural(aNatural), Minimum(aMinimum)
    {
    }
    Glyph* CreateContentGlyph() override
    {
        auto* G = new TestGlyph();
        G->SetMaximumX(HVFUnboundedLength);
        G->SetMaximumY(HVFUnboundedLength);
        G->SetNaturalX(Natural.X);
        G->SetNaturalY(Natural.Y);
        G->SetMinimumX(Minimum.X);
        G->SetMinimumY(Minimum.Y);
        return G;
    }

private:
    HVFPoint Natural;
    HVFPoint Minimum;
};

// Two text fields, the second labelled "&Second:", an integer field, and the buttons asked for; it records the calls
// of the OK, Cancel and Apply protocol.
class FieldsDialog : public HVFStandardDialogBox
{
public:
    explicit FieldsDialog(int Buttons = OK | Cancel, int aMode = dmModal)
        : HVFStandardDialogBox(aMode, "Fields", bpBelowRight, false), ButtonSet(Buttons)
    {
    }
    enum
    {
        OK = 1,
        Cancel = 2,
        Apply = 4
    };

    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override
    {
        First = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        First->SetDesiredSizeInCharacters(20, 1, false, true);
        Second = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Second->SetText("two");
        Units = new IntegerInputGlyph(3, 1, 20, 2);
        Client->Append(First);
        Client->Append(new StoredTextClientLabelGlyph(Second, "&Second:", ClientLabelGlyph::plLeftCentered));
        Client->Append(Units);
    }
    void Cust_CreateButtons() override
    {
        if (ButtonSet & OK)
            AddOKButton(nullptr, true);
        if (ButtonSet & Cancel)
            AddCancelButton();
        if (ButtonSet & Apply)
            AddApplyButton();
    }
    void Cust_TransferDataFromControls() override { Calls.push_back("transfer"); }
    void Cust_ChangesApplied() override { Calls.push_back("applied"); }

    std::vector<std::string> Calls;
    TextEditGlyph* First = nullptr;
    TextEditGlyph* Second = nullptr;
    IntegerInputGlyph* Units = nullptr;

private:
    int ButtonSet;
};

using DialogBoxTest = DialogTest;

const HVFRectangle& WorkArea()
{
    return HVFGetAreaMetric(amWorkArea);
}

// Opens the modeless dialog, returns its window rectangle and closes it again.
HVFRectangle PlacementOf(HVFDialogBox& Dialog)
{
    Dialog.Open();
    const HVFRectangle Placement = Dialog.GetWindow()->GetWindowRectangle();
    Dialog.Close();
    return Placement;
}

TEST_F(DialogBoxTest, WithoutARememberedLayoutTheSizeComesFromTheContentsWithinTheWorkArea)
{
    const HVFRectangle& W = WorkArea();
    // Wider than the work area less 48 pixels: exactly that wide, centred on the work area (there is no main
    // window); the natural height fits.
    SizedDialog Wide(HVFPoint(5000, 200), HVFPoint(10, 10));
    const HVFRectangle WidePlacement = PlacementOf(Wide);
    EXPECT_EQ(WidePlacement.Extent.X, W.Extent.X - 48);
    EXPECT_EQ(WidePlacement.Origin.X, W.Origin.X + W.Extent.X / 2 - WidePlacement.Extent.X / 2);
    EXPECT_EQ(WidePlacement.Origin.Y, W.Origin.Y + W.Extent.Y / 2 - WidePlacement.Extent.Y / 2);

    // A minimum wider than that: the minimum, but never wider than the work area.
    SizedDialog Broad(HVFPoint(5000, 200), HVFPoint(W.Extent.X - 30, 10));
    Broad.Open();
    const HVFCoordinate MinimumWidth = Broad.GetTopLevelGlyph()->GetDesiredSize().Minimum.X;
    const HVFRectangle BroadPlacement = Broad.GetWindow()->GetWindowRectangle();
    Broad.Close();
    ASSERT_GT(MinimumWidth, W.Extent.X - 48);
    EXPECT_EQ(BroadPlacement.Extent.X, std::min(W.Extent.X, MinimumWidth));
    EXPECT_TRUE(W.ContainsRectangle(BroadPlacement));
}

// A glyph that counts its deletion.
struct CountedGlyph : MarginGlyph
{
    CountedGlyph(Glyph* Child, int& aDeletions) : MarginGlyph(Child, HVFPoint(0, 0)), Deletions(aDeletions) {}
    ~CountedGlyph() override { ++Deletions; }
    int& Deletions;
};

// A sized dialog whose window cannot be made while Refuse is set; its frames and contents count their deletions.
class UnbuildableWindowDialog : public SizedDialog
{
public:
    UnbuildableWindowDialog(int& aContentsDeleted, int& aFramesDeleted)
        : SizedDialog(HVFPoint(100, 100), HVFPoint(50, 50)), ContentsDeleted(aContentsDeleted),
          FramesDeleted(aFramesDeleted)
    {
    }
    Glyph* CreateContentGlyph() override
    {
        return new CountedGlyph(SizedDialog::CreateContentGlyph(), ContentsDeleted);
    }
    Glyph* CreateBorderGlyph(Glyph* Content) override
    {
        return new CountedGlyph(SizedDialog::CreateBorderGlyph(Content), FramesDeleted);
    }
    HVFWindow* CreateDialogWindow(std::unique_ptr<TopLevelGlyph> Top) override
    {
        if (Refuse)
            throw std::runtime_error("no window");
        return SizedDialog::CreateDialogWindow(std::move(Top));
    }

    bool Refuse = true;

private:
    int& ContentsDeleted;
    int& FramesDeleted;
};

TEST_F(DialogBoxTest, AWindowThatCannotBeMadeTakesTheFrameButLeavesTheContentToTheDialog)
{
    int ContentsDeleted = 0;
    int FramesDeleted = 0;
    {
        UnbuildableWindowDialog Dialog(ContentsDeleted, FramesDeleted);
        EXPECT_THROW(Dialog.Open(), std::runtime_error);
        EXPECT_FALSE(Dialog.IsOpen());
        EXPECT_EQ(FramesDeleted, 1);
        EXPECT_EQ(ContentsDeleted, 0);
        ASSERT_NE(Dialog.GetContentGlyph(), nullptr);
        EXPECT_EQ(Dialog.GetContentGlyph()->GetParent(), nullptr);

        // The next opening replaces the content and shows the window as usual.
        Dialog.Refuse = false;
        Dialog.Open();
        EXPECT_TRUE(Dialog.IsOpen());
        EXPECT_EQ(ContentsDeleted, 1);
        Dialog.Close();
        EXPECT_EQ(FramesDeleted, 2);
    }
    // The dialog deletes its last content once.
    EXPECT_EQ(ContentsDeleted, 2);
}

TEST_F(DialogBoxTest, TheSystemWindowCarriesTheTitle)
{
    SizedDialog Dialog(HVFPoint(100, 100), HVFPoint(50, 50));
    Dialog.SetTitle("Stack Parameters");
    Dialog.Open();
    char Text[64] = "";
    GetWindowTextA(Dialog.GetWindow()->GetWindowHandle(), Text, sizeof Text);
    Dialog.Close();
    EXPECT_STREQ(Text, "Stack Parameters");
}

// The room the open dialog's caption gives its text: from the start of the caption row (there is no icon) to the
// gap before the first button.
HVFCoordinate CaptionTextRoom(HVFDialogBox& Dialog)
{
    auto* Border = dynamic_cast<WindowBorderGlyph*>(Dialog.GetTopLevelGlyph()->GetFirstChild());
    if (Border == nullptr or Border->GetCloseButton() == nullptr)
        return 0;
    Glyph* FirstButton = Border->GetHelpButton() ? Border->GetHelpButton() : Border->GetCloseButton();
    return FirstButton->GetBoundingBox().Origin.X - Border->GetCaptionRow()->GetBoundingBox().Origin.X -
           HVFGetSizeMetric(smSpacing2).X;
}

TEST_F(DialogBoxTest, ADialogIsAsWideAsItsCaptionNeedsUpToTheWorkArea)
{
    const HVFRectangle& W = WorkArea();
    const HVString LongTitle = "Select the slot to sort the objects of the list Emission records by";
    HVString EndlessTitle;
    while (HVFMeasureTextOnScreen(HVFGetFontMetric(fmCaption), EndlessTitle).X <= W.Extent.X)
        EndlessTitle += "A floating point number with units equivalent to ton/hr. ";
    HVRegistryFolder Folder;
    // Remembered narrower than any title needs.
    HVFRegSetRectangle(&Folder, "InitialDialogBoxWindowLayout", HVFRectangle(W.Origin.X + 40, W.Origin.Y + 40, 60, 80));
    struct Case
    {
        const char* Name;
        HVString Title;
        HVFCoordinate ContentWidth;
        bool Remembered;
        bool TitleFitsContents;
    };
    const Case Cases[] = {
        {"a short title over wider contents", "Sized", 300, false, true},
        {"a long title over narrow contents", LongTitle, 60, false, false},
        {"a long title over a narrower remembered layout", LongTitle, 60, true, false},
        {"a title wider than the screen", EndlessTitle, 60, false, false},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        SizedDialog Dialog(HVFPoint(C.ContentWidth, 80), HVFPoint(50, 50));
        Dialog.SetTitle(C.Title);
        if (C.Remembered)
            Dialog.SetUserConfigurationFolder(&Folder);
        Dialog.Open();
        const HVFCoordinate Natural = Dialog.GetTopLevelGlyph()->GetDesiredSize().Natural.X;
        const HVFRectangle Placement = Dialog.GetWindow()->GetWindowRectangle();
        const HVFCoordinate Room = CaptionTextRoom(Dialog);
        Dialog.Close();
        const HVFCoordinate TextWidth = HVFMeasureTextOnScreen(HVFGetFontMetric(fmCaption), C.Title).X;
        EXPECT_TRUE(W.ContainsRectangle(Placement));
        if (TextWidth > W.Extent.X)
        {
            EXPECT_EQ(Placement.Extent.X, W.Extent.X);
            continue;
        }
        EXPECT_GE(Room, TextWidth);
        if (C.TitleFitsContents)
            EXPECT_EQ(Placement.Extent.X, Natural);
        else
            EXPECT_GT(Placement.Extent.X, Natural);
    }
}

TEST_F(DialogBoxTest, ARememberedLayoutIsKeptInsideTheWorkAreaAndAtLeastTheMinimumSize)
{
    const HVFRectangle& W = WorkArea();
    HVRegistryFolder Folder;
    SizedDialog Dialog(HVFPoint(300, 200), HVFPoint(250, 150));
    Dialog.SetUserConfigurationFolder(&Folder);

    // Too small and partly off the right edge: the minimum size, moved inside.
    HVFRegSetRectangle(&Folder, "InitialDialogBoxWindowLayout",
                       HVFRectangle(W.Origin.X + W.Extent.X - 50, W.Origin.Y + 40, 20, 20));
    Dialog.Open();
    const HVFDesiredSize Size = Dialog.GetTopLevelGlyph()->GetDesiredSize();
    HVFRectangle Placement = Dialog.GetWindow()->GetWindowRectangle();
    EXPECT_EQ(Placement.Extent, Size.Minimum);
    EXPECT_EQ(Placement.Origin, HVFPoint(W.Origin.X + W.Extent.X - Size.Minimum.X, W.Origin.Y + 40));
    Dialog.Close();
    // Closing remembers where the window was.
    EXPECT_EQ(HVFRegGetRectangle(&Folder, "InitialDialogBoxWindowLayout", HVFRectangle()), Placement);

    // A zero width counts as nothing remembered: the natural size, centred.
    HVFRegSetRectangle(&Folder, "InitialDialogBoxWindowLayout", HVFRectangle(10, 10, 0, 400));
    Placement = PlacementOf(Dialog);
    EXPECT_EQ(Placement.Extent, Size.Natural);
}

TEST_F(DialogBoxTest, AModalDialogDisablesEveryOtherWindowButModelessDialogsAndEnablesThemAgain)
{
    HVFWindow* Plain = OpenPlainWindow(HVFRectangle(20, 20, 100, 100));
    const HWND PlainHandle = Plain->GetWindowHandle();
    SizedDialog Modeless(HVFPoint(100, 100), HVFPoint(50, 50));
    Modeless.Open();
    const HWND ModelessHandle = Modeless.GetWindow()->GetWindowHandle();

    FieldsDialog First;
    FieldsDialog Second;
    HWND FirstHandle = nullptr;
    const bool FirstCancelled = OpenPlaying(
        First, {[&] {
                    FirstHandle = TopHandle();
                    EXPECT_FALSE(IsWindowEnabled(PlainHandle));
                    EXPECT_TRUE(IsWindowEnabled(ModelessHandle));
                    // A second modal dialog, which the next step plays in.
                    EXPECT_THROW(Second.Open(), HVCancelCurrentOperationException);
                    EXPECT_TRUE(IsWindowEnabled(FirstHandle));
                    EXPECT_FALSE(IsWindowEnabled(PlainHandle));
                    CloseTop();
                },
                [&] {
                    EXPECT_EQ(TopDialog(), &Second);
                    EXPECT_FALSE(IsWindowEnabled(FirstHandle));
                    EXPECT_FALSE(IsWindowEnabled(PlainHandle));
                    EXPECT_TRUE(IsWindowEnabled(ModelessHandle));
                    CloseTop();
                }});
    EXPECT_TRUE(FirstCancelled);
    EXPECT_TRUE(IsWindowEnabled(PlainHandle));
    EXPECT_TRUE(IsWindowEnabled(ModelessHandle));
    Modeless.Close();
    Plain->Destroy();
}

TEST_F(DialogBoxTest, OKCancelEscapeReturnAndTheCloseButtonEndTheDialog)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Input;
        bool Cancelled;
    };
    const Case Cases[] = {
        {"Return presses the default button OK", [] { Key(VK_RETURN); }, false},
        {"a click on OK", [] { Click(Button("&OK")); }, false},
        {"Escape", [] { Key(VK_ESCAPE); }, true},
        {"the close button", [] { CloseTop(); }, true},
        {"a click on Cancel", [] { Click(Button("&Cancel")); }, true},
        {"the mnemonic of Cancel with Alt", [] { Type("c", HeldKeys{false, false, true}); }, true},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        FieldsDialog Dialog;
        EXPECT_EQ(OpenPlaying(Dialog, {C.Input}), C.Cancelled);
        EXPECT_FALSE(Dialog.IsOpen());
        const std::vector<std::string> Expected =
            C.Cancelled ? std::vector<std::string>() : std::vector<std::string>{"transfer", "applied"};
        EXPECT_EQ(Dialog.Calls, Expected);
    }
    // Escape cancels also without a Cancel button.
    FieldsDialog OKOnly(FieldsDialog::OK);
    EXPECT_TRUE(OpenPlaying(OKOnly, {[] { Key(VK_ESCAPE); }}));
}

// A dialog appears before it takes the focus, and gives the focus back before its window goes: keys typed while it
// closes reach the window that had the focus, and a virtual display without a window manager shows no dialog
// lingering while it waits for one.
TEST_F(DialogBoxTest, ADialogTakesTheFocusOnceShownAndGivesItBackBeforeItsWindowGoes)
{
    HVFWindow* Plain = OpenPlainWindow(HVFRectangle(20, 20, 100, 100));
    const HWND PlainHandle = Plain->GetWindowHandle();
    // Shown as the dialogs are, so that its own closing does not wait for a window manager either.
    Plain->Show(SW_SHOWNA);
    Plain->SetFocus();
    ASSERT_EQ(GetFocus(), PlainHandle);

    // What the dialog's window sees: the active window as it appears, the focus as it starts to go.
    struct Watch
    {
        HWND Ignored[2];
        HWND ActiveWhenShown = nullptr;
        HWND FocusWhenGoing = nullptr;
        bool Going = false;
        void See(const HVFRawMessage& Raw, bool& /*Consumed*/)
        {
            if (Raw.WindowHandle == Ignored[0] or Raw.WindowHandle == Ignored[1])
                return;
            const bool Hiding = (Raw.Message == WM_SHOWWINDOW and Raw.WParam == FALSE) or
                                Raw.Message == WM_DESTROY or
                                (Raw.Message == WM_WINDOWPOSCHANGING and
                                 (reinterpret_cast<const WINDOWPOS*>(Raw.LParam)->flags & SWP_HIDEWINDOW));
            if (Raw.Message == WM_SHOWWINDOW and Raw.WParam == TRUE)
                ActiveWhenShown = GetActiveWindow();
            else if (Hiding and not Going)
            {
                Going = true;
                FocusWhenGoing = GetFocus();
            }
        }
    } Seen{{PlainHandle, CycleHandle}};
    const HVFHookID Hook = HVFInstallRawMessageHook(HVFRawMessageHookCallback(&Seen, &Watch::See));
    FieldsDialog Dialog;
    HWND DialogHandle = nullptr;
    EXPECT_TRUE(OpenPlaying(Dialog, {[&] {
                                DialogHandle = TopHandle();
                                EXPECT_EQ(GetFocus(), DialogHandle);
                                Key(VK_ESCAPE);
                            }}));
    HVFRemoveRawMessageHook(Hook);
    EXPECT_NE(Seen.ActiveWhenShown, DialogHandle);
    EXPECT_TRUE(Seen.Going);
    EXPECT_EQ(Seen.FocusWhenGoing, PlainHandle);
    EXPECT_EQ(GetFocus(), PlainHandle);
    Plain->Destroy();
}

TEST_F(DialogBoxTest, ApplyThenCancelKeepsTheAppliedChanges)
{
    FieldsDialog Dialog(FieldsDialog::OK | FieldsDialog::Cancel | FieldsDialog::Apply);
    EXPECT_TRUE(OpenPlaying(Dialog, {[] { Click(Button("&Apply")); },
                                     [&] {
                                         EXPECT_TRUE(Dialog.IsOpen());
                                         Click(Button("&Cancel"));
                                     }}));
    EXPECT_EQ(Dialog.Calls, (std::vector<std::string>{"transfer", "applied", "applied"}));
}

TEST_F(DialogBoxTest, TheDefaultFrameFollowsTheFocusedButtonAndReturnPressesIt)
{
    FieldsDialog Dialog(FieldsDialog::OK | FieldsDialog::Cancel | FieldsDialog::Apply);
    // The frame round the button.
    auto FrameOf = [](Glyph* Button) { return dynamic_cast<DialogBoxButtonFrameGlyph*>(Button->GetParent()); };
    EXPECT_TRUE(OpenPlaying(
        Dialog, {[&] {
                     // At the right end of the row, 8 pixels apart (the frames touch their buttons).
                     const HVFRectangle OK = FrameOf(Button("&OK"))->GetBoundingBox();
                     const HVFRectangle Cancel = FrameOf(Button("&Cancel"))->GetBoundingBox();
                     const HVFRectangle Apply = FrameOf(Button("&Apply"))->GetBoundingBox();
                     EXPECT_EQ(Cancel.Origin.X - (OK.Origin.X + OK.Extent.X), 8);
                     EXPECT_EQ(Apply.Origin.X - (Cancel.Origin.X + Cancel.Extent.X), 8);
                     const HVFRectangle Content = Dialog.GetDialogBoxManager()->GetBoundingBox();
                     EXPECT_EQ(Apply.Origin.X + Apply.Extent.X, Content.Origin.X + Content.Extent.X);
                     EXPECT_GT(OK.Origin.X, Content.Origin.X);
                     // The focus is in the first field: OK's frame is the black one.
                     EXPECT_EQ(Focused(), Dialog.First);
                     EXPECT_TRUE(FrameOf(Button("&OK"))->IsFramingCurrentDefault());
                     EXPECT_FALSE(FrameOf(Button("&Cancel"))->IsFramingCurrentDefault());
                     for (int Stop = 0; Stop < 4; ++Stop)
                         Key(VK_TAB);
                 },
                 [&] {
                     EXPECT_EQ(Focused(), Button("&Cancel"));
                     EXPECT_TRUE(FrameOf(Button("&Cancel"))->IsFramingCurrentDefault());
                     EXPECT_FALSE(FrameOf(Button("&OK"))->IsFramingCurrentDefault());
                     Key(VK_RETURN);
                 }}));
    EXPECT_TRUE(Dialog.Calls.empty());
}

TEST_F(DialogBoxTest, ARefusedInputShowsTheErrorBoxAndTheDialogStaysOpen)
{
    FieldsDialog Dialog;
    const bool Cancelled = OpenPlaying(
        Dialog, {[&] {
                     // Into the integer field, whose text Tab selects, and over it.
                     Key(VK_TAB);
                     Key(VK_TAB);
                 },
                 [&] {
                     EXPECT_EQ(Focused(), Dialog.Units);
                     Type("99");
                     Key(VK_RETURN);
                 },
                 [&] {
                     // The error box over the dialog, the refused field tinted while it shows.
                     ASSERT_NE(TopDialog(), &Dialog);
                     EXPECT_EQ(TopDialog()->GetTitle(), "Generic Application: Integer out of range");
                     EXPECT_NE(dynamic_cast<RedTintContainerGlyph*>(Dialog.Units->GetParent()), nullptr);
                     Key(VK_RETURN);
                 },
                 [&] {
                     EXPECT_EQ(TopDialog(), &Dialog);
                     EXPECT_EQ(dynamic_cast<RedTintContainerGlyph*>(Dialog.Units->GetParent()), nullptr);
                     EXPECT_EQ(Focused(), Dialog.Units);
                     EXPECT_TRUE(Dialog.Calls.empty());
                     Dialog.Units->SetText("12");
                     Key(VK_RETURN);
                 }});
    EXPECT_FALSE(Cancelled);
    EXPECT_EQ(Dialog.Units->GetValue(), 12);
    EXPECT_EQ(Dialog.Calls, (std::vector<std::string>{"transfer", "applied"}));
}

// ---- Focus navigation ---------------------------------------------------------------------------------------------

// A field, a disabled button, a labelled field, a check box that a click does not focus, a multi-line editor (a
// control with a scroll bar inside) and OK and Cancel.
class NavigationDialog : public HVFStandardDialogBox
{
public:
    NavigationDialog() : HVFStandardDialogBox(dmModal, "Navigation", bpBelowRight, false) {}

    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override
    {
        First = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Disabled = new StandardTextButtonGlyph("Disabled", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
        Disabled->SetEnabled(false);
        Second = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Second->SetText("second");
        auto* Box = new CheckBoxGlyph("Not by &Tab", false, ButtonGlyph::stUp);
        Box->SetFocusOnClickMode(false);
        Editor = new TextEditGlyph(TextEditGlyph::esmMultiLine);
        Editor->SetDesiredSizeInCharacters(20, 3, false, true);
        Client->Append(First);
        Client->Append(Disabled);
        Client->Append(new StoredTextClientLabelGlyph(Second, "&Second:", ClientLabelGlyph::plLeftCentered));
        Client->Append(Box);
        Client->Append(Editor);
    }

    TextEditGlyph* First = nullptr;
    ButtonGlyph* Disabled = nullptr;
    TextEditGlyph* Second = nullptr;
    TextEditGlyph* Editor = nullptr;
};

TEST_F(DialogBoxTest, TabAndShiftTabVisitTheNavigableControlsInTreeOrder)
{
    NavigationDialog Dialog;
    std::vector<Glyph*> Forward;
    std::vector<Glyph*> Backward;
    auto Record = [&](std::vector<Glyph*>& Into, const HeldKeys& Keys) {
        return [&, Keys] {
            Into.push_back(Focused());
            Key(VK_TAB, Keys);
        };
    };
    const HeldKeys Shift{true, false, false};
    std::vector<std::function<void()>> Steps;
    for (int Stop = 0; Stop < 6; ++Stop)
        Steps.push_back(Record(Forward, HeldKeys()));
    for (int Stop = 0; Stop < 6; ++Stop)
        Steps.push_back(Record(Backward, Shift));
    Steps.push_back([] { Key(VK_ESCAPE); });
    EXPECT_TRUE(OpenPlaying(Dialog, Steps));

    Glyph* OK = FindButton(Dialog.GetContentGlyph(), "&OK");
    Glyph* Cancel = FindButton(Dialog.GetContentGlyph(), "&Cancel");
    // The disabled button and the check box are skipped, the editor is one stop, and Tab wraps round.
    EXPECT_EQ(Forward, (std::vector<Glyph*>{Dialog.First, Dialog.Second, Dialog.Editor, OK, Cancel, Dialog.First}));
    EXPECT_EQ(Backward, (std::vector<Glyph*>{Dialog.Second, Dialog.First, Cancel, OK, Dialog.Editor, Dialog.Second}));
}

TEST_F(DialogBoxTest, AMnemonicFocusesTheLabelledControlAndPressesAButton)
{
    NavigationDialog Dialog;
    EXPECT_TRUE(OpenPlaying(Dialog, {[] { Type("s", HeldKeys{false, false, true}); },
                                     [&] {
                                         // The labelled field, with its text selected for typing over.
                                         EXPECT_EQ(Focused(), Dialog.Second);
                                         EXPECT_EQ(Dialog.Second->GetSelectedText(), "second");
                                         // A letter typed into a field is the field's.
                                         Type("c");
                                     },
                                     [&] {
                                         EXPECT_EQ(Dialog.Second->GetText(), "c");
                                         Key(VK_TAB);
                                     },
                                     [&] {
                                         EXPECT_EQ(Focused(), Dialog.Editor);
                                         // Alt and the letter of Cancel presses it.
                                         Type("c", HeldKeys{false, false, true});
                                     }}));
}

// Eighty labelled fields in a scrolling client.
class LongDialog : public HVFStandardDialogBox
{
public:
    LongDialog() : HVFStandardDialogBox(dmModal, "Long", bpBelowRight, true) {}
    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override
    {
        for (int Row = 0; Row < 80; ++Row)
        {
            Fields.push_back(new TextEditGlyph(TextEditGlyph::esmSingleLine));
            Client->Append(new StoredTextClientLabelGlyph(Fields.back(), "Field:", ClientLabelGlyph::plAboveIndented));
        }
    }
    std::vector<TextEditGlyph*> Fields;
};

TEST_F(DialogBoxTest, TabScrollsTheWholeRowOfTheFocusedControlIntoView)
{
    LongDialog Dialog;
    const HeldKeys Shift{true, false, false};
    EXPECT_TRUE(OpenPlaying(Dialog, {[&] {
                                         EXPECT_EQ(Focused(), Dialog.Fields.front());
                                         // Back over Cancel and OK to the last field.
                                         for (int Stop = 0; Stop < 3; ++Stop)
                                             Key(VK_TAB, Shift);
                                     },
                                     [&] {
                                         ASSERT_EQ(Focused(), Dialog.Fields.back());
                                         const HVFRectangle View =
                                             Dialog.GetClientScroller()->GetContaineeFrame()->GetBoundingBox();
                                         const HVFRectangle Row = Dialog.Fields.back()->GetParent()->GetBoundingBox();
                                         EXPECT_TRUE(View.ContainsRectangle(Row));
                                         Key(VK_ESCAPE);
                                     }}));
}

} // namespace
