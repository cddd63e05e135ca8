// A new chemical for the model's user-defined chemical library, as the add-pollutant wizard collects it and the
// import of control-technology data files reads it, and the command stream that creates it: a chemicalobject (with
// massdistributionobjects for a particulate's size distribution) and an execute block that adds it to the library's
// user list.
#pragma once

#include "workbench/TAMGUI_CommandStreamText.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

// One point of a particle size distribution.
struct ParticleSizeDistributionPairType
{
    double AerodynamicDiameter = 0.0;   // micrometres
    double PercentMassAbove = 0.0;      // percent of the mass in particles larger than the diameter
};

// Three-state answers: 0 no, 1 yes, 2 not specified.
constexpr long ThreeStateNotSpecified = 2;

// Reals below this stand for the undefined value: the data file writes them so.
constexpr double LowestDefinedPollutantValue = -9.89e99;

// One pollutant. Reals may hold the undefined value (HVGetUndefinedDouble); so does any real below
// LowestDefinedPollutantValue.
struct PollutantParametersType
{
    HVString Name;
    long Category = 0;   // 0 VOC, 1 particulate matter
    // VOC.
    double MolecularWeight = 0.0;
    double HeatOfCombustion = 0.0;
    HVString HeatOfCombustionUnits;
    double BoilingPoint = 0.0;
    HVString BoilingPointUnits;
    double CriticalTemperature = 0.0;
    HVString CriticalTemperatureUnits;
    double AntoineA = 0.0;
    double AntoineB = 0.0;
    double AntoineC = 0.0;
    double LiquidDensity = 0.0;
    HVString LiquidDensityUnits;
    double HeatOfCondensation = 0.0;
    HVString HeatOfCondensationUnits;
    double RefractiveIndex = 0.0;
    double HenrysLawConstant = 0.0;
    HVString HenrysLawConstantUnits;
    double DiffusionCoefficientLiquidInWater = 0.0;
    HVString DiffusionCoefficientLiquidInWaterUnits;
    double DiffusionCoefficientVaporInAir = 0.0;
    HVString DiffusionCoefficientVaporInAirUnits;
    double HeatCapacity = 0.0;
    HVString HeatCapacityUnits;
    double LowerExplosiveLimit = 0.0;   // ppm
    double VaporPressure = 0.0;         // at 293 K
    HVString VaporPressureUnits;
    double ApplicableLowerTemperature = 0.0;
    double ApplicableUpperTemperature = 0.0;
    HVString ApplicableTemperatureRangeUnits;
    long Halogenated = ThreeStateNotSpecified;
    long Sulfonated = ThreeStateNotSpecified;
    long Aminated = ThreeStateNotSpecified;
    long Polyelemental = ThreeStateNotSpecified;
    // Particulate matter.
    long WaterSoluble = ThreeStateNotSpecified;
    long ParticlePhase = 2;   // 0 solid, 1 liquid, 2 not specified
    double SolidDensity = 0.0;
    HVString SolidDensityUnits;
    HVList<ParticleSizeDistributionPairType> ParticleSizeDistribution;
};

// Empties the record for a new pollutant: no name, every real undefined, the three-state answers and the phase
// not specified, a distribution of five points with both values undefined. Units and category stay.
void ResetPollutantParameters(PollutantParametersType& Pollutant);

// "?" (the language's undefined value) for an undefined real or one below -9.89e99, otherwise the real's exact
// text.
HVString FormatPollutantValue(double Value);

// The command stream that adds the pollutant. Refuses (HVException) a name or unit text whose curly brackets do not
// pair up, before anything is written.
HVString MakeAddPollutantCommands(const PollutantParametersType& Pollutant, TAMGUI_ObjectIdSource& Ids);
// Makes the stream with fresh ids and has the language process it; its errors pass to the caller.
void GenerateAddPollutantCommands(const PollutantParametersType& Pollutant);
