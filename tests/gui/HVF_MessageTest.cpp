/*
 * Checks the message classes themselves: which handler and default router each one has, how
 * modifier keys are matched, and how a message's state changes from dispatch through handling to
 * reset. One recording glyph is enough for most tests, since it logs the handler that was called
 * and can be told to handle a message or run a callback. A message can be dispatched once; after
 * that it needs a reset before the next dispatch. Wrong orders of calls are checked through the
 * text of the assertion they trigger.
 */
#include "lib/gui/HVF_Message.h"

#include "lib/gui/HVF_MessageRouter.h"

#include "tests/core/FailedAssertion.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct DispatchCase
{
    const char* Name;
    // Makes a new message on the heap on each call; the caller owns it and the loop below puts it
    // in a unique_ptr.
    std::function<HVFMessage*()> Make;
    // The word the recording glyph logs for the handler, not the name of a function. Both help
    // messages share one.
    const char* Handler;
    HVFMessageRouter* Router;
};

TEST(MessageTest, EachClassReachesItsOwnHandlerAndKnowsItsRouter)
{
    // Routers are compared by address, so each getter has to return the same object every time.
    HVFMessageRouter* Standard = &HVFGetStandardMessageRouter();
    HVFMessageRouter* FocusPath = &HVFGetFocusPathMessageRouter();
    HVFMessageRouter* Mouse = &HVFGetMouseMessageRouter();
    const DispatchCase Cases[] = {
        {"down key", [] { return new HVFDownKeyMessage('a', false, false, false); }, "DownKey", FocusPath},
        {"up key", [] { return new HVFUpKeyMessage('a', false, false, false); }, "UpKey", FocusPath},
        {"left down", [] { return new HVFLeftDownMouseMessage(1, 2, false, false, false); }, "LeftDown", Mouse},
        {"left double", [] { return new HVFLeftDoubleClickMouseMessage(1, 2, false, false, false); },
         "LeftDoubleClick", Mouse},
        {"left up", [] { return new HVFLeftUpMouseMessage(1, 2, false, false, false); }, "LeftUp", Mouse},
        {"right down", [] { return new HVFRightDownMouseMessage(1, 2, false, false, false); }, "RightDown", Mouse},
        {"right double", [] { return new HVFRightDoubleClickMouseMessage(1, 2, false, false, false); },
         "RightDoubleClick", Mouse},
        {"right up", [] { return new HVFRightUpMouseMessage(1, 2, false, false, false); }, "RightUp", Mouse},
        {"middle down", [] { return new HVFMiddleDownMouseMessage(1, 2, false, false, false); }, "MiddleDown",
         Mouse},
        {"middle double", [] { return new HVFMiddleDoubleClickMouseMessage(1, 2, false, false, false); },
         "MiddleDoubleClick", Mouse},
        {"middle up", [] { return new HVFMiddleUpMouseMessage(1, 2, false, false, false); }, "MiddleUp", Mouse},
        {"wheel", [] { return new HVFWheelMouseMessage(1, 2, false, false, false, 1, 3); }, "Wheel", Mouse},
        {"move", [] { return new HVFMoveMouseMessage(1, 2, false, false, false); }, "MoveMouse", Mouse},
        {"set cursor", [] { return new HVFSetCursorMouseMessage(1, 2, false, false, false); }, "SetCursor", Mouse},
        {"focus change", [] { return new HVFFocusChangeMessage(true, true); }, "FocusChange", FocusPath},
        {"command", [] { return new HVFCommandMessage; }, "Command", FocusPath},
        {"update", [] { return new HVFUpdateMessage; }, "Update", FocusPath},
        {"notification", [] { return new HVFNotificationMessage; }, "Notification", Standard},
        {"generic", [] { return new HVFGenericMessage; }, "Generic", Standard},
        {"mouse help", [] { return new HVFMouseHelpMessage; }, "Help", Mouse},
        {"key help", [] { return new HVFKeyHelpMessage; }, "Help", FocusPath},
    };
    for (const DispatchCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        CallLog Log;
        RecordingGlyph G("G", Log);
        const std::unique_ptr<HVFMessage> Message(Case.Make());
        // Calls the glyph without any routing. The flag true means the second pass, which is why
        // the log entry ends in 2.
        Message->DispatchToGlyph(G, true);
        // Must stop the test on failure, because the next line reads the first entry.
        ASSERT_EQ(Log.GetEntries().size(), 1u);
        EXPECT_EQ(Log.GetEntries()[0], std::string("G ") + Case.Handler + " 2");
        EXPECT_EQ(&Message->GetDefaultRouter(), Case.Router);
    }
}

TEST(MessageTest, ModifiersMatchUpDownOrEither)
{
    const HVFDownKeyMessage ShiftAlone('x', true, false, false);
    const HVFDownKeyMessage ShiftAlt('x', true, false, true);
    const HVFDownKeyMessage ShiftControl('x', true, true, false);
    // The arguments stand for shift, control and alt, in the order of the constructor: 0 wants the
    // key up, 1 wants it down, 2 accepts either. So (1, 0, 2) takes shift with or without alt, but
    // refuses shift with control.
    EXPECT_TRUE(ShiftAlone.ModifiersMatch(1, 0, 2));
    EXPECT_TRUE(ShiftAlt.ModifiersMatch(1, 0, 2));
    EXPECT_FALSE(ShiftControl.ModifiersMatch(1, 0, 2));
    EXPECT_FALSE(ShiftAlone.ModifiersMatch(0, 2, 2));
    EXPECT_TRUE(ShiftControl.ModifiersMatch(2, 2, 0));

    const HVFLeftDownMouseMessage Click(3, 4, false, true, false);
    // Mouse messages follow the same rule: only control is down, so (0, 1, 0) matches and (0, 0,
    // 0) does not.
    EXPECT_TRUE(Click.ModifiersMatch(0, 1, 0));
    EXPECT_FALSE(Click.ModifiersMatch(0, 0, 0));
}

TEST(MessageTest, HandledOnceAndHandlingGlyphOnlyWhenHandled)
{
    CallLog Log;
    RecordingGlyph First("F", Log);
    RecordingGlyph Second("S", Log);
    HVFCommandMessage Message;
    EXPECT_FALSE(Message.IsHandled());
    // Asking for the handling glyph has two preconditions, checked in this order: the message is
    // handled, and a glyph has been recorded. SetHandled meets only the first.
    EXPECT_EQ(FailedAssertion([&] { Message.GetHandlingGlyph(); }), "Handled");
    Message.SetHandled();
    EXPECT_EQ(FailedAssertion([&] { Message.GetHandlingGlyph(); }), "HandlingGlyph");
    EXPECT_EQ(FailedAssertion([&] { Message.SetHandled(); }), "not Handled");
    Message.SetHandlingGlyph(&First);
    // A later glyph is ignored without an assertion, so the first one recorded stays.
    Message.SetHandlingGlyph(&Second);
    EXPECT_EQ(Message.GetHandlingGlyph(), &First);
}

TEST(MessageTest, DispatchingTwiceNeedsAResetBetween)
{
    CallLog Log;
    RecordingGlyph G("G", Log);
    G.HandleInPass = 1;
    HVFCommandMessage Message;
    G.Dispatch(Message);
    EXPECT_EQ(Message.GetDispatchingGlyph(), &G);
    EXPECT_EQ(Message.GetHandlingGlyph(), &G);
    // The dispatching glyph left by the first dispatch marks the message as used. Reset clears it
    // together with the handled state, and the message can be sent again.
    EXPECT_EQ(FailedAssertion([&] { G.Dispatch(Message); }), "DispatchingGlyph == NULL");
    Message.Reset();
    EXPECT_FALSE(Message.IsHandled());
    EXPECT_EQ(Message.GetDispatchingGlyph(), nullptr);
    G.Dispatch(Message);
    EXPECT_TRUE(Message.IsHandled());
}

TEST(MessageTest, SerialNumbersRiseWithEveryDispatch)
{
    CallLog Log;
    RecordingGlyph G("G", Log);
    HVFGenericMessage First;
    HVFGenericMessage Second;
    G.Dispatch(First);
    G.Dispatch(Second);
    // A message that was never dispatched has the number 0, so a dispatched one must be above it.
    EXPECT_GT(First.GetSerialNumber(), 0);
    EXPECT_GT(Second.GetSerialNumber(), First.GetSerialNumber());
    // Asking for a new number draws from the same rising sequence as a dispatch does.
    EXPECT_GT(HVFNewMessageSerialNumber(), Second.GetSerialNumber());
}

TEST(MessageTest, VetoedFocusChangeIsFreshAfterReset)
{
    CallLog Log;
    RecordingGlyph G("G", Log);
    // The static cast is valid because this test sends nothing but focus changes to G.
    G.OnVisit = [](HVFMessage& M, bool) { static_cast<HVFFocusChangeMessage&>(M).Veto = true; };
    HVFFocusChangeMessage Message(false, true);
    G.Dispatch(Message);
    EXPECT_TRUE(Message.Veto);
    Message.Reset();
    EXPECT_FALSE(Message.Veto);
    // Reset clears the answer (Veto) but keeps what the constructor was given: Gaining false and
    // WithinWindow true.
    EXPECT_FALSE(Message.Gaining);
    EXPECT_TRUE(Message.WithinWindow);
    // With the callback still in place the second dispatch would be vetoed again, and nothing
    // would be learned about the reset.
    G.OnVisit = nullptr;
    G.Dispatch(Message);
    EXPECT_FALSE(Message.Veto);
}

TEST(MessageTest, HelpMessageCollectsTopicsInOrderAndResetForgetsThem)
{
    HVFKeyHelpMessage Message;
    // Adds the topics Ta to Tt with the numbers 0 to 19, so that each number equals its position.
    for (int i = 0; i < 20; ++i)
        Message.AddTopic(HVF_Help_TopicType(HVString("T") + HVString(static_cast<char>('a' + i)), i));
    ASSERT_EQ(Message.GetNumberOfTopics(), 20);
    int i = 0;
    for (HVReadOnlyIterator<HVF_Help_TopicType> It = Message.GetTopicIterator(); It.IsValid(); It.Advance(), ++i)
        EXPECT_EQ(It->Number, i);
    // Counting the steps shows that the iterator neither stops early nor runs past the last topic;
    // the loop alone would also pass with no steps.
    EXPECT_EQ(i, 20);

    // The iterator keeps its own copy.
    HVReadOnlyIterator<HVF_Help_TopicType> Kept = Message.GetTopicIterator();
    Message.Reset();
    EXPECT_EQ(Message.GetNumberOfTopics(), 0);
    EXPECT_FALSE(Message.GetTopicIterator().IsValid());
    EXPECT_EQ(Kept->Topic, HVString("Ta"));
}

} // namespace
