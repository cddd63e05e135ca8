// AbstractStringListDropdownGlyph: the drop-down control whose value is one of a list of strings. A read-only
// single-line text field shows the chosen string; the arrow button, Alt+Down or the space bar opens a list of the
// strings; the arrow keys and the mouse wheel step through the strings without opening anything. A string picked
// with the mouse in the open list is taken and closes it; one reached with the keys in the open list is taken at
// once, and Return keeps it or Escape goes back to the string the control had when the list opened.
//
// The strings, the chosen value and the list in the window belong to the concrete template
// ParameterizedStringListDropdownGlyph (HVF_ParameterizedStringList.h), which implements the abstract operations.
#pragma once

#include "lib/controls/HVF_DropdownControlGlyph.h"

class ListGlyph;
class TextEditGlyph;

class AbstractStringListDropdownGlyph : public DropdownControlGlyph
{
public:
    // The text width of the constructor that fits the field to the widest string when the glyph is initialized.
    static constexpr int FitToWidestElementWidth = -1;

    // TextWidth characters wide by one line, or fitted to the widest string for FitToWidestElementWidth.
    explicit AbstractStringListDropdownGlyph(int TextWidth);

    // ---- Virtual operations of the string-list drop-down ----

    // The list to show in the window; owned by the window's tree.
    virtual ListGlyph* CreateDropdownList() = 0;
    // Whether the user may type into the text field: false.
    virtual bool Cust_IsTextEditable();
    // Whether a letter or digit selects the next string that starts with it: true.
    virtual bool Cust_AllowTypeAhead();
    // Direction 0 selects the next string, 1 the previous one.
    virtual void StepSelection(int Direction) = 0;

    // The client ("TG").
    TextEditGlyph* GetTextField() const;
    // Replaces the text field's text.
    void SetDisplayedText(const HVString& Text);
    bool GetFitToWidestElement() const { return FitToWidestElement; }

    // ---- Overrides ----

    // The text field is made read-only unless Cust_IsTextEditable.
    void Initialize() override;
    Glyph* CreateDropdownClient() override;
    // A list selection made with the mouse accepts, one made otherwise takes the value.
    int ClassifyDropdownNotification(HVFNotificationMessage& Message, bool Phase) override;
    bool Cust_AllowDropdownResizing() override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase) override;
    // The read-only text field shows no text cursor: the default one stays.
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase) override;

private:
    bool FitToWidestElement;
};
