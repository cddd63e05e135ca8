// Dialog focus navigation: the keyboard behaviour of a dialog for a glyph subtree. Tab and Shift+Tab move the focus
// through the controls in tree order, a typed mnemonic moves the focus to the control it labels (or presses the
// button it captions), and the first control receives the focus when the subtree is installed. The dialog manager
// of every standard dialog derives from DialogActionGlyph; document browsers and panes use it directly.
//
// The order is a pre-order walk that yields each control without looking inside it, so a composite control (a grid,
// a drop-down date input) is one stop. It is recomputed at each key, so controls added, removed, disabled or laid
// out of view meanwhile are taken into account.
#pragma once

#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_Iterator.h"

class ControlGlyph;

// The topmost controls of Root's subtree (Root excluded) in pre-order; with SkipDisabled, disabled ones are passed
// over. Advancing or reading an ended walk asserts "IsValid ()".
class TopmostChildControlGlyphIterRef : public HVReadOnlyIteratorReference<ControlGlyph*>
{
public:
    TopmostChildControlGlyphIterRef(Glyph* aRoot, bool aSkipDisabled);

    bool Advance() override;
    using HVReadOnlyIteratorReference<ControlGlyph*>::Advance;
    bool IsValid() const override { return Current != nullptr; }
    void Restart() override;
    HVAdvanceOnlyIteratorReference* Clone() const override { return new TopmostChildControlGlyphIterRef(*this); }
    ControlGlyph** GetCurrent() override;

private:
    // From G on in walk order, the first glyph that may be yielded; null at the end.
    void SettleAt(Glyph* G);
    // The glyph after G in walk order without entering G; null at the end.
    Glyph* StepOver(Glyph* G) const;

    Glyph* Root;
    bool SkipDisabled;
    ControlGlyph* Current = nullptr;
};

// The navigable controls of Root's subtree, in the walk's order (see IsNavigableControl).
class DialogActionControlGlyphIterRef : public HVReadOnlyIteratorReference<ControlGlyph*>
{
public:
    explicit DialogActionControlGlyphIterRef(Glyph* aRoot);

    bool Advance() override;
    using HVReadOnlyIteratorReference<ControlGlyph*>::Advance;
    bool IsValid() const override { return Walk.IsValid(); }
    void Restart() override;
    HVAdvanceOnlyIteratorReference* Clone() const override { return new DialogActionControlGlyphIterRef(*this); }
    ControlGlyph** GetCurrent() override { return Walk.GetCurrent(); }

private:
    void SkipUnnavigable();

    TopmostChildControlGlyphIterRef Walk;
};

// A control Tab may reach: enabled, focused by a click, and in view - a box of some width whose left edge is not
// parked far to the left. A control not laid out yet counts as in view, so that a dialog can pick its first control
// while it is being built.
bool IsNavigableControl(ControlGlyph* Control);

class DialogActionGlyph : public NullContainerGlyph
{
public:
    // With a child, its first navigable control takes the focus.
    explicit DialogActionGlyph(Glyph* aChild = nullptr);

    // Sets the one child, then focuses its first navigable control.
    void SetChild(Glyph* aChild);

    // The first virtual operation after the glyph's: gives the control the focus and starts keyboard entry in it
    // (text fields select their text).
    virtual void FocusControl(ControlGlyph* Control);

    // Following the focus-child links down from here, the first control; null when there is none or it is
    // disabled.
    ControlGlyph* GetFocusedControl();
    ControlGlyph* GetFirstControl();
    ControlGlyph* GetLastControl();
    // The navigable control after (before) the focused one, wrapping round; the first (last) one when no control
    // has the focus. Nothing without navigable controls.
    void FocusNextControl();
    void FocusPreviousControl();
    HVReadOnlyIterator<ControlGlyph*> GetNavigableControls();

    // A subtree that is one stop among others in its window leaves Tab on its last control and Shift+Tab on its
    // first unhandled, so that the glyphs around it move the focus on; by default the order wraps round.
    void SetLeavesTabAtEnds(bool Leaves) { LeavesTabAtEnds = Leaves; }

    // Second pass: Tab, Shift+Tab and mnemonics that no glyph on the focus path took.
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

private:
    void FocusFirstControl();
    // Steps from the focused control to the next navigable one, forward or backward, cyclically.
    void FocusNeighbourControl(bool Forward);
    // The mnemonic query for a typed character; true when a glyph answered it.
    bool FocusMnemonicOwner(char Character);

    bool LeavesTabAtEnds = false;
};
