/*
 * Collects a new pollutant's data page by page and turns it into commands on Finish. The pages
 * share one record, AddPollutantWizardAnswers, and copy their parts of it into their controls and
 * back. The name page branches by category: three property pages follow for a VOC, one for
 * particulate matter, and both paths end at the same last page. Property pages register their
 * inputs through AddField while being built, and the two transfer methods of PropertiesPage then
 * loop over what was registered. The unit choices outlive a run, so one table of member pointers
 * drives their defaults, loading and saving.
 */
#include "workbench/TAMGUI_Wizard_AddPollutantPages.h"

#include "workbench/TAMGUI_AddPollutantGeneration.h"
#include "workbench/TAMGUI_ControlTechnologyAnswers.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "lib/controls/HVF_SimpleGridGlyph.h"
#include "lib/controls/HVF_StandardGridColumns.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/framework/HVF_ConfigurationFile.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ClientLabelGlyph.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"
#include "lib/gui/HVF_TableLayout.h"

#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_Registry.h"

#include <algorithm>
#include <memory>
#include <vector>

// The pages keep no copy of their own, so what a page has stored stays here even when the wizard
// is cancelled on a later page.
PollutantParametersType AddPollutantWizardAnswers;

namespace {

// ---- Saved unit choices -------------------------------------------------------------------------------------------

struct SavedUnits
{
    // The key in the configuration folder. It need not equal the member's name, as the two
    // diffusion coefficients show; after a change of the key a stored choice is no longer found
    // and the default returns.
    const char* ValueName;
    // The member of the record that holds the choice, which is also what DefaultUnits searches by.
    HVString PollutantParametersType::*Field;
    // Has to be spelled exactly as in the field's drop-down, because it is the text selected when
    // the stored one is not among the choices.
    const char* Default;
};

using P = PollutantParametersType;
// Shared by loading and saving, which must name the same folder to find each other's values.
const char* const UnitsFolderName = "Add Pollutant Wizard";
// A new unit field needs a row here; without one, DefaultUnits returns an empty text for it and
// its choice is neither loaded nor saved.
const SavedUnits UnitChoices[] = {
    {"HeatOfCombustionUnits", &P::HeatOfCombustionUnits, "BTU/ft^3"},
    {"BoilingPointUnits", &P::BoilingPointUnits, "K"},
    {"CriticalTemperatureUnits", &P::CriticalTemperatureUnits, "R"},
    {"LiquidDensityUnits", &P::LiquidDensityUnits, "lb/ft^3"},
    {"HeatOfCondensationUnits", &P::HeatOfCondensationUnits, "BTU/lb"},
    {"HenrysLawConstantUnits", &P::HenrysLawConstantUnits, "gmmole/l atm"},
    {"DiffusionCoefficient_LiquidInWaterUnits", &P::DiffusionCoefficientLiquidInWaterUnits, "cm^2/sec"},
    {"DiffusionCoefficient_VaporInAirUnits", &P::DiffusionCoefficientVaporInAirUnits, "cm^2/sec"},
    {"HeatCapacityUnits", &P::HeatCapacityUnits, "BTU/lb-R"},
    {"VaporPressureUnits", &P::VaporPressureUnits, "psi"},
    {"ApplicableTemperatureRangeUnits", &P::ApplicableTemperatureRangeUnits, "K"},
    {"SolidDensityUnits", &P::SolidDensityUnits, "lb/ft^3"},
};

// Finds the entry by comparing member pointers, so a page passes the field it shows and needs no
// key. For &P::BoilingPointUnits the second entry matches and the result is "K"; a member without
// an entry gives an empty text.
const char* DefaultUnits(HVString PollutantParametersType::*Field)
{
    for (const SavedUnits& Units : UnitChoices)
        if (Units.Field == Field)
            return Units.Default;
    return "";
}

// Stages other than 3 and 9 pass without effect, so the callback can be called for each stage.
void AddPollutantWizardUnitsStage(unsigned Stage)
{
    if (Stage == 3)
        LoadAddPollutantWizardUnits();
    else if (Stage == 9)
        SaveAddPollutantWizardUnits();
}

// The call in the initializer is what matters: it registers the callback during static
// initialization, without any other code having to name this wizard.
const int StageCallbackIndex = HVRegisterInitializationCallback(&AddPollutantWizardUnitsStage);

PollutantParametersType& Answers()
{
    return AddPollutantWizardAnswers;
}

// The pages test for this value alone, so a category other than 0 takes the particulate matter
// path.
constexpr long VOCCategory = 0;
// The grid's caption and the message for too few rows spell out the 5 themselves, so the three
// have to change together.
constexpr int MinimumDistributionPoints = 5;
const char* const RequiredValueTitle = "Required value not specified";

// The selected index is what the record stores: 0 for no, 1 for yes and 2 for the blank.
// Reordering the choices would change the meaning of stored answers.
TAMGUI_StringDropdown* NewThreeStateDropdown()
{
    return TAMGUI_NewDropdown({"No", "Yes", " "});
}

// Starts undefined and accepts undefined, so a property may be left blank. A page that needs the
// value has to test for it in its Cust_ValidatePage.
TAMGUI_AnswerFloatInput* NewPropertyInput()
{
    return TAMGUI_AnswerFloatInput::NewUnbounded(HVGetUndefinedDouble(), 6, true);
}

// A table of captions, inputs and units, its cells centred across and kept apart.
TableLayoutGlyph* NewPropertyTable(int Rows, int Columns)
{
    auto* Table = new TableLayoutGlyph(Rows, Columns);
    // A reference into the table, so the settings below take effect without being handed back.
    TableLayoutGlyph::InfoStruct& Defaults = Table->AccessTableInfo();
    Defaults.VerticalAlignment = 1;
    const int Gap = static_cast<int>(HVFGetSizeMetric(smSpacing8).X);
    Defaults.LeftSpacing = Gap;
    Defaults.RightSpacing = Gap;
    return Table;
}

// A real property and, when it has one, its unit: an input in column 1 and a unit drop-down in column 2.
struct PropertyField
{
    // Pointers to members instead of values let one loop move the data in both directions for
    // every registered property.
    double PollutantParametersType::*Value;
    // Null for a property without a unit drop-down, including one whose unit is a fixed caption.
    HVString PollutantParametersType::*Units = nullptr;
};

// A page of real properties, each with its input and unit drop-down, shown from and stored into the record.
class PropertiesPage : public DefaultWizardPage
{
public:
    using DefaultWizardPage::DefaultWizardPage;

    // An answer the input cannot show appears as undefined, and a unit that is not among the
    // choices as the default from UnitChoices. The glyphs must have been built first, since the
    // loop runs over the controls that AddField recorded.
    void Cust_TransferDataToControls() override
    {
        const PollutantParametersType& A = Answers();
        for (const Control& C : Controls)
        {
            // The dot binds tighter than the member-pointer operator, so this reads
            // A.*(C.Field.Value).
            C.Input->ShowAnswer(A.*C.Field.Value, HVGetUndefinedDouble());
            if (C.Units)
                TAMGUI_SelectChoiceOr(C.Units, A.*C.Field.Units, DefaultUnits(C.Field.Units));
        }
    }
    // Stores what the controls show, so a fallback displayed in place of an unusable answer
    // replaces that answer in the record.
    void Cust_TransferDataFromControls() override
    {
        PollutantParametersType& A = Answers();
        for (const Control& C : Controls)
        {
            A.*C.Field.Value = C.Input->GetValue();
            if (C.Units)
                A.*C.Field.Units = C.Units->GetSelectedElement();
        }
    }

protected:
    // The first step of building the page's glyphs. The controls of an earlier build went with its glyphs (the
    // page is built anew when Back returns to it).
    void Begin(ColumnGlyph* Page, const HVString& Text)
    {
        Controls.clear();
        Page->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing12).Y));
        Page->Append(TAMGUI_NewPageText(Text));
    }
    static HVString PropertiesText(const char* Kind, bool Required)
    {
        // Reads the name when the page is built, so the name page must have stored it by then. The
        // second sentence appears when Required is true.
        return "Enter values for the following " + HVString(Kind) + " of " + Answers().Name + ".\n" +
               (Required ? "\nThese properties are required for control technology analysis.\n" : "");
    }
    // The input of the field, with the drop-down of its unit when it has one.
    TAMGUI_AnswerFloatInput* AddField(const PropertyField& Field, TAMGUI_StringDropdown* Units = nullptr)
    {
        // Recording the input is what makes the transfer methods handle it. The caller still has
        // to place the returned input, and the drop-down if there is one, in the page. When Units
        // is given, Field.Units must be set too, because the transfers then dereference it.
        Control C{Field, NewPropertyInput(), Units};
        Controls.push_back(C);
        return C.Input;
    }
    // A table row: caption, the field's input and its unit drop-down.
    void AddFieldRow(TableLayoutGlyph* Table, int Row, const char* Caption, const PropertyField& Field,
                     TAMGUI_StringDropdown* Units)
    {
        // The cast selects the private overload taking a Glyph; without it the call would resolve
        // to this same method and recurse.
        AddFieldRow(Table, Row, Caption, Field, static_cast<Glyph*>(Units));
    }
    // A table row: caption, the field's input and, when given, a fixed unit caption.
    void AddFieldRow(TableLayoutGlyph* Table, int Row, const char* Caption, const PropertyField& Field,
                     const char* UnitCaption = nullptr)
    {
        // This overload is also the one chosen when the last argument is left out, because it
        // alone has a default for it. A null caption passes on a null cell, and column 2 stays
        // empty.
        AddFieldRow(Table, Row, Caption, Field,
                    UnitCaption ? static_cast<Glyph*>(new InlineStoredLabelGlyph(UnitCaption)) : nullptr);
    }
    // Counts AddField calls since Begin, not table rows, and does not check the index. Inserting a
    // field before an existing one shifts the indices used by the validation methods.
    TAMGUI_AnswerFloatInput* GetInput(std::size_t Index) const { return Controls[Index].Input; }
    // Gives the drop-down of the latest AddField, null if that field had none. At least one field
    // must have been added before.
    TAMGUI_StringDropdown* GetLastUnits() const { return Controls.back().Units; }

private:
    void AddFieldRow(TableLayoutGlyph* Table, int Row, const char* Caption, const PropertyField& Field,
                     Glyph* UnitCell)
    {
        TAMGUI_SetCaptionCell(Table, Row, 0, Caption);
        // The cast tells the two kinds of unit cell apart. A drop-down is recorded with the field
        // and so transferred; a fixed label yields null, and is placed below but not recorded.
        Table->SetCellGlyph(Row, 1, AddField(Field, dynamic_cast<TAMGUI_StringDropdown*>(UnitCell)));
        if (UnitCell)
            Table->SetCellGlyph(Row, 2, UnitCell);
    }

    // The pointers refer to glyphs placed in the page, so an entry is of use only as long as that
    // build of the page exists.
    struct Control
    {
        PropertyField Field;
        TAMGUI_AnswerFloatInput* Input;
        TAMGUI_StringDropdown* Units;
    };
    std::vector<Control> Controls;
};

// Both paths end here. The page is marked as the last one and therefore names no next page.
class FinishedWizardPage : public DefaultWizardPage
{
public:
    FinishedWizardPage() : DefaultWizardPage("AddPollutantWizard_FinishedPage", true) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        // The wording follows the category: "VOC chemical" for 0 and "particulate matter
        // pollutant" otherwise.
        const bool IsVOC = Answers().Category == VOCCategory;
        const HVString Kind = IsVOC ? "VOC" : "particulate matter";
        const HVString Noun = IsVOC ? "chemical" : "pollutant";
        Page->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing12).Y));
        Page->Append(TAMGUI_NewPageHeading("Congratulations.  You have defined the basic properties for the " + Kind +
                                           " " + Noun + " " + Answers().Name + "."));
        Page->Append(TAMGUI_NewPageText("When you press Finish, this " + Noun +
                                        " will be added to the DRO's user-defined chemical library."));
    }
};

// The last of the three VOC property pages. It adds no transfer code of its own, because each of
// its inputs is registered through AddField.
class VOCTemperatureDependentPropertiesWizardPage : public PropertiesPage
{
public:
    VOCTemperatureDependentPropertiesWizardPage()
        : PropertiesPage("AddPollutantWizard_VOCRequiredProperties2Page", false)
    {
    }

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Begin(Page, PropertiesText("temperature-dependent chemical properties", true));
        // Added without a unit, as the range shares the drop-down of the upper bound. The upper
        // bound has to be the latest field when GetLastUnits is called below, so the table rows
        // come afterwards.
        TAMGUI_AnswerFloatInput* Lower = AddField({&P::ApplicableLowerTemperature});
        TAMGUI_AnswerFloatInput* Upper =
            AddField({&P::ApplicableUpperTemperature, &P::ApplicableTemperatureRangeUnits},
                     TAMGUI_NewDropdown(TemperatureUnitChoices));
        // One unit for both bounds, kept with the upper one.
        Page->Append(new StoredTextClientLabelGlyph(
            TAMGUI_NewControlRow({Lower, "  to  ", Upper, "  ", GetLastUnits()}),
            "Temperature range for which temperature-dependent parameters apply:",
            ClientLabelGlyph::plAboveIndented));
        Page->Append(new VerticalGlueGlyph(6));
        TableLayoutGlyph* Table = NewPropertyTable(4, 3);
        AddFieldRow(Table, 0, "Heat Capacity, Gas Phase:", {&P::HeatCapacity, &P::HeatCapacityUnits},
                    TAMGUI_NewDropdown({"BTU/lb-R", "J/kg-K"}));
        // A single choice shows the unit in the same form as the other rows; another stored text
        // falls back to it through the default.
        AddFieldRow(Table, 1, "Henry's Law Constant:",
                    {&P::HenrysLawConstant, &P::HenrysLawConstantUnits}, TAMGUI_NewDropdown({"gmmole/l atm"}));
        AddFieldRow(Table, 2, "Diffusion Coefficient, Liquid in Water:",
                    {&P::DiffusionCoefficientLiquidInWater, &P::DiffusionCoefficientLiquidInWaterUnits},
                    TAMGUI_NewDropdown({"cm^2/sec", "in^2/sec"}));
        AddFieldRow(Table, 3, "Diffusion Coefficient, Vapor in Air:",
                    {&P::DiffusionCoefficientVaporInAir, &P::DiffusionCoefficientVaporInAirUnits},
                    TAMGUI_NewDropdown({"cm^2/sec", "in^2/sec"}));
        Page->Append(Table);
        Page->Append(new VerticalGlueGlyph(6));
        // The items of a braced list are evaluated from left to right, so the constants are
        // registered in the order A, B, C.
        Page->Append(TAMGUI_NewControlRow({"Antoine Constants      A:    ", AddField({&P::AntoineA}),
                                           "      B:    ", AddField({&P::AntoineB}), "      C:    ",
                                           AddField({&P::AntoineC})}));
        // Built directly because the text has no line breaks of its own, and TAMGUI_NewPageText
        // would make it as wide as its one line. As an example of the equation, with base-10
        // logarithms, A = 7, B = 1200, C = 220 and T = 20 give 7 - 1200/240 = 2, a pressure of 100
        // mmHg.
        Page->Append(new SimpleBreakingTextDisplayGlyph(
            "Note: The Antoine constants are used to calculate the VOC's partial pressure (P), in units of mmHg, "
            "using the equation log(P) = A - (B/(T + C)) , with T given in degrees C."));
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override { return new FinishedWizardPage; }
};

// Mixes two registered properties with four questions. The questions are stored as choice indices,
// not as real values, so the page keeps them itself and extends both transfer methods.
class VOCTemperatureIndependent2PropertiesWizardPage : public PropertiesPage
{
public:
    VOCTemperatureIndependent2PropertiesWizardPage()
        : PropertiesPage("AddPollutantWizard_VOCOptionalPropertiesPage", false)
    {
    }

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Begin(Page, PropertiesText("temperature-independent chemical properties", false));
        // Six rows: two for the properties and one for each of the four questions, which start at
        // row 2.
        TableLayoutGlyph* Table = NewPropertyTable(6, 3);
        AddFieldRow(Table, 0, "Refractive Index:", {&P::RefractiveIndex});
        AddFieldRow(Table, 1, "Lower Explosive Limit (LEL):", {&P::LowerExplosiveLimit}, "ppm");
        const char* const Captions[NumberOfQuestions] = {"Is Halogenated?", "Is Sulfanated?", "Is Aminated?",
                                                         "Is Polyelemental?"};
        for (int Index = 0; Index < NumberOfQuestions; ++Index)
        {
            TAMGUI_SetCaptionCell(Table, 2 + Index, 0, Captions[Index]);
            Questions[Index] = NewThreeStateDropdown();
            Table->SetCellGlyph(2 + Index, 1, Questions[Index]);
        }
        Page->Append(Table);
    }
    void Cust_TransferDataToControls() override
    {
        // The base class handles the two registered inputs; without this call they would keep
        // their initial undefined values.
        PropertiesPage::Cust_TransferDataToControls();
        // An index outside the choices shows the blank, so a damaged answer reads as unanswered
        // and not as no.
        for (int Index = 0; Index < NumberOfQuestions; ++Index)
            TAMGUI_SelectIndexOr(Questions[Index], Answers().*QuestionFields[Index], ThreeStateNotSpecified);
    }
    void Cust_TransferDataFromControls() override
    {
        // Needed for the refractive index and the explosive limit, which the loop below does not
        // touch.
        PropertiesPage::Cust_TransferDataFromControls();
        for (int Index = 0; Index < NumberOfQuestions; ++Index)
            Answers().*QuestionFields[Index] = Questions[Index]->GetSelectedIndex();
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override { return new VOCTemperatureDependentPropertiesWizardPage; }

private:
    static constexpr int NumberOfQuestions = 4;
    // Has to keep the order of Captions. Index 2, for instance, is "Is Aminated?" in table row 4
    // and is stored in Aminated.
    static constexpr long PollutantParametersType::*QuestionFields[NumberOfQuestions] = {
        &PollutantParametersType::Halogenated, &PollutantParametersType::Sulfonated,
        &PollutantParametersType::Aminated, &PollutantParametersType::Polyelemental};

    // Filled while the page is built and null before that, so the transfers may run only
    // afterwards.
    TAMGUI_StringDropdown* Questions[NumberOfQuestions] = {};
};

// The first VOC property page, and the one that insists on a value: the molecular weight.
class VOCTemperatureIndependent1PropertiesWizardPage : public PropertiesPage
{
public:
    VOCTemperatureIndependent1PropertiesWizardPage()
        : PropertiesPage("AddPollutantWizard_VOCRequiredProperties1Page", false)
    {
    }

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Begin(Page, PropertiesText("temperature-independent chemical properties", true));
        // The fourth column exists for the "(required)" mark beside the first row.
        TableLayoutGlyph* Table = NewPropertyTable(7, 4);
        // Must stay the first field added, because Cust_ValidatePage asks for GetInput(0).
        AddFieldRow(Table, 0, "Molecular Weight:", {&P::MolecularWeight}, "gram/gmmole");
        TAMGUI_SetCaptionCell(Table, 0, 3, "(required)");
        AddFieldRow(Table, 1, "Boiling Point (at standard pressure):",
                    {&P::BoilingPoint, &P::BoilingPointUnits}, TAMGUI_NewDropdown(TemperatureUnitChoices));
        AddFieldRow(Table, 2, "Liquid Density (at STP):", {&P::LiquidDensity, &P::LiquidDensityUnits},
                    TAMGUI_NewDropdown({"lb/ft^3", "kg/m^3"}));
        AddFieldRow(Table, 3, "Critical Temperature:",
                    {&P::CriticalTemperature, &P::CriticalTemperatureUnits},
                    TAMGUI_NewDropdown(TemperatureUnitChoices));
        AddFieldRow(Table, 4, "Vapor Pressure (at 293K):", {&P::VaporPressure, &P::VaporPressureUnits},
                    TAMGUI_NewDropdown(PressureUnitChoices));
        AddFieldRow(Table, 5, "Heat of Condensation (at boiling point):",
                    {&P::HeatOfCondensation, &P::HeatOfCondensationUnits}, TAMGUI_NewDropdown({"BTU/lb", "J/kg"}));
        AddFieldRow(Table, 6, "Heat of Combustion (gas phase, volumetric at STP):",
                    {&P::HeatOfCombustion, &P::HeatOfCombustionUnits}, TAMGUI_NewDropdown({"BTU/ft^3", "J/m^3"}));
        Page->Append(Table);
    }
    // Tests the control and not the record, so it does not depend on the answers having been
    // stored already.
    void Cust_ValidatePage() override
    {
        if (GetInput(0)->IsValueUndefined())
            ReportInvalidInput(RequiredValueTitle, "Please enter a value for the Molecular Weight parameter",
                               GetInput(0));
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override
    {
        return new VOCTemperatureIndependent2PropertiesWizardPage;
    }
};

// The one property page for particulate matter. Only the density goes through AddField; the two
// drop-downs and the size distribution grid are moved to and from the record here.
class ParticulatePropertiesWizardPage : public PropertiesPage
{
public:
    ParticulatePropertiesWizardPage() : PropertiesPage("AddPollutantWizard_ParticulatePropertiesPage", false) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Begin(Page, "Enter values for the following properties of " + Answers().Name +
                        ".\n\nThese properties are required for control technology analysis.\n");
        TableLayoutGlyph* Table = NewPropertyTable(3, 4);
        TAMGUI_SetCaptionCell(Table, 0, 0, "Is Water Soluble?");
        WaterSoluble = NewThreeStateDropdown();
        Table->SetCellGlyph(0, 1, WaterSoluble);
        TAMGUI_SetCaptionCell(Table, 1, 0, "Particle Phase:");
        // The blank stands at index 2 as in the yes and no drop-downs, so the same
        // ThreeStateNotSpecified marks an unanswered phase.
        Phase = TAMGUI_NewDropdown({"Solid", "Liquid", ""});
        Table->SetCellGlyph(1, 1, Phase);
        // Third in the table but the first field added, which makes it GetInput(0) in the
        // validation.
        AddFieldRow(Table, 2, "PM Density:", {&P::SolidDensity, &P::SolidDensityUnits},
                    TAMGUI_NewDropdown({"lb/ft^3", "kg/m^3"}));
        for (int Row = 0; Row < 3; ++Row)
            TAMGUI_SetCaptionCell(Table, Row, 3, "(required)");
        Page->Append(Table);

        Distribution = new SimpleGridGlyph(SimpleGridGlyph::sgAddRowButton | SimpleGridGlyph::sgRemoveRowButton,
                                           SimpleGridGlyph::tpRightOfGrid);
        Distribution->SetConfirmRowRemoval(false);
        // Comes before GetGrid, so that the grid is set up by the time its headers and columns are
        // configured.
        Distribution->EnsureInitialized();
        StandardGridGlyph* Grid = Distribution->GetGrid();
        Grid->SetShowRowHeaders(false);
        // Any diameter a Float of the model holds.
        Diameter = new HVF_StandardGridColumn_FloatInput("Aerodynamic diameter, um", HVGetUndefinedDouble(), 6, 0,
                                                         HVLOW_GetMaxFloat());
        // The limits 0 and 100 reappear in ShowPointValue's check; a wider column needs a wider
        // check.
        MassAbove = new HVF_StandardGridColumn_FloatInput("Mass Above, %", HVGetUndefinedDouble(), 5, 0, 100);
        // The column objects also serve as the keys by which cells are read and written, hence the
        // pointers kept as members.
        Grid->AddColumn(Diameter);
        Grid->AddColumn(MassAbove);
        Page->Append(new StoredTextClientLabelGlyph(Distribution,
                                                    "Particle Size Distribution (enter at least 5 points)",
                                                    ClientLabelGlyph::plAboveIndented));
    }
    void Cust_TransferDataToControls() override
    {
        PropertiesPage::Cust_TransferDataToControls();
        const PollutantParametersType& A = Answers();
        TAMGUI_SelectIndexOr(WaterSoluble, A.WaterSoluble, ThreeStateNotSpecified);
        TAMGUI_SelectIndexOr(Phase, A.ParticlePhase, ThreeStateNotSpecified);
        StandardGridGlyph* Grid = Distribution->GetGrid();
        // The rows are rebuilt from the record, so a second transfer does not append the points
        // again.
        Grid->DeleteAllRows();
        int Row = 0;
        for (HVReadOnlyIterator<ParticleSizeDistributionPairType> Point =
                 A.ParticleSizeDistribution.GetReadOnlyIterator();
             Point.IsValid(); Point.Advance(), ++Row)
        {
            // Appending at the end keeps the new row's number equal to Row, which starts at 0 on
            // the emptied grid.
            Grid->InsertRowWithHeader(HVString(), GridGlyph::arLast, 0);
            ShowPointValue(Row, *Diameter, (*Point).AerodynamicDiameter, HVLOW_GetMaxFloat());
            ShowPointValue(Row, *MassAbove, (*Point).PercentMassAbove, 100);
        }
        // Done after the rows are filled, because the widths are taken from the cells as well as
        // the headers.
        Grid->AutosizeColumnWidths(GridGlyph::asHeaderAndCells);
    }
    void Cust_ValidatePage() override
    {
        if (WaterSoluble->GetSelectedIndex() == ThreeStateNotSpecified)
            ReportInvalidInput(RequiredValueTitle, "Please enter a value for the Is Water Soluble parameter",
                               WaterSoluble);
        if (Phase->GetSelectedIndex() == ThreeStateNotSpecified)
            ReportInvalidInput(RequiredValueTitle, "Please enter a value for the Particle Phase parameter", Phase);
        if (GetInput(0)->IsValueUndefined())
            ReportInvalidInput(RequiredValueTitle, "Please enter a value for the PM Density parameter", GetInput(0));
        StandardGridGlyph* Grid = Distribution->GetGrid();
        // Tested before the cells, so an empty grid, for which the loop below does nothing, is
        // reported too.
        if (Grid->GetNumRows() < MinimumDistributionPoints)
            ReportInvalidInput(RequiredValueTitle,
                               "Please specify at least 5 points for the particle size distribution", Distribution);
        for (int Row = 0; Row < Grid->GetNumRows(); ++Row)
        {
            // Passing the cell's own glyph ties the report to the row at fault and not to the
            // whole grid.
            if (HVIsUndefinedDouble(Grid->GetCellValue(Row, *Diameter)))
                ReportInvalidInput(RequiredValueTitle, "Please specify the Aerodynamic Diameter",
                                   Grid->GetCellGlyph(Row, *Diameter));
            if (HVIsUndefinedDouble(Grid->GetCellValue(Row, *MassAbove)))
                ReportInvalidInput(RequiredValueTitle, "Please specify the Mass Above",
                                   Grid->GetCellGlyph(Row, *MassAbove));
        }
    }
    void Cust_TransferDataFromControls() override
    {
        PropertiesPage::Cust_TransferDataFromControls();
        PollutantParametersType& A = Answers();
        A.WaterSoluble = WaterSoluble->GetSelectedIndex();
        A.ParticlePhase = Phase->GetSelectedIndex();
        StandardGridGlyph* Grid = Distribution->GetGrid();
        std::vector<ParticleSizeDistributionPairType> Points;
        for (int Row = 0; Row < Grid->GetNumRows(); ++Row)
            Points.push_back({Grid->GetCellValue(Row, *Diameter), Grid->GetCellValue(Row, *MassAbove)});
        // Rows may be typed in any order, but the record holds them by rising diameter: 10, 2.5, 5
        // is stored as 2.5, 5, 10. The sort is not stable, so rows of equal diameter may end up in
        // either order.
        std::sort(Points.begin(), Points.end(), [](const auto& Left, const auto& Right) {
            return Left.AerodynamicDiameter < Right.AerodynamicDiameter;
        });
        // The old points go first, otherwise each pass through the page would add the whole
        // distribution once more.
        A.ParticleSizeDistribution.Clear();
        for (const ParticleSizeDistributionPairType& Point : Points)
            A.ParticleSizeDistribution.Append(Point);
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override { return new FinishedWizardPage; }

private:
    // Undefined, or a value the column accepts; an imported one outside its range shows as undefined.
    void ShowPointValue(int Row, HVF_StandardGridColumn_FloatInput& Column, double Value, double Maximum)
    {
        // Undefined has its own test so that it passes whatever the range is. A mass above of 120
        // with a maximum of 100 does not fit and appears as undefined, which the validation then
        // asks the user to fill in.
        const bool Fits = HVIsUndefinedDouble(Value) or (Value >= 0 and Value <= Maximum);
        Distribution->GetGrid()->SetCellValue(Row, Column, Fits ? Value : HVGetUndefinedDouble());
    }

    // These pointers are set anew each time the page is built; the other methods rely on that
    // having happened.
    TAMGUI_StringDropdown* WaterSoluble = nullptr;
    TAMGUI_StringDropdown* Phase = nullptr;
    SimpleGridGlyph* Distribution = nullptr;
    HVF_StandardGridColumn_FloatInput* Diameter = nullptr;
    HVF_StandardGridColumn_FloatInput* MassAbove = nullptr;
};

// The first page for both categories. The name stored here appears in the texts of the pages that
// follow.
class PollutantNameWizardPage : public DefaultWizardPage
{
public:
    PollutantNameWizardPage() : DefaultWizardPage("AddPollutantWizard_PollutantNamePage", false) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Page->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing32).Y));
        Page->Append(TAMGUI_NewPageText(
            "The Add Pollutant Wizard will guide you through the steps in adding a new \npollutant to the DRO's "
            "user-defined chemical library.  You will be asked to \ndefine the most important properties for the "
            "new pollutant.  When you are finished, \nthe pollutant will be automatically added to the library."));
        Name = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Name->SetDesiredSizeInCharacters(30, 1, true, true);
        Page->Append(new StoredTextClientLabelGlyph(Name, "What is the name of the pollutant you wish to add?",
                                                    ClientLabelGlyph::plAboveIndented));
    }
    void Cust_TransferDataToControls() override { Name->SetText(Answers().Name); }
    void Cust_TransferDataFromControls() override { Answers().Name = Name->GetText(); }
    void Cust_ValidatePage() override
    {
        if (Name->GetText().GetLength() == 0)
            ReportInvalidInput(RequiredValueTitle, "Please enter a chemical name", Name);
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override
    {
        // The category was fixed when the dialog was constructed, so the user cannot change the
        // path from within the pages.
        if (Answers().Category == VOCCategory)
            return new VOCTemperatureIndependent1PropertiesWizardPage;
        return new ParticulatePropertiesWizardPage;
    }

private:
    TextEditGlyph* Name = nullptr;
};

} // namespace

// ---- The wizard ---------------------------------------------------------------------------------------------------

AddPollutantWizardDialogBox::AddPollutantWizardDialogBox(long aCategory)
    : TAMGUI_DefaultWizardDialogBox("Add Pollutant Wizard", "AddPollutantWizardDialogBox",
                                    "TAMGUI_AddPollutantWizardImage"),
      Category(aCategory)
{
    // The reset comes before the category is set, since it empties the record apart from the unit
    // choices.
    ResetPollutantParameters(AddPollutantWizardAnswers);
    AddPollutantWizardAnswers.Category = Category;
}

HVFWizardDialogBoxPage* AddPollutantWizardDialogBox::Cust_GetFirstPage()
{
    return new PollutantNameWizardPage;
}

// Works from the record alone, so the pages must have stored their controls by now. The views are
// told of the change after the commands have been generated.
void AddPollutantWizardDialogBox::Cust_FinishWizard()
{
    GenerateAddPollutantCommands(AddPollutantWizardAnswers);
    TAMGUI_ViewManagerGlyph::GetInstance()->NotifyCaseChanged();
}

void OpenAddPollutantWizard(long Category)
{
    // Constructing the dialog already clears the previous answers, before anything is shown. If
    // Open ends with the cancel exception, the smart pointer still destroys the dialog as the
    // exception passes to the caller.
    const auto Wizard = std::make_unique<AddPollutantWizardDialogBox>(Category);
    Wizard->Open();
}

void LoadAddPollutantWizardUnits()
{
    const HVRegistryFolder* Folder = HVFGetWizardConfigurationFolder(UnitsFolderName);
    // Reads as AddPollutantWizardAnswers.*(Units.Field). Writing straight into the record is
    // enough, as later openings leave the unit choices alone.
    for (const SavedUnits& Units : UnitChoices)
        AddPollutantWizardAnswers.*Units.Field = Folder->GetString(Units.ValueName, Units.Default);
}

// Saves what the record holds at that moment, including units chosen on pages that were stored
// before a cancelled run ended.
void SaveAddPollutantWizardUnits()
{
    HVRegistryFolder* Folder = HVFGetWizardConfigurationFolder(UnitsFolderName);
    for (const SavedUnits& Units : UnitChoices)
        Folder->SetString(Units.ValueName, AddPollutantWizardAnswers.*Units.Field);
}
