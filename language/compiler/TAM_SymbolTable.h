// The symbol table: the compile-time environment of one compilation (a declaration, a slot's own source or a code
// fragment). It keeps the stack of open scopes, lays out the value-stack frame (locals and temporaries at BP
// offsets 0 and up, parameters and the function result below BP), collects the prologue code each scope wraps
// around its body, and resolves names: the open scopes from the innermost outward, then the members of the class
// whose member is being compiled, the program's global declarations (compiled on demand) and last the built-in
// routines. Names are case-insensitive: they are stored and looked up lower-cased.
//
// Frames are identified by their nest level: the number of routine frames open around them, 1 for a top-level
// routine, 0 outside any routine. Addresses of locals carry the absolute level of their frame; a lookup turns it
// into the number of static links to follow from the frame of the code that uses the name.
#pragma once

#include "language/runtime/TAM_Type.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

class DecNode;
class IdentifierInfo;
class PrefixEXENode;
class TAMNameScope;

// Storage of a frame and the prologue a scope wraps around its code.
class TAMScope
{
public:
    TAMScope(TAMScope* anEnclosingScope, int aStorageSize);
    TAMScope(const TAMScope&) = delete;
    TAMScope& operator=(const TAMScope&) = delete;
    // Deletes a prologue chain that was never attached.
    virtual ~TAMScope();
    // Closes the scope: completes its prologue and wraps it around the scope's code, which must be the top node
    // of EXENodeStack.
    virtual void Finish();
    // This scope as one with names, or null.
    virtual TAMNameScope* NameScope() { return nullptr; }

    // The node becomes the outermost of the prologue chain: it runs before the nodes added earlier.
    void AddPrefixNode(PrefixEXENode* Node);
    // The nodes in the prologue chain: each runs the next, so the chain nests where the code runs.
    int GetPrologueLength() const { return PrologueLength; }

    // The next free BP offset.
    int StorageSize;
    TAMScope* const EnclosingScope;

protected:
    // Pops the scope's code, makes it the child of the innermost prefix and pushes the outermost in its place.
    void WrapCodeInPrologue();

private:
    PrefixEXENode* OutermostPrefix = nullptr;
    PrefixEXENode* InnermostPrefix = nullptr;
    int PrologueLength = 0;
};

// A scope with names. It owns the identifier information of its names.
class TAMNameScope : public TAMScope
{
public:
    using TAMScope::TAMScope;
    ~TAMNameScope() override;
    TAMNameScope* NameScope() override { return this; }

    // Null when the lower-cased name is not declared here.
    IdentifierInfo* Find(const HVString& LowerCaseName) const;
    void Add(const HVString& LowerCaseName, IdentifierInfo* Info) { Names.Insert(LowerCaseName, Info); }

private:
    HVMap<HVString, IdentifierInfo*> Names{37, hmGrowing};   // a routine may declare any number
};

// The scope of a routine body: its own frame, with parameters and the result below BP.
class TAMSubprogramScope : public TAMNameScope
{
public:
    TAMSubprogramScope(TAMScope* anEnclosingScope, TAMSubprogramScope* anEnclosingSubprogram)
        : TAMNameScope(anEnclosingScope, 0), EnclosingSubprogram(anEnclosingSubprogram)
    {
    }
    // Prefixes the frame's prologue (EnterSubprogramEXENode with the frame size) before wrapping.
    void Finish() override;

    // Lowered by each parameter allocation: the offset of the lowest parameter so far.
    int ParameterOffset = 0;
    TAMSubprogramScope* const EnclosingSubprogram;
    TAMType ResultType;
    TAMGenericPointer ResultAddress;
};

// Finishing a block or statement scope that allocated storage of its own prefixes an EnterBlockEXENode.
class TAMBlockScope : public TAMNameScope
{
public:
    using TAMNameScope::TAMNameScope;
    void Finish() override;
};

// Storage without names: the temporaries of one statement.
class TAMStatementScope : public TAMScope
{
public:
    using TAMScope::TAMScope;
    void Finish() override;
};

// The open scopes, innermost on top.
class TAMScopeStack
{
public:
    TAMScopeStack() = default;
    TAMScopeStack(const TAMScopeStack&) = delete;
    TAMScopeStack& operator=(const TAMScopeStack&) = delete;
    ~TAMScopeStack() { Clear(); }

    // Deletes every open scope with its names and unattached prologue nodes.
    void Clear();

    TAMScope* TopScope = nullptr;
    TAMSubprogramScope* CurrentSubprogram = nullptr;
    // The number of open subprogram scopes.
    int BPNestLevel = 0;
};

class SymbolTable
{
public:
    SymbolTable() = default;
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    // ---- Scopes ----
    void EnterSubprogramScope();
    // Both assert an open scope; their storage follows that scope's.
    TAMBlockScope* EnterBlockScope();
    TAMStatementScope* EnterStatementScope();
    // Finishes the top scope (its code must be the top node of EXENodeStack) and deletes it with its names.
    void LeaveScope();
    bool IsInSubprogram() const { return Scopes.BPNestLevel > 0; }
    // The top scope's next free BP offset: how much of the frame its code uses so far.
    int GetStorageSize() const;
    int GetBPNestLevel() const { return Scopes.BPNestLevel; }
    // The prologue of the top scope gets the node as its outermost. A prologue as long as the bound on syntax-tree
    // depth refuses another node (error 4 at Line and Column, where the local or the construct that needs the node
    // stands; the node is deleted): locals and temporaries of one scope nest where the code runs.
    void AddPrefixNode(PrefixEXENode* Node, int Line, int Column);

    // ---- Names ----
    // Enters the lower-cased name into the top scope, which must have names, and takes Info. A name already
    // declared in that scope is error 37 at (Line, Column) with the lower-cased name; Info is released then.
    void AddIdentifier(const HVString& Name, IdentifierInfo* Info, int Line, int Column);
    // The scopes outward, the members of the class type, the global declarations and the built-in routines, in
    // that order; error 39 at (Line, Column) with the name as written when none declares it. The result becomes
    // the current identifier.
    IdentifierInfo* LookupIdentifier(const HVString& Name, int Line, int Column);
    IdentifierInfo* GetCurrentID() const { return CurrentID; }
    // The current identifier's address; a frame address gets the number of static links from the current frame
    // as its nest level.
    TAMGenericPointer GetCurrentIDAddress() const;

    // A local variable of Type in the top scope: a slot of the current frame, the name entered as AddIdentifier
    // does, and the prologue node that manages the slot's value when the type keeps values in backing objects.
    // Returns the slot's BP offset.
    int AddLocalVariable(const HVString& Name, const TAMType& Type, int Line, int Column);

    // ---- Frame storage ----
    // Size bytes at the top scope's next free BP offset, in the frame of the current nest level.
    TAMGenericPointer AllocateLocalStorage(int Size);
    // Size bytes below the current routine's lowest parameter.
    TAMGenericPointer AllocateParameterStorage(int Size);

    // ---- The current routine's result ----
    void SetResultType(const TAMType& Type);
    const TAMType& GetResultType() const;
    void SetResultAddress(const TAMGenericPointer& Address);
    const TAMGenericPointer& GetResultAddress() const;

    // ---- The class whose member body is compiled ----
    // Its members are visible by their plain names; Void when none.
    void SetClassType(const TAMType& aClassType) { ClassType = aClassType; }
    const TAMType& GetClassType() const { return ClassType; }

private:
    TAMSubprogramScope& CurrentSubprogram() const;

    IdentifierInfo* CurrentID = nullptr;
    TAMScopeStack Scopes;
    TAMType ClassType;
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
