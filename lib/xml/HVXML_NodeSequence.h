// HVXML_NodeSequence: the result of every node selection, a list of node pointers in document order. A one-pointer
// handle over a counted body: copies share it, and appending to a shared body copies it first.
//
// The nodes stay owned by their tree. A sequence is valid only while the tree it was selected from is neither
// changed nor destroyed.
#pragma once

#include "lib/core/HV_Array.h"

class HVXML_Node;

class HVXML_NodeSequenceRef
{
public:
    explicit HVXML_NodeSequenceRef(long InitialCapacity) : Nodes(InitialCapacity > 0 ? InitialCapacity : 1) {}

    HVAutosizeArray<const HVXML_Node*> Nodes;
    long NumNodes = 0;
    long ReferenceCount = 1;
};

class HVXML_NodeSequence
{
public:
    explicit HVXML_NodeSequence(long InitialCapacity = 16);
    HVXML_NodeSequence(const HVXML_NodeSequence& Other);
    HVXML_NodeSequence& operator=(const HVXML_NodeSequence& Other);
    ~HVXML_NodeSequence();

    long GetNumNodes() const { return Ref->NumNodes; }
    // Asserts 0 <= i < GetNumNodes().
    const HVXML_Node* operator[](long i) const;

    void Append(const HVXML_Node* Node);

private:
    void MakeUnique();
    void Release();

    HVXML_NodeSequenceRef* Ref;
};
