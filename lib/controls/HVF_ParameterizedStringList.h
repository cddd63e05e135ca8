// Lists of values: a list element that carries a value of some type T, a ListGlyph made of such elements, and a
// drop-down that shows the chosen value's text in its text field and a list of all values when opened. A value is
// shown by its text, HVFGetValueText; the program uses T = HVString, whose text is the value itself.
//
// StoredStringListGlyph is the plain list of strings (the globals browser shows one); the string-choice cells of
// grids and the wizards' choice fields use the drop-down.
#pragma once

#include "lib/controls/HVF_AbstractStringListDropdownGlyph.h"
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ListGlyphElement.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

inline HVString HVFGetValueText(const HVString& Value)
{
    return Value;
}

// A text row that carries its value.
template <class T>
class HVFParameterizedStringListGlyphElement : public HVFStringListGlyphElement
{
public:
    explicit HVFParameterizedStringListGlyphElement(const T& aValue) : Value(aValue) {}
    HVString GetText() override { return HVFGetValueText(Value); }
    const T& GetValue() const { return Value; }

private:
    T Value;
};

// A list whose every element is a value element.
template <class T>
class ParameterizedStringListGlyph : public ListGlyph
{
public:
    using Element = HVFParameterizedStringListGlyphElement<T>;

    explicit ParameterizedStringListGlyph(int aTreeMode) : ListGlyph(aTreeMode) {}

    // A new element with the value at the end of the top level.
    void AddValue(const T& Value) { AddElement(new Element(Value)); }
    void AddValues(HVReadOnlyIterator<T> Values)
    {
        for (; Values.IsValid(); Values.Advance())
            AddValue(*Values);
    }
    // The first element, in pre-order over all or the visible elements (a ListGlyph::SearchType), whose value
    // equals Value; null when there is none.
    Element* FindValue(const T& Value, int aSearchType) const
    {
        for (HVFListGlyphElement* E = GetFirstElement(); E; E = GetNextElement(E, aSearchType))
        {
            auto* ValueElement = dynamic_cast<Element*>(E);
            HVAssertText(ValueElement != nullptr, "E2");
            if (ValueElement and ValueElement->GetValue() == Value)
                return ValueElement;
        }
        return nullptr;
    }
    // The element of the value ("LGE") becomes the focus element; it must be visible.
    void SetFocusValue(const T& Value)
    {
        Element* Found = FindValue(Value, stAll);
        HVAssertText(Found != nullptr, "LGE");
        if (Found)
            SetFocusElement(Found);
    }
    // The focus element's value ("E1": there is one; "E2": it is a value element).
    T GetFocusValue() const
    {
        HVFListGlyphElement* Focus = GetFocusElement();
        HVAssertText(Focus != nullptr, "E1");
        auto* ValueElement = dynamic_cast<Element*>(Focus);
        HVAssertText(Focus == nullptr or ValueElement != nullptr, "E2");
        return ValueElement ? ValueElement->GetValue() : T();
    }
};

// The list of strings of the globals browser.
class StoredStringListGlyph : public ParameterizedStringListGlyph<HVString>
{
public:
    using ParameterizedStringListGlyph<HVString>::ParameterizedStringListGlyph;
    ~StoredStringListGlyph() override = default;
};

// A drop-down choosing one of a list of values.
template <class T>
class ParameterizedStringListDropdownGlyph : public AbstractStringListDropdownGlyph
{
public:
    // TextWidth in characters, or FitToWidestElementWidth. No values, nothing selected.
    explicit ParameterizedStringListDropdownGlyph(int TextWidth) : AbstractStringListDropdownGlyph(TextWidth) {}

    // Appends the value; the first value added becomes the selected one.
    void AddElement(const T& Value)
    {
        Values.Append(Value);
        if (not Values.ContainsTwoOrMoreElements())
            SelectFirstElement();
    }
    // Replaces the values by the iterator's ("I": there is at least one) and selects the first.
    void SetElements(HVReadOnlyIterator<T> NewValues)
    {
        Values.Clear();
        for (; NewValues.IsValid(); NewValues.Advance())
            Values.Append(*NewValues);
        SelectFirstElement();
    }
    void SelectFirstElement()
    {
        HVAssertText(not Values.IsEmpty(), "I");
        if (not Values.IsEmpty())
            SelectElement(Values.GetFirst());
    }
    // The value ("IsMember (ElementToSelect)") becomes the selected one and shows; no notification.
    void SelectElement(const T& ElementToSelect)
    {
        HVAssertText(IsMember(ElementToSelect), "IsMember (ElementToSelect)");
        if (not IsMember(ElementToSelect))
            return;
        SelectedValue = ElementToSelect;
        SetDisplayedText(HVFGetValueText(SelectedValue));
    }
    bool IsMember(const T& Value) const { return Values.Contains(Value); }
    const T& GetSelectedElement() const { return SelectedValue; }
    // The value at the position, from 0; a position beyond the end fails the iterator's assertion.
    void SelectElementAt(int Index)
    {
        HVReadOnlyIterator<T> Value = Values.GetReadOnlyIterator();
        if (Index > 0)
            Value.Advance(Index);
        SelectElement(*Value);
    }
    // The position of the first value equal to the selected one ("false" and 0 when there is none).
    int GetSelectedIndex() const
    {
        int Index = 0;
        for (HVReadOnlyIterator<T> Value = Values.GetReadOnlyIterator(); Value.IsValid(); Value.Advance(), ++Index)
            if (*Value == SelectedValue)
                return Index;
        HVAssertText(false, "false");
        return 0;
    }
    // The list made for the open drop-down; null while it is closed.
    ParameterizedStringListGlyph<T>* GetDropdownList() const { return IsDropdownOpen() ? DropdownList : nullptr; }

    virtual HVReadOnlyIterator<T> GetElementIterator() { return Values.GetReadOnlyIterator(); }

    // ---- Overrides ----

    // Fits the text field to the widest value, or to 20 characters without values, when asked to.
    void Initialize() override
    {
        if (GetFitToWidestElement())
        {
            TextEditGlyph* Field = GetTextField();
            if (Values.IsEmpty())
                Field->SetDesiredSizeInCharacters(20, 1, true, true);
            else
            {
                HVString Widest;
                long WidestWidth = -1;
                for (HVReadOnlyIterator<T> Value = Values.GetReadOnlyIterator(); Value.IsValid(); Value.Advance())
                {
                    const HVString Text = HVFGetValueText(*Value);
                    const long Width = Field->MeasureText(Text).X;
                    if (Width > WidestWidth)
                    {
                        Widest = Text;
                        WidestWidth = Width;
                    }
                }
                Field->SetDesiredSizeForText(Widest, 1, true, true);
            }
        }
        AbstractStringListDropdownGlyph::Initialize();
    }

    // Type-ahead: a letter or digit selects the next value whose text starts with it, from the start again after
    // the last; the key is consumed even when nothing matches.
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override
    {
        if (not IsTypeAheadKey(Message, Phase))
        {
            AbstractStringListDropdownGlyph::HandleDownKeyMessage(Message, Phase);
            return;
        }
        Message.SetHandled();
        const T* Candidate = FindTypeAheadCandidate(HVLOW_ToUpperCase(Message.KeyCode));
        if (Candidate == nullptr or *Candidate == SelectedValue)
            return;
        const T Chosen = *Candidate;
        SelectElement(Chosen);
        if (IsDropdownOpen())
        {
            DropdownList->SetFocusValue(Chosen);
            DropdownList->SelectFocusElement(true);
        }
        SendDropdownChangeNotification();
    }
    // The release of a type-ahead key is consumed too.
    void HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase) override
    {
        if (IsTypeAheadKey(Message, Phase))
            Message.SetHandled();
        else
            AbstractStringListDropdownGlyph::HandleUpKeyMessage(Message, Phase);
    }

    void StepSelection(int Direction) override
    {
        HVAssertText(not Values.IsEmpty(), "I");
        if (Values.IsEmpty())
            return;
        const T* Previous = nullptr;
        const T* Next = &Values.GetFirst();
        for (HVReadOnlyIterator<T> Value = Values.GetReadOnlyIterator(); Value.IsValid(); Value.Advance())
        {
            if (*Value == SelectedValue)
            {
                Next = &*Value;
                if (Direction == 0 and Value.Advance())
                    Next = &*Value;
                else if (Direction == 1 and Previous)
                    Next = Previous;
                break;
            }
            Previous = &*Value;
        }
        if (*Next == SelectedValue)
            return;
        const T Chosen = *Next;
        SelectElement(Chosen);
        SendDropdownChangeNotification();
    }

    // A flat list of the values whose selection follows the pointer, opened at the selected value.
    ListGlyph* CreateDropdownList() override
    {
        DropdownList = new ParameterizedStringListGlyph<T>(0);
        DropdownList->SetFrameStyle(0);
        DropdownList->SetTrackMouseMode(true);
        DropdownList->AddValues(GetElementIterator());
        if (DropdownList->FindValue(SelectedValue, ListGlyph::stAll))
        {
            DropdownList->SetFocusValue(SelectedValue);
            DropdownList->SelectFocusElement(true);
        }
        return DropdownList;
    }
    void RememberValue() override { RememberedValue = SelectedValue; }
    void TakeValueFromDropdown() override { SelectElement(DropdownList->GetFocusValue()); }
    void RestoreRememberedValue() override { SelectElement(RememberedValue); }

private:
    template <class KeyMessage>
    bool IsTypeAheadKey(const KeyMessage& Message, bool Phase)
    {
        return not Message.IsHandled() and Phase and Cust_AllowTypeAhead() and IsEnabled() and
               HVLOW_IsAlphanumeric(Message.KeyCode) and Message.ModifiersMatch(2, 0, 0);
    }
    // The first value after the selected one whose text starts with the letter, else the first such value from
    // the start; null when no value does.
    const T* FindTypeAheadCandidate(char Letter) const
    {
        const T* FirstMatch = nullptr;
        bool PastSelected = false;
        for (HVReadOnlyIterator<T> Value = Values.GetReadOnlyIterator(); Value.IsValid(); Value.Advance())
        {
            if (*Value == SelectedValue)
            {
                PastSelected = true;
                continue;
            }
            const HVString Text = HVFGetValueText(*Value);
            if (Text.GetLength() == 0 or HVLOW_ToUpperCase(Text.GetChars()[0]) != Letter)
                continue;
            if (PastSelected)
                return &*Value;
            if (FirstMatch == nullptr)
                FirstMatch = &*Value;
        }
        return FirstMatch;
    }

    T SelectedValue{};
    T RememberedValue{};
    HVList<T> Values;
    ParameterizedStringListGlyph<T>* DropdownList = nullptr;
};
