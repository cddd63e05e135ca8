#include "language/runtime/TAM_ArithmeticNodes.h"
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_CollectionNodes.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_ObjectNodes.h"
#include "lib/core/HV_StringStream.h"
#include "tests/language/TAM_CallTestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"

namespace
{
// A list variable of the program: its backing object and the cell that holds the pointer to it.
struct ListVariable
{
    explicit ListVariable(const TAMType& ElementType) : Backing(TAMList(ElementType)), Cell(&Backing) {}
    EXENode* Load() { return Make<BackingLoadAbsoluteEXENode>(&Cell); }
    HVString Text() const { return Backing.List.ToText(HVString()); }

    TAMListBackingTAMObjectClass Backing;
    BackingTAMObjectClass* Cell;
};

// The loop variable: the first local of the frame, above the link word.
constexpr long LoopOffset = Cell;

// Runs the ForEach node on top of the node stack in a frame that reserves the loop variable.
void RunLoop(long FrameSize = Cell + 4)
{
    Wrap(new EnterBlockEXENode(FrameSize));
    std::unique_ptr<EXENode> Tree(EXENodeStack.Pop());
    Tree->Execute();
}
}

using TAMCollectionNodesTest = RuntimeTest;

TEST_F(TAMCollectionNodesTest, AddAppendsAndDeleteRemovesTheFirstEqualElement)
{
    ListVariable Numbers(IntegerTAMType);
    for (int32_t Value : {5, 7, 5})
    {
        Int(Value);
        Numbers.Load();
        Make<CollectionAddEXENode>();
        Run();
    }
    EXPECT_EQ(Numbers.Text(), "{5}{7}{5}");

    // A value that shares the body keeps it when the variable's list changes.
    const TAMList Shared(Numbers.Backing.List);
    Int(5);
    Numbers.Load();
    Make<CollectionDeleteEXENode>();
    Run();
    EXPECT_EQ(Numbers.Text(), "{7}{5}");
    EXPECT_EQ(Shared.ToText(HVString()), "{5}{7}{5}");

    HVString Title;
    Int(9);
    Numbers.Load();
    Make<CollectionDeleteEXENode>();
    EXPECT_EQ(RunForError(&Title), 92);
    EXPECT_EQ(Title, "Run-Time Error 92: Attempt to remove element from a list that does not contain it.");
    EXPECT_EQ(Numbers.Text(), "{7}{5}");

    // Strings are copied in by the element type.
    ListVariable Names(StringTAMType);
    Str("a");
    Names.Load();
    Make<CollectionAddEXENode>();
    Run();
    EXPECT_EQ(Names.Text(), "{a}");
}

TEST_F(TAMCollectionNodesTest, ForEachVisitsTheElementsThatPassTheCondition)
{
    ListVariable Numbers(IntegerTAMType);
    for (int32_t Value : {1, 2, 3})
    {
        TAMPush(Value);
        Numbers.Backing.Add();
    }
    HVString Seen;
    auto Record = [&Seen] { Seen += static_cast<char>('0' + TAMReadAt<int32_t>(BP + LoopOffset)); };

    Numbers.Load();
    Do(Record);
    Make<ForEachEXENode>(2, LoopOffset);
    RunLoop();
    EXPECT_EQ(Seen, "123");

    Seen = HVString();
    Numbers.Load();
    Make<IntegerLoadRelativeEXENode>(LoopOffset);
    Int(2);
    Make<IntegerGEEXENode>();
    Do(Record);
    Make<ForEachEXENode>(3, LoopOffset);
    RunLoop();
    EXPECT_EQ(Seen, "23");
    EXPECT_EQ(SP, Base);

    // An empty list runs nothing.
    ListVariable Empty(IntegerTAMType);
    Empty.Load();
    Do([&Seen] { Seen += "!"; });
    Make<ForEachEXENode>(2, LoopOffset);
    RunLoop();
    EXPECT_EQ(Seen, "23");
}

TEST_F(TAMCollectionNodesTest, ABodyThatChangesTheListStillWalksTheListAsItWas)
{
    ListVariable Numbers(IntegerTAMType);
    for (int32_t Value : {1, 2, 3})
    {
        TAMPush(Value);
        Numbers.Backing.Add();
    }
    HVString Seen;
    // Each pass deletes the current element and adds its tenfold.
    Numbers.Load();
    Do([&Seen] { Seen += static_cast<char>('0' + TAMReadAt<int32_t>(BP + LoopOffset)); });
    Make<IntegerLoadRelativeEXENode>(LoopOffset);
    Numbers.Load();
    Make<CollectionDeleteEXENode>();
    Make<IntegerLoadRelativeEXENode>(LoopOffset);
    Int(10);
    Make<IntegerMultEXENode>();
    Numbers.Load();
    Make<CollectionAddEXENode>();
    Make<SequenceEXENode>(3);
    Make<ForEachEXENode>(2, LoopOffset);
    RunLoop();
    EXPECT_EQ(Seen, "123");
    EXPECT_EQ(Numbers.Text(), "{10}{20}{30}");

    // An error in the body ends the loop and passes on.
    Seen = HVString();
    Numbers.Load();
    Do([&Seen] {
        Seen += "x";
        TAMRaiseCompilerError(127, TAMNoLine, TAMNoColumn, "probe");
    });
    Make<ForEachEXENode>(2, LoopOffset);
    Wrap(new EnterBlockEXENode(Cell + 4));
    EXPECT_EQ(RunForError(), 127);
    EXPECT_EQ(Seen, "x");
}

TEST_F(TAMCollectionNodesTest, ForEachOverObjectsWithATypeCondition)
{
    FakeClass Animal("Animal");
    FakeClass Dog("Dog", &Animal);
    FakeClass Cat("Cat", &Animal);
    ListVariable Animals(ClassTAMType(Animal.Get()));
    const TAMObjectHandle Rex(Dog->CreateInstance());
    const TAMObjectHandle Tom(Cat->CreateInstance());
    const TAMObjectHandle Fido(Dog->CreateInstance());
    for (const TAMObjectHandle& Object : {Rex, Tom, Fido})
    {
        TAMObjectBackingTAMObjectClass Element(Object);
        TAMPush<BackingTAMObjectClass*>(&Element);
        Animals.Backing.Add();
    }
    HVString Seen;
    // The loop variable is an object local, whose backing the frame's temporary provides.
    Animals.Load();
    Make<BackingLoadRelativeEXENode>(LoopOffset);
    Make<TestTypeEXENode>(Dog.Get());
    Do([&Seen] {
        const auto* Variable = static_cast<TAMObjectBackingTAMObjectClass*>(
            TAMReadAt<BackingTAMObjectClass*>(BP + LoopOffset));
        Seen += Variable->Object.GetObjectID().GetText();
    });
    Make<ForEachEXENode>(3, LoopOffset);
    Wrap(new TAMObjectTemporaryEXENode(LoopOffset));
    RunLoop(Cell + Cell);
    EXPECT_EQ(Seen, Rex.GetObjectID().GetText() + Fido.GetObjectID().GetText());
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMCollectionNodesTest, DumpTexts)
{
    EXPECT_EQ(DumpOfNode<ForEachEXENode>(2, 2, LoopOffset), "ForEach");
    EXPECT_EQ(DumpOfNode<CollectionAddEXENode>(2), "Collection Add");
    EXPECT_EQ(DumpOfNode<CollectionDeleteEXENode>(2), "Collection Delete");
}
