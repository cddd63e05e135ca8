/*
 * Relays the messages that its Handle methods receive to a linked list of callbacks installed from
 * outside the tree. Each Handle method passes its message, the routing phase and its own mask bit
 * to RunHooks, which walks the list and calls the callbacks that asked for that bit. HookMask is
 * the union of the masks in the list, so a message that interests no hook costs a single test. The
 * glyph owns the records and frees them in its destructor.
 */
#include "lib/gui/HVF_MessageHookGlyph.h"

#include "lib/gui/HVF_Message.h"

#include "lib/core/HV_Debug.h"

MessageHookGlyph::MessageHookGlyph(Glyph* aChild) : NullContainerGlyph(aChild)
{
}

MessageHookGlyph::~MessageHookGlyph()
{
    while (Hooks)
    {
        GlyphMessageHookRecord* Next = Hooks->Next;
        delete Hooks;
        Hooks = Next;
    }
}

HVFHookID MessageHookGlyph::InstallHook(const HookCallback& Callback, int Mask, HVFHookID HookID)
{
    auto* Record = new GlyphMessageHookRecord{Callback, Hooks, HookID, Mask};
    // The record's own address serves as the id of a new group. It is unique because no record is
    // freed while the glyph lives. Passing the returned id to a later call puts that hook in the
    // same group.
    if (not Record->HookID)
        Record->HookID = Record;
    Hooks = Record;
    UpdateHookMask();
    return Record->HookID;
}

void MessageHookGlyph::UpdateHookMask()
{
    HookMask = 0;
    for (const GlyphMessageHookRecord* Record = Hooks; Record; Record = Record->Next)
        HookMask |= Record->Mask;
}

void MessageHookGlyph::RunHooks(HVFMessage& Message, bool Phase, int HandlerBit)
{
    // A hook is only ever handed the kinds of message it asked for: it may rely on the message's class.
    if (not(HookMask & HandlerBit))
        return;
    // With the limit at 8, a ninth nested run calls no hook, even if the assertion lets control go
    // on.
    HVAssert(NumActiveHookCursors < MaxNumActiveHookCursors);
    if (NumActiveHookCursors >= MaxNumActiveHookCursors)
        return;

    // Counts this run for as long as it lasts, also when a hook throws.
    struct ActiveRun
    {
        int& Count;
        explicit ActiveRun(int& aCount) : Count(aCount) { ++Count; }
        ~ActiveRun() { --Count; }
    } Run(NumActiveHookCursors);

    // Records are only added, at the head, so the rest of the list stays valid while hooks run.
    GlyphMessageHookRecord* Cursor = Hooks;
    while (Cursor and not Message.IsHandled())
    {
        // A hook installed by a callback goes in front of the cursor. With the list C, B, A, a
        // hook D that C installs is first seen by the next run, while this one goes on with B.
        GlyphMessageHookRecord* Record = Cursor;
        Cursor = Cursor->Next;
        if (Record->Mask & HandlerBit)
            Record->Callback(Message, Phase);
    }
}

// The base class's handler is not called, here or in the Handle methods below. Each must pass the
// bit that matches its own message class, because a callback may cast the message on the strength
// of that bit.
void MessageHookGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmDownKey);
}

void MessageHookGlyph::HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmUpKey);
}

void MessageHookGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmLeftDownMouse);
}

void MessageHookGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmLeftDoubleClickMouse);
}

void MessageHookGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmLeftUpMouse);
}

void MessageHookGlyph::HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmRightDownMouse);
}

void MessageHookGlyph::HandleRightDoubleClickMouseMessage(HVFRightDoubleClickMouseMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmRightDoubleClickMouse);
}

void MessageHookGlyph::HandleRightUpMouseMessage(HVFRightUpMouseMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmRightUpMouse);
}

void MessageHookGlyph::HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmMoveMouse);
}

void MessageHookGlyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmSetCursorMouse);
}

void MessageHookGlyph::HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmFocusChange);
}

void MessageHookGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmCommand);
}

void MessageHookGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmNotification);
}

void MessageHookGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmUpdate);
}

void MessageHookGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    RunHooks(Message, Phase, hmGeneric);
}
