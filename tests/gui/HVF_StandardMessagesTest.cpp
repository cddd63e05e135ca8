/*
 * Checks how standard command messages and their update queries travel through a small tree of
 * glyphs: root R, pane P and editor E. A command goes down the focus chain in a first pass and
 * back up in a second, until a glyph marks it handled. An update asks beforehand whether the
 * command is available, and only a handled and enabled answer lets the command follow. The log's
 * trail, such as "R1 P1 E1", names each glyph visited and the pass.
 */
#include "lib/gui/HVF_StandardMessages.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Knows the copy command: can carry it out while CanCopy is set, and counts the copies made.
class CopyingGlyph : public RecordingGlyph
{
public:
    using RecordingGlyph::RecordingGlyph;

    bool CanCopy = true;
    int Copies = 0;

    // The base class goes first because it records the visit and may already handle the message; a
    // handled message is left alone.
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override
    {
        RecordingGlyph::HandleUpdateMessage(Message, Phase);
        if (Message.IsHandled())
            return;
        if (auto* Copy = dynamic_cast<HVFCopyCommandUpdateMessage*>(&Message))
        {
            // The message is marked handled even when the answer is disabled. Handled only says
            // that somebody answered, and it keeps the query from travelling on.
            Copy->Enabled = CanCopy;
            Copy->SetHandled();
        }
    }
    // Does not look at CanCopy: a disabled copy is held back by whoever issues the command, after
    // asking with the update.
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override
    {
        RecordingGlyph::HandleCommandMessage(Message, Phase);
        if (not Message.IsHandled() and dynamic_cast<HVFCopyCommandMessage*>(&Message))
        {
            ++Copies;
            Message.SetHandled();
        }
    }
};

// What a menu or toolbar does: the update first, the command only when it came back handled and enabled.
bool IssueCopy(Glyph* Root)
{
    HVFCopyCommandUpdateMessage Update;
    Root->Dispatch(Update);
    if (not(Update.IsHandled() and Update.Enabled))
        return false;
    HVFCopyCommandMessage Copy;
    Root->Dispatch(Copy);
    return Copy.IsHandled();
}

class StandardMessagesTest : public ::testing::Test
{
protected:
    StandardMessagesTest()
    {
        // The tree member is already constructed when this body runs, so its log can be passed on.
        // The editor is linked by hand because it is a class of its own.
        Editor = new CopyingGlyph("E", Tree.Log);
        Pane = Tree.Add(Tree.Root, "P");
        Pane->AddChild(Editor);
    }

    RecordingTree Tree;
    RecordingGlyph* Pane;
    CopyingGlyph* Editor;
};

TEST_F(StandardMessagesTest, AnEnabledUpdateLetsTheCommandThrough)
{
    EXPECT_TRUE(IssueCopy(Tree.Root));
    EXPECT_EQ(Editor->Copies, 1);
    // The update stopped at the editor in the first pass; so did the command.
    EXPECT_EQ(Tree.Log.Trail(), "R1 P1 E1 R1 P1 E1");
}

TEST_F(StandardMessagesTest, AnUpdateAnsweredDisabledStopsTheQueryAndTheCommand)
{
    Editor->CanCopy = false;
    EXPECT_FALSE(IssueCopy(Tree.Root));
    EXPECT_EQ(Editor->Copies, 0);
    // Three visits, all from the update: the command was not sent.
    EXPECT_EQ(Tree.Log.Trail(), "R1 P1 E1");
}

TEST_F(StandardMessagesTest, AnUpdateNobodyHandlesComesBackDisabled)
{
    // Cuts the focus chain below the pane, so messages no longer reach the editor. The update then
    // keeps its initial answer, which is disabled.
    Pane->SetFocusChild(nullptr);
    HVFCopyCommandUpdateMessage Update;
    Tree.Root->Dispatch(Update);
    EXPECT_FALSE(Update.IsHandled());
    EXPECT_FALSE(Update.Enabled);
    EXPECT_FALSE(IssueCopy(Tree.Root));
    EXPECT_EQ(Editor->Copies, 0);
}

TEST_F(StandardMessagesTest, ResetClearsTheAnswers)
{
    HVFStandardToggleCommandUpdateMessage Toggle;
    Toggle.Enabled = true;
    Toggle.Checked = true;
    // Lets the root handle the message in the first pass, so that Reset has a handled state to
    // clear besides the two flags set by hand.
    Tree.Root->HandleInPass = 1;
    Tree.Root->Dispatch(Toggle);
    Toggle.Reset();
    EXPECT_FALSE(Toggle.IsHandled());
    EXPECT_FALSE(Toggle.Enabled);
    EXPECT_FALSE(Toggle.Checked);
    EXPECT_EQ(Toggle.GetDispatchingGlyph(), nullptr);

    HVFPasteCommandUpdateMessage Paste;
    Paste.Enabled = true;
    Paste.Reset();
    EXPECT_FALSE(Paste.Enabled);
}

TEST_F(StandardMessagesTest, CommandsAndNotificationsTravelByTheirKind)
{
    HVFPrintCommandMessage Print(false);
    EXPECT_FALSE(Print.GetShowPrintDialog());
    EXPECT_TRUE(HVFPrintCommandMessage(true).GetShowPrintDialog());
    Tree.Root->Dispatch(Print);
    // Nobody handles printing, so the trail shows both passes in full.
    EXPECT_EQ(Tree.Log.Trail(), "R1 P1 E1 E2 P2 R2");
    EXPECT_EQ(Tree.Log.GetEntries()[0], "R Command 1");

    Tree.Log.Clear();
    HVFContainerCloseRequestNotificationMessage Close;
    Editor->Dispatch(Close);
    // A notification starts at the sender's parent, climbs to the root and comes back down; the
    // editor that sent it is not visited.
    EXPECT_EQ(Tree.Log.Trail(), "P1 R1 R2 P2");
    EXPECT_EQ(Tree.Log.GetEntries()[0], "P Notification 1");
}

} // namespace
