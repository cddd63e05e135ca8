// The command streams of a control-technology case study and of a new pollutant: their exact text with fixed ids,
// the texts refused before anything is asked or processed, and the streams processed by the language on the
// example model, with the objects they make read back from the model.
#include "tests/wizarddata/ExampleModelSupport.h"

#include "workbench/TAMGUI_AddPollutantGeneration.h"
#include "workbench/TAMGUI_ControlTechnologyAnswers.h"
#include "workbench/TAMGUI_ControlTechnologyGeneration.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_Win32.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Ids numbered in the order asked for; the scenario's and the chemicals' are recognisable texts.
class FixedIds : public TAMGUI_CaseStudyIdSource
{
public:
    // Made is raised before it is written, so the first id ends in 00000001, and Made afterwards
    // equals the number of ids handed out. Seven zeros and one digit fill the last group's eight
    // places up to the ninth id, enough for the tests here.
    HVString MakeNewObjectId() override
    {
        HVStringStream Id;
        Id << "<:00000000:00000000:00000000:0000000" << ++Made << ":>";
        return Id;
    }
    HVString GetSingleControlScenarioId() override
    {
        // Noted so that a test can prove that refused answers never got as far as this lookup.
        Asked = true;
        return "<:SCENARIO:>";
    }
    // The name goes into the id unchanged: "Toluene" gives <:Toluene:>, so the expected text shows
    // which chemical a concentration refers to.
    HVString GetChemicalInstanceIdText(const HVString& Name) override
    {
        Asked = true;
        return "<:" + Name + ":>";
    }

    // Stays 0 when a text is refused before the first new object is named; the test of the bad
    // pollutant name relies on that.
    int Made = 0;
    // Set by the two lookups above, not by MakeNewObjectId, which counts in Made instead.
    bool Asked = false;
};

// As a std::string the text can be searched with find and rfind, and GoogleTest prints it readably
// when a comparison fails.
std::string Text(const HVString& S)
{
    return S.GetChars();
}

// The wizard's sample data with one pollutant.
CaseStudyParametersType SampleCaseStudy()
{
    // The values come from a default-constructed registry folder. The expected texts below spell
    // them out (298 K, 1 atm, 20000 ft^3/min, 8000 hours), so a change of these defaults changes
    // those texts too.
    CaseStudyParametersType C = LoadControlStreamWizardAnswers(HVRegistryFolder());
    PollutantFlowPairType Toluene;
    Toluene.ChemicalName = "Toluene";
    // A bare number: the concentration method in the answers decides which member it is written to
    // and in which unit.
    Toluene.Value = 0.5;
    C.VOCPollutantFlows.Append(Toluene);
    return C;
}

TEST(ControlStreamCommands, TheSampleCaseStudyIsWrittenExactly)
{
    FixedIds Ids;
    // The ids count in the order asked for, not the order written: the concentration comes first
    // in the text but carries 3, because the stream (1) and the efficiency (2) were given theirs
    // before it. In the text an object stands before the one that refers to it: the concentration
    // before the stream, the stream and the efficiency before the scenario.
    const std::string Expected = "{execute \n"
                                 "Installation.WizardSupport_SetCostingSlots (\n"
                                 "    7 \"percent\", \n"
                                 "    1997, \n"
                                 "    'Fourth Quarter', \n"
                                 "    15.64 \"DOLLAR/hr\", \n"
                                 "    17.21 \"DOLLAR/hr\", \n"
                                 "    0.06 \"DOLLAR/(kilowatt-hr)\", \n"
                                 "    0.2 \"dollar/kgallon\", \n"
                                 "    3.8 \"dollar/kgallon\", \n"
                                 "    4.65 \"dollar/klb\", \n"
                                 "    25 \"dollars/ton\", \n"
                                 "    0.00303 \"DOLLAR/ft^3\" \n"
                                 "   ); }\n"
                                 "{instance \n"
                                 "PollutionConcentrationData \n"
                                 "<:00000000:00000000:00000000:00000003:>\n"
                                 "{member chemical {<:Toluene:>}} \n"
                                 "{member User_MassConcentrationAtSTP {0.5 \"kg/m^3\"}} \n"
                                 "}\n"
                                 "\n"
                                 "{instance \n"
                                 "StreamObject \n"
                                 "<:00000000:00000000:00000000:00000001:>\n"
                                 "{member temperature {298 \"K\"}} \n"
                                 "{member pressure {1 \"atm\"}} \n"
                                 "{member volumeflowrateatstp_user {20000 \"ft^3/min\"}} \n"
                                 "{member percentmoisturecontent {1.5 \"percent\"}} \n"
                                 "{member particulate {false}} \n"
                                 "{member percentoxygencontent   {20 \"percent\"}} \n"
                                 "{member PollutantConcentrations {{<:00000000:00000000:00000000:00000003:>}}} \n"
                                 "}\n"
                                 "\n"
                                 "{instance \n"
                                 "ReductionEfficiency \n"
                                 "<:00000000:00000000:00000000:00000002:>\n"
                                 "{member PercentVOC {95 \"percent\"}} \n"
                                 "}\n"
                                 "\n"
                                 "{instance \n"
                                 "ControlData \n"
                                 "<:SCENARIO:>\n"
                                 "{member potentialoptions {}} \n"
                                 "{member Name {Unnamed case study}} \n"
                                 "{member operatinghours {8000 \"hr\"}} \n"
                                 "{member reduce2 {<:00000000:00000000:00000000:00000002:>}} \n"
                                 "{member Stream {<:00000000:00000000:00000000:00000001:>}} \n"
                                 "{member duty {Continuous}} \n"
                                 "}\n"
                                 "\n";
    // The whole text is compared, so even the blank before a line's end counts.
    EXPECT_EQ(Text(MakeControlStreamCommands(SampleCaseStudy(), Ids)), Expected);
}

// Starts from the same sample and switches it to particulates, then checks the parts of the text
// that this changes rather than all of it.
TEST(ControlStreamCommands, AParticulateStreamWritesItsAnswersDustTypeAndMassFlows)
{
    CaseStudyParametersType C = SampleCaseStudy();
    // Type 1 is the particulate stream: it takes the pollutants from PMPollutantFlows, writes
    // particulate as true and gives the efficiency as PercentParticulate.
    C.StreamType = 1;
    // With 0 the flow rate is written as volumeflowrateactual_user; the unchanged sample writes
    // volumeflowrateatstp_user.
    C.VolumetricFlowRateConditions = 0;
    C.StreamHasAcidGases = 1;
    C.StreamIsCorrosive = 2;   // imported "not specified" counts as no
    C.StreamHasCondensableMetal = 1;
    // Written as the material "coal" in the stream below; 0, tried at the end of this test, writes
    // no material.
    C.DustType = 13;
    // Method 2 is the mass flow, the one that takes its unit from MassFlowRateUnits set on the
    // next line.
    C.PollutantConcentrationSpecificationMethod = 2;
    C.MassFlowRateUnits = "pounds/hour";
    PollutantFlowPairType Dust;
    Dust.ChemicalName = "Fly ash";
    // Eleven significant digits: a stream's usual six would shorten this to 1234.57, which the
    // check below would not find.
    Dust.Value = 1234.5678901;
    // The Toluene of the sample stays in the VOC list, so the search for it below shows that this
    // list is left out for a particulate stream.
    C.PMPollutantFlows.Append(Dust);
    FixedIds Ids;
    const std::string Written = Text(MakeControlStreamCommands(C, Ids));
    // Runs unbroken from the opening of the instance to its closing bracket, so an extra member,
    // such as the oxygen content that the other stream type writes, would make the search fail.
    const std::string Stream = "{instance \n"
                               "StreamObject \n"
                               "<:00000000:00000000:00000000:00000001:>\n"
                               "{member temperature {298 \"K\"}} \n"
                               "{member pressure {1 \"atm\"}} \n"
                               "{member volumeflowrateactual_user {20000 \"ft^3/min\"}} \n"
                               "{member percentmoisturecontent {1.5 \"percent\"}} \n"
                               "{member particulate {true}} \n"
                               "{member acidgas {true}} \n"
                               "{member streamhasalkalis {false}} \n"
                               "{member streamhasfluorides {false}} \n"
                               "{member hasmineralacids {false}} \n"
                               "{member iscorrosive {false}} \n"
                               "{member metal {false}} \n"
                               "{member condensiblemetal {true}} \n"
                               "{member getmaterial {coal}} \n"
                               "{member PollutantConcentrations {{<:00000000:00000000:00000000:00000003:>}}} \n"
                               "}\n";
    EXPECT_NE(Written.find(Stream), std::string::npos) << Written;
    // Only the list of the stream type; the value with every digit it was given.
    EXPECT_EQ(Written.find("Toluene"), std::string::npos);
    EXPECT_NE(Written.find("{member User_MassFlow {1234.5678901 \"pounds/hour\"}} \n"), std::string::npos);
    EXPECT_NE(Written.find("{member PercentParticulate {95 \"percent\"}} \n"), std::string::npos);

    // Without a dust type the member is left out altogether, not written empty.
    C.DustType = 0;
    // A new source, so that this second text starts numbering at 1 like the first.
    FixedIds Again;
    EXPECT_EQ(Text(MakeControlStreamCommands(C, Again)).find("getmaterial"), std::string::npos);
}

TEST(ControlStreamCommands, ConcentrationMethodsAndAnEmptyPollutantList)
{
    CaseStudyParametersType C = SampleCaseStudy();
    // The method picks the member and the unit together. The value stays 0.5 throughout, which
    // shows that it is written as given and not converted from one unit to another.
    const struct
    {
        long Method;
        const char* Line;
    } Cases[] = {
        {0, "{member User_MassConcentrationAtSTP {0.5 \"kg/m^3\"}} \n"},
        {1, "{member User_MassConcentrationActual {0.5 \"kg/m^3\"}} \n"},
        {2, "{member User_MassFlow {0.5 \"kg/sec\"}} \n"},
        {3, "{member User_VolumetricConcentration {0.5 \"ppm\"}} \n"},
    };
    for (const auto& Case : Cases)
    {
        // The other answers are shared by the passes; this one is overwritten in each, so no pass
        // depends on the one before.
        C.PollutantConcentrationSpecificationMethod = Case.Method;
        FixedIds Ids;
        EXPECT_NE(Text(MakeControlStreamCommands(C, Ids)).find(Case.Line), std::string::npos) << Case.Method;
    }
    // With no pollutants there is no concentration object to write, and the stream's list becomes
    // {} where one pollutant gives {{<:id:>}}.
    C.VOCPollutantFlows.Clear();
    FixedIds Ids;
    const std::string Written = Text(MakeControlStreamCommands(C, Ids));
    EXPECT_EQ(Written.find("PollutionConcentrationData"), std::string::npos);
    EXPECT_NE(Written.find("{member PollutantConcentrations {}} \n"), std::string::npos);
}

TEST(ControlStreamCommands, TextsThatCannotStandInTheStreamAreRefusedBeforeAnythingIsAsked)
{
    // The first title has as many opening as closing brackets, but the closing one comes first and
    // would end the member early; counting alone would let it pass. The second never closes. An
    // apostrophe would end a quoted text such as the cost month, and what follows it would be read
    // as commands.
    const struct
    {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*Spoil)(CaseStudyParametersType&);
        // Words that the error must contain, so that the user learns which answer to change.
        const char* Field;
    } Cases[] = {
        {[](CaseStudyParametersType& C) { C.CaseStudyTitle = "Kiln }{"; }, "case study title"},
        {[](CaseStudyParametersType& C) { C.CaseStudyTitle = "Kiln {"; }, "case study title"},
        {[](CaseStudyParametersType& C) { C.CostMonthOrQuarter = "May'); Halt; ('"; }, "cost month or quarter"},
        {[](CaseStudyParametersType& C) { C.PressureUnits = "atm}"; }, "pressure unit"},
        {[](CaseStudyParametersType& C) { C.VOCPollutantFlows.GetFirst().ChemicalName = "O'Brien"; },
         "chemical name"},
        {[](CaseStudyParametersType& C) { C.VOCPollutantFlows.GetFirst().ChemicalName = "Two\nlines"; },
         "chemical name"},
    };
    for (const auto& Case : Cases)
    {
        // A fresh copy for each case: a field spoiled by an earlier one would otherwise be refused
        // in its place.
        CaseStudyParametersType C = SampleCaseStudy();
        Case.Spoil(C);
        FixedIds Ids;
        try
        {
            MakeControlStreamCommands(C, Ids);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << Case.Field << " was not refused";
        }
        catch (const HVException& E)
        {
            EXPECT_NE(Text(E.GetMessage()).find(Case.Field), std::string::npos) << Text(E.GetMessage());
        }
        // The check of the texts has to come before the lookups of the scenario and the chemicals;
        // with the two mixed, a bad text could be found only after the model had been asked.
        EXPECT_FALSE(Ids.Asked) << Case.Field;
    }
    // Brackets that pair up are fine.
    CaseStudyParametersType C = SampleCaseStudy();
    // The title's own pair nests inside the member's brackets, giving {Kiln {2}}, and the member
    // still ends where it should.
    C.CaseStudyTitle = "Kiln {2}";
    FixedIds Ids;
    EXPECT_NE(Text(MakeControlStreamCommands(C, Ids)).find("{member Name {Kiln {2}}} \n"), std::string::npos);
}

TEST(ChemicalSortKeys, ALowerCasePrefixSortsUnderTheLetterAfterIt)
{
    // The part up to the hyphen moves to the end behind a fixed separator: "n-Hexane" becomes
    // "Hexane", the separator, then "n-", and sorts under H. Digits and commas before a hyphen
    // move as well, while "fly ash", having no such prefix, and the empty name stay as they are.
    const struct
    {
        const char* Name;
        const char* Key;
    } Cases[] = {
        {"n-Hexane", "Hexane~!`l?.$n-"},
        {"p-Xylene", "Xylene~!`l?.$p-"},
        {"Toluene", "Toluene"},
        {"fly ash", "fly ash"},
        {"", ""},
        {"1,1,1-Trichloroethane", "Trichloroethane~!`l?.$1,1,1-"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(MakeChemicalSortKey(Case.Name), HVString(Case.Key)) << Case.Name;
        // The separator marks where the prefix was put, so the name can be restored from its key
        // alone. A change to one of the two functions needs the matching change in the other.
        EXPECT_EQ(RemoveChemicalSortKey(MakeChemicalSortKey(Case.Name)), HVString(Case.Name)) << Case.Name;
    }
}

// A VOC with only its molecular weight given.
PollutantParametersType Solvent()
{
    // The category is not set here; the expected text of the next test shows that the pollutant
    // then counts as a gaseous VOC.
    PollutantParametersType P;
    // Units other than the data file's, as the wizard may choose them.
    P.HeatOfCombustionUnits = "J/m^3";
    P.BoilingPointUnits = "C";
    P.CriticalTemperatureUnits = "R";
    P.LiquidDensityUnits = "kg/m^3";
    P.HeatOfCondensationUnits = "J/kg";
    P.HenrysLawConstantUnits = "gmmole/l atm";
    P.DiffusionCoefficientLiquidInWaterUnits = "in^2/sec";
    P.DiffusionCoefficientVaporInAirUnits = "cm^2/sec";
    P.HeatCapacityUnits = "J/kg-K";
    P.VaporPressureUnits = "mmHg";
    P.ApplicableTemperatureRangeUnits = "F";
    P.SolidDensityUnits = "kg/m^3";
    // Leaves the units chosen above alone and the values undefined: the next test finds "J/m^3"
    // still there beside a "?". The molecular weight is set after it so as not to be lost.
    ResetPollutantParameters(P);
    P.Name = "Test solvent";
    P.MolecularWeight = 92.14;
    return P;
}

TEST(AddPollutantCommands, AVOCWithOnlyItsMolecularWeightIsWrittenExactly)
{
    PollutantParametersType P = Solvent();
    // One property answered yes and one no, so that the text shows both 1 as true and 0 as false.
    P.Halogenated = 1;
    P.Aminated = 0;
    FixedIds Ids;
    // A value not given still gets its line, with "?" in place of the number and the unit kept.
    // The execute block comes after the instance because it finds the new chemical by the id that
    // the instance defined, and then adds it to the user's list.
    const std::string Expected = "{instance \n"
                                 "chemicalobject \n"
                                 "<:00000000:00000000:00000000:00000001:>\n"
                                 "{member name {Test solvent}} \n"
                                 "{member SOX {false}} \n"
                                 "{member Organic     {true}} \n"
                                 "{member VOC         {true}} \n"
                                 "{member EPA_VOC     {true}} \n"
                                 "{member Particulate {false}} \n"
                                 "{member molecular_weight {92.14 \"gram/gmmole\"}} \n"
                                 "{member heat_of_combustion {? \"J/m^3\"}} \n"
                                 "{member boiling_point {? \"C\"}} \n"
                                 "{member critical_temperature {? \"R\"}} \n"
                                 "{member liquid_density {? \"kg/m^3\"}} \n"
                                 "{member heat_of_condensation_at_BP {? \"J/kg\"}} \n"
                                 "{member Henrys_constant {? \"gmmole/l atm\"}} \n"
                                 "{member Diffusion_Coeff_Liquid_in_water {? \"in^2/sec\"}} \n"
                                 "{member Diffusion_Coeff_Vapor_in_air {? \"cm^2/sec\"}} \n"
                                 "{member heat_capacity {? \"J/kg-K\"}} \n"
                                 "{member vapor_pressure {? \"mmHg\"}} \n"
                                 "{member LEL {? \"ppm\"}} \n"
                                 "{member antoine_A {?}} \n"
                                 "{member antoine_B {?}} \n"
                                 "{member antoine_C {?}} \n"
                                 "{member refractive_index {?}} \n"
                                 "{member applicable_lower_temperature_range {? \"F\"}} \n"
                                 "{member applicable_upper_temperature_range {? \"F\"}} \n"
                                 "{member Halogenated {true}} \n"
                                 "{member Aminated {false}} \n"
                                 "{member Phase {Gas}} \n"
                                 "} \n"
                                 "\n"
                                 "\n"
                                 "{execute \n"
                                 "    var NewChemical: ChemicalObject; \n"
                                 "    NewChemical := Cast (ChemicalObject, GetInstanceFromId "
                                 "('<:00000000:00000000:00000000:00000001:>')); \n"
                                 "    Library.AddChemicalToUserList (NewChemical); \n"
                                 "} \n";
    EXPECT_EQ(Text(MakeAddPollutantCommands(P, Ids)), Expected);
}

TEST(AddPollutantCommands, AParticulateWritesItsDistributionBeforeTheChemical)
{
    PollutantParametersType P = Solvent();
    // Category 1 makes the pollutant a particulate, which changes both the flags written and the
    // set of members.
    P.Category = 1;
    P.Name = "Glass dust";
    P.ParticlePhase = 1;
    // Neither yes nor no: the member is then left out, as the search for Water_Soluble below
    // confirms.
    P.WaterSoluble = 2;
    P.SolidDensity = 156.0;
    // Emptied first so that the list holds just the five points added below, which the expected
    // ids 1 to 5 count on.
    P.ParticleSizeDistribution.Clear();
    for (double Diameter : {2.0, 5.0, 10.0, 20.0, 50.25})
    {
        ParticleSizeDistributionPairType Point;
        Point.AerodynamicDiameter = Diameter;
        // Gives falling percentages for rising diameters: 98 above 2 um, down to 49.75 above 50.25
        // um.
        Point.PercentMassAbove = 100.0 - Diameter;
        P.ParticleSizeDistribution.Append(Point);
    }
    FixedIds Ids;
    const std::string Written = Text(MakeAddPollutantCommands(P, Ids));
    const std::string FirstPoint = "{instance \n"
                                   "    massdistributionobject \n"
                                   "    <:00000000:00000000:00000000:00000001:>\n"
                                   "    {member aerodynamicdiameter {2 \"um\"}} \n"
                                   "    {member percentmassabove {98 \"percent\"}} \n"
                                   "} \n"
                                   "\n";
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the first point.
    EXPECT_EQ(Written.rfind(FirstPoint, 0), 0u) << Written;
    EXPECT_NE(Written.find("{member aerodynamicdiameter {50.25 \"um\"}} \n"), std::string::npos);
    // The points are listed in the order they were appended, each in its own brackets inside those
    // of the list.
    EXPECT_NE(Written.find("{member particulatemassdistribution {{<:00000000:00000000:00000000:00000001:>}"
                           "{<:00000000:00000000:00000000:00000002:>}{<:00000000:00000000:00000000:00000003:>}"
                           "{<:00000000:00000000:00000000:00000004:>}{<:00000000:00000000:00000000:00000005:>}}} \n"),
              std::string::npos);
    // The chemical refers to its points by id, so they have to be defined before it.
    EXPECT_LT(Written.find("massdistributionobject"), Written.find("chemicalobject"));
    // Reaches to the closing bracket of the chemical, which shows that the solid density is its
    // last member and directly follows the phase.
    EXPECT_NE(Written.find("{member Organic     {false}} \n{member VOC         {false}} \n"
                           "{member EPA_VOC     {false}} \n{member Particulate {true}} \n"
                           "{member Phase {liquid}} \n{member solid_density {156 \"kg/m^3\"}} \n} \n"),
              std::string::npos)
        << Written;
    EXPECT_EQ(Written.find("Water_Soluble"), std::string::npos);
    EXPECT_EQ(Written.find("SOX"), std::string::npos);
    // Solvent() did set a molecular weight of 92.14; for a particulate it is dropped even so.
    EXPECT_EQ(Written.find("molecular_weight"), std::string::npos);
}

TEST(AddPollutantCommands, ValuesBelowTheUndefinedMarkAreUndefinedAndOthersExact)
{
    EXPECT_EQ(FormatPollutantValue(-1e100), HVString("?"));
    EXPECT_EQ(FormatPollutantValue(HVGetUndefinedDouble()), HVString("?"));
    // Lies just above -1e100, which the first check takes as undefined, so it must still be
    // written as a number.
    EXPECT_EQ(FormatPollutantValue(-9.8e99), HVString("-9.8E99"));
    EXPECT_EQ(FormatPollutantValue(1507.434), HVString("1507.434"));
    // Twelve significant digits have to survive, so that the model receives the value the user
    // typed.
    EXPECT_EQ(FormatPollutantValue(0.123456789012), HVString("0.123456789012"));
    PollutantParametersType P = Solvent();
    P.Name = "Bad {name";
    FixedIds Ids;
    EXPECT_THROW(MakeAddPollutantCommands(P, Ids), HVException);
    // The name is checked before the first id is requested, so a refused pollutant uses none up.
    EXPECT_EQ(Ids.Made, 0);
}

// ---- Processed by the language on the example model -------------------------------------------------------------

using GeneratedStreamsOnTheExampleModel = ExampleModelTest;

TEST_F(GeneratedStreamsOnTheExampleModel, ANewVOCJoinsTheUserListAndTheChemicalNames)
{
    PollutantParametersType P = Solvent();
    // Given in degrees Celsius, the unit that Solvent() chose.
    P.BoilingPoint = 383.75;
    P.Halogenated = 1;
    // Takes no id source and returns no text to compare: the commands take effect in the model,
    // and the test reads the result back from there.
    GenerateAddPollutantCommands(P);
    // A chemical named like the old list's end mark ends nothing.
    P.Name = "END";
    GenerateAddPollutantCommands(P);

    // Each __SendString adds one answer, in the order run. The name is tested because the user's
    // list also holds the chemical "END" added above.
    const std::vector<std::string> Answers =
        AskModel("var Chemical: ChemicalObject;\n"
                 "foreach Chemical in Library.ChemicalLibrary.User_ChemicalList do\n"
                 "    if (Chemical.Name = 'Test solvent')\n"
                 "        __SendString (tostring (tofloat (Chemical.molecular_weight, \"gram/gmmole\")));\n"
                 "        __SendString (tostring (tofloat (Chemical.boiling_point, \"K\")));\n"
                 "        __SendString (tostring (Chemical.Halogenated));\n"
                 "        __SendString (tostring (isdefined (Chemical.LEL)));\n"
                 "    end if;\n"
                 "end foreach;\n");
    // An assertion that ends the test, because the lines below index the answers. Four also means
    // that exactly one chemical of this name was found.
    ASSERT_EQ(Answers.size(), 4u);
    // Read back in the unit it was written in.
    EXPECT_EQ(Answers[0], "92.14");
    // Written in degrees Celsius, held in kelvin.
    EXPECT_EQ(Answers[1], "656.9");
    EXPECT_EQ(Answers[2], "True");
    // The explosive limit was never given, and the "?" written for it leaves the slot undefined in
    // the model.
    EXPECT_EQ(Answers[3], "False");

    // Taken from the list for 0, where the VOCs are; the list for 1, checked at the end, must not
    // have the solvent.
    const HVList<HVString> Names = CollectChemicalNames(0);
    EXPECT_TRUE(Names.Contains("Test solvent"));
    EXPECT_TRUE(Names.Contains("END"));
    EXPECT_TRUE(Names.Contains("Toluene"));
    // Starts empty, which sorts before any other key, so the first name passes without a special
    // case.
    HVString PreviousKey;
    for (HVReadOnlyIterator<HVString> Name = Names.GetReadOnlyIterator(); Name.IsValid(); Name.Advance())
    {
        // The order is that of the sort keys, not of the names themselves: "n-Hexane" belongs
        // among the names with H. Equal keys may follow one another.
        EXPECT_LE(PreviousKey.Compare(MakeChemicalSortKey(*Name), true), 0) << Name->GetChars();
        PreviousKey = MakeChemicalSortKey(*Name);
    }
    EXPECT_FALSE(CollectChemicalNames(1).Contains("Test solvent"));
}

// The user never sees the commands that a wizard's answers become: an answer the model refuses is placed by the slot
// and the object it was to set and by the pollutant being added.
TEST_F(GeneratedStreamsOnTheExampleModel, AnAnswerTheModelRefusesNamesItsSlotObjectAndPollutant)
{
    PollutantParametersType P = Solvent();
    P.BoilingPoint = 383.75;
    // Not a temperature unit, yet harmless as text: it has no bracket, quote or line break, so the
    // check of the texts lets it through and it is the model that refuses it.
    P.BoilingPointUnits = "furlongs";
    try
    {
        GenerateAddPollutantCommands(P);
        ADD_FAILURE() << "the pollutant was added";
    }
    catch (const HVException& E)
    {
        const std::string Message = E.GetMessage().GetChars();
        // The search is split around the object's id, since the ids are not the fixed ones here
        // and cannot be predicted. The slot's place is told first, then the pollutant, from the
        // inside outwards.
        EXPECT_NE(Message.find("\n\nThis error occurred while attempting to set the slot \"Boiling point at 1 atm\" "
                               "(boiling_point) of the object <:"),
                  std::string::npos)
            << Message;
        EXPECT_NE(Message.find(":> of the class ChemicalObject.\n\nThis error occurred while attempting to add the "
                               "pollutant \"Test solvent\" to the user-defined chemical library."),
                  std::string::npos)
            << Message;
    }
}

TEST_F(GeneratedStreamsOnTheExampleModel, ACaseStudyRedefinesTheWorksheetScenarioAndTheAnalysisRuns)
{
    CaseStudyParametersType C = SampleCaseStudy();
    // A pair of brackets again, this time read by the language itself: the name must come back
    // with them in it.
    C.CaseStudyTitle = "Paint line {east}";
    C.Temperature = 310.123456;
    // Read back as "shift" below; the sample's own duty is Continuous, so the answer shows that
    // this setting arrived.
    C.DutyCycle = 1;
    PollutantFlowPairType Second;
    // The same chemical as the sample's first pollutant, on purpose: the two entries must remain
    // separate and not be merged into one.
    Second.ChemicalName = "Toluene";
    Second.Value = 0.25;
    C.VOCPollutantFlows.Append(Second);
    GenerateControlStreamCommands(C);

    // Goes through worksheet.SingleControlScenario rather than an id, so it shows that the
    // scenario the worksheet already pointed to took on the new answers.
    const std::vector<std::string> Answers =
        AskModel("var Scenario: ControlData;\n"
                 "var Pollutant: PollutionConcentrationData;\n"
                 "Scenario := worksheet.SingleControlScenario;\n"
                 "__SendString (Scenario.Name);\n"
                 "__SendString (tostring (Scenario.duty));\n"
                 "__SendString (tostring (tofloat (Scenario.operatinghours, \"hr\")));\n"
                 "__SendString (tostring (tofloat (Scenario.Stream.temperature, \"K\"), 3));\n"
                 "__SendString (tostring (tofloat (Scenario.reduce2.PercentVOC, \"percent\")));\n"
                 "foreach Pollutant in Scenario.Stream.PollutantConcentrations do\n"
                 "    __SendString (Pollutant.chemical.Name);\n"
                 "end foreach;\n");
    // Five answers from the scenario and one for each of its two pollutants.
    ASSERT_EQ(Answers.size(), 7u);
    EXPECT_EQ(Answers[0], "Paint line {east}");
    EXPECT_EQ(Answers[1], "shift");
    EXPECT_EQ(Answers[2], "8000");
    // The temperature given was 310.123456; the query asks for three decimals.
    EXPECT_EQ(Answers[3], "310.123");
    EXPECT_EQ(Answers[4], "95");
    EXPECT_EQ(Answers[5], "Toluene");
    EXPECT_EQ(Answers[6], "Toluene");

    // A report left by an earlier run would otherwise be read below if this analysis wrote none.
    DeleteFileA("Control Technology Analysis.yam");
    RunControlTechnologiesAnalysis();
    const HVString Report = HVReadFileContents(HVFileName("Control Technology Analysis.yam"));
    // One sentence of the report that joins three of the answers: the hours, the duty and the
    // required reduction. It shows that the analysis worked from the redefined scenario.
    EXPECT_TRUE(Report.Contains("operated 8,000 hours a year (shift duty), required reduction 95.0 %"))
        << Text(Report);
}

} // namespace
