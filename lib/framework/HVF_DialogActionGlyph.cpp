/*
 * Moves the keyboard focus among the controls of a subtree. One iterator walks the topmost
 * controls, and a second one filters that walk down to those Tab may reach. The glyph builds a
 * fresh walk for each question, keeping no list between keys. Keys arrive in the second pass: Tab
 * steps cyclically from the focused control, and other characters are sent through the subtree as
 * a mnemonic query. Nearly every focus change ends in FocusControl, which derived classes can
 * override.
 */
#include "lib/framework/HVF_DialogActionGlyph.h"

#include "lib/controls/HVF_ControlGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Mnemonic.h"

#include "lib/core/HV_Debug.h"

#include <vector>

namespace {

// Boxes left of this are parked out of view (hidden tab pages, for instance).
constexpr HVFCoordinate LeftmostVisibleCoordinate = -10000;

} // namespace

// ---- The walk -----------------------------------------------------------------------------------------------------

TopmostChildControlGlyphIterRef::TopmostChildControlGlyphIterRef(Glyph* aRoot, bool aSkipDisabled)
    : Root(aRoot), SkipDisabled(aSkipDisabled)
{
    Restart();
}

void TopmostChildControlGlyphIterRef::Restart()
{
    // The walk starts at the first child, so Root is never yielded even if it is a control; a null
    // Root gives a walk that has ended at once.
    SettleAt(Root ? Root->GetFirstChild() : nullptr);
}

// Climbs until an ancestor has a next sibling. Stopping at Root keeps the walk from running on
// into Root's own siblings.
Glyph* TopmostChildControlGlyphIterRef::StepOver(Glyph* G) const
{
    for (; G and G != Root; G = G->GetParent())
        if (Glyph* Next = G->GetNextSibling())
            return Next;
    return nullptr;
}

void TopmostChildControlGlyphIterRef::SettleAt(Glyph* G)
{
    while (G)
    {
        // Goes down to the first control or leaf. It stops at a disabled control too, so when that
        // one is skipped, the controls inside it are skipped with it.
        while (dynamic_cast<ControlGlyph*>(G) == nullptr and G->GetFirstChild())
            G = G->GetFirstChild();
        auto* Control = dynamic_cast<ControlGlyph*>(G);
        if (Control and (not SkipDisabled or Control->IsEnabled()))
        {
            Current = Control;
            return;
        }
        G = StepOver(G);
    }
    Current = nullptr;
}

bool TopmostChildControlGlyphIterRef::Advance()
{
    HVAssertText(IsValid(), "IsValid ()");
    if (not IsValid())
        return false;
    SettleAt(StepOver(Current));
    return IsValid();
}

ControlGlyph** TopmostChildControlGlyphIterRef::GetCurrent()
{
    HVAssertText(IsValid(), "IsValid ()");
    // Points at the iterator's own member, so what it refers to changes with the next Advance.
    return &Current;
}

bool IsNavigableControl(ControlGlyph* Control)
{
    if (not Control->IsEnabled() or not Control->GetFocusOnClickMode())
        return false;
    const HVFRectangle& Box = Control->GetBoundingBox();
    // Tested before the width and position, which say nothing about a control until it has been
    // laid out.
    if (Box.Origin.X == Glyph::UnplacedCoordinate)
        return true;
    // A left edge at -10000 still counts as in view, one at -10001 does not.
    return Box.Extent.X > 0 and Box.Origin.X >= LeftmostVisibleCoordinate;
}

DialogActionControlGlyphIterRef::DialogActionControlGlyphIterRef(Glyph* aRoot) : Walk(aRoot, true)
{
    SkipUnnavigable();
}

// Run after every move of the walk, so the iterator rests either on a navigable control or at the
// end.
void DialogActionControlGlyphIterRef::SkipUnnavigable()
{
    while (Walk.IsValid() and not IsNavigableControl(*Walk.GetCurrent()))
        Walk.Advance();
}

bool DialogActionControlGlyphIterRef::Advance()
{
    Walk.Advance();
    SkipUnnavigable();
    return IsValid();
}

void DialogActionControlGlyphIterRef::Restart()
{
    Walk.Restart();
    SkipUnnavigable();
}

// ---- Navigation ---------------------------------------------------------------------------------------------------

DialogActionGlyph::DialogActionGlyph(Glyph* aChild) : NullContainerGlyph(aChild)
{
    // During construction the virtual FocusControl resolves to this class's version; an override
    // in a derived class takes part only from SetChild on.
    if (aChild)
        FocusFirstControl();
}

void DialogActionGlyph::SetChild(Glyph* aChild)
{
    NullContainerGlyph::SetChild(aChild);
    FocusFirstControl();
}

void DialogActionGlyph::FocusFirstControl()
{
    // Without a navigable control the focus stays where it is.
    if (ControlGlyph* First = GetFirstControl())
        FocusControl(First);
}

void DialogActionGlyph::FocusControl(ControlGlyph* Control)
{
    Control->SetFocus();
    Control->BeginKeyboardEntry();
}

ControlGlyph* DialogActionGlyph::GetFocusedControl()
{
    // The first control on the path is the topmost one, as in the walk, so a focus deep inside a
    // composite control still counts as the composite. If that control is disabled, the answer is
    // null without looking further down.
    for (Glyph* G = GetFocusChild(); G; G = G->GetFocusChild())
        if (auto* Control = dynamic_cast<ControlGlyph*>(G))
            return Control->IsEnabled() ? Control : nullptr;
    return nullptr;
}

HVReadOnlyIterator<ControlGlyph*> DialogActionGlyph::GetNavigableControls()
{
    return HVReadOnlyIterator<ControlGlyph*>(new DialogActionControlGlyphIterRef(this));
}

ControlGlyph* DialogActionGlyph::GetFirstControl()
{
    HVReadOnlyIterator<ControlGlyph*> Controls = GetNavigableControls();
    return Controls.IsValid() ? *Controls : nullptr;
}

ControlGlyph* DialogActionGlyph::GetLastControl()
{
    ControlGlyph* Last = nullptr;
    // The iterator only goes forward, so the last control is found by walking through all of them.
    for (HVReadOnlyIterator<ControlGlyph*> Controls = GetNavigableControls(); Controls.IsValid(); Controls.Advance())
        Last = *Controls;
    return Last;
}

void DialogActionGlyph::FocusNextControl()
{
    FocusNeighbourControl(true);
}

void DialogActionGlyph::FocusPreviousControl()
{
    FocusNeighbourControl(false);
}

void DialogActionGlyph::FocusNeighbourControl(bool Forward)
{
    // Every topmost control, navigable or not, so that a focused control Tab could not reach itself (one of no
    // width, say) still has its place in the order.
    std::vector<ControlGlyph*> Controls;
    for (TopmostChildControlGlyphIterRef Walk(this, false); Walk.IsValid(); Walk.Advance())
        Controls.push_back(*Walk.GetCurrent());
    const int Count = static_cast<int>(Controls.size());
    ControlGlyph* Focused = GetFocusedControl();
    // With no focused control, Start is set so that the first step lands on an end: forward from
    // Count - 1 to 0, backward from 0 to Count - 1.
    int Start = Forward ? Count - 1 : 0;
    for (int Index = 0; Index < Count; ++Index)
        if (Controls[Index] == Focused)
            Start = Index;
    // Runs up to Count steps, so the starting control is tried last and a sole navigable control
    // gets the focus again. With no controls the loop, and its division by Count, is never
    // entered.
    for (int Step = 1; Step <= Count; ++Step)
    {
        // The remainder of a negative number is negative in C++, hence the added Count: with 5
        // controls, one step back from 0 gives -1, then 4.
        const int Index = ((Start + (Forward ? Step : -Step)) % Count + Count) % Count;
        if (IsNavigableControl(Controls[Index]))
        {
            FocusControl(Controls[Index]);
            return;
        }
    }
}

bool DialogActionGlyph::FocusMnemonicOwner(char Character)
{
    HVFMnemonicQueryMessage Query(Character);
    Dispatch(Query);
    if (not Query.IsHandled())
        return false;
    Glyph* Owner = Query.GetHandlingGlyph();
    Glyph* G = Owner;
    // The glyph that answered may be a container around the control, so its focus links are
    // followed down to the first control.
    while (G and dynamic_cast<ControlGlyph*>(G) == nullptr)
        G = G->GetFocusChild();
    // The loop ends only at null or at a control, which makes the static cast valid.
    if (auto* Control = static_cast<ControlGlyph*>(G))
    {
        // A disabled control gets no focus, but its mnemonic still counts as taken.
        if (Control->IsEnabled())
            FocusControl(Control);
    }
    else
        Owner->SetFocus();
    return true;
}

void DialogActionGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    if (Message.KeyCode == kcTab and not Message.Control and not Message.Alt)
    {
        ControlGlyph* Focused = GetFocusedControl();
        // Without a focused control this is not an end, and Tab moves to the first or last control
        // as usual.
        if (LeavesTabAtEnds and Focused and Focused == (Message.Shift ? GetFirstControl() : GetLastControl()))
            return;
        Message.SetHandled();
        FocusNeighbourControl(not Message.Shift);
        return;
    }
    // Unsigned, so that a character code above 127 does not turn negative and fall below 32 with
    // the control characters.
    const auto Key = static_cast<unsigned char>(Message.KeyCode);
    if (Key < 32 or Message.Control)
        return;
    if (FocusMnemonicOwner(Message.KeyCode))
        Message.SetHandled();
}
