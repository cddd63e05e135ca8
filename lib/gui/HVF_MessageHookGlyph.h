// A pass-through container that lets code outside the tree see the messages passing through it, in both routing
// passes: the application puts one in its main window chain, and plug-ins answer commands with it (the About box
// hooks command and update messages). Each hook names, by a mask, the handlers it runs in; the newest hook runs
// first, and a hook that marks the message handled stops the later hooks and the routing. Middle-button, wheel
// and help messages are not hooked. Hooks stay installed until the glyph is destroyed.
#pragma once

#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_Functor.h"

class MessageHookGlyph : public NullContainerGlyph
{
public:
    // Mask bits: the handlers whose messages a hook sees.
    enum HookMaskBits
    {
        hmDownKey = 0x1,
        hmUpKey = 0x2,
        hmLeftDownMouse = 0x4,
        hmLeftDoubleClickMouse = 0x8,
        hmLeftUpMouse = 0x10,
        hmRightDownMouse = 0x20,
        hmRightDoubleClickMouse = 0x40,
        hmRightUpMouse = 0x80,
        hmMoveMouse = 0x100,
        hmSetCursorMouse = 0x200,
        hmFocusChange = 0x400,
        hmCommand = 0x800,
        hmNotification = 0x1000,
        hmUpdate = 0x2000,
        hmGeneric = 0x4000
    };

    // The message and the routing phase (false first pass, true second).
    using HookCallback = HVFunctor<void(HVFMessage&, bool)>;

    // At most this many hook runs of one glyph may be nested (hooks that send messages through the same glyph).
    static constexpr int MaxNumActiveHookCursors = 8;

    explicit MessageHookGlyph(Glyph* aChild);
    ~MessageHookGlyph() override;

    // Puts a hook at the head of the list, in the group HookID or, when it is null, in a new group; returns the
    // group's id.
    HVFHookID InstallHook(const HookCallback& Callback, int Mask, HVFHookID HookID = nullptr);
    // Calls the hooks whose mask has the handler's bit, newest first, until one handles the message
    // ("NumActiveHookCursors < MaxNumActiveHookCursors"). Exceptions of hooks pass on.
    void RunHooks(HVFMessage& Message, bool Phase, int HandlerBit);

    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;
    void HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase) override;
    void HandleRightDoubleClickMouseMessage(HVFRightDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleRightUpMouseMessage(HVFRightUpMouseMessage& Message, bool Phase) override;
    void HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase) override;
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase) override;
    void HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase) override;
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;

private:
    struct GlyphMessageHookRecord
    {
        HookCallback Callback;
        GlyphMessageHookRecord* Next;
        HVFHookID HookID;
        int Mask;
    };

    void UpdateHookMask();

    int NumActiveHookCursors = 0;
    GlyphMessageHookRecord* Hooks = nullptr;
    int HookMask = 0;
};
