/*
 * Represents a unit as a scale and one power for each base unit, calculates with such units and
 * keeps the tables in which unit and prefix names are looked up. Unit texts and the units database
 * are handed to a reader that must be installed beforehand. New units take their number of powers
 * from the active manager, which is the one being filled while a database loads and the global one
 * otherwise. Arithmetic checks scales and powers before they are narrowed to their stored types.
 */
#include "language/runtime/TAM_PhysicalUnits.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StringSubroutines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The powers are stored as signed char, and these are the limits of that type.
constexpr int MinPower = -128;
constexpr int MaxPower = 127;

// Bucket counts of the name tables.
constexpr int UnitBuckets = 751;
constexpr int PrefixBuckets = 101;

const char ComputedUnitName[] = "\"\"";

// The manager a database load is filling, while it runs.
PhysicalUnitManager* LoadingManager = nullptr;

[[noreturn]] void RaiseOutOfRange(const char* What)
{
    TAMRaiseCompilerError(127, TAMNoLine, TAMNoColumn, HVString("Overflow: physical unit ") + What);
}

bool IsQuote(char Ch) { return Ch == '"'; }

// Both functions are null until TAMSetUnitTextReader is called; building a unit from a text or
// loading a database before that fails the assertion below.
TAMUnitTextReader UnitTextReader = {nullptr, nullptr};

const TAMUnitTextReader& GetUnitTextReader()
{
    HVAssertText(UnitTextReader.ReadUnitExpression and UnitTextReader.ReadUnitsDatabase,
                 "a reader of unit texts is installed");
    return UnitTextReader;
}
}

void TAMSetUnitTextReader(const TAMUnitTextReader& Reader)
{
    UnitTextReader = Reader;
}

// ---- PhysicalUnit ------------------------------------------------------------------------------------------

PhysicalUnit::PhysicalUnit() : Powers(PhysicalUnitManager::GetActive().GetNumBaseUnits()) {}

PhysicalUnit::PhysicalUnit(const HVString& Text) : PhysicalUnit()
{
    // A text that does not begin with a quote gets a pair of them; one that does is taken as it
    // stands.
    const HVString Quoted = Text.GetLength() > 0 and IsQuote(Text.GetFirstChar()) ? Text : "\"" + Text + "\"";
    PhysicalUnit Evaluated;
    GetUnitTextReader().ReadUnitExpression(Quoted, Evaluated);
    // Just the powers and the scale are taken over; the name is the quoted text itself, whatever
    // name the evaluation gave.
    Powers = Evaluated.Powers;
    Scale = Evaluated.Scale;
    UnitName = Quoted;
}

PhysicalUnit::PhysicalUnit(int NumPowers, float aScale, const HVString& aName)
    : Powers(NumPowers), Scale(aScale), UnitName(aName)
{
}

PhysicalUnit::~PhysicalUnit() = default;

// Takes a double so that a result outside the single-precision range can still be recognised: 1e30
// times 1e10 is 1e40, above FLT_MAX, and raises the overflow error. The lower limit refuses 0 and
// denormal values as well.
float PhysicalUnit::CheckedScale(double aScale)
{
    // A scale that leaves the single-precision range would turn every value of the unit into infinity or zero.
    if (!std::isfinite(aScale) or std::fabs(aScale) > FLT_MAX or std::fabs(aScale) < FLT_MIN)
        RaiseOutOfRange("scale");
    return static_cast<float>(aScale);
}

// The powers are left to the caller, which enters them through SetComputedPower so that their
// range is checked.
PhysicalUnit PhysicalUnit::MakeComputed(int NumPowers, double aScale)
{
    return PhysicalUnit(NumPowers, CheckedScale(aScale), ComputedUnitName);
}

PhysicalUnit PhysicalUnit::GetScaled(double Factor) const
{
    PhysicalUnit Result(*this);
    Result.Scale = CheckedScale(double(Scale) * Factor);
    return Result;
}

// Value is an int so that the test comes before the narrowing: 100 + 100 raises the error instead
// of wrapping round to -56.
void PhysicalUnit::SetComputedPower(int Index, int Value)
{
    if (Value < MinPower or Value > MaxPower)
        RaiseOutOfRange("power");
    Powers[Index] = static_cast<signed char>(Value);
}

HVString PhysicalUnit::GetNameWithoutQuotes() const
{
    // A computed unit's name consists of two quotes with nothing between them, and a unit from the
    // tables has no name; both fail here.
    HVAssertText(UnitName.GetLength() > 2, "UnitName.GetLength() > 2");
    return UnitName(1, UnitName.GetLength() - 2);
}

void PhysicalUnit::SetName(const HVString& Text)
{
    // The length is tested because a lone quote would pass as both the first and the last
    // character.
    HVAssert(Text.GetLength() >= 2 and IsQuote(Text.GetFirstChar()) and IsQuote(Text.GetLastChar()));
    UnitName = Text;
}

bool PhysicalUnit::HasSameDimension(const PhysicalUnit& Other) const
{
    // Runs to the longer of the two, so that a power beyond the end of the shorter unit takes part
    // in the comparison.
    const int N = std::max(GetNumPowers(), Other.GetNumPowers());
    for (int i = 0; i < N; ++i)
        if (GetPower(i) != Other.GetPower(i))
            return false;
    return true;
}

bool PhysicalUnit::IsDimensionless() const
{
    for (int i = 0; i < GetNumPowers(); ++i)
        if (Powers[i] != 0)
            return false;
    return true;
}

bool PhysicalUnit::IsApproximatelyEqual(const PhysicalUnit& Other) const
{
    // The difference is judged relative to the sum of the scales: 1000 and 1000.01 give 0.000005
    // and count as equal, 1000 and 1000.1 give 0.00005 and do not.
    const float Difference = std::fabs(Scale - Other.Scale);
    return HasSameDimension(Other) and Difference / (Scale + Other.Scale) < 0.00001f;
}

PhysicalUnit PhysicalUnit::Multiply(const PhysicalUnit& A, const PhysicalUnit& B)
{
    const int N = std::max(A.GetNumPowers(), B.GetNumPowers());
    // The product is formed in double, where two single-precision scales cannot overflow, so
    // CheckedScale sees the true size.
    PhysicalUnit Result = MakeComputed(N, double(A.Scale) * double(B.Scale));
    for (int i = 0; i < N; ++i)
        Result.SetComputedPower(i, A.GetPower(i) + B.GetPower(i));
    return Result;
}

PhysicalUnit PhysicalUnit::Divide(const PhysicalUnit& A, const PhysicalUnit& B)
{
    const int N = std::max(A.GetNumPowers(), B.GetNumPowers());
    PhysicalUnit Result = MakeComputed(N, double(A.Scale) / double(B.Scale));
    for (int i = 0; i < N; ++i)
        Result.SetComputedPower(i, A.GetPower(i) - B.GetPower(i));
    return Result;
}

PhysicalUnit PhysicalUnit::Power(const PhysicalUnit& A, signed char N)
{
    PhysicalUnit Result = MakeComputed(A.GetNumPowers(), std::pow(double(A.Scale), int(N)));
    // A unit with power 2 raised to the 64th would need 128, one more than the limit, and raises
    // the overflow error.
    for (int i = 0; i < A.GetNumPowers(); ++i)
        Result.SetComputedPower(i, A.GetPower(i) * N);
    return Result;
}

PhysicalUnit PhysicalUnit::SquareRoot(const PhysicalUnit& A)
{
    // A half power cannot be stored, so an odd one raises error 54 before anything is computed.
    // The remainder of a negative odd power is -1, which the test for nonzero catches too.
    for (int i = 0; i < A.GetNumPowers(); ++i)
        if (A.GetPower(i) % 2 != 0)
            TAMRaiseCompilerError(54, TAMNoLine, TAMNoColumn);
    PhysicalUnit Result = MakeComputed(A.GetNumPowers(), std::sqrt(double(A.Scale)));
    for (int i = 0; i < A.GetNumPowers(); ++i)
        Result.SetComputedPower(i, A.GetPower(i) / 2);
    return Result;
}

PhysicalUnit PhysicalUnit::CubeRoot(const PhysicalUnit& A)
{
    PhysicalUnit Result = MakeComputed(A.GetNumPowers(), std::pow(double(A.Scale), 1.0 / 3.0));
    for (int i = 0; i < A.GetNumPowers(); ++i)
    {
        // A third reckoned in single precision lands just beside a whole number (3 x 0.33333334 is a little
        // over 1), so the whole number is the nearest one, not the next one up.
        const float Third = float(A.GetPower(i)) * (1.0f / 3.0f);
        const float Whole = std::round(Third);
        // A power that is no multiple of 3 misses the whole number by a third, far more than the
        // rounding error: 4 gives 1.333 and raises error 55, while -6 gives -2.
        if (std::fabs(Third - Whole) > 0.0001f)
            TAMRaiseCompilerError(55, TAMNoLine, TAMNoColumn);
        Result.SetComputedPower(i, int(Whole));
    }
    return Result;
}

HVString PhysicalUnit::GetBaseUnitsText() const
{
    const PhysicalUnitManager& Manager = PhysicalUnitManager::GetActive();
    HVString Text("\"");
    bool First = true;
    // Called once for the positive and once for the negative powers, so with base units m and s
    // the powers -2 of s and 1 of m give "m s^-2". First is shared by both calls, which puts the
    // space between the two groups as well.
    auto AppendPowers = [&](bool Positive) {
        for (int i = 0; i < GetNumPowers(); ++i)
        {
            const int P = Powers[i];
            if (P == 0 or (P > 0) != Positive)
                continue;
            if (!First)
                Text += ' ';
            First = false;
            Text += Manager.GetBaseUnitName(i);
            if (P != 1)
            {
                Text += '^';
                Text += HVToString(P, HVString());
            }
        }
    };
    AppendPowers(true);
    AppendPowers(false);
    Text += '"';
    return Text;
}

float PhysicalUnit::GetTemperatureScale() const
{
    // The scale is meaningful as a temperature factor just for a unit with the powers of the
    // manager's temperature unit.
    HVAssertText(HasSameDimension(PhysicalUnitManager::GetActive().GetTemperatureUnit()),
                 "BasePowersAreEqual (TemperatureUnit)");
    return Scale;
}

// ---- PhysicalUnitManager -------------------------------------------------------------------------------------

// The temperature unit starts without powers: a default unit would ask for the active manager, which may be the
// one under construction.
PhysicalUnitManager::PhysicalUnitManager()
    : Units(UnitBuckets), Prefixes(PrefixBuckets), TemperatureUnit(0, 1.0f, HVString())
{
}

PhysicalUnitManager::~PhysicalUnitManager() = default;

PhysicalUnitManager& PhysicalUnitManager::GetActive()
{
    // Statements of a database refer to units defined earlier in the same text, so during a load
    // the lookup must go to the manager being filled.
    return LoadingManager ? *LoadingManager : TAMGetPhysicalUnitManager();
}

HVString PhysicalUnitManager::GetBaseUnitName(int Index) const
{
    HVAssertText(Index < NumBaseUnits, "Index < NumBaseUnits");
    return BaseUnitNames[Index];
}

HVString PhysicalUnitManager::GetMeasureName(int Index) const
{
    HVAssertText(Index < NumBaseUnits, "Index < NumBaseUnits");
    return MeasureNames[Index];
}

void PhysicalUnitManager::LookupUnit(const HVString& Name, PhysicalUnit& Unit, int Line, int Column) const
{
    // A full name takes precedence, so a unit whose name happens to begin with a prefix is not
    // split.
    if (Units.Lookup(Name, Unit))
        return;
    for (auto Prefix = Prefixes.GetReadOnlyIterator(); Prefix.IsValid(); Prefix.Advance())
    {
        const HVString& PrefixName = Prefix->Key;
        // The prefix must be shorter than the name, so that something is left to look up as the
        // unit.
        if (PrefixName.GetLength() >= Name.GetLength() or !Name.StartsWith(PrefixName))
            continue;
        const HVString Rest = Name.GetRight(Name.GetLength() - PrefixName.GetLength());
        PhysicalUnit Found;
        // If the rest is no unit the search goes on with the other prefixes: with prefixes d and
        // da, dam fails as d + am but succeeds as da + m. The first split that works is taken, in
        // the order of the table.
        if (Units.Lookup(Rest, Found))
        {
            Unit = Found.GetScaled(Prefix->Value);
            return;
        }
    }
    TAMRaiseCompilerError(33, Line, Column, Name);
}

void PhysicalUnitManager::AppendBaseUnit(const HVString& Name, const HVString& Measure)
{
    // Only the names are recorded here. The unit itself is made by EnterBaseUnits, when the number
    // of base units, and with it the length of the powers, is known.
    BaseUnitNames.Resize(NumBaseUnits + 1);
    MeasureNames.Resize(NumBaseUnits + 1);
    BaseUnitNames[NumBaseUnits] = Name;
    MeasureNames[NumBaseUnits] = Measure;
    ++NumBaseUnits;
}

// To be called once, after the last AppendBaseUnit: a second call would find the names in the
// table and raise error 34. Of three base units the second gets power 1 at index 1.
void PhysicalUnitManager::EnterBaseUnits()
{
    for (int i = 0; i < NumBaseUnits; ++i)
    {
        if (Units.ContainsKey(BaseUnitNames[i]))
            TAMRaiseCompilerError(34, TAMNoLine, TAMNoColumn, BaseUnitNames[i]);
        PhysicalUnit Base(NumBaseUnits, 1.0f, HVString());
        Base.Powers[i] = 1;
        Units.Insert(BaseUnitNames[i], Base);
        if (MeasureNames[i].Compare("temperature", true) == 0)
            TemperatureUnit = Base;
    }
}

void PhysicalUnitManager::AddPrefix(const HVString& Name, float Factor)
{
    // Prefixes have a table of their own, so a prefix may share its name with a unit but not with
    // another prefix.
    if (Prefixes.ContainsKey(Name))
        TAMRaiseCompilerError(35, TAMNoLine, TAMNoColumn, Name);
    Prefixes.Insert(Name, Factor);
}

void PhysicalUnitManager::AddUnit(const HVString& Name, const PhysicalUnit& Unit, int Line, int Column)
{
    // Base units are in the same table, so a derived unit cannot take the name of one of them
    // either.
    if (Units.ContainsKey(Name))
        TAMRaiseCompilerError(34, Line, Column, Name);
    // Units of the table have no text of their own; a unit text names only the unit made from it.
    PhysicalUnit Entry(Unit);
    Entry.UnitName = HVString();
    Units.Insert(Name, Entry);
}

void PhysicalUnitManager::LoadDatabase(const HVString& Text)
{
    // The statements are resolved against a manager of their own, which replaces this one only once the whole
    // text has loaded.
    struct ActiveWhileLoading
    {
        // The previous value is kept so that a load started within another one gives the outer
        // manager back.
        explicit ActiveWhileLoading(PhysicalUnitManager& Loading) : Previous(LoadingManager)
        {
            LoadingManager = &Loading;
        }
        // Runs also when the reader throws, in which case the assignment at the end is skipped and
        // this manager keeps its old tables.
        ~ActiveWhileLoading() { LoadingManager = Previous; }
        PhysicalUnitManager* Previous;
    };
    const TAMUnitTextReader& Reader = GetUnitTextReader();
    // Declared outside the inner block so that it outlives the guard: the redirection has ended by
    // the time the tables are taken over.
    PhysicalUnitManager Loaded;
    {
        ActiveWhileLoading Active(Loaded);
        Reader.ReadUnitsDatabase(Text);
    }
    *this = Loaded;
}

PhysicalUnitManager& TAMGetPhysicalUnitManager()
{
    static PhysicalUnitManager Manager;
    return Manager;
}

// ---- The units dialog -------------------------------------------------------------------------------------------

double TAMGetUnitConversionFactor(const HVString& From, const HVString& To)
{
    // Each text is tried on its own so that the caller learns which one is wrong. The units dialog asks as the
    // user types, so a text that is not a unit is an answer, not an error worth a log entry.
    TAMTempErrorLoggerDisabler Quiet;
    // Turns an HVException into false and leaves Unit as it was; other exceptions pass through.
    auto Build = [](const HVString& Text, PhysicalUnit& Unit) {
        try
        {
            Unit = PhysicalUnit(Text);
            return true;
        }
        catch (const HVException&)
        {
            return false;
        }
    };
    PhysicalUnit FromUnit, ToUnit;
    // From is tried first, so the answer is -2 when both texts are wrong.
    if (!Build(From, FromUnit))
        return -2;
    if (!Build(To, ToUnit))
        return -3;
    if (!FromUnit.HasSameDimension(ToUnit))
        return -1;
    // A value in From times this factor is the value in To: with scales of 1000 and 1 the factor
    // is 1000.
    return double(FromUnit.GetScale()) / double(ToUnit.GetScale());
}
