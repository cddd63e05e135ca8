#include "language/runtime/TAM_FloatWithUnitsType.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"

#include <memory>

namespace
{
const FloatWithUnitsTAMTypeClass& GetFloatWithUnits(const TAMTypeReferenceBase* Ref)
{
    const auto* Type = dynamic_cast<const FloatWithUnitsTAMTypeClass*>(Ref);
    HVAssertText(Type, "IsFloatWithUnitsType ()");
    return *Type;
}

// Absolute temperature readings that the units database has no unit for: the scale's zero lies elsewhere, so
// the reading is moved onto the absolute scale of the same degree size.
struct AbsoluteTemperatureScale
{
    const char* ReadingUnit;
    double Offset;
    const char* AbsoluteUnit;
};
const AbsoluteTemperatureScale AbsoluteTemperatureScales[] = {
    {"\"F\"", 459.67, "\"R\""},
    {"\"C\"", 273.15, "\"K\""},
};
}

// ---- The type class ----------------------------------------------------------------------------------------------

HVString FloatWithUnitsTAMTypeClass::GetName() const
{
    return Unit.GetBaseUnitsText();
}

bool FloatWithUnitsTAMTypeClass::IsEqual(const TAMTypeReferenceBase* Other) const
{
    return Unit.IsApproximatelyEqual(GetFloatWithUnits(Other).Unit);
}

bool FloatWithUnitsTAMTypeClass::CanPerformFormattedIO() const
{
    HVAssertText(Unit.GetName().GetLength() > 1, "UnitName.GetLength() > 1");
    return Unit.IsDimensionless() or Unit.GetName().GetLength() > 2;
}

void FloatWithUnitsTAMTypeClass::CheckFormattedIO() const
{
    if (!CanPerformFormattedIO())
        TAMRaiseCompilerError(93, TAMNoLine, TAMNoColumn);
}

void FloatWithUnitsTAMTypeClass::GenerateWrite(const HVString& Format) const
{
    if (Unit.IsDimensionless())
    {
        GenerateConversion(FloatTAMType, 1);
        FloatTAMTypeClass::GenerateWrite(Format);
        return;
    }
    const long Mark = EXENodeStack.GetMark();
    FloatTAMTypeClass::GenerateWrite(Format);
    EXENodeStack.Push(new StringConstantEXENode(" " + Unit.GetNameWithoutQuotes()));
    EXENodeStack.Push(new StringWriteEXENode);
    EXENodeStack.Push(new SequenceEXENode(EXENodeStack.GetNumAboveMark(Mark)));
}

bool FloatWithUnitsTAMTypeClass::GenerateConversionToUnit(const PhysicalUnit& Target) const
{
    if (!Unit.HasSameDimension(Target))
        return false;
    // Pushed even for a factor of 1, so that every conversion between units shows in the code.
    EXENodeStack.Push(new MultiplyByFloatConstantEXENode(Unit.GetScale() / Target.GetScale()));
    return true;
}

bool FloatWithUnitsTAMTypeClass::GenerateConversion(const TAMType& Target, int Explicit) const
{
    if (Target == FloatTAMType)
    {
        if (!Unit.IsDimensionless())
            return Explicit != 0;
        EXENodeStack.Push(new MultiplyByFloatConstantEXENode(Unit.GetScale()));
        return true;
    }
    if (Target.IsFloatWithUnitsType())
        return GenerateConversionToUnit(Target.GetPhysicalUnit());
    return Target == AnyTAMType;
}

HVString FloatWithUnitsTAMTypeClass::FormatValue(const void* Value, const HVString& Format) const
{
    return FloatTAMTypeClass::FormatValue(Value, Format) + " " + Unit.GetName();
}

HVString FloatWithUnitsTAMTypeClass::FormatExactValue(const void* Value) const
{
    return FloatTAMTypeClass::FormatExactValue(Value) + " " + Unit.GetName();
}

void FloatWithUnitsTAMTypeClass::ParseValue(const HVString& Text, void* Value) const
{
    const int Quote = Text.FindIndexOfFirstOccurence('"');
    if (Quote == HV_NoMatch or Quote == 0)
        TAMRaiseCompilerError(107, TAMNoLine, TAMNoColumn, Unit.GetName());
    float Number = 0;
    FloatTAMTypeClass::ParseValue(Text.GetLeft(Quote), &Number);

    HVString UnitText = Text.GetRight(Text.GetLength() - Quote).Strip(3, ' ');
    for (const AbsoluteTemperatureScale& Scale : AbsoluteTemperatureScales)
        if (UnitText == Scale.ReadingUnit)
        {
            Number = static_cast<float>(Number + Scale.Offset);
            UnitText = Scale.AbsoluteUnit;
            break;
        }
    const FloatWithUnitsTAMType ReadType(UnitText);
    const FloatWithUnitsTAMTypeClass& Read = GetFloatWithUnits(ReadType.GetTypeClass());

    // The conversion is the one the compiler would make, run once on the value stack.
    const EXENodeStackScope Conversion;
    TAMByte* const StackTop = SP;
    const auto RestoreStackOnFailure = HVOnUnwinding([StackTop] { TAMSetSP(StackTop); });
    EXENodeStack.Push(new FloatConstantEXENode(Number));
    if (!Read.GenerateConversionToUnit(Unit))
        TAMRaiseCompilerError(47, TAMNoLine, TAMNoColumn, ReadType.GetName(), GetName());
    EXENodeStack.GetFromTop(0)->Execute();
    const float Converted = TAMPop<float>();
    // A number that a Float holds in the unit read may be too small for one in this unit, where it would become 0
    // (one too large is the conversion's own overflow error).
    if (Number != 0 and Converted == 0)
        TAMRaiseCompilerError(106, TAMNoLine, TAMNoColumn);
    TAMWriteAt(Value, Converted);
}

// ---- Handles -----------------------------------------------------------------------------------------------------

FloatWithUnitsTAMType::FloatWithUnitsTAMType(const PhysicalUnit& Unit)
    : TAMType(new FloatWithUnitsTAMTypeClass(Unit))
{
}

FloatWithUnitsTAMType::FloatWithUnitsTAMType(const HVString& UnitText)
    : FloatWithUnitsTAMType(PhysicalUnit(UnitText))
{
}

// ---- Unit arithmetic of numeric types ----------------------------------------------------------------------------

const PhysicalUnit& TAMType::GetPhysicalUnit() const
{
    return GetFloatWithUnits(Ref).GetUnit();
}

namespace
{
// The type of a product or quotient of numeric values: Combine gives the unit of two units; a plain number leaves
// the other operand's unit as it is, raised to PlainLeftPower when the plain number is on the left.
TAMType GetCombinedType(const TAMType& Left, const TAMType& Right,
                        PhysicalUnit (*Combine)(const PhysicalUnit&, const PhysicalUnit&), signed char PlainLeftPower)
{
    HVAssertText(Left.IsNumericType(), "Ref->IsNumericType ()");
    HVAssertText(Right.IsNumericType(), "aType.Ref->IsNumericType ()");
    if (!Left.IsFloatWithUnitsType() and !Right.IsFloatWithUnitsType())
    {
        HVAssertText(Left == Right, "*this == aType");
        return Right;
    }
    if (!Right.IsFloatWithUnitsType())
        return Left;
    if (!Left.IsFloatWithUnitsType() and PlainLeftPower == 1)
        return Right;
    if (!Left.IsFloatWithUnitsType())
        return FloatWithUnitsTAMType(PhysicalUnit::Power(Right.GetPhysicalUnit(), PlainLeftPower));
    return FloatWithUnitsTAMType(Combine(Left.GetPhysicalUnit(), Right.GetPhysicalUnit()));
}
}

TAMType TAMType::GetProductType(const TAMType& aType) const
{
    return GetCombinedType(*this, aType, PhysicalUnit::Multiply, 1);
}

TAMType TAMType::GetQuotientType(const TAMType& aType) const
{
    return GetCombinedType(*this, aType, PhysicalUnit::Divide, -1);
}

TAMType TAMType::GetPowerType(signed char Power) const
{
    HVAssertText(Ref->IsNumericType(), "Ref->IsNumericType ()");
    if (!IsFloatWithUnitsType())
        return *this;
    return FloatWithUnitsTAMType(PhysicalUnit::Power(GetPhysicalUnit(), Power));
}

TAMType TAMType::GetSquareRootType() const
{
    HVAssertText(Ref->IsNumericType(), "Ref->IsNumericType ()");
    if (!IsFloatWithUnitsType())
        return *this;
    return FloatWithUnitsTAMType(PhysicalUnit::SquareRoot(GetPhysicalUnit()));
}

TAMType TAMType::GetCubeRootType() const
{
    HVAssertText(Ref->IsNumericType(), "Ref->IsNumericType ()");
    if (!IsFloatWithUnitsType())
        return *this;
    return FloatWithUnitsTAMType(PhysicalUnit::CubeRoot(GetPhysicalUnit()));
}
