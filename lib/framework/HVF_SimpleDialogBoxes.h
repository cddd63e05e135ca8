// Ready-made modal dialogs for the common questions: HVFSimpleDialogBox lays out any controls as labelled rows; on
// it are built a one-line string query, a choice in a list (with its form for strings) and a read-only text report
// with a "&Copy to Clipboard" button (help texts, debug statistics and similar listings). All run a nested loop in
// Open and throw HVCancelCurrentOperationException on Cancel or Escape.
#pragma once

#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/controls/HVF_ListGlyph.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_List.h"

class StandardReadOnlyTextEditGlyph;
class TextEditGlyph;

class HVFSimpleDialogBox : public HVFStandardDialogBox
{
public:
    HVFSimpleDialogBox(const HVString& Title, int ButtonPlacement, bool Scrollable);
    ~HVFSimpleDialogBox() override;

    // Appends a row: the client under its label, or the client alone when the label is empty. The dialog owns the
    // client until its content is built.
    void AddClientGlyph(Glyph* Client, const HVString& Label);
    void SetShowCancelButton(bool Show) { ShowCancelButton = Show; }

    // Called first when the client is built, so that subclasses can add rows; nothing here.
    virtual void Cust_AddClientGlyphs();
    virtual int Cust_GetRowSpacing();

    // The rows ("ClientGlyphIter": at least one; "ClientLabelIter": a label entry for each).
    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override;
    // 16 pixels round the client.
    Glyph* Cust_WrapClient(Glyph* Client) override;
    // OK as the default, then Cancel when it is shown.
    void Cust_CreateButtons() override;

private:
    HVList<Glyph*> ClientGlyphs;
    HVList<HVString> ClientLabels;
    bool ShowCancelButton = false;
};

// One line of text under a label; Return means OK.
class HVFSimpleStringQueryDialogBox : public HVFSimpleDialogBox
{
public:
    HVFSimpleStringQueryDialogBox(const HVString& Title, const HVString& Label, const HVString& InitialText);

    // The field's text.
    HVString GetString() const;

    void Cust_AddClientGlyphs() override;

private:
    HVString Label;
    HVString Text;
    TextEditGlyph* Field = nullptr;
};

class HVFSimpleListSelectionDialogBox;

// The list of a list selection: a double click on an element chooses it, as OK does.
class HVFSimpleListSelectionDialogBoxListGlyph : public ListGlyph
{
public:
    explicit HVFSimpleListSelectionDialogBoxListGlyph(HVFSimpleListSelectionDialogBox* aDialog);

    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;

private:
    HVFSimpleListSelectionDialogBox* Dialog;
};

// A choice of one element of a flat list, which scrolls when it is long: the focus starts at the first element,
// OK takes the focus element, and a double click on an element takes that one.
class HVFSimpleListSelectionDialogBox : public HVFSimpleDialogBox
{
public:
    explicit HVFSimpleListSelectionDialogBox(const HVString& Title);

    // Adds the elements.
    virtual void Cust_FillList(ListGlyph* List) = 0;
    // Takes the user's choice: the list's focus element, null when the list is empty.
    virtual void Cust_TakeSelection(HVFListGlyphElement* FocusElement) = 0;

    // While the dialog's content exists.
    ListGlyph* GetList() const { return List; }

    // The list, filled, as the one row.
    void Cust_AddClientGlyphs() override;
    void Cust_TransferDataFromControls() override;

private:
    HVFSimpleListSelectionDialogBoxListGlyph* List = nullptr;
};

// A choice of one string among those added, the first preselected; OK takes the one with the focus.
class HVFSimpleStringSelectionDialogBox : public HVFSimpleListSelectionDialogBox
{
public:
    HVFSimpleStringSelectionDialogBox(const HVString& Title, const HVString& InitialString);

    void AddString(const HVString& String);
    // The constructor's string until OK took a choice.
    const HVString& GetSelectedString() const { return SelectedString; }

    // One element per string, in the order added.
    void Cust_FillList(ListGlyph* List) override;
    // The element's text ("SSLGE": a string element); without any string the selection stays.
    void Cust_TakeSelection(HVFListGlyphElement* FocusElement) override;

private:
    HVString SelectedString;
    HVArray<HVString> Strings;
    int NumStrings = 0;
};

// A read-only text, carriage returns removed and tabs as four blanks, with "&Copy to Clipboard" and OK.
class HVFSimpleTextReportDialogBox : public HVFSimpleDialogBox
{
public:
    HVFSimpleTextReportDialogBox(const HVString& Text, const HVString& Title, bool UseFixedFont);

    // The selection, or else the whole text after selecting it.
    void CopyToClipboard();
    const HVString& GetText() const { return Text; }
    StandardReadOnlyTextEditGlyph* GetTextField() const { return TextField; }

    // The text in a sunken frame; the labelled rows are not used.
    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override;
    void Cust_CreateButtons() override;
    // The default button.
    ControlGlyph* Cust_GetInitialFocusGlyph() override;

private:
    HVString Text;
    bool UseFixedFont;
    StandardReadOnlyTextEditGlyph* TextField = nullptr;
};
