/*
 * Runs trees whose statements fail inside block nodes and checks which stack frames the blocks
 * leave in the stack-frame record. A block that an exception passes through adds its declaration,
 * the line of the failing statement and, for a member, the instance; the tests read these back
 * directly or through the query nodes of the language. The record is shared by all tests and
 * refers to declarations that the tests own, so it is cleared around each one. Frames of members
 * need BP to stand just above a pushed self pointer while they are recorded.
 */
#include "language/compiler/TAM_DecNode.h"
#include "language/runtime/TAM_BlockNodes.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_StackFrameNodes.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "language/runtime/TAM_StackValues.h"
#include "tests/language/TAM_CallTestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"
#include "tests/support/FailedAssertions.h"

#include <memory>
#include <utility>

namespace
{
// Blocks and the record are given the bare pointer, so the caller must keep the returned owner
// alive while such blocks run or frames naming it are read.
std::unique_ptr<DecNode> MakeDeclaration(const char* Name, DecCategory Category, const char* FileName = "",
                                         long Line = 0)
{
    auto Declaration = std::make_unique<DecNode>();
    Declaration->SetName(Name);
    Declaration->SetFileName(FileName);
    Declaration->SetLine(Line);
    Declaration->SetIdInfo(new IdentifierInfo(Category));
    return Declaration;
}

// Index counts from 0, the innermost frame; GetStackFrame throws an HVException when it is out of
// range.
HVString NameOfFrame(long Index)
{
    long Line = 0;
    TAMDeclaration* Declaration = nullptr;
    InstanceVMT* Instance = nullptr;
    TAMGetStackFrameRecord().GetStackFrame(Index, Line, Declaration, Instance);
    return Declaration->GetName();
}

// The result of a stack-frame query of the frame Index.
template <class Query>
HVString QueryText(int32_t Index)
{
    Int(Index);
    std::unique_ptr<EXENode> Tree(Make<Query>());
    // Tree owns the query from here on, so the node stack must give it up or it would still hold a
    // pointer to a deleted node.
    EXENodeStack.Pop();
    Tree->Execute();
    return TAMStringValue::GetText(TAMPop<BackingTAMObjectClass*>());
}

// Works like QueryText, for queries that leave an Integer instead of a string object.
template <class Query>
int32_t QueryNumber(int32_t Index)
{
    Int(Index);
    std::unique_ptr<EXENode> Tree(Make<Query>());
    EXENodeStack.Pop();
    Tree->Execute();
    return TAMPop<int32_t>();
}

// The line is the one given to the block, counted within the declaration and not within its source
// file.
long LineOfFrame(long Index)
{
    long Line = 0;
    TAMDeclaration* Declaration = nullptr;
    InstanceVMT* Instance = nullptr;
    TAMGetStackFrameRecord().GetStackFrame(Index, Line, Declaration, Instance);
    return Line;
}
}

class BlockNodesTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        TAMGetStackFrameRecord().ClearStackFrames();
    }
    void TearDown() override
    {
        TAMGetStackFrameRecord().ClearStackFrames();   // forget the declarations of this test
        RuntimeTest::TearDown();
    }
};

TEST_F(BlockNodesTest, AFailingStatementRecordsItsLineAndTheSameExceptionGoesOn)
{
    // Blocks of one to four statements whose last statement throws the undefined value.
    const auto Action = MakeDeclaration("run", decAction);
    for (int N = 1; N <= 4; ++N)
    {
        SCOPED_TRACE(N);
        // N - 1 statements that do nothing come before the failing one, so the error falls on the
        // block's last line: 13 for three statements.
        for (int Index = 0; Index < N - 1; ++Index)
            Make<NoOpEXENode>();
        Make<ThrowUndefinedEXENode>();
        switch (N)
        {
        // The arguments are the statements' lines, the number of display links up to the
        // declaration's frame, and the declaration.
        case 1: Make<OneChildBlockEXENode>(11, 0, Action.get()); break;
        case 2: Make<TwoChildBlockEXENode>(11, 12, 0, Action.get()); break;
        case 3: Make<ThreeChildBlockEXENode>(11, 12, 13, 0, Action.get()); break;
        default:
        {
            HVArray<long> Lines(2048);   // the compiler's line table is longer than the block
            for (int Index = 0; Index < N; ++Index)
                Lines[Index] = 11 + Index;
            Make<MultichildBlockEXENode>(N, Lines, 0, Action.get());
        }
        }
        // Caught as what it was thrown as: the block rethrows the same exception, not a copy of its base.
        EXPECT_THROW(Run(), TAMUndefinedValueCompilerErrorException);
        // Nothing clears the record between rounds, so a count of 1 also shows that a new error
        // discards the frames of the one before.
        ASSERT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 1);
        EXPECT_EQ(LineOfFrame(0), 10 + N);
        EXPECT_EQ(NameOfFrame(0), "run");
    }

    // A return ends the block there, without an error and without a frame.
    TAMGetStackFrameRecord().ClearStackFrames();
    Make<ThrowReturnEXENode>();
    // This statement would raise error 127 if the block went on after the return.
    Make<GenerateCompilerErrorEXENode>(127, 1, 1);
    Make<TwoChildBlockEXENode>(5, 6, 0, Action.get());
    EXPECT_NO_THROW(Run());
    EXPECT_TRUE(TAMReturnPending);
    // The flag outlives the run, as no routine call surrounds this block to take it, so it is
    // cleared by hand.
    TAMReturnPending = false;
    EXPECT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 0);
}

TEST_F(BlockNodesTest, TheRecordListsEachActivationOnceFromTheInnermostOut)
{
    const ExpectedAssertions AssertionsUnderTest;
    // action A: line 2 calls G;  procedure G: line 3 calls G once more (recursion), then line 4 calls F;
    // procedure F: a block whose line 6 is a nested block whose line 7 fails.
    const auto A = MakeDeclaration("a", decAction);
    const auto G = MakeDeclaration("g", decProcedure);
    const auto F = MakeDeclaration("f", decProcedure);

    Make<GenerateCompilerErrorEXENode>(77, 0, 0);
    // F's two blocks name the same declaration, so they must end up as one frame, with the line of
    // the inner block.
    Make<OneChildBlockEXENode>(7, 0, F.get());
    Make<OneChildBlockEXENode>(6, 0, F.get());
    const EXETree CodeOfF = Routine(Cell);

    // G calls itself, so its head must exist before its body can be built; the body is attached
    // further down.
    auto* CodeOfG = new EnterSubprogramEXENode(Cell);
    int32_t Calls = 0;
    Do([&] { ++Calls; });
    Make<IntegerLoadAbsoluteEXENode>(&Calls);
    Int(2);
    Make<IntegerEQEXENode>();
    Make<CallNoParamsProcEXENode>(CodeOfF.GetHead());
    Make<CallNoParamsProcEXENode>(CodeOfG);
    Make<IfElseEXENode>();
    Make<TwoChildBlockEXENode>(3, 4, 0, G.get());
    // Popping the body hands it over to G's head. The call nodes merely point at that head, which
    // OwnerOfG deletes at the end.
    CodeOfG->SetChild(std::unique_ptr<EXENode>(EXENodeStack.Pop()));
    const EXETree OwnerOfG(CodeOfG);

    Make<CallNoParamsProcEXENode>(CodeOfG);
    Make<OneChildBlockEXENode>(2, 0, A.get());
    EXPECT_EQ(RunForError(), 77);
    ASSERT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 3);
    EXPECT_EQ(NameOfFrame(0), "f");
    EXPECT_EQ(LineOfFrame(0), 7);   // the innermost of F's nested blocks
    EXPECT_EQ(NameOfFrame(1), "g");
    EXPECT_EQ(LineOfFrame(1), 4);
    EXPECT_EQ(NameOfFrame(2), "a");
    // The error left four routine calls and blocks unfinished, and still both registers are back
    // where the run began.
    EXPECT_EQ(SP, Base);
    EXPECT_EQ(BP, SB);

    // While logging is deactivated an error neither clears nor extends the record.
    TAMGetStackFrameRecord().DeactivateStackFrameLogging();
    // Deactivations are counted, so logging resumes after as many reactivations, and one more than
    // that throws.
    TAMGetStackFrameRecord().DeactivateStackFrameLogging();
    Make<CallNoParamsProcEXENode>(CodeOfF.GetHead());
    Make<OneChildBlockEXENode>(2, 0, A.get());
    EXPECT_EQ(RunForError(), 77);
    TAMGetStackFrameRecord().ReactivateStackFrameLogging();
    TAMGetStackFrameRecord().ReactivateStackFrameLogging();
    // Had this run been logged, two frames, f and a, would have replaced the three.
    EXPECT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 3);
    EXPECT_THROW(TAMGetStackFrameRecord().ReactivateStackFrameLogging(), HVException);
    long Line = 0;
    TAMDeclaration* Declaration = nullptr;
    InstanceVMT* Instance = nullptr;
    // With three frames the valid indexes are 0 to 2.
    EXPECT_THROW(TAMGetStackFrameRecord().GetStackFrame(3, Line, Declaration, Instance), HVException);
}

TEST_F(BlockNodesTest, AMemberFrameRecordsItsInstanceEvenWhenTheFailureMovedBP)
{
    // A member slot's frame: self (an object pointer) just below BP. The failing statement leaves BP elsewhere.
    const auto Slot = MakeDeclaration("plant.size", decSlotMember);
    TAMObjectBackingTAMObjectClass Self(TAMObjectHandle(FakeGetClass("Plant")->CreateInstance()));
    TAMPush<BackingTAMObjectClass*>(&Self);
    BP = SP;
    Do([] {
        // BP now points at no frame at all. The block has to find self from the BP it was entered
        // with, since looking below the current one would read unrelated memory.
        BP = SP + 64;
        TAMRaiseMathErrorText("stop");
    });
    Make<OneChildBlockEXENode>(3, 0, Slot.get());
    TAMByte* MemberBP = BP;
    EXPECT_EQ(RunForError(), 127);
    // The block's own BP is in force again after the error.
    EXPECT_EQ(BP, MemberBP);
    long Line = 0;
    TAMDeclaration* Declaration = nullptr;
    InstanceVMT* Instance = nullptr;
    TAMGetStackFrameRecord().GetStackFrame(0, Line, Declaration, Instance);
    EXPECT_EQ(Instance, Self.Object.GetInstanceVMT());

    // A block of a local routine inside the member (one display link up) names the member's instance too.
    TAMGetStackFrameRecord().ClearStackFrames();
    Make<GenerateCompilerErrorEXENode>(77, 0, 0);
    // The 1 makes the block climb from the local routine's frame to the member's before it looks
    // for self.
    Make<OneChildBlockEXENode>(4, 1, Slot.get());
    const EXETree Local = Routine(Cell);
    Make<CallNoParamsProcEXENode>(Local.GetHead());
    EXPECT_EQ(RunForError(), 77);
    TAMGetStackFrameRecord().GetStackFrame(0, Line, Declaration, Instance);
    EXPECT_EQ(Line, 4);
    EXPECT_EQ(Instance, Self.Object.GetInstanceVMT());
}

TEST_F(BlockNodesTest, AnUndefinedValueCaughtInsideABlockLeavesOnlyTheBlocksBelowTheCatch)
{
    const auto Outer = MakeDeclaration("outer", decFunction);
    const auto Inner = MakeDeclaration("inner", decFunction);
    // A leftover frame that the next exception has to push out.
    TAMGetStackFrameRecord().RecordStackFrame(9, Outer.get(), 0);   // left from an earlier error

    Make<ThrowUndefinedEXENode>();
    Make<OneChildBlockEXENode>(2, 0, Inner.get());
    // This node catches the exception between the two blocks and yields 0. The inner block has
    // already recorded itself by then, while the outer one completes normally and adds nothing.
    Make<IsDefinedEXENode>();
    Make<OneChildBlockEXENode>(1, 0, Outer.get());
    EXPECT_EQ(RunFor<TAMByte>(), 0);
    ASSERT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 1);
    EXPECT_EQ(NameOfFrame(0), "inner");

    // The code of a slot set to the undefined value names the slot's declaration itself.
    Make<ThrowUndefinedWithStackFrameRecordedEXENode>(Inner.get());
    EXPECT_THROW(Run(), TAMUndefinedValueCompilerErrorException);
    ASSERT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 1);
    EXPECT_EQ(NameOfFrame(0), "inner");
    EXPECT_EQ(LineOfFrame(0), 1);
}

TEST_F(BlockNodesTest, QueriesReadTheRecordByIndexFromOne)
{
    const auto Slot = MakeDeclaration("plant.size", decSlotMember, "plant.tam", 40);
    const auto Procedure = MakeDeclaration("report", decProcedure, "report.tam", 100);
    TAMObjectBackingTAMObjectClass Self(TAMObjectHandle(FakeGetClass("Plant")->CreateInstance()));
    TAMPush<BackingTAMObjectClass*>(&Self);
    TAMByte* MemberBP = SP;
    // Recording a member reads self below BP, so BP is moved to the member frame for that one
    // call. The second swap restores it and leaves MemberBP ready to be used again.
    std::swap(BP, MemberBP);
    TAMGetStackFrameRecord().RecordStackFrame(3, Slot.get(), 0);
    std::swap(BP, MemberBP);
    TAMGetStackFrameRecord().RecordStackFrame(7, Procedure.get(), 0);
    // The self pointer stays on the stack for the rest of the test, so the expected level moves up
    // with it.
    Base = SP;
    const long Count = 2;
    ASSERT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), Count);

    Make<GetNumberStackFramesEXENode>();
    EXPECT_EQ(RunFor<int32_t>(), Count);

    // The queries count from 1, so query 1 reads the frame at index 0 of the record.
    EXPECT_EQ(QueryText<GetStackFrameDeclarationNameEXENode>(1), "plant.size");
    EXPECT_EQ(QueryText<GetStackFrameDeclarationNameEXENode>(2), "report");
    EXPECT_EQ(QueryText<GetStackFrameFileNameEXENode>(2), "report.tam");
    EXPECT_EQ(QueryNumber<GetStackFrameDeclarationLineNumberEXENode>(2), 7);
    // The file's line is the declaration's line plus the line within it: 100 + 7.
    EXPECT_EQ(QueryNumber<GetStackFrameFileLineNumberEXENode>(2), 107);
    EXPECT_EQ(QueryNumber<__GetStackFrameDeclarationCategoryEXENode>(1), 5);
    EXPECT_EQ(QueryNumber<__GetStackFrameDeclarationCategoryEXENode>(2), 1);
    // Unlike GetStackFrame, the queries do not throw outside 1 to Count but answer with an empty
    // text or 0.
    for (int32_t Outside : {0, -1, int32_t(Count + 1)})
    {
        SCOPED_TRACE(Outside);
        EXPECT_EQ(QueryText<GetStackFrameDeclarationNameEXENode>(Outside), "");
        EXPECT_EQ(QueryText<GetStackFrameFileNameEXENode>(Outside), "");
        EXPECT_EQ(QueryNumber<GetStackFrameDeclarationLineNumberEXENode>(Outside), 0);
        EXPECT_EQ(QueryNumber<GetStackFrameFileLineNumberEXENode>(Outside), 0);
        EXPECT_EQ(QueryNumber<__GetStackFrameDeclarationCategoryEXENode>(Outside), 0);
    }

    // The run-time library's category numbers of every kind of declaration.
    const struct
    {
        DecCategory Category;
        int32_t LibraryCategory;
    } Categories[] = {{decAction, 0}, {decProcedure, 1},       {decFunction, 2},   {decProcedureMember, 3},
                      {decFunctionMember, 4}, {decSlotMember, 5}, {decConst, 0}};
    for (const auto& Case : Categories)
    {
        SCOPED_TRACE(Case.Category);
        const auto Declaration = MakeDeclaration("d", Case.Category);
        TAMGetStackFrameRecord().ClearStackFrames();
        std::swap(BP, MemberBP);   // members are recorded from a member frame
        TAMGetStackFrameRecord().RecordStackFrame(1, Declaration.get(), 0);
        std::swap(BP, MemberBP);
        EXPECT_EQ(QueryNumber<__GetStackFrameDeclarationCategoryEXENode>(1), Case.LibraryCategory);
        // Declaration is destroyed at the end of this round, so the record must not go on
        // referring to it.
        TAMGetStackFrameRecord().ClearStackFrames();
    }
}

TEST_F(BlockNodesTest, TheDescriptionIsTheLabelOfTheMemberForADefinedInstance)
{
    FakeClass Pump("Pump");
    ClassMemberInfo* Flow = Pump.AddFunction("Flow", IntegerTAMType, new NoOpEXENode);
    ClassMemberInfo* Head = Pump.AddFunction("Head", IntegerTAMType, new NoOpEXENode);
    Flow->Label = "Flow rate";
    TAMObjectBackingTAMObjectClass Defined(TAMObjectHandle(InstanceVMT::Create(Pump.Get())));
    TAMObjectBackingTAMObjectClass Undefined;
    // Frames of Flow on the pump, of Head on the pump (no label: its name), of Flow on no object, and of a
    // procedure.
    const auto Procedure = MakeDeclaration("report", decProcedure);
    TAMPush<BackingTAMObjectClass*>(&Undefined);
    TAMByte* UndefinedBP = SP;
    TAMPush<BackingTAMObjectClass*>(&Defined);
    // Each BP value lies just above one self pointer, so the two frames differ in the object a
    // member finds.
    TAMByte* DefinedBP = SP;
    Base = SP;
    // Member and Self are copies, so the swaps below leave DefinedBP and UndefinedBP as they are
    // for the next rounds.
    for (auto [Member, Self] : {std::pair(Flow, DefinedBP), std::pair(Head, DefinedBP), std::pair(Flow, UndefinedBP)})
    {
        std::swap(BP, Self);
        TAMGetStackFrameRecord().RecordStackFrame(1, Member->GetParentDecNode(), 0);
        std::swap(BP, Self);
        TAMGetStackFrameRecord().RecordStackFrame(1, Procedure.get(), 0);   // so that the next member is recorded too
    }
    ASSERT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 6);
    // The members are at 1, 3 and 5 with the procedure at 2, 4 and 6. Head has no label and falls
    // back to its name, Flow without an object has no description, and 7 is past the end.
    EXPECT_EQ(QueryText<GetStackFrameDeclarationDescriptionEXENode>(1), "Flow rate");
    EXPECT_EQ(QueryText<GetStackFrameDeclarationDescriptionEXENode>(2), "");
    EXPECT_EQ(QueryText<GetStackFrameDeclarationDescriptionEXENode>(3), "Head");
    EXPECT_EQ(QueryText<GetStackFrameDeclarationDescriptionEXENode>(5), "");
    EXPECT_EQ(QueryText<GetStackFrameDeclarationDescriptionEXENode>(7), "");
    // The member declarations come from Pump, which goes out of scope before TearDown runs.
    TAMGetStackFrameRecord().ClearStackFrames();
}

TEST_F(BlockNodesTest, TheInstanceQueryFillsItsCallersObjectResult)
{
    // function GetStackFrameInstance (StackFrameIndex: integer): Object;  begin __GetStackFrameInstance (Index) end
    // Frame: the result's object pointer, the Integer index, the link word at BP.
    const auto Slot = MakeDeclaration("plant.size", decSlotMember);
    TAMObjectBackingTAMObjectClass Self(TAMObjectHandle(FakeGetClass("Plant")->CreateInstance()));
    TAMPush<BackingTAMObjectClass*>(&Self);
    TAMByte* MemberBP = SP;
    std::swap(BP, MemberBP);
    TAMGetStackFrameRecord().RecordStackFrame(3, Slot.get(), 0);
    std::swap(BP, MemberBP);

    // The index is the 4-byte Integer directly below BP; the result's object pointer lies below
    // that.
    Make<IntegerLoadRelativeEXENode>(-4);
    Make<__GetStackFrameInstanceEXENode>();
    const EXETree Function = Routine(Cell);
    for (int32_t Index : {1, 2})
    {
        TAMObjectBackingTAMObjectClass Result;
        TAMPush<BackingTAMObjectClass*>(&Result);
        Int(Index);
        Make<CallProcWithParamsEXENode>(1, Function.GetHead());
        Run();
        // The call removes the index but leaves the result pointer for its caller to pop.
        EXPECT_EQ(TAMPop<BackingTAMObjectClass*>(), &Result);
        // One frame is recorded, so index 1 yields the plant and index 2 leaves the result
        // undefined.
        EXPECT_EQ(Result.Object.IsUndefined(), Index != 1);
    }
}
