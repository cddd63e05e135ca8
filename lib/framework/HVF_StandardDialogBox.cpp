/*
 * Builds a dialog's glyph tree, routes keys and button releases to actions, and carries out OK,
 * Cancel and Apply. CreateContentGlyph makes the button container and the manager first, because
 * the subclass's button hook adds to both; the client column, its glyphs and the initial focus
 * follow. A button's release climbs to the manager as a notification, which looks up the bound
 * action and runs it, by default one of the Perform methods. Return and the black frame both ask
 * the manager for the current default button, so the button that is marked is the one that is
 * pressed.
 */
#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/framework/HVF_Application.h"

#include "lib/controls/HVF_ScrollBarGlyph.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_Validator.h"
#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"

#include <algorithm>
#include <memory>

namespace {

// The narrowest a dialog's button is: fifty dialog units, as the system's own dialogs make their buttons, so that
// "OK" is no narrower than "Cancel".
HVFCoordinate MinimumButtonWidth()
{
    // The 52 letters are measured together, and dividing by 26, adding one and halving gives their
    // mean width plus a half for rounding. A total of 390 gives 390 / 26 = 15, then (15 + 1) / 2 =
    // 8, and the button's minimum is 50 * 8 / 4 = 100.
    const HVFPoint Letters =
        HVFMeasureTextOnScreen(HVFGetFontMetric(fmControl), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const HVFCoordinate AverageCharacterWidth = (Letters.X / 26 + 1) / 2;
    return 50 * AverageCharacterWidth / 4;
}

bool IsColumnPlacement(int Placement)
{
    return Placement == HVFStandardDialogBox::bpRightTop;
}

bool IsAbovePlacement(int Placement)
{
    // Relies on the three above placements having consecutive values, 3 to 5; a new placement
    // numbered between them would count as above too.
    return Placement >= HVFStandardDialogBox::bpAboveLeft and Placement <= HVFStandardDialogBox::bpAboveRight;
}

} // namespace

// ---- The dialog manager -------------------------------------------------------------------------------------------

DialogBoxManagerGlyph::DialogBoxManagerGlyph(Glyph* aContent, HVFStandardDialogBox* aDialog)
    : DialogActionGlyph(aContent), Dialog(aDialog), Actions(37)
{
}

// The last button bound with IsDefault wins, and without one the first bound button stays. Binding
// A without it, B with it and C without it leaves B as the default.
void DialogBoxManagerGlyph::BindButton(ButtonGlyph* Button, const Functor0& Action, bool IsDefault)
{
    Actions.InsertOrReplace(Button, Action);
    if (IsDefault or DefaultButton == nullptr)
        DefaultButton = Button;
}

ButtonGlyph* DialogBoxManagerGlyph::GetCurrentDefaultButton()
{
    // Walks down the focus path from the manager. The first button met decides: an unbound one,
    // such as a button among the client's controls, gives the registered default, and nothing
    // deeper is looked at.
    for (Glyph* G = GetFocusChild(); G; G = G->GetFocusChild())
        if (auto* Button = dynamic_cast<ButtonGlyph*>(G))
            return IsBound(Button) ? Button : DefaultButton;
    return DefaultButton;
}

void DialogBoxManagerGlyph::SetClientControlScroller(ScrollingContainerGlyph* Scroller)
{
    HVAssertText(ClientControlScroller == nullptr, "ClientControlScroller == NULL");
    // Stays null in a dialog that does not scroll, which is how FocusControl knows to skip the
    // scrolling.
    ClientControlScroller = Scroller;
}

void DialogBoxManagerGlyph::FocusControl(ControlGlyph* Control)
{
    DialogActionGlyph::FocusControl(Control);
    auto* Button = dynamic_cast<ButtonGlyph*>(Control);
    // Bound buttons sit in the button area outside the scroller, so the climb below would never
    // meet the client column and would end at null.
    if (ClientControlScroller == nullptr or (Button and IsBound(Button)))
        return;
    // The whole row of the client column first, then the control with a little room round it.
    Glyph* Client = ClientControlScroller->GetClient();
    Glyph* Row = Control;
    // Ends with Row as the direct child of the client column that holds the control, or the
    // control itself when it is such a child.
    while (Row and Row->GetParent() != Client)
        Row = Row->GetParent();
    HVAssertText(Row, "Row");
    if (Row == nullptr)
        return;
    ClientControlScroller->MakeChildVisible(Row, 0, 0);
    const HVFPoint Margin = HVFGetSizeMetric(smSpacing2);
    ClientControlScroller->MakeChildVisible(Control, static_cast<int>(Margin.X), static_cast<int>(Margin.Y));
}

bool DialogBoxManagerGlyph::TakesDialogKeys(const HVFMessage& Message, bool Phase)
{
    // Callers run the base class first, so a key that it has handled is refused here. The dialog's
    // own hook is asked last, only for a key that is still free and in the right pass.
    return not Message.IsHandled() and Phase and Dialog->Cust_UseReturnAndEscapeKeys();
}

bool DialogBoxManagerGlyph::RouteReturnKey(HVFKeyMessage& Message)
{
    if (Message.KeyCode != kcReturn)
        return false;
    if (ButtonGlyph* Button = GetCurrentDefaultButton())
        Button->RouteMessage(Message);
    // True even when there is no button to route to, so the caller stops looking at the key. The
    // message is not marked handled here.
    return true;
}

void DialogBoxManagerGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    DialogActionGlyph::HandleDownKeyMessage(Message, Phase);
    // The order of the two tests matters: RouteReturnKey sends the message on as a side effect, so
    // it must run only once TakesDialogKeys has agreed.
    if (not TakesDialogKeys(Message, Phase) or RouteReturnKey(Message))
        return;
    if (Message.KeyCode == kcEscape)
    {
        // Marked before the cancel, which closes the dialog and lets waiting messages run; the
        // message and this glyph are not touched after it.
        Message.SetHandled();
        Dialog->PerformCancel();
    }
}

void DialogBoxManagerGlyph::HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase)
{
    DialogActionGlyph::HandleUpKeyMessage(Message, Phase);
    // Only Return needs its release passed on, to complete the press the button saw begin. Escape
    // has already acted on the key going down.
    if (TakesDialogKeys(Message, Phase))
        RouteReturnKey(Message);
}

void DialogBoxManagerGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    DialogActionGlyph::HandleNotificationMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    if (auto* Release = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message))
    {
        ButtonGlyph* Button = Release->GetButton();
        // The dialog has first say on every button, bound or not; returning true here keeps the
        // bound action from running.
        if (Dialog->Cust_HandleButtonPress(Button))
        {
            Message.SetHandled();
            return;
        }
        // The action is held in a local, so the call does not run through the map, which may go
        // away with this glyph while the action is still running.
        Functor0 Action;
        if (Actions.Lookup(Button, Action))
        {
            // The action may close the dialog and destroy its window: nothing of this glyph is used afterwards.
            Message.SetHandled();
            Action();
            return;
        }
    }
    else if (auto* Press = dynamic_cast<HVFButtonDownNotificationMessage*>(&Message))
    {
        // The press of a bound button is consumed here, since its action belongs to the release.
        // Presses of other buttons go on to the dialog's notification hook.
        if (IsBound(Press->GetButton()))
        {
            Message.SetHandled();
            return;
        }
    }
    // Once per message, in the pass that comes up from the control.
    if (not Phase)
        Dialog->Cust_HandleNotificationMessage(Message);
}

// ---- The button frame ---------------------------------------------------------------------------------------------

DialogBoxButtonFrameGlyph::DialogBoxButtonFrameGlyph(DialogBoxManagerGlyph* aManager, ButtonGlyph* aButton,
                                                     Glyph* aChild, bool aKeepNaturalWidth)
    : Manager(aManager), Button(aButton), KeepNaturalWidth(aKeepNaturalWidth)
{
    AddChild(aChild);
}

bool DialogBoxButtonFrameGlyph::IsFramingCurrentDefault()
{
    // Asked afresh at each drawing and not stored, so a change of focus needs no more than a
    // repaint.
    return Manager->GetCurrentDefaultButton() == Button;
}

void DialogBoxButtonFrameGlyph::ComputeDesiredSize()
{
    const HVFPoint Frame = HVFGetSizeMetric(smSpacing1);
    DesiredSize = HVFDesiredSize(FirstChild->GetDesiredSize(), 2 * Frame.X, 2 * Frame.Y);
    const HVFCoordinate Minimum = MinimumButtonWidth() + 2 * Frame.X;
    // Raises the natural and minimum widths, and the maximum if it is lower, so that the three
    // stay in order. With a button minimum of 100 and a frame of 1 the limit is 102, and a natural
    // width of 42 becomes 102.
    if (DesiredSize.Natural.X < Minimum)
        DesiredSize.SetX(Minimum, std::max(DesiredSize.Minimum.X, Minimum), std::max(DesiredSize.Maximum.X, Minimum));
    // Without this cap the row would share spare width among the buttons and the glue. In a column
    // the cap is off, so buttons can grow towards a common width.
    if (KeepNaturalWidth)
        DesiredSize.Maximum.X = DesiredSize.Natural.X;
}

void DialogBoxButtonFrameGlyph::Layout()
{
    const HVFRectangle Box = GetLocalBoundingBox();
    // Leaves one pixel on each side for the frame: a box of 102 by 25 gives a child of 100 by 23.
    // The clamp keeps the extent from going negative in a box narrower than two pixels.
    PlaceChild(FirstChild, HVFRectangle(1, 1, std::max<HVFCoordinate>(Box.Extent.X - 2, 0),
                                        std::max<HVFCoordinate>(Box.Extent.Y - 2, 0)));
}

void DialogBoxButtonFrameGlyph::Draw(HVFCanvas& Canvas)
{
    // The child is clipped out, so only the frame's own pixels are painted. The background colour
    // is drawn as well as the black, because it has to wipe out an earlier black frame.
    if (PushClip(Canvas, ClipExcludingDescendants))
        Canvas.DrawSolidFrame(GetLocalBoundingBox(),
                              HVFGetColorMetric(IsFramingCurrentDefault() ? cmDefaultText : cmDefaultBackground), 1,
                              1);
}

void DialogBoxButtonFrameGlyph::HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase)
{
    DrawableGlyph::HandleFocusChangeMessage(Message, Phase);
    if (Phase)
        return;
    // Moving the focus can change two frames: with OK as default, focusing Cancel turns Cancel's
    // frame black and OK's back to the background colour.
    Invalidate();
    ButtonGlyph* Default = Manager->GetRegisteredDefaultButton();
    Glyph* DefaultFrame = Default;
    // Climbs from the button because the frame's child may be a glyph that wraps the button, so
    // the frame need not be its direct parent.
    while (DefaultFrame and dynamic_cast<DialogBoxButtonFrameGlyph*>(DefaultFrame) == nullptr)
        DefaultFrame = DefaultFrame->GetParent();
    HVAssertText(DefaultFrame, "DefaultFrame");
    if (DefaultFrame)
        DefaultFrame->Invalidate();
}

// ---- The standard dialog ------------------------------------------------------------------------------------------

HVFStandardDialogBox::HVFStandardDialogBox(int aMode, const HVString& aTitle, int aButtonPlacement, bool aScrollable)
    : HVFDialogBox(aMode, aTitle), ButtonPlacement(aButtonPlacement), Scrollable(aScrollable)
{
}

HVFStandardDialogBox::~HVFStandardDialogBox() = default;

HVString HVFStandardDialogBox::StandardCaption(const char* Caption) const
{
    HVString Text(Caption);
    // The flag is read when the caption is made, so SetButtonMnemonics must be called before the
    // buttons are created.
    return ButtonMnemonics ? "&" + Text : Text;
}

ButtonGlyph* HVFStandardDialogBox::AddStandardButton(ButtonGlyph* Button, const char* Caption, bool IsDefault,
                                                     const Functor0& Action)
{
    // The caption serves only a button made here; one passed in keeps its own look and text.
    if (Button == nullptr)
        Button = new StandardTextButtonGlyph(StandardCaption(Caption), ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    return AddButton(Button, IsDefault, Action);
}

ButtonGlyph* HVFStandardDialogBox::AddOKButton(ButtonGlyph* Button, bool IsDefault, Functor0 Action)
{
    // The default action points to a virtual method, so a subclass that overrides PerformOK has
    // its own version run.
    return AddStandardButton(Button, "OK", IsDefault,
                             Action ? Action : Functor0(this, &HVFStandardDialogBox::PerformOK));
}

ButtonGlyph* HVFStandardDialogBox::AddCancelButton(ButtonGlyph* Button, bool IsDefault, Functor0 Action)
{
    return AddStandardButton(Button, "Cancel", IsDefault,
                             Action ? Action : Functor0(this, &HVFStandardDialogBox::PerformCancel));
}

ButtonGlyph* HVFStandardDialogBox::AddApplyButton(ButtonGlyph* Button, bool IsDefault, Functor0 Action)
{
    return AddStandardButton(Button, "Apply", IsDefault,
                             Action ? Action : Functor0(this, &HVFStandardDialogBox::PerformApply));
}

ButtonGlyph* HVFStandardDialogBox::AddTextButton(const HVString& Caption, bool IsDefault, const Functor0& Action)
{
    return AddButton(new StandardTextButtonGlyph(Caption, ButtonGlyph::tmOneState, ButtonGlyph::stUp), IsDefault,
                     Action);
}

ButtonGlyph* HVFStandardDialogBox::AddButton(ButtonGlyph* Button, bool IsDefault, const Functor0& Action)
{
    // The container exists only once CreateContentGlyph has begun, so buttons are added from
    // Cust_CreateButtons and not from a constructor.
    HVAssertText(ButtonContainer, "ButtonContainer");
    const bool Column = IsColumnPlacement(ButtonPlacement);
    // Spacing goes before each button except the first, so three buttons give button, glue,
    // button, glue, button.
    if (ButtonContainer->GetFirstChild())
    {
        const HVFPoint Spacing = Cust_GetButtonSpacing();
        if (Column)
            ButtonContainer->Append(new VerticalGlueGlyph(static_cast<int>(Spacing.Y)));
        else
            ButtonContainer->Append(new HorizontalGlueGlyph(static_cast<int>(Spacing.X)));
    }
    ButtonContainer->Append(new DialogBoxButtonFrameGlyph(DialogBoxManager, Button, Button, not Column));
    // The same rule as in BindButton, kept in step with it: the initial focus reads this field,
    // while Return and the frames read the manager's.
    if (IsDefault or DefaultButton == nullptr)
        DefaultButton = Button;
    DialogBoxManager->BindButton(Button, Action, IsDefault);
    return Button;
}

ButtonGlyph* HVFStandardDialogBox::GetDefaultButton()
{
    HVAssertText(DialogBoxManager, "DialogBoxManager");
    return DialogBoxManager ? DialogBoxManager->GetRegisteredDefaultButton() : nullptr;
}

void HVFStandardDialogBox::NotifyChangesApplied()
{
    // The cancellation handler must stand before the general one, so that a cancelled operation
    // ends quietly and is not reported as an error.
    try
    {
        Cust_ChangesApplied();
    }
    catch (const HVCancelCurrentOperationException&)
    {
    }
    catch (const HVException& E)
    {
        HVReportError(E, rlError);
    }
}

void HVFStandardDialogBox::ProcessPendingMessages()
{
    HVFApplication* Application = HVFGetApplication();
    HVAssertText(Application, "Application");
    if (Application)
        Application->ProcessPendingMessagesBeforeInput();
}

// ---- Building -----------------------------------------------------------------------------------------------------

void HVFStandardDialogBox::Cust_SetupBorderOptions(HVFWindowBorderGlyphOptionsSet& Options)
{
    HVFDialogBox::Cust_SetupBorderOptions(Options);
    Options.SetShowCloseButton(true);
}

Glyph* HVFStandardDialogBox::CreateContentGlyph()
{
    // Cleared for each build: a pointer left from earlier content would stop the first new button
    // from becoming the default, and an old Applied would make Cancel announce changes.
    DefaultButton = nullptr;
    ClientScroller = nullptr;
    Applied = false;
    const bool Column = IsColumnPlacement(ButtonPlacement);
    AlignmentGlyph* Outer;
    if (Column)
    {
        ButtonContainer = new ColumnGlyph(HVFAlignStart);
        Outer = new RowGlyph(HVFAlignStart);
    }
    else
    {
        ButtonContainer = new RowGlyph(HVFAlignStart);
        Outer = new ColumnGlyph(HVFAlignCenter);
    }
    // The manager owns everything linked under it; the button area until it is linked.
    std::unique_ptr<Glyph> ButtonArea(ButtonContainer);
    // The manager has to exist before Cust_CreateButtons, as AddButton binds through it. Until the
    // end both trees have an owner here, so an exception from a subclass hook frees them.
    std::unique_ptr<DialogBoxManagerGlyph> Manager(DialogBoxManager = CreateDialogBoxManagerGlyph(Outer));
    Cust_CreateButtons();
    // Stretching glue on one side pushes the buttons to the other, and on both sides centres them.
    // It goes in after the buttons, because AddButton takes an existing first child to mean a
    // button is already there.
    switch (ButtonPlacement)
    {
    case bpBelowLeft:
    case bpAboveLeft:
        ButtonContainer->Append(new HorizontalGlueGlyph());
        break;
    case bpBelowCentered:
    case bpAboveCentered:
        ButtonContainer->Append(new HorizontalGlueGlyph());
        ButtonContainer->Prepend(new HorizontalGlueGlyph());
        break;
    case bpBelowRight:
    case bpAboveRight:
        ButtonContainer->Prepend(new HorizontalGlueGlyph());
        break;
    default:
        ButtonContainer->Append(new VerticalGlueGlyph());
        break;
    }
    ButtonArea.reset(CreateButtonAreaMargin(ButtonArea.release()));
    // Children are laid out in the order they are appended, so buttons above must go in before the
    // client. The release leaves ButtonArea null, which is what keeps the later test from adding
    // it a second time.
    if (IsAbovePlacement(ButtonPlacement))
        Outer->Append(ButtonArea.release());
    ClientColumn = CreateClientColumn();
    if (Scrollable)
    {
        ClientScroller = CreateClientControlScroller(ClientColumn);
        Outer->Append(Cust_WrapClient(ClientScroller));
        // The manager gets the scroller itself and not the result of Cust_WrapClient, which may be
        // another glyph around it.
        DialogBoxManager->SetClientControlScroller(ClientScroller);
    }
    else
        Outer->Append(Cust_WrapClient(ClientColumn));
    if (ButtonArea)
        Outer->Append(ButtonArea.release());
    // Called once the client column is linked into the tree, so the subclass can already reach the
    // manager, the scroller and the buttons.
    Cust_CreateClientGlyphs(ClientColumn);
    if (ControlGlyph* Initial = Cust_GetInitialFocusGlyph())
        DialogBoxManager->FocusControl(Initial);
    return Manager.release();
}

void HVFStandardDialogBox::Cust_ContentsCreated()
{
    Cust_DialogOpening();
    Cust_TransferDataToControls();
}

ColumnGlyph* HVFStandardDialogBox::CreateClientColumn()
{
    return new ColumnGlyph(HVFAlignStart);
}

Glyph* HVFStandardDialogBox::Cust_WrapClient(Glyph* Client)
{
    // An override must return a glyph that holds Client, as only the returned glyph is linked into
    // the content.
    return Client;
}

void HVFStandardDialogBox::Cust_CreateButtons()
{
    AddOKButton(nullptr, true);
    AddCancelButton();
}

DialogBoxManagerGlyph* HVFStandardDialogBox::CreateDialogBoxManagerGlyph(Glyph* Content)
{
    return new DialogBoxManagerGlyph(Content, this);
}

Glyph* HVFStandardDialogBox::CreateButtonAreaMargin(Glyph* ButtonArea)
{
    // The gap goes on the side that faces the client, so a different margin argument is set for
    // each of the three arrangements.
    const int Gap4 = static_cast<int>(HVFGetSizeMetric(smSpacing4).Y);
    if (IsColumnPlacement(ButtonPlacement))
        return new MarginGlyph(ButtonArea, 0, 0, static_cast<int>(HVFGetSizeMetric(smSpacing16).X), 0);
    if (IsAbovePlacement(ButtonPlacement))
        return new MarginGlyph(ButtonArea, 0, Gap4, 0, 0);
    return new MarginGlyph(ButtonArea, Gap4, 0, 0, 0);
}

ScrollingContainerGlyph* HVFStandardDialogBox::CreateClientControlScroller(Glyph* Client)
{
    return new ScrollingContainerGlyph(Client, 0, 0, sbWhenNeeded, sbWhenNeeded, Cust_GetClientScrollerFrameStyle(),
                                       HVFPoint(0, 0));
}

ControlGlyph* HVFStandardDialogBox::Cust_GetInitialFocusGlyph()
{
    ControlGlyph* First = DialogBoxManager->GetFirstControl();
    auto* Button = dynamic_cast<ButtonGlyph*>(First);
    // Happens when the buttons come first or the client has no control: the default button then
    // takes the focus in place of whichever button was added first. A button of the client is not
    // bound and keeps the focus.
    if (Button and DialogBoxManager->IsBound(Button) and DefaultButton)
        return DefaultButton;
    return First;
}

HVFPoint HVFStandardDialogBox::Cust_GetButtonSpacing()
{
    return HVFGetSizeMetric(smSpacing8);
}

int HVFStandardDialogBox::Cust_GetClientScrollerFrameStyle()
{
    return 0;
}

// ---- OK, Cancel, Apply --------------------------------------------------------------------------------------------

void HVFStandardDialogBox::Cancel()
{
    PerformCancel();
}

void HVFStandardDialogBox::PerformOK()
{
    // Throws when an input is refused, so nothing is stored and the dialog stays open. The values
    // are then taken before Close, while the controls still exist.
    ValidateClient();
    Cust_TransferDataFromControls();
    Close();
    ProcessPendingMessages();
    // By now the dialog may be gone, so Cust_ChangesApplied should work from the stored values and
    // not from the controls.
    NotifyChangesApplied();
}

void HVFStandardDialogBox::PerformCancel()
{
    Cust_DialogCancelled();
    // Set before Close, so that the closing already finds the dialog cancelled.
    SetCancelled(true);
    Close();
    ProcessPendingMessages();
    // Changes taken by an earlier Apply are not undone by Cancel, so they are announced once more
    // after closing.
    if (Applied)
        NotifyChangesApplied();
}

void HVFStandardDialogBox::PerformApply()
{
    Applied = true;
    ValidateClient();
    Cust_TransferDataFromControls();
    NotifyChangesApplied();
}

void HVFStandardDialogBox::Cust_TransferDataToControls()
{
}

void HVFStandardDialogBox::Cust_TransferDataFromControls()
{
}

void HVFStandardDialogBox::ValidateClient()
{
    // Starts at the root of the content, so controls outside the client column are covered too.
    HVFValidateGlyph(DialogBoxManager);
}

void HVFStandardDialogBox::Cust_ChangesApplied()
{
}

void HVFStandardDialogBox::Cust_DialogOpening()
{
}

void HVFStandardDialogBox::Cust_DialogCancelled()
{
}

void HVFStandardDialogBox::Cust_HandleNotificationMessage(HVFNotificationMessage& /*Message*/)
{
}
