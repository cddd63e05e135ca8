/*
 * Builds small trees of operator nodes, runs them and compares the value left on the stack, or the
 * run-time error, with the expected one. Operand nodes are made first, left before right, and the
 * operator's node then takes them from the node stack, so the order of the Make, Int and Flt calls
 * decides the shape of the tree. The table tests use constant operands; the operand-form tests
 * feed the same values in as constants, variables and computed results. After a run that ends in
 * an error the value stack is set back, because the next tree starts from it.
 */
#include "language/runtime/TAM_ArithmeticNodes.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "tests/language/TAM_TestSupport.h"

#include <cmath>

namespace
{
// One row of the integer table. Result is not looked at when Error is set, so failing rows just
// put 0 there.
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

// Makes the node for a sign whose two operands are already on the node stack. Any text other than
// the four signs selects mod.
void MakeIntegerNode(const char* Operation)
{
    // As an HVString the sign is compared by its characters; comparing the bare pointers with the
    // literals would compare addresses.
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
    // Results are the low 32 bits: 65536 * 65536 is 2^32, which leaves 0. Division truncates
    // toward zero, so -7 / 2 is -3, and mod takes the sign of the left operand, so -7 mod 3 is -1.
    // Division accepts a negative divisor, while mod rejects zero and below with one message.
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
            // The error cut the run short, so whatever it left on the value stack is dropped
            // before the next row.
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
    // The largest float is about 3.4e38: 3.0e38 * 1.5 would be 4.5e38 and fails, while 3.0e38 * 1
    // passes unchanged. A negative base needs a whole exponent, so (-2)^3 is -8 but (-8)^(1/3) is
    // an error. Zero to a negative power is reported as an overflow, not as a division by zero.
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

namespace
{
// The forms in which an operand reaches its node: read where it stands, handed over by the node that computes it,
// or run and popped.
enum OperandForm
{
    ofConstant,
    ofLocal,
    ofGlobal,
    ofHandedOver,
    ofRun
};

// A frame of two Integer locals, at BP + pointer cell and 4 bytes above it, and two globals.
class OperandFormsTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        // Eight bytes hold the two 4-byte locals. Base is taken after them, so returning to Base
        // keeps the locals in place.
        TAMSetSP(SP + 8);
        Base = SP;
    }
    // Index must be 0 or 1, as SetUp reserves room for no more.
    static long LocalOffset(int Index) { return TAMPointerCellSize + 4 * Index; }

    // Builds an operand of value Value in Form; a variable is set to the value first, the local or global of
    // that index.
    void MakeOperand(OperandForm Form, int32_t Value, int Index)
    {
        // Variables are written here, while the tree is being built, not when it runs. Two
        // operands of one tree therefore need different indexes, or the second value would
        // overwrite the first.
        switch (Form)
        {
        case ofConstant:
            Int(Value);
            break;
        case ofLocal:
            TAMWriteAt(BP + LocalOffset(Index), Value);
            Make<IntegerLoadRelativeEXENode>(LocalOffset(Index));
            break;
        case ofGlobal:
            Globals[Index] = Value;
            Make<IntegerLoadAbsoluteEXENode>(&Globals[Index]);
            break;
        case ofHandedOver:
            // The add node yields Value as (Value - 1) + 1, for example 16 + 1 for 17.
            Int(Value - 1);
            Int(1);
            Make<IntegerAddEXENode>();
            break;
        case ofRun:
            // Negating -Value gives Value back, through a node that has a single operand.
            Int(-Value);
            Make<IntegerNegateEXENode>();
            break;
        }
    }

    int32_t Globals[2] = {0, 0};
};

// Stores NewValue at its address, as a routine changing a variable would, then yields Value.
class ChangeVariableEXENode : public EXENode
{
public:
    ChangeVariableEXENode(void* anAddress, int32_t aNewValue, int32_t aValue)
        : Address(anAddress), NewValue(aNewValue), Value(aValue)
    {
    }
    void Execute() override
    {
        // The store comes before the push, so an operand read after this node has run would see
        // NewValue.
        TAMWriteAt(Address, NewValue);
        TAMPush(Value);
    }

private:
    void* Address;
    int32_t NewValue;
    int32_t Value;
};
} // namespace

TEST_F(OperandFormsTest, EveryFormOfEitherOperandGivesTheSameResult)
{
    const OperandForm Forms[] = {ofConstant, ofLocal, ofGlobal, ofHandedOver, ofRun};
    // All 25 pairs of forms are tried, because a node may fetch its left and right operands in
    // different ways.
    for (OperandForm Left : Forms)
        for (OperandForm Right : Forms)
        {
            SCOPED_TRACE(testing::Message() << "forms " << Left << " " << Right);
            MakeOperand(Left, 17, 0);
            MakeOperand(Right, 5, 1);
            Make<ModEXENode>();
            // 17 mod 5 is 2; swapped operands would give 5.
            EXPECT_EQ(RunFor<int32_t>(), 2);

            MakeOperand(Left, 3, 0);
            MakeOperand(Right, 4, 1);
            Make<IntegerLTEXENode>();
            EXPECT_EQ(RunFor<TAMByte>(), 1);

            // As the condition of an if.
            MakeOperand(Left, 3, 0);
            MakeOperand(Right, 4, 1);
            Make<IntegerGTEXENode>();
            Int(1);
            Int(2);
            Make<IfElseEXENode>();
            // 3 > 4 is false, so the second branch, 2, is the result.
            EXPECT_EQ(RunFor<int32_t>(), 2);

            MakeOperand(Left, 9, 0);
            MakeOperand(Right, 0, 1);
            Make<IntegerDivEXENode>();
            EXPECT_EQ(RunForError(), 127);
            // Going back to Base drops what the failed division left but keeps the frame's two
            // locals.
            TAMSetSP(Base);

            // An assignment of each form of value to a local.
            Make<LoadRelativeAddressEXENode>(LocalOffset(0));
            MakeOperand(Right, 11, 1);
            Make<IntegerAssignEXENode>();
            // An assignment yields no value, so the tree is run without popping a result and SP
            // must be back at Base.
            Run();
            EXPECT_EQ(SP, Base);
            EXPECT_EQ(TAMReadAt<int32_t>(BP + LocalOffset(0)), 11);
        }
    Int(-7);
    Make<IntegerToFloatEXENode>();
    Make<FloatAbsEXENode>();
    EXPECT_EQ(RunFor<float>(), 7.0f);
}

TEST_F(OperandFormsTest, ANoOpStandsForAValueAlreadyOnTheStack)
{
    // 10 - 3, the 10 pushed before the node runs and the 3 pushed by its left child, or both pushed before.
    TAMPush<int32_t>(10);
    Int(3);
    // The left child pushes 3 on top of the waiting 10 and the right child pushes nothing. The
    // node still subtracts the top value from the one below it.
    Make<NoOpEXENode>();
    Make<IntegerSubEXENode>();
    EXPECT_EQ(RunFor<int32_t>(), 7);

    TAMPush<int32_t>(10);
    TAMPush<int32_t>(3);
    Make<NoOpEXENode>();
    Make<NoOpEXENode>();
    Make<IntegerSubEXENode>();
    EXPECT_EQ(RunFor<int32_t>(), 7);
}

TEST_F(OperandFormsTest, AVariableIsReadBeforeTheRightOperandRunsAndChangesIt)
{
    TAMByte* Local = BP + LocalOffset(0);
    for (OperandForm Left : {ofLocal, ofGlobal})
    {
        MakeOperand(Left, 10, 0);
        void* Address = Left == ofLocal ? static_cast<void*>(Local) : &Globals[0];
        // The right operand sets the variable to 1000 and yields 1. Reading the left one first
        // gives 10 - 1 = 9; reading it afterwards would give 999.
        Make<ChangeVariableEXENode>(Address, 1000, 1);
        Make<IntegerSubEXENode>();
        EXPECT_EQ(RunFor<int32_t>(), 9) << Left;
        EXPECT_EQ(TAMReadAt<int32_t>(Address), 1000);
    }
    // The destination's variable changed by the value's code still takes the value.
    TAMWriteAt<int32_t>(Local, 0);
    Make<LoadRelativeAddressEXENode>(LocalOffset(0));
    // The value's code stores 5 in the destination and yields 6; the assignment stores last, so 6
    // remains.
    Make<ChangeVariableEXENode>(Local, 5, 6);
    Make<IntegerAssignEXENode>();
    Run();
    EXPECT_EQ(TAMReadAt<int32_t>(Local), 6);
}

TEST_F(ArithmeticNodesTest, StringAdditionAppendsToTheLeftOperandOnly)
{
    StringBackingTAMObjectClass Left("ab");
    StringBackingTAMObjectClass Right("cd");
    // The load nodes take the address of a variable that holds an object pointer, hence this array
    // of pointers.
    BackingTAMObjectClass* Variables[2] = {&Left, &Right};
    Make<BackingLoadAbsoluteEXENode>(&Variables[0]);
    Make<BackingLoadAbsoluteEXENode>(&Variables[1]);
    Make<StringAddEXENode>();
    // The result is the left object itself, extended in place, not a new string.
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
    // The fraction of a day is cut off toward zero: 1.9 adds one day, and -1.9 goes back one day
    // to 29 February, where rounding down would reach the 28th. 365 days from 1 March 2024 lead to
    // 1 March 2025, as that span holds no leap day.
    for (const DateCase& C : {DateCase{0.999f, March1}, DateCase{1.9f, HVDate(2, 3, 2024)},
                              DateCase{-1.9f, HVDate(29, 2, 2024)}, DateCase{365.0f, HVDate(1, 3, 2025)}})
    {
        Make<DateConstantEXENode>(March1);
        Flt(C.Days);
        Make<DateAddEXENode>();
        EXPECT_EQ(RunFor<HVDate>(), C.Result) << C.Days;
    }
    Make<DateConstantEXENode>(March1);
    // A count of days far beyond any date must end in the math error instead of a wrapped date.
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
    // The difference is in seconds: 22 hours * 3600 = 79200.
    EXPECT_EQ(RunFor<float>(), 79200.0f);
    Make<TimeConstantEXENode>(One);
    Make<TimeConstantEXENode>(Eleven);
    Make<TimeSubEXENode>();
    // The result is signed and does not wrap past midnight, which would have given 7200.
    EXPECT_EQ(RunFor<float>(), -79200.0f);
}
