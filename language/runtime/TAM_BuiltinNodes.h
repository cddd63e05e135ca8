// The nodes of the language's built-in functions and unary operators: mathematical functions, random numbers,
// String and Date members, negation and absolute value, rounding, pred and succ, and the conversions Integer to
// Float and text to Time or Date. Failures that TAM code should see raise error 127 "Math error: $1" with a
// fixed text, at no source position.
#pragma once

#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"

// A Float function computed in double and stored back as a single. Kind supplies the dump text and Apply,
// which raises its error before anything is stored.
template <class Kind>
class TAMFloatFunctionEXENode final : public OneChildEXENode, public TAMValueSource<TAMFloatValue>
{
public:
    TAMFloatFunctionEXENode() : Argument(Child.get()) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
    float Evaluate() override;

private:
    const TAMOperand<TAMFloatValue> Argument;
};

struct TAMSinFunction;
struct TAMCosFunction;
struct TAMTanFunction;
struct TAMArcSinFunction;
struct TAMArcCosFunction;
struct TAMArcTanFunction;
struct TAMExpFunction;
struct TAMLnFunction;
struct TAMLog10Function;
struct TAMFloatNegateFunction;
struct TAMFloatAbsFunction;
struct TAMFloatSqrFunction;
struct TAMFloatSqrtFunction;
struct TAMFloatCubeRootFunction;

using SinEXENode = TAMFloatFunctionEXENode<TAMSinFunction>;
using CosEXENode = TAMFloatFunctionEXENode<TAMCosFunction>;
using TanEXENode = TAMFloatFunctionEXENode<TAMTanFunction>;
using ArcSinEXENode = TAMFloatFunctionEXENode<TAMArcSinFunction>;
using ArcCosEXENode = TAMFloatFunctionEXENode<TAMArcCosFunction>;
using ArcTanEXENode = TAMFloatFunctionEXENode<TAMArcTanFunction>;
using ExpEXENode = TAMFloatFunctionEXENode<TAMExpFunction>;
using LnEXENode = TAMFloatFunctionEXENode<TAMLnFunction>;
using Log10EXENode = TAMFloatFunctionEXENode<TAMLog10Function>;
using FloatNegateEXENode = TAMFloatFunctionEXENode<TAMFloatNegateFunction>;
using FloatAbsEXENode = TAMFloatFunctionEXENode<TAMFloatAbsFunction>;
using FloatSqrEXENode = TAMFloatFunctionEXENode<TAMFloatSqrFunction>;
using FloatSqrtEXENode = TAMFloatFunctionEXENode<TAMFloatSqrtFunction>;
// The real cube root, negative for a negative argument.
using FloatCubeRootEXENode = TAMFloatFunctionEXENode<TAMFloatCubeRootFunction>;

// Float to Integer; a result outside the Integer range raises "Overflow: " and the function's name.
template <class Kind>
class TAMRoundingEXENode : public OneChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

struct TAMRoundFunction;
struct TAMTruncFunction;
struct TAMCeilingFunction;
struct TAMFloorFunction;

// Halves go down: 2.5 gives 2, -2.5 gives -3.
using RoundEXENode = TAMRoundingEXENode<TAMRoundFunction>;
using TruncEXENode = TAMRoundingEXENode<TAMTruncFunction>;
using CeilingEXENode = TAMRoundingEXENode<TAMCeilingFunction>;
using FloorEXENode = TAMRoundingEXENode<TAMFloorFunction>;

#define TAM_DECLARE_UNARY_NODE(Name, Base)                              \
    class Name : public Base                                            \
    {                                                                   \
    public:                                                             \
        HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override; \
        void Execute() override;                                        \
    };

TAM_DECLARE_UNARY_NODE(NotEXENode, OneChildEXENode)
// Two's complement: the most negative Integer stays as it is.
TAM_DECLARE_UNARY_NODE(IntegerNegateEXENode, OneChildEXENode)
TAM_DECLARE_UNARY_NODE(IntegerAbsEXENode, OneChildEXENode)
class IntegerToFloatEXENode final : public OneChildEXENode, public TAMValueSource<TAMFloatValue>
{
public:
    IntegerToFloatEXENode();
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
    float Evaluate() override;

private:
    const TAMOperand<TAMIntegerValue> Argument;
};
// 0 .. N - 1 from the language's generator.
TAM_DECLARE_UNARY_NODE(RandomEXENode, OneChildEXENode)
// Pops the seed.
TAM_DECLARE_UNARY_NODE(RandomSeedEXENode, OneChildEXENode)
// Seeds the generator from the tick count.
TAM_DECLARE_UNARY_NODE(RandomizeEXENode, EXENode)
// Change the text of the backing object in place; push nothing.
TAM_DECLARE_UNARY_NODE(StringToUpperCaseEXENode, OneChildEXENode)
TAM_DECLARE_UNARY_NODE(StringToLowerCaseEXENode, OneChildEXENode)

// The members that take texts apart and build them, run for every character of a text that code walks: they read
// their arguments as operands (a variable or a constant without running its node), and the length hands its value
// over to the node that uses it.
class StringLengthEXENode final : public OneChildEXENode, public TAMValueSource<TAMIntegerValue>
{
public:
    StringLengthEXENode();
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
    int32_t Evaluate() override;

private:
    const TAMOperand<TAMBackingValue> Text;
};

// Children: the 1-based position, the count, the string. Position and count are cut to the text.
class StringDeleteEXENode final : public ThreeChildEXENode
{
public:
    StringDeleteEXENode();
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    const TAMOperand<TAMIntegerValue> Position;
    const TAMOperand<TAMIntegerValue> Count;
    const TAMOperand<TAMBackingValue> Target;
};

// Children: the 1-based position, the text, the target string. The position is cut to the text.
class StringInsertEXENode final : public ThreeChildEXENode
{
public:
    StringInsertEXENode();
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    const TAMOperand<TAMIntegerValue> Position;
    const TAMOperand<TAMBackingValue> Text;
    const TAMOperand<TAMBackingValue> Target;
};

#undef TAM_DECLARE_UNARY_NODE

// Part 0 day of week (0 Sunday), 1 day of month, 2 month, 3 year.
class DateIntegerAccessFunctionEXENode : public OneChildEXENode
{
public:
    explicit DateIntegerAccessFunctionEXENode(int aPart) : Part(aPart) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    int Part;
};

// Value - 1; error 95 when the value is not above the lower bound.
class IntegerPredEXENode : public OneChildEXENode
{
public:
    explicit IntegerPredEXENode(int aLowerBound) : LowerBound(aLowerBound) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    int LowerBound;
};

// Value + 1; error 95 when the value is not below the upper bound.
class IntegerSuccEXENode : public OneChildEXENode
{
public:
    explicit IntegerSuccEXENode(int anUpperBound) : UpperBound(anUpperBound) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    int UpperBound;
};

// The text read as a time or date; refused text raises error 63 or 64 at the expression's position.
class StringToTimeEXENode : public OneChildEXENode
{
public:
    StringToTimeEXENode(int aLine, int aColumn) : Line(aLine), Column(aColumn) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    int Line;
    int Column;
};

class StringToDateEXENode : public OneChildEXENode
{
public:
    StringToDateEXENode(int aLine, int aColumn) : Line(aLine), Column(aColumn) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    int Line;
    int Column;
};
