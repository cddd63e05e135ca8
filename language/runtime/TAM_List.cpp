/*
 * Implements list values as handles on a counted body, a singly linked chain of elements. Copying
 * a handle only shares the body; Add, Delete and FromText first move a handle with a shared body
 * to a copy of its own. Elements travel over the virtual machine's value stack, so the operand
 * must be pushed before an append or a delete takes it. Iterators hold their own reference on the
 * body and edit it directly, without that copy.
 */
#include "language/runtime/TAM_List.h"

#include "language/runtime/TAM_EXETree.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_BracedText.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_CurleyBracketStreamParser.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_TemporaryValue.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StreamSource.h"

#include <new>

namespace
{
void DestroyLink(const TAMType& ElementType, TAMListLink* Link)
{
    // The link is raw storage with the value built inside it, so the value must be ended by its
    // type before the memory goes.
    ElementType.DestroyValue(Link->GetValue(), false);
    ::operator delete(Link);
}
}

// ---- The body ----------------------------------------------------------------------------------------------

TAMListReference::~TAMListReference()
{
    Clear();
}

void TAMListReference::AddReference()
{
    ++ReferenceCount;
    HVAssert(ReferenceCount > 0);
}

void TAMListReference::Clear()
{
    TAMListLink* Link = Head;
    while (Link)
    {
        // Read before the link is freed.
        TAMListLink* Next = Link->Next;
        DestroyLink(ElementType, Link);
        Link = Next;
    }
    Head = Tail = nullptr;
    NumElements = 0;
}

void TAMListReference::AppendFromStack()
{
    auto* Link = static_cast<TAMListLink*>(::operator new(TAMListLink::ValueOffset + ElementType.GetSize()));
    Link->Next = nullptr;
    // The storage is raw, and PopValue needs a constructed value to assign to.
    ElementType.ConstructValue(Link->GetValue());
    ElementType.PopValue(Link->GetValue());
    if (Tail)
        Tail->Next = Link;
    else
        Head = Link;
    Tail = Link;
    ++NumElements;
}

// Removes only the first element equal to the value on the stack: deleting 3 from 3, 5, 3 leaves
// 5, 3. Without a match the list stays as it was and error 92 is raised.
void TAMListReference::DeleteFromStack()
{
    TAMTemporaryValue Wanted(ElementType);
    ElementType.PopValue(Wanted.Get());
    TAMListLink* Previous = nullptr;
    for (TAMListLink* Link = Head; Link; Previous = Link, Link = Link->Next)
    {
        // The comparison works on the stack, so both operands are pushed afresh for each link.
        ElementType.PushValue(Wanted.Get());
        ElementType.PushValue(Link->GetValue());
        if (!ElementType.EvaluateEQ())
            continue;
        (Previous ? Previous->Next : Head) = Link->Next;
        // Removing the last link moves Tail back; for a sole element Previous is null, so Head and
        // Tail both end up null.
        if (Tail == Link)
            Tail = Previous;
        DestroyLink(ElementType, Link);
        --NumElements;
        return;
    }
    TAMRaiseCompilerError(92, TAMNoLine, TAMNoColumn, "list");
}

// ---- The handle ----------------------------------------------------------------------------------------------

TAMList::TAMList(const TAMType& ElementType) : Ref(new TAMListReference(ElementType)) {}

TAMList::TAMList(const TAMList& Other) : TAMContainer(), Ref(Other.Ref)
{
    Ref->AddReference();
}

TAMList& TAMList::operator=(const TAMList& Other)
{
    // Counting the new body before dropping the old one keeps self-assignment from deleting it:
    // the count goes 1, 2, 1.
    Other.Ref->AddReference();
    if (--Ref->ReferenceCount == 0)
        delete Ref;
    Ref = Other.Ref;
    return *this;
}

TAMList::~TAMList()
{
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}

void TAMList::MakeUnique()
{
    HVAssertText(Ref->ReferenceCount >= 2, "ReferenceCount >= 2");
    TAMListReference* Old = Ref;
    Ref = new TAMListReference(Old->ElementType);
    // Cannot reach zero, as at least two references were asserted; the remaining holder keeps the
    // old body alive while its elements are copied.
    --Old->ReferenceCount;
    for (TAMListLink* Link = Old->Head; Link; Link = Link->Next)
    {
        Ref->ElementType.PushValue(Link->GetValue());
        Ref->AppendFromStack();
    }
}

void TAMList::Add()
{
    if (Ref->ReferenceCount > 1)
        MakeUnique();
    Ref->AppendFromStack();
}

void TAMList::Delete()
{
    if (Ref->ReferenceCount > 1)
        MakeUnique();
    Ref->DeleteFromStack();
}

void TAMList::ForEach(void* LoopVariable, EXENode* Condition, EXENode* Body) const
{
    // The extra reference also makes an Add or Delete on this list inside the loop work on a copy,
    // so the walk neither sees new elements nor loses its link.
    const TAMList Walked(*this);   // keeps the body as it is now for the whole walk
    const TAMType& ElementType = Walked.Ref->ElementType;
    for (TAMListLink* Link = Walked.Ref->Head; Link; Link = Link->Next)
    {
        TAMNotifyWorkStep();
        ElementType.PushValue(Link->GetValue());
        ElementType.PopValue(LoopVariable);
        if (Condition)
        {
            Condition->Execute();
            if (TAMPop<TAMByte>() == 0)
                continue;
        }
        Body->Execute();
        // A pending return ends the walk, leaving the remaining elements unvisited.
        if (TAMReturnPending)
            return;
    }
}

TAMClassContainerIterator* TAMList::GetClassIterator() const
{
    // TAMClassListIterator reads each element as a pointer to an object's backing, which holds
    // only for class element types.
    HVAssert(Ref->ElementType.IsClassType());
    return new TAMClassListIterator(Ref);
}

TAMContainerIterator* TAMList::GetContainerIterator() const
{
    return new TAMContainerListIterator(Ref);
}

// Each element becomes one braced, escaped block, so 1 and 2 give "{1}{2}" and an empty list gives
// an empty text.
HVString TAMList::ToText(const std::function<HVString(const void*)>& FormatElement) const
{
    HVString Text;
    for (TAMListLink* Link = Ref->Head; Link; Link = Link->Next)
        Text += "{" + TAMEscapeBracedValueText(FormatElement(Link->GetValue()), Ref->ElementType) + "}";
    return Text;
}

HVString TAMList::ToText(const HVString& Format) const
{
    const TAMType& ElementType = Ref->ElementType;
    return ToText([&](const void* Value) { return ElementType.FormatValue(Value, Format); });
}

HVString TAMList::ToExactText() const
{
    const TAMType& ElementType = Ref->ElementType;
    return ToText([&](const void* Value) { return ElementType.FormatExactValue(Value); });
}

void TAMList::FromText(const HVString& Text)
{
    if (Ref->ReferenceCount > 1)
        MakeUnique();
    // The old elements go before parsing starts, so an exception from a later block leaves the
    // elements read up to then.
    Ref->Clear();
    TAMTemporaryValue Element(Ref->ElementType);
    TAMCurleyBracketStreamParser Parser(HVCreateStringStreamSource(Text));
    while (Parser.BeginCommand())
    {
        Ref->ElementType.ParseValue(Parser.ReadRestOfBlock(), Element.Get());
        Ref->ElementType.PushValue(Element.Get());
        Ref->AppendFromStack();
    }
}

// ---- Iterators ---------------------------------------------------------------------------------------------

TAMListIteratorBase::TAMListIteratorBase(TAMListReference* aBody) : Body(aBody), Current(aBody->Head)
{
    Body->AddReference();
}

TAMListIteratorBase::~TAMListIteratorBase()
{
    if (--Body->ReferenceCount == 0)
        delete Body;
}

void* TAMListIteratorBase::Step()
{
    // Callers must check that an element is left before stepping.
    HVAssert(Current);
    void* Value = Current->GetValue();
    Current = Current->Next;
    return Value;
}

void TAMListIteratorBase::AddToBody()
{
    Body->AppendFromStack();
    // The next step returns the element just added.
    Current = Body->Tail;
}

void TAMListIteratorBase::DeleteFromBody()
{
    Body->DeleteFromStack();
    // The removed link may have been the current one, so the iteration restarts at the head.
    Current = Body->Head;
}

void TAMContainerListIterator::GetNext(void* Buffer)
{
    const TAMType& ElementType = Body->ElementType;
    ElementType.PushValue(Step());
    ElementType.PopValue(Buffer);
}

InstanceVMT* TAMClassListIterator::GetNext()
{
    auto* Backing = TAMReadAt<TAMObjectBackingTAMObjectClass*>(Step());
    return Backing->Object.GetInstanceVMT();
}
