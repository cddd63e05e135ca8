// EXETree: a counted handle on a finished code tree (subprograms, slot calculations, cached slot values and code
// fragments), and the signal of the return statement.
#pragma once

#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_EXENode.h"
#include "lib/core/HV_String.h"

class DecNode;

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

// What the code generator is handed while it compiles one declaration, slot source or code fragment.
class TAMCompileContext
{
public:
    // ParentDec is null for slot sources and code fragments.
    TAMCompileContext(DecNode* aParentDec, const HVString& aSource) : ParentDec(aParentDec), Source(aSource) {}

    SymbolTable Symbols;
    // Set while the operand of evaluateifpossible compiles: and and or then use three-valued logic.
    bool InsideEvaluateIfPossible = false;
    DecNode* ParentDec;
    HVString Source;
    // How deeply the code generation has descended into the syntax tree; bounded so that a deeply nested
    // construct is refused instead of exhausting the native stack, here or where its code runs.
    int CodeGenerationDepth = 0;
};
