/*
 * Turns a collected pollutant record into text in the TAM language and has the language process
 * it. The name and units are checked first; then come the instances for a particulate's size
 * distribution points, the chemical that refers to them, and an execute block that looks the
 * chemical up by its id and adds it to the user list. That order matters, since later parts use
 * ids that earlier parts define. An undefined real is written as a question mark, while an
 * unspecified yes-or-no answer is left out altogether.
 */
#include "workbench/TAMGUI_AddPollutantGeneration.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/runtime/TAM_BracedText.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_StringStream.h"

namespace {

constexpr int NumInitialDistributionPoints = 5;

const char* const Quote = "\"";

void WriteThreeStateMember(HVStringStream& Text, const char* Member, long Value)
{
    // 2 writes nothing, so the instance does not mention the member at all; 1 gives "{member
    // Halogenated {true}}", and any other number, not just 0, gives false.
    if (Value == ThreeStateNotSpecified)
        return;
    Text << "{member " << Member << " {" << (Value == 1 ? "true" : "false") << "}} \n";
}

// The unit is written even when the value is undefined: an undefined LEL becomes {member LEL {?
// "ppm"}}. The unit goes in as it stands, which is why CheckPollutantTexts has to pass it first.
void WriteValueMember(HVStringStream& Text, const char* Member, double Value, const HVString& Unit)
{
    Text << "{member " << Member << " {" << FormatPollutantValue(Value) << " " << Quote << Unit << Quote << "}} \n";
}

void WritePlainValueMember(HVStringStream& Text, const char* Member, double Value)
{
    Text << "{member " << Member << " {" << FormatPollutantValue(Value) << "}} \n";
}

// Checks all twelve unit texts whatever the category, so a particulate is also refused for a
// boiling point unit that would not be written. A new unit field of the record needs an entry in
// this table.
void CheckPollutantTexts(const PollutantParametersType& P)
{
    TAMGUI_CheckBracedText(P.Name, "pollutant name");
    const struct
    {
        const HVString& Unit;
        const char* Field;
    } Units[] = {
        {P.HeatOfCombustionUnits, "heat of combustion unit"},
        {P.BoilingPointUnits, "boiling point unit"},
        {P.CriticalTemperatureUnits, "critical temperature unit"},
        {P.LiquidDensityUnits, "liquid density unit"},
        {P.HeatOfCondensationUnits, "heat of condensation unit"},
        {P.HenrysLawConstantUnits, "Henry's law constant unit"},
        {P.DiffusionCoefficientLiquidInWaterUnits, "unit of the diffusion coefficient in water"},
        {P.DiffusionCoefficientVaporInAirUnits, "unit of the diffusion coefficient in air"},
        {P.HeatCapacityUnits, "heat capacity unit"},
        {P.VaporPressureUnits, "vapor pressure unit"},
        {P.ApplicableTemperatureRangeUnits, "temperature range unit"},
        {P.SolidDensityUnits, "solid density unit"},
    };
    for (const auto& U : Units)
        TAMGUI_CheckBracedText(U.Unit, U.Field);
}

} // namespace

void ResetPollutantParameters(PollutantParametersType& P)
{
    const double Undefined = HVGetUndefinedDouble();
    P.Name = HVString();
    for (double* Real : {&P.MolecularWeight, &P.HeatOfCombustion, &P.BoilingPoint, &P.CriticalTemperature,
                         &P.AntoineA, &P.AntoineB, &P.AntoineC, &P.LiquidDensity, &P.HeatOfCondensation,
                         &P.RefractiveIndex, &P.HenrysLawConstant, &P.DiffusionCoefficientLiquidInWater,
                         &P.DiffusionCoefficientVaporInAir, &P.HeatCapacity, &P.LowerExplosiveLimit, &P.VaporPressure,
                         &P.ApplicableLowerTemperature, &P.ApplicableUpperTemperature, &P.SolidDensity})
        *Real = Undefined;
    // The phase shares this loop because its code for not specified is also 2; were either code
    // changed, the two would have to be set apart.
    for (long* Answer : {&P.Halogenated, &P.Sulfonated, &P.Aminated, &P.Polyelemental, &P.WaterSoluble,
                         &P.ParticlePhase})
        *Answer = ThreeStateNotSpecified;
    // Without the clearing, a second reset would leave ten points instead of five.
    P.ParticleSizeDistribution.Clear();
    ParticleSizeDistributionPairType Point;
    Point.AerodynamicDiameter = Undefined;
    Point.PercentMassAbove = Undefined;
    for (int Index = 0; Index < NumInitialDistributionPoints; Index++)
        P.ParticleSizeDistribution.Append(Point);
}

HVString FormatPollutantValue(double Value)
{
    // The limit itself still counts as defined: -1e100 gives "?", while -9.89e99 and ordinary
    // negatives such as a boiling point of -33 are formatted as reals.
    if (HVIsUndefinedDouble(Value) or Value < LowestDefinedPollutantValue)
        return "?";
    return TAMGUI_FormatExactReal(Value);
}

HVString MakeAddPollutantCommands(const PollutantParametersType& P, TAMGUI_ObjectIdSource& Ids)
{
    // Comes before the first id is drawn, so a refused record uses none up and leaves no partial
    // text.
    CheckPollutantTexts(P);
    const bool VOC = P.Category == 0;
    HVStringStream Text;
    HVString References;
    if (P.Category == 1)
    {
        for (HVReadOnlyIterator<ParticleSizeDistributionPairType> Point = P.ParticleSizeDistribution.GetReadOnlyIterator();
             Point.IsValid(); Point.Advance())
        {
            const HVString Id = Ids.MakeNewObjectId();
            Text << "{instance \n"
                 << "    massdistributionobject \n"
                 << "    " << Id << "\n"
                 << "    {member aerodynamicdiameter {" << TAMGUI_FormatExactReal(Point->AerodynamicDiameter) << " "
                 << Quote << "um" << Quote << "}} \n"
                 << "    {member percentmassabove {" << TAMGUI_FormatExactReal(Point->PercentMassAbove) << " "
                 << Quote << "percent" << Quote << "}} \n"
                 << "} \n"
                 << "\n";
            // Three points with ids a, b and c give "{a}{b}{c}", in list order. An empty list
            // leaves the text empty, and the chemical's member is then written with nothing
            // between its braces.
            References += "{" + Id + "}";
        }
    }

    const HVString ChemicalId = Ids.MakeNewObjectId();
    Text << "{instance \n"
         << "chemicalobject \n"
         << ChemicalId << "\n"
         << "{member name {" << TAMEscapeBracedText(P.Name) << "}} \n";
    if (P.Category == 1)
        Text << "{member particulatemassdistribution {" << References << "}} \n";
    if (VOC)
        Text << "{member SOX {false}} \n";
    const char* const Yes = VOC ? "true" : "false";
    const char* const No = VOC ? "false" : "true";
    Text << "{member Organic     {" << Yes << "}} \n"
         << "{member VOC         {" << Yes << "}} \n"
         << "{member EPA_VOC     {" << Yes << "}} \n"
         << "{member Particulate {" << No << "}} \n";
    if (VOC)
    {
        WriteValueMember(Text, "molecular_weight", P.MolecularWeight, "gram/gmmole");
        WriteValueMember(Text, "heat_of_combustion", P.HeatOfCombustion, P.HeatOfCombustionUnits);
        WriteValueMember(Text, "boiling_point", P.BoilingPoint, P.BoilingPointUnits);
        WriteValueMember(Text, "critical_temperature", P.CriticalTemperature, P.CriticalTemperatureUnits);
        WriteValueMember(Text, "liquid_density", P.LiquidDensity, P.LiquidDensityUnits);
        WriteValueMember(Text, "heat_of_condensation_at_BP", P.HeatOfCondensation, P.HeatOfCondensationUnits);
        WriteValueMember(Text, "Henrys_constant", P.HenrysLawConstant, P.HenrysLawConstantUnits);
        WriteValueMember(Text, "Diffusion_Coeff_Liquid_in_water", P.DiffusionCoefficientLiquidInWater,
                         P.DiffusionCoefficientLiquidInWaterUnits);
        WriteValueMember(Text, "Diffusion_Coeff_Vapor_in_air", P.DiffusionCoefficientVaporInAir,
                         P.DiffusionCoefficientVaporInAirUnits);
        WriteValueMember(Text, "heat_capacity", P.HeatCapacity, P.HeatCapacityUnits);
        WriteValueMember(Text, "vapor_pressure", P.VaporPressure, P.VaporPressureUnits);
        WriteValueMember(Text, "LEL", P.LowerExplosiveLimit, "ppm");
        WritePlainValueMember(Text, "antoine_A", P.AntoineA);
        WritePlainValueMember(Text, "antoine_B", P.AntoineB);
        WritePlainValueMember(Text, "antoine_C", P.AntoineC);
        WritePlainValueMember(Text, "refractive_index", P.RefractiveIndex);
        WriteValueMember(Text, "applicable_lower_temperature_range", P.ApplicableLowerTemperature,
                         P.ApplicableTemperatureRangeUnits);
        WriteValueMember(Text, "applicable_upper_temperature_range", P.ApplicableUpperTemperature,
                         P.ApplicableTemperatureRangeUnits);
        WriteThreeStateMember(Text, "Halogenated", P.Halogenated);
        WriteThreeStateMember(Text, "Sulfonated", P.Sulfonated);
        WriteThreeStateMember(Text, "Aminated", P.Aminated);
        WriteThreeStateMember(Text, "Polyelemental", P.Polyelemental);
        Text << "{member Phase {Gas}} \n";
    }
    else
    {
        // Unlike the three-state answers, the phase is written even when not specified: 1 gives
        // liquid, 0 solid, and 2 or any other number the undefined "?".
        Text << "{member Phase {" << (P.ParticlePhase == 1 ? "liquid" : P.ParticlePhase == 0 ? "solid" : "?")
             << "}} \n";
        WriteValueMember(Text, "solid_density", P.SolidDensity, P.SolidDensityUnits);
        WriteThreeStateMember(Text, "Water_Soluble", P.WaterSoluble);
    }
    // The first brace closes the chemical's instance. The execute block has to follow it, because
    // GetInstanceFromId looks up the id that the instance defines.
    Text << "} \n"
         << "\n"
         << "\n"
         << "{execute \n"
         << "    var NewChemical: ChemicalObject; \n"
         << "    NewChemical := Cast (ChemicalObject, GetInstanceFromId ('" << ChemicalId << "')); \n"
         << "    Library.AddChemicalToUserList (NewChemical); \n"
         << "} \n";
    return Text;
}

void GenerateAddPollutantCommands(const PollutantParametersType& Pollutant)
{
    TAMGUI_ObjectIdSource FreshIds;
    try
    {
        // The stream is made inside the try block, so a name or unit refused by the check gets the
        // added sentence too, just like an error from the processing.
        ProcessTAMCommandStream(MakeAddPollutantCommands(Pollutant, FreshIds), false);
    }
    catch (HVException& Error)
    {
        // The user never sees the generated commands: the error is placed by what they were to do.
        Error.AppendMessage("This error occurred while attempting to add the pollutant \"" + Pollutant.Name +
                            "\" to the user-defined chemical library.");
        // Rethrows the caught object itself, with its added text and its own derived type, so
        // handlers further out can still tell a language error from others.
        throw;
    }
}
