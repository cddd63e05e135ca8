/*
 * Turns the text of a data file into checked records and hands them to a sink. The parser holds
 * one current character and at most one pushed-back token, and its typed reads go through
 * GetToken, so they share that state and the line count used in errors.
 * ReadControlTechnologyDataFile drives the rest: IsEndMarker looks for the end of a list, and the
 * record functions read their fields in file order. Each pollutant reaches the sink before the
 * next is read, because the case study's chemicals are looked up through that same sink.
 */
#include "workbench/TAMGUI_DataFileReader.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_StringSubroutines.h"

#include <cfloat>
#include <cmath>

namespace {

// The range of a real that may take any value.
constexpr double AnyRealMin = -9.9e199;
constexpr double AnyRealMax = 9.9e199;
// Every real of the file goes into a single-precision Float of the model, which holds no number larger than
// HVLOW_GetMaxFloat, and none other than 0 closer to 0 than its smallest.
constexpr double FloatSmallest = FLT_TRUE_MIN;

bool IsWhiteSpace(char Ch)
{
    return Ch == ' ' or Ch == '\t' or Ch == '\n' or Ch == '\r' or Ch == '\v' or Ch == '\f';
}

bool StartsNumber(char Ch)
{
    return HVLOW_IsDigit(Ch) or Ch == '+' or Ch == '-' or Ch == '.';
}

// The character as the message shows it: itself when it can be printed, else its code.
HVString DescribeCharacter(char Ch)
{
    if (HVLOW_IsPrintable(Ch))
        return HVString(Ch);
    HVStringStream Text;
    // The cast through unsigned char keeps bytes above 127 positive where char is signed: byte
    // 0xE9 is shown as code 233, not -23.
    Text << "with code " << static_cast<int>(static_cast<unsigned char>(Ch));
    return Text;
}

// The text with each line end, whether a line feed, a carriage return and a line feed, or a carriage return
// alone, made one line feed.
HVString WithLineFeedLineEnds(const HVString& Text)
{
    if (Text.FindIndexOfFirstOccurence('\r') < 0)
        return Text;
    HVString Result(Text.GetLength());
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        // In a pair the carriage return is dropped and the line feed is copied on the next round;
        // a lone one is replaced. So a, CR, LF, b, CR becomes a, LF, b, LF. Line ends inside
        // quoted strings change too.
        if (Text[i] != '\r')
            Result.Append(Text[i], 1);
        else if (i + 1 == Text.GetLength() or Text[i + 1] != '\n')
            Result.Append('\n', 1);
    }
    return Result;
}

void SetFixedPollutantUnits(PollutantParametersType& P)
{
    P.HeatOfCombustionUnits = "BTU/ft^3";
    P.BoilingPointUnits = "K";
    P.CriticalTemperatureUnits = "K";
    P.ApplicableTemperatureRangeUnits = "K";
    P.LiquidDensityUnits = "lb/ft^3";
    P.HeatOfCondensationUnits = "BTU/lb";
    P.HenrysLawConstantUnits = "gmmole/l atm";
    P.DiffusionCoefficientLiquidInWaterUnits = "cm^2/sec";
    P.DiffusionCoefficientVaporInAirUnits = "cm^2/sec";
    P.HeatCapacityUnits = "BTU/lb-R";
    P.VaporPressureUnits = "psi";
    P.SolidDensityUnits = "lb/ft^3";
}

} // namespace

// ---- Tokens ------------------------------------------------------------------------------------------------------

TAMGUI_Wizards_InputFileParser::TAMGUI_Wizards_InputFileParser(const HVFileName& aFileName)
    : TAMGUI_Wizards_InputFileParser(HVReadFileContents(aFileName), aFileName)
{
}

TAMGUI_Wizards_InputFileParser::TAMGUI_Wizards_InputFileParser(const HVString& aText, const HVFileName& aFileName)
    : FileName(aFileName), Text(WithLineFeedLineEnds(aText)), Length(Text.GetLength())
{
    // Position starts at -1, so this first step lands on character 0. An empty text sets AtEnd
    // here without an error; the first GetToken then reports the end of the file.
    Advance();
}

void TAMGUI_Wizards_InputFileParser::Advance()
{
    RequireCharacter();
    if (Position >= 0 and Current == '\n')
        Line++;
    Position++;
    AtEnd = Position >= Length;
    Current = AtEnd ? '\0' : Text[static_cast<int>(Position)];
}

void TAMGUI_Wizards_InputFileParser::SkipWhiteSpaceAndComments()
{
    while (not AtEnd)
    {
        if (IsWhiteSpace(Current))
            Advance();
        else if (Current == '#')
        {
            // Stops on the line feed, which the outer loop then skips as white space. A '#' right
            // after a word or number also starts a comment, since it ends that token.
            while (not AtEnd and Current != '\n')
                Advance();
        }
        else
            return;
    }
}

// Expects Current to be the opening quote. Line breaks belong to the value, so a missing closing
// quote lets the string run on to the next quote or to the end of the file.
HVString TAMGUI_Wizards_InputFileParser::ReadQuotedString()
{
    HVString Value;
    Advance();
    for (;;)
    {
        RequireCharacter();
        if (Current == '"')
            break;
        if (Current != '{')
        {
            Value += Current;
            Advance();
            continue;
        }
        Advance();
        RequireCharacter();
        const char Escaped = Current;
        // After one of these four characters the closing bracket is required: {n} gives a line
        // feed, but {no} is an error. For {x} only the bracket is added and Current stays on x, so
        // the loop reads the rest as ordinary characters and the value keeps {x}.
        if (Escaped == 'n' or Escaped == '"' or Escaped == '{' or Escaped == '}')
        {
            Advance();
            if (AtEnd or Current != '}')
                RaiseError("Closing curley bracket } expected.");
            Value += Escaped == 'n' ? '\n' : Escaped;
            Advance();
        }
        else
            Value += '{';   // the character after it is read as it is
    }
    Advance();
    return Value;
}

void TAMGUI_Wizards_InputFileParser::RequireCharacter() const
{
    if (AtEnd)
        RaiseError("Unexpected end of file");
}

HVString TAMGUI_Wizards_InputFileParser::ReadWhile(bool (*Belongs)(char Ch))
{
    const long Start = Position;
    while (not AtEnd and Belongs(Current))
        Advance();
    return HVString(Text.GetChars() + Start, static_cast<int>(Position - Start));
}

HVString TAMGUI_Wizards_InputFileParser::GetToken()
{
    if (HasPushedBackToken)
    {
        HasPushedBackToken = false;
        // The quoted flag has to come back with the token, or a quoted "END" that was pushed back
        // would look like the end marker on the second reading.
        TokenQuoted = PushedBackTokenQuoted;
        return PushedBackToken;
    }
    SkipWhiteSpaceAndComments();
    RequireCharacter();
    TokenQuoted = Current == '"';
    if (TokenQuoted)
        return ReadQuotedString();
    if (HVLOW_IsIdentifierStartChar(Current))
        return ReadWhile(&HVLOW_IsIdentifierChar);
    if (StartsNumber(Current))
        return ReadWhile(&HVLOW_IsNumberChar);
    RaiseError("Unrecognized character " + DescribeCharacter(Current));
}

void TAMGUI_Wizards_InputFileParser::ExpectEndOfFile()
{
    // The test below looks only at the characters from Position on, so a token still held would go
    // unnoticed. After a list's END nothing is held, because IsEndMarker pushes back only tokens
    // that are not the marker.
    HVAssertText(not HasPushedBackToken, "not HasPushedBackToken");
    SkipWhiteSpaceAndComments();
    if (not AtEnd)
        RaiseError("Unexpected text after the end of the control-stream record: only white space and comments may "
                    "follow its final END");
}

void TAMGUI_Wizards_InputFileParser::PushBackToken(const HVString& Token, bool Quoted)
{
    PushedBackToken = Token;
    PushedBackTokenQuoted = Quoted;
    HasPushedBackToken = true;
}

// A list that lacks its END makes GetToken raise the end-of-file error, so the loops that call
// this cannot run on past the text.
bool TAMGUI_Wizards_InputFileParser::IsEndMarker()
{
    const HVString Token = GetToken();
    if (not TokenQuoted and Token.Compare("END", true) == 0)
        return true;
    PushBackToken(Token, TokenQuoted);
    return false;
}

// For steps whose errors do not know the line. GetToken and RaiseError already add it, so wrapping
// them would put the place into the message twice. The bare throw passes on the same exception
// object with its own type.
template <class StepType>
auto TAMGUI_Wizards_InputFileParser::WithErrorContext(StepType Step) const -> decltype(Step())
{
    try
    {
        return Step();
    }
    catch (HVException& E)
    {
        E.AppendMessage(GetErrorContext());
        throw;
    }
}

long TAMGUI_Wizards_InputFileParser::ReadInteger(long Min, long Max)
{
    const HVString Token = GetToken();
    const long Value = WithErrorContext([&Token] { return HVTextToLong(Token, 10); });
    if (Value < Min or Value > Max)
    {
        HVStringStream Message;
        Message << "The integer " << Value << " is out of range.  The value must be between " << Min << " and "
                << Max;
        RaiseError(Message);
    }
    return Value;
}

double TAMGUI_Wizards_InputFileParser::ReadReal(double Min, double Max)
{
    const HVString Token = GetToken();
    const double Value = WithErrorContext([&Token] { return HVTextToDouble(Token); });
    // Written as a negated test so that a value that is not a number, for which both comparisons
    // are false, is refused as well.
    if (not (Value >= Min and Value <= Max))
        RaiseError(DescribeRealOutOfRange(Value, Min, Max));
    // Such a value would become 0 in single precision: 1e-50 is refused, while 0 itself passes.
    if (Value != 0 and std::fabs(Value) < FloatSmallest)
    {
        HVStringStream Message;
        Message << "The floating point value " << Value << " is out of range.  A value other than 0 must be at least "
                << FloatSmallest << " in size";
        RaiseError(Message);
    }
    return Value;
}

HVString TAMGUI_Wizards_InputFileParser::DescribeRealOutOfRange(double Value, double Min, double Max)
{
    HVStringStream Message;
    Message << "The floating point value " << Value << " is out of range.  The value must be between " << Min
            << " and " << Max;
    return Message;
}

HVString TAMGUI_Wizards_InputFileParser::ReadCheckedString(void (*Check)(const HVString& Text,
                                                                         const HVString& FieldName),
                                                           const HVString& FieldName)
{
    const HVString Text = GetToken();
    WithErrorContext([&] { Check(Text, FieldName); });
    return Text;
}

// After a token the reader stands on the next character, at most the line feed ending that line,
// so the line named is the one where the token ended.
HVString TAMGUI_Wizards_InputFileParser::GetErrorContext() const
{
    HVStringStream Context;
    Context << "This error occurred at line " << Line << " of file " << FileName.GetAbsoluteName();
    return Context;
}

void TAMGUI_Wizards_InputFileParser::RaiseError(const HVString& Message) const
{
    throw HVException("Error reading file", Message + "\n\n" + GetErrorContext(), "TAMGUI_Wizards_InputFileParser",
                      __LINE__);
}

// ---- Records -----------------------------------------------------------------------------------------------------

TAMGUI_DataFileRecordSink::~TAMGUI_DataFileRecordSink() = default;

namespace {

// A real of any value that the model can take.
double ReadAnyReal(TAMGUI_Wizards_InputFileParser& Parser)
{
    return Parser.ReadReal(-HVLOW_GetMaxFloat(), HVLOW_GetMaxFloat());
}

// A pollutant's property: a real that the model can take, or one below LowestDefinedPollutantValue (within the
// range of any value), which leaves the property undefined.
double ReadPollutantProperty(TAMGUI_Wizards_InputFileParser& Parser)
{
    const double Value = Parser.ReadReal(AnyRealMin, AnyRealMax);
    // With the limit at -9.89e99, as the header gives it, -1e100 is accepted as undefined, while
    // -1e50 and 1e50 lie above the limit but do not fit a Float and are refused.
    if (Value >= LowestDefinedPollutantValue and std::fabs(Value) > HVLOW_GetMaxFloat())
    {
        HVStringStream Message;
        Message << TAMGUI_Wizards_InputFileParser::DescribeRealOutOfRange(Value, -HVLOW_GetMaxFloat(), HVLOW_GetMaxFloat())
                << ", or below " << LowestDefinedPollutantValue << " for an undefined value";
        Parser.RaiseError(Message);
    }
    return Value;
}

} // namespace

// Fields are known by position alone. A category 0 record is the name, the 0, eighteen reals and
// four integers, with no END of its own; a category 1 record closes with the END of its particle
// sizes.
PollutantParametersType ReadPollutantRecord(TAMGUI_Wizards_InputFileParser& Parser)
{
    PollutantParametersType P;
    ResetPollutantParameters(P);
    P.ParticleSizeDistribution.Clear();
    SetFixedPollutantUnits(P);
    P.Name = Parser.ReadCheckedString(&TAMGUI_CheckBracedText, "pollutant name");
    P.Category = Parser.ReadInteger(0, 1);
    if (P.Category == 0)
    {
        // The order of these pointers is the order of the numbers in the file; swapping two would
        // store values in the wrong fields without an error.
        for (double* Property :
             {&P.MolecularWeight, &P.HeatOfCombustion, &P.BoilingPoint, &P.CriticalTemperature, &P.AntoineA,
              &P.AntoineB, &P.AntoineC, &P.LiquidDensity, &P.HeatOfCondensation, &P.RefractiveIndex,
              &P.HenrysLawConstant, &P.DiffusionCoefficientLiquidInWater, &P.DiffusionCoefficientVaporInAir,
              &P.HeatCapacity, &P.LowerExplosiveLimit, &P.VaporPressure, &P.ApplicableLowerTemperature,
              &P.ApplicableUpperTemperature})
            *Property = ReadPollutantProperty(Parser);
        for (long* Composition : {&P.Halogenated, &P.Sulfonated, &P.Aminated, &P.Polyelemental})
            *Composition = Parser.ReadInteger(0, 2);
    }
    else
    {
        P.WaterSoluble = Parser.ReadInteger(0, 2);
        P.ParticlePhase = Parser.ReadInteger(0, 1);
        P.SolidDensity = ReadPollutantProperty(Parser);
        // This END belongs to the particle sizes, and a list without points is accepted. After the
        // last chemical a second END must follow to close the list of chemicals.
        while (not Parser.IsEndMarker())
        {
            ParticleSizeDistributionPairType Point;
            Point.AerodynamicDiameter = ReadAnyReal(Parser);
            Point.PercentMassAbove = Parser.ReadReal(0, 100);
            P.ParticleSizeDistribution.Append(Point);
        }
    }
    return P;
}

CaseStudyParametersType ReadControlStreamRecord(TAMGUI_Wizards_InputFileParser& Parser,
                                                TAMGUI_DataFileRecordSink& Chemicals)
{
    CaseStudyParametersType C;
    C.CaseStudyTitle = Parser.ReadCheckedString(&TAMGUI_CheckBracedText, "case study title");
    // 8784 is 366 times 24, the hours of a leap year.
    C.HoursOfOperationPerYear = Parser.ReadReal(0, 8784);
    C.DutyCycle = Parser.ReadInteger(0, 2);
    C.StreamType = Parser.ReadInteger(0, 1);
    C.DesiredPollutantReductionInPerCent = Parser.ReadReal(0, 100);
    C.Temperature = ReadAnyReal(Parser);
    C.TemperatureUnits = "K";
    C.Pressure = ReadAnyReal(Parser);
    C.PressureUnits = "atm";
    C.VolumetricFlowRate = ReadAnyReal(Parser);
    C.VolumetricFlowRateUnits = "ft^3/min";
    C.VolumetricFlowRateConditions = Parser.ReadInteger(0, 1);
    C.ParticulateMatterInStream = Parser.ReadInteger(0, 2);
    C.OxygenContentInPercent = Parser.ReadReal(0, 100);
    C.MoistureContentByVolumeInPercent = Parser.ReadReal(0, 100);
    for (long* Answer : {&C.StreamHasAcidGases, &C.StreamHasAlkalis, &C.StreamHasFluorides, &C.StreamHasMineralAcids,
                         &C.StreamIsCorrosive, &C.StreamHasMetal, &C.StreamHasCondensableMetal})
        *Answer = Parser.ReadInteger(0, 2);
    C.DustType = Parser.ReadInteger(0, DustTypeNames.GetCount() - 1);
    C.PercentInterestRate = Parser.ReadReal(0, 100);
    C.CostYear = Parser.ReadInteger(1900, 2100);
    C.CostMonthOrQuarter = Parser.ReadCheckedString(&TAMGUI_CheckQuotedText, "cost month or quarter");
    for (double* Cost : {&C.OperatingLaborCost, &C.MaintenanceLaborCost, &C.ElectricityCost, &C.CoolingWaterPrice,
                         &C.WasteWaterDisposalCost, &C.SteamPrice, &C.DustDisposal, &C.NaturalGasCost})
        *Cost = ReadAnyReal(Parser);
    // StreamType has to be read before this: type 0 allows 0 to 3, type 1 allows 0 to 2.
    C.PollutantConcentrationSpecificationMethod = Parser.ReadInteger(0, C.StreamType == 0 ? 3 : 2);
    C.STPMassConcentrationUnits = "pounds/ft^3";
    C.ActualMassConcentrationUnits = "pounds/ft^3";
    C.MassFlowRateUnits = "pounds/hour";
    HVList<PollutantFlowPairType>& Pollutants = C.GetPollutantFlows();
    while (not Parser.IsEndMarker())
    {
        PollutantFlowPairType Pair;
        Pair.ChemicalName = Parser.ReadCheckedString(&TAMGUI_CheckQuotedText, "chemical name");
        // Asked before the value is read, so that the error names the line of the chemical name.
        // The text check has to come first, because a sink may write the name between quotes in a
        // code fragment, as ModelRecordSink does.
        if (not Chemicals.HasChemical(Pair.ChemicalName))
            Parser.RaiseError("Unknown chemical \"" + Pair.ChemicalName +
                              "\": the model's chemical libraries have no chemical of this name");
        Pair.Value = ReadAnyReal(Parser);
        Pollutants.Append(Pair);
    }
    return C;
}

void ReadControlTechnologyDataFile(TAMGUI_Wizards_InputFileParser& Parser, TAMGUI_DataFileRecordSink& Sink)
{
    while (not Parser.IsEndMarker())
        Sink.AddPollutant(ReadPollutantRecord(Parser));
    const CaseStudyParametersType CaseStudy = ReadControlStreamRecord(Parser, Sink);
    // Trailing text is refused before the case study is built, so such a file adds no case study;
    // the chemicals already passed to AddPollutant are not taken back.
    Parser.ExpectEndOfFile();
    Sink.BuildCaseStudy(CaseStudy);
}
