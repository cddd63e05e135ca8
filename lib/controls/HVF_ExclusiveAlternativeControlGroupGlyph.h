// A column of radio buttons of which exactly one is selected. Each alternative may be followed by a client (a
// field, a drop-down) that is enabled only while its alternative is selected; alternatives added with the
// NextClientMarker share the client of the alternative that follows them. The arrow keys move the selection.
#pragma once

#include "lib/controls/HVF_CheckBoxGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"

#include "lib/core/HV_Map.h"

class ExclusiveAlternativeControlGroupGlyph : public ColumnGlyph
{
public:
    ExclusiveAlternativeControlGroupGlyph();
    ~ExclusiveAlternativeControlGroupGlyph() override;

    // Passed as the client of AddButton: the alternative shares the client of the one that follows, and starts a
    // new visual group.
    static Glyph* const NextClientMarker;

    // Appends an alternative; Client may be null, a glyph (owned by the group from then on) or NextClientMarker.
    // The first alternative starts selected.
    void AddButton(const HVString& Text, Glyph* Client);
    // Makes a direct child the selected button ("IsDirectChildOf (aRadioButton, this)"); nothing when it already is.
    void Select(RadioButtonGlyph* aRadioButton, bool Notify);
    // Selects the Index-th radio button counted from 0, without notification.
    void SelectByIndex(int Index);
    int GetSelectedIndex();
    RadioButtonGlyph* GetSelectedButton() const { return SelectedButton; }

    void Initialize() override;
    void HandleEnableStateChange(bool Enabled) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

private:
    // Enables each client while its alternative, or one of the shared alternatives just before it, is selected.
    void UpdateClientEnabledStates();
    // The child after G on the way from one alternative to the next: past a client's margin and a gap.
    Glyph* StepToNextAlternative(Glyph* G);

    RadioButtonGlyph* SelectedButton = nullptr;
    HVMap<Glyph*, bool> SharedClientButtons;
};
