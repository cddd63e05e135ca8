// Conditionals, the Boolean operators and the comparisons. The plain And and Or always run both operands (no
// short-circuit); inside an evaluate-if-possible expression the three-valued forms give a defined result
// wherever one operand decides it, even when the other is undefined.
#pragma once

#include "language/runtime/TAM_BlockNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_StackValues.h"
#include "language/runtime/TAM_VirtualMachine.h"

// Both operands always run: side effects and errors of the right one happen even when the left one decides.
template <class Operation>
class TAMPlainBooleanEXENode : public TwoChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << Operation::Text; }
    void Execute() override
    {
        Child0->Execute();
        Child1->Execute();
        const bool Right = TAMPop<TAMByte>() != 0;
        TAMReplaceTop<TAMByte>(Operation::Apply(TAMPeekTop<TAMByte>() != 0, Right) ? 1 : 0);
    }
};

struct TAMAndOperation
{
    static constexpr const char* Text = "And";
    static bool Apply(bool Left, bool Right) { return Left and Right; }
};
struct TAMOrOperation
{
    static constexpr const char* Text = "Or";
    static bool Apply(bool Left, bool Right) { return Left or Right; }
};

using AndEXENode = TAMPlainBooleanEXENode<TAMAndOperation>;
using OrEXENode = TAMPlainBooleanEXENode<TAMOrOperation>;

// Three-valued logic: each operand is false, true or undefined (it raised the undefined value). The result comes
// from the subclass's table; an undefined result throws the undefined value again, as the operand raised it.
class EvaluateIfPossibleEXENode : public TwoChildEXENode
{
public:
    void Execute() override;

protected:
    // Results by left state x 3 + right state (0 false, 1 true, 2 undefined): 0 false, 1 true, 2 undefined.
    virtual const int* GetTruthTable() const = 0;
};

class EvaluateIfPossibleAndEXENode : public EvaluateIfPossibleEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

protected:
    const int* GetTruthTable() const override;
};

class EvaluateIfPossibleOrEXENode : public EvaluateIfPossibleEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

protected:
    const int* GetTruthTable() const override;
};

// ---- Comparisons: pop the right value, then the left, push one Boolean ---------------------------------------

struct TAMEqualOperator
{
    static constexpr const char* Text = "=";
    template <class K> static bool Apply(const K& A, const K& B) { return A == B; }
};
struct TAMNotEqualOperator
{
    static constexpr const char* Text = "<>";
    template <class K> static bool Apply(const K& A, const K& B) { return A != B; }
};
struct TAMLessOperator
{
    static constexpr const char* Text = "<";
    template <class K> static bool Apply(const K& A, const K& B) { return A < B; }
};
struct TAMGreaterOperator
{
    static constexpr const char* Text = ">";
    template <class K> static bool Apply(const K& A, const K& B) { return A > B; }
};
struct TAMLessOrEqualOperator
{
    static constexpr const char* Text = "<=";
    template <class K> static bool Apply(const K& A, const K& B) { return A <= B; }
};
struct TAMGreaterOrEqualOperator
{
    static constexpr const char* Text = ">=";
    template <class K> static bool Apply(const K& A, const K& B) { return A >= B; }
};

// The value source comes first, as in the arithmetic nodes: conditions take the comparison's value directly.
template <class V, class Operator>
class TAMComparisonEXENode final : public TAMValueSource<TAMBooleanValue>, public TwoChildEXENode
{
public:
    TAMComparisonEXENode() : Operands(Child0, Child1) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override
    {
        return F << V::TypeWord << " " << Operator::Text;
    }
    void Execute() override { TAMPush(TAMComparisonEXENode::Evaluate()); }
    TAMByte Evaluate() override { return Compare() ? 1 : 0; }
    // What Evaluate yields, as a bool, for a node that tests it in its own native frame.
    [[gnu::always_inline]] bool Compare()
    {
        using Type = typename V::Type;
        return Operands.Combine(Child0, Child1,
                                [](const Type& L, const Type& R) { return Operator::Apply(V::Key(L), V::Key(R)); });
    }

private:
    const TAMOperandPair<V> Operands;
};

// The six comparisons of one kind of value, in the order EQ, NE, LT, GT, LE, GE.
#define TAM_DECLARE_COMPARISONS(Prefix, Value)                                               \
    using Prefix##EQEXENode = TAMComparisonEXENode<Value, TAMEqualOperator>;                 \
    using Prefix##NEEXENode = TAMComparisonEXENode<Value, TAMNotEqualOperator>;              \
    using Prefix##LTEXENode = TAMComparisonEXENode<Value, TAMLessOperator>;                  \
    using Prefix##GTEXENode = TAMComparisonEXENode<Value, TAMGreaterOperator>;               \
    using Prefix##LEEXENode = TAMComparisonEXENode<Value, TAMLessOrEqualOperator>;           \
    using Prefix##GEEXENode = TAMComparisonEXENode<Value, TAMGreaterOrEqualOperator>;
TAM_DECLARE_COMPARISONS(Integer, TAMIntegerValue)
TAM_DECLARE_COMPARISONS(Float, TAMFloatValue)
TAM_DECLARE_COMPARISONS(Boolean, TAMBooleanValue)
TAM_DECLARE_COMPARISONS(Time, TAMTimeValue)
TAM_DECLARE_COMPARISONS(Date, TAMDateValue)
TAM_DECLARE_COMPARISONS(String, TAMStringValue)
#undef TAM_DECLARE_COMPARISONS

// Lists are equal only when they share one body; there is no list <> (the compiler negates =) and no ordering.
using TAMListEQEXENode = TAMComparisonEXENode<TAMListValue, TAMEqualOperator>;
// Objects are equal when they are the same instance; they have no ordering.
using TAMObjectEQEXENode = TAMComparisonEXENode<TAMObjectValue, TAMEqualOperator>;
using TAMObjectNEEXENode = TAMComparisonEXENode<TAMObjectValue, TAMNotEqualOperator>;

// The condition of an if or a loop: a Boolean operand, whose most common forms, a comparison of two Integers and
// the equality of two texts, are tested in the native frame of the node that asks, without a call of its own.
class TAMCondition
{
public:
    explicit TAMCondition(EXENode* Child)
        : Operand(Child),
          Comparison(Operand.MustRun() ? nullptr : Child),
          Kind(Comparison ? KindOf(Comparison) : ckOther)
    {
    }

    // The truth of Child, the child this was made for.
    [[gnu::always_inline]] bool Test(EXENode* Child) const
    {
        switch (Kind)
        {
        case ckLess:
            return static_cast<IntegerLTEXENode*>(Comparison)->Compare();
        case ckGreater:
            return static_cast<IntegerGTEXENode*>(Comparison)->Compare();
        case ckLessOrEqual:
            return static_cast<IntegerLEEXENode*>(Comparison)->Compare();
        case ckGreaterOrEqual:
            return static_cast<IntegerGEEXENode*>(Comparison)->Compare();
        case ckEqual:
            return static_cast<IntegerEQEXENode*>(Comparison)->Compare();
        case ckNotEqual:
            return static_cast<IntegerNEEXENode*>(Comparison)->Compare();
        case ckTextEqual:
            return static_cast<StringEQEXENode*>(Comparison)->Compare();
        case ckOther:
            break;
        }
        return Operand.Take(Child) != 0;
    }

private:
    enum ComparisonKind
    {
        ckOther,
        ckLess,
        ckGreater,
        ckLessOrEqual,
        ckGreaterOrEqual,
        ckEqual,
        ckNotEqual,
        ckTextEqual
    };

    static ComparisonKind KindOf(EXENode* Child)
    {
        if (dynamic_cast<IntegerLTEXENode*>(Child))
            return ckLess;
        if (dynamic_cast<IntegerGTEXENode*>(Child))
            return ckGreater;
        if (dynamic_cast<IntegerLEEXENode*>(Child))
            return ckLessOrEqual;
        if (dynamic_cast<IntegerGEEXENode*>(Child))
            return ckGreaterOrEqual;
        if (dynamic_cast<IntegerEQEXENode*>(Child))
            return ckEqual;
        if (dynamic_cast<IntegerNEEXENode*>(Child))
            return ckNotEqual;
        if (dynamic_cast<StringEQEXENode*>(Child))
            return ckTextEqual;
        return ckOther;
    }

    const TAMOperand<TAMBooleanValue> Operand;
    EXENode* const Comparison;
    const ComparisonKind Kind;
};

// ---- Conditionals ------------------------------------------------------------------------------------------------

class IfEXENode : public TwoChildEXENode
{
public:
    IfEXENode() : Condition(Child0), Then(Child1) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override
    {
        if (Condition.Test(Child0))
            Then.Run(Child1);
    }

private:
    const TAMCondition Condition;
    const TAMStatementChild Then;
};

// An else part that is itself an if-else (the chain of a case statement's selections, or of else-ifs) is run by
// the same loop, without a call for each link.
class IfElseEXENode : public ThreeChildEXENode
{
public:
    IfElseEXENode() : Condition(Child0), Then(Child1), Else(Child2), ElseIf(dynamic_cast<IfElseEXENode*>(Child2)) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override
    {
        const IfElseEXENode* Link = this;
        while (!Link->Condition.Test(Link->Child0))
        {
            if (!Link->ElseIf)
            {
                Link->Else.Run(Link->Child2);
                return;
            }
            Link = Link->ElseIf;
        }
        Link->Then.Run(Link->Child1);
    }

private:
    const TAMCondition Condition;
    const TAMStatementChild Then;
    const TAMStatementChild Else;
    const IfElseEXENode* const ElseIf;
};

