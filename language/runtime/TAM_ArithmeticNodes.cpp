/*
 * Computes arithmetic on integers, floats, strings, dates and times for executable tree nodes. The
 * integer and float nodes return their result from Evaluate, handing both children and a small
 * operation to Operands.Combine. The string, date and time nodes run Child0 and then Child1, which
 * leave their values on the machine's stack, and put the result there in their place. Integer sums
 * wrap silently, while a float result out of range raises a math error. Two finders recognise a
 * frame variable with something added or subtracted.
 */
#include "language/runtime/TAM_ArithmeticNodes.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_StackValues.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Numeric.h"

#include <cmath>
#include <cstdint>

namespace
{
// Integer operations wrap modulo 2^32: done on unsigned values, whose wrapping is defined.
template <class Operation>
int32_t Wrapping(int32_t Left, int32_t Right, Operation Apply)
{
    // The cast back reads the low 32 bits as signed: 2147483647 + 1 gives 0x80000000, which is
    // -2147483648.
    return static_cast<int32_t>(Apply(static_cast<uint32_t>(Left), static_cast<uint32_t>(Right)));
}

bool IsBeyondFloatRange(double R)
{
    // Written as a negated <= because every comparison with a NaN is false; a plain > would let it
    // through.
    return !(std::fabs(R) <= HVLOW_GetMaxFloat());   // a NaN is beyond it too
}

// Narrows a double result to float. The test must precede the cast, since 1e30 * 1e30 is still a
// finite 1e60 in double but fits no float. A result too small for a float passes and becomes zero.
float Checked(double R, const char* OverflowText)
{
    if (IsBeyondFloatRange(R))
        TAMRaiseMathErrorText(OverflowText);
    return static_cast<float>(R);
}
}

HVTextStreamFormatter& IntegerAddEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer +"; }
TAMIntegerValue::Type IntegerAddEXENode::Evaluate()
{
    return Operands.Combine(Child0, Child1, [](int32_t L, int32_t R) {
        return Wrapping(L, R, [](uint32_t A, uint32_t B) { return A + B; });
    });
}

// Matches only a sum whose left operand is the frame variable at Offset. Increment is written on
// success alone, and both it and the returned operand still belong to the sum's node.
const TAMOperand<TAMIntegerValue>* TAMFindIncrementOfFrameVariable(EXENode* Value, long Offset, EXENode*& Increment)
{
    auto* Sum = dynamic_cast<IntegerAddEXENode*>(Value);
    if (!Sum or !Sum->GetOperands().IsFrameVariableLeft(Offset))
        return nullptr;
    Increment = Sum->GetChild(1);
    return &Sum->GetOperands().GetRight();
}

bool TAMFindFrameVariablePlusConstant(EXENode* Value, long& Offset, int32_t& Addend)
{
    if (const auto* Sum = dynamic_cast<const IntegerAddEXENode*>(Value))
        return Sum->GetOperands().IsFrameVariableWithConstant(Offset, Addend);
    const auto* Difference = dynamic_cast<const IntegerSubEXENode*>(Value);
    if (!Difference or !Difference->GetOperands().IsFrameVariableWithConstant(Offset, Addend))
        return false;
    // A subtraction is reported as an addition of the negated constant: v - 3 yields an addend of
    // -3. Negating unsigned keeps -2147483648 defined; it maps to itself, which gives the same
    // wrapped sum.
    Addend = static_cast<int32_t>(0u - static_cast<uint32_t>(Addend));
    return true;
}

HVTextStreamFormatter& IntegerSubEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer -"; }
TAMIntegerValue::Type IntegerSubEXENode::Evaluate()
{
    return Operands.Combine(Child0, Child1, [](int32_t L, int32_t R) {
        return Wrapping(L, R, [](uint32_t A, uint32_t B) { return A - B; });
    });
}

HVTextStreamFormatter& IntegerMultEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer *"; }
TAMIntegerValue::Type IntegerMultEXENode::Evaluate()
{
    return Operands.Combine(Child0, Child1, [](int32_t L, int32_t R) {
        return Wrapping(L, R, [](uint32_t A, uint32_t B) { return A * B; });
    });
}

HVTextStreamFormatter& IntegerDivEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer /"; }
TAMIntegerValue::Type IntegerDivEXENode::Evaluate()
{
    return Operands.Combine(Child0, Child1, [](int32_t Dividend, int32_t Divisor) {
        if (Divisor == 0)
            TAMRaiseMathErrorText("Divide by Zero");
        // The one quotient that does not fit: the hardware would trap on it.
        if (Divisor == -1)
            return static_cast<int32_t>(0u - static_cast<uint32_t>(Dividend));
        // Division truncates toward zero, so -7 / 2 is -3.
        return static_cast<int32_t>(Dividend / Divisor);
    });
}

HVTextStreamFormatter& ModEXENode::Dump(HVTextStreamFormatter& F) { return F << "mod"; }
TAMIntegerValue::Type ModEXENode::Evaluate()
{
    return Operands.Combine(Child0, Child1, [](int32_t Dividend, int32_t Divisor) {
        // Refusing every divisor below 1 also keeps -1 from the % below, where -2147483648 % -1
        // would be undefined. The remainder takes the dividend's sign: -7 mod 3 is -1.
        if (Divisor < 1)
            TAMRaiseMathErrorText("X mod Y, Y <= 0");
        return static_cast<int32_t>(Dividend % Divisor);
    });
}

HVTextStreamFormatter& FloatAddEXENode::Dump(HVTextStreamFormatter& F) { return F << "Float +"; }
TAMFloatValue::Type FloatAddEXENode::Evaluate()
{
    return Operands.Combine(Child0, Child1, [](double L, double R) {
        return Checked(L + R, "Overflow: X+Y");
    });
}

HVTextStreamFormatter& FloatSubEXENode::Dump(HVTextStreamFormatter& F) { return F << "Float -"; }
TAMFloatValue::Type FloatSubEXENode::Evaluate()
{
    return Operands.Combine(Child0, Child1, [](double L, double R) {
        return Checked(L - R, "Overflow: X-Y");
    });
}

HVTextStreamFormatter& FloatMultEXENode::Dump(HVTextStreamFormatter& F) { return F << "Float *"; }
TAMFloatValue::Type FloatMultEXENode::Evaluate()
{
    return Operands.Combine(Child0, Child1, [](double L, double R) {
        return Checked(L * R, "Overflow: X*Y");
    });
}

HVTextStreamFormatter& FloatDivEXENode::Dump(HVTextStreamFormatter& F) { return F << "Float /"; }
TAMFloatValue::Type FloatDivEXENode::Evaluate()
{
    return Operands.Combine(Child0, Child1, [](double Dividend, double Divisor) {
        if (Divisor == 0)
            TAMRaiseMathErrorText("Divide by Zero");
        return Checked(Dividend / Divisor, "Overflow: X/Y");
    });
}

HVTextStreamFormatter& FloatPowerEXENode::Dump(HVTextStreamFormatter& F) { return F << "Float ^"; }
TAMFloatValue::Type FloatPowerEXENode::Evaluate()
{
    return Operands.Combine(Child0, Child1, [](double Base, double Exponent) {
        // Tested first because std::pow would return 1 here.
        if (Base == 0 and Exponent == 0)
            TAMRaiseMathErrorText("0^0");
        // A negative base needs a whole exponent: (-2)^3 is -8, but (-2)^0.5 would be a NaN and be
        // reported as an overflow.
        if (Base < 0 and Round(Exponent) != Exponent)
            TAMRaiseMathErrorText("X^Y, X < 0 and Y not an integer");
        // The library power does not trap: 0 to a negative power gives an infinity, caught by the range test.
        return Checked(std::pow(Base, Exponent), "Overflow: X^Y");
    });
}

HVTextStreamFormatter& StringAddEXENode::Dump(HVTextStreamFormatter& F) { return F << "HVString +"; }
void StringAddEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    // The right operand was pushed last, so it comes off first. The left one stays on the stack
    // and is extended in place, becoming the result.
    const HVString& Right = TAMStringValue::GetText(TAMPop<BackingTAMObjectClass*>());
    HVString& Left = TAMStringValue::GetText(TAMPeekTop<BackingTAMObjectClass*>());
    Left.Replace(Left.GetLength(), 0, Right.GetChars(), Right.GetLength());
}

HVTextStreamFormatter& DateAddEXENode::Dump(HVTextStreamFormatter& F) { return F << "Date +"; }
void DateAddEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    // The fraction of a day is dropped: adding 2.9 moves the date by 2 days.
    const double Days = Truncate(TAMPop<float>());
    // Beyond this no date lies, and the day count would not fit the elapsed time.
    if (!(std::fabs(Days) <= 1.0e9))
        TAMRaiseMathErrorText("Overflow: Date+X");
    HVDate Date = TAMPeekTop<HVDate>();
    Date += HVElapsedTime(static_cast<long>(Days), 0);
    TAMReplaceTop(Date);
}

HVTextStreamFormatter& TimeSubEXENode::Dump(HVTextStreamFormatter& F) { return F << "Time -"; }
void TimeSubEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    // Popped in reverse order of evaluation; swapping the two pops would flip the sign of the
    // difference.
    const HVTime Right = TAMPop<HVTime>();
    const HVTime Left = TAMPop<HVTime>();
    TAMPush(static_cast<float>((Left - Right).GetSeconds()));
}

HVTextStreamFormatter& DateSubEXENode::Dump(HVTextStreamFormatter& F) { return F << "Date -"; }
void DateSubEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    const HVDate Right = TAMPop<HVDate>();
    const HVDate Left = TAMPop<HVDate>();
    // The result is a float count of days, negative when the left date is the earlier one.
    TAMPush(static_cast<float>(Left.GetDayNumber() - Right.GetDayNumber()));
}
