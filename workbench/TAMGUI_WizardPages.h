// What the workbench's two data-entry wizards share: a page that names its help topic, a wizard with a "&Help"
// button, its own image and a remembered rectangle, and the small builders of their pages - explanatory texts,
// rows of captions and controls, drop-downs of fixed choices and inputs that show a stored answer.
//
// The answers shown come from records that the configuration file fills; a value that is no longer one of a
// control's choices, or lies outside its range, shows the answer's default instead, so a changed file never
// breaks a page.
#pragma once

#include "lib/framework/HVF_WizardDialogBox.h"

#include "lib/controls/HVF_FloatInputGlyph.h"
#include "lib/controls/HVF_ParameterizedStringList.h"

#include "lib/graphics/HVIMG_Image.h"

#include "lib/core/HV_String.h"

#include <initializer_list>
#include <memory>

class SimpleBreakingTextDisplayGlyph;
class TAMGUI_Choices;
class TableLayoutGlyph;

using TAMGUI_StringDropdown = ParameterizedStringListDropdownGlyph<HVString>;

// A page that knows the help topic the wizard's "&Help" button shows for it.
class DefaultWizardPage : public HVFWizardDialogBoxPage
{
public:
    DefaultWizardPage(const HVString& aHelpTopicName, bool IsLast)
        : HVFWizardDialogBoxPage(IsLast), HelpTopicName(aHelpTopicName)
    {
    }
    const HVString& GetHelpTopicName() const { return HelpTopicName; }

private:
    HVString HelpTopicName;
};

// A wizard that reopens at its last rectangle, shows its own image and has a "&Help" button for its pages' topics.
class TAMGUI_DefaultWizardDialogBox : public HVFWizardDialogBox
{
public:
    // The rectangle is kept in the dialog-box folder of the name; the image is the bitmap resource of the name.
    TAMGUI_DefaultWizardDialogBox(const HVString& Title, const HVString& ConfigurationFolderName,
                                  const char* ImageResourceName);

    void Cust_CreateButtons() override;
    HVIMG_Image Cust_GetDefaultWizardImage() override;

    // Shows the current page's help topic; nothing for a page without one.
    void ShowPageHelp();

private:
    const char* ImageResourceName;
};

// ---- Page builders ----

// An explanatory text as wide as its widest line, which does not stretch.
SimpleBreakingTextDisplayGlyph* TAMGUI_NewPageText(const HVString& Text);
// Paragraphs broken into lines of a balanced width, which do not stretch.
SimpleBreakingTextDisplayGlyph* TAMGUI_NewPageParagraphs(const HVString& Text);
// The same in the small-heading font.
SimpleBreakingTextDisplayGlyph* TAMGUI_NewPageHeading(const HVString& Text);
// A drop-down of the choices, fitted to the widest.
TAMGUI_StringDropdown* TAMGUI_NewDropdown(std::initializer_list<const char*> Choices);
TAMGUI_StringDropdown* TAMGUI_NewDropdown(const TAMGUI_Choices& Choices);
// A row, centred across, of the glyphs; a caption is given as a text.
class TAMGUI_RowItem
{
public:
    TAMGUI_RowItem(const char* Caption);
    TAMGUI_RowItem(const HVString& Caption);
    TAMGUI_RowItem(Glyph* aGlyph) : G(aGlyph) {}
    Glyph* Get() const { return G; }

private:
    Glyph* G;
};
Glyph* TAMGUI_NewControlRow(std::initializer_list<TAMGUI_RowItem> Items);
// A caption in a table cell.
void TAMGUI_SetCaptionCell(TableLayoutGlyph* Table, int Row, int Column, const HVString& Caption);

// Selects the choice of the text, or the default choice when the text is none of them.
void TAMGUI_SelectChoiceOr(TAMGUI_StringDropdown* Dropdown, const HVString& Text, const HVString& Default);
// Selects the choice at the index, or at the default index when there is none there.
void TAMGUI_SelectIndexOr(TAMGUI_StringDropdown* Dropdown, int Index, int DefaultIndex);
int TAMGUI_CountChoices(TAMGUI_StringDropdown* Dropdown);

// A real input that keeps its range, so that it can show a stored answer or, outside the range, the default.
class TAMGUI_AnswerFloatInput : public FloatInputGlyph
{
public:
    TAMGUI_AnswerFloatInput(double Initial, int NumSignificantDigits, double aMinimumValue, double aMaximumValue,
                            bool AllowUndefined = false);
    // Any value a Float of the model holds (every answer goes into one), or undefined.
    static TAMGUI_AnswerFloatInput* NewUnbounded(double Initial, int NumSignificantDigits, bool AllowUndefined);

    void ShowAnswer(double Value, double Default);

private:
    double Minimum;
    double Maximum;
    bool UndefinedAllowed;
};
