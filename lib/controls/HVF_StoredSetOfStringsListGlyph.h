// StoredSetOfStringsListGlyph: a control for choosing a subset of a set of strings. A flat list of check-box rows,
// one per string, looked up by the string exactly or ignoring case, with optional "Select &All", "Select &None"
// and "&Invert Selection" buttons below. The buttons change every box at once without notifications.
#pragma once

#include "lib/controls/HVF_CheckboxAndStringElement.h"

#include "lib/gui/HVF_BoxLayout.h"

#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

class ListGlyph;

class StoredSetOfStringsListGlyph : public ColumnGlyph
{
public:
    // Flags bit 0: the three buttons below the list.
    static constexpr int WithButtons = 1;

    explicit StoredSetOfStringsListGlyph(int Flags);

    // A new row at the end; its key must be new ("not AlreadyExisted").
    void AddString(const HVString& Text, int InitialState);
    // The state of the row under the text's key, which must exist; nothing is repainted.
    void SetState(const HVString& Text, int State);
    int GetState(const HVString& Text) const;
    // 0: the key is the string; 1: the string upper-cased, so look-ups ignore case. For later additions and
    // look-ups.
    void SetKeyMode(int aKeyMode) { KeyMode = aKeyMode; }
    // Every box ticked, cleared, or flipped; repaints, no notification.
    void SelectAll();
    void SelectNone();
    void InvertSelection();

    ListGlyph* GetList() const { return List; }

private:
    // "false" for a key mode other than 0 and 1.
    HVString MakeKey(const HVString& Text) const;
    HVFStoredStringCheckboxAndStringElement* FindElement(const HVString& Text) const;
    // Each element, in the map's order, gets the state Next gives for its own.
    template <class NextState>
    void SetAllStates(NextState Next);

    ListGlyph* List;
    // The list owns the elements.
    HVMap<HVString, HVFStoredStringCheckboxAndStringElement*> Elements;
    int KeyMode = 0;
};
