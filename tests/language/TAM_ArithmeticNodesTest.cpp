#include "language/runtime/TAM_ArithmeticNodes.h"
#include "tests/language/TAM_TestSupport.h"

#include <cmath>

namespace
{
struct IntegerCase
{
    const char* Operation;
    int32_t Left;
    int32_t Right;
    int32_t Result;
    const char* Error;   // the math error's text, or null
};

template <class Node>
void MakeBinary()
{
    Make<Node>();
}

void MakeIntegerNode(const char* Operation)
{
    const HVString Op(Operation);
    if (Op == "+") MakeBinary<IntegerAddEXENode>();
    else if (Op == "-") MakeBinary<IntegerSubEXENode>();
    else if (Op == "*") MakeBinary<IntegerMultEXENode>();
    else if (Op == "/") MakeBinary<IntegerDivEXENode>();
    else MakeBinary<ModEXENode>();
}

void MakeFloatNode(const char* Operation)
{
    const HVString Op(Operation);
    if (Op == "+") MakeBinary<FloatAddEXENode>();
    else if (Op == "-") MakeBinary<FloatSubEXENode>();
    else if (Op == "*") MakeBinary<FloatMultEXENode>();
    else if (Op == "/") MakeBinary<FloatDivEXENode>();
    else MakeBinary<FloatPowerEXENode>();
}
}

using ArithmeticNodesTest = RuntimeTest;

TEST_F(ArithmeticNodesTest, IntegerOperationsWrapAndTestTheirDivisor)
{
    const IntegerCase Cases[] = {
        {"+", 2147483647, 1, INT32_MIN, nullptr},
        {"-", INT32_MIN, 1, 2147483647, nullptr},
        {"*", 65536, 65536, 0, nullptr},
        {"*", -3, 7, -21, nullptr},
        {"/", -7, 2, -3, nullptr},
        {"/", INT32_MIN, -1, INT32_MIN, nullptr},   // no trap: wraps like the others
        {"/", 7, 0, 0, "Divide by Zero"},
        {"mod", 7, 3, 1, nullptr},
        {"mod", -7, 3, -1, nullptr},
        {"mod", INT32_MIN, 2147483647, -1, nullptr},
        {"mod", 7, 0, 0, "X mod Y, Y <= 0"},
        {"mod", 7, -2, 0, "X mod Y, Y <= 0"},
    };
    for (const IntegerCase& C : Cases)
    {
        SCOPED_TRACE(testing::Message() << C.Left << " " << C.Operation << " " << C.Right);
        Int(C.Left);
        Int(C.Right);
        MakeIntegerNode(C.Operation);
        if (C.Error)
        {
            HVString Title;
            EXPECT_EQ(RunForError(&Title), 127);
            EXPECT_EQ(Title, HVString("Run-Time Error 127: Math error: ") + C.Error);
            TAMResetValueStack();
        }
        else
            EXPECT_EQ(RunFor<int32_t>(), C.Result);
    }
}

TEST_F(ArithmeticNodesTest, FloatOperationsTestTheSinglePrecisionRange)
{
    struct FloatCase
    {
        const char* Operation;
        float Left;
        float Right;
        float Result;
        const char* Error;
    };
    const FloatCase Cases[] = {
        {"+", 1.5f, 2.25f, 3.75f, nullptr},
        {"+", 3.0e38f, 3.0e38f, 0, "Overflow: X+Y"},
        {"-", 1.0f, 3.0f, -2.0f, nullptr},
        {"-", -3.0e38f, 3.0e38f, 0, "Overflow: X-Y"},
        {"*", 1.0e30f, 1.0e30f, 0, "Overflow: X*Y"},
        {"*", 3.0e38f, 1.5f, 0, "Overflow: X*Y"},
        {"*", 3.0e38f, 1.0f, 3.0e38f, nullptr},
        {"/", 1.0f, 0.0f, 0, "Divide by Zero"},
        {"/", 1.0e38f, 1.0e-10f, 0, "Overflow: X/Y"},
        {"/", 7.0f, 2.0f, 3.5f, nullptr},
        {"^", 0.0f, 0.0f, 0, "0^0"},
        {"^", -8.0f, 1.0f / 3.0f, 0, "X^Y, X < 0 and Y not an integer"},
        {"^", -2.0f, 3.0f, -8.0f, nullptr},
        {"^", 10.0f, 39.0f, 0, "Overflow: X^Y"},
        {"^", 0.0f, -2.0f, 0, "Overflow: X^Y"},
        {"^", 2.0f, 0.5f, std::sqrt(2.0f), nullptr},
    };
    for (const FloatCase& C : Cases)
    {
        SCOPED_TRACE(testing::Message() << C.Left << " " << C.Operation << " " << C.Right);
        Flt(C.Left);
        Flt(C.Right);
        MakeFloatNode(C.Operation);
        if (C.Error)
        {
            HVString Title;
            EXPECT_EQ(RunForError(&Title), 127);
            EXPECT_EQ(Title, HVString("Run-Time Error 127: Math error: ") + C.Error);
            TAMResetValueStack();
        }
        else
            EXPECT_FLOAT_EQ(RunFor<float>(), C.Result);
    }
}

TEST_F(ArithmeticNodesTest, StringAdditionAppendsToTheLeftOperandOnly)
{
    StringBackingTAMObjectClass Left("ab");
    StringBackingTAMObjectClass Right("cd");
    BackingTAMObjectClass* Variables[2] = {&Left, &Right};
    Make<BackingLoadAbsoluteEXENode>(&Variables[0]);
    Make<BackingLoadAbsoluteEXENode>(&Variables[1]);
    Make<StringAddEXENode>();
    EXPECT_EQ(RunFor<BackingTAMObjectClass*>(), &Left);
    EXPECT_EQ(Left.Text, "abcd");
    EXPECT_EQ(Right.Text, "cd");
}

TEST_F(ArithmeticNodesTest, DateAndTimeArithmetic)
{
    const HVDate March1(1, 3, 2024);
    struct DateCase
    {
        float Days;
        HVDate Result;
    };
    for (const DateCase& C : {DateCase{0.999f, March1}, DateCase{1.9f, HVDate(2, 3, 2024)},
                              DateCase{-1.9f, HVDate(29, 2, 2024)}, DateCase{365.0f, HVDate(1, 3, 2025)}})
    {
        Make<DateConstantEXENode>(March1);
        Flt(C.Days);
        Make<DateAddEXENode>();
        EXPECT_EQ(RunFor<HVDate>(), C.Result) << C.Days;
    }
    Make<DateConstantEXENode>(March1);
    Flt(1.0e30f);
    Make<DateAddEXENode>();
    EXPECT_EQ(RunForError(), 127);
    TAMResetValueStack();

    Make<DateConstantEXENode>(HVDate(1, 3, 2025));
    Make<DateConstantEXENode>(March1);
    Make<DateSubEXENode>();
    EXPECT_EQ(RunFor<float>(), 365.0f);

    const HVTime Eleven(23, 0, 0, 0);
    const HVTime One(1, 0, 0, 0);
    Make<TimeConstantEXENode>(Eleven);
    Make<TimeConstantEXENode>(One);
    Make<TimeSubEXENode>();
    EXPECT_EQ(RunFor<float>(), 79200.0f);
    Make<TimeConstantEXENode>(One);
    Make<TimeConstantEXENode>(Eleven);
    Make<TimeSubEXENode>();
    EXPECT_EQ(RunFor<float>(), -79200.0f);
}
