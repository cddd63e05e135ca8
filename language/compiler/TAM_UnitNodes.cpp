#include "language/compiler/TAM_UnitNodes.h"

#include "language/compiler/TAM_LeafASTNodes.h"
#include "language/compiler/TAM_YAC.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_FloatWithUnitsType.h"
#include "language/runtime/TAM_PhysicalUnits.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StreamSource.h"

#include <memory>

namespace
{
// The unit a child evaluates to, starting from a dimensionless unit. A unit text nests one level per operator,
// so the walk is bounded.
PhysicalUnit EvaluateChild(ASTNode* Child)
{
    const ASTWalkLevel Level(*Child);
    PhysicalUnit Unit;
    Child->EvaluateUnits(Unit);
    return Unit;
}

// The unit's text as the program writes it, in double quotes. The span of a value's unit reaches over the closing
// quote, that of a type's unit stops before it; a unit without an expression (empty quotes) has no text.
HVString QuotedUnitText(const ASTNode* Expression, const TAMCompileContext& Context)
{
    HVString Text = Expression ? Expression->GetSourceText(Context) : HVString();
    if (Text.GetLength() > 0 and Text.GetLastChar() == '"')
        Text = Text.GetLeft(Text.GetLength() - 1);
    return "\"" + Text + "\"";
}
}

// ---- Reading unit texts --------------------------------------------------------------------------------------

namespace
{
void ReadUnitExpression(const HVString& QuotedText, PhysicalUnit& Unit)
{
    std::unique_ptr<ASTNode> Tree(YaccParser(QuotedText).ParseUnitExpression());
    Tree->EvaluateUnits(Unit);
}

void ReadUnitsDatabase(const HVString& Text)
{
    std::unique_ptr<ASTNode> Tree(YaccParser(Text).ParseUnitsDatabase());
    PhysicalUnit Scratch;
    Tree->EvaluateUnits(Scratch);
}
}

void TAMInstallUnitTextReader()
{
    TAMSetUnitTextReader({&ReadUnitExpression, &ReadUnitsDatabase});
}

void TAMLoadUnitsDatabase()
{
    TAMInstallUnitTextReader();
    PhysicalUnitManager& Manager = TAMGetPhysicalUnitManager();
    if (!Manager.IsLoaded())
        Manager.LoadDatabase(HVLoadResourceText(TAMUnitsDatabaseResourceName, HVString()));
}

// ---- Unit operators and unit expressions ---------------------------------------------------------------------

UnitOpASTNode::~UnitOpASTNode() = default;

void UnitOpASTNode::EvaluateUnits(PhysicalUnit& Unit)
{
    if (GetChild(1) == nullptr)
        return;
    try
    {
        GetChild(1)->EvaluateUnits(Unit);
    }
    catch (TAMCompilerErrorException& E)
    {
        // A power or scale driven out of range has no position of its own: it belongs to this unit.
        if (E.HasNoLocation())
            E.SetLocation(GetLine(), GetColumn());
        throw;
    }
}

PhysicalUnit UnitOpASTNode::EvaluateWrittenUnit(const TAMCompileContext& Context)
{
    PhysicalUnit Unit;
    EvaluateUnits(Unit);
    Unit.SetName(QuotedUnitText(GetChild(1), Context));
    return Unit;
}

TAMType UnitOpASTNode::EvaluateType(TAMCompileContext& Context)
{
    HVAssertText(dynamic_cast<FloatASTNode*>(GetChild(0)), "dynamic_cast <FloatASTNode*> (GetChild (0))");
    return FloatWithUnitsTAMType(EvaluateWrittenUnit(Context));
}

void UnitOpASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateChildCode(Context, 0);
    const TAMType ValueType = GetChild(0)->GetType();
    Type = FloatWithUnitsTAMType(EvaluateWrittenUnit(Context));
    if (ValueType == Type)
        return;
    // The unit operator asks for the conversion: a plain number takes the unit, and a value in another unit of
    // the same dimension is rescaled.
    if (!ValueType.GenerateConversion(Type, 1))
        TAMRaiseCompilerError(47, GetLine(), GetColumn(), ValueType.GetName(), GetType().GetName());
}

UnitNameASTNode::UnitNameASTNode(const HVString& aName) : Name(aName) {}

UnitNameASTNode::~UnitNameASTNode() = default;

void UnitNameASTNode::EvaluateUnits(PhysicalUnit& Unit)
{
    PhysicalUnitManager::GetActive().LookupUnit(Name, Unit, GetLine(), GetColumn());
}

UnitMultASTNode::~UnitMultASTNode() = default;

void UnitMultASTNode::EvaluateUnits(PhysicalUnit& Unit)
{
    Unit = PhysicalUnit::Multiply(EvaluateChild(GetChild(0)), EvaluateChild(GetChild(1)));
}

UnitDivASTNode::~UnitDivASTNode() = default;

void UnitDivASTNode::EvaluateUnits(PhysicalUnit& Unit)
{
    Unit = PhysicalUnit::Divide(EvaluateChild(GetChild(0)), EvaluateChild(GetChild(1)));
}

UnitPowerASTNode::~UnitPowerASTNode() = default;

void UnitPowerASTNode::EvaluateUnits(PhysicalUnit& Unit)
{
    // The scanner keeps a power inside the signed 8-bit range.
    const auto Exponent = static_cast<signed char>(GetChild(1)->GetNumericValue());
    Unit = PhysicalUnit::Power(EvaluateChild(GetChild(0)), Exponent);
}

UnitSquareASTNode::~UnitSquareASTNode() = default;

void UnitSquareASTNode::EvaluateUnits(PhysicalUnit& Unit)
{
    Unit = PhysicalUnit::Power(EvaluateChild(GetChild(0)), 2);
}

UnitCubeASTNode::~UnitCubeASTNode() = default;

void UnitCubeASTNode::EvaluateUnits(PhysicalUnit& Unit)
{
    Unit = PhysicalUnit::Power(EvaluateChild(GetChild(0)), 3);
}

// ---- The units database ----------------------------------------------------------------------------------------

UnitDatabaseASTNode::~UnitDatabaseASTNode() = default;

void UnitDatabaseASTNode::EvaluateUnits(PhysicalUnit& Unit)
{
    PhysicalUnitManager& Manager = PhysicalUnitManager::GetActive();
    GetChild(0)->EvaluateUnits(Unit);
    Manager.EnterBaseUnits();
    Unit = PhysicalUnit();

    // The prefixes and the statements become consecutive children, in source order, the statements last.
    FlattenList(1);
    FlattenList(GetNumChildren() - 1);
    for (int i = 1; i < GetNumChildren(); ++i)
        if (GetChild(i) != nullptr)
            GetChild(i)->EvaluateUnits(Unit);
}

MeasuresASTNode::~MeasuresASTNode() = default;

void MeasuresASTNode::EvaluateUnits(PhysicalUnit&)
{
    PhysicalUnitManager::GetActive().AppendBaseUnit(GetChild(0)->GetText(), GetChild(1)->GetText());
}

UnitPrefixPairASTNode::~UnitPrefixPairASTNode() = default;

void UnitPrefixPairASTNode::EvaluateUnits(PhysicalUnit&)
{
    const auto Factor = static_cast<float>(GetChild(1)->GetNumericValue());
    PhysicalUnitManager::GetActive().AddPrefix(GetChild(0)->GetText(), Factor);
}

SynonymsASTNode::~SynonymsASTNode() = default;

void SynonymsASTNode::EvaluateUnits(PhysicalUnit&)
{
    PhysicalUnitManager& Manager = PhysicalUnitManager::GetActive();
    const HVString UnitName = GetChild(0)->GetText();
    PhysicalUnit Unit;
    if (!Manager.FindUnit(UnitName, Unit))
        TAMRaiseCompilerError(33, GetLine(), GetColumn(), UnitName);
    FlattenList(1);
    for (int i = 1; i < GetNumChildren(); ++i)
        Manager.AddUnit(GetChild(i)->GetText(), Unit, GetLine(), GetColumn());
}

ConversionASTNode::~ConversionASTNode() = default;

void ConversionASTNode::EvaluateUnits(PhysicalUnit&)
{
    try
    {
        const double Count = static_cast<float>(GetChild(0)->GetNumericValue());
        const double Factor = static_cast<float>(GetChild(2)->GetNumericValue());
        const PhysicalUnit Target = EvaluateChild(GetChild(3));
        PhysicalUnitManager::GetActive().AddUnit(GetChild(1)->GetText(), Target.GetScaled(Factor / Count), GetLine(),
                                                 GetColumn());
    }
    catch (TAMCompilerErrorException& E)
    {
        // A scale out of range has no position of its own: it belongs to this statement.
        if (E.HasNoLocation())
            E.SetLocation(GetLine(), GetColumn());
        throw;
    }
}

BaseUnitsASTNode::~BaseUnitsASTNode() = default;

UnitPrefixesASTNode::~UnitPrefixesASTNode() = default;

UnitTestASTNode::~UnitTestASTNode() = default;
