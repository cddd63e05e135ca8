// The control-technology answer record in its configuration folder: the sample data of a first run, every field
// back as saved, numbered pollutant pairs, and values that the wizard's controls could not show.
#include "workbench/TAMGUI_ControlTechnologyAnswers.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Registry.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks that a case study's answers survive the trip from CaseStudyParametersType into an
// HVRegistryFolder and back, and that a load replaces absent or unusable values with defaults. The
// tests work on folders in memory: they fill one through SaveControlStreamWizardAnswers or by
// setting single keys, then read it with LoadControlStreamWizardAnswers. Pair and Unusual build
// the record to be saved, and CRCOf reduces a whole folder to one number for comparison. Each test
// makes its own folders, so the tests share no state and can run in any order.
PollutantFlowPairType Pair(const char* Name, double Value)
{
    PollutantFlowPairType P;
    P.ChemicalName = Name;
    P.Value = Value;
    return P;
}

// Every field differs from its default.
CaseStudyParametersType Unusual()
{
    CaseStudyParametersType C;
    C.CaseStudyTitle = "Kiln {2}";
    C.HoursOfOperationPerYear = 6123.25;
    C.DutyCycle = 1;
    C.StreamType = 1;
    C.DesiredPollutantReductionInPerCent = 97.5;
    // More digits than a Float holds, so a save or load that narrowed the value to single
    // precision would fail the exact comparison later.
    C.Temperature = 451.123456789;
    C.TemperatureUnits = "F";
    C.Pressure = 0.92;
    C.PressureUnits = "mmHg";
    C.VolumetricFlowRate = 123.5;
    C.VolumetricFlowRateUnits = "m^3/min";
    C.VolumetricFlowRateConditions = 0;
    C.ParticulateMatterInStream = 1;
    C.OxygenContentInPercent = 12.5;
    C.MoistureContentByVolumeInPercent = 33.0;
    C.StreamHasAcidGases = 1;
    C.StreamHasAlkalis = 1;
    C.StreamHasFluorides = 1;
    C.StreamHasMineralAcids = 1;
    C.StreamIsCorrosive = 1;
    C.StreamHasMetal = 1;
    C.StreamHasCondensableMetal = 1;
    // The highest valid index: the dust type table has 66 entries, numbered 0 to 65.
    C.DustType = 65;
    C.PercentInterestRate = 9.5;
    C.CostYear = 2023;
    C.CostMonthOrQuarter = "July";
    C.OperatingLaborCost = 1.0;
    C.MaintenanceLaborCost = 2.0;
    C.ElectricityCost = 3.0;
    C.CoolingWaterPrice = 4.0;
    C.WasteWaterDisposalCost = 5.0;
    C.SteamPrice = 6.0;
    C.DustDisposal = 7.0;
    // A negative cost must survive the round trip too, so a lower limit of zero on this field
    // would break the test.
    C.NaturalGasCost = -8.0;
    C.PollutantConcentrationSpecificationMethod = 3;
    C.STPMassConcentrationUnits = "grains/ft^3";
    C.ActualMassConcentrationUnits = "pounds/ft^3";
    C.MassFlowRateUnits = "grains/hour";
    C.VOCPollutantFlows.Append(Pair("Toluene", 1.5));
    // A pair without a name still counts and keeps its place; skipping it on save or load would
    // lose its value 0.25 and shorten the list.
    C.VOCPollutantFlows.Append(Pair("", 0.25));
    C.PMPollutantFlows.Append(Pair("Fly ash", 2.0));
    return C;
}

// The hasher is new for each call, so two results depend only on the two folders. A difference
// shows that the folders differ, but not in which value.
std::uint32_t CRCOf(const HVRegistryFolder& Folder)
{
    HVCRCHasher Hasher;
    Folder.AddToCRC(Hasher);
    return Hasher.GetCRC();
}

TEST(ControlTechnologyAnswers, AFirstRunGivesTheSampleData)
{
    // With nothing stored, each lookup misses, so the record consists of defaults alone.
    const HVRegistryFolder Empty;
    const CaseStudyParametersType C = LoadControlStreamWizardAnswers(Empty);
    EXPECT_EQ(C.CaseStudyTitle, HVString("Unnamed case study"));
    EXPECT_EQ(C.HoursOfOperationPerYear, 8000.0);
    EXPECT_EQ(C.DutyCycle, 2);
    EXPECT_EQ(C.StreamType, 0);
    EXPECT_EQ(C.DesiredPollutantReductionInPerCent, 95.0);
    EXPECT_EQ(C.Temperature, 298.0);
    EXPECT_EQ(C.TemperatureUnits, HVString("K"));
    EXPECT_EQ(C.Pressure, 1.0);
    EXPECT_EQ(C.PressureUnits, HVString("atm"));
    EXPECT_EQ(C.VolumetricFlowRate, 20000.0);
    EXPECT_EQ(C.VolumetricFlowRateUnits, HVString("ft^3/min"));
    EXPECT_EQ(C.VolumetricFlowRateConditions, 1);
    EXPECT_EQ(C.ParticulateMatterInStream, 0);
    EXPECT_EQ(C.OxygenContentInPercent, 20.0);
    EXPECT_EQ(C.MoistureContentByVolumeInPercent, 1.5);
    // These answers share the default 0; for DustType that is the index of "Unknown".
    for (long Answer : {C.StreamHasAcidGases, C.StreamHasAlkalis, C.StreamHasFluorides, C.StreamHasMineralAcids,
                        C.StreamIsCorrosive, C.StreamHasMetal, C.StreamHasCondensableMetal, C.DustType})
        EXPECT_EQ(Answer, 0);
    EXPECT_EQ(C.PercentInterestRate, 7.0);
    EXPECT_EQ(C.CostYear, 1997);
    EXPECT_EQ(C.CostMonthOrQuarter, HVString("Fourth Quarter"));
    EXPECT_EQ(C.OperatingLaborCost, 15.64);
    EXPECT_EQ(C.MaintenanceLaborCost, 17.21);
    EXPECT_EQ(C.ElectricityCost, 0.06);
    EXPECT_EQ(C.CoolingWaterPrice, 0.2);
    EXPECT_EQ(C.WasteWaterDisposalCost, 3.8);
    EXPECT_EQ(C.SteamPrice, 4.65);
    EXPECT_EQ(C.DustDisposal, 25.0);
    EXPECT_EQ(C.NaturalGasCost, 0.00303);
    EXPECT_EQ(C.PollutantConcentrationSpecificationMethod, 0);
    EXPECT_EQ(C.STPMassConcentrationUnits, HVString("kg/m^3"));
    EXPECT_EQ(C.ActualMassConcentrationUnits, HVString("kg/m^3"));
    EXPECT_EQ(C.MassFlowRateUnits, HVString("kg/sec"));
    // Without a stored count the lists are empty, not filled with sample pairs.
    EXPECT_TRUE(C.VOCPollutantFlows.IsEmpty());
    EXPECT_TRUE(C.PMPollutantFlows.IsEmpty());
}

TEST(ControlTechnologyAnswers, EveryFieldComesBackAsSaved)
{
    HVRegistryFolder Saved;
    SaveControlStreamWizardAnswers(Unusual(), Saved);
    // Keys are numbered from 1 while list elements are numbered from 0: "Toluene", element 0, is
    // stored under _Pollutant_1, and the 0.25 of element 1 under _FlowRate_2. The fallbacks passed
    // here differ from the expected values, so a missing key fails the check.
    EXPECT_EQ(Saved.GetString("VOCPollutantFlows_Pollutant_1", ""), HVString("Toluene"));
    EXPECT_EQ(Saved.GetDouble("VOCPollutantFlows_FlowRate_2", 0), 0.25);
    EXPECT_EQ(Saved.GetInt32("PMPollutantFlows_Num", 0), 1);

    // Saved again from what was loaded, the folder is the same value by value.
    HVRegistryFolder Again;
    // A field that is saved but not loaded would return to its default and be written differently
    // here. This works only because Unusual gives each field a value other than its default; a new
    // field needs such a value there as well.
    SaveControlStreamWizardAnswers(LoadControlStreamWizardAnswers(Saved), Again);
    EXPECT_EQ(CRCOf(Again), CRCOf(Saved));
    const CaseStudyParametersType Loaded = LoadControlStreamWizardAnswers(Saved);
    EXPECT_EQ(Loaded.Temperature, 451.123456789);
    EXPECT_EQ(Loaded.VOCPollutantFlows.GetElement(1).ChemicalName, HVString(""));
    EXPECT_EQ(Loaded.PMPollutantFlows.GetFirst().ChemicalName, HVString("Fly ash"));
}

TEST(ControlTechnologyAnswers, PairsBeyondTheCountStayInTheFolderAndAreIgnored)
{
    HVRegistryFolder Folder;
    CaseStudyParametersType C = Unusual();
    // Makes three pairs, so the first save writes keys up to number 3.
    C.VOCPollutantFlows.Append(Pair("Xylene", 3.0));
    SaveControlStreamWizardAnswers(C, Folder);
    C.VOCPollutantFlows.Clear();
    C.VOCPollutantFlows.Append(Pair("Benzene", 4.0));
    // This save sets the count to 1 and overwrites pair 1, but removes nothing: "Xylene" is still
    // under number 3. The count alone decides how many pairs a load reads.
    SaveControlStreamWizardAnswers(C, Folder);
    EXPECT_EQ(Folder.GetString("VOCPollutantFlows_Pollutant_3", ""), HVString("Xylene"));
    const CaseStudyParametersType Loaded = LoadControlStreamWizardAnswers(Folder);
    // Stops the test here if the count is wrong, as GetFirst below needs an element.
    ASSERT_EQ(Loaded.VOCPollutantFlows.CountElements(), 1);
    EXPECT_EQ(Loaded.VOCPollutantFlows.GetFirst().ChemicalName, HVString("Benzene"));
}

TEST(ControlTechnologyAnswers, AMissingPairIsEmptyAndADamagedCountIsBounded)
{
    HVRegistryFolder Folder;
    // The count promises two pairs but only the first is stored; the second must load as an empty
    // name with value 0, so that the list keeps the stored length.
    Folder.SetInt32("VOCPollutantFlows_Num", 2);
    Folder.SetString("VOCPollutantFlows_Pollutant_1", "Toluene");
    Folder.SetDouble("VOCPollutantFlows_FlowRate_1", 2.5);
    // A negative count gives an empty list.
    Folder.SetInt32("PMPollutantFlows_Num", -4);
    CaseStudyParametersType Loaded = LoadControlStreamWizardAnswers(Folder);
    ASSERT_EQ(Loaded.VOCPollutantFlows.CountElements(), 2);
    EXPECT_EQ(Loaded.VOCPollutantFlows.GetElement(1).ChemicalName, HVString(""));
    EXPECT_EQ(Loaded.VOCPollutantFlows.GetElement(1).Value, 0.0);
    EXPECT_TRUE(Loaded.PMPollutantFlows.IsEmpty());

    // The largest signed 32-bit number. The load has to limit it, or it would try to append over
    // two billion pairs.
    Folder.SetInt32("VOCPollutantFlows_Num", 0x7fffffff);
    Loaded = LoadControlStreamWizardAnswers(Folder);
    EXPECT_LE(Loaded.VOCPollutantFlows.CountElements(), 10000);
}

// Only a configuration file changed by other means holds these; the wizard's pages must still be able to show
// what is loaded.
TEST(ControlTechnologyAnswers, AValueTheWizardCannotShowFallsBackToItsDefault)
{
    // One row per damaged value: Store writes it under Name, and IsDefault tells whether the load
    // replaced it. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Case
    {
        const char* Name;
        void (*Store)(HVRegistryFolder&, const char*);
        bool (*IsDefault)(const CaseStudyParametersType&);
    };
    // Several rows lie just past a limit, such as DustType 66 where 65 is the last index. NaN
    // compares false with any number, so a range check that only looks for "too small" or "too
    // large" would let it through. The text "1" must not be converted to the number 1.
    const Case Cases[] = {
        {"TemperatureUnits", [](HVRegistryFolder& F, const char* N) { F.SetString(N, "Kelvin"); },
         [](const CaseStudyParametersType& C) { return C.TemperatureUnits == "K"; }},
        {"CostMonthOrQuarter", [](HVRegistryFolder& F, const char* N) { F.SetString(N, "Fifth Quarter"); },
         [](const CaseStudyParametersType& C) { return C.CostMonthOrQuarter == "Fourth Quarter"; }},
        {"MassFlowRateUnits", [](HVRegistryFolder& F, const char* N) { F.SetString(N, "kg/s"); },
         [](const CaseStudyParametersType& C) { return C.MassFlowRateUnits == "kg/sec"; }},
        {"DutyCycle", [](HVRegistryFolder& F, const char* N) { F.SetInt32(N, 3); },
         [](const CaseStudyParametersType& C) { return C.DutyCycle == 2; }},
        {"DustType", [](HVRegistryFolder& F, const char* N) { F.SetInt32(N, 66); },
         [](const CaseStudyParametersType& C) { return C.DustType == 0; }},
        {"StreamHasMetal", [](HVRegistryFolder& F, const char* N) { F.SetInt32(N, 2); },
         [](const CaseStudyParametersType& C) { return C.StreamHasMetal == 0; }},
        {"PollutantConcentrationSpecificationMethod", [](HVRegistryFolder& F, const char* N) { F.SetInt32(N, -1); },
         [](const CaseStudyParametersType& C) { return C.PollutantConcentrationSpecificationMethod == 0; }},
        {"CostYear", [](HVRegistryFolder& F, const char* N) { F.SetInt32(N, 1899); },
         [](const CaseStudyParametersType& C) { return C.CostYear == 1997; }},
        {"HoursOfOperationPerYear", [](HVRegistryFolder& F, const char* N) { F.SetDouble(N, 8785.0); },
         [](const CaseStudyParametersType& C) { return C.HoursOfOperationPerYear == 8000.0; }},
        {"DesiredPollutantReductionInPerCent", [](HVRegistryFolder& F, const char* N) { F.SetDouble(N, 100.0); },
         [](const CaseStudyParametersType& C) { return C.DesiredPollutantReductionInPerCent == 95.0; }},
        {"Temperature",
         [](HVRegistryFolder& F, const char* N) { F.SetDouble(N, std::numeric_limits<double>::quiet_NaN()); },
         [](const CaseStudyParametersType& C) { return C.Temperature == 298.0; }},
        // Stored under another type.
        {"StreamType", [](HVRegistryFolder& F, const char* N) { F.SetString(N, "1"); },
         [](const CaseStudyParametersType& C) { return C.StreamType == 0; }},
    };
    for (const Case& C : Cases)
    {
        // A new folder for each row keeps one bad value from affecting the next; the name in the
        // message tells which row failed.
        HVRegistryFolder Folder;
        C.Store(Folder, C.Name);
        EXPECT_TRUE(C.IsDefault(LoadControlStreamWizardAnswers(Folder))) << C.Name;
    }
}

// DustType is saved as an index, so the order of the table is part of the saved data. Sorting it
// would put "chocolate" before "coal" and give existing folders another dust; removing or
// inserting an entry would shift those after it.
TEST(ControlTechnologyAnswers, DustTypesKeepTheirIndices)
{
    EXPECT_EQ(DustTypeNames.GetCount(), 66);
    EXPECT_EQ(HVString(DustTypeNames[0]), HVString("Unknown"));
    EXPECT_EQ(HVString(DustTypeNames[13]), HVString("coal"));
    EXPECT_EQ(HVString(DustTypeNames[14]), HVString("cocoa"));
    EXPECT_EQ(HVString(DustTypeNames[15]), HVString("chocolate"));
    EXPECT_EQ(HVString(DustTypeNames[65]), HVString("wood products"));
    EXPECT_EQ(CostPeriodNames.IndexOf("Fourth Quarter"), 15);
}

} // namespace
