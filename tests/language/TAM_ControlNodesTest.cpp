/*
 * Runs small trees of control nodes and checks the value they leave, the stack pointers afterwards
 * and the errors that get through. A tree is built bottom up: each node takes its children from
 * the node stack, so operands are made before the node that uses them. The run helpers then
 * execute the finished tree on the value stack, with Base as the height to compare with. The last
 * test executes nothing and only compares the text that each node gives in a dump.
 */
#include "language/compiler/TAM_DecNode.h"
#include "language/runtime/TAM_ArithmeticNodes.h"
#include "language/runtime/TAM_BlockNodes.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_StackFrameNodes.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "language/runtime/TAM_StackValues.h"
#include "lib/core/HV_StringStream.h"
#include "tests/language/TAM_CallTestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"

#include <memory>

using ControlNodesTest = RuntimeTest;

TEST_F(ControlNodesTest, IsDefinedDiscardsTheValueOrTheFailure)
{
    // An Integer expression: true, the same stack height.
    Int(4);
    // Both constants wait on the node stack until the addition takes them, and IsDefined then
    // takes the addition as its one child.
    Int(5);
    Make<IntegerAddEXENode>();
    Make<IsDefinedEXENode>();
    EXPECT_EQ(RunFor<TAMByte>(), 1);

    // An expression that pushed and moved BP before its operand threw the undefined value: false, and the stack
    // as it was, one byte above the start.
    Int(4);
    // By now the addition has pushed its 4, and BP is moved as an interrupted call would leave it.
    // The sequence makes this step and the throw the right operand, so IsDefined has both a
    // leftover value and a changed BP to undo.
    Do([] { BP = SP; });
    Make<ThrowUndefinedEXENode>();
    Make<SequenceEXENode>(2);
    Make<IntegerAddEXENode>();
    Make<IsDefinedEXENode>();
    // Run leaves the result on the stack, so SP and BP can be checked before it is popped.
    Run();
    // The leftover Integer is gone and only the one-byte result lies above Base.
    EXPECT_EQ(SP, Base + 1);
    EXPECT_EQ(BP, SB);
    EXPECT_EQ(TAMPop<TAMByte>(), 0);

    // Other errors pass.
    Make<GenerateCompilerErrorEXENode>(77, 0, 0);
    // IsDefined turns only the undefined value into false. Error 77 must come out with its code
    // unchanged.
    Make<IsDefinedEXENode>();
    EXPECT_EQ(RunForError(), 77);
}

TEST_F(ControlNodesTest, FixedErrorsAndTheUndefinedValue)
{
    // Error 77 as the code of every member of the undefined instance: at the node's line and column.
    Make<GenerateCompilerErrorEXENode>(77, 12, 5);
    // Caught by hand, because line and column are compared as well as code and title.
    try
    {
        Run();
        ADD_FAILURE();
    }
    catch (const TAMCompilerErrorException& E)
    {
        EXPECT_EQ(E.GetErrorCode(), 77);
        EXPECT_EQ(E.GetTitle(), "Run-Time Error 77: Attempt to use an uninitialized class instance variable.");
        EXPECT_EQ(E.GetLine(), 12);
        EXPECT_EQ(E.GetColumn(), 5);
    }

    // "?" empties the record of stack frames before it throws.
    DecNode Action;
    Action.SetIdInfo(new IdentifierInfo(decAction));
    // Puts a frame into the record first, so that the count of 0 after the throw shows that it was
    // cleared.
    TAMGetStackFrameRecord().RecordStackFrame(3, &Action, 0);
    Make<ThrowUndefinedEXENode>();
    EXPECT_THROW(Run(), TAMUndefinedValueCompilerErrorException);
    EXPECT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 0);

    // A failure in a loop's condition or bound ends the loop with it.
    Make<ThrowUndefinedEXENode>();
    // The condition is the first child and the body the second. The body does nothing, so the
    // exception can only come from the condition.
    Make<NoOpEXENode>();
    Make<WhileEXENode>();
    EXPECT_THROW(Run(), TAMUndefinedValueCompilerErrorException);
    // The first value, 1, is computed without trouble and the error comes from the second child,
    // before the body can run.
    Int(1);
    Make<GenerateCompilerErrorEXENode>(77, 0, 0);
    Make<NoOpEXENode>();
    Make<ForEXENode>(Cell, true);
    EXPECT_EQ(RunForError(), 77);
}

TEST_F(ControlNodesTest, ToStringFormatsIntoTheFramesTemporary)
{
    // Two conversions into one temporary of the frame at BP + Cell: the result is the temporary itself.
    StringBackingTAMObjectClass Temporary;
    // Raises SP over two cells, so that the cell at BP + Cell belongs to the frame and values
    // pushed later do not overwrite the pointer stored there.
    TAMSetSP(BP + 2 * Cell);
    TAMWriteAt<BackingTAMObjectClass*>(BP + Cell, &Temporary);
    // Base moves along with SP, since stack heights are now measured from the top of this frame.
    Base = SP;
    Flt(2.5f);
    Make<ToStringEXENode>(FloatTAMType, HVString("[WIDTH=5]"), Cell);
    // The node leaves the pointer to the frame's temporary, not a new object. The width 5 pads the
    // three characters of 2.5 with two spaces on the left.
    EXPECT_EQ(RunFor<BackingTAMObjectClass*>(), &Temporary);
    EXPECT_EQ(Temporary.Text, "  2.5");
    Int(-12);
    Make<ToStringEXENode>(IntegerTAMType, HVString(), Cell);
    // The second conversion replaces the text of the first, so a result has to be used or copied
    // before the same temporary is filled again.
    EXPECT_EQ(RunFor<BackingTAMObjectClass*>(), &Temporary);
    EXPECT_EQ(Temporary.Text, "-12");
}

TEST_F(ControlNodesTest, NodesDescribeThemselves)
{
    // One line number for each of the four children of the multichild block below.
    HVArray<long> Lines(4);
    // Takes ownership of the node and deletes it after the dump. Since nothing is executed, null
    // can be passed below for procedures and declarations.
    auto Text = [](EXENode* Node) {
        std::unique_ptr<EXENode> Owner(Node);
        HVStringStream S;
        Node->Dump(S);
        return HVString(static_cast<const HVString&>(S));
    };
    // Build is a callable and not a finished node, because the node's constructor takes its
    // children from the node stack and the N fillers must be there first. N has to match the
    // number of children the node takes, or the stack is left uneven for the next check.
    auto WithChildren = [&](int N, auto Build) {
        for (int Index = 0; Index < N; ++Index)
            Make<NoOpEXENode>();
        return Text(Build());
    };
    EXPECT_EQ(Text(new ThrowReturnEXENode), "Throw Return");
    EXPECT_EQ(Text(new ThrowUndefinedEXENode), "Throw Undefined");
    EXPECT_EQ(Text(new ThrowUndefinedWithStackFrameRecordedEXENode(nullptr)),
              "Throw Undefined with stack frame recorded");
    EXPECT_EQ(Text(new GenerateCompilerErrorEXENode(77, 1, 2)), "Generate compiler error 77");
    EXPECT_EQ(WithChildren(1, [] { return new IsDefinedEXENode; }), "Is Defined");
    EXPECT_EQ(WithChildren(1, [] { return new ToStringEXENode(IntegerTAMType, HVString(), 8); }), "To String");
    // A format is shown in parentheses after the name, and without one, as in the check before,
    // the parentheses are left out.
    EXPECT_EQ(WithChildren(1, [] { return new ToStringEXENode(IntegerTAMType, HVString("5"), 8); }),
              "To String (5)");
    EXPECT_EQ(Text(new CallConstProcEXENode(nullptr)), "Call Const Proc");
    EXPECT_EQ(Text(new CallNoParamsProcEXENode(nullptr)), "Call No Params Proc");
    // The nested forms of the calls give the same text as the plain ones, so a dump does not tell
    // them apart.
    EXPECT_EQ(Text(new NestCallNoParamsProcEXENode(nullptr, 1)), "Call No Params Proc");
    EXPECT_EQ(WithChildren(1, [] { return new CallProcWithParamsEXENode(1, nullptr); }), "Call Proc with Params");
    EXPECT_EQ(WithChildren(1, [] { return new NestCallProcWithParamsEXENode(1, nullptr, 2); }),
              "Call Proc with Params");
    // This dump contains the member's name, so it needs a real member where the other calls do
    // with null.
    FakeClass Pump("Pump");
    ClassMemberInfo* Flow = Pump.AddFunction("Flow", IntegerTAMType, new NoOpEXENode);
    EXPECT_EQ(WithChildren(1, [&] { return new CallMethodWithParamsEXENode(1, Flow); }), "Call Method Flow");
    EXPECT_EQ(WithChildren(1, [] { return new OneChildBlockEXENode(1, 0, nullptr); }), "One Child Block");
    EXPECT_EQ(WithChildren(2, [] { return new TwoChildBlockEXENode(1, 2, 0, nullptr); }), "Two Child Block");
    EXPECT_EQ(WithChildren(3, [] { return new ThreeChildBlockEXENode(1, 2, 3, 0, nullptr); }), "Three Child Block");
    EXPECT_EQ(WithChildren(4, [&] { return new MultichildBlockEXENode(4, Lines, 0, nullptr); }),
              "Multichild Block");
    // The number is the frame size passed to the constructor, printed as an offset from BP.
    EXPECT_EQ(Text(new EnterSubprogramEXENode(12)), "Enter Subprogram, initial SP = BP+12");
    EXPECT_EQ(Text(new EnterBlockEXENode(16)), "Enter Block, initial SP = BP+16");
    EXPECT_EQ(Text(new ManageLocalSubprogramEXENode(EXETree())), "Manage Local Subprogram");
    EXPECT_EQ(Text(new GetNumberStackFramesEXENode), "Get number stack frames");
    EXPECT_EQ(WithChildren(1, [] { return new GetStackFrameDeclarationNameEXENode; }),
              "Get stack frame declaration name");
    EXPECT_EQ(WithChildren(1, [] { return new GetStackFrameDeclarationDescriptionEXENode; }),
              "Get stack frame declaration description");
    EXPECT_EQ(WithChildren(1, [] { return new __GetStackFrameDeclarationCategoryEXENode; }),
              "__Get stack frame declaration category");
    EXPECT_EQ(WithChildren(1, [] { return new GetStackFrameDeclarationLineNumberEXENode; }),
              "Get stack frame declaration line number");
    EXPECT_EQ(WithChildren(1, [] { return new GetStackFrameFileLineNumberEXENode; }),
              "Get stack frame file line number");
    EXPECT_EQ(WithChildren(1, [] { return new GetStackFrameFileNameEXENode; }), "Get stack frame file name");
    EXPECT_EQ(WithChildren(1, [] { return new __GetStackFrameInstanceEXENode; }), "__Get Stack Frame Instance");
}
