/*
 * Keeps two global chains of callbacks, one for library messages and one for raw Win32 messages,
 * both built on one template behind plain functions. Installing puts a record at the head, and a
 * pass walks from there towards the tail. Since a callback may change the chain that is calling
 * it, a running pass registers its cursor, and removal corrects the registered cursors before it
 * frees a record. The chains take no locks.
 */
#include "lib/gui/HVF_Hook.h"

#include "lib/gui/HVF_Message.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Initialization.h"

namespace {

// One chain of hooks of the same callback type, with the table of cursors of the passes running over it. A
// cursor is the record a pass will call next; removing that record moves the cursor on to the record's Next.
template <class Callback>
class HookChain
{
public:
    struct Record
    {
        Callback Call;
        Record* Next;
        HVFHookID HookID;
    };

    static constexpr int MaxNumActiveHookCursors = 8;

    ~HookChain() { Free(); }

    HVFHookID Install(const Callback& Call, HVFHookID HookID)
    {
        Record* New = new Record{Call, Head, HookID};
        // The record goes in ahead of every running cursor, so a pass under way does not call it,
        // but a pass started later does. Without a given id its own address becomes the group's
        // id.
        if (New->HookID == nullptr)
            New->HookID = New;
        Head = New;
        return New->HookID;
    }

    void Remove(HVFHookID HookID)
    {
        Record** Link = &Head;
        while (*Link)
        {
            Record* R = *Link;
            if (R->HookID != HookID)
            {
                Link = &R->Next;
                continue;
            }
            // Several nested passes may have this record next, so all their cursors are corrected
            // before the delete. In a chain C, B, A, a pass that is calling C has its cursor on B;
            // removing B moves it to A, and if A is in the same group, the walk then moves it on
            // to null.
            for (int i = 0; i < NumActiveHookCursors; ++i)
                if (*ActiveCursors[i] == R)
                    *ActiveCursors[i] = R->Next;
            *Link = R->Next;
            delete R;
        }
    }

    void Free()
    {
        while (Head)
        {
            Record* R = Head;
            Head = R->Next;
            delete R;
        }
        // A pass still running finds its cursor null and ends when its current hook returns.
        for (int i = 0; i < NumActiveHookCursors; ++i)
            *ActiveCursors[i] = nullptr;
    }

    bool IsEmpty() const { return Head == nullptr; }

    // Calls the hooks from the head while Continue (after each call) says so. A ninth nested pass fails an
    // assertion and calls nothing.
    template <class Invoke, class ContinueTest>
    void Run(Invoke&& CallHook, ContinueTest&& Continue)
    {
        if (Head == nullptr)
            return;
        HVAssert(NumActiveHookCursors < MaxNumActiveHookCursors);
        if (NumActiveHookCursors >= MaxNumActiveHookCursors)
            return;
        Record* Cursor = Head;
        CursorRegistration Registration(*this, &Cursor);
        while (Cursor)
        {
            Record* R = Cursor;
            // Moving on before the call keeps the pass off freed memory when the hook removes its
            // own record.
            Cursor = R->Next;
            // A copy: the hook may remove its own record while it runs.
            const Callback Call = R->Call;
            CallHook(Call);
            if (not Continue())
                break;
        }
    }

private:
    // Registers a pass's cursor for as long as the pass runs, also when a hook throws.
    class CursorRegistration
    {
    public:
        CursorRegistration(HookChain& aChain, Record** Cursor) : Chain(aChain)
        {
            Chain.ActiveCursors[Chain.NumActiveHookCursors++] = Cursor;
        }
        CursorRegistration(const CursorRegistration&) = delete;
        CursorRegistration& operator=(const CursorRegistration&) = delete;
        // Passes nest, so the one that ends registered last, and lowering the count releases
        // exactly its slot.
        ~CursorRegistration() { --Chain.NumActiveHookCursors; }

    private:
        HookChain& Chain;
    };

    Record* Head = nullptr;
    Record** ActiveCursors[MaxNumActiveHookCursors] = {};
    int NumActiveHookCursors = 0;
};

// The chain is constructed on first use, so hooks can be installed during static initialization in
// any order of source files.
HookChain<HVFStandardMessageHookCallback>& StandardHooks()
{
    static HookChain<HVFStandardMessageHookCallback> Chain;
    return Chain;
}

HookChain<HVFRawMessageHookCallback>& RawHooks()
{
    static HookChain<HVFRawMessageHookCallback> Chain;
    return Chain;
}

void HookStage(unsigned Stage)
{
    if (Stage == 11)
        HVFFreeMessageHooks();
}

const int StageCallbackIndex = HVRegisterInitializationCallback(&HookStage);

} // namespace

HVFHookID HVFInstallStandardMessageHook(const HVFStandardMessageHookCallback& Callback, HVFHookID HookID)
{
    return StandardHooks().Install(Callback, HookID);
}

void HVFRemoveStandardMessageHook(HVFHookID HookID)
{
    StandardHooks().Remove(HookID);
}

void HVFRunStandardMessageHooks(HVFMessage& Message)
{
    // The test follows the call, so a message that arrives already handled still reaches the
    // newest hook.
    StandardHooks().Run([&](const HVFStandardMessageHookCallback& Call) { Call(Message); },
                        [&] { return not Message.IsHandled(); });
}

HVFHookID HVFInstallRawMessageHook(const HVFRawMessageHookCallback& Callback, HVFHookID RawHookID)
{
    return RawHooks().Install(Callback, RawHookID);
}

void HVFRemoveRawMessageHook(HVFHookID RawHookID)
{
    RawHooks().Remove(RawHookID);
}

bool HVFAnyRawMessageHooks()
{
    return not RawHooks().IsEmpty();
}

bool HVFRunRawMessageHooks(const HVFRawMessage& Message)
{
    bool Consumed = false;
    bool ConsumedByAny = false;
    RawHooks().Run([&](const HVFRawMessageHookCallback& Call) { Call(Message, Consumed); },
                   [&] {
                       // Hooks share Consumed and a later one may reset it; latching it after each
                       // call keeps the result true.
                       ConsumedByAny = ConsumedByAny or Consumed;
                       return true;
                   });
    return ConsumedByAny;
}

void HVFFreeMessageHooks()
{
    StandardHooks().Free();
    RawHooks().Free();
}

bool HVFIsModeEndingMessage(UINT Message)
{
    // Of the button presses only those outside the client area count; WM_LBUTTONDOWN, for example,
    // gives false.
    switch (Message)
    {
    case WM_SYSKEYDOWN:
    case WM_KILLFOCUS:
    case WM_ACTIVATEAPP:
    case WM_ACTIVATE:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
        return true;
    default:
        return false;
    }
}
