/*
 * Builds small trees of built-in function nodes, runs them and checks the result, the error title
 * and the level of the value stack. Trees are made in postfix order: helpers such as Flt, Int and
 * Str put operand nodes on the node stack first, and Make then adds the operator that works on
 * them. RunFor runs a tree that yields a value, Run one that is a statement, and RunForError one
 * that must fail. The string tests also look at the variable behind the node, since those nodes
 * edit it where it lies.
 */
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_CoreServices.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_QuickRandom.h"
#include "tests/language/TAM_TestSupport.h"

#include <cmath>
#include <functional>
#include <tuple>

namespace
{
// One row of the table. With a null Error the run must give Result; otherwise Result is ignored
// and Error is the end of the expected title.
struct FloatFunctionCase
{
    // A function instead of a finished node, because the operator may be made only after its
    // operand is on the node stack.
    std::function<void()> MakeNode;
    float Argument;
    float Result;
    const char* Error;
};

// Turns a node type into a value, so that rows for different node classes fit in one array. Make
// runs when the returned function is called, not here.
template <class Node>
std::function<void()> Node1()
{
    return [] { Make<Node>(); };
}
}

using BuiltinNodesTest = RuntimeTest;

TEST_F(BuiltinNodesTest, FloatFunctionsAndTheirDomainErrors)
{
    const float Pi = static_cast<float>(HVPi);
    // Several rows sit at the edge of a domain. 1.0000001f is stored as the next float above 1.
    // 1.0e19f squared is 1.0e38 and fits a float, whose largest value is about 3.4e38, while
    // 2.0e19f squared would be 4.0e38. Exp refuses 88.5 although its result, about 2.7e38, would
    // still fit.
    const FloatFunctionCase Cases[] = {
        {Node1<SinEXENode>(), Pi / 2, 1.0f, nullptr},
        {Node1<CosEXENode>(), 0.0f, 1.0f, nullptr},
        {Node1<TanEXENode>(), 0.0f, 0.0f, nullptr},
        {Node1<ArcSinEXENode>(), 1.0f, Pi / 2, nullptr},
        {Node1<ArcSinEXENode>(), 1.0000001f, 0, "Invalid ArcSin argument"},
        {Node1<ArcCosEXENode>(), -1.5f, 0, "Invalid ArcCos argument"},
        {Node1<ArcTanEXENode>(), 1.0f, Pi / 4, nullptr},
        {Node1<ExpEXENode>(), 88.0f, static_cast<float>(std::exp(88.0)), nullptr},
        {Node1<ExpEXENode>(), 88.5f, 0, "Overflow: Argument to Exp too large"},
        {Node1<LnEXENode>(), 0.0f, 0, "Invalid Ln argument"},
        {Node1<LnEXENode>(), -1.0f, 0, "Invalid Ln argument"},
        {Node1<Log10EXENode>(), 1000.0f, 3.0f, nullptr},
        {Node1<Log10EXENode>(), 0.0f, 0, "Invalid Log10 argument"},
        {Node1<FloatNegateEXENode>(), 2.5f, -2.5f, nullptr},
        {Node1<FloatAbsEXENode>(), -2.5f, 2.5f, nullptr},
        {Node1<FloatSqrEXENode>(), 1.0e19f, 1.0e38f, nullptr},
        {Node1<FloatSqrEXENode>(), 2.0e19f, 0, "Overflow: Sqr"},
        {Node1<FloatSqrtEXENode>(), 2.25f, 1.5f, nullptr},
        {Node1<FloatSqrtEXENode>(), -1.0f, 0, "Sqrt of negative number"},
        {Node1<FloatCubeRootEXENode>(), 27.0f, 3.0f, nullptr},
        {Node1<FloatCubeRootEXENode>(), -8.0f, -2.0f, nullptr},
    };
    for (const FloatFunctionCase& C : Cases)
    {
        Flt(C.Argument);
        C.MakeNode();
        // The tree is dumped while its root is still on top of the node stack, so that a failing
        // row names its function; the rows share the same assertions.
        HVString Dump;
        {
            HVTextStreamFormatter F(HVCreateStringStreamSink(Dump));
            EXENodeStack.GetFromTop(0)->Dump(F);
        }
        SCOPED_TRACE(testing::Message() << Dump.GetChars() << " " << C.Argument);
        // The tolerance for good results has a relative and an absolute part: near 1.0e38 the
        // first allows about 1e32, and for a result of zero the fixed 1e-6 remains.
        if (C.Error)
        {
            HVString Title;
            EXPECT_EQ(RunForError(&Title), 127);
            EXPECT_EQ(Title, HVString("Run-Time Error 127: Math error: ") + C.Error);
            TAMResetValueStack();
        }
        else
            EXPECT_NEAR(RunFor<float>(), C.Result, std::fabs(C.Result) * 1e-6 + 1e-6);
    }
    // The square root of minus zero is minus zero, not an error.
    Flt(-0.0f);
    Make<FloatSqrtEXENode>();
    // The sign bit has to be read, because -0.0f == 0.0f holds and a comparison would accept
    // either zero.
    EXPECT_TRUE(std::signbit(RunFor<float>()));
}

TEST_F(BuiltinNodesTest, RoundingToIntegers)
{
    struct Case
    {
        std::function<void()> MakeNode;
        float Argument;
        int32_t Result;
    };
    // Round sends halves down, towards minus infinity: 3.5 gives 3 and -0.5 gives -1. Trunc and
    // Ceiling agree on -2.7, Floor does not. The last row is the lowest int32_t, which a float
    // holds exactly.
    const Case Cases[] = {
        {Node1<RoundEXENode>(), 2.5f, 2},     {Node1<RoundEXENode>(), 3.5f, 3},
        {Node1<RoundEXENode>(), -0.5f, -1},   {Node1<RoundEXENode>(), -2.5f, -3},
        {Node1<TruncEXENode>(), -2.7f, -2},   {Node1<CeilingEXENode>(), -2.7f, -2},
        {Node1<FloorEXENode>(), -2.7f, -3},   {Node1<FloorEXENode>(), -2147483648.0f, INT32_MIN},
    };
    for (const Case& C : Cases)
    {
        Flt(C.Argument);
        C.MakeNode();
        EXPECT_EQ(RunFor<int32_t>(), C.Result) << C.Argument;
    }
    for (auto MakeNode : {Node1<RoundEXENode>(), Node1<TruncEXENode>(), Node1<CeilingEXENode>(),
                          Node1<FloorEXENode>()})
    {
        // 3.0e9 is an ordinary float but lies above INT32_MAX, 2147483647, so each of the four
        // conversions must refuse it.
        Flt(3.0e9f);
        MakeNode();
        HVString Title;
        EXPECT_EQ(RunForError(&Title), 127);
        EXPECT_TRUE(Title.Contains("Math error: Overflow: ")) << Title.GetChars();
        EXPECT_EQ(SP, Base);   // nothing pushed
    }
}

TEST_F(BuiltinNodesTest, IntegerOperatorsPredAndSucc)
{
    // INT32_MIN has no positive counterpart in 32 bits, so negation and absolute value both give
    // it back unchanged and raise no error.
    Int(INT32_MIN);
    Make<IntegerNegateEXENode>();
    EXPECT_EQ(RunFor<int32_t>(), INT32_MIN);
    Int(INT32_MIN);
    Make<IntegerAbsEXENode>();
    EXPECT_EQ(RunFor<int32_t>(), INT32_MIN);
    Int(-5);
    Make<IntegerAbsEXENode>();
    EXPECT_EQ(RunFor<int32_t>(), 5);
    Int(7);
    Make<IntegerToFloatEXENode>();
    EXPECT_EQ(RunFor<float>(), 7.0f);

    // The node's argument is the bound at which the operator fails: with 0, pred turns 5 into 4
    // but rejects 0.
    Int(5);
    Make<IntegerPredEXENode>(0);
    EXPECT_EQ(RunFor<int32_t>(), 4);
    HVString Title;
    Int(0);
    Make<IntegerPredEXENode>(0);   // the first value of a One Of
    EXPECT_EQ(RunForError(&Title), 95);
    EXPECT_EQ(Title, "Run-Time Error 95: Operator pred applied to value with no predecessor.");
    TAMResetValueStack();
    // Succ is given its upper bound in the same way, and reports an error where plain addition
    // would overflow.
    Int(INT32_MAX);
    Make<IntegerSuccEXENode>(TAMMaxInteger);
    EXPECT_EQ(RunForError(&Title), 95);
    EXPECT_EQ(Title, "Run-Time Error 95: Operator succ applied to value with no successor.");
}

TEST_F(BuiltinNodesTest, RandomNumbersFollowTheSeed)
{
    Int(12345);
    Make<RandomSeedEXENode>();
    Run();
    EXPECT_EQ(TAMGetRandomGenerator().GetSeed(), 12345u);
    // A second generator with the same seed runs in step with the runtime's. The numbers agree
    // only if each run of the node draws exactly once, with the same limit.
    HVQuickUniformDistributionRandomGenerator Expected(12345);
    for (int Draw = 0; Draw < 5; ++Draw)
    {
        Int(10);
        Make<RandomEXENode>();
        EXPECT_EQ(RunFor<int32_t>(), Expected.GetNextInteger(10));
    }
    Make<RandomizeEXENode>();
    Run();
    EXPECT_EQ(SP, Base);
}

TEST_F(BuiltinNodesTest, StringMembersChangeTheirStringInPlace)
{
    StringBackingTAMObjectClass Variable("Hello");
    // The load node gets the address of this pointer, not of the string, so both must outlive the
    // runs.
    BackingTAMObjectClass* Cell = &Variable;
    const HVString SharedBefore = Variable.Text;
    auto LoadVariable = [&Cell] { Make<BackingLoadAbsoluteEXENode>(&Cell); };

    LoadVariable();
    Make<StringLengthEXENode>();
    EXPECT_EQ(RunFor<int32_t>(), 5);
    LoadVariable();
    Make<StringToUpperCaseEXENode>();
    Run();
    EXPECT_EQ(Variable.Text, "HELLO");
    EXPECT_EQ(SharedBefore, "Hello");   // a text shared before keeps its letters
    LoadVariable();
    Make<StringToLowerCaseEXENode>();
    Run();
    EXPECT_EQ(Variable.Text, "hello");

    // Insert selects the node to build; the field belonging to the other operation is left at 0 or
    // empty and not used.
    struct EditCase
    {
        bool Insert;
        int32_t Position;
        int32_t Count;   // of Delete
        const char* Text;   // of Insert
        const char* Result;
    };
    // Positions count from 1 and are pulled into range: deleting 2 from position 0 takes "he" and
    // leaves "llo", and inserting at 99 appends. A delete that starts past the end, or has a
    // negative count, changes nothing.
    const EditCase Cases[] = {
        {false, 1, 100, "", ""},   {false, 2, 2, "", "hlo"},      {false, 0, 2, "", "llo"},
        {false, 9, 2, "", "hello"}, {false, 3, -4, "", "hello"},  {true, 1, 0, ">", ">hello"},
        {true, 6, 0, "!", "hello!"}, {true, 99, 0, "!", "hello!"}, {true, -3, 0, "<", "<hello"},
    };
    for (const EditCase& C : Cases)
    {
        Variable.Text = "hello";
        // Both nodes take their operands in the same order: position, then text or count, then the
        // target string.
        Int(C.Position);
        if (C.Insert)
        {
            Str(C.Text);
            LoadVariable();
            Make<StringInsertEXENode>();
        }
        else
        {
            Int(C.Count);
            LoadVariable();
            Make<StringDeleteEXENode>();
        }
        Run();
        EXPECT_EQ(SP, Base);
        EXPECT_EQ(Variable.Text, C.Result) << C.Position << " " << C.Count;
    }
}

// The arguments are read as whatever nodes give them: the target inserted into itself, a position computed by a
// node that runs, a count that another member hands over.
TEST_F(BuiltinNodesTest, StringMembersTakeArgumentsFromAnyNode)
{
    StringBackingTAMObjectClass Variable("ab");
    BackingTAMObjectClass* Cell = &Variable;
    auto LoadVariable = [&Cell] { Make<BackingLoadAbsoluteEXENode>(&Cell); };

    // Position 3 is just past the end of "ab", so the string is appended to itself. The text to
    // insert must be read in full before the target changes.
    Int(3);
    LoadVariable();
    LoadVariable();
    Make<StringInsertEXENode>();
    Run();
    EXPECT_EQ(SP, Base);
    EXPECT_EQ(Variable.Text, "abab");

    // The position is -(-2) = 2 and the count is the length of "abab", 4. Only three characters
    // follow from there, so "a" remains.
    Int(-2);
    Make<IntegerNegateEXENode>();
    LoadVariable();
    Make<StringLengthEXENode>();
    LoadVariable();
    Make<StringDeleteEXENode>();
    Run();
    EXPECT_EQ(SP, Base);
    EXPECT_EQ(Variable.Text, "a");
}

// A shared text cut to one character, from the front or the back, leaves its other holder as it was, and stays a
// text of its own when it is changed again.
TEST_F(BuiltinNodesTest, ACharacterCutOutOfASharedTextLeavesItsOtherHolderAlone)
{
    StringBackingTAMObjectClass Variable("");
    BackingTAMObjectClass* Cell = &Variable;
    // The first row cuts away the back and leaves "x", the second cuts away the front and leaves
    // "z".
    for (const auto& [Position, Count, Result] : {std::tuple{2, 9, "x"}, std::tuple{1, 2, "z"}})
    {
        Variable.Text = "xyz";
        const HVString Other = Variable.Text;
        Int(Position);
        Int(Count);
        Make<BackingLoadAbsoluteEXENode>(&Cell);
        Make<StringDeleteEXENode>();
        Run();
        EXPECT_EQ(Variable.Text, Result);
        EXPECT_EQ(Other, "xyz");
        // Holds the one-character text across the insert, which must build "x!" or "z!" without
        // altering this copy.
        const HVString Cut = Variable.Text;
        Int(2);
        Str("!");
        Make<BackingLoadAbsoluteEXENode>(&Cell);
        Make<StringInsertEXENode>();
        Run();
        EXPECT_EQ(Variable.Text, HVString(Result) + "!");
        EXPECT_EQ(Cut, Result);
    }
}

TEST_F(BuiltinNodesTest, DateParts)
{
    const HVDate Saturday(6, 1, 2024);
    // Parts 1 to 3 return the constructor's arguments in order. Part 0 is the day of the week,
    // where Saturday is 6.
    for (int Part : {0, 1, 2, 3})
    {
        Make<DateConstantEXENode>(Saturday);
        Make<DateIntegerAccessFunctionEXENode>(Part);
        const int32_t Expected[] = {6, 6, 1, 2024};
        EXPECT_EQ(RunFor<int32_t>(), Expected[Part]) << Part;
    }
}
