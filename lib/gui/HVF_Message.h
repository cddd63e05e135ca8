// Messages: everything that happens to a glyph tree arrives as an HVFMessage object. The sender builds one on its
// stack, sends it with Glyph::Dispatch, and reads it back afterwards: whether it was handled, by whom, and what the
// receivers filled in. A router carries the message through the tree; at each glyph it visits, the message calls
// the one glyph handler that matches its class (double dispatch), passing the routing phase: false in the first
// pass, true in the second.
//
// A message is dispatched once. To send the same object again the sender calls Reset first.
//
// The fields that senders and receivers fill in (key codes, positions, flags) are public; the routing record
// (handled flag, serial number, dispatching and handling glyph) is kept by the base class.
#pragma once

#include "lib/gui/HVF_HelpTopics.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Iterator.h"

class Glyph;
class HVFMessageRouter;

class HVFMessage
{
public:
    HVFMessage() = default;
    HVFMessage(const HVFMessage&) = delete;
    HVFMessage& operator=(const HVFMessage&) = delete;
    virtual ~HVFMessage();

    // The router Dispatch uses when it is given none.
    virtual HVFMessageRouter& GetDefaultRouter() = 0;
    // Calls the one handler of G that matches the message's class.
    virtual void DispatchToGlyph(Glyph& G, bool Phase) = 0;
    // Makes the message ready to be dispatched again: not handled, no dispatching or handling glyph. Messages that
    // collect answers also clear those.
    virtual void Reset();

    // Marks the message handled; routing stops. A message is handled once ("not Handled").
    void SetHandled();
    bool IsHandled() const { return Handled; }

    // Stamps the start of a dispatch at G ("DispatchingGlyph == NULL": not dispatched since construction or Reset).
    void BeginDispatch(Glyph* G, int aSerialNumber);
    Glyph* GetDispatchingGlyph() const { return DispatchingGlyph; }
    int GetSerialNumber() const { return SerialNumber; }
    // Records the glyph after which the message came back handled; the first record stands.
    void SetHandlingGlyph(Glyph* G);
    // The glyph that handled the message ("Handled", "HandlingGlyph").
    Glyph* GetHandlingGlyph() const;

private:
    bool Handled = false;
    int SerialNumber = 0;
    Glyph* DispatchingGlyph = nullptr;
    Glyph* HandlingGlyph = nullptr;
};

// The next message serial number: 1 for the first message of the run, then strictly increasing.
int HVFNewMessageSerialNumber();

// ---- Keyboard -------------------------------------------------------------------------------------------------

// KeyCode is the byte of a character 32 to 255, or a library key code 1 to 29. Keys travel down the focus path.
class HVFKeyMessage : public HVFMessage
{
public:
    char KeyCode;
    bool Shift;
    bool Control;
    bool Alt;

    HVFKeyMessage(char aKeyCode, bool aShift, bool aControl, bool aAlt)
        : KeyCode(aKeyCode), Shift(aShift), Control(aControl), Alt(aAlt)
    {
    }

    HVFMessageRouter& GetDefaultRouter() override;
    // Each of the three is 0 when the key must be up, 1 when it must be down and 2 when either will do.
    bool ModifiersMatch(int WantShift, int WantControl, int WantAlt) const;
};

class HVFDownKeyMessage : public HVFKeyMessage
{
public:
    using HVFKeyMessage::HVFKeyMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFUpKeyMessage : public HVFKeyMessage
{
public:
    using HVFKeyMessage::HVFKeyMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

// ---- Mouse ----------------------------------------------------------------------------------------------------

// X and Y are window client coordinates. Mouse messages travel to the glyphs under their point.
class HVFMouseMessage : public HVFMessage
{
public:
    int X;
    int Y;
    bool Shift;
    bool Control;
    bool Alt;

    HVFMouseMessage(int aX, int aY, bool aShift, bool aControl, bool aAlt)
        : X(aX), Y(aY), Shift(aShift), Control(aControl), Alt(aAlt)
    {
    }

    HVFMessageRouter& GetDefaultRouter() override;
    // Each of the three is 0 when the key must be up, 1 when it must be down and 2 when either will do.
    bool ModifiersMatch(int WantShift, int WantControl, int WantAlt) const;
};

class HVFLeftDownMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFLeftDoubleClickMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFLeftUpMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFRightDownMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFRightDoubleClickMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFRightUpMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFMiddleDownMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFMiddleDoubleClickMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFMiddleUpMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

// Downward is true when the wheel turned towards the user; NumLines is at least 1.
class HVFWheelMouseMessage : public HVFMouseMessage
{
public:
    int Downward;
    int NumLines;

    HVFWheelMouseMessage(int aX, int aY, bool aShift, bool aControl, bool aAlt, int aDownward, int aNumLines)
        : HVFMouseMessage(aX, aY, aShift, aControl, aAlt), Downward(aDownward), NumLines(aNumLines)
    {
    }
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFMoveMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

class HVFSetCursorMouseMessage : public HVFMouseMessage
{
public:
    using HVFMouseMessage::HVFMouseMessage;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

// ---- Focus, commands, updates, notifications, queries ---------------------------------------------------------

// Gaining: the receivers gain (true) or lose the focus. WithinWindow: the focus moves inside the tree (true), or
// the native window gained or lost the keyboard focus. A receiver that must keep the focus sets Veto.
class HVFFocusChangeMessage : public HVFMessage
{
public:
    int Gaining;
    int WithinWindow;
    bool Veto = false;

    HVFFocusChangeMessage(int aGaining, int aWithinWindow) : Gaining(aGaining), WithinWindow(aWithinWindow) {}

    HVFMessageRouter& GetDefaultRouter() override;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
    void Reset() override;
};

// The base of commands; glyphs recognise a command by its class. Commands travel down the focus path.
class HVFCommandMessage : public HVFMessage
{
public:
    HVFMessageRouter& GetDefaultRouter() override;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

// The base of the queries that ask whether a command can be carried out now; down the focus path.
class HVFUpdateMessage : public HVFMessage
{
public:
    HVFMessageRouter& GetDefaultRouter() override;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

// The base of notifications from a glyph to its ancestors.
class HVFNotificationMessage : public HVFMessage
{
public:
    HVFMessageRouter& GetDefaultRouter() override;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

// The base of other queries; by default they travel like notifications.
class HVFGenericMessage : public HVFMessage
{
public:
    HVFMessageRouter& GetDefaultRouter() override;
    void DispatchToGlyph(Glyph& G, bool Phase) override;
};

// ---- Help -----------------------------------------------------------------------------------------------------

// Collects the help topics of the glyphs it passes, in the order met. Its two kinds differ in the way they travel.
class HVFHelpMessage : public HVFMessage
{
public:
    void DispatchToGlyph(Glyph& G, bool Phase) override;
    // Also forgets the topics collected.
    void Reset() override;

    // Appends a copy of Topic.
    void AddTopic(const HVF_Help_TopicType& Topic);
    int GetNumberOfTopics() const { return NumTopics; }
    // The topics collected, in collection order; the iterator holds its own copy.
    HVReadOnlyIterator<HVF_Help_TopicType> GetTopicIterator() const;

private:
    int NumTopics = 0;
    HVArray<HVF_Help_TopicType> Topics;
};

// Help for the glyphs under the mouse.
class HVFMouseHelpMessage : public HVFHelpMessage
{
public:
    HVFMessageRouter& GetDefaultRouter() override;
};

// Help for the glyphs on the focus path.
class HVFKeyHelpMessage : public HVFHelpMessage
{
public:
    HVFMessageRouter& GetDefaultRouter() override;
};
