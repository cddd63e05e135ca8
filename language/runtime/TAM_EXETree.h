// EXETree: a counted handle on a finished code tree (subprograms, slot calculations, cached slot values and code
// fragments), and ReturnException, the signal of the return statement.
#pragma once

#include "language/compiler/TAM_SymbolTable.h"
#include "lib/core/HV_String.h"

#include <cstdint>

class DecNode;
class EXENode;

// Thrown by the return statement after it has stored the result; caught by the call nodes and EXETree::Execute.
class ReturnException
{
};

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
    // Runs the head node; a ReturnException ends the run normally. Asserts "Ref->Head".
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

// What the code generator is handed while it compiles one declaration.
class TAMCompileContext
{
public:
    TAMCompileContext(DecNode* aDeclaration, const HVString& aSource)
        : Declaration(aDeclaration), Source(aSource)
    {
    }

    SymbolTable Symbols;
    int16_t CompilerFlags = 0;   // the compiler's own
    DecNode* Declaration;
    HVString Source;
};
