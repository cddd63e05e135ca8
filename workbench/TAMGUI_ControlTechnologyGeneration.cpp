/*
 * Turns a case study into a command stream that builds it in the model, runs that stream, and
 * queries the model for ids and chemical names. MakeControlStreamCommands checks the texts, then
 * writes the costing call, the pollutants, the stream, the reduction efficiency and last the
 * scenario, which refers to the stream and the reduction by id. TAMGUI_CaseStudyIdSource gets
 * existing ids by running code fragments in the program. GenerateControlStreamCommands executes
 * the finished text.
 */
#include "workbench/TAMGUI_ControlTechnologyGeneration.h"

#include "workbench/TAMGUI_ControlTechnologyAnswers.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_BracedText.h"
#include "language/runtime/TAM_ObjectID.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"

#include <cstring>

// Marks where MakeChemicalSortKey moved a prefix to the end. It must not occur in a chemical name,
// because RemoveChemicalSortKey splits at its first occurrence.
const char* const ChemicalSortKeySeparator = "~!`l?.$";

namespace {

const char* const Quote = "\"";

// Question is a noun phrase that completes the sentence "The model did not give ...". Being
// noreturn, it lets callers go on as if the answer were present.
[[noreturn]] void RaiseModelAnswerError(const HVString& Question)
{
    throw HVException("Unexpected answer from the model",
                      "The model did not give " + Question + ", which the control-technology case study needs.",
                      "TAMGUI_ControlTechnologyGeneration", __LINE__);
}

// The first string a fragment sent back.
HVString RunFragmentForString(const HVString& Source, const HVString& Question)
{
    HVBinaryStreamParser Results = TAMGetProgram().ExecuteCodeFragment(Source);
    const HVList<HVString> Sent = TAMGUI_ReadAllSentStrings(Results);
    // A fragment can finish without sending anything; the check keeps GetFirst from being called
    // on an empty list.
    if (Sent.IsEmpty())
        RaiseModelAnswerError(Question);
    return Sent.GetFirst();
}

// Refuses texts that would end a braced value or a quoted constant too early. Chemical names and
// the cost period stand in single quotes and get the stricter check. Only the current stream
// type's pollutants are checked, since only they are generated; dust type and duty cycle come from
// fixed lists.
void CheckCaseStudyTexts(const CaseStudyParametersType& C)
{
    TAMGUI_CheckBracedText(C.CaseStudyTitle, "case study title");
    TAMGUI_CheckQuotedText(C.CostMonthOrQuarter, "cost month or quarter");
    TAMGUI_CheckBracedText(C.TemperatureUnits, "temperature unit");
    TAMGUI_CheckBracedText(C.PressureUnits, "pressure unit");
    TAMGUI_CheckBracedText(C.VolumetricFlowRateUnits, "volumetric flow rate unit");
    TAMGUI_CheckBracedText(C.STPMassConcentrationUnits, "mass concentration unit at STP");
    TAMGUI_CheckBracedText(C.ActualMassConcentrationUnits, "actual mass concentration unit");
    TAMGUI_CheckBracedText(C.MassFlowRateUnits, "mass flow rate unit");
    for (HVReadOnlyIterator<PollutantFlowPairType> Pair = C.GetPollutantFlows().GetReadOnlyIterator(); Pair.IsValid();
         Pair.Advance())
        TAMGUI_CheckQuotedText(Pair->ChemicalName, "chemical name '" + Pair->ChemicalName + "'");
}

// "{member Name {Value "Unit"}} "
void WriteQuantityMember(HVStringStream& Text, const char* Member, double Value, const HVString& Unit)
{
    Text << "{member " << Member << " {" << TAMGUI_FormatExactReal(Value) << " " << Quote << Unit << Quote
         << "}} \n";
}

void WriteBooleanMember(HVStringStream& Text, const char* Member, bool Value)
{
    Text << "{member " << Member << " {" << (Value ? "true" : "false") << "}} \n";
}

// One argument line of the costing call: "    Value "Unit", ".
void WriteCostArgument(HVStringStream& Text, double Value, const char* Unit, const char* After)
{
    // After carries the separator: ", " between arguments, a blank after the last.
    Text << "    " << TAMGUI_FormatExactReal(Value) << " " << Quote << Unit << Quote << After << "\n";
}

void WriteCostingCall(HVStringStream& Text, const CaseStudyParametersType& C)
{
    // The arguments go by position, so their order must stay that of the called method. Exchanging
    // the two labor costs would not even show in the units, as both are DOLLAR/hr.
    Text << "{execute \n"
         << "Installation.WizardSupport_SetCostingSlots (\n";
    WriteCostArgument(Text, C.PercentInterestRate, "percent", ", ");
    Text << "    " << C.CostYear << ", \n"
         << "    '" << C.CostMonthOrQuarter << "', \n";
    WriteCostArgument(Text, C.OperatingLaborCost, "DOLLAR/hr", ", ");
    WriteCostArgument(Text, C.MaintenanceLaborCost, "DOLLAR/hr", ", ");
    WriteCostArgument(Text, C.ElectricityCost, "DOLLAR/(kilowatt-hr)", ", ");
    WriteCostArgument(Text, C.CoolingWaterPrice, "dollar/kgallon", ", ");
    WriteCostArgument(Text, C.WasteWaterDisposalCost, "dollar/kgallon", ", ");
    WriteCostArgument(Text, C.SteamPrice, "dollar/klb", ", ");
    WriteCostArgument(Text, C.DustDisposal, "dollars/ton", ", ");
    WriteCostArgument(Text, C.NaturalGasCost, "DOLLAR/ft^3", " ");
    Text << "   ); }\n";
}

// The concentration member of a pollutant, by the concentration method; none for an unknown method.
void WriteConcentrationMember(HVStringStream& Text, const CaseStudyParametersType& C, double Value)
{
    // The method chooses the member and its unit together; the number is written as entered,
    // without conversion. With an unknown method the pollutant instance names only its chemical.
    switch (C.PollutantConcentrationSpecificationMethod)
    {
    case 0: WriteQuantityMember(Text, "User_MassConcentrationAtSTP", Value, C.STPMassConcentrationUnits); break;
    case 1: WriteQuantityMember(Text, "User_MassConcentrationActual", Value, C.ActualMassConcentrationUnits); break;
    case 2: WriteQuantityMember(Text, "User_MassFlow", Value, C.MassFlowRateUnits); break;
    case 3: WriteQuantityMember(Text, "User_VolumetricConcentration", Value, "ppm"); break;
    default: break;
    }
}

// References must already hold the ids of all pollutant instances, each in its own braces, so this
// runs after they have been written.
void WriteStream(HVStringStream& Text, const CaseStudyParametersType& C, const HVString& StreamId,
                 const HVString& References)
{
    Text << "{instance \n"
         << "StreamObject \n"
         << StreamId << "\n";
    WriteQuantityMember(Text, "temperature", C.Temperature, C.TemperatureUnits);
    WriteQuantityMember(Text, "pressure", C.Pressure, C.PressureUnits);
    WriteQuantityMember(Text,
                        C.VolumetricFlowRateConditions != 0 ? "volumeflowrateatstp_user" : "volumeflowrateactual_user",
                        C.VolumetricFlowRate, C.VolumetricFlowRateUnits);
    WriteQuantityMember(Text, "percentmoisturecontent", C.MoistureContentByVolumeInPercent, "percent");
    // A stream that is not VOC is particulate by definition, whatever ParticulateMatterInStream
    // says; for a VOC stream that answer decides.
    if (C.StreamType != 0)
        WriteBooleanMember(Text, "particulate", true);
    else
    {
        WriteBooleanMember(Text, "particulate", C.ParticulateMatterInStream == 1);
        WriteQuantityMember(Text, "percentoxygencontent  ", C.OxygenContentInPercent, "percent");
    }
    if (C.StreamType == 1)
    {
        // Comparing with 1 makes an imported 2, not specified, come out as false; a test for
        // nonzero would turn it into true.
        WriteBooleanMember(Text, "acidgas", C.StreamHasAcidGases == 1);
        WriteBooleanMember(Text, "streamhasalkalis", C.StreamHasAlkalis == 1);
        WriteBooleanMember(Text, "streamhasfluorides", C.StreamHasFluorides == 1);
        WriteBooleanMember(Text, "hasmineralacids", C.StreamHasMineralAcids == 1);
        WriteBooleanMember(Text, "iscorrosive", C.StreamIsCorrosive == 1);
        WriteBooleanMember(Text, "metal", C.StreamHasMetal == 1);
        WriteBooleanMember(Text, "condensiblemetal", C.StreamHasCondensableMetal == 1);
        // For "Unknown" the member is left out altogether; 13 gives "{member getmaterial {coal}}".
        if (C.DustType != 0)
            Text << "{member getmaterial {" << DustTypeNames[C.DustType] << "}} \n";
    }
    Text << "{member PollutantConcentrations {" << References << "}} \n"
         << "}\n"
         << "\n";
}

bool IsChemicalNameLess(const HVString& A, const HVString& B)
{
    return A.Compare(B, true) < 0;
}

} // namespace

HVString TAMGUI_CaseStudyIdSource::GetSingleControlScenarioId()
{
    const HVString Text = RunFragmentForString("__SendString (worksheet.SingleControlScenario.GetInstanceId);",
                                               "the id of the worksheet's control scenario");
    bool Failed = false;
    // Parsed only to check the form: the parsed id is dropped and the model's own text is returned
    // unchanged.
    TAMObjectID::ParseText(Text, Failed);
    if (Failed)
        RaiseModelAnswerError("a valid id of the worksheet's control scenario");
    return Text;
}

HVString TAMGUI_CaseStudyIdSource::GetChemicalInstanceIdText(const HVString& ChemicalName)
{
    // The name is put inside a single-quoted constant, so it must have passed
    // TAMGUI_CheckQuotedText; MakeControlStreamCommands sees to that before it asks.
    return RunFragmentForString("__SendString (SmartGetChem ('" + ChemicalName + "').GetInstanceID);",
                                "the id of the chemical '" + ChemicalName + "'");
}

HVString MakeControlStreamCommands(const CaseStudyParametersType& C, TAMGUI_CaseStudyIdSource& Ids)
{
    // Comes before any question to the model, so a refused text raises its exception before a
    // fragment has run.
    CheckCaseStudyTexts(C);
    // Ids are requested in a fixed order: scenario, stream, reduction, then one for each
    // pollutant. A source with fixed ids yields the same text only while this order stays.
    const HVString ScenarioId = Ids.GetSingleControlScenarioId();
    const HVString StreamId = Ids.MakeNewObjectId();
    const HVString ReductionId = Ids.MakeNewObjectId();

    HVStringStream Text;
    WriteCostingCall(Text, C);

    HVString References;
    for (HVReadOnlyIterator<PollutantFlowPairType> Pair = C.GetPollutantFlows().GetReadOnlyIterator(); Pair.IsValid();
         Pair.Advance())
    {
        const HVString Id = Ids.MakeNewObjectId();
        Text << "{instance \n"
             << "PollutionConcentrationData \n"
             << Id << "\n"
             << "{member chemical {" << Ids.GetChemicalInstanceIdText(Pair->ChemicalName) << "}} \n";
        WriteConcentrationMember(Text, C, Pair->Value);
        Text << "}\n"
             << "\n";
        // Collects the reference list for the stream: ids A and B give "{A}{B}", and no pollutants
        // give an empty value. A chemical listed twice gets two instances with different ids.
        References += "{" + Id + "}";
    }

    WriteStream(Text, C, StreamId, References);

    Text << "{instance \n"
         << "ReductionEfficiency \n"
         << ReductionId << "\n";
    WriteQuantityMember(Text, C.StreamType != 0 ? "PercentParticulate" : "PercentVOC",
                        C.DesiredPollutantReductionInPerCent, "percent");
    Text << "}\n"
         << "\n";

    // Written under the id the model gave for its existing scenario, not a fresh one, and after
    // the stream and the reduction that it refers to.
    Text << "{instance \n"
         << "ControlData \n"
         << ScenarioId << "\n"
         << "{member potentialoptions {}} \n"
         << "{member Name {" << TAMEscapeBracedText(C.CaseStudyTitle) << "}} \n";
    WriteQuantityMember(Text, "operatinghours", C.HoursOfOperationPerYear, "hr");
    Text << "{member reduce2 {" << ReductionId << "}} \n"
         << "{member Stream {" << StreamId << "}} \n"
         << "{member duty {" << DutyCycleNames[C.DutyCycle] << "}} \n"
         << "}\n"
         << "\n";
    return Text;
}

void GenerateControlStreamCommands(const CaseStudyParametersType& CaseStudy)
{
    TAMGUI_CaseStudyIdSource ModelIds;
    try
    {
        // The text is made inside the try block too, so a refused field or a missing answer from
        // the model also gets the message below.
        ProcessTAMCommandStream(MakeControlStreamCommands(CaseStudy, ModelIds), false);
    }
    catch (HVException& Error)
    {
        // The user never sees the generated commands: the error is placed by what they were to do.
        Error.AppendMessage("This error occurred while attempting to build the case study \"" +
                            CaseStudy.CaseStudyTitle + "\" in the model.");
        // Rethrows the same object, with its own type and the appended message; throwing Error by
        // name would throw a copy typed as HVException.
        throw;
    }
}

void RunControlTechnologiesAnalysis()
{
    // Writes no case study itself: changed answers reach the model only through
    // GenerateControlStreamCommands.
    TAMGetProgram().ExecuteAction("MenuAction32");
}

HVList<HVString> CollectChemicalNames(long StreamType)
{
    // Any type other than 0 counts as particulate, as in GetPollutantFlows.
    const char* const Condition = StreamType == 0 ? "Chemical.VOC" : "Chemical.Particulate";
    HVStringStream Source;
    // The try stands inside the loop, so a chemical whose property is undefined is passed over and
    // the rest are still sent. A name found in both lists is returned twice.
    for (const char* List : {"DRO_ChemicalList", "User_ChemicalList"})
        Source << "foreach Chemical in Library.ChemicalLibrary." << List << " do \n"
               << "    try \n"
               << "       if (" << Condition << ") \n"
               << "           __SendString (Chemical.Name); \n"
               << "       end if; \n"
               << "    catch (UndefinedValueException E) \n"
               << "    end try; \n"
               << "end foreach; \n"
               << "\n";
    HVBinaryStreamParser Results = TAMGetProgram().ExecuteCodeFragment(Source);
    const HVList<HVString> Sent = TAMGUI_ReadAllSentStrings(Results);
    HVList<HVString> Keys;
    for (HVReadOnlyIterator<HVString> Name = Sent.GetReadOnlyIterator(); Name.IsValid(); Name.Advance())
        Keys.Append(MakeChemicalSortKey(*Name));
    // Sorting works on the keys, so that "p-Xylene" is placed under X; the loop below turns the
    // keys back into names in that order.
    Keys.Sort(&IsChemicalNameLess);
    HVList<HVString> Names;
    for (HVReadOnlyIterator<HVString> Key = Keys.GetReadOnlyIterator(); Key.IsValid(); Key.Advance())
        Names.Append(RemoveChemicalSortKey(*Key));
    return Names;
}

HVString MakeChemicalSortKey(const HVString& Name)
{
    int FirstUpper = 0;
    while (FirstUpper < Name.GetLength() and not HVLOW_IsUpperCase(Name[FirstUpper]))
        FirstUpper++;
    // A name that starts with a capital, has none or is empty serves as its own key and gets no
    // separator.
    if (FirstUpper == 0 or FirstUpper >= Name.GetLength())
        return Name;
    // For "p-Xylene" FirstUpper is 2: the last 6 characters "Xylene" come first, then the
    // separator, then "p-".
    return Name.GetRight(Name.GetLength() - FirstUpper) + ChemicalSortKeySeparator + Name.GetLeft(FirstUpper);
}

HVString RemoveChemicalSortKey(const HVString& Key)
{
    const int Separator = Key.FindIndexOfFirstOccurence(ChemicalSortKeySeparator);
    if (Separator == HV_NoMatch)
        return Key;
    const int SeparatorLength = static_cast<int>(std::strlen(ChemicalSortKeySeparator));
    const int After = Separator + SeparatorLength;
    // Puts the prefix back in front. In the key of "p-Xylene" the separator is found at 6 and is 7
    // long, so After is 13 of 15 characters: the last 2, "p-", precede the first 6, "Xylene".
    return Key.GetRight(Key.GetLength() - After) + Key.GetLeft(Separator);
}
