#include "language/runtime/TAM_ArithmeticNodes.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_StackValues.h"
#include "tests/language/TAM_CallTestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// A global variable of the programs below.
int32_t Count = 0;

void AddToCount(int32_t Amount)
{
    Make<LoadAbsoluteAddressEXENode>(&Count);
    Make<IntegerLoadAbsoluteEXENode>(&Count);
    Int(Amount);
    Make<IntegerAddEXENode>();
    Make<IntegerAssignEXENode>();
}

// function Depth (N: integer): integer;  if N > 0 then Depth := -(-(...Depth (N - 1)...)) + 1 else Depth := 0
// with an even number of negations around the call. Frame: result -8, N -4, link word 0.
EXETree BuildDepth(int Negations = 0)
{
    auto* Head = new EnterSubprogramEXENode(Cell);
    Make<IntegerLoadRelativeEXENode>(-4);
    Int(0);
    Make<IntegerGTEXENode>();
    Make<LoadRelativeAddressEXENode>(-8);
    Make<IntegerLoadRelativeEXENode>(-4);
    Int(1);
    Make<IntegerSubEXENode>();
    Make<CallProcWithParamsEXENode>(1, Head);
    Make<IncSPEXENode>(4);
    for (int Level = 0; Level < Negations; ++Level)
        Make<IntegerNegateEXENode>();
    Int(1);
    Make<IntegerAddEXENode>();
    Make<IntegerAssignEXENode>();
    Make<LoadRelativeAddressEXENode>(-8);
    Int(0);
    Make<IntegerAssignEXENode>();
    Make<IfElseEXENode>();
    Head->SetChild(std::unique_ptr<EXENode>(EXENodeStack.Pop()));
    return EXETree(Head);
}
}

class CallNodesTest : public RuntimeTest
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(TAMGetCallDepth(), 0);
        RuntimeTest::TearDown();
    }
};

TEST_F(CallNodesTest, ParametersAndResultLieAtTheirFrameOffsets)
{
    // function F (A, B: integer): integer;  var Local: integer;  F := A * 10 + B; return; (then an error)
    TAMByte* CalleeBP = nullptr;
    TAMByte* Link = nullptr;
    TAMByte* CalleeSP = nullptr;
    Do([&] {
        CalleeBP = BP;
        Link = TAMReadAt<TAMByte*>(BP);
        CalleeSP = SP;
    });
    Make<LoadRelativeAddressEXENode>(-12);
    Make<IntegerLoadRelativeEXENode>(-8);
    Int(10);
    Make<IntegerMultEXENode>();
    Make<IntegerLoadRelativeEXENode>(-4);
    Make<IntegerAddEXENode>();
    Make<IntegerAssignEXENode>();
    Make<ThrowReturnEXENode>();
    Make<GenerateCompilerErrorEXENode>(999, 0, 0);
    Make<SequenceEXENode>(4);
    const EXETree F = Routine(Cell + 4);

    Int(4);
    Int(2);
    Make<CallProcWithParamsEXENode>(2, F.GetHead());
    Make<IncSPEXENode>(4);
    EXPECT_EQ(RunFor<int32_t>(), 42);
    EXPECT_EQ(CalleeBP, Base + 12);   // above the result and the two parameters
    EXPECT_EQ(Link, SB);              // the caller's BP
    EXPECT_EQ(CalleeSP, CalleeBP + Cell + 4);
    EXPECT_EQ(BP, SB);

    // A constant's code runs in place, without a frame.
    Int(5);
    const EXETree Constant(EXENodeStack.Pop());
    Make<CallConstProcEXENode>(Constant.GetHead());
    EXPECT_EQ(RunFor<int32_t>(), 5);
}

TEST_F(CallNodesTest, AParameterOfAVariablePlusOrMinusAConstantWrapsAsTheOperatorDoes)
{
    // function Same (A: integer): integer;  Same := A     (frame: result -8, A -4)
    Make<LoadRelativeAddressEXENode>(-8);
    Make<IntegerLoadRelativeEXENode>(-4);
    Make<IntegerAssignEXENode>();
    const EXETree Same = Routine(Cell);

    struct Case
    {
        bool Minus;
        int32_t Constant;
        int32_t N;
        int32_t Expected;
    };
    constexpr int32_t Min = INT32_MIN;
    constexpr int32_t Max = INT32_MAX;
    for (const Case& C : {Case{true, 1, 5, 4}, Case{false, 2, 5, 7}, Case{true, -3, 5, 8}, Case{true, 1, Min, Max},
                          Case{false, 1, Max, Min}, Case{true, Min, 0, Min}, Case{false, Min, Max, -1}})
    {
        // function Outer (N: integer): integer;  Outer := Same (N - Constant) or Same (N + Constant)
        Make<LoadRelativeAddressEXENode>(-8);
        Make<IntegerLoadRelativeEXENode>(-4);
        Int(C.Constant);
        if (C.Minus)
            Make<IntegerSubEXENode>();
        else
            Make<IntegerAddEXENode>();
        Make<CallProcWithParamsEXENode>(1, Same.GetHead());
        Make<IncSPEXENode>(4);
        Make<IntegerAssignEXENode>();
        const EXETree Outer = Routine(Cell);

        Int(C.N);
        Make<CallProcWithParamsEXENode>(1, Outer.GetHead());
        Make<IncSPEXENode>(4);
        EXPECT_EQ(RunFor<int32_t>(), C.Expected) << C.N << (C.Minus ? " - " : " + ") << C.Constant;
    }
}

TEST_F(CallNodesTest, ABackingResultArrivesInTheCallersTemporary)
{
    // function Label (N: integer): String;  Label := ToString (N)
    // Frame: result pointer -4 - Cell, N -4; the text is made in a temporary of Label's own frame.
    Make<BackingLoadRelativeEXENode>(-4 - Cell);
    Make<IntegerLoadRelativeEXENode>(-4);
    Make<ToStringEXENode>(IntegerTAMType, HVString(), Cell);
    Make<BackingAssignEXENode>();
    Wrap(new StringTemporaryEXENode(Cell));
    const EXETree Label = Routine(2 * Cell);

    // The caller reserves the result as its own temporary, calls Label (7) and reads the text.
    HVString Seen;
    Int(7);
    Make<CallProcWithParamsEXENode>(1, Label.GetHead());
    Make<PushPointerCopyRelativeToBPEXENode>(Cell);
    Do([&] { Seen = TAMStringValue::GetText(TAMPop<BackingTAMObjectClass*>()); });
    Make<SequenceEXENode>(2);
    Wrap(new StringTemporaryEXENode(Cell));
    Wrap(new EnterBlockEXENode(2 * Cell));
    Run();
    EXPECT_EQ(Seen, "7");
    EXPECT_EQ(SP, Base);
}

TEST_F(CallNodesTest, LocalRoutinesReachTheirDeclaringFrameThroughTheLink)
{
    // procedure O;  var X: integer;
    //   procedure P (N: integer); begin X := X + N end;
    //   procedure Q;
    //     procedure R; begin P (7) end;
    //   begin R; P (1) end;
    // begin X := 5; Q; Count := X end;
    // O is at nest level 1, P and Q at 2, R at 3: P is called from Q with Levels 1, from R with Levels 2.
    TAMByte* FrameOfO = nullptr;
    std::vector<TAMByte*> LinksOfP;
    Do([&] { LinksOfP.push_back(TAMReadAt<TAMByte*>(BP)); });
    Make<LoadNestedAddressEXENode>(1, Cell);
    Make<IntegerLoadNestedEXENode>(1, Cell);
    Make<IntegerLoadRelativeEXENode>(-4);
    Make<IntegerAddEXENode>();
    Make<IntegerAssignEXENode>();
    Make<SequenceEXENode>(2);
    const EXETree P = Routine(Cell);

    Int(7);
    Make<NestCallProcWithParamsEXENode>(1, P.GetHead(), 2);
    const EXETree R = Routine(Cell);

    Make<CallNoParamsProcEXENode>(R.GetHead());
    Int(1);
    Make<NestCallProcWithParamsEXENode>(1, P.GetHead(), 1);
    Make<SequenceEXENode>(2);
    const EXETree Q = Routine(Cell);

    Do([&] { FrameOfO = BP; });
    Make<LoadRelativeAddressEXENode>(Cell);
    Int(5);
    Make<IntegerAssignEXENode>();
    Make<CallNoParamsProcEXENode>(Q.GetHead());
    Make<LoadAbsoluteAddressEXENode>(&Count);
    Make<IntegerLoadRelativeEXENode>(Cell);
    Make<IntegerAssignEXENode>();
    Make<SequenceEXENode>(4);
    const EXETree O = Routine(Cell + 4);

    Make<CallNoParamsProcEXENode>(O.GetHead());
    Run();
    EXPECT_EQ(Count, 13);
    ASSERT_EQ(LinksOfP.size(), 2u);
    EXPECT_EQ(LinksOfP[0], FrameOfO);
    EXPECT_EQ(LinksOfP[1], FrameOfO);
    EXPECT_EQ(SP, Base);
    EXPECT_EQ(BP, SB);
}

TEST_F(CallNodesTest, ReturnInsideLoopsEndsTheRoutine)
{
    // procedure P;  var i: integer;
    // begin for i := 1 to 10 do begin Count := Count + 1; if i = 3 then return end; Count := 100 end
    Int(1);
    Int(10);
    AddToCount(1);
    Make<IntegerLoadRelativeEXENode>(Cell);
    Int(3);
    Make<IntegerEQEXENode>();
    Make<ThrowReturnEXENode>();
    Make<IfEXENode>();
    Make<SequenceEXENode>(2);
    Make<ForEXENode>(Cell, true);
    Make<LoadAbsoluteAddressEXENode>(&Count);
    Int(100);
    Make<IntegerAssignEXENode>();
    Make<SequenceEXENode>(2);
    const EXETree P = Routine(Cell + 4);

    // procedure Q;  begin while true do repeat Count := Count + 10; return until false; Count := 100 end
    Bool(true);
    AddToCount(10);
    Make<ThrowReturnEXENode>();
    Make<SequenceEXENode>(2);
    Bool(false);
    Make<RepeatEXENode>();
    Make<WhileEXENode>();
    Make<LoadAbsoluteAddressEXENode>(&Count);
    Int(100);
    Make<IntegerAssignEXENode>();
    Make<SequenceEXENode>(2);
    const EXETree Q = Routine(Cell);

    Count = 0;
    Make<CallNoParamsProcEXENode>(P.GetHead());
    Make<CallNoParamsProcEXENode>(Q.GetHead());
    Make<SequenceEXENode>(2);
    Run();
    EXPECT_EQ(Count, 13);
    EXPECT_EQ(SP, Base);
    EXPECT_EQ(BP, SB);
}

TEST_F(CallNodesTest, ErrorsLeaveTheCallersStackAsItWas)
{
    // procedure O; begin Q end;  procedure Q (N: integer); begin R end;  procedure R; var X: integer; begin (fails) end
    // The failure comes from three calls deep, with values pushed and BP moved on the way.
    enum Failure
    {
        LanguageError,
        UndefinedValue,
        UserException
    };
    for (Failure Kind : {LanguageError, UndefinedValue, UserException})
    {
        SCOPED_TRACE(Kind);
        Int(1);
        Int(2);
        if (Kind == UndefinedValue)
            Make<ThrowUndefinedEXENode>();
        else if (Kind == UserException)
            Do([] { TAMThrowUserException("Bad input", HVString()); });
        else
            Make<GenerateCompilerErrorEXENode>(77, 4, 2);
        Make<IntegerAddEXENode>();
        Make<IntegerAddEXENode>();
        Make<IncSPEXENode>(4);   // as a call's result would be reserved
        const EXETree R = Routine(Cell + 4);
        Make<CallNoParamsProcEXENode>(R.GetHead());
        const EXETree Q = Routine(Cell);
        Int(9);
        Make<CallProcWithParamsEXENode>(1, Q.GetHead());
        const EXETree O = Routine(Cell);

        Make<CallNoParamsProcEXENode>(O.GetHead());
        if (Kind == UndefinedValue)
            EXPECT_THROW(Run(), TAMUndefinedValueCompilerErrorException);
        else if (Kind == UserException)
            EXPECT_THROW(Run(), TAMUserDefinedTAMExceptionCompilerErrorException);
        else
            EXPECT_EQ(RunForError(), 77);
        EXPECT_EQ(SP, Base);
        EXPECT_EQ(BP, SB);
        EXPECT_EQ(TAMGetCallDepth(), 0);
    }
}

TEST_F(CallNodesTest, RunawayRecursionIsAClearErrorNotACrash)
{
    const EXETree Depth = BuildDepth();
    auto CallDepth = [&](int32_t N) {
        Int(N);
        Make<CallProcWithParamsEXENode>(1, Depth.GetHead());
        Make<IncSPEXENode>(4);
    };
    // Depth (N) is N + 1 calls deep.
    CallDepth(TAMMaxCallDepth - 1);
    EXPECT_EQ(RunFor<int32_t>(), TAMMaxCallDepth - 1);

    HVString Title;
    for (int32_t N : {TAMMaxCallDepth, 1000000})
    {
        CallDepth(N);
        EXPECT_EQ(RunForError(&Title), 136);
        EXPECT_EQ(Title, "Run-Time Error 136: Value stack overflow.");
        EXPECT_EQ(SP, Base + 4);   // only the result slot reserved outside the outermost call
        EXPECT_EQ(BP, SB);
        SP = Base;
    }

    // Code between the calls that takes much native stack and little value stack: the native stack's reserve
    // stops it before the depth limit.
    const EXETree Deep = BuildDepth(200);
    Int(TAMMaxCallDepth - 1);
    Make<CallProcWithParamsEXENode>(1, Deep.GetHead());
    Make<IncSPEXENode>(4);
    EXPECT_EQ(RunForError(), 136);
    SP = Base;

    // Frames too large for the value stack fail there first.
    auto* Head = new EnterSubprogramEXENode(TAMValueStackSize / 8);
    Head->SetChild(std::make_unique<CallNoParamsProcEXENode>(Head));
    const EXETree Large(Head);
    Make<CallNoParamsProcEXENode>(Large.GetHead());
    EXPECT_EQ(RunForError(), 136);
    EXPECT_EQ(SP, Base);
    EXPECT_EQ(BP, SB);
}

TEST_F(CallNodesTest, HostEntriesKeepTheRunningCodesFrames)
{
    // From the idle state a host entry starts at the base of the value stack with a null link word.
    TAMByte* const IdleSP = SP;
    {
        const TAMHostEntry Entry;
        EXPECT_EQ(BP, SB);
        EXPECT_EQ(SP, SB + Cell);
        EXPECT_EQ(TAMReadAt<TAMByte*>(SB), nullptr);
        EXPECT_EQ(TAMGetCallDepth(), 1);
    }
    EXPECT_EQ(SP, IdleSP);
    EXPECT_EQ(BP, SB);

    // A routine with a local X = 11 calls host code (as a built-in's dialog or hook would), which runs TAM code
    // of its own: once to its end, once failing.
    TAMByte* InnerBP = nullptr;
    Make<LoadRelativeAddressEXENode>(Cell);
    Int(99);
    Make<IntegerAssignEXENode>();
    Do([&] { InnerBP = BP; });
    Make<SequenceEXENode>(2);
    const EXETree Inner = Routine(Cell + 4);
    Make<GenerateCompilerErrorEXENode>(77, 0, 0);
    const EXETree Failing = Routine(Cell);

    TAMByte* OuterSP = nullptr;
    TAMByte* OuterBP = nullptr;
    long InnerError = 0;
    Make<LoadRelativeAddressEXENode>(Cell);
    Int(11);
    Make<IntegerAssignEXENode>();
    Do([&] {
        OuterSP = SP;
        OuterBP = BP;
        {
            const TAMHostEntry Entry;
            EXPECT_EQ(TAMReadAt<TAMByte*>(BP), nullptr);
            Make<CallNoParamsProcEXENode>(Inner.GetHead());
            Run();
        }
        EXPECT_EQ(SP, OuterSP);
        EXPECT_EQ(BP, OuterBP);
        InnerError = ErrorCodeOf([&] {
            const TAMHostEntry Entry;
            Make<CallNoParamsProcEXENode>(Failing.GetHead());
            Run();
        });
        EXPECT_EQ(SP, OuterSP);
        EXPECT_EQ(BP, OuterBP);
    });
    Make<LoadAbsoluteAddressEXENode>(&Count);
    Make<IntegerLoadRelativeEXENode>(Cell);
    Make<IntegerAssignEXENode>();
    Make<SequenceEXENode>(3);
    const EXETree Outer = Routine(Cell + 4);

    Make<CallNoParamsProcEXENode>(Outer.GetHead());
    Run();
    EXPECT_GE(InnerBP, OuterSP);   // the inner run's frames lay above the running code's
    EXPECT_EQ(InnerError, 77);
    EXPECT_EQ(Count, 11);
    EXPECT_EQ(SP, Base);
}

TEST_F(CallNodesTest, MembersRunOnTheirInstanceWithSelfBelowTheFrame)
{
    // function Pump.Flow (N: integer): integer;  Flow := N * 3
    // Frame: result -Cell - 8, N -Cell - 4, self -Cell; no link word.
    FakeClass Pump("Pump");
    BackingTAMObjectClass* SeenSelf = nullptr;
    TAMByte* SeenBP = nullptr;
    Do([&] {
        SeenSelf = TAMReadAt<BackingTAMObjectClass*>(BP - Cell);
        SeenBP = BP;
    });
    Make<LoadRelativeAddressEXENode>(-Cell - 8);
    Make<IntegerLoadRelativeEXENode>(-Cell - 4);
    Int(3);
    Make<IntegerMultEXENode>();
    Make<IntegerAssignEXENode>();
    Make<ThrowReturnEXENode>();
    Make<SequenceEXENode>(3);
    Wrap(new EnterSubprogramEXENode(0));
    ClassMemberInfo* Flow = Pump.AddFunction("Flow", IntegerTAMType, EXENodeStack.Pop());

    // A variable holding a pump, and one holding no object.
    TAMObjectBackingTAMObjectClass Variable(TAMObjectHandle(InstanceVMT::Create(Pump.Get())));
    TAMObjectBackingTAMObjectClass Nothing;
    BackingTAMObjectClass* VariableCell = &Variable;
    BackingTAMObjectClass* NothingCell = &Nothing;
    auto CallFlow = [&](BackingTAMObjectClass** Object) {
        Int(5);
        Make<BackingLoadAbsoluteEXENode>(Object);
        Make<CallMethodWithParamsEXENode>(2, Flow);
        Make<IncSPEXENode>(4);
    };
    CallFlow(&VariableCell);
    EXPECT_EQ(RunFor<int32_t>(), 15);
    EXPECT_EQ(SeenSelf, &Variable);
    EXPECT_EQ(SeenBP, Base + 8 + Cell);   // above the result, N and self
    EXPECT_EQ(BP, SB);

    CallFlow(&NothingCell);
    EXPECT_EQ(RunForError(), 77);
    EXPECT_EQ(SP, Base + 4);   // the result slot reserved outside the call
    EXPECT_EQ(BP, SB);
    SP = Base;
}

TEST_F(CallNodesTest, RunawayRecursionThroughMembersIsAClearError)
{
    // procedure Node.Visit;  begin Self.Visit end
    FakeClass Node("Node");
    auto* Visit = Node.AddProcedure("Visit", nullptr);
    Make<BackingLoadRelativeEXENode>(-Cell);
    Make<CallMethodWithParamsEXENode>(1, Visit);
    const EXETree Body = Routine(0);
    // The member's compiled body is the one the class-default entries of new instances take.
    Visit->GetParentIdInfo()->SetCompiledBody(Body);

    TAMObjectBackingTAMObjectClass Variable(TAMObjectHandle(InstanceVMT::Create(Node.Get())));
    BackingTAMObjectClass* VariableCell = &Variable;
    Make<BackingLoadAbsoluteEXENode>(&VariableCell);
    Make<CallMethodWithParamsEXENode>(1, Visit);
    EXPECT_EQ(RunForError(), 136);
    EXPECT_EQ(SP, Base);
    EXPECT_EQ(BP, SB);
}
