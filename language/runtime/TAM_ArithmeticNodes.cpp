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
void ReplaceIntegerWrapping(Operation Apply)
{
    const auto Right = static_cast<uint32_t>(TAMPop<int32_t>());
    const auto Left = static_cast<uint32_t>(TAMPeekTop<int32_t>());
    TAMReplaceTop(static_cast<int32_t>(Apply(Left, Right)));
}

bool IsBeyondFloatRange(double R)
{
    return !(std::fabs(R) <= HVLOW_GetMaxFloat());   // a NaN is beyond it too
}

void ReplaceFloatChecked(double R, const char* OverflowText)
{
    if (IsBeyondFloatRange(R))
        TAMRaiseMathErrorText(OverflowText);
    TAMReplaceTop(static_cast<float>(R));
}
}

HVTextStreamFormatter& IntegerAddEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer +"; }
void IntegerAddEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    ReplaceIntegerWrapping([](uint32_t L, uint32_t R) { return L + R; });
}

HVTextStreamFormatter& IntegerSubEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer -"; }
void IntegerSubEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    ReplaceIntegerWrapping([](uint32_t L, uint32_t R) { return L - R; });
}

HVTextStreamFormatter& IntegerMultEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer *"; }
void IntegerMultEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    ReplaceIntegerWrapping([](uint32_t L, uint32_t R) { return L * R; });
}

HVTextStreamFormatter& IntegerDivEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer /"; }
void IntegerDivEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    const int32_t Divisor = TAMPop<int32_t>();
    if (Divisor == 0)
        TAMRaiseMathErrorText("Divide by Zero");
    const int32_t Dividend = TAMPeekTop<int32_t>();
    // The one quotient that does not fit: the hardware would trap on it.
    if (Divisor == -1)
        TAMReplaceTop(static_cast<int32_t>(0u - static_cast<uint32_t>(Dividend)));
    else
        TAMReplaceTop(static_cast<int32_t>(Dividend / Divisor));
}

HVTextStreamFormatter& ModEXENode::Dump(HVTextStreamFormatter& F) { return F << "mod"; }
void ModEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    const int32_t Divisor = TAMPop<int32_t>();
    if (Divisor < 1)
        TAMRaiseMathErrorText("X mod Y, Y <= 0");
    TAMReplaceTop(static_cast<int32_t>(TAMPeekTop<int32_t>() % Divisor));
}

HVTextStreamFormatter& FloatAddEXENode::Dump(HVTextStreamFormatter& F) { return F << "Float +"; }
void FloatAddEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    const double Right = TAMPop<float>();
    ReplaceFloatChecked(TAMPeekTop<float>() + Right, "Overflow: X+Y");
}

HVTextStreamFormatter& FloatSubEXENode::Dump(HVTextStreamFormatter& F) { return F << "Float -"; }
void FloatSubEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    const double Right = TAMPop<float>();
    ReplaceFloatChecked(TAMPeekTop<float>() - Right, "Overflow: X-Y");
}

HVTextStreamFormatter& FloatMultEXENode::Dump(HVTextStreamFormatter& F) { return F << "Float *"; }
void FloatMultEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    const double Right = TAMPop<float>();
    ReplaceFloatChecked(TAMPeekTop<float>() * Right, "Overflow: X*Y");
}

HVTextStreamFormatter& FloatDivEXENode::Dump(HVTextStreamFormatter& F) { return F << "Float /"; }
void FloatDivEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    const double Divisor = TAMPop<float>();
    if (Divisor == 0)
        TAMRaiseMathErrorText("Divide by Zero");
    ReplaceFloatChecked(TAMPeekTop<float>() / Divisor, "Overflow: X/Y");
}

HVTextStreamFormatter& FloatPowerEXENode::Dump(HVTextStreamFormatter& F) { return F << "Float ^"; }
void FloatPowerEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    const double Exponent = TAMPop<float>();
    const double Base = TAMPop<float>();
    if (Base == 0 and Exponent == 0)
        TAMRaiseMathErrorText("0^0");
    if (Base < 0 and Round(Exponent) != Exponent)
        TAMRaiseMathErrorText("X^Y, X < 0 and Y not an integer");
    // The library power does not trap: 0 to a negative power gives an infinity, caught by the range test.
    const double Result = std::pow(Base, Exponent);
    if (IsBeyondFloatRange(Result))
        TAMRaiseMathErrorText("Overflow: X^Y");
    TAMPush(static_cast<float>(Result));
}

HVTextStreamFormatter& StringAddEXENode::Dump(HVTextStreamFormatter& F) { return F << "HVString +"; }
void StringAddEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    const HVString& Right = TAMStringValue::GetText(TAMPop<BackingTAMObjectClass*>());
    HVString& Left = TAMStringValue::GetText(TAMPeekTop<BackingTAMObjectClass*>());
    Left.Replace(Left.GetLength(), 0, Right.GetChars(), Right.GetLength());
}

HVTextStreamFormatter& DateAddEXENode::Dump(HVTextStreamFormatter& F) { return F << "Date +"; }
void DateAddEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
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
    TAMPush(static_cast<float>(Left.GetDayNumber() - Right.GetDayNumber()));
}
