/*
 * Keeps a set of strings as check-box rows, each reachable through a key made from its text.
 * Additions and look-ups build the key with the same function, and the map and the list share one
 * element per string, so a state set through the map is the state the row holds. The key mode must
 * therefore be settled before the first string is added, since rows already stored keep their old
 * keys.
 */
#include "lib/controls/HVF_StoredSetOfStringsListGlyph.h"

#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

StoredSetOfStringsListGlyph::StoredSetOfStringsListGlyph(int Flags)
    : ColumnGlyph(HVFAlignCenter), List(new ListGlyph(0)), Elements(401)
{
    SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing16).Y));
    Append(List);
    if ((Flags & WithButtons) == 0)
        return;
    auto* Buttons = new RowGlyph(HVFAlignEnd);
    Buttons->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing16).X));
    Buttons->Append(new CallbackTextButtonGlyph("Select &All", Functor0(this, &StoredSetOfStringsListGlyph::SelectAll)));
    Buttons->Append(
        new CallbackTextButtonGlyph("Select &None", Functor0(this, &StoredSetOfStringsListGlyph::SelectNone)));
    Buttons->Append(
        new CallbackTextButtonGlyph("&Invert Selection", Functor0(this, &StoredSetOfStringsListGlyph::InvertSelection)));
    Append(Buttons);
}

HVString StoredSetOfStringsListGlyph::MakeKey(const HVString& Text) const
{
    switch (KeyMode)
    {
    case 0: return Text;
    case 1: return Text.GetUpperCase();
    default: HVAssert(false); return Text;
    }
}

void StoredSetOfStringsListGlyph::AddString(const HVString& Text, int InitialState)
{
    const HVString Key = MakeKey(Text);
    // In key mode 1 "Abc" and "ABC" both give the key "ABC", so adding the second one trips this
    // assertion.
    HVAssertText(not Elements.ContainsKey(Key), "not AlreadyExisted");
    auto* Element = new HVFStoredStringCheckboxAndStringElement(Text, InitialState);
    Elements.Insert(Key, Element);
    List->AddElement(Element);
}

HVFStoredStringCheckboxAndStringElement* StoredSetOfStringsListGlyph::FindElement(const HVString& Text) const
{
    // Starts as null because the result of GetValue is not looked at: a missing key has to show as
    // null.
    HVFStoredStringCheckboxAndStringElement* Element = nullptr;
    Elements.GetValue(MakeKey(Text), Element);
    return Element;
}

void StoredSetOfStringsListGlyph::SetState(const HVString& Text, int State)
{
    if (HVFStoredStringCheckboxAndStringElement* Element = FindElement(Text))
        Element->SetState(State);
}

int StoredSetOfStringsListGlyph::GetState(const HVString& Text) const
{
    const HVFStoredStringCheckboxAndStringElement* Element = FindElement(Text);
    // An unknown string reads as 0, just like a cleared box.
    return Element ? Element->GetState() : 0;
}

template <class NextState>
void StoredSetOfStringsListGlyph::SetAllStates(NextState Next)
{
    for (auto Entry = Elements.GetIterator(); Entry.IsValid(); Entry.Advance())
        Entry->Value->SetState(Next(Entry->Value->GetState()));
    Invalidate();
}

void StoredSetOfStringsListGlyph::SelectAll()
{
    SetAllStates([](int) { return 1; });
}

void StoredSetOfStringsListGlyph::SelectNone()
{
    SetAllStates([](int) { return 0; });
}

void StoredSetOfStringsListGlyph::InvertSelection()
{
    // Any state other than 0 counts as ticked and becomes 0.
    SetAllStates([](int State) { return State == 0 ? 1 : 0; });
}
