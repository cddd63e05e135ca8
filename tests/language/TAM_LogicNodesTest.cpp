/*
 * Tests the Boolean operators, the comparisons, and the conditional and loop nodes. A test pushes
 * operand nodes first and the operator node after them, runs the finished tree, and reads the
 * result from the value stack. UndefinedOperandEXENode plays an expression that fails half-way,
 * which shows which operands run and whether SP and BP are put back. The loop tests lay out locals
 * above BP by hand and judge a loop by the sum it leaves there.
 */
#include "language/runtime/TAM_ArithmeticNodes.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "tests/language/TAM_TestSupport.h"

#include <cmath>

namespace
{
// An operand whose value is undefined: it pushes a few bytes and moves BP before it throws, as an expression
// may when it fails half-way.
class UndefinedOperandEXENode : public EXENode
{
public:
    explicit UndefinedOperandEXENode(const char* aTitle = "") : Title(aTitle) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << "Undefined"; }
    // Leaves four bytes and a moved BP behind on purpose of the test: a node that catches the
    // error has to undo both before it goes on.
    void Execute() override
    {
        ++Runs;
        TAMPush<int32_t>(99);
        BP = SP;
        TAMUndefinedValueCompilerErrorException E;
        E.SetLocation(Runs, 0);   // tells which operand's error came out
        throw E;
    }
    static int Runs;
    const char* Title;
};
// Counts runs over all operands of this type, so a test that looks at the count or the location
// sets it to 0 first.
int UndefinedOperandEXENode::Runs = 0;

// The Boolean state of an operand: 0 false, 1 true, 2 undefined.
void Operand(int State)
{
    if (State == 2)
        Make<UndefinedOperandEXENode>();
    else
        Bool(State == 1);
}
}

class LogicNodesTest : public RuntimeTest
{
protected:
    // The result state of a three-valued operation on two operand states, checking the stack afterwards.
    template <class Node>
    int ThreeValued(int Left, int Right)
    {
        Operand(Left);
        Operand(Right);
        Make<Node>();
        TAMByte* StartBP = BP;
        try
        {
            const int Result = RunFor<TAMByte>();
            EXPECT_EQ(BP, StartBP);
            return Result;
        }
        catch (const TAMUndefinedValueCompilerErrorException& E)
        {
            EXPECT_EQ(SP, Base);
            EXPECT_EQ(BP, StartBP);
            // Operands number their errors by run, so this line tells which operand's error was
            // passed on.
            LastUndefinedLine = E.GetLine();
            return 2;
        }
    }
    long LastUndefinedLine = 0;
};

TEST_F(LogicNodesTest, EvaluateIfPossibleFollowsTheThreeValuedTables)
{
    // Indexed by Left * 3 + Right, with 2 for undefined. False and undefined is entry 2 and gives
    // 0, since false decides; true and undefined is entry 5 and stays 2. In the table for or,
    // entry 5 is 1, since true decides there.
    const int AndTable[9] = {0, 0, 0, 0, 1, 2, 0, 2, 2};
    const int OrTable[9] = {0, 1, 2, 1, 1, 1, 2, 1, 2};
    for (int Left = 0; Left < 3; ++Left)
        for (int Right = 0; Right < 3; ++Right)
        {
            SCOPED_TRACE(testing::Message() << Left << " " << Right);
            // Reset for each pair, so that the count below covers the And alone. For (0, 2) it
            // must be 1, although the left operand has already settled the result.
            UndefinedOperandEXENode::Runs = 0;
            EXPECT_EQ(ThreeValued<EvaluateIfPossibleAndEXENode>(Left, Right), AndTable[Left * 3 + Right]);
            // Both operands always run.
            EXPECT_EQ(UndefinedOperandEXENode::Runs, (Left == 2) + (Right == 2));
            EXPECT_EQ(ThreeValued<EvaluateIfPossibleOrEXENode>(Left, Right), OrTable[Left * 3 + Right]);
        }
    // With both undefined, the error that comes out is the right operand's.
    UndefinedOperandEXENode::Runs = 0;
    EXPECT_EQ(ThreeValued<EvaluateIfPossibleAndEXENode>(2, 2), 2);
    // The left operand ran first and numbered its error 1, the right one 2.
    EXPECT_EQ(LastUndefinedLine, 2);
}

TEST_F(LogicNodesTest, PlainAndOrRunBothOperandsWithoutShortCircuit)
{
    for (int Left = 0; Left < 2; ++Left)
        for (int Right = 0; Right < 2; ++Right)
        {
            Operand(Left);
            Operand(Right);
            Make<AndEXENode>();
            EXPECT_EQ(RunFor<TAMByte>(), Left and Right);
            Operand(Left);
            Operand(Right);
            Make<OrEXENode>();
            EXPECT_EQ(RunFor<TAMByte>(), Left or Right);
        }
    // false and X still runs X, whose undefined value comes out.
    Bool(false);
    Make<UndefinedOperandEXENode>();
    Make<AndEXENode>();
    EXPECT_THROW(Run(), TAMUndefinedValueCompilerErrorException);
    // The failed operand moved SP and BP before it threw, so the stack is reset before the next
    // tree runs.
    TAMResetValueStack();
    // The same for or: true on the left would settle the result, yet the right operand still runs
    // and its error comes out.
    Bool(true);
    Make<UndefinedOperandEXENode>();
    Make<OrEXENode>();
    EXPECT_THROW(Run(), TAMUndefinedValueCompilerErrorException);
}

TEST_F(LogicNodesTest, NonZeroBytesAreTrueAndResultsAreZeroOrOne)
{
    // The operands are true bytes other than 1. A bitwise and of 7 and 2 would leave 2, so a
    // result of 1 shows that the answer is normalised.
    Make<BooleanConstantEXENode>(7);
    Make<BooleanConstantEXENode>(2);
    Make<AndEXENode>();
    EXPECT_EQ(RunFor<TAMByte>(), 1);
    Make<BooleanConstantEXENode>(7);
    // A bitwise complement of 7 would still be non-zero and so count as true; the result has to be
    // 0.
    Make<NotEXENode>();
    EXPECT_EQ(RunFor<TAMByte>(), 0);
}

namespace
{
// The six comparisons of one kind, each on (Left, Right) pushed by the two makers; returns "EQ NE LT GT LE GE"
// results as six digits.
template <class EQ, class NE, class LT, class GT, class LE, class GE>
HVString CompareAll(RuntimeTest& T, const std::function<void()>& PushLeft, const std::function<void()>& PushRight,
                    const std::function<void()>& Runner)
{
    HVString Digits;
    // Running a tree uses it up, so both operands are built anew for each of the six comparisons.
    auto One = [&](auto Maker) {
        PushLeft();
        PushRight();
        Maker();
        // Runner must leave exactly one Boolean on the value stack. That is all it promises, so a
        // test can have the comparison run alone or as the condition of an if.
        Runner();
        Digits += static_cast<char>('0' + TAMPop<TAMByte>());
    };
    One([] { Make<EQ>(); });
    One([] { Make<NE>(); });
    One([] { Make<LT>(); });
    One([] { Make<GT>(); });
    One([] { Make<LE>(); });
    One([] { Make<GE>(); });
    (void)T;
    return Digits;
}
}

TEST_F(LogicNodesTest, ComparisonsOfEveryComparableType)
{
    const auto Runner = [this] { Run(); };
    // Digits: =, <>, <, >, <=, >=.
    const HVString Less("011010");
    const HVString Equal("100011");
    const HVString Greater("010101");
    auto Ints = [&](int32_t A, int32_t B) {
        return CompareAll<IntegerEQEXENode, IntegerNEEXENode, IntegerLTEXENode, IntegerGTEXENode, IntegerLEEXENode,
                          IntegerGEEXENode>(*this, [A] { Int(A); }, [B] { Int(B); }, Runner);
    };
    EXPECT_EQ(Ints(-5, 3), Less);
    EXPECT_EQ(Ints(INT32_MIN, INT32_MIN), Equal);
    auto Floats = [&](float A, float B) {
        return CompareAll<FloatEQEXENode, FloatNEEXENode, FloatLTEXENode, FloatGTEXENode, FloatLEEXENode,
                          FloatGEEXENode>(*this, [A] { Flt(A); }, [B] { Flt(B); }, Runner);
    };
    // The two operands are neighbouring float values, the smallest difference there can be at
    // 0.1f.
    EXPECT_EQ(Floats(0.1f, std::nextafter(0.1f, 1.0f)), Less);   // no tolerance
    EXPECT_EQ(Floats(2.5f, 2.5f), Equal);
    auto Bools = [&](bool A, bool B) {
        return CompareAll<BooleanEQEXENode, BooleanNEEXENode, BooleanLTEXENode, BooleanGTEXENode,
                          BooleanLEEXENode, BooleanGEEXENode>(*this, [A] { Bool(A); }, [B] { Bool(B); }, Runner);
    };
    EXPECT_EQ(Bools(false, true), Less);
    EXPECT_EQ(Bools(true, false), Greater);
    auto Times = [&](HVTime A, HVTime B) {
        return CompareAll<TimeEQEXENode, TimeNEEXENode, TimeLTEXENode, TimeGTEXENode, TimeLEEXENode,
                          TimeGEEXENode>(*this, [A] { Make<TimeConstantEXENode>(A); },
                                         [B] { Make<TimeConstantEXENode>(B); }, Runner);
    };
    // The times differ by 1 in the last field alone, so the comparison has to look at the whole
    // value.
    EXPECT_EQ(Times(HVTime(9, 0, 0, 0), HVTime(9, 0, 0, 1)), Less);
    auto Dates = [&](HVDate A, HVDate B) {
        return CompareAll<DateEQEXENode, DateNEEXENode, DateLTEXENode, DateGTEXENode, DateLEEXENode,
                          DateGEEXENode>(*this, [A] { Make<DateConstantEXENode>(A); },
                                         [B] { Make<DateConstantEXENode>(B); }, Runner);
    };
    EXPECT_EQ(Dates(HVDate(2, 1, 2000), HVDate(1, 1, 2000)), Greater);
    auto Strings = [&](const char* A, const char* B) {
        return CompareAll<StringEQEXENode, StringNEEXENode, StringLTEXENode, StringGTEXENode, StringLEEXENode,
                          StringGEEXENode>(*this, [A] { Str(A); }, [B] { Str(B); }, Runner);
    };
    EXPECT_EQ(Strings("abc", "abd"), Less);
    // A text that is the beginning of the other comes first.
    EXPECT_EQ(Strings("ab", "abc"), Less);
    EXPECT_EQ(Strings("B", "a"), Less);   // case-sensitive
    EXPECT_EQ(Strings("a", "a"), Equal);
    EXPECT_EQ(Strings("a", "A"), Greater);
    // As an unsigned character \xe9 is 233 and lies after 'z', which is 122. Compared as signed it
    // would be negative and come first.
    EXPECT_EQ(Strings("\xe9", "z"), Greater);   // unsigned characters
}

TEST_F(LogicNodesTest, AnIfDecidesAsItsIntegerComparisonYields)
{
    // An if tests a comparison of two Integers itself, without the comparison's own run: each of the six decides
    // as the comparison's value says, whether its operands are constants, a local or computed.
    const auto Value = [this] { Run(); };
    // The comparison is already on the node stack as the condition. The branches push true and
    // false, so the if leaves the same Boolean that the comparison itself would.
    const auto AsIf = [this] {
        Bool(true);
        Bool(false);
        Make<IfElseEXENode>();
        Run();
    };
    const long Local = TAMPointerCellSize;
    // Moves SP above the local, so that operands pushed during a run do not overwrite it.
    TAMSetSP(BP + Local + 4);
    auto Both = [&](const std::function<void()>& Left, const std::function<void()>& Right) {
        const auto With = [&](const std::function<void()>& Runner) {
            return CompareAll<IntegerEQEXENode, IntegerNEEXENode, IntegerLTEXENode, IntegerGTEXENode, IntegerLEEXENode,
                              IntegerGEEXENode>(*this, Left, Right, Runner);
        };
        // The value is first compared with what the if decides, then returned, so the caller can
        // also check it against fixed digits. Otherwise both ways could agree on a wrong answer.
        const HVString Yielded = With(Value);
        EXPECT_EQ(With(AsIf), Yielded);
        return Yielded;
    };
    TAMWriteAt<int32_t>(BP + Local, 2);
    const auto LoadLocal = [Local] { Make<IntegerLoadRelativeEXENode>(Local); };
    const auto OnePlusOne = [] {
        Int(1);
        Int(1);
        Make<IntegerAddEXENode>();
    };
    EXPECT_EQ(Both([] { Int(-5); }, [] { Int(3); }), "011010");
    // The local holds 2 and the other side is computed as 1 + 1, so the two are equal without
    // either being a constant.
    EXPECT_EQ(Both(LoadLocal, OnePlusOne), "100011");
    // 2 minus INT32_MIN does not fit into 32 bits and would wrap to a negative number, so a
    // decision made by subtracting would say less instead of greater.
    EXPECT_EQ(Both(LoadLocal, [] { Int(INT32_MIN); }), "010101");
    EXPECT_EQ(Both(OnePlusOne, [] { Int(INT32_MAX); }), "011010");
}

TEST_F(LogicNodesTest, ListsAreEqualOnlyWhenTheyShareABody)
{
    TAMListBackingTAMObjectClass A(TAMList(IntegerTAMType));
    TAMListBackingTAMObjectClass Copy(A.List);
    TAMListBackingTAMObjectClass Separate(TAMList(IntegerTAMType));
    // The lists are pushed on the value stack beforehand. The two NoOp nodes take the places of
    // the operand nodes the comparison expects and leave the pushed values as they are.
    auto Shares = [this](BackingTAMObjectClass* L, BackingTAMObjectClass* R) {
        TAMPush(L);
        TAMPush(R);
        EXENodeStack.Push(new NoOpEXENode);
        EXENodeStack.Push(new NoOpEXENode);
        Make<TAMListEQEXENode>();
        return RunFor<TAMByte>() != 0;
    };
    EXPECT_TRUE(Shares(&A, &A));
    EXPECT_TRUE(Shares(&A, &Copy));
    // Both lists are empty and of the same element type, yet not equal, as neither was copied from
    // the other.
    EXPECT_FALSE(Shares(&A, &Separate));
    TAMPush<int32_t>(1);
    // The append gives Copy its own body, which ends the equality with A.
    Copy.Add();
    EXPECT_FALSE(Shares(&A, &Copy));
}

TEST_F(LogicNodesTest, ObjectsAreEqualWhenTheyAreOneInstance)
{
    TAMObjectBackingTAMObjectClass First;
    TAMObjectBackingTAMObjectClass Second;   // both undefined: the one shared default instance
    // Works as in the list test: operands pushed beforehand, NoOp nodes in their places, and Maker
    // adding the comparison under test.
    auto Compare = [this](auto Maker, BackingTAMObjectClass* L, BackingTAMObjectClass* R) {
        TAMPush(L);
        TAMPush(R);
        EXENodeStack.Push(new NoOpEXENode);
        EXENodeStack.Push(new NoOpEXENode);
        Maker();
        return RunFor<TAMByte>() != 0;
    };
    EXPECT_TRUE(Compare([] { Make<TAMObjectEQEXENode>(); }, &First, &Second));
    EXPECT_FALSE(Compare([] { Make<TAMObjectNEEXENode>(); }, &First, &Second));
}

TEST_F(LogicNodesTest, ConditionalsAndLoopsRunOnTheValueStack)
{
    // Locals of the frame: BP + cell is the loop variable, + cell + 4 a sum.
    const long I = TAMPointerCellSize;
    const long Sum = I + 4;
    // Puts SP just above the two locals, so that the loops' temporary values lie beyond them.
    TAMSetSP(BP + Sum + 4);
    // The level to return to after each run; the locals below it are still in use, so Base does
    // not serve here.
    const TAMByte* FrameTop = SP;
    // The address goes first, then the old sum plus Value, and the assignment stores the result at
    // that address. Value is a maker, so the same helper adds a constant or the loop variable.
    auto AddToSum = [&](const std::function<void()>& Value) {
        Make<LoadRelativeAddressEXENode>(Sum);
        Make<IntegerLoadRelativeEXENode>(Sum);
        Value();
        Make<IntegerAddEXENode>();
        Make<IntegerAssignEXENode>();
    };
    // Clears the sum, builds and runs one loop, and returns the sum, so each loop starts from 0
    // whatever ran before.
    auto SumAfter = [&](const std::function<void()>& BuildLoop) {
        TAMWriteAt<int32_t>(BP + Sum, 0);
        BuildLoop();
        Run();
        EXPECT_EQ(SP, FrameTop);
        return TAMReadAt<int32_t>(BP + Sum);
    };
    // for i := 1 to 4 do sum := sum + i  (the body also sets i to 100, which does not change the iteration)
    auto ForLoop = [&](int32_t From, int32_t To, bool Up) {
        return SumAfter([&] {
            Int(From);
            Int(To);
            AddToSum([&] { Make<IntegerLoadRelativeEXENode>(I); });
            // Follows the addition in the body, so each round adds the true value of i before it
            // is overwritten.
            Make<LoadRelativeAddressEXENode>(I);
            Int(100);
            Make<IntegerAssignEXENode>();
            // Joins the two assignments into the one body node that the loop takes after its two
            // bounds.
            Make<SequenceEXENode>(2);
            Make<ForEXENode>(I, Up);
        });
    };
    EXPECT_EQ(ForLoop(1, 4, true), 10);
    // Counting up from 3 to 1 covers no values, so the body never runs; counting down the same
    // bounds gives 3 + 2 + 1 = 6.
    EXPECT_EQ(ForLoop(3, 1, true), 0);
    EXPECT_EQ(ForLoop(3, 1, false), 6);
    // Two rounds, whose sum 4294967293 wraps in 32 bits to -3. The loop has to stop at 2147483647
    // without counting past it, as a wrapped counter would still be below the bound.
    EXPECT_EQ(ForLoop(2147483646, 2147483647, true), -3);   // ends at the top of the range

    // while sum < 50 do sum := sum + 7;  repeat sum := sum + 7 until true
    EXPECT_EQ(SumAfter([&] {
                  Make<IntegerLoadRelativeEXENode>(Sum);
                  Int(50);
                  Make<IntegerLTEXENode>();
                  AddToSum([] { Int(7); });
                  Make<WhileEXENode>();
              }),
              56);
    // The condition 0 > 50 fails at the first test, so the body does not run at all.
    EXPECT_EQ(SumAfter([&] {
                  Make<IntegerLoadRelativeEXENode>(Sum);
                  Int(50);
                  Make<IntegerGTEXENode>();
                  AddToSum([] { Int(7); });
                  Make<WhileEXENode>();
              }),
              0);
    // The condition is tested after the body, so even one that is true at once lets the body run a
    // single time.
    EXPECT_EQ(SumAfter([&] {
                  AddToSum([] { Int(7); });
                  Bool(true);
                  Make<RepeatEXENode>();
              }),
              7);

    // if sum = 0 then sum := 1 else sum := 2
    auto IfElse = [&](int32_t Start) {
        TAMWriteAt<int32_t>(BP + Sum, Start);
        Make<IntegerLoadRelativeEXENode>(Sum);
        Int(0);
        Make<IntegerEQEXENode>();
        Make<LoadRelativeAddressEXENode>(Sum);
        Int(1);
        Make<IntegerAssignEXENode>();
        Make<LoadRelativeAddressEXENode>(Sum);
        Int(2);
        Make<IntegerAssignEXENode>();
        Make<IfElseEXENode>();
        Run();
        return TAMReadAt<int32_t>(BP + Sum);
    };
    EXPECT_EQ(IfElse(0), 1);
    EXPECT_EQ(IfElse(5), 2);
    Bool(false);
    // The branch would throw if it ran, so a quiet run proves that a false condition skips it.
    Make<UndefinedOperandEXENode>();
    Make<IfEXENode>();
    EXPECT_NO_THROW(Run());
    EXPECT_EQ(SP, FrameTop);
}
