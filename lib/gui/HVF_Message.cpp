/*
 * Keeps the routing record of messages and ties each message class to its default router and its
 * glyph handler. A dispatch is stamped by BeginDispatch, a receiver marks the message with
 * SetHandled, and the sender can then ask for the handling glyph; Reset clears the record for
 * another dispatch. Keys, focus changes, commands, updates and key help follow the focus path,
 * mouse messages and mouse help use the mouse router, and notifications and generic queries the
 * standard one. Help messages also gather topics in a growing array.
 */
#include "lib/gui/HVF_Message.h"

#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_MessageRouter.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

namespace {

// Incremented before use, so 0 is never the first number given out and remains the mark of a
// message not yet dispatched.
int LastMessageSerialNumber = 0;

bool ModifierMatches(bool Down, int Want)
{
    // A Want of 2 accepts either state. Otherwise the key must be down exactly when Want is 1:
    // Want 0 with the key down compares false with true and fails.
    return Want == 2 or (Want == 1) == Down;
}

// Wants of 0, 1, 2 accept Control held with Shift up, whatever Alt does.
bool AllModifiersMatch(bool Shift, bool Control, bool Alt, int WantShift, int WantControl, int WantAlt)
{
    return ModifierMatches(Shift, WantShift) and ModifierMatches(Control, WantControl) and
           ModifierMatches(Alt, WantAlt);
}

} // namespace

HVFMessage::~HVFMessage() = default;

void HVFMessage::Reset()
{
    // The serial number stays until the next BeginDispatch overwrites it.
    Handled = false;
    DispatchingGlyph = nullptr;
    HandlingGlyph = nullptr;
}

void HVFMessage::SetHandled()
{
    HVAssert(not Handled);
    Handled = true;
}

void HVFMessage::BeginDispatch(Glyph* G, int aSerialNumber)
{
    // This pointer alone tells whether Reset is due, so a message that came back unhandled needs
    // Reset as well.
    HVAssertText(DispatchingGlyph == nullptr, "DispatchingGlyph == NULL");
    DispatchingGlyph = G;
    SerialNumber = aSerialNumber;
}

void HVFMessage::SetHandlingGlyph(Glyph* G)
{
    if (HandlingGlyph == nullptr)
        HandlingGlyph = G;
}

Glyph* HVFMessage::GetHandlingGlyph() const
{
    // The flag and the glyph are recorded by separate calls. Between SetHandled and
    // SetHandlingGlyph the message is handled but has no handling glyph yet, so this may be asked
    // only after both.
    HVAssert(Handled);
    HVAssert(HandlingGlyph);
    return HandlingGlyph;
}

int HVFNewMessageSerialNumber()
{
    return ++LastMessageSerialNumber;
}

bool HVFKeyMessage::ModifiersMatch(int WantShift, int WantControl, int WantAlt) const
{
    return AllModifiersMatch(Shift, Control, Alt, WantShift, WantControl, WantAlt);
}

// Key and mouse messages each hold their own three flags without a common base for them, hence the
// shared helper.
bool HVFMouseMessage::ModifiersMatch(int WantShift, int WantControl, int WantAlt) const
{
    return AllModifiersMatch(Shift, Control, Alt, WantShift, WantControl, WantAlt);
}

// ---- Default routers ------------------------------------------------------------------------------------------

HVFMessageRouter& HVFKeyMessage::GetDefaultRouter()
{
    return HVFGetFocusPathMessageRouter();
}

HVFMessageRouter& HVFMouseMessage::GetDefaultRouter()
{
    return HVFGetMouseMessageRouter();
}

HVFMessageRouter& HVFFocusChangeMessage::GetDefaultRouter()
{
    return HVFGetFocusPathMessageRouter();
}

HVFMessageRouter& HVFCommandMessage::GetDefaultRouter()
{
    return HVFGetFocusPathMessageRouter();
}

HVFMessageRouter& HVFUpdateMessage::GetDefaultRouter()
{
    return HVFGetFocusPathMessageRouter();
}

HVFMessageRouter& HVFNotificationMessage::GetDefaultRouter()
{
    return HVFGetStandardMessageRouter();
}

HVFMessageRouter& HVFGenericMessage::GetDefaultRouter()
{
    return HVFGetStandardMessageRouter();
}

// This class derives from the help message, not from HVFMouseMessage, so it has to name the mouse
// router itself and carries no point of its own.
HVFMessageRouter& HVFMouseHelpMessage::GetDefaultRouter()
{
    return HVFGetMouseMessageRouter();
}

HVFMessageRouter& HVFKeyHelpMessage::GetDefaultRouter()
{
    return HVFGetFocusPathMessageRouter();
}

// ---- Double dispatch ------------------------------------------------------------------------------------------

void HVFDownKeyMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    // The handler receives the message as its concrete class, without a cast. A new key or mouse
    // class needs its own override, since an inherited one would call the handler of its base.
    G.HandleDownKeyMessage(*this, Phase);
}

void HVFUpKeyMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleUpKeyMessage(*this, Phase);
}

void HVFLeftDownMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleLeftDownMouseMessage(*this, Phase);
}

void HVFLeftDoubleClickMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleLeftDoubleClickMouseMessage(*this, Phase);
}

void HVFLeftUpMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleLeftUpMouseMessage(*this, Phase);
}

void HVFRightDownMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleRightDownMouseMessage(*this, Phase);
}

void HVFRightDoubleClickMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleRightDoubleClickMouseMessage(*this, Phase);
}

void HVFRightUpMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleRightUpMouseMessage(*this, Phase);
}

void HVFMiddleDownMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleMiddleDownMouseMessage(*this, Phase);
}

void HVFMiddleDoubleClickMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleMiddleDoubleClickMouseMessage(*this, Phase);
}

void HVFMiddleUpMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleMiddleUpMouseMessage(*this, Phase);
}

void HVFWheelMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleWheelMouseMessage(*this, Phase);
}

void HVFMoveMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleMoveMouseMessage(*this, Phase);
}

void HVFSetCursorMouseMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleSetCursorMouseMessage(*this, Phase);
}

void HVFFocusChangeMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleFocusChangeMessage(*this, Phase);
}

// The base call clears the routing record; without clearing Veto, a refusal from the last dispatch
// would count against the next. Gaining and WithinWindow are the sender's input and stay.
void HVFFocusChangeMessage::Reset()
{
    HVFMessage::Reset();
    Veto = false;
}

void HVFCommandMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleCommandMessage(*this, Phase);
}

void HVFUpdateMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleUpdateMessage(*this, Phase);
}

void HVFNotificationMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleNotificationMessage(*this, Phase);
}

void HVFGenericMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    G.HandleGenericMessage(*this, Phase);
}

// ---- Help -----------------------------------------------------------------------------------------------------

void HVFHelpMessage::DispatchToGlyph(Glyph& G, bool Phase)
{
    // Both kinds of help arrive at this one handler; they differ only in their router.
    G.HandleHelpMessage(*this, Phase);
}

void HVFHelpMessage::Reset()
{
    HVFMessage::Reset();
    // Array and count must be cleared together. With a count of 3 left over an empty array,
    // AddTopic would see no need to grow and would write outside it.
    Topics = HVArray<HVF_Help_TopicType>();
    NumTopics = 0;
}

void HVFHelpMessage::AddTopic(const HVF_Help_TopicType& Topic)
{
    // The array's length is the capacity, and NumTopics the part in use. From empty, the capacity
    // grows to 2, then 6, then 14; the second operand keeps it from staying at 0.
    if (NumTopics == Topics.GetLength())
        Topics.Resize(std::max(2 * Topics.GetLength(), 2 * (NumTopics + 1)));
    Topics[NumTopics++] = Topic;
}

HVReadOnlyIterator<HVF_Help_TopicType> HVFHelpMessage::GetTopicIterator() const
{
    // With no topics there is no element 0 to take the address of, so the iterator gets null and a
    // length of 0.
    HVF_Help_TopicType* First = NumTopics > 0 ? const_cast<HVF_Help_TopicType*>(&Topics[0]) : nullptr;
    HVReadOnlyIterator<HVF_Help_TopicType> Collected(new HVArrayIteratorReference<HVF_Help_TopicType>(First, NumTopics));
    // Collected walks the message's own array, which a later AddTopic may resize and Reset
    // replaces. The copy keeps the returned iterator independent of both.
    return HVReadOnlyIterator<HVF_Help_TopicType>(new HVCopyIteratorReference<HVF_Help_TopicType>(Collected));
}
