// Physical units: the dimension and scale behind the Float-with-units type, and the process-wide table of unit
// names and prefixes that the units database fills at start-up.
//
// A unit is a vector of signed 8-bit powers, one per base unit in database order, and a single-precision scale:
// a value in the unit times the scale gives the value in base units. Unit texts ("kg m / s^2", "square ft") are
// parsed with the language grammar and evaluated against the manager's tables; the units database is a text
// parsed the same way. The grammar belongs to the compiler, which installs its reader of these texts here
// (TAMSetUnitTextReader) when it loads the units database.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

class PhysicalUnit
{
public:
    // Dimensionless: one zero power per base unit the active manager knows now, scale 1, no name.
    PhysicalUnit();
    // The unit of a unit-operator text; a text that does not begin with a double quote is quoted first. The unit
    // is named by the (quoted) text. Syntax errors and unknown names raise TAMCompilerErrorException.
    explicit PhysicalUnit(const HVString& Text);
    PhysicalUnit(const PhysicalUnit& Other) = default;
    PhysicalUnit& operator=(const PhysicalUnit& Other) = default;
    virtual ~PhysicalUnit();

    // The name as stored: the unit text in double quotes, two double quotes alone for units made by arithmetic,
    // empty for units made by the database.
    const HVString& GetName() const { return UnitName; }
    // The name without its first and last character; asserts that there is something between them.
    HVString GetNameWithoutQuotes() const;
    // Text must begin and end with a double quote (asserted).
    void SetName(const HVString& Text);

    float GetScale() const { return Scale; }
    // The number of powers held (the base-unit count of the manager when the unit was made).
    int GetNumPowers() const { return Powers.GetLength(); }
    // The power of base unit Index; 0 for a base unit this unit was made without.
    int GetPower(int Index) const { return Index < Powers.GetLength() ? Powers[Index] : 0; }
    // A copy with the scale multiplied by Factor (a prefix, or the factor of a database conversion). A scale
    // beyond the single-precision range raises error 127 without a source position.
    PhysicalUnit GetScaled(double Factor) const;

    bool HasSameDimension(const PhysicalUnit& Other) const;
    bool IsDimensionless() const;
    // Same dimension, and scales within one part in 100,000 of their sum (reckoned in single precision).
    bool IsApproximatelyEqual(const PhysicalUnit& Other) const;

    // Unit arithmetic; results carry the two-quote name of computed units. A power driven outside -128..127,
    // or a scale beyond the single-precision range, raises error 127 without a source position.
    static PhysicalUnit Multiply(const PhysicalUnit& A, const PhysicalUnit& B);
    static PhysicalUnit Divide(const PhysicalUnit& A, const PhysicalUnit& B);
    static PhysicalUnit Power(const PhysicalUnit& A, signed char N);
    // Error 54 (no position) when a power is odd.
    static PhysicalUnit SquareRoot(const PhysicalUnit& A);
    // Error 55 (no position) when a power is not a multiple of three.
    static PhysicalUnit CubeRoot(const PhysicalUnit& A);

    // The dimension in base-unit names, in quotes: positive powers first, then negative ones, in base-unit
    // order, blank-separated, "^" and the power unless it is 1. The scale is not shown.
    HVString GetBaseUnitsText() const;

    // Temperatures convert as differences only: no unit is a temperature scale with an offset.
    bool IsTemperatureScaleUnit() const { return false; }
    // The scale of a unit with the powers of the database's temperature unit (asserted).
    float GetTemperatureScale() const;

private:
    friend class PhysicalUnitManager;

    PhysicalUnit(int NumPowers, float aScale, const HVString& aName);
    static float CheckedScale(double aScale);
    static PhysicalUnit MakeComputed(int NumPowers, double aScale);
    // Stores a computed power, refusing one outside the signed 8-bit range.
    void SetComputedPower(int Index, int Value);

    HVArray<signed char> Powers;
    float Scale = 1.0f;
    HVString UnitName;
};

// The tables of base units, unit names and prefixes. One manager serves the process (TAMGetPhysicalUnitManager);
// it is empty until TAMLoadUnitsDatabase fills it. Unit names and prefixes are case-sensitive.
class PhysicalUnitManager
{
public:
    PhysicalUnitManager();
    PhysicalUnitManager(const PhysicalUnitManager& Other) = default;
    PhysicalUnitManager& operator=(const PhysicalUnitManager& Other) = default;
    virtual ~PhysicalUnitManager();

    // The manager that unit texts and the database's statements are resolved against: the one loading a
    // database while it does so, otherwise the process manager.
    static PhysicalUnitManager& GetActive();

    int GetNumBaseUnits() const { return NumBaseUnits; }
    bool IsLoaded() const { return NumBaseUnits > 0; }
    // Both assert "Index < NumBaseUnits".
    HVString GetBaseUnitName(int Index) const;
    HVString GetMeasureName(int Index) const;
    // The base unit that measures "temperature"; dimensionless when the database has none.
    const PhysicalUnit& GetTemperatureUnit() const { return TemperatureUnit; }

    // The unit of a name: the named unit itself, or else a prefix followed by a unit name (one prefix only).
    // Error 33 at Line and Column when neither reading exists.
    void LookupUnit(const HVString& Name, PhysicalUnit& Unit, int Line = 0, int Column = 0) const;
    // The unit entered under exactly Name, without prefixes; false leaves Unit unchanged.
    bool FindUnit(const HVString& Name, PhysicalUnit& Unit) const { return Units.Lookup(Name, Unit); }
    bool FindPrefix(const HVString& Name, float& Factor) const { return Prefixes.Lookup(Name, Factor); }
    HVReadOnlyIterator<HVString> GetUnitNameIterator() const { return Units.GetKeyIterator(); }
    HVReadOnlyIterator<HVString> GetPrefixNameIterator() const { return Prefixes.GetKeyIterator(); }

    // Filling the tables, in the order the database gives them.
    // A base unit's names; it is entered as a unit by EnterBaseUnits.
    void AppendBaseUnit(const HVString& Name, const HVString& Measure);
    // Enters every base unit as a unit of power 1 and scale 1 (error 34, no position, for a name already taken)
    // and picks the temperature unit.
    void EnterBaseUnits();
    // Error 35 (no position) when the prefix is already defined.
    void AddPrefix(const HVString& Name, float Factor);
    // Enters Unit under Name, without its name text. Error 34 at Line and Column when the name is taken.
    void AddUnit(const HVString& Name, const PhysicalUnit& Unit, int Line, int Column);

    // Reads a units database text and fills this manager with it. The tables change only when the whole text
    // loads; any error leaves them as they were and raises TAMCompilerErrorException.
    void LoadDatabase(const HVString& Text);

private:
    int NumBaseUnits = 0;
    HVArray<HVString> BaseUnitNames;
    HVArray<HVString> MeasureNames;
    HVMap<HVString, PhysicalUnit> Units;
    HVMap<HVString, float> Prefixes;
    PhysicalUnit TemperatureUnit;
};

// The process's one manager.
PhysicalUnitManager& TAMGetPhysicalUnitManager();

// What reads unit texts and units database texts: the language grammar and the unit nodes of the compiler.
struct TAMUnitTextReader
{
    // Evaluates one unit text in double quotes into Unit, which is dimensionless on entry.
    void (*ReadUnitExpression)(const HVString& QuotedText, PhysicalUnit& Unit);
    // Evaluates a units database text; its statements fill the active manager.
    void (*ReadUnitsDatabase)(const HVString& Text);
};

// Installs the reader of unit texts. Reading a text before one is installed fails an assertion.
void TAMSetUnitTextReader(const TAMUnitTextReader& Reader);

// The factor that converts a value in unit From into unit To: -1 when their dimensions differ, -2 when From is
// not a unit text, -3 when To is not. Texts without double quotes are quoted first.
double TAMGetUnitConversionFactor(const HVString& From, const HVString& To);
