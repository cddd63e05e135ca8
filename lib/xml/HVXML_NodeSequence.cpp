/*
 * Implements the sharing behind the sequence handle: constructing, copying and destroying keep the
 * body's reference count exact, and appending first makes sure that the body has this handle as
 * its only owner.
 */
#include "lib/xml/HVXML_NodeSequence.h"

#include "lib/core/HV_Debug.h"

HVXML_NodeSequence::HVXML_NodeSequence(long InitialCapacity) : Ref(new HVXML_NodeSequenceRef(InitialCapacity)) {}

HVXML_NodeSequence::HVXML_NodeSequence(const HVXML_NodeSequence& Other) : Ref(Other.Ref)
{
    ++Ref->ReferenceCount;
}

HVXML_NodeSequence& HVXML_NodeSequence::operator=(const HVXML_NodeSequence& Other)
{
    ++Other.Ref->ReferenceCount;   // first, so that assigning a sequence to itself keeps its body
    Release();
    Ref = Other.Ref;
    return *this;
}

HVXML_NodeSequence::~HVXML_NodeSequence()
{
    Release();
}

void HVXML_NodeSequence::Release()
{
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}

const HVXML_Node* HVXML_NodeSequence::operator[](long i) const
{
    HVAssertText(i >= 0 and i < Ref->NumNodes, "Index >= 0 and Index < N");
    return Ref->Nodes[i];
}

void HVXML_NodeSequence::Append(const HVXML_Node* Node)
{
    // Must come before the write, or the new node would also show up in every other sequence
    // sharing the body.
    MakeUnique();
    Ref->Nodes[Ref->NumNodes] = Node;
    ++Ref->NumNodes;
}

void HVXML_NodeSequence::MakeUnique()
{
    if (Ref->ReferenceCount == 1)
        return;
    HVAssert(Ref->ReferenceCount > 1);
    // The new body starts with a count of 1, which is this handle's own reference.
    auto* Copy = new HVXML_NodeSequenceRef(Ref->Nodes.GetLength());
    for (long i = 0; i < Ref->NumNodes; ++i)
        Copy->Nodes[i] = Ref->Nodes[i];
    Copy->NumNodes = Ref->NumNodes;
    Release();
    Ref = Copy;
    HVAssert(Ref->ReferenceCount == 1);
}
