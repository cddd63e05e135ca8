/*
 * Tests the nodes through which a program reaches its host: reading a character, beeping, asking
 * for GUI mode and setting the window title and application texts. Host callbacks are replaced by
 * small functions that count their calls, and are set to null again to show what a program gets
 * without a host. Each test builds a tree on EXENodeStack, runs it, and ends by checking that the
 * value stack is back at Base.
 */
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_HostNodes.h"
#include "language/runtime/TAM_StackValues.h"
#include "lib/core/HV_StringStream.h"
#include "tests/language/TAM_TestSupport.h"

namespace
{
int KeyCalls = 0;
// What ReadKey hands out next; a test sets it to -1 to play a host that has no character.
int NextKey = 'q';
int ReadKey()
{
    ++KeyCalls;
    return NextKey;
}

int Beeps = 0;
void CountBeep() { ++Beeps; }

// Runs the tree on top of the node stack and returns the String it leaves, read while the tree, which owns it,
// is still alive.
HVString RunForText()
{
    std::unique_ptr<EXENode> Tree(EXENodeStack.Pop());
    Tree->Execute();
    return TAMStringValue::GetText(TAMPop<BackingTAMObjectClass*>());
}

}

using TAMHostNodesTest = RuntimeTest;

TEST_F(TAMHostNodesTest, CharactersFromCodesAndFromTheHost)
{
    struct Row
    {
        int32_t Code;
        char Character;
    };
    // Only the low eight bits of a code count: 321 is 256 + 65 and gives 'A', 266 is 256 + 10 and
    // gives a newline. Code 0 still yields a text of length one, holding the null character.
    for (const Row& R : {Row{65, 'A'}, Row{321, 'A'}, Row{10, '\n'}, Row{266, '\n'}, Row{0, '\0'}})
    {
        Int(R.Code);
        Make<GetCharFromASCIIEXENode>();
        const HVString Text = RunForText();
        ASSERT_EQ(Text.GetLength(), 1) << R.Code;
        EXPECT_EQ(Text[0], R.Character) << R.Code;
    }

    // The node owns its result, which its next run overwrites.
    Int(66);
    std::unique_ptr<EXENode> Node(Make<GetCharFromASCIIEXENode>());
    // Takes the node off the node stack, so that the unique_ptr alone owns it and it can be run
    // twice.
    EXENodeStack.Pop();
    Node->Execute();
    BackingTAMObjectClass* First = TAMPop<BackingTAMObjectClass*>();
    Node->Execute();
    // The same pointer after both runs shows that the second run reused the result object. A
    // caller that needs the text for longer must copy it before the node runs again.
    EXPECT_EQ(TAMPop<BackingTAMObjectClass*>(), First);
    EXPECT_EQ(TAMStringValue::GetText(First), "B");

    TAMGetCharCallbackFun = &ReadKey;
    Make<GetCharEXENode>();
    EXPECT_EQ(RunForText(), "q");
    EXPECT_EQ(KeyCalls, 1);
    // A host without a character to give yields the empty text.
    NextKey = -1;
    Make<GetCharEXENode>();
    EXPECT_EQ(RunForText(), "");
    // A missing callback gives the same empty text as a host with no character.
    TAMGetCharCallbackFun = nullptr;
    Make<GetCharEXENode>();
    EXPECT_EQ(RunForText(), "");
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMHostNodesTest, BeepGUIModeWindowTitleAndIdentityTexts)
{
    TAMSetBeepCallback(&CountBeep);
    Make<BeepEXENode>();
    Run();
    EXPECT_EQ(Beeps, 1);
    // The count stays at 1 below because the second beep no longer reaches CountBeep.
    TAMSetBeepCallback(nullptr);
    // Without a host the beep is silent and the code runs on.
    Make<BeepEXENode>();
    Run();
    EXPECT_EQ(Beeps, 1);

    Make<InGUIModeEXENode>();
    EXPECT_EQ(RunFor<TAMByte>(), 0);

    // The window title changes nothing the language keeps.
    const HVString LongName = TAMApplicationLongName;
    // The long name is copied beforehand, as it is the kept text that a title change might be
    // expected to touch.
    Str("Title");
    Make<SetGUIMainWindowTitleEXENode>();
    Run();
    EXPECT_EQ(TAMApplicationLongName, LongName);

    Str("AP");
    Make<SetTAMApplicationShortNameEXENode>();
    Str("Air Pollution Adviser");
    Make<SetTAMApplicationLongNameEXENode>();
    Str("2.1");
    Make<SetTAMApplicationVersionEXENode>();
    Str("417");
    Make<SetTAMApplicationBuildEXENode>();
    // Joins the four setters made above into one tree, so a single Run executes them all.
    Make<SequenceEXENode>(4);
    Run();
    EXPECT_EQ(TAMApplicationShortName, "AP");
    EXPECT_EQ(TAMApplicationLongName, "Air Pollution Adviser");
    EXPECT_EQ(TAMApplicationVersion, "2.1");
    EXPECT_EQ(TAMApplicationBuild, "417");
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMHostNodesTest, DumpTexts)
{
    // The template argument picks the node and the number says how many operands it takes: one for
    // a setter, none for a beep.
    EXPECT_EQ(DumpOfNode<SetGUIMainWindowTitleEXENode>(1), "Set GUI Main Window Title");
    EXPECT_EQ(DumpOfNode<SetTAMApplicationShortNameEXENode>(1), "Set TAM Application Short Name");
    EXPECT_EQ(DumpOfNode<SetTAMApplicationLongNameEXENode>(1), "Set TAM Application Long Name");
    EXPECT_EQ(DumpOfNode<SetTAMApplicationVersionEXENode>(1), "Set TAM Application Version");
    EXPECT_EQ(DumpOfNode<SetTAMApplicationBuildEXENode>(1), "Set TAM Application Build");
    EXPECT_EQ(DumpOfNode<BeepEXENode>(0), "Beep");
    EXPECT_EQ(DumpOfNode<GetCharEXENode>(0), "GetChar");
    EXPECT_EQ(DumpOfNode<GetCharFromASCIIEXENode>(1), "GetCharFromASCII");
    EXPECT_EQ(DumpOfNode<InGUIModeEXENode>(0), "InGUIMode");
}
