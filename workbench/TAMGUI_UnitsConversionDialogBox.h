// The units conversion dialog of "&Utilities": a calculator that reads as one sentence, "1.0 meters equals 3.28084
// feet", converting with the language's units database, so it takes every unit and unit expression a TAM model
// takes. It remembers its four texts for the rest of the run (not in the configuration).
#pragma once

#include "lib/framework/HVF_StandardDialogBox.h"

class Glyph;
class StandardReadOnlyTextEditGlyph;
class StoredAttributeTextEditGlyph;

class UnitsConversionDialogBox : public HVFStandardDialogBox
{
public:
    // Modal with its own loop; the fields start with the remembered texts.
    UnitsConversionDialogBox();
    ~UnitsConversionDialogBox() override;

    // "&Update": the result of the amount in the top units, in the bottom units; an error box names what cannot
    // be read.
    void Convert();
    // "&Help": runs the model's action "ShowHelp_TipsOnUsingUnits", then closes the dialog so that the help is
    // not hidden behind it.
    void ShowUnitsHelp();
    // The four current texts become the remembered ones.
    void RememberTexts();
    // The error box "Error converting units" with the fields tinted; never throws.
    void ShowConversionError(const HVString& Message, Glyph* Field, Glyph* SecondField = nullptr);

    StoredAttributeTextEditGlyph* GetAmountField() const { return AmountField; }
    StoredAttributeTextEditGlyph* GetTopUnitsField() const { return TopUnitsField; }
    StandardReadOnlyTextEditGlyph* GetResultField() const { return ResultField; }
    StoredAttributeTextEditGlyph* GetBottomUnitsField() const { return BottomUnitsField; }

protected:
    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override;
    void Cust_CreateButtons() override;
    // A changed field shows "----------" as the result until the next conversion.
    void Cust_HandleNotificationMessage(HVFNotificationMessage& Message) override;

private:
    StoredAttributeTextEditGlyph* AmountField;
    StoredAttributeTextEditGlyph* TopUnitsField;
    StandardReadOnlyTextEditGlyph* ResultField;
    StoredAttributeTextEditGlyph* BottomUnitsField;
    // Until the client takes them, the dialog owns the fields.
    bool FieldsPlaced = false;
};

// Opens the dialog modally and deletes it when it closes.
void OpenUnitsConversionDialog();

// The texts the next opening starts with.
struct TAMGUI_RememberedUnitsTexts
{
    HVString Amount = "1.0";
    HVString TopUnits = "meters";
    HVString Result = "3.28084";
    HVString BottomUnits = "feet";
};
TAMGUI_RememberedUnitsTexts& TAMGUI_GetRememberedUnitsTexts();
