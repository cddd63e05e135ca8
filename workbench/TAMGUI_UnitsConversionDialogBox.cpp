/*
 * Converts an amount between two units and keeps the four texts in one static record for the next
 * opening. The constructor fills the fields from that record, and the client column takes them
 * over when the dialog builds its contents. A text change replaces the result with dashes, and the
 * update button computes a new one; both write the record straight away, so closing the dialog
 * needs no saving step. Failed conversions end in an error box and leave the result field as it
 * was.
 */
#include "workbench/TAMGUI_UnitsConversionDialogBox.h"

#include "workbench/TAMGUI_DisplayHelp.h"

#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_PhysicalUnits.h"

#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"

#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"
#include "lib/controls/HVF_StoredAttributeTextEditGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_StringSubroutines.h"

#include <cmath>
#include <memory>

namespace {

constexpr int UnitsButtonPlacement = 1;
constexpr int ResultFrameStyle = 3;
// This text is remembered like any other result, so the dialog can open with it.
const char* const NoResult = "----------";

StoredAttributeTextEditGlyph* NewUnitsField(const HVString& Text, int Characters)
{
    auto* Field = new StoredAttributeTextEditGlyph(TextEditGlyph::esmSingleLine);
    Field->SetText(Text);
    Field->SetDesiredSizeInCharacters(Characters, 1, true, true);
    return Field;
}

// A row aligned at its end holding the two fields.
RowGlyph* FieldRow(Glyph* Left, Glyph* Right)
{
    auto* Row = new RowGlyph(HVFAlignEnd);
    Row->Append(Left);
    Row->Append(new HorizontalGlueGlyph(static_cast<int>(HVFGetSizeMetric(smSpacing32).X)));
    Row->Append(Right);
    return Row;
}

VerticalGlueGlyph* Space()
{
    return new VerticalGlueGlyph(static_cast<int>(HVFGetSizeMetric(smSpacing8).Y));
}

} // namespace

TAMGUI_RememberedUnitsTexts& TAMGUI_GetRememberedUnitsTexts()
{
    // Built with the struct's default texts on the first call; later calls return the same object,
    // so writing through the reference is what remembers.
    static TAMGUI_RememberedUnitsTexts Texts;
    return Texts;
}

UnitsConversionDialogBox::UnitsConversionDialogBox()
    : HVFStandardDialogBox(dmModal, "Units Conversion Utility", UnitsButtonPlacement, false)
{
    const TAMGUI_RememberedUnitsTexts& Texts = TAMGUI_GetRememberedUnitsTexts();
    AmountField = NewUnitsField(Texts.Amount, 10);
    TopUnitsField = NewUnitsField(Texts.TopUnits, 15);
    ResultField = new StandardReadOnlyTextEditGlyph(Texts.Result, StandardReadOnlyTextEditGlyph::fcField, true, true);
    // Framed like the edit fields before it is sized, so that the line fits inside the frame.
    ResultField->SetFrameStyle(ResultFrameStyle);
    ResultField->SetDesiredSizeInCharacters(10, 1, true, true);
    BottomUnitsField = NewUnitsField(Texts.BottomUnits, 15);
}

UnitsConversionDialogBox::~UnitsConversionDialogBox()
{
    // Once placed, the fields belong to the client's glyphs, and deleting them here as well would
    // free them twice.
    if (FieldsPlaced)
        return;
    delete AmountField;
    delete TopUnitsField;
    delete ResultField;
    delete BottomUnitsField;
}

void UnitsConversionDialogBox::Cust_CreateClientGlyphs(ColumnGlyph* Client)
{
    Client->Append(Space());
    Client->Append(FieldRow(AmountField, TopUnitsField));
    Client->Append(Space());
    Client->Append(new StoredLabelGlyph("equals"));
    Client->Append(Space());
    Client->Append(FieldRow(ResultField, BottomUnitsField));
    Client->Append(Space());
    FieldsPlaced = true;
}

void UnitsConversionDialogBox::Cust_CreateButtons()
{
    // There is no OK button: updating leaves the dialog open for further conversions, and Cancel
    // loses nothing, since the texts are already remembered.
    AddTextButton("&Update", true, Functor0(this, &UnitsConversionDialogBox::Convert));
    AddCancelButton();
    AddTextButton("&Help", false, Functor0(this, &UnitsConversionDialogBox::ShowUnitsHelp));
}

void UnitsConversionDialogBox::Cust_HandleNotificationMessage(HVFNotificationMessage& Message)
{
    HVFStandardDialogBox::Cust_HandleNotificationMessage(Message);
    // Other notifications must not wipe a result that still matches the fields.
    if (not dynamic_cast<HVFTextEditorTextChangeNotificationMessage*>(&Message))
        return;
    ResultField->SetText(NoResult);
    RememberTexts();
}

void UnitsConversionDialogBox::Convert()
{
    double Amount = 0.0;
    try
    {
        // The amount is read before the units are looked at, so when both are wrong only the
        // amount is reported.
        Amount = HVTextToDouble(AmountField->GetText());
    }
    catch (const HVException&)
    {
        ShowConversionError("The string " + AmountField->GetText() + " cannot be interpreted as a number.",
                            AmountField);
        return;
    }
    // One number carries two meanings: zero or more is the factor to multiply by, below zero is an
    // error code. From meters to feet the factor is about 3.28084, so an amount of 2 gives about
    // 6.56. A negative amount is no error, as only the factor is tested.
    const double Factor = TAMGetUnitConversionFactor(TopUnitsField->GetText(), BottomUnitsField->GetText());
    if (Factor >= 0)
    {
        HVStringStream Result;
        Result << Amount * Factor;
        ResultField->SetText(Result);
        // Must follow SetText, because the texts are read back from the fields.
        RememberTexts();
        return;
    }
    // The code arrives as a double and a switch needs an integer; rounding makes -2.0 into -2 and
    // tolerates a slight inexactness.
    switch (std::lround(Factor))
    {
    case -3:
        ShowConversionError("The bottom units cannot be recognized.", BottomUnitsField);
        break;
    case -2:
        ShowConversionError("The top units cannot be recognized.", TopUnitsField);
        break;
    case -1:
        ShowConversionError("The units are not dimensionally equivalent.", TopUnitsField, BottomUnitsField);
        break;
    default:
        HVAssertText(false, "false");
        break;
    }
}

void UnitsConversionDialogBox::ShowUnitsHelp()
{
    {
        // The inner block ends this object's life as soon as the action has run, before the dialog
        // is closed.
        const TAMGUI_HelpReportFolder HelpReports;
        TAMGetProgram().ExecuteAction("ShowHelp_TipsOnUsingUnits");
    }
    PerformCancel();
}

void UnitsConversionDialogBox::RememberTexts()
{
    TAMGUI_RememberedUnitsTexts& Texts = TAMGUI_GetRememberedUnitsTexts();
    Texts.Amount = AmountField->GetText();
    Texts.TopUnits = TopUnitsField->GetText();
    Texts.Result = ResultField->GetText();
    Texts.BottomUnits = BottomUnitsField->GetText();
}

void UnitsConversionDialogBox::ShowConversionError(const HVString& Message, Glyph* Field, Glyph* SecondField)
{
    // Holds one field or two; both unit fields are passed when neither alone is to blame, as with
    // meters against seconds.
    HVList<Glyph*> InvalidGlyphs;
    InvalidGlyphs.Append(Field);
    if (SecondField)
        InvalidGlyphs.Append(SecondField);
    // Callers have nothing left to do after the box, so whatever it throws is dropped here instead
    // of leaving the button's handler.
    try
    {
        HVFShowErrorMessageBox("Error converting units", Message, InvalidGlyphs.GetReadOnlyIterator(),
                               HVFMessageDialogBox::itError, HVFMessageDialogBox::sbOK);
    }
    catch (...)
    {
    }
}

void OpenUnitsConversionDialog()
{
    // The smart pointer deletes the dialog even when Open ends with an exception.
    const auto Dialog = std::make_unique<UnitsConversionDialogBox>();
    Dialog->Open();
}
