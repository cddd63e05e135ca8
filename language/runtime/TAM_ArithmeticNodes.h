// The arithmetic operators with two operands on Integer, Float (with or without units), String, Time and Date.
// Each node runs the left operand, then the right, pops the right value and combines it with the left value in
// place; only the Time and Date differences replace both by a value of another type. Integer arithmetic wraps
// modulo 2^32; the Float operations that can leave the single-precision range raise error 127 "Math error: $1".
#pragma once

#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_StackValues.h"

#define TAM_DECLARE_BINARY_NODE(Name)                                \
    class Name : public TwoChildEXENode                              \
    {                                                                \
    public:                                                          \
        HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override; \
        void Execute() override;                                     \
    };

// The Integer and Float operations take their operands as TAMOperands and hand their values to their parents as
// TAMValueSources. That base comes first, so that a parent reaches Evaluate without adjusting the pointer: in
// loops the values are handed over more often than they are pushed.
#define TAM_DECLARE_NUMERIC_BINARY_NODE(Name, Value)                 \
    class Name final : public TAMValueSource<Value>, public TwoChildEXENode \
    {                                                                \
    public:                                                          \
        Name() : Operands(Child0, Child1) {}                         \
        HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override; \
        void Execute() override { TAMPush(Name::Evaluate()); }       \
        Value::Type Evaluate() override;                             \
        const TAMOperandPair<Value>& GetOperands() const { return Operands; } \
                                                                     \
    private:                                                         \
        const TAMOperandPair<Value> Operands;                        \
    };

TAM_DECLARE_NUMERIC_BINARY_NODE(IntegerAddEXENode, TAMIntegerValue)
TAM_DECLARE_NUMERIC_BINARY_NODE(IntegerSubEXENode, TAMIntegerValue)
TAM_DECLARE_NUMERIC_BINARY_NODE(IntegerMultEXENode, TAMIntegerValue)
// Truncates toward zero; a divisor of 0 raises "Divide by Zero". The most negative Integer divided by -1 wraps
// to itself, like the other Integer operations.
TAM_DECLARE_NUMERIC_BINARY_NODE(IntegerDivEXENode, TAMIntegerValue)
// The remainder with the sign of the left value; a divisor below 1 raises "X mod Y, Y <= 0".
TAM_DECLARE_NUMERIC_BINARY_NODE(ModEXENode, TAMIntegerValue)
// Sums and differences beyond the single-precision range raise "Overflow: X+Y" and "Overflow: X-Y".
TAM_DECLARE_NUMERIC_BINARY_NODE(FloatAddEXENode, TAMFloatValue)
TAM_DECLARE_NUMERIC_BINARY_NODE(FloatSubEXENode, TAMFloatValue)
TAM_DECLARE_NUMERIC_BINARY_NODE(FloatMultEXENode, TAMFloatValue)
TAM_DECLARE_NUMERIC_BINARY_NODE(FloatDivEXENode, TAMFloatValue)
TAM_DECLARE_NUMERIC_BINARY_NODE(FloatPowerEXENode, TAMFloatValue)
// Appends the right text to the left operand's backing object, which stays on the stack as the result.
TAM_DECLARE_BINARY_NODE(StringAddEXENode)
// A Date plus a Float of days: moves the date by the days truncated toward zero.
TAM_DECLARE_BINARY_NODE(DateAddEXENode)
// The seconds from the right time to the left one, as a Float.
TAM_DECLARE_BINARY_NODE(TimeSubEXENode)
// The days from the right date to the left one, as a Float.
TAM_DECLARE_BINARY_NODE(DateSubEXENode)

#undef TAM_DECLARE_NUMERIC_BINARY_NODE
#undef TAM_DECLARE_BINARY_NODE
