// The deferred action queue: things glyphs must do "later", after the current message has been handled
// completely (close a drop-down after the click that chose an item), or over and over while the program is idle.
//
// The application's idle processing runs one queued action per idle step; the window procedure starts a new cycle
// with every Win32 message it handles. A one-shot action runs once and leaves the queue. A repeating action runs
// once per cycle until its owner cancels it. A cycle is over when as many repeating runs have been made as there
// are elements queued; two inert repeating elements, always queued, make sure it ends. Before the first cycle
// nothing runs.
//
// An exception that escapes an action is reported, and the queue goes on: a one-shot action has left the queue,
// a repeating one stays queued.
#pragma once

#include "lib/core/HV_CountedPtr.h"
#include "lib/core/HV_Functor.h"

#include <memory>

// The body of an action, shared by the handles that hold it.
class HVFQueuedActionReference
{
public:
    HVFQueuedActionReference() = default;
    HVFQueuedActionReference(const HVFQueuedActionReference&) = delete;
    HVFQueuedActionReference& operator=(const HVFQueuedActionReference&) = delete;
    virtual ~HVFQueuedActionReference();
    // Does nothing in the base class.
    virtual void Run();
};

// A counted handle of an action body; the last handle deletes the body.
class HVFQueuedAction
{
public:
    explicit HVFQueuedAction(std::unique_ptr<HVFQueuedActionReference> Body);
    void Run() const;

private:
    HV_CountedPtr<HVFQueuedActionReference> Body;
};

// An action that calls a bound callback.
class CallbackQueuedActionReference : public HVFQueuedActionReference
{
public:
    explicit CallbackQueuedActionReference(const Functor0& aCallback) : Callback(aCallback) {}
    void Run() override;

private:
    Functor0 Callback;
};

// The key under which an owner's actions are cancelled together.
using HVFQueuedActionOwner = const void*;

// Queues an action at the tail (or the head, where it runs at the next idle step) and returns its owner key:
// Owner, or a key of the new entry alone when Owner is null.
HVFQueuedActionOwner HVFQueueAction(const HVFQueuedAction& Action, HVFQueuedActionOwner Owner = nullptr,
                                    bool AtTail = true);
HVFQueuedActionOwner HVFQueueRepeatingAction(const HVFQueuedAction& Action, HVFQueuedActionOwner Owner = nullptr,
                                             bool AtTail = true);
HVFQueuedActionOwner HVFQueueCallbackAction(const Functor0& Callback, HVFQueuedActionOwner Owner = nullptr,
                                            bool AtTail = true);
HVFQueuedActionOwner HVFQueueRepeatingCallbackAction(const Functor0& Callback, HVFQueuedActionOwner Owner = nullptr,
                                                     bool AtTail = true);
// Cancels every queued action of the owner: none of them runs again. Glyphs cancel theirs as they are destroyed.
void HVFCancelQueuedActions(HVFQueuedActionOwner Owner);

// Starts a new cycle; the window procedure calls it for every message.
void HVFBeginActionQueueCycle();
// Processes the element at the head of the queue and returns true, or returns false, doing nothing, when the
// cycle is over. The idle processing calls it once per idle step while it returns true.
bool HVFRunNextQueuedAction();

// Creates the queue with its two inert elements, forgetting anything queued before, and frees it again, as the
// program starts and ends. Until the next message starts a cycle, nothing runs.
void HVFInitializeActionQueue();
void HVFFreeActionQueue();
