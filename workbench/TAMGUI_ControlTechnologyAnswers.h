// The control-technology case study: the record that the control-technology wizard edits and the import of
// control-technology data files fills, the fixed choices of its drop-down fields (dust types by number, units,
// cost periods), and the wizard's answers, remembered between runs in the configuration file.
//
// The two pollutant lists are separate, so that switching the stream type and back loses neither; only the list of
// the current stream type is shown, edited and generated.
#pragma once

#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

class HVRegistryFolder;

// One pollutant of the stream: a chemical of the model's library and its concentration or mass flow, in the unit
// that the concentration method chooses.
struct PollutantFlowPairType
{
    HVString ChemicalName;
    double Value = 0.0;
};

// One case study. Index fields count from 0 in the order of their choices below; the yes/no answers are 0 no and
// 1 yes (an imported record may hold 2, not specified, which counts as no).
struct CaseStudyParametersType
{
    HVString CaseStudyTitle;   // the Name of the control scenario
    double HoursOfOperationPerYear = 0.0;
    long DutyCycle = 0;        // DutyCycleNames
    long StreamType = 0;       // 0 VOC stream, 1 particulate stream
    double DesiredPollutantReductionInPerCent = 0.0;
    double Temperature = 0.0;
    HVString TemperatureUnits;
    double Pressure = 0.0;
    HVString PressureUnits;
    double VolumetricFlowRate = 0.0;
    HVString VolumetricFlowRateUnits;
    long VolumetricFlowRateConditions = 0;   // 0 actual conditions, 1 standard conditions (STP)
    // VOC streams only.
    long ParticulateMatterInStream = 0;
    double OxygenContentInPercent = 0.0;
    double MoistureContentByVolumeInPercent = 0.0;
    // Particulate streams only.
    long StreamHasAcidGases = 0;
    long StreamHasAlkalis = 0;
    long StreamHasFluorides = 0;
    long StreamHasMineralAcids = 0;
    long StreamIsCorrosive = 0;
    long StreamHasMetal = 0;
    long StreamHasCondensableMetal = 0;
    long DustType = 0;   // DustTypeNames; 0 "Unknown" means none
    // Costing.
    double PercentInterestRate = 0.0;
    long CostYear = 0;
    HVString CostMonthOrQuarter;   // CostPeriodNames
    double OperatingLaborCost = 0.0;       // $/hr
    double MaintenanceLaborCost = 0.0;     // $/hr
    double ElectricityCost = 0.0;          // $/kw-hr
    double CoolingWaterPrice = 0.0;        // $/kgallon
    double WasteWaterDisposalCost = 0.0;   // $/kgallon
    double SteamPrice = 0.0;               // $/klb
    double DustDisposal = 0.0;             // $/ton
    double NaturalGasCost = 0.0;           // $/ft^3
    // 0 mass concentration at STP, 1 actual mass concentration, 2 mass flow rate, 3 volumetric concentration in ppm
    // (VOC streams only).
    long PollutantConcentrationSpecificationMethod = 0;
    HVString STPMassConcentrationUnits;
    HVString ActualMassConcentrationUnits;
    HVString MassFlowRateUnits;
    HVList<PollutantFlowPairType> VOCPollutantFlows;
    HVList<PollutantFlowPairType> PMPollutantFlows;

    // The list of the current stream type.
    HVList<PollutantFlowPairType>& GetPollutantFlows() { return StreamType == 0 ? VOCPollutantFlows : PMPollutantFlows; }
    const HVList<PollutantFlowPairType>& GetPollutantFlows() const
    {
        return StreamType == 0 ? VOCPollutantFlows : PMPollutantFlows;
    }
};

// A fixed list of texts that a drop-down offers, in the order shown; an index field stores the position.
class TAMGUI_Choices
{
public:
    template <int N>
    constexpr TAMGUI_Choices(const char* const (&aTexts)[N]) : Texts(aTexts), Count(N)
    {
    }
    int GetCount() const { return Count; }
    // The text at Index, which must be one of the positions ("Index in range").
    const char* operator[](long Index) const;
    // The position of Text (compared exactly), or -1.
    int IndexOf(const HVString& Text) const;
    bool Contains(const HVString& Text) const { return IndexOf(Text) >= 0; }
    bool ContainsIndex(long Index) const { return Index >= 0 and Index < Count; }
    const char* const* begin() const { return Texts; }
    const char* const* end() const { return Texts + Count; }

private:
    const char* const* Texts;
    int Count;
};

// The 66 dust types; the indices are the stored and imported values.
extern const TAMGUI_Choices DustTypeNames;
extern const TAMGUI_Choices DutyCycleNames;               // "Intermittent", "Shift", "Continuous"
extern const TAMGUI_Choices StreamTypeNames;              // "VOC", "Particulate"
extern const TAMGUI_Choices FlowConditionsNames;          // "Actual", "at STP"
extern const TAMGUI_Choices NoYesNames;                   // "No", "Yes"
extern const TAMGUI_Choices CostPeriodNames;              // the sixteen months and quarters
extern const TAMGUI_Choices TemperatureUnitChoices;       // "K", "C", "F", "R"
extern const TAMGUI_Choices PressureUnitChoices;          // "psi" ... "feet_water"
extern const TAMGUI_Choices VolumetricFlowUnitChoices;    // "ft^3/min", "ft^3/sec", "m^3/min"
extern const TAMGUI_Choices MassConcentrationUnitChoices; // "grains/ft^3", "pounds/ft^3", "kg/m^3"
extern const TAMGUI_Choices MassFlowUnitChoices;          // "pounds/sec" ... "grains/hour"

// The answers that the wizard edits: empty until stage 3 loads them, written back at stage 9.
extern CaseStudyParametersType ControlStreamWizardAnswers;

// The answers stored in Folder. A value that is missing, stored under another type, not one of its field's choices
// or outside its field's range in the wizard yields its default (the sample data of a first run), so that the
// wizard's pages can always show what is loaded.
CaseStudyParametersType LoadControlStreamWizardAnswers(const HVRegistryFolder& Folder);
void SaveControlStreamWizardAnswers(const CaseStudyParametersType& Answers, HVRegistryFolder& Folder);
// The same on ControlStreamWizardAnswers and the folder "Wizard Configuration" / "Control Stream Wizard" of the
// configuration file.
void LoadControlStreamWizardAnswers();
void SaveControlStreamWizardAnswers();

// Stage 3 loads the wizard's answers, stage 9 saves them.
void TAMGUI_ControlStreamWizardAnswersStage(unsigned Stage);
