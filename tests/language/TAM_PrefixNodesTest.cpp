#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_EXETree.h"
#include "tests/language/TAM_CallTestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"

#include <memory>

using PrefixNodesTest = RuntimeTest;

TEST_F(PrefixNodesTest, FramePrefixesReserveLocalsWhileTheirCodeRuns)
{
    TAMByte* Inside = nullptr;
    Do([&] { Inside = SP; });
    Wrap(new EnterSubprogramEXENode(12));
    Run();
    EXPECT_EQ(Inside, BP + 12);
    EXPECT_EQ(SP, Base);

    // A block's prefix inside a statement that fails: SP comes back all the same.
    Do([] { TAMRaiseMathErrorText("stop"); });
    Wrap(new EnterBlockEXENode(3 * Cell));
    EXPECT_EQ(RunForError(), 127);
    EXPECT_EQ(SP, Base);

    // A frame larger than the value stack is error 136, not a write past its end.
    Make<NoOpEXENode>();
    Wrap(new EnterBlockEXENode(TAMValueStackSize + 1));
    EXPECT_EQ(RunForError(), 136);
    EXPECT_EQ(SP, Base);
}

TEST_F(PrefixNodesTest, TemporariesHoldFreshValuesForTheirScopeOnly)
{
    // Scope: EnterBlock, then a List temporary at BP + Cell and an Object temporary at BP + 2 Cell.
    const int LiveBefore = FakeCountLiveInstances();
    Do([&] {
        auto* List = dynamic_cast<TAMListBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(BP + Cell));
        ASSERT_NE(List, nullptr);
        EXPECT_EQ(List->List.GetNumElements(), 0);
        EXPECT_EQ(List->List.GetElementType(), IntegerTAMType);
        auto* Object =
            dynamic_cast<TAMObjectBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(BP + 2 * Cell));
        ASSERT_NE(Object, nullptr);
        EXPECT_TRUE(Object->Object.IsUndefined());
        // The scope's code stores an instance in the temporary, then fails.
        Object->Object = TAMObjectHandle(FakeGetClass("Plant")->CreateInstance());
        EXPECT_EQ(FakeCountLiveInstances(), LiveBefore + 1);
        TAMRaiseMathErrorText("stop");
    });
    Wrap(new TAMObjectTemporaryEXENode(2 * Cell));
    Wrap(new TAMListTemporaryEXENode(IntegerTAMType, Cell));
    Wrap(new EnterBlockEXENode(3 * Cell));
    EXPECT_EQ(RunForError(), 127);
    EXPECT_EQ(FakeCountLiveInstances(), LiveBefore);   // the temporary let go of the instance
}

TEST_F(PrefixNodesTest, ALocalRoutinesCodeLivesAsLongAsTheEnclosingCode)
{
    // procedure Outer;  procedure Local; begin (mark) end;  begin Local end
    auto Alive = std::make_shared<int>(0);
    int Runs = 0;
    Do([&Runs, Alive] { ++Runs; });
    EXETree Local = Routine(Cell);
    Make<CallNoParamsProcEXENode>(Local.GetHead());
    Wrap(new ManageLocalSubprogramEXENode(Local));
    Local = EXETree();   // the scope that declared it is gone
    EXETree Outer = Routine(Cell);

    Make<CallNoParamsProcEXENode>(Outer.GetHead());
    Run();
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Alive.use_count(), 2);
    Outer = EXETree();
    EXPECT_EQ(Alive.use_count(), 1);   // deleted with the enclosing code
}
