// EXETree: a counted handle on a finished code tree (subprograms, slot calculations, cached slot values and code
// fragments), and the signal of the return statement.
#pragma once

#include "language/runtime/TAM_EXENode.h"
#include "lib/core/HV_String.h"

// The return statement's signal, set by the statement after it has stored the result: every statement list and
// loop between it and the code's runner stops at once, and the runner (a call, a member, a slot's evaluation, a host
// run, EXETree::Execute) clears it. A flag rather than an exception: a return from inside an if or a loop costs no
// more than a jump, which matters for recursive routines.
inline bool TAMReturnPending = false;

// Runs Node as a routine's body or a host's run: a return ends it normally.
inline void TAMRunReturning(EXENode* Node)
{
    Node->Execute();
    TAMReturnPending = false;
}

class EXETree
{
public:
    // The empty tree.
    EXETree();
    // Owns Head.
    explicit EXETree(EXENode* Head);
    EXETree(const EXETree& Other);
    EXETree& operator=(const EXETree& anEXETree);
    ~EXETree();

    EXENode* GetHead() const { return Ref->Head; }
    // Runs the head node; a return ends the run normally. Asserts "Ref->Head".
    void Execute() const;

private:
    struct EXETreeReference
    {
        long NumRefs;
        EXENode* Head;
    };
    void Release();

    EXETreeReference* Ref;
};
