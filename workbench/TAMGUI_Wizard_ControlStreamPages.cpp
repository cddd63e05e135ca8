/*
 * Leads the user through describing a pollutant stream and its costs, then generates commands and
 * starts the analysis on Finish. The pages run in a fixed order and share
 * ControlStreamWizardAnswers, each showing its part and storing it back. Earlier answers shape
 * later pages: the stream type decides which stream questions, concentration methods and
 * pollutants are offered, and the method decides the heading of the value column. The pollutant
 * page can open the add-pollutant wizard and then offer the new chemical. Answers that fit no
 * control fall back to a default record. The menu entries for both wizards are also made here.
 */
#include "workbench/TAMGUI_Wizard_ControlStreamPages.h"

#include "workbench/TAMGUI_ViewManagerGlyph.h"
#include "workbench/TAMGUI_Wizard_AddPollutantPages.h"
#include "workbench/TAMGUI_ControlTechnologyAnswers.h"
#include "workbench/TAMGUI_ControlTechnologyGeneration.h"

#include "lib/framework/HVF_MenuElements.h"

#include "lib/controls/HVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "lib/controls/HVF_IntegerInputGlyph.h"
#include "lib/controls/HVF_SimpleGridGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_StandardGridColumns.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"
#include "lib/gui/HVF_TableLayout.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_Registry.h"

#include <memory>

namespace {

// Returns a reference to the shared record, so assignments made through it are the stored answers
// themselves.
CaseStudyParametersType& Answers()
{
    return ControlStreamWizardAnswers;
}

// What a first run shows, and what a stored answer that fits no control falls back to.
const CaseStudyParametersType& Defaults()
{
    // The empty folder holds no stored values, so loading from it yields the defaults alone. The
    // static is built on the first call and then kept, which lets callers hold references into it.
    static const CaseStudyParametersType Record = LoadControlStreamWizardAnswers(HVRegistryFolder());
    return Record;
}

// These two values are indices into the stream type drop-down, whose selected index is stored as
// it is, so StreamTypeNames must keep VOC first and particulate matter second.
constexpr int VOCStream = 0;
constexpr int ParticulateStream = 1;
// The index of the fourth button on the method page, which is added for VOC streams alone.
constexpr int VolumetricConcentrationMethod = 3;

// Takes the horizontal part of the metric, for gaps between columns; the pages use the vertical
// part for the gaps between their rows.
int Spacing(HVFSizeMetric Metric)
{
    return static_cast<int>(HVFGetSizeMetric(Metric).X);
}

// The index is the stored answer, 0 for no and 1 for yes, which ShowNoYes relies on.
TAMGUI_StringDropdown* NewNoYesDropdown()
{
    return TAMGUI_NewDropdown(NoYesNames);
}

// Imported records may hold 2 for no.
void ShowNoYes(TAMGUI_StringDropdown* Dropdown, long Answer)
{
    // Any answer but 1 shows as no, so a 2 is shown at index 0 and is written back as 0 when the
    // page is stored.
    Dropdown->SelectElementAt(Answer == 1 ? 1 : 0);
}

TAMGUI_StringDropdown* NewTemperatureUnitsDropdown()
{
    return TAMGUI_NewDropdown(TemperatureUnitChoices);
}

TAMGUI_StringDropdown* NewPressureUnitsDropdown()
{
    return TAMGUI_NewDropdown(PressureUnitChoices);
}

// Used twice on the method page, since concentrations at STP and actual ones keep separate units.
TAMGUI_StringDropdown* NewMassConcentrationUnitsDropdown()
{
    return TAMGUI_NewDropdown(MassConcentrationUnitChoices);
}

// ---- Pages --------------------------------------------------------------------------------------------------------

class WarningWizardPage : public DefaultWizardPage
{
public:
    // Holds texts but no controls, so it needs neither transfer method.
    WarningWizardPage() : DefaultWizardPage("ControlStreamWizard_WarningPage", false) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        // The trailing line breaks set this text apart from the heading below, as the page sets no
        // separation of its own.
        Page->Append(TAMGUI_NewPageText(
            "The Air Pollution Control Technologies Wizard will lead you through the steps\nin performing an DRO air "
            "pollution control and costing analysis.  You will be\nprompted to enter the most important properties "
            "of the pollutant stream you\nwish to control.  When you have finished, a report detailing the "
            "available\ncontrol options will be automatically generated.\n\n\n"));
        Page->Append(TAMGUI_NewPageHeading(
            "WARNING:  The first time you run the Apply Air Pollution Control Technology Wizard it will contain "
            "sample data in most of the fields that is NOT relevant to your air pollution stream and/or your "
            "facility.  The sample data is presented as a reference only and you must enter your own data to ensure "
            "valid results.  Note that on subsequent uses of this Wizard, the sample data will be replaced with the "
            "data you last entered into the Wizard.  In each subsequent running of the Wizard, make sure to verify "
            "that all parameters apply to the current situation."));
    }
    // Declared here and defined after the last page class, because creating a page needs its
    // complete type. The other pages that have a successor do the same.
    HVFWizardDialogBoxPage* Cust_GetNextPage() override;
};

// A page whose children stand apart by the usual spacing, under its explanatory text.
class SpacedWizardPage : public DefaultWizardPage
{
public:
    using DefaultWizardPage::DefaultWizardPage;

protected:
    // Called first when a page is built, so that the text stands above the controls appended after
    // it.
    static void Begin(ColumnGlyph* Page, const HVString& Text)
    {
        Page->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing12).Y));
        Page->Append(TAMGUI_NewPageText(Text));
    }
};

// Its stream type is the answer that the next three pages depend on, so it has to be stored before
// any of them is built.
class CaseStudyPropertiesWizardPage : public SpacedWizardPage
{
public:
    CaseStudyPropertiesWizardPage() : SpacedWizardPage("ControlStreamWizard_CaseStudyPropertiesPage", false) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Begin(Page, "Enter the following basic parameters for the air pollution control and costing analysis.\n");
        Title = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Title->SetDesiredSizeInCharacters(40, 1, true, true);
        // The upper limit is the number of hours in a leap year, 366 x 24 = 8784.
        Hours = new TAMGUI_AnswerFloatInput(0, 6, 0, 8784);
        DutyCycle = TAMGUI_NewDropdown(DutyCycleNames);
        StreamType = TAMGUI_NewDropdown(StreamTypeNames);
        // The largest value, 99.999, needs exactly the five significant digits given. The initial
        // 95 is replaced as soon as the stored answer is shown.
        Efficiency = new TAMGUI_AnswerFloatInput(95, 5, 1, 99.999);
        Page->Append(TAMGUI_NewControlRow({"Control Analysis Title:    ", Title}));
        Page->Append(TAMGUI_NewControlRow({"Yearly Hours of Operation:    ", Hours}));
        Page->Append(TAMGUI_NewControlRow({"Duty Cycle:    ", DutyCycle}));
        Page->Append(TAMGUI_NewControlRow({"Pollutant Stream Type:    ", StreamType}));
        Page->Append(TAMGUI_NewControlRow({"Desired Pollutant Reduction Efficiency:    ", Efficiency, "    %"}));
    }
    void Cust_TransferDataToControls() override
    {
        const CaseStudyParametersType& A = Answers();
        Title->SetText(A.CaseStudyTitle);
        // A stored 9000 hours lies above the limit of 8784, so the default record's hours appear
        // instead.
        Hours->ShowAnswer(A.HoursOfOperationPerYear, Defaults().HoursOfOperationPerYear);
        // The index is checked against the choices present, so a list that has become shorter
        // leads to the default and not to an invalid selection.
        TAMGUI_SelectIndexOr(DutyCycle, A.DutyCycle, Defaults().DutyCycle);
        TAMGUI_SelectIndexOr(StreamType, A.StreamType, Defaults().StreamType);
        Efficiency->ShowAnswer(A.DesiredPollutantReductionInPerCent, Defaults().DesiredPollutantReductionInPerCent);
    }
    void Cust_TransferDataFromControls() override
    {
        CaseStudyParametersType& A = Answers();
        A.CaseStudyTitle = Title->GetText();
        A.HoursOfOperationPerYear = Hours->GetValue();
        A.DutyCycle = DutyCycle->GetSelectedIndex();
        // On the way back through the wizard a new type takes effect when the following pages are
        // built again, as each reads it at that time.
        A.StreamType = StreamType->GetSelectedIndex();
        A.DesiredPollutantReductionInPerCent = Efficiency->GetValue();
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override;

private:
    TextEditGlyph* Title = nullptr;
    TAMGUI_AnswerFloatInput* Hours = nullptr;
    TAMGUI_StringDropdown* DutyCycle = nullptr;
    TAMGUI_StringDropdown* StreamType = nullptr;
    TAMGUI_AnswerFloatInput* Efficiency = nullptr;
};

// Has a common upper part and two alternative lower parts. Just one of the two sets of controls
// exists in a given build, so both transfer methods must branch exactly as the building does.
class StreamPropertiesWizardPage : public SpacedWizardPage
{
public:
    StreamPropertiesWizardPage() : SpacedWizardPage("ControlStreamWizard_StreamPropertiesPage", false) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Begin(Page, "Enter pollutant stream properties.\n");
        // Zero is only the starting value. Undefined is not accepted here, unlike in the
        // add-pollutant pages, so these inputs always deliver a number.
        Temperature = TAMGUI_AnswerFloatInput::NewUnbounded(0, 6, false);
        TemperatureUnits = NewTemperatureUnitsDropdown();
        Pressure = TAMGUI_AnswerFloatInput::NewUnbounded(0, 6, false);
        PressureUnits = NewPressureUnitsDropdown();
        Flow = TAMGUI_AnswerFloatInput::NewUnbounded(0, 6, false);
        FlowUnits = TAMGUI_NewDropdown(VolumetricFlowUnitChoices);
        FlowConditions = TAMGUI_NewDropdown(FlowConditionsNames);
        Moisture = new TAMGUI_AnswerFloatInput(20, 5, 0, 100);
        Page->Append(TAMGUI_NewControlRow({"Temperature:    ", Temperature, "    ", TemperatureUnits}));
        Page->Append(TAMGUI_NewControlRow({"Pressure:    ", Pressure, "    ", PressureUnits}));
        Page->Append(TAMGUI_NewControlRow(
            {"Volumetric Flow Rate:    ", Flow, "    ", FlowUnits, "    ", FlowConditions}));
        Page->Append(TAMGUI_NewControlRow({"Moisture Content:    ", Moisture, "    % by Volume"}));
        // The stream type chosen on the page before decides the rest.
        StreamType = Answers().StreamType;
        // From here the two kinds differ: a VOC stream gets its oxygen content and one question, a
        // particulate stream seven questions and a dust type.
        if (StreamType == VOCStream)
        {
            Oxygen = new TAMGUI_AnswerFloatInput(20, 5, 0, 100);
            ParticulateMatter = NewNoYesDropdown();
            Page->Append(TAMGUI_NewControlRow({"Oxygen Content:    ", Oxygen, "    %"}));
            Page->Append(
                TAMGUI_NewControlRow({"Does Pollutant Stream Contain Particulate Matter?    ", ParticulateMatter}));
            // The pointers of the particulate controls are left unset on this path and must not be
            // used.
            return;
        }
        // Two questions share a row, each taking a caption column and a control column. Seven
        // questions therefore need four rows, the last of them half filled.
        auto* Table = new TableLayoutGlyph(4, 4, TableLayoutGlyph::LabelInputRows);
        // Column 1 holds the left-hand drop-downs; the extra space keeps them away from the
        // captions of the right-hand questions.
        Table->AccessColumnInfo(1).RightSpacing = Spacing(smSpacing32);
        // The order must match that of YesNoAnswer, because the index alone connects a caption
        // with its answer.
        const char* const Captions[] = {"Stream Has Acid Gases?    ", "Stream Has Alkalis?    ",
                                        "Stream Has Fluorides?    ",  "Stream Has Mineral Acids?    ",
                                        "Stream Has Metal?    ",      "Stream Has Condensable Metal?    ",
                                        "Stream Is Corrosive?    "};
        for (int Index = 0; Index < NumberOfYesNoQuestions; ++Index)
        {
            // Questions run across and then down. Index 5, the condensable metal, gets row 5 / 2 =
            // 2 and column 2 x (5 % 2) = 2, with its drop-down in column 3.
            const int Row = Index / 2, Column = 2 * (Index % 2);
            TAMGUI_SetCaptionCell(Table, Row, Column, Captions[Index]);
            YesNo[Index] = NewNoYesDropdown();
            Table->SetCellGlyph(Row, Column + 1, YesNo[Index]);
        }
        Page->Append(Table);
        DustType = TAMGUI_NewDropdown(DustTypeNames);
        Page->Append(TAMGUI_NewControlRow({"Dust Type:    ", DustType}));
    }
    void Cust_TransferDataToControls() override
    {
        const CaseStudyParametersType& A = Answers();
        // Each answer is passed together with its default, so one unusable value is replaced
        // without disturbing the others.
        const CaseStudyParametersType& D = Defaults();
        Temperature->ShowAnswer(A.Temperature, D.Temperature);
        TAMGUI_SelectChoiceOr(TemperatureUnits, A.TemperatureUnits, D.TemperatureUnits);
        Pressure->ShowAnswer(A.Pressure, D.Pressure);
        TAMGUI_SelectChoiceOr(PressureUnits, A.PressureUnits, D.PressureUnits);
        Flow->ShowAnswer(A.VolumetricFlowRate, D.VolumetricFlowRate);
        TAMGUI_SelectChoiceOr(FlowUnits, A.VolumetricFlowRateUnits, D.VolumetricFlowRateUnits);
        TAMGUI_SelectIndexOr(FlowConditions, A.VolumetricFlowRateConditions, D.VolumetricFlowRateConditions);
        Moisture->ShowAnswer(A.MoistureContentByVolumeInPercent, D.MoistureContentByVolumeInPercent);
        // Follows the type remembered when the controls were built; the controls of the other kind
        // may be null.
        if (StreamType == VOCStream)
        {
            Oxygen->ShowAnswer(A.OxygenContentInPercent, D.OxygenContentInPercent);
            ShowNoYes(ParticulateMatter, A.ParticulateMatterInStream);
            return;
        }
        // YesNoAnswer gets a const record here, so the overload returning a pointer to const is
        // chosen.
        for (int Index = 0; Index < NumberOfYesNoQuestions; ++Index)
            ShowNoYes(YesNo[Index], *YesNoAnswer(A, Index));
        TAMGUI_SelectIndexOr(DustType, A.DustType, D.DustType);
    }
    void Cust_TransferDataFromControls() override
    {
        CaseStudyParametersType& A = Answers();
        A.Temperature = Temperature->GetValue();
        A.TemperatureUnits = TemperatureUnits->GetSelectedElement();
        A.Pressure = Pressure->GetValue();
        A.PressureUnits = PressureUnits->GetSelectedElement();
        A.VolumetricFlowRate = Flow->GetValue();
        A.VolumetricFlowRateUnits = FlowUnits->GetSelectedElement();
        A.VolumetricFlowRateConditions = FlowConditions->GetSelectedIndex();
        A.MoistureContentByVolumeInPercent = Moisture->GetValue();
        // The answers of the other stream kind are left as they were, so they reappear if the user
        // goes back and changes the type.
        if (StreamType == VOCStream)
        {
            A.OxygenContentInPercent = Oxygen->GetValue();
            A.ParticulateMatterInStream = ParticulateMatter->GetSelectedIndex();
            return;
        }
        // Writes through the pointer that the non-const overload returns, straight into the shared
        // record.
        for (int Index = 0; Index < NumberOfYesNoQuestions; ++Index)
            *YesNoAnswer(A, Index) = YesNo[Index]->GetSelectedIndex();
        A.DustType = DustType->GetSelectedIndex();
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override;

private:
    // Sizes both the drop-down array and the field list; a further question also needs a caption
    // and, beyond eight, another table row.
    static constexpr int NumberOfYesNoQuestions = 7;

    // The answers in the table's order: acid gases, alkalis, fluorides, mineral acids, metal, condensable metal,
    // corrosive.
    static long* YesNoAnswer(CaseStudyParametersType& A, int Index)
    {
        // The members are separate fields, so this list gives them an order. The index must lie
        // between 0 and 6, as it is not checked.
        long* const Fields[NumberOfYesNoQuestions] = {&A.StreamHasAcidGases,   &A.StreamHasAlkalis,
                                                     &A.StreamHasFluorides,   &A.StreamHasMineralAcids,
                                                     &A.StreamHasMetal,       &A.StreamHasCondensableMetal,
                                                     &A.StreamIsCorrosive};
        return Fields[Index];
    }
    static const long* YesNoAnswer(const CaseStudyParametersType& A, int Index)
    {
        // The cast makes the call reach the non-const overload, which holds the one list of
        // fields; without it this function would call itself endlessly. The result becomes a
        // pointer to const again on return.
        return YesNoAnswer(const_cast<CaseStudyParametersType&>(A), Index);
    }

    // A copy taken when the page is built. It describes which controls exist, which the transfers
    // need to know even if the record changes in the meantime.
    long StreamType = VOCStream;
    TAMGUI_AnswerFloatInput* Temperature = nullptr;
    TAMGUI_StringDropdown* TemperatureUnits = nullptr;
    TAMGUI_AnswerFloatInput* Pressure = nullptr;
    TAMGUI_StringDropdown* PressureUnits = nullptr;
    TAMGUI_AnswerFloatInput* Flow = nullptr;
    TAMGUI_StringDropdown* FlowUnits = nullptr;
    TAMGUI_StringDropdown* FlowConditions = nullptr;
    TAMGUI_AnswerFloatInput* Moisture = nullptr;
    TAMGUI_AnswerFloatInput* Oxygen = nullptr;
    TAMGUI_StringDropdown* ParticulateMatter = nullptr;
    TAMGUI_StringDropdown* YesNo[NumberOfYesNoQuestions] = {};
    TAMGUI_StringDropdown* DustType = nullptr;
};

// Chooses what the numbers on the next page mean. It runs before that page is built, since the
// column heading there is made from the method and unit stored here.
class PollutantFlowRateUnitsWizardPage : public SpacedWizardPage
{
public:
    PollutantFlowRateUnitsWizardPage()
        : SpacedWizardPage("ControlStreamWizard_PollutantConcentrationMethodPage", false)
    {
    }

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        // Not const, because a method the stream cannot use is corrected in the record itself.
        // Someone who chose method 3 for a VOC and went back to select particulate matter arrives
        // here with 3 and continues with 0.
        CaseStudyParametersType& A = Answers();
        // Volumetric concentrations are for VOC streams only.
        if (A.StreamType == ParticulateStream and
            A.PollutantConcentrationSpecificationMethod == VolumetricConcentrationMethod)
            A.PollutantConcentrationSpecificationMethod = 0;
        Begin(Page, "Select the method to be used to define the pollutant concentrations.\n");
        STPUnits = NewMassConcentrationUnitsDropdown();
        ActualUnits = NewMassConcentrationUnitsDropdown();
        MassFlowUnits = TAMGUI_NewDropdown(MassFlowUnitChoices);
        Methods = new ExclusiveAlternativeControlGroupGlyph;
        // The order of the buttons defines the stored number: 0 for concentration at STP, 1 for
        // actual concentration, 2 for mass flow and 3 for volumetric. ValueColumnHeader interprets
        // the same numbers.
        Methods->AddButton("Mass Concentration at STP, in units of...", STPUnits);
        Methods->AddButton("Actual Mass Concentration, in units of...", ActualUnits);
        Methods->AddButton("Mass Flow Rate, in units of...", MassFlowUnits);
        NumberOfMethods = 3;
        // The count is kept beside the buttons so that the transfer can tell which indices exist.
        if (A.StreamType == VOCStream)
        {
            // No drop-down goes with this button, as its unit is always ppm.
            Methods->AddButton("Volumetric Concentration, in units of ppm", nullptr);
            NumberOfMethods = 4;
        }
        Page->Append(Methods);
    }
    void Cust_TransferDataToControls() override
    {
        const CaseStudyParametersType& A = Answers();
        const CaseStudyParametersType& D = Defaults();
        const int Method = A.PollutantConcentrationSpecificationMethod;
        // With three buttons the valid indices are 0 to 2; a stored value outside them selects the
        // default method.
        Methods->SelectByIndex(Method >= 0 and Method < NumberOfMethods
                                   ? Method
                                   : D.PollutantConcentrationSpecificationMethod);
        TAMGUI_SelectChoiceOr(STPUnits, A.STPMassConcentrationUnits, D.STPMassConcentrationUnits);
        TAMGUI_SelectChoiceOr(ActualUnits, A.ActualMassConcentrationUnits, D.ActualMassConcentrationUnits);
        TAMGUI_SelectChoiceOr(MassFlowUnits, A.MassFlowRateUnits, D.MassFlowRateUnits);
    }
    void Cust_TransferDataFromControls() override
    {
        CaseStudyParametersType& A = Answers();
        const int Method = Methods->GetSelectedIndex();
        // Compared before the record is overwritten, so passing through the page without choosing
        // another method keeps the numbers entered earlier. A change clears the values for both
        // stream kinds but leaves the chemicals listed.
        if (Method != A.PollutantConcentrationSpecificationMethod)
        {
            // The numbers no longer mean the same thing.
            A.PollutantConcentrationSpecificationMethod = Method;
            for (HVList<PollutantFlowPairType>* List : {&A.VOCPollutantFlows, &A.PMPollutantFlows})
                for (HVIterator<PollutantFlowPairType> Pair = List->GetIterator(); Pair.IsValid(); Pair.Advance())
                    (*Pair).Value = 0.0;
        }
        // The units of all three methods are stored, not just those of the selected one, so each
        // drop-down remembers its own choice.
        A.STPMassConcentrationUnits = STPUnits->GetSelectedElement();
        A.ActualMassConcentrationUnits = ActualUnits->GetSelectedElement();
        A.MassFlowRateUnits = MassFlowUnits->GetSelectedElement();
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override;

private:
    ExclusiveAlternativeControlGroupGlyph* Methods = nullptr;
    // Either 3 or 4, set again whenever the page is built.
    int NumberOfMethods = 3;
    TAMGUI_StringDropdown* STPUnits = nullptr;
    TAMGUI_StringDropdown* ActualUnits = nullptr;
    TAMGUI_StringDropdown* MassFlowUnits = nullptr;
};

class PollutantFlowRateWizardPage;

// The pollutant grid, with a button that defines a new chemical for it.
class PollutantFlowRateWizardPageSimpleGridGlyph : public SimpleGridGlyph
{
public:
    explicit PollutantFlowRateWizardPageSimpleGridGlyph(const Functor0& aCreatePollutant)
        : SimpleGridGlyph(sgAddRowButton | sgRemoveRowButton, tpRightOfGrid), CreatePollutant(aCreatePollutant)
    {
        // The ampersand marks the letter that serves as the button's keyboard shortcut.
        SetAddRowCaption("&Add a Pollutant to Stream");
        SetRemoveRowCaption("&Remove the Selected Pollutant from Stream");
    }
    void FillToolbar(AlignmentGlyph* Toolbar) override
    {
        // The base class comes first, so its add and remove buttons stand above the button added
        // here, with the glue in between.
        SimpleGridGlyph::FillToolbar(Toolbar);
        Toolbar->Append(new VerticalGlueGlyph());
        Toolbar->Append(new CallbackTextButtonGlyph("&Create a New Pollutant", CreatePollutant));
    }
    void ConfigureGrid(StandardGridGlyph* aGrid) override
    {
        // The row headers are switched off after the base class has configured the grid, so that
        // its settings do not undo this one. The rows are inserted with empty headers, which
        // leaves nothing to show there.
        SimpleGridGlyph::ConfigureGrid(aGrid);
        aGrid->SetShowRowHeaders(false);
    }

private:
    // Bound to the page that created the grid, so the button must not be used once that page is
    // gone.
    Functor0 CreatePollutant;
};

HVString ValueColumnHeader(const CaseStudyParametersType& A)
{
    // With method 2 and the unit "lb/hr", for example, the heading reads "Mass Flow Rate, lb/hr".
    // A number other than 0, 1 or 2 falls to the last case, which covers the volumetric method.
    switch (A.PollutantConcentrationSpecificationMethod)
    {
    case 0:
        return "Mass Concentration at STP, " + A.STPMassConcentrationUnits;
    case 1:
        return "Actual Mass Concentration, " + A.ActualMassConcentrationUnits;
    case 2:
        return "Mass Flow Rate, " + A.MassFlowRateUnits;
    default:
        return "Volumetric Concentration, ppm";
    }
}

// Edits the pollutants as grid rows and rewrites the stored list as a whole. The set of choices
// can change while the page is open, when the user defines a new chemical.
class PollutantFlowRateWizardPage : public SpacedWizardPage
{
public:
    PollutantFlowRateWizardPage() : SpacedWizardPage("ControlStreamWizard_PollutantConcentrationDataPage", false) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Begin(Page, "Enter pollutant concentration data.\n");
        // Created before CollectChoices runs, which fills this column, and given its choices
        // before it joins the grid.
        PollutantColumn = new HVF_StandardGridColumn_StringOneOf("Pollutant", "");
        CollectChoices();
        // Any value a Float of the model holds.
        ValueColumn = new HVF_StandardGridColumn_FloatInput(ValueColumnHeader(Answers()), 0, 6, -HVLOW_GetMaxFloat(),
                                                            HVLOW_GetMaxFloat());
        // The functor ties the grid's extra button to CreateNewPollutant on this page object.
        Grid = new PollutantFlowRateWizardPageSimpleGridGlyph(
            Functor0(this, &PollutantFlowRateWizardPage::CreateNewPollutant));
        // Precedes the first GetGrid call, as on the particulate page of the add-pollutant wizard.
        Grid->EnsureInitialized();
        Grid->GetGrid()->AddColumn(PollutantColumn);
        Grid->GetGrid()->AddColumn(ValueColumn);
        Page->Append(Grid);
    }
    void Cust_TransferDataToControls() override
    {
        StandardGridGlyph* Table = Grid->GetGrid();
        // CreateNewPollutant runs this transfer again on a filled grid, so the old rows have to go
        // first or they would appear twice.
        Table->DeleteAllRows();
        int Row = 0;
        for (HVReadOnlyIterator<PollutantFlowPairType> Pair = Answers().GetPollutantFlows().GetReadOnlyIterator();
             Pair.IsValid(); Pair.Advance(), ++Row)
        {
            Table->InsertRowWithHeader(HVString(), GridGlyph::arLast, 0);
            // A chemical that is no longer in the library shows as no choice.
            const HVString& Name = (*Pair).ChemicalName;
            // The row and its value remain when the name is unknown. Storing the page afterwards
            // writes the empty name over the old one.
            Table->SetCellValue(Row, *PollutantColumn, PollutantColumn->IsChoice(Name) ? Name : HVString());
            Table->SetCellValue(Row, *ValueColumn, (*Pair).Value);
        }
        Table->AutosizeColumnWidths(GridGlyph::asHeaderAndCells);
    }
    void Cust_TransferDataFromControls() override
    {
        StandardGridGlyph* Table = Grid->GetGrid();
        // The rows are gathered in a new list that then replaces the stored one, so rows the user
        // removed disappear and repeated passes add nothing twice.
        HVList<PollutantFlowPairType> Pairs;
        for (int Row = 0; Row < Table->GetNumRows(); ++Row)
        {
            PollutantFlowPairType Pair;
            Pair.ChemicalName = Table->GetCellValue(Row, *PollutantColumn);
            Pair.Value = Table->GetCellValue(Row, *ValueColumn);
            Pairs.Append(Pair);
        }
        // GetPollutantFlows returns a reference into the record, which makes this assignment the
        // actual storing.
        Answers().GetPollutantFlows() = Pairs;
    }
    // One row is enough to go on; the contents of the rows are not looked at here.
    bool Cust_CanProceedToNextPage() override { return Grid->GetGrid()->GetNumRows() > 0; }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override;

    // Defines a chemical with the add-pollutant wizard and offers it here, keeping the rows entered so far.
    void CreateNewPollutant()
    {
        try
        {
            // Translates the stream type into the other wizard's category, 0 for a VOC and 1 for
            // particulate matter, so that the new chemical is of the kind this page offers.
            OpenAddPollutantWizard(Answers().StreamType == VOCStream ? 0 : 1);
        }
        catch (const HVCancelCurrentOperationException&)
        {
            // After a cancel the grid is still as the user left it, so there is nothing to store
            // or refresh.
            return;
        }
        // The order of these three calls matters. The rows typed so far are stored first, because
        // the last call deletes the grid's rows and reads them back from the record. The choices
        // are renewed in between, so that the names are checked against the enlarged list. The new
        // chemical becomes a choice but gets no row of its own.
        Cust_TransferDataFromControls();
        CollectChoices();
        Cust_TransferDataToControls();
    }

private:
    // The library's chemicals of the stream's kind, and an empty choice for a row without one.
    void CollectChoices()
    {
        // The method also runs while the page is in use, and without clearing, each run would
        // repeat the earlier names.
        PollutantColumn->ClearChoices();
        const HVList<HVString> Names = CollectChemicalNames(Answers().StreamType);
        for (HVReadOnlyIterator<HVString> Name = Names.GetReadOnlyIterator(); Name.IsValid(); Name.Advance())
            PollutantColumn->AddChoice(*Name);
        // The empty text has to be a real choice, since it is what a row with an unknown chemical
        // is set to.
        PollutantColumn->AddChoice(HVString());
    }

    PollutantFlowRateWizardPageSimpleGridGlyph* Grid = nullptr;
    HVF_StandardGridColumn_StringOneOf* PollutantColumn = nullptr;
    HVF_StandardGridColumn_FloatInput* ValueColumn = nullptr;
};

// Asks for the interest rate, the date to which costs are escalated and eight unit prices. The
// prices are handled by index through parallel arrays, which keeps the building and both transfers
// down to one loop each.
class CostParametersWizardPage : public SpacedWizardPage
{
public:
    CostParametersWizardPage() : SpacedWizardPage("ControlStreamWizard_CostParametersPage", false) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        Begin(Page, "Enter the following costing parameters, which will be used to estimate the\ncost of the "
                    "various pollution control options considered.\n");
        Interest = new TAMGUI_AnswerFloatInput(7, 4, 0, 100);
        // The limits 1900 and 2100 are repeated where the stored year is shown, and the two places
        // must agree.
        Year = new IntegerInputGlyph(1997, 1900, 2100, 4);
        Period = TAMGUI_NewDropdown(CostPeriodNames);
        Page->Append(TAMGUI_NewControlRow({"Interest Rate:    ", Interest, "    %"}));
        Page->Append(TAMGUI_NewControlRow({"Escalate cost estimates to:    ", Year, "     ", Period}));
        auto* Table = new TableLayoutGlyph(NumberOfCosts, 3, TableLayoutGlyph::LabelInputRows);
        // Captions, Units and CostFields run in parallel. Index 5, for instance, joins "Steam
        // Cost", $/klb and SteamPrice, so an entry has to be inserted at the same position in all
        // three.
        const char* const Captions[NumberOfCosts] = {
            "Operating Labor Cost:    ", "Maintenance Labor Cost:    ",   "Electricity Cost:    ",
            "Cooling Water Cost:    ",   "Waste Water Disposal Cost:    ", "Steam Cost:    ",
            "Dust Disposal Cost:    ",   "Natural Gas Cost:    "};
        const char* const Units[NumberOfCosts] = {"   $/hr",       "   $/hr",       "   $/kw-hr", "   $/kgallon",
                                                  "   $/kgallon", "   $/klb",      "   $/ton",   "   $/ft^3"};
        for (int Index = 0; Index < NumberOfCosts; ++Index)
        {
            Costs[Index] = TAMGUI_AnswerFloatInput::NewUnbounded(0, 6, false);
            TAMGUI_SetCaptionCell(Table, Index, 0, Captions[Index]);
            Table->SetCellGlyph(Index, 1, Costs[Index]);
            TAMGUI_SetCaptionCell(Table, Index, 2, Units[Index]);
        }
        Page->Append(Table);
    }
    void Cust_TransferDataToControls() override
    {
        const CaseStudyParametersType& A = Answers();
        const CaseStudyParametersType& D = Defaults();
        Interest->ShowAnswer(A.PercentInterestRate, D.PercentInterestRate);
        // This input has no ShowAnswer, so the range is checked here: a stored 1850 gives way to
        // the default year, while 1900 and 2100 themselves are kept.
        Year->SetValue(A.CostYear >= 1900 and A.CostYear <= 2100 ? A.CostYear : D.CostYear);
        // The period is stored as text and not as an index, so a changed order of CostPeriodNames
        // does not alter the meaning of a stored answer.
        TAMGUI_SelectChoiceOr(Period, A.CostMonthOrQuarter, D.CostMonthOrQuarter);
        for (int Index = 0; Index < NumberOfCosts; ++Index)
            Costs[Index]->ShowAnswer(A.*CostFields[Index], D.*CostFields[Index]);
    }
    void Cust_TransferDataFromControls() override
    {
        CaseStudyParametersType& A = Answers();
        A.PercentInterestRate = Interest->GetValue();
        A.CostYear = Year->GetValue();
        A.CostMonthOrQuarter = Period->GetSelectedElement();
        // The same member pointers serve both directions, so what was shown for a price is stored
        // into the member it came from.
        for (int Index = 0; Index < NumberOfCosts; ++Index)
            A.*CostFields[Index] = Costs[Index]->GetValue();
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override;

private:
    static constexpr int NumberOfCosts = 8;
    // The subscript binds tighter than the member-pointer operator, so A.*CostFields[Index]
    // selects the pointer first and then the member.
    static constexpr double CaseStudyParametersType::*CostFields[NumberOfCosts] = {
        &CaseStudyParametersType::OperatingLaborCost,     &CaseStudyParametersType::MaintenanceLaborCost,
        &CaseStudyParametersType::ElectricityCost,        &CaseStudyParametersType::CoolingWaterPrice,
        &CaseStudyParametersType::WasteWaterDisposalCost, &CaseStudyParametersType::SteamPrice,
        &CaseStudyParametersType::DustDisposal,           &CaseStudyParametersType::NaturalGasCost};

    TAMGUI_AnswerFloatInput* Interest = nullptr;
    IntegerInputGlyph* Year = nullptr;
    TAMGUI_StringDropdown* Period = nullptr;
    TAMGUI_AnswerFloatInput* Costs[NumberOfCosts] = {};
};

// Marked as the last page, so it has no successor; the class of the same name in the add-pollutant
// wizard does not clash, as both are in unnamed namespaces.
class FinishedWizardPage : public SpacedWizardPage
{
public:
    FinishedWizardPage() : SpacedWizardPage("ControlStreamWizard_FinishedPage", true) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        // Sets the separation itself and does not call Begin, because this page opens with a
        // heading and not with a plain text.
        Page->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing12).Y));
        Page->Append(TAMGUI_NewPageHeading("Congratulations.  You have entered all data necessary to perform an air "
                                           "pollution control technologies analysis."));
        Page->Append(TAMGUI_NewPageParagraphs(
            "When you press Finish, the DRO will generate a report detailing the various control technologies that "
            "are applicable to the pollutant stream you have just defined.\n\nAfter viewing the report, you can go "
            "to What-if Scenarios / Size & Cost Air Pollution Control Technologies in the DRO standard view and "
            "edit your pollutant stream.  To rerun the control technologies analysis after editing the stream, "
            "choose Analysis | Apply Control Technologies from the DRO main menu."));
    }
};

// The sequence of pages is spelled out in the functions from here on, one link each. To insert a
// page, redirect its predecessor and let the new page name the successor.
HVFWizardDialogBoxPage* WarningWizardPage::Cust_GetNextPage()
{
    return new CaseStudyPropertiesWizardPage;
}

HVFWizardDialogBoxPage* CaseStudyPropertiesWizardPage::Cust_GetNextPage()
{
    return new StreamPropertiesWizardPage;
}

// The sequence is the same for both stream kinds; the pages adapt their contents instead.
HVFWizardDialogBoxPage* StreamPropertiesWizardPage::Cust_GetNextPage()
{
    return new PollutantFlowRateUnitsWizardPage;
}

HVFWizardDialogBoxPage* PollutantFlowRateUnitsWizardPage::Cust_GetNextPage()
{
    return new PollutantFlowRateWizardPage;
}

HVFWizardDialogBoxPage* PollutantFlowRateWizardPage::Cust_GetNextPage()
{
    return new CostParametersWizardPage;
}

HVFWizardDialogBoxPage* CostParametersWizardPage::Cust_GetNextPage()
{
    return new FinishedWizardPage;
}

// A menu entry's functor takes no arguments, so each category needs a function of its own that
// supplies it.
void OpenAddPollutantWizardForVOC()
{
    OpenAddPollutantWizard(0);
}

void OpenAddPollutantWizardForParticulateMatter()
{
    OpenAddPollutantWizard(1);
}

} // namespace

// ---- The wizard ---------------------------------------------------------------------------------------------------

ControlStreamWizardDialogBox::ControlStreamWizardDialogBox()
    : TAMGUI_DefaultWizardDialogBox("Control Stream Wizard", "ControlStreamWizardDialogBox",
                                    "TAMGUI_ControlStreamWizardImage")
{
}

HVFWizardDialogBoxPage* ControlStreamWizardDialogBox::Cust_GetFirstPage()
{
    return new WarningWizardPage;
}

void ControlStreamWizardDialogBox::Cust_FinishWizard()
{
    // The analysis is started last, after the stored answers have been handed over as commands;
    // starting it earlier would run it before this wizard's data had been passed on.
    TAMGUI_ViewManagerGlyph::GetInstance()->NotifyCaseChanged();
    GenerateControlStreamCommands(ControlStreamWizardAnswers);
    RunControlTechnologiesAnalysis();
}

void OpenControlStreamWizard()
{
    // Constructing this dialog does not reset the record, unlike the add-pollutant wizard, so a
    // later opening starts from the answers stored last. A cancel exception leaves through here,
    // and the dialog is destroyed on the way.
    const auto Wizard = std::make_unique<ControlStreamWizardDialogBox>();
    Wizard->Open();
}

void AddWizardMenuEntries(HVFSubmenuParentMenuElement* Submenu)
{
    // Each entry is handed over as a temporary smart pointer, so the submenu takes ownership of
    // it. The entries are appended in the order written here.
    Submenu->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "Add &VOC Chemical to User-defined Chemical Library", Functor0(&OpenAddPollutantWizardForVOC)));
    Submenu->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "Add &Particulate Matter Pollutant to User-defined Chemical Library",
        Functor0(&OpenAddPollutantWizardForParticulateMatter)));
    Submenu->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "&Apply Air Pollution Control Technologies Wizard", Functor0(&OpenControlStreamWizard)));
}
