/*
 * Builds modal message boxes from data collected beforehand. The handle's setters fill the Imp it
 * owns; Open constructs a short-lived dialog that reads this Imp, makes its glyphs from it and
 * writes the chosen button's value back. Since the Imp outlives each dialog, the same box can be
 * opened again with its settings and last result intact. The ready-made boxes fill the handle in
 * their constructors, and the error box wraps Open to mark glyphs before it and unmark them after
 * it.
 */
#include "lib/framework/HVF_MessageDialogBoxes.h"

#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_BitmapGlyph.h"
#include "lib/gui/HVF_BorderGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_RedTintContainerGlyph.h"
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"

#include "lib/gdi/HVR_TransparentBitmap.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ScopeGuard.h"

#include <vector>

// One button of a message box.
struct ButtonInfoStruct
{
    HVString Caption;
    int Value = 0;
    bool InitiallySelected = false;
    bool IsCancelButton = false;
    // While the box is open.
    ButtonGlyph* Button = nullptr;
};

class HVFSimpleMessageDialogBoxImp
{
public:
    HVString Message;
    HVString Title;
    HVRTransparentBitmap Icon;
    bool HasIcon = false;
    std::vector<ButtonInfoStruct> Buttons;
    // Stays -1 until a button other than a cancel button is pressed; a later cancelled opening
    // leaves the earlier value.
    int Result = -1;
    // Kept as the caller gave them; Open adds the margin to copies, so it does not accumulate over
    // several openings.
    HVList<HVFRectangle> AvoidRectangles;
};

// The standard dialog a message box opens: the message beside its icon in a frame, a centred row of buttons below.
class ConcreteSimpleMessageDialogBox : public HVFStandardDialogBox
{
public:
    explicit ConcreteSimpleMessageDialogBox(HVFSimpleMessageDialogBoxImp* anImp)
        : HVFStandardDialogBox(dmModal, anImp->Title, bpBelowCentered, false), Imp(anImp)
    {
    }

    void AddAvoidRectangle(const HVFRectangle& R) { HVFDialogBox::AddAvoidRectangle(R); }

    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override
    {
        auto* Row = new RowGlyph(HVFAlignCenter);
        if (Imp->HasIcon)
        {
            Row->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing16).X));
            Row->Append(new BitmapGlyph(Imp->Icon, false));
        }
        Row->Append(new SimpleBreakingTextDisplayGlyph(Imp->Message));
        const HVFPoint Inner = HVFGetSizeMetric(smSpacing8);
        Glyph* Framed = new BorderGlyph(Row, HVString(), BorderGlyph::lpTopLeft, static_cast<int>(Inner.X),
                                        static_cast<int>(Inner.Y), 6);
        Client->Append(new MarginGlyph(Framed, 4, 8));
    }

    // The buttons are the box's only controls, so the default one also has the focus at first.
    void Cust_CreateButtons() override
    {
        // Iterated by reference, because the new button's pointer must land in the Imp's own entry
        // for the press handler to find it.
        for (ButtonInfoStruct& Info : Imp->Buttons)
        {
            Info.Button = new StandardTextButtonGlyph(Info.Caption, ButtonGlyph::tmOneState, ButtonGlyph::stUp);
            AddButton(Info.Button, Info.InitiallySelected, Functor0());
        }
    }

    // Finds the entry by glyph pointer rather than by value, so two buttons with equal values stay
    // distinct. Returns false for a button that is not one of the Imp's.
    bool Cust_HandleButtonPress(Glyph* Button) override
    {
        for (const ButtonInfoStruct& Info : Imp->Buttons)
        {
            if (Info.Button != Button)
                continue;
            if (Info.IsCancelButton)
                PerformCancel();
            else
            {
                // Set before Close, so that it is in place when the handle's Open returns.
                Imp->Result = Info.Value;
                Close();
            }
            return true;
        }
        return false;
    }

private:
    HVFSimpleMessageDialogBoxImp* Imp;
};

// ---- The handle ---------------------------------------------------------------------------------------------------

HVFSimpleMessageDialogBox::HVFSimpleMessageDialogBox() : Imp(std::make_unique<HVFSimpleMessageDialogBoxImp>())
{
}

// Defined here because the unique_ptr needs the complete Imp type to delete it, and the header
// only declares that class.
HVFSimpleMessageDialogBox::~HVFSimpleMessageDialogBox() = default;

void HVFSimpleMessageDialogBox::SetMessage(const HVString& Message)
{
    Imp->Message = Message;
}

void HVFSimpleMessageDialogBox::SetTitle(const HVString& Title)
{
    Imp->Title = Title;
}

void HVFSimpleMessageDialogBox::SetIconType(int Type)
{
    // Indexed by the icon type, so the order must follow the enum: itWarning is 2 and picks
    // bmWarning.
    static const HVFBitmapMetric Icons[] = {bmQuestion, bmInformation, bmWarning, bmError};
    HVAssertText(Type >= itQuestion and Type <= itError, "false");
    if (Type < itQuestion or Type > itError)
        return;
    // The images are drawn on light grey, which shows the dialog's background.
    Imp->Icon = HVRTransparentBitmap(HVFGetBitmapMetric(Icons[Type]), HVRColor::LightGray);
    Imp->HasIcon = true;
}

void HVFSimpleMessageDialogBox::AddButton(const HVString& Caption, int Value, bool InitiallySelected)
{
    Imp->Buttons.push_back({Caption, Value, InitiallySelected, false, nullptr});
}

void HVFSimpleMessageDialogBox::AddCancelButton(const HVString& Caption, int Value, bool InitiallySelected)
{
    Imp->Buttons.push_back({Caption, Value, InitiallySelected, true, nullptr});
}

// Overrides the flags given when the buttons were added, and touches just those present now. If no
// value matches, no button is left selected; if several share it, all of them are.
void HVFSimpleMessageDialogBox::SetInitiallySelectedButton(int Value)
{
    for (ButtonInfoStruct& Info : Imp->Buttons)
        Info.InitiallySelected = Info.Value == Value;
}

void HVFSimpleMessageDialogBox::AddAvoidRectangle(const HVFRectangle& R)
{
    Imp->AvoidRectangles.Append(R);
}

void HVFSimpleMessageDialogBox::Open()
{
    ConcreteSimpleMessageDialogBox Dialog(Imp.get());
    // Each avoided rectangle grows by the margin on all four sides. With a margin of 16 by 16, one
    // at (100, 50) sized 200 by 30 becomes (84, 34) sized 232 by 62.
    const HVFPoint Margin = HVFGetSizeMetric(smSpacing16);
    for (HVReadOnlyIterator<HVFRectangle> R = Imp->AvoidRectangles.GetReadOnlyIterator(); R.IsValid(); R.Advance())
        Dialog.AddAvoidRectangle(HVFRectangle(R->Origin.X - Margin.X, R->Origin.Y - Margin.Y,
                                              R->Extent.X + 2 * Margin.X, R->Extent.Y + 2 * Margin.Y));
    // The buttons go with the dialog.
    const auto ForgetButtons = HVOnScopeExit([this] {
        // Runs on return and also when Dialog.Open throws. Declared after Dialog, the guard is
        // destroyed first, so the pointers are cleared while the dialog still exists.
        for (ButtonInfoStruct& Info : Imp->Buttons)
            Info.Button = nullptr;
    });
    Dialog.Open();
}

int HVFSimpleMessageDialogBox::GetResult() const
{
    return Imp->Result;
}

// ---- The ready-made boxes -----------------------------------------------------------------------------------------

HVFMessageDialogBox::HVFMessageDialogBox(const HVString& Message, const HVString& Title, int IconType,
                                         int InitiallySelectedButton, bool ShowCancelButton)
{
    HVAssertText(ShowCancelButton or InitiallySelectedButton != sbCancel,
                 "ShowCancelButton or (InitiallySelectedButton != sbCancel)");
    SetMessage(Message);
    SetTitle(Title.IsNull() ? HVFApplicationMetrics::GetInstance()->GetApplicationName() : Title);
    SetIconType(IconType);
    AddButton("&OK", sbOK, InitiallySelectedButton == sbOK);
    if (ShowCancelButton)
        AddCancelButton("&Cancel", sbCancel, InitiallySelectedButton == sbCancel);
}

// IsYes relies on sbYes being 0 and the unset result being -1: a box not yet answered does not
// count as Yes.
HVFYesOrNoDialogBox::HVFYesOrNoDialogBox(const HVString& Message, const HVString& Title, int InitiallySelectedButton,
                                         bool ShowCancelButton)
{
    HVAssertText(ShowCancelButton or InitiallySelectedButton != sbCancel,
                 "ShowCancelButton or (InitiallySelectedButton != sbCancel)");
    SetMessage(Message);
    SetTitle(Title);
    SetIconType(itQuestion);
    AddButton("&Yes", sbYes, InitiallySelectedButton == sbYes);
    AddButton("&No", sbNo, InitiallySelectedButton == sbNo);
    if (ShowCancelButton)
        AddCancelButton("&Cancel", sbCancel, InitiallySelectedButton == sbCancel);
}

// Application name "Editor" and title "Bad Value" give the title "Editor: Bad Value". No Cancel
// button is shown, so an initial selection of sbCancel trips the base's assertion. A null glyph is
// accepted here and means that nothing is marked.
HVFErrorMessageDialogBox::HVFErrorMessageDialogBox(const HVString& Title, const HVString& Message,
                                                   Glyph* InvalidGlyph, int IconType, int InitiallySelectedButton)
    : HVFMessageDialogBox(Message, HVFApplicationMetrics::GetInstance()->GetApplicationName() + ": " + Title,
                          IconType, InitiallySelectedButton, false)
{
    if (InvalidGlyph)
        InvalidGlyphs.Append(InvalidGlyph);
}

HVFErrorMessageDialogBox::HVFErrorMessageDialogBox(const HVException& E, Glyph* InvalidGlyph, int IconType,
                                                   int InitiallySelectedButton)
    : HVFErrorMessageDialogBox(E.GetTitle(), E.GetMessage(), InvalidGlyph, IconType, InitiallySelectedButton)
{
}

// Here null is asserted against and then skipped, so the list holds no null and Open can
// dereference each entry. The glyphs must stay alive until Open has returned.
void HVFErrorMessageDialogBox::AddInvalidGlyph(Glyph* InvalidGlyph)
{
    HVAssertText(InvalidGlyph, "InvalidGlyph");
    if (InvalidGlyph)
        InvalidGlyphs.Append(InvalidGlyph);
}

void HVFErrorMessageDialogBox::SetInvalidGlyphs(HVReadOnlyIterator<Glyph*> aInvalidGlyphs)
{
    InvalidGlyphs.Clear();
    for (; aInvalidGlyphs.IsValid(); aInvalidGlyphs.Advance())
        AddInvalidGlyph(*aInvalidGlyphs);
}

void HVFErrorMessageDialogBox::Open()
{
    // Focus and scrolling are finished for every glyph before any rectangle is taken, because
    // bringing a later glyph into view may move an earlier one.
    for (HVReadOnlyIterator<Glyph*> G = InvalidGlyphs.GetReadOnlyIterator(); G.IsValid(); G.Advance())
        (*G)->SetFocusAndMakeVisible();
    std::vector<RedTintContainerGlyph*> Tints;
    for (HVReadOnlyIterator<Glyph*> G = InvalidGlyphs.GetReadOnlyIterator(); G.IsValid(); G.Advance())
    {
        // A glyph outside any tree cannot be wrapped; it is still avoided.
        if ((*G)->GetParent())
        {
            auto* Tint = new RedTintContainerGlyph(nullptr);
            Tint->ContainExistingGlyph(*G);
            Tint->Invalidate();
            Tints.push_back(Tint);
        }
        AddAvoidRectangle((*G)->GlyphToScreenCoords((*G)->GetLocalBoundingBox()));
    }
    // Swallowing everything, a cancellation by Escape included, makes sure that the loop below
    // gets to restore the glyph tree.
    try
    {
        HVFMessageDialogBox::Open();
    }
    catch (...)
    {
        // The error was shown, or could not be: either way the caller goes on as after OK.
    }
    for (RedTintContainerGlyph* Tint : Tints)
    {
        // Unwrapped before the delete: the glyph belongs to the caller's tree and must be out of
        // the tint when that is destroyed.
        Tint->UnwrapChildren();
        delete Tint;
    }
}
