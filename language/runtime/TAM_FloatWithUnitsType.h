// The Float with units type: a single-precision number in a physical unit. The unit is part of the type, so the
// compiler checks dimensions and inserts the scale conversions; a value is the number in the type's own unit (5 in
// a kilometre type is 5 km). Conversions between units of one dimension multiply by the ratio of their scales and
// never add an offset; absolute Fahrenheit and Celsius readings are understood only when values are parsed from
// text, where they become Rankine and kelvin.
#pragma once

#include "language/runtime/TAM_PhysicalUnits.h"
#include "language/runtime/TAM_SimpleTypes.h"

class FloatWithUnitsTAMTypeClass : public FloatTAMTypeClass
{
public:
    explicit FloatWithUnitsTAMTypeClass(const PhysicalUnit& aUnit) : Unit(aUnit) {}

    const PhysicalUnit& GetUnit() const { return Unit; }

    // The dimension in base units, in quotes ("meter second^-1"); the unit's own text is not part of it.
    HVString GetName() const override;
    // Same powers, and scales within one part in 100,000.
    bool IsEqual(const TAMTypeReferenceBase* Other) const override;
    bool IsFloatWithUnitsType() const override { return true; }
    bool IsDimensionless() const override { return Unit.IsDimensionless(); }
    // A dimensionless unit, or one written in the program; a unit computed by unit arithmetic has no text to
    // write beside the number.
    bool CanPerformFormattedIO() const override;
    // Error 93 "Explict output units required." for a computed unit.
    void CheckFormattedIO() const override;
    // Writes the number followed by a blank and the unit's text; a dimensionless value is written as a plain
    // number in base units.
    void GenerateWrite(const HVString& Format) const override;
    // To Float: scaled when dimensionless, otherwise only on request and unchanged. To a unit of the same
    // dimension: multiplied by the ratio of the scales. To Any: unchanged.
    bool GenerateConversion(const TAMType& Target, int Explicit) const override;
    // The Float text, a blank and the unit's text in quotes.
    HVString FormatValue(const void* Value, const HVString& Format) const override;
    HVString FormatExactValue(const void* Value) const override;
    // A number followed by a unit text in quotes, converted to this type's unit: error 107 without a unit, 106
    // when the number is none or too small for a Float in either unit, 47 when the unit has another dimension,
    // 127 when it is too large for a Float in this unit, and the unit parser's errors.
    void ParseValue(const HVString& Text, void* Value) const override;

private:
    // Pushes the node that turns a value of this unit into one of Target's, wrapping the node of the value;
    // false (and nothing pushed) when the dimensions differ.
    bool GenerateConversionToUnit(const PhysicalUnit& Target) const;

    PhysicalUnit Unit;
};

class FloatWithUnitsTAMType : public TAMType
{
public:
    explicit FloatWithUnitsTAMType(const PhysicalUnit& Unit);
    // The unit of a unit text (quoted first when it does not begin with a double quote); the unit parser's
    // errors pass through.
    explicit FloatWithUnitsTAMType(const HVString& UnitText);
};
