// Ready-made modal dialogs for the common questions: HVFSimpleDialogBox lays out any controls as labelled rows; on
// it are built a one-line string query, a choice among strings and a read-only text report with a "&Copy to
// Clipboard" button (help texts, debug statistics and similar listings). All run a nested loop in Open and throw
// HVCancelCurrentOperationException on Cancel or Escape.
#pragma once

#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_List.h"

class ExclusiveAlternativeControlGroupGlyph;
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

// A choice of one string among those added, the first preselected; OK takes the selected one. The choices show as a
// column of radio buttons.
class HVFSimpleStringSelectionDialogBox : public HVFSimpleDialogBox
{
public:
    HVFSimpleStringSelectionDialogBox(const HVString& Title, const HVString& InitialString);

    void AddString(const HVString& String);
    // The constructor's string until OK took a choice.
    const HVString& GetSelectedString() const { return SelectedString; }

    void Cust_AddClientGlyphs() override;
    void Cust_TransferDataFromControls() override;

private:
    HVString SelectedString;
    HVArray<HVString> Strings;
    int NumStrings = 0;
    ExclusiveAlternativeControlGroupGlyph* Choices = nullptr;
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
