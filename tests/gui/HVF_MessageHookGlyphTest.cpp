// The message hook glyph: hooks see the messages of their mask in both passes, newest first, until one handles
// the message; nested runs are limited.
#include "lib/gui/HVF_MessageHookGlyph.h"

#include "lib/gui/HVF_Message.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_Exception.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Hook
{
    Hook(const std::string& aName, std::string& aTrail) : Name(aName), Trail(aTrail) {}
    void See(HVFMessage& Message, bool Phase)
    {
        Trail += Name + (Phase ? "2 " : "1 ");
        if (HandleIt)
            Message.SetHandled();
    }
    std::string Name;
    std::string& Trail;
    bool HandleIt = false;
};

TEST(MessageHookGlyph, HooksOfTheMaskSeeBothPassesNewestFirst)
{
    CallLog Log;
    auto* Child = new RecordingGlyph("C", Log);
    MessageHookGlyph HookGlyph(Child);
    std::string Trail;
    Hook Old("old", Trail), New("new", Trail), Keys("keys", Trail);
    const HVFHookID Group = HookGlyph.InstallHook({&Old, &Hook::See}, MessageHookGlyph::hmCommand);
    EXPECT_EQ(Group, HookGlyph.InstallHook({&New, &Hook::See}, MessageHookGlyph::hmCommand, Group));
    EXPECT_NE(Group, HookGlyph.InstallHook({&Keys, &Hook::See}, MessageHookGlyph::hmDownKey));

    HVFCommandMessage Command;
    HookGlyph.Dispatch(Command);
    EXPECT_EQ("new1 old1 new2 old2 ", Trail);
    EXPECT_EQ("C1 C2", Log.Trail());

    // The first hook handles it: the later hooks and the child are not reached.
    Trail.clear();
    Log.Clear();
    New.HandleIt = true;
    HVFCommandMessage Stopped;
    HookGlyph.Dispatch(Stopped);
    EXPECT_EQ("new1 ", Trail);
    EXPECT_EQ("", Log.Trail());

    // A key hook never sees commands; messages outside every mask pass untouched.
    Trail.clear();
    HVFUpdateMessage Update;
    HookGlyph.Dispatch(Update);
    EXPECT_EQ("", Trail);
}

struct NestingHook
{
    MessageHookGlyph* Glyph = nullptr;
    int Depth = 0;
    int Deepest = 0;
    void See(HVFMessage&, bool Phase)
    {
        if (Phase)
            return;
        ++Depth;
        Deepest = std::max(Deepest, Depth);
        HVFCommandMessage Again;
        Glyph->Dispatch(Again);
        --Depth;
    }
};

TEST(MessageHookGlyph, ANinthNestedRunFailsAndTheCountRecovers)
{
    const ExpectedAssertions AssertionsUnderTest;
    CallLog Log;
    MessageHookGlyph HookGlyph(new RecordingGlyph("C", Log));
    NestingHook Nesting;
    Nesting.Glyph = &HookGlyph;
    HookGlyph.InstallHook({&Nesting, &NestingHook::See}, MessageHookGlyph::hmCommand);
    HVFCommandMessage Message;
    EXPECT_THROW(HookGlyph.Dispatch(Message), HVException);
    EXPECT_EQ(8, Nesting.Deepest);

    // Every run was unwound: a fresh message gets eight levels again.
    Nesting.Depth = Nesting.Deepest = 0;
    HVFCommandMessage Next;
    EXPECT_THROW(HookGlyph.Dispatch(Next), HVException);
    EXPECT_EQ(8, Nesting.Deepest);
}

} // namespace
