/*
 * Runs the nodes that push constants, load and assign variables, write output, do fused float
 * arithmetic and reshape the value stack. Helpers such as Int and Make put nodes on EXENodeStack,
 * where a new node takes its children from the top; Run then executes the finished node, and its
 * result lies on the value stack between Base and SP. Comparing SP with Base shows that a node
 * left exactly the bytes it should. Tests that build a frame of their own move SP past its cells
 * first and then set Base again.
 */
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_CoreServices.h"
#include "lib/core/HV_StringStream.h"
#include "tests/language/TAM_TestSupport.h"

#include <memory>

namespace
{
// Dumping neither runs the node nor takes it off the node stack, so callers that dump nodes from
// Make clear EXENodeStack afterwards.
HVString DumpOf(EXENode* Node)
{
    HVString Text;
    {
        // The formatter is destroyed before Text is returned, so nothing it might still hold is
        // missed.
        HVTextStreamFormatter F(HVCreateStringStreamSink(Text));
        Node->Dump(F);
    }
    return Text;
}
}

using DataNodesTest = RuntimeTest;

TEST_F(DataNodesTest, ConstantsPushTheirValues)
{
    Int(-5);
    Run();
    // Values are packed without padding: an Integer moves SP by 4 bytes, a Boolean by 1.
    EXPECT_EQ(SP, Base + 4);
    EXPECT_EQ(TAMPop<int32_t>(), -5);
    Bool(true);
    Run();
    EXPECT_EQ(SP, Base + 1);
    TAMPop<TAMByte>();
    EXPECT_EQ(DumpOf(Int(-5)), "Integer Constant -5");
    EXPECT_EQ(DumpOf(Bool(true)), "Boolean Constant True");
    EXPECT_EQ(DumpOf(Str("abc")), "HVString Constant abc");
    EXENodeStack.DeleteAll();

    // A backing constant freezes a clone of the value it pops.
    StringBackingTAMObjectClass Computed("cached");
    TAMPush<BackingTAMObjectClass*>(&Computed);
    // The constructor itself pops the pointer pushed above, so the push must come first. The node
    // never enters EXENodeStack, hence the unique_ptr.
    const std::unique_ptr<EXENode> Frozen(new BackingConstantEXENode(false));
    Computed.Text = "changed";
    Frozen->Execute();
    EXPECT_EQ(TAMStringValue::GetText(TAMPop<BackingTAMObjectClass*>()), "cached");
}

TEST_F(DataNodesTest, AssignmentsAndLoadsInEveryAddressForm)
{
    int32_t Global = 0;
    // The frame: a local Integer at BP + cell; one frame up, a Float at offset cell.
    TAMByte* Outer = BP;
    TAMWriteAt<float>(Outer + TAMPointerCellSize, 2.5f);
    TAMSetSP(BP + TAMPointerCellSize + 4);
    // The pushed Outer is the link word to the enclosing frame, and BP is set to point at it. With
    // cells of 8 bytes and Outer at 0, the Float lies at 8, the link at 12, the local Integer at
    // 20, and SP ends at 24.
    TAMPush(Outer);
    BP = SP - TAMPointerCellSize;
    TAMSetSP(BP + TAMPointerCellSize + 4);
    Base = SP;

    // An assignment takes two children, first the destination address and then the value, and
    // leaves nothing on the stack.
    Make<LoadAbsoluteAddressEXENode>(&Global);
    Int(42);
    Make<IntegerAssignEXENode>();
    Run();
    EXPECT_EQ(Global, 42);
    EXPECT_EQ(SP, Base);
    Make<LoadRelativeAddressEXENode>(TAMPointerCellSize);
    Make<IntegerLoadAbsoluteEXENode>(&Global);
    Make<IntegerAssignEXENode>();
    Run();
    Make<IntegerLoadRelativeEXENode>(TAMPointerCellSize);
    EXPECT_EQ(RunFor<int32_t>(), 42);
    // One level up means following the link word at BP once, which leads to Outer and its 2.5.
    Make<FloatLoadNestedEXENode>(1, TAMPointerCellSize);
    EXPECT_EQ(RunFor<float>(), 2.5f);
    Make<LoadNestedAddressEXENode>(1, 8);
    EXPECT_EQ(RunFor<TAMByte*>(), Outer + 8);
    // These two nodes are only dumped, so no second enclosing frame has to exist.
    EXPECT_EQ(DumpOf(Make<LoadNestedAddressEXENode>(2, 8)), "Load Nested Address, BP[-2]+8");
    EXPECT_EQ(DumpOf(Make<BooleanLoadRelativeEXENode>(4)), "Load Boolean Relative, BP+4");
    EXENodeStack.DeleteAll();

    // Backing assignment: the destination backing object takes the source's value.
    StringBackingTAMObjectClass Destination("old");
    StringBackingTAMObjectClass Source("new");
    // A backing variable is a cell holding a pointer, so the loads get the address of a cell. The
    // check reads Destination itself: merely redirecting Cells[0] to Source would leave the text
    // "old".
    BackingTAMObjectClass* Cells[2] = {&Destination, &Source};
    Make<BackingLoadAbsoluteEXENode>(&Cells[0]);
    Make<BackingLoadAbsoluteEXENode>(&Cells[1]);
    Make<BackingAssignEXENode>();
    Run();
    EXPECT_EQ(Destination.Text, "new");
    EXPECT_EQ(SP, Base);
}

TEST_F(DataNodesTest, WritesApplyTheirFormatForOneItemOnly)
{
    const HVStreamSink SavedSink = TAMGetOutputFormatter().GetSink();
    HVString Text;
    // The sink writes into the local Text, so the shared formatter must get its old sink back
    // before the test returns.
    TAMSetOutputSink(HVCreateStringStreamSink(Text));

    // A write node takes the value its sequence's previous statement left on the stack.
    auto Write = [this](const std::function<void()>& Value, const std::function<void()>& Writer) {
        Value();
        Writer();
        Make<SequenceEXENode>(2);
        Run();
    };
    Write([] { Int(7); }, [] { Make<IntegerWriteEXENode>("[WIDTH=4][PADCHAR=0]"); });
    Make<NewlineWriteEXENode>();
    Run();
    // With an empty format the 8 comes out bare; had the width and pad character of the previous
    // write stayed in force, it would read 0008.
    Write([] { Int(8); }, [] { Make<IntegerWriteEXENode>(HVString()); });
    Write([] { Bool(false); }, [] { Make<BooleanWriteEXENode>(); });
    Write([] { Str(" text "); }, [] { Make<StringWriteEXENode>(); });
    Write([] { Flt(0.25f); }, [] { Make<FloatWriteEXENode>(HVString()); });
    EXPECT_EQ(SP, Base);
    EXPECT_EQ(Text, "0007\n8False text 0.25");

    TAMSetOutputSink(SavedSink);
}

TEST_F(DataNodesTest, FusedFloatOperationsTestTheRange)
{
    struct Case
    {
        float Value;
        float K;
        long Error;
    };
    // The largest float is about 3.4e38: the products 1e40 and 4e38 exceed it, while 2e38 still
    // fits.
    for (const Case& C : {Case{1.0e10f, 1.0e30f, 127}, Case{1.0e38f, 4.0f, 127}, Case{1.0e38f, 2.0f, 0}})
    {
        Flt(C.Value);
        Make<MultiplyByFloatConstantEXENode>(C.K);
        if (C.Error)
        {
            HVString Title;
            EXPECT_EQ(RunForError(&Title), C.Error);
            EXPECT_EQ(Title, "Run-Time Error 127: Math error: Overflow: X*Y");
            // The failed run may leave operands behind, so the stack is reset before the next case
            // measures it.
            TAMResetValueStack();
        }
        else
            EXPECT_FLOAT_EQ(RunFor<float>(), C.Value * C.K);
    }
    Flt(32.0f);
    // Fahrenheit to kelvin in one node: 32 * 5/9 = 17.778, plus 255.372 gives 273.15.
    Make<MultThenAddFloatConstantsEXENode>(5.0f / 9.0f, 255.372222f);
    EXPECT_NEAR(RunFor<float>(), 273.15f, 1e-3);
    Flt(3.0e38f);
    Make<MultThenAddFloatConstantsEXENode>(2.0f, 1.0f);
    HVString Title;
    EXPECT_EQ(RunForError(&Title), 127);
    EXPECT_EQ(Title, "Run-Time Error 127: Math error: Overflow: X*Y+Z");
    TAMResetValueStack();
    Flt(1.5f);
    Make<AddFloatConstantEXENode>(2.0f);
    EXPECT_EQ(RunFor<float>(), 3.5f);
}

TEST_F(DataNodesTest, StackShaping)
{
    // Duplicate a Boolean over an Integer: both, in the same order.
    TAMPush<int32_t>(11);
    TAMPush<TAMByte>(1);
    // The argument is the number of bytes to copy, 4 for the Integer and 1 for the Boolean, so the
    // stack grows from 5 to 10 bytes.
    Make<DuplicateTopOfStackEXENode>(5);
    Run();
    EXPECT_EQ(TAMPop<TAMByte>(), 1);
    EXPECT_EQ(TAMPop<int32_t>(), 11);
    EXPECT_EQ(TAMPop<TAMByte>(), 1);
    EXPECT_EQ(TAMPop<int32_t>(), 11);

    for (bool Select : {true, false})
    {
        Int(1);
        Run();
        Int(2);
        Run();
        Bool(Select);
        Run();
        // The node consumes the Boolean and keeps one of the two 4-byte items below it: the upper
        // one, 2, for true and the lower one, 1, for false. SP at Base + 4 shows that the other
        // item is gone.
        Make<BooleanSelectStackItemEXENode>(4);
        Run();
        EXPECT_EQ(SP, Base + 4);
        EXPECT_EQ(TAMPop<int32_t>(), Select ? 2 : 1);
    }

    // Reserving a result slot around a call, and converting a backing value to a temporary of the frame.
    EXENodeStack.Push(new NoOpEXENode);
    // The NoOp child pushes nothing, so the 4 bytes found afterwards are the reserved slot alone.
    Make<IncSPEXENode>(4);
    Run();
    EXPECT_EQ(SP, Base + 4);
    TAMResetValueStack();
    StringBackingTAMObjectClass Temporary;
    TAMWriteAt<BackingTAMObjectClass*>(BP + TAMPointerCellSize, &Temporary);
    // SP must lie beyond the cell that holds the pointer to Temporary, or the next push would
    // overwrite it.
    TAMSetSP(BP + 2 * TAMPointerCellSize);
    Base = SP;
    Str("argument");
    Make<ConvertBackingToTemporaryEXENode>(TAMPointerCellSize);
    EXPECT_EQ(RunFor<BackingTAMObjectClass*>(), &Temporary);
    EXPECT_EQ(Temporary.Text, "argument");
}

namespace
{
// Records the text of the temporary it finds at BP + Offset, then fails as a statement may.
class ThrowingStatement : public EXENode
{
public:
    explicit ThrowingStatement(long anOffset) : Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << "Throw"; }
    void Execute() override
    {
        Seen = TAMReadAt<BackingTAMObjectClass*>(BP + Offset);
        TAMStringValue::GetText(Seen) = "used";
        TAMRaiseMathErrorText("stop");
    }
    long Offset;
    // Static so that the test can look at it after the run. It is compared with null only, since
    // the temporary need not outlive its scope.
    static BackingTAMObjectClass* Seen;
};
BackingTAMObjectClass* ThrowingStatement::Seen = nullptr;
}

TEST_F(DataNodesTest, TemporariesLiveWhileTheirScopeRuns)
{
    const long Offset = TAMPointerCellSize;
    TAMSetSP(BP + 2 * TAMPointerCellSize);
    // The scope node is built directly and given its child by hand, so it is owned here and not by
    // EXENodeStack.
    std::unique_ptr<PrefixEXENode> Scope(StringTAMType.CreateTemporaryNode(Offset));
    Scope->SetChild(std::make_unique<ThrowingStatement>(Offset));
    EXPECT_EQ(ErrorCodeOf([&] { Scope->Execute(); }), 127);   // the exception continues
    EXPECT_NE(ThrowingStatement::Seen, nullptr);

    std::unique_ptr<PrefixEXENode> ListScope(ListTAMType(IntegerTAMType).CreateTemporaryNode(Offset));
    ListScope->SetChild(std::make_unique<NoOpEXENode>());
    ListScope->Execute();
    // An Integer needs no scope for a temporary, so the result is null and callers have to allow
    // for that.
    EXPECT_EQ(IntegerTAMType.CreateTemporaryNode(Offset), nullptr);
}
