/*
 * Keeps a column of radio buttons of which one is selected, each with an optional indented client
 * that is enabled only while its button, or one sharing the client, is selected. Mouse presses,
 * arrow keys and SelectByIndex all go through Select, which moves SelectedButton, the button
 * states and the focus child together. The column's child order carries the structure: a client's
 * margin follows its button and a glue precedes a later sharing button, so the walks over the
 * siblings depend on the order in which AddButton appends.
 */
#include "lib/controls/HVF_ExclusiveAlternativeControlGroupGlyph.h"

#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

namespace {

// Only its address counts.
Glyph MarkerGlyph;

} // namespace

Glyph* const ExclusiveAlternativeControlGroupGlyph::NextClientMarker = &MarkerGlyph;

ExclusiveAlternativeControlGroupGlyph::ExclusiveAlternativeControlGroupGlyph()
    : ColumnGlyph(HVFAlignStart), SharedClientButtons(37)
{
}

ExclusiveAlternativeControlGroupGlyph::~ExclusiveAlternativeControlGroupGlyph() = default;

// Passing NextClientMarker gives a button no client of its own but a share in that of the next
// button. AddButton("A", NextClientMarker) followed by AddButton("B", Client) yields A, B and the
// margin with Client, which is enabled for either choice.
void ExclusiveAlternativeControlGroupGlyph::AddButton(const HVString& Text, Glyph* Client)
{
    if (Client == NextClientMarker and SelectedButton)
        Append(new VerticalGlueGlyph(static_cast<int>(HVFGetSizeMetric(smSpacing8).Y)));
    RadioButtonGlyph* Button = new RadioButtonGlyph(Text);
    // The first button starts selected without a notification, so a group with buttons has a
    // selection from the start.
    if (SelectedButton == nullptr)
    {
        SelectedButton = Button;
        Button->SetState(ButtonGlyph::stDown, false);
    }
    Append(Button);
    // The marker must be tested before the plain client case, or the static marker glyph would be
    // added to the column as a child.
    if (Client == NextClientMarker)
        SharedClientButtons.Insert(Button, true);
    else if (Client)
        Append(new MarginGlyph(Client, static_cast<int>(HVFGetSizeMetric(smSpacing4).Y),
                               static_cast<int>(HVFGetSizeMetric(smSpacing8).Y),
                               static_cast<int>(HVFGetSizeMetric(smSpacing32).X), 0));
}

// The button must be a direct child. Selecting the current one again does nothing and sends
// nothing, even with Notify set.
void ExclusiveAlternativeControlGroupGlyph::Select(RadioButtonGlyph* aRadioButton, bool Notify)
{
    HVAssertText(IsDirectChildOf(aRadioButton, this), "IsDirectChildOf (aRadioButton, this)");
    if (aRadioButton == SelectedButton)
        return;
    for (Glyph* Child = FirstChild; Child; Child = Child->GetNextSibling())
        if (auto* Button = dynamic_cast<RadioButtonGlyph*>(Child); Button and Button != aRadioButton)
            Button->SetState(ButtonGlyph::stUp, false);
    // Set before the button goes down, so a receiver of its notification already reads the new
    // index, and a press message coming back for the same button ends at the test above. The
    // clients' enabled states follow only afterwards.
    SelectedButton = aRadioButton;
    aRadioButton->SetState(ButtonGlyph::stDown, Notify);
    SetFocusChild(aRadioButton);
    UpdateClientEnabledStates();
    Invalidate();
}

// G must be a button of the column. The margin is skipped before the glue because a client closes
// one alternative and the glue opens the next; null means there is no further one.
Glyph* ExclusiveAlternativeControlGroupGlyph::StepToNextAlternative(Glyph* G)
{
    G = G->GetNextSibling();
    if (dynamic_cast<MarginGlyph*>(G))
        G = G->GetNextSibling();
    if (dynamic_cast<VerticalGlueGlyph*>(G))
        G = G->GetNextSibling();
    return G;
}

// The index counts alternatives from 0, not children. With A, its margin, a glue and B in the
// column, index 1 reaches B although it is the fourth child.
void ExclusiveAlternativeControlGroupGlyph::SelectByIndex(int Index)
{
    Glyph* G = FirstChild;
    for (int Step = 0; Step < Index and G; ++Step)
    {
        G = StepToNextAlternative(G);
        HVAssertText(G, "G");
    }
    auto* Button = dynamic_cast<RadioButtonGlyph*>(G);
    HVAssertText(Button, "RBG");
    if (Button)
        Select(Button, false);
}

int ExclusiveAlternativeControlGroupGlyph::GetSelectedIndex()
{
    HVAssertText(SelectedButton, "SelectedButton");
    int Index = 0;
    for (Glyph* G = FirstChild; G and G != SelectedButton; ++Index)
    {
        G = StepToNextAlternative(G);
        HVAssertText(G, "G");
    }
    return Index;
}

void ExclusiveAlternativeControlGroupGlyph::UpdateClientEnabledStates()
{
    if (not IsEnabled())
        return;
    bool EnableNext = false;
    bool PreviousShared = false;
    for (Glyph* Child = FirstChild; Child; Child = Child->GetNextSibling())
    {
        if (auto* Button = dynamic_cast<RadioButtonGlyph*>(Child))
        {
            // The choice is carried along a chain of sharing buttons. If A and B share the client
            // of C and A is selected, EnableNext stays true through B and C. C does not share, so
            // a following D starts at false again.
            EnableNext = Button == SelectedButton or (PreviousShared and EnableNext);
            PreviousShared = SharedClientButtons.ContainsKey(Button);
        }
        else if (dynamic_cast<MarginGlyph*>(Child))
            Child->SetEnabled(EnableNext);
    }
}

void ExclusiveAlternativeControlGroupGlyph::Initialize()
{
    ColumnGlyph::Initialize();
    // AddButton leaves the clients' states alone, so they are first set here, when all buttons
    // added so far are known.
    UpdateClientEnabledStates();
}

void ExclusiveAlternativeControlGroupGlyph::HandleEnableStateChange(bool Enabled)
{
    ColumnGlyph::HandleEnableStateChange(Enabled);
    // UpdateClientEnabledStates does nothing while the group is disabled, so a selection made in
    // that time takes effect on the clients here.
    if (Enabled)
        UpdateClientEnabledStates();
}

void ExclusiveAlternativeControlGroupGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    ColumnGlyph::HandleNotificationMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    // Selected as soon as it is pressed; the release that follows reaches the ancestors as the change.
    if (auto* Press = dynamic_cast<HVFButtonDownNotificationMessage*>(&Message))
        if (auto* Button = dynamic_cast<RadioButtonGlyph*>(Press->GetButton()); Button and IsDirectChildOf(Button, this))
            Select(Button, false);
}

void ExclusiveAlternativeControlGroupGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ColumnGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or SelectedButton == nullptr)
        return;
    bool Forward;
    if (Message.KeyCode == kcUp or Message.KeyCode == kcLeft)
        Forward = false;
    else if (Message.KeyCode == kcDown or Message.KeyCode == kcRight)
        Forward = true;
    else
        return;
    // Handled before the search, so an arrow key at either end of the group is used up without
    // wrapping round and the selection stays.
    Message.SetHandled();
    Glyph* G = SelectedButton;
    while ((G = Forward ? G->GetNextSibling() : G->GetPreviousSibling()) != nullptr)
    {
        auto* Button = dynamic_cast<RadioButtonGlyph*>(G);
        // Margins, glues and disabled buttons are passed over. Unlike a mouse press, the key has
        // no button release to announce the change, so Select is asked to notify.
        if (Button and Button->IsEnabled())
        {
            Select(Button, true);
            Button->SetFocus();
            return;
        }
    }
}
