/*
 * Moves the case study's answers between a record and a registry folder. VisitAnswers lists each
 * answer once with its value name, default and limits, and drives either AnswerLoader or
 * AnswerSaver, so both directions use the same names. The choice lists wrap the text arrays and
 * also serve to check what is loaded. The functions without a folder parameter work on the shared
 * ControlStreamWizardAnswers, which has to be loaded before it is saved.
 */
#include "workbench/TAMGUI_ControlTechnologyAnswers.h"

#include "lib/framework/HVF_ConfigurationFile.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StringStream.h"

#include <cfloat>

namespace {

// DustType stores the position of a text, 13 for coal, so inserting or reordering entries would
// change the meaning of saved records. The text itself goes into the generated getmaterial member.
const char* const DustTypeTexts[] = {
    "Unknown", "activated charcoal", "alumina", "aluminum dust", "ammonium phosphate fertilizer", "asbestos",
    "bauxite", "carbon black", "cardboard", "cellulose material", "cement", "ceramic pigment", "clay", "coal", "cocoa",
    "chocolate", "coke", "cosmetics", "detergents", "diactomaceous earth", "dry petrochemical", "dyes", "enamel frit",
    "feed", "feldspar", "fertilizer", "fibrous material", "flour", "fly ash", "grain", "graphite", "gypsum",
    "iron ore", "iron oxide", "iron sulfate", "kaolin", "lead oxide", "leather dust", "lime", "limestone",
    "machining operations", "metal powders", "mica", "paint pigments", "paper", "perlite", "plastics", "quartz",
    "resins", "rock dust", "rubber chemical", "salt", "sand", "sawdust", "silica", "silicates", "slate", "soap",
    "soda ash", "spices", "starch", "sugar", "supply air", "talc", "tobacco", "wood products"};
// A comma lost between two literals would join them into one text and shift all later positions;
// the count catches that at compile time.
static_assert(sizeof DustTypeTexts / sizeof DustTypeTexts[0] == 66, "66 dust types");

const char* const DutyCycleTexts[] = {"Intermittent", "Shift", "Continuous"};
const char* const StreamTypeTexts[] = {"VOC", "Particulate"};
const char* const FlowConditionsTexts[] = {"Actual", "at STP"};
const char* const NoYesTexts[] = {"No", "Yes"};
const char* const CostPeriodTexts[] = {"January", "February", "March", "First Quarter", "April", "May", "June",
                                       "Second Quarter", "July", "August", "September", "Third Quarter", "October",
                                       "November", "December", "Fourth Quarter"};
// Units are stored as text, not by position: their order may change, but after a change of
// spelling a saved answer no longer matches and loads as the default.
const char* const TemperatureUnitTexts[] = {"K", "C", "F", "R"};
const char* const PressureUnitTexts[] = {"psi", "atm", "Pascal", "bar", "mb", "mmHg", "Torr", "inches_water",
                                         "feet_water"};
const char* const VolumetricFlowUnitTexts[] = {"ft^3/min", "ft^3/sec", "m^3/min"};
const char* const MassConcentrationUnitTexts[] = {"grains/ft^3", "pounds/ft^3", "kg/m^3"};
const char* const MassFlowUnitTexts[] = {"pounds/sec", "kg/sec", "pounds/min", "kg/min", "pounds/hour", "kg/hour",
                                         "grains/hour"};

constexpr const char* FolderName = "Control Stream Wizard";

// More pollutants than any stream of the wizard has: a damaged count stops here.
constexpr long MaxSavedPollutants = 10000;

// The wizard's real inputs that take any finite value.
constexpr double AnyFiniteMin = -DBL_MAX;
// With -DBL_MAX as the lower limit, the range check lets every finite number pass and refuses
// infinities and NaN. DBL_MIN would not do there: it is the smallest positive normal number.
constexpr double AnyFiniteMax = DBL_MAX;

// Every answer under its value name, with its default and what the wizard's control for it accepts, in the order
// in which they are read and written. Visitor has Text, Integer and Real operations; the choice lists and ranges
// matter only to loading.
template <class Record, class Visitor>
void VisitAnswers(Record& R, Visitor& V)
{
    // Record is deduced as const when saving, so one list of calls serves both directions. The
    // names are the stored keys: after renaming one, answers saved earlier load as the default.
    V.Text("CaseStudyTitle", R.CaseStudyTitle, "Unnamed case study", nullptr);
    V.Real("HoursOfOperationPerYear", R.HoursOfOperationPerYear, 8000.0, 0.0, 8784.0);
    V.Integer("DutyCycle", R.DutyCycle, 2, DutyCycleNames);
    V.Integer("StreamType", R.StreamType, 0, StreamTypeNames);
    // A value outside the limits is not moved to the nearest limit: a stored 100 loads as 95.
    V.Real("DesiredPollutantReductionInPerCent", R.DesiredPollutantReductionInPerCent, 95.0, 1.0, 99.999);
    V.Real("Temperature", R.Temperature, 298.0, AnyFiniteMin, AnyFiniteMax);
    V.Text("TemperatureUnits", R.TemperatureUnits, "K", &TemperatureUnitChoices);
    V.Real("Pressure", R.Pressure, 1.0, AnyFiniteMin, AnyFiniteMax);
    V.Text("PressureUnits", R.PressureUnits, "atm", &PressureUnitChoices);
    V.Real("VolumetricFlowRate", R.VolumetricFlowRate, 20000.0, AnyFiniteMin, AnyFiniteMax);
    V.Text("VolumetricFlowRateUnits", R.VolumetricFlowRateUnits, "ft^3/min", &VolumetricFlowUnitChoices);
    V.Integer("VolumetricFlowRateConditions", R.VolumetricFlowRateConditions, 1, FlowConditionsNames);
    V.Integer("ParticulateMatterInStream", R.ParticulateMatterInStream, 0, NoYesNames);
    V.Real("OxygenContentInPercent", R.OxygenContentInPercent, 20.0, 0.0, 100.0);
    V.Real("MoistureContentByVolumeInPercent", R.MoistureContentByVolumeInPercent, 1.5, 0.0, 100.0);
    V.Integer("StreamHasAcidGases", R.StreamHasAcidGases, 0, NoYesNames);
    V.Integer("StreamHasAlkalis", R.StreamHasAlkalis, 0, NoYesNames);
    V.Integer("StreamHasFluorides", R.StreamHasFluorides, 0, NoYesNames);
    V.Integer("StreamHasMineralAcids", R.StreamHasMineralAcids, 0, NoYesNames);
    V.Integer("StreamIsCorrosive", R.StreamIsCorrosive, 0, NoYesNames);
    V.Integer("StreamHasMetal", R.StreamHasMetal, 0, NoYesNames);
    V.Integer("StreamHasCondensableMetal", R.StreamHasCondensableMetal, 0, NoYesNames);
    V.Integer("DustType", R.DustType, 0, DustTypeNames);
    V.Real("PercentInterestRate", R.PercentInterestRate, 7.0, 0.0, 100.0);
    V.Integer("CostYear", R.CostYear, 1997, 1900, 2100);
    V.Text("CostMonthOrQuarter", R.CostMonthOrQuarter, "Fourth Quarter", &CostPeriodNames);
    V.Real("OperatingLaborCost", R.OperatingLaborCost, 15.64, AnyFiniteMin, AnyFiniteMax);
    V.Real("MaintenanceLaborCost", R.MaintenanceLaborCost, 17.21, AnyFiniteMin, AnyFiniteMax);
    V.Real("ElectricityCost", R.ElectricityCost, 0.06, AnyFiniteMin, AnyFiniteMax);
    V.Real("CoolingWaterPrice", R.CoolingWaterPrice, 0.2, AnyFiniteMin, AnyFiniteMax);
    V.Real("WasteWaterDisposalCost", R.WasteWaterDisposalCost, 3.8, AnyFiniteMin, AnyFiniteMax);
    V.Real("SteamPrice", R.SteamPrice, 4.65, AnyFiniteMin, AnyFiniteMax);
    V.Real("DustDisposal", R.DustDisposal, 25.0, AnyFiniteMin, AnyFiniteMax);
    V.Real("NaturalGasCost", R.NaturalGasCost, 0.00303, AnyFiniteMin, AnyFiniteMax);
    V.Integer("PollutantConcentrationSpecificationMethod", R.PollutantConcentrationSpecificationMethod, 0, 0, 3);
    V.Text("STPMassConcentrationUnits", R.STPMassConcentrationUnits, "kg/m^3", &MassConcentrationUnitChoices);
    V.Text("ActualMassConcentrationUnits", R.ActualMassConcentrationUnits, "kg/m^3", &MassConcentrationUnitChoices);
    V.Text("MassFlowRateUnits", R.MassFlowRateUnits, "kg/sec", &MassFlowUnitChoices);
    // Both lists are visited whatever StreamType is, so that the one not in use survives a save
    // and a load.
    V.Pollutants("VOCPollutantFlows", R.VOCPollutantFlows);
    V.Pollutants("PMPollutantFlows", R.PMPollutantFlows);
}

// Builds the key of one field of a numbered entry: "VOCPollutantFlows", "_FlowRate_" and 2 give
// "VOCPollutantFlows_FlowRate_2".
HVString NumberedName(const char* List, const char* Field, long Number)
{
    HVStringStream Name;
    Name << List << Field << Number;
    return Name;
}

// The visitor for loading: each value is read into the record and then checked. It keeps only a
// reference, so the folder must outlive it.
class AnswerLoader
{
public:
    explicit AnswerLoader(const HVRegistryFolder& aFolder) : Folder(aFolder) {}

    void Text(const char* Name, HVString& Field, const char* Default, const TAMGUI_Choices* Choices)
    {
        Field = Folder.GetString(Name, Default);
        // Without a choice list any text is accepted. The comparison is exact: a stored
        // temperature unit "c" is not "C" and becomes "K".
        if (Choices and not Choices->Contains(Field))
            Field = Default;
    }
    void Integer(const char* Name, long& Field, long Default, long Min, long Max)
    {
        Field = Folder.GetInt32(Name, Default);
        if (Field < Min or Field > Max)
            Field = Default;
    }
    void Integer(const char* Name, long& Field, long Default, const TAMGUI_Choices& Choices)
    {
        // Turns a choice list into a range of positions: the three duty cycles allow 0 to 2, so a
        // stored 3 becomes the default.
        Integer(Name, Field, Default, 0, Choices.GetCount() - 1);
    }
    void Real(const char* Name, double& Field, double Default, double Min, double Max)
    {
        Field = Folder.GetDouble(Name, Default);
        // Written as "not inside the range" because comparisons with NaN are false: testing for
        // below Min or above Max would let NaN through.
        if (not (Field >= Min and Field <= Max))
            Field = Default;
    }
    void Pollutants(const char* List, HVList<PollutantFlowPairType>& Pairs)
    {
        long Count = Folder.GetInt32(HVString(List) + "_Num", 0);
        if (Count < 0)
            Count = 0;
        // A larger count is cut, not refused: the first MaxSavedPollutants entries are still read.
        if (Count > MaxSavedPollutants)
            Count = MaxSavedPollutants;
        Pairs.Clear();
        for (long N = 1; N <= Count; N++)
        {
            PollutantFlowPairType Pair;
            // An entry without a stored name is kept with an empty one, so the entries after it
            // keep their positions.
            Pair.ChemicalName = Folder.GetString(NumberedName(List, "_Pollutant_", N), HVString());
            Real(NumberedName(List, "_FlowRate_", N).GetChars(), Pair.Value, 0.0, AnyFiniteMin, AnyFiniteMax);
            Pairs.Append(Pair);
        }
    }

private:
    const HVRegistryFolder& Folder;
};

// The visitor for saving: it takes the same calls as AnswerLoader but ignores defaults and limits.
// Values are written unchecked, and an unsuitable one is replaced only when it is next loaded.
class AnswerSaver
{
public:
    explicit AnswerSaver(HVRegistryFolder& aFolder) : Folder(aFolder) {}

    void Text(const char* Name, const HVString& Field, const char*, const TAMGUI_Choices*)
    {
        Folder.SetString(Name, Field);
    }
    void Integer(const char* Name, long Field, long, long, long) { Folder.SetInt32(Name, Field); }
    void Integer(const char* Name, long Field, long, const TAMGUI_Choices&) { Folder.SetInt32(Name, Field); }
    void Real(const char* Name, double Field, double, double, double) { Folder.SetDouble(Name, Field); }
    void Pollutants(const char* List, const HVList<PollutantFlowPairType>& Pairs)
    {
        // After five pairs, saving two leaves the values numbered 3 to 5 untouched in the folder;
        // the count keeps the loader from reading them.
        Folder.SetInt32(HVString(List) + "_Num", Pairs.CountElements());
        long N = 1;
        for (HVReadOnlyIterator<PollutantFlowPairType> Pair = Pairs.GetReadOnlyIterator(); Pair.IsValid();
             Pair.Advance(), N++)
        {
            Folder.SetString(NumberedName(List, "_Pollutant_", N), Pair->ChemicalName);
            Folder.SetDouble(NumberedName(List, "_FlowRate_", N), Pair->Value);
        }
    }

private:
    HVRegistryFolder& Folder;
};

} // namespace

// The constexpr constructor only takes the address and size of a static array, so these lists are
// ready before any dynamic initialization, such as that of globals in other source files.
const TAMGUI_Choices DustTypeNames(DustTypeTexts);
const TAMGUI_Choices DutyCycleNames(DutyCycleTexts);
const TAMGUI_Choices StreamTypeNames(StreamTypeTexts);
const TAMGUI_Choices FlowConditionsNames(FlowConditionsTexts);
const TAMGUI_Choices NoYesNames(NoYesTexts);
const TAMGUI_Choices CostPeriodNames(CostPeriodTexts);
const TAMGUI_Choices TemperatureUnitChoices(TemperatureUnitTexts);
const TAMGUI_Choices PressureUnitChoices(PressureUnitTexts);
const TAMGUI_Choices VolumetricFlowUnitChoices(VolumetricFlowUnitTexts);
const TAMGUI_Choices MassConcentrationUnitChoices(MassConcentrationUnitTexts);
const TAMGUI_Choices MassFlowUnitChoices(MassFlowUnitTexts);

// Before loading it holds the initial values of the struct, not the wizard's defaults: CostYear is
// 0, not 1997. Saving it in that state would overwrite the stored answers with these.
CaseStudyParametersType ControlStreamWizardAnswers;

const char* TAMGUI_Choices::operator[](long Index) const
{
    HVAssertText(ContainsIndex(Index), "Index in range");
    // Where the assertion lets the program go on, a bad index gives an empty text instead of a
    // read outside the array.
    return ContainsIndex(Index) ? Texts[Index] : "";
}

int TAMGUI_Choices::IndexOf(const HVString& Text) const
{
    for (int Index = 0; Index < Count; Index++)
        if (Text == Texts[Index])
            return Index;
    return -1;
}

CaseStudyParametersType LoadControlStreamWizardAnswers(const HVRegistryFolder& Folder)
{
    CaseStudyParametersType Answers;
    AnswerLoader Loader(Folder);
    VisitAnswers(Answers, Loader);
    return Answers;
}

void SaveControlStreamWizardAnswers(const CaseStudyParametersType& Answers, HVRegistryFolder& Folder)
{
    AnswerSaver Saver(Folder);
    VisitAnswers(Answers, Saver);
}

void LoadControlStreamWizardAnswers()
{
    // The record is read completely before it is assigned, so an exception while reading leaves
    // the shared answers as they were.
    ControlStreamWizardAnswers = LoadControlStreamWizardAnswers(*HVFGetWizardConfigurationFolder(FolderName));
}

void SaveControlStreamWizardAnswers()
{
    SaveControlStreamWizardAnswers(ControlStreamWizardAnswers, *HVFGetWizardConfigurationFolder(FolderName));
}

void TAMGUI_ControlStreamWizardAnswersStage(unsigned Stage)
{
    // Other stages do nothing, so this can be called for each stage.
    if (Stage == 3)
        LoadControlStreamWizardAnswers();
    else if (Stage == 9)
        SaveControlStreamWizardAnswers();
}
