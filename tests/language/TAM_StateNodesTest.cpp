/*
 * Runs the nodes that save the run-time state to a file and execute a command file, each taking
 * its file name from a string constant beneath it. Saving writes a real temporary file, while
 * loading ends in a fake that records the run, so the text it received can be compared with the
 * file.
 */
#include "language/runtime/TAM_StateNodes.h"
#include "lib/core/HV_Exception.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"
#include "tests/language/fakes/TAM_FakeHostServices.h"

namespace
{
// The string must be pushed first, because the node's constructor pops it as its child; the
// finished tree then waits for Run.
template <class Node>
void CallWithText(const HVString& Text)
{
    Make<StringConstantEXENode>(Text);
    Make<Node>();
}
}

using TAMStateNodesTest = RuntimeTest;

TEST_F(TAMStateNodesTest, SavedStateIsLoadedBackFromTheNamedFile)
{
    // The live instance gives the saved file an object ID to search for.
    const TAMObjectHandle Plant(FakeGetClass("Plant")->CreateInstance());
    HVTemporaryFile State("state.nam");

    // The name may stand between blanks.
    CallWithText<SaveStateToFileEXENode>("  " + State.GetName() + "  ");
    Run();
    ASSERT_TRUE(State.Exists());
    EXPECT_NE(State.ReadAll().find(Plant.GetObjectID().GetText().GetChars()), std::string::npos)
        << State.ReadAll();

    // The fake's list may already hold earlier runs, so the test checks that it grows by exactly
    // one.
    const size_t Before = FakeGetCommandFileRuns().size();
    CallWithText<ProcessTAMCommandsFromFileEXENode>(State.GetName());
    Run();
    ASSERT_EQ(FakeGetCommandFileRuns().size(), Before + 1);
    const FakeCommandFileRun& Loaded = FakeGetCommandFileRuns().back();
    EXPECT_EQ(Loaded.FileName, State.GetName());
    EXPECT_TRUE(Loaded.ShowProgress);
    EXPECT_EQ(std::string(Loaded.Text.GetChars(), Loaded.Text.GetLength()), State.ReadAll());
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMStateNodesTest, ErrorsOfSavingAndLoadingPassToTheCode)
{
    HVTemporaryFile Missing("missing.nam");
    HVString Title;
    CallWithText<ProcessTAMCommandsFromFileEXENode>(Missing.GetName());
    EXPECT_EQ(RunForError(&Title), 118);
    EXPECT_TRUE(Title.Contains(Missing.GetName().GetChars())) << Title.GetChars();

    CallWithText<SaveStateToFileEXENode>(Missing.GetName() + "\\no such folder\\state.nam");
    EXPECT_THROW(Run(), HVException);
}

TEST_F(TAMStateNodesTest, DumpTexts)
{
    EXPECT_EQ(DumpOfNode<SaveStateToFileEXENode>(1), "Save State to File");
    EXPECT_EQ(DumpOfNode<ProcessTAMCommandsFromFileEXENode>(1), "Process TAM Commands from File");
}
