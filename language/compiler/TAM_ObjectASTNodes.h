// The nodes of object and slot operations and of the special expression forms: new, SetSlot, ClearSlot,
// ResetSlot, the undefined value, isdefined, copyinstance, linkinstance, typeof, cast, tofloat, tostring and
// evaluateifpossible; and the exception statements throw and try.
#pragma once

#include "language/compiler/TAM_ASTNode.h"

// new ClassName: child 0 the class name.
class NewASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "New"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// The slot statements act on a slot of the current instance, so they compile only in a declaration (error 85
// for SetSlot, 135 for the others, when there is none) and only on a name that is a slot member (error 86).

// SetSlot (SlotName, Value): child 0 the slot name, 1 the value or the undefined value.
class SetSlotASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "SetSlot"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// ClearSlot (SlotName): child 0 the slot name.
class ClearSlotASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "ClearSlot"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// ResetSlot (SlotName): child 0 the slot name.
class ResetSlotASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "ResetSlot"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// The undefined value "?", written only as a return value or a SetSlot value.
class QuestionMarkASTNode : public ASTNode
{
public:
    int GetKind() const override { return akInternal; }
    void PrintName(HVTextStreamFormatter& F) const override;
    // The throw of the undefined value; the type stays Void.
    void GenerateCode(TAMCompileContext& Context) override;
};

class IsDefinedASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Is Defined"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class CopyInstanceASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Copy instance"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class LinkInstanceASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Link instance"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// Expression typeof ClassName: child 0 the operand, 1 the class name.
class TypeofASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Typeof"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// cast (ClassName, Expression): child 0 the class name, 1 the operand.
class CastASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Cast"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// tofloat (Expression, "Unit"): child 0 the operand, 1 the target unit.
class ToFloatASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "ToFloat"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// tostring (Expression [, Format]): child 0 the argument list.
class ToStringASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "To String"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// evaluateifpossible (Condition): the and and or operators of the condition use three-valued logic, so that an
// operand that decides the result makes it defined even when the other one is undefined. No node of its own. A
// nested evaluateifpossible leaves the mode as it found it.
class EvaluateIfPossibleASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Evaluate If Possible"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// ---- Exceptions ---------------------------------------------------------------------------------------------

// throw Expression: child 0 the exception instance.
class ThrowASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Throw"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// try Block catch (ClassName Variable) Block end try: 0 the protected block, 1 the exception class name,
// 2 the variable name or null, 3 the handler block.
class TryASTNode : public FourChildASTNode
{
public:
    HVString GetNodeName() const override { return "Try"; }
    void GenerateCode(TAMCompileContext& Context) override;
};
