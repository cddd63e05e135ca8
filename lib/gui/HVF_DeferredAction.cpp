/*
 * Keeps the pending actions in a singly linked list with a head and a tail, held in variables of
 * this file. The queueing functions all end in Queue, which links a new element at either end;
 * HVFRunNextQueuedAction takes one element off the head per call and runs, requeues or drops it by
 * its kind. A cycle is bounded by comparing the repeating runs made so far with the number of
 * linked elements, so both counts must stay in step with the list.
 */
#include "lib/gui/HVF_DeferredAction.h"

#include "lib/gui/HVF_UncaughtException.h"

#include "lib/core/HV_Initialization.h"

#include <climits>
#include <memory>

namespace {

enum ElementKind
{
    akOneShot = 0,
    akRepeating = 1,
    // Cancelling only marks an element; it stays linked and counted until it reaches the head.
    akCancelled = 2
};

struct ActionQueueElement
{
    HVFQueuedAction Action;
    int Kind;
    HVFQueuedActionOwner Owner;
    ActionQueueElement* Next;
};

ActionQueueElement* Head = nullptr;
ActionQueueElement* Tail = nullptr;
int NumElements = 0;
// Before the first cycle the count stands above any number of elements, so that nothing runs.
int NumRepeatingRunThisCycle = INT_MAX;

void LinkAtTail(ActionQueueElement* Element)
{
    Element->Next = nullptr;
    if (Tail)
        Tail->Next = Element;
    else
        Head = Element;
    Tail = Element;
}

void LinkAtHead(ActionQueueElement* Element)
{
    Element->Next = Head;
    Head = Element;
    if (Tail == nullptr)
        Tail = Element;
}

// The queue must not be empty. NumElements is left alone, so that a repeating element can move to
// the tail without a change in the count; a caller that drops the element adjusts it.
ActionQueueElement* UnlinkHead()
{
    ActionQueueElement* Element = Head;
    Head = Element->Next;
    if (Head == nullptr)
        Tail = nullptr;
    Element->Next = nullptr;
    return Element;
}

HVFQueuedActionOwner Queue(const HVFQueuedAction& Action, HVFQueuedActionOwner Owner, bool AtTail, int Kind)
{
    ActionQueueElement* Element = new ActionQueueElement{Action, Kind, Owner, nullptr};
    // The element's address serves as a key that no other live element shares.
    if (Element->Owner == nullptr)
        Element->Owner = Element;
    ++NumElements;
    if (AtTail)
        LinkAtTail(Element);
    else
        LinkAtHead(Element);
    return Element->Owner;
}

void RunReportingFailure(const HVFQueuedAction& Action)
{
    try
    {
        Action.Run();
    }
    catch (...)
    {
        HVFReportUncaughtException("HVFRunNextQueuedAction");
    }
}

void ActionQueueStage(unsigned Stage)
{
    if (Stage == 0)
        HVFInitializeActionQueue();
    else if (Stage == 11)
        HVFFreeActionQueue();
}

// Registration happens during static initialization; the queue itself is built only when stage 0
// calls back.
const int StageCallbackIndex = HVRegisterInitializationCallback(&ActionQueueStage);

} // namespace

HVFQueuedActionReference::~HVFQueuedActionReference() = default;

void HVFQueuedActionReference::Run()
{
}

HVFQueuedAction::HVFQueuedAction(std::unique_ptr<HVFQueuedActionReference> aBody) : Body(aBody.release())
{
}

void HVFQueuedAction::Run() const
{
    Body->Run();
}

void CallbackQueuedActionReference::Run()
{
    if (Callback)
        Callback();
}

HVFQueuedActionOwner HVFQueueAction(const HVFQueuedAction& Action, HVFQueuedActionOwner Owner, bool AtTail)
{
    return Queue(Action, Owner, AtTail, akOneShot);
}

HVFQueuedActionOwner HVFQueueRepeatingAction(const HVFQueuedAction& Action, HVFQueuedActionOwner Owner, bool AtTail)
{
    return Queue(Action, Owner, AtTail, akRepeating);
}

HVFQueuedActionOwner HVFQueueCallbackAction(const Functor0& Callback, HVFQueuedActionOwner Owner, bool AtTail)
{
    return HVFQueueAction(HVFQueuedAction(std::make_unique<CallbackQueuedActionReference>(Callback)), Owner, AtTail);
}

HVFQueuedActionOwner HVFQueueRepeatingCallbackAction(const Functor0& Callback, HVFQueuedActionOwner Owner,
                                                     bool AtTail)
{
    return HVFQueueRepeatingAction(HVFQueuedAction(std::make_unique<CallbackQueuedActionReference>(Callback)), Owner,
                                   AtTail);
}

void HVFCancelQueuedActions(HVFQueuedActionOwner Owner)
{
    // Marking instead of unlinking keeps the list intact when an action cancels from inside its
    // own run. A one-shot action that is already running has left the list and is not affected.
    for (ActionQueueElement* Element = Head; Element; Element = Element->Next)
        if (Element->Owner == Owner)
            Element->Kind = akCancelled;
}

void HVFBeginActionQueueCycle()
{
    // Only the count restarts; the list keeps its order, so the new cycle goes on from the current
    // head.
    NumRepeatingRunThisCycle = 0;
}

bool HVFRunNextQueuedAction()
{
    // With two inert elements and a one-shot behind them the count is 3. The inert runs raise the
    // repeating count to 2, the one-shot then leaves and lowers the elements to 2, and 2 >= 2 ends
    // the cycle.
    if (NumRepeatingRunThisCycle >= NumElements or Head == nullptr)
        return false;
    ActionQueueElement* Element = UnlinkHead();
    switch (Element->Kind)
    {
    case akOneShot:
    {
        // The count drops before the action runs, because the action may free the queue, which
        // sets the count to 0; lowering it afterwards would give -1.
        --NumElements;
        const std::unique_ptr<ActionQueueElement> Freed(Element);
        RunReportingFailure(Freed->Action);
        break;
    }
    case akRepeating:
        ++NumRepeatingRunThisCycle;
        // Back in the list before it runs, so that a cancel made by the action itself finds and
        // marks it.
        LinkAtTail(Element);
        // The action runs from its own handle: it may cancel itself, and the queue may be freed while it runs.
        RunReportingFailure(HVFQueuedAction(Element->Action));
        break;
    default:
        // A cancelled element uses up one call without running anything, and the result is still
        // true.
        --NumElements;
        delete Element;
        break;
    }
    return true;
}

void HVFInitializeActionQueue()
{
    HVFFreeActionQueue();
    // Both elements share this one body through their handles.
    const HVFQueuedAction Inert(std::make_unique<HVFQueuedActionReference>());
    HVFQueueRepeatingAction(Inert);
    HVFQueueRepeatingAction(Inert);
}

void HVFFreeActionQueue()
{
    while (Head)
        delete UnlinkHead();
    NumElements = 0;
    NumRepeatingRunThisCycle = INT_MAX;
}
