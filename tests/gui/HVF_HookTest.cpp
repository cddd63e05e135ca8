/*
 * Exercises the two global hook chains, one for standard messages on their way to a glyph tree and
 * one for raw window messages. Each test installs recording hooks, sends a message and compares
 * the trail of hook names, newest first, with what the tree logged. The standard chain ends as
 * soon as a hook handles the message, while the raw chain runs to its end. Several tests change
 * the chain, nest passes or throw while a pass is running, then send another message to show that
 * the chain still works.
 */
#include "lib/gui/HVF_Hook.h"

#include "lib/gui/HVF_Message.h"

#include "tests/core/FailedAssertion.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hooks are bound callbacks: these objects record their calls and act as each test tells them.
class Hook
{
public:
    Hook(const std::string& aName, std::string& aTrail) : Name(aName), Trail(aTrail) {}

    bool Handle = false;
    bool SetConsumed = false;
    bool ClearConsumed = false;
    // A group to remove while the hook runs.
    HVFHookID RemoveGroup = nullptr;
    // A message to dispatch from inside the hook, at most Depth levels deep.
    Glyph* DispatchAt = nullptr;
    int Depth = 0;

    // The name is recorded before anything else, so the trail shows entry order even when the hook
    // removes records or starts a nested pass. Handling comes last, after any nested dispatch has
    // returned.
    void OnMessage(HVFMessage& Message)
    {
        Trail += Name + " ";
        if (RemoveGroup)
            HVFRemoveStandardMessageHook(RemoveGroup);
        // Depth drops by one per run, so a value of 7 gives seven nested dispatches and eight runs
        // in total.
        if (DispatchAt and Depth-- > 0)
        {
            HVFGenericMessage Nested;
            DispatchAt->Dispatch(Nested);
        }
        if (Handle)
            Message.SetHandled();
    }

    void OnRawMessage(const HVFRawMessage& Message, bool& Consumed)
    {
        Trail += Name + ":" + std::to_string(Message.Message) + " ";
        if (RemoveGroup)
            HVFRemoveRawMessageHook(RemoveGroup);
        if (SetConsumed)
            Consumed = true;
        if (ClearConsumed)
            Consumed = false;
    }

    // Without a group the hook starts a new one and its ID is returned; with an ID it joins that
    // group and gets the same ID back.
    HVFHookID Install(HVFHookID Group = nullptr)
    {
        return HVFInstallStandardMessageHook(HVFStandardMessageHookCallback(this, &Hook::OnMessage), Group);
    }
    HVFHookID InstallRaw(HVFHookID Group = nullptr)
    {
        return HVFInstallRawMessageHook(HVFRawMessageHookCallback(this, &Hook::OnRawMessage), Group);
    }

private:
    std::string Name;
    std::string& Trail;
};

class HookTest : public ::testing::Test
{
protected:
    // The chains outlive a single test and their callbacks point at the hooks below, so they are
    // emptied before each test and again before those hooks are destroyed.
    HookTest() { HVFFreeMessageHooks(); }
    ~HookTest() override { HVFFreeMessageHooks(); }

    std::string Trail;
    Hook First{"1", Trail};
    Hook Second{"2", Trail};
    Hook Third{"3", Trail};
    RecordingTree Tree;
};

TEST_F(HookTest, StandardHooksRunNewestFirstBeforeTheRouter)
{
    First.Install();
    Second.Install();
    HVFCommandMessage Message;
    Tree.Root->Dispatch(Message);
    EXPECT_EQ(Trail, "2 1 ");
    EXPECT_EQ(Tree.Log.Trail(), "R1 R2");
}

TEST_F(HookTest, AHookThatHandlesTheMessageStopsOlderHooksAndTheRouter)
{
    First.Install();
    Second.Handle = true;
    Second.Install();
    Third.Install();
    HVFCommandMessage Message;
    Tree.Root->Dispatch(Message);
    // The third hook runs but leaves the message unhandled, so the second gets it and ends the
    // pass before the first.
    EXPECT_EQ(Trail, "3 2 ");
    EXPECT_TRUE(Message.IsHandled());
    EXPECT_EQ(Tree.Log.Trail(), "");
}

TEST_F(HookTest, GroupsAreRemovedTogetherAndUnknownGroupsAreIgnored)
{
    const HVFHookID Group = First.Install();
    EXPECT_EQ(Second.Install(Group), Group);
    Third.Install();
    HVFRemoveStandardMessageHook(Group);
    // The address of Trail serves as an ID that no installed group has; removing it must leave the
    // third hook in place.
    HVFRemoveStandardMessageHook(&Trail);
    HVFGenericMessage Message;
    Tree.Root->Dispatch(Message);
    EXPECT_EQ(Trail, "3 ");
}

TEST_F(HookTest, AHookMayRemoveItsOwnGroupOrTheNextWhileRunning)
{
    First.Install();
    const HVFHookID SecondGroup = Second.Install();
    const HVFHookID ThirdGroup = Third.Install();

    // The newest removes itself: the pass goes on with the record after it.
    Third.RemoveGroup = ThirdGroup;
    HVFGenericMessage Message;
    Tree.Root->Dispatch(Message);
    EXPECT_EQ(Trail, "3 2 1 ");

    // Now the newest removes the group of the next record: the pass skips it.
    Trail.clear();
    Hook Fourth("4", Trail);
    Fourth.RemoveGroup = SecondGroup;
    Fourth.Install();
    HVFGenericMessage Again;
    Tree.Root->Dispatch(Again);
    // The third hook went in the first pass and the second is removed during this one, which
    // leaves the fourth and the first.
    EXPECT_EQ(Trail, "4 1 ");
}

TEST_F(HookTest, NestedPassesAreLimitedToEight)
{
    First.DispatchAt = Tree.Root;
    First.Depth = 7;
    First.Install();
    HVFGenericMessage Message;
    Tree.Root->Dispatch(Message);
    EXPECT_EQ(Trail, "1 1 1 1 1 1 1 1 ");

    Trail.clear();
    // One level more asks for a ninth active pass. The assertion stops it before the hook is
    // called, so the trail still holds eight runs.
    First.Depth = 8;
    EXPECT_EQ(FailedAssertion([&] {
                  HVFGenericMessage Deep;
                  Tree.Root->Dispatch(Deep);
              }),
              "NumActiveHookCursors < MaxNumActiveHookCursors");
    EXPECT_EQ(Trail, "1 1 1 1 1 1 1 1 ");

    // Every cursor was unregistered on the way out: a new pass runs normally.
    Trail.clear();
    First.DispatchAt = nullptr;
    HVFGenericMessage After;
    Tree.Root->Dispatch(After);
    EXPECT_EQ(Trail, "1 ");
}

TEST_F(HookTest, RawHooksAllRunAndAnyConsumptionCounts)
{
    EXPECT_FALSE(HVFAnyRawMessageHooks());
    First.InstallRaw();
    const HVFHookID Group = Second.InstallRaw();
    EXPECT_TRUE(HVFAnyRawMessageHooks());

    // WM_KEYDOWN is 256 in decimal, the number the hooks write to the trail.
    const HVFRawMessage Raw = {nullptr, WM_KEYDOWN, 0, 0};
    EXPECT_FALSE(HVFRunRawMessageHooks(Raw));
    EXPECT_EQ(Trail, "2:256 1:256 ");

    // The newer consumes, the older clears the flag again: both run, and the message counts as consumed.
    Trail.clear();
    Second.SetConsumed = true;
    First.ClearConsumed = true;
    EXPECT_TRUE(HVFRunRawMessageHooks(Raw));
    EXPECT_EQ(Trail, "2:256 1:256 ");

    HVFRemoveRawMessageHook(Group);
    Trail.clear();
    EXPECT_FALSE(HVFRunRawMessageHooks(Raw));
    EXPECT_EQ(Trail, "1:256 ");
}

TEST_F(HookTest, AnExceptionFromAHookPassesOnAndLeavesTheChainUsable)
{
    struct Thrower
    {
        void OnMessage(HVFMessage&) { throw HVException("Hook failed", "on purpose"); }
    } Failing;
    First.Install();
    HVFInstallStandardMessageHook(HVFStandardMessageHookCallback(&Failing, &Thrower::OnMessage));
    HVFGenericMessage Message;
    // The failing hook is the newer one and runs first, so its exception leaves the pass before
    // the first hook can write to the trail.
    EXPECT_THROW(Tree.Root->Dispatch(Message), HVException);
    EXPECT_EQ(Trail, "");
    // Ten more throws exceed the limit of eight active passes, so a cursor left registered by each
    // throw would use up the limit within this loop.
    for (int i = 0; i < 10; ++i)
    {
        HVFGenericMessage Again;
        EXPECT_THROW(Tree.Root->Dispatch(Again), HVException);
    }
    // This removes both hooks, so the first must be installed again.
    HVFFreeMessageHooks();
    First.Install();
    HVFGenericMessage Last;
    Tree.Root->Dispatch(Last);
    EXPECT_EQ(Trail, "1 ");
}

} // namespace
