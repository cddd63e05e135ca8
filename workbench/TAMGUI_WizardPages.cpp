/*
 * Supplies the common parts of wizard dialogs: a dialog box with a help button and a shared
 * picture, builders for page texts, dropdowns and control rows, and a number input that tolerates
 * unsuitable stored answers. The text builders stack, each starting from the simpler one and
 * changing a single property. The selection helpers and ShowAnswer follow one rule: a value the
 * control cannot show gives way to a default, so filling a page from old or foreign answers still
 * leaves it usable.
 */
#include "workbench/TAMGUI_WizardPages.h"

#include "workbench/TAMGUI_ControlTechnologyAnswers.h"
#include "workbench/TAMGUI_DisplayHelp.h"

#include "lib/framework/HVF_ConfigurationFile.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"
#include "lib/gui/HVF_TableLayout.h"

#include "lib/graphics/HVIMG_BMP.h"

#include "lib/core/HV_Numeric.h"

#include <cmath>
#include <map>
#include <string>

// ---- The wizard ---------------------------------------------------------------------------------------------------

TAMGUI_DefaultWizardDialogBox::TAMGUI_DefaultWizardDialogBox(const HVString& Title,
                                                             const HVString& ConfigurationFolderName,
                                                             const char* anImageResourceName)
    : HVFWizardDialogBox(Title), ImageResourceName(anImageResourceName)
{
    SetUserConfigurationFolder(HVFGetDialogBoxConfigurationFolder(ConfigurationFolderName));
}

void TAMGUI_DefaultWizardDialogBox::Cust_CreateButtons()
{
    // Added before the base class adds its own buttons, so Help comes first in the order of
    // creation.
    AddTextButton("&Help", false, Functor0(this, &TAMGUI_DefaultWizardDialogBox::ShowPageHelp));
    HVFWizardDialogBox::Cust_CreateButtons();
}

HVIMG_Image TAMGUI_DefaultWizardDialogBox::Cust_GetDefaultWizardImage()
{
    // Decoded on first use and kept for the rest of the run.
    static std::map<std::string, HVIMG_Image> Decoded;
    // The key is the text of the name, not its pointer, so dialog boxes that name the same
    // resource share one image. If the decoding throws, nothing is stored and the next call tries
    // again.
    auto Found = Decoded.find(ImageResourceName);
    if (Found == Decoded.end())
        Found = Decoded.emplace(ImageResourceName, HVIMG_LoadBMPImageFromResource(ImageResourceName)).first;
    return Found->second;
}

void TAMGUI_DefaultWizardDialogBox::ShowPageHelp()
{
    // With no current page, or one that is not a DefaultWizardPage, the cast gives null and the
    // button does nothing.
    if (auto* Page = dynamic_cast<DefaultWizardPage*>(GetCurrentPage()))
        DisplayHelpTopic(Page->GetHelpTopicName());
}

// ---- Page builders ------------------------------------------------------------------------------------------------

SimpleBreakingTextDisplayGlyph* TAMGUI_NewPageText(const HVString& Text)
{
    auto* Display = new SimpleBreakingTextDisplayGlyph(Text);
    Display->SetSizingMode(SimpleBreakingTextDisplayGlyph::smWidestLine);
    Display->SetStretchable(false);
    return Display;
}

// Only the sizing mode differs from TAMGUI_NewPageText; the display stays unstretchable.
SimpleBreakingTextDisplayGlyph* TAMGUI_NewPageParagraphs(const HVString& Text)
{
    SimpleBreakingTextDisplayGlyph* Display = TAMGUI_NewPageText(Text);
    // Long paragraphs as single lines would run off the screen and be cut there.
    Display->SetSizingMode(SimpleBreakingTextDisplayGlyph::smBalanced);
    return Display;
}

SimpleBreakingTextDisplayGlyph* TAMGUI_NewPageHeading(const HVString& Text)
{
    SimpleBreakingTextDisplayGlyph* Display = TAMGUI_NewPageParagraphs(Text);
    Display->SetFont(HVFGetFontMetric(fmSmallHeading));
    return Display;
}

namespace {

// A template because the two public overloads pass unrelated container types; all it needs is a
// range whose elements convert to const char*. The choices keep their order, which the index-based
// selection below relies on, and nothing is selected here.
template <class Texts>
TAMGUI_StringDropdown* NewDropdownOf(const Texts& Choices)
{
    auto* Dropdown = new TAMGUI_StringDropdown(TAMGUI_StringDropdown::FitToWidestElementWidth);
    for (const char* Choice : Choices)
        Dropdown->AddElement(Choice);
    return Dropdown;
}

} // namespace

TAMGUI_StringDropdown* TAMGUI_NewDropdown(std::initializer_list<const char*> Choices)
{
    return NewDropdownOf(Choices);
}

TAMGUI_StringDropdown* TAMGUI_NewDropdown(const TAMGUI_Choices& Choices)
{
    return NewDropdownOf(Choices);
}

TAMGUI_RowItem::TAMGUI_RowItem(const char* Caption) : G(new InlineStoredLabelGlyph(Caption))
{
}

TAMGUI_RowItem::TAMGUI_RowItem(const HVString& Caption) : G(new InlineStoredLabelGlyph(Caption))
{
}

Glyph* TAMGUI_NewControlRow(std::initializer_list<TAMGUI_RowItem> Items)
{
    auto* Row = new RowGlyph(HVFAlignCenter);
    for (const TAMGUI_RowItem& Item : Items)
        Row->Append(Item.Get());
    return Row;
}

void TAMGUI_SetCaptionCell(TableLayoutGlyph* Table, int Row, int Column, const HVString& Caption)
{
    Table->SetCellGlyph(Row, Column, new InlineStoredLabelGlyph(Caption));
}

// Tries the stored text, then the default, then the first element. With the choices "Low" and
// "High", the text "Medium" and the default "High" select "High"; were the default "None", "Low"
// would be selected.
void TAMGUI_SelectChoiceOr(TAMGUI_StringDropdown* Dropdown, const HVString& Text, const HVString& Default)
{
    if (Dropdown->IsMember(Text))
        Dropdown->SelectElement(Text);
    else if (Dropdown->IsMember(Default))
        Dropdown->SelectElement(Default);
    else
        Dropdown->SelectFirstElement();
}

// Walks the whole list at each call, so the result is right even after elements were added.
int TAMGUI_CountChoices(TAMGUI_StringDropdown* Dropdown)
{
    int Count = 0;
    for (HVReadOnlyIterator<HVString> Choice = Dropdown->GetElementIterator(); Choice.IsValid(); Choice.Advance())
        ++Count;
    return Count;
}

// Valid indexes run from 0 to Count - 1: with three choices, 2 is selected as given, while -1 and
// 3 both lead to DefaultIndex. DefaultIndex itself is not checked, so the caller must pass one
// that fits the list.
void TAMGUI_SelectIndexOr(TAMGUI_StringDropdown* Dropdown, int Index, int DefaultIndex)
{
    const int Count = TAMGUI_CountChoices(Dropdown);
    Dropdown->SelectElementAt(Index >= 0 and Index < Count ? Index : DefaultIndex);
}

// Keeps its own copy of the limits for ShowAnswer. An undefined Initial permits undefined values
// even when AllowUndefined is false, so an input that starts out undefined can be set back to that
// state.
TAMGUI_AnswerFloatInput::TAMGUI_AnswerFloatInput(double Initial, int NumSignificantDigits, double aMinimumValue,
                                                 double aMaximumValue, bool AllowUndefined)
    : FloatInputGlyph(Initial, NumSignificantDigits, aMinimumValue, aMaximumValue, AllowUndefined),
      Minimum(aMinimumValue), Maximum(aMaximumValue), UndefinedAllowed(AllowUndefined or HVIsUndefinedDouble(Initial))
{
}

// The range still has two ends, and ShowAnswer tests values against them as for any other input.
TAMGUI_AnswerFloatInput* TAMGUI_AnswerFloatInput::NewUnbounded(double Initial, int NumSignificantDigits,
                                                               bool AllowUndefined)
{
    return new TAMGUI_AnswerFloatInput(Initial, NumSignificantDigits, -HVLOW_GetMaxFloat(), HVLOW_GetMaxFloat(),
                                       AllowUndefined);
}

void TAMGUI_AnswerFloatInput::ShowAnswer(double Value, double Default)
{
    // Undefined is asked about first, because the range test has no meaning for it. Both limits
    // are inclusive: for a range of 0 to 10 and a default of 5, the value 10 is shown, while 12 or
    // an infinity shows 5. The default is passed on without this test.
    const bool Shows = HVIsUndefinedDouble(Value) ? UndefinedAllowed
                                                  : std::isfinite(Value) and Value >= Minimum and Value <= Maximum;
    SetValue(Shows ? Value : Default);
}
