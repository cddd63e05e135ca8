/*
 * Keeps the scope stack of a compilation, with the lookups and allocations that work on it.
 * Opening a scope pushes it with a starting storage size, allocating raises the size of the top
 * scope, and closing it takes the generated code from EXENodeStack, wraps it in the scope's
 * prologue nodes and puts it back. So a scope's code must be complete, and on top of that stack,
 * before LeaveScope runs. Routine scopes also form a chain of their own, which supplies the
 * parameter offsets and the result.
 */
#include "language/compiler/TAM_SymbolTable.h"

#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "language/runtime/TAM_ProgramServices.h"
#include "lib/core/HV_Debug.h"

#include <memory>

// ---- Scopes ------------------------------------------------------------------------------------------------------

TAMScope::TAMScope(TAMScope* anEnclosingScope, int aStorageSize)
    : StorageSize(aStorageSize), EnclosingScope(anEnclosingScope)
{
}

TAMScope::~TAMScope()
{
    // Each prefix owns the one added before it.
    delete OutermostPrefix;
}

// The chain grows outward: adding A, B and C in that order gives C around B around A. A stays the
// innermost, and its child is left open for the scope's code.
void TAMScope::AddPrefixNode(PrefixEXENode* Node)
{
    HVAssert(Node);
    if (!OutermostPrefix)
        InnermostPrefix = Node;
    else
        Node->SetChild(std::unique_ptr<EXENode>(OutermostPrefix));
    OutermostPrefix = Node;
    ++PrologueLength;
}

void TAMScope::Finish()
{
    WrapCodeInPrologue();
}

void TAMScope::WrapCodeInPrologue()
{
    if (!OutermostPrefix)
        return;
    InnermostPrefix->SetChild(std::unique_ptr<EXENode>(EXENodeStack.Pop()));
    EXENodeStack.Push(OutermostPrefix);
    // The chain now belongs to the node stack; a pointer kept here would make the destructor
    // delete it a second time.
    OutermostPrefix = InnermostPrefix = nullptr;
    PrologueLength = 0;
}

// Add stores the pointer without taking another reference, so this gives back the one handed over
// with each name. The base destructor then deletes a prologue left unattached.
TAMNameScope::~TAMNameScope()
{
    for (auto Info = Names.GetValueIterator(); Info.IsValid(); Info.Advance())
        (*Info)->Release();
}

IdentifierInfo* TAMNameScope::Find(const HVString& LowerCaseName) const
{
    IdentifierInfo* Info = nullptr;
    return Names.Lookup(LowerCaseName, Info) ? Info : nullptr;
}

// The frame node is added last, when StorageSize is final, and so runs before the prefixes
// collected for the locals.
void TAMSubprogramScope::Finish()
{
    // A routine's frame is reserved even when it is empty: the prologue is what runs first.
    AddPrefixNode(new EnterSubprogramEXENode(StorageSize));
    WrapCodeInPrologue();
}

namespace
{
// A block or statement scope needs a prologue of its own only for storage beyond the enclosing scope's.
void FinishNestedScope(TAMScope& Scope)
{
    // A nested scope starts at the enclosing size, so equal sizes mean it allocated nothing. The
    // node gets the total, not the increase: 8 bytes outside and 4 added here give 12.
    if (Scope.StorageSize > Scope.EnclosingScope->StorageSize)
        Scope.AddPrefixNode(new EnterBlockEXENode(Scope.StorageSize));
}
}

void TAMBlockScope::Finish()
{
    FinishNestedScope(*this);
    WrapCodeInPrologue();
}

void TAMStatementScope::Finish()
{
    FinishNestedScope(*this);
    WrapCodeInPrologue();
}

void TAMScopeStack::Clear()
{
    while (TopScope)
    {
        TAMScope* Scope = TopScope;
        TopScope = Scope->EnclosingScope;
        delete Scope;
    }
    CurrentSubprogram = nullptr;
    BPNestLevel = 0;
}

// ---- Opening and closing scopes -------------------------------------------------------------------------------

void SymbolTable::EnterSubprogramScope()
{
    // Storage starts again at 0 for the new frame, but the enclosing scope stays linked, so names
    // declared further out can still be found.
    auto* Scope = new TAMSubprogramScope(Scopes.TopScope, Scopes.CurrentSubprogram);
    Scopes.TopScope = Scope;
    Scopes.CurrentSubprogram = Scope;
    ++Scopes.BPNestLevel;
}

TAMBlockScope* SymbolTable::EnterBlockScope()
{
    HVAssertText(Scopes.TopScope, "TopScope");
    // The enclosing size is copied and not raised on leaving, so sibling blocks reuse the same
    // offsets: with 8 bytes outside, each of them starts at 8.
    auto* Scope = new TAMBlockScope(Scopes.TopScope, Scopes.TopScope->StorageSize);
    Scopes.TopScope = Scope;
    return Scope;
}

TAMStatementScope* SymbolTable::EnterStatementScope()
{
    HVAssertText(Scopes.TopScope, "TopScope");
    auto* Scope = new TAMStatementScope(Scopes.TopScope, Scopes.TopScope->StorageSize);
    Scopes.TopScope = Scope;
    return Scope;
}

void SymbolTable::LeaveScope()
{
    TAMScope* Scope = Scopes.TopScope;
    HVAssertText(Scope, "TopScope");
    if (!Scope)
        return;
    Scope->Finish();
    // Block and statement scopes share their routine's frame, so closing one leaves the nest level
    // alone.
    if (Scope == Scopes.CurrentSubprogram)
    {
        Scopes.CurrentSubprogram = Scopes.CurrentSubprogram->EnclosingSubprogram;
        --Scopes.BPNestLevel;
        HVAssert(Scopes.BPNestLevel >= 0);
    }
    Scopes.TopScope = Scope->EnclosingScope;
    delete Scope;
}

int SymbolTable::GetStorageSize() const
{
    HVAssertText(Scopes.TopScope, "TopScope");
    return Scopes.TopScope ? Scopes.TopScope->StorageSize : 0;
}

void SymbolTable::AddPrefixNode(PrefixEXENode* Node, int Line, int Column)
{
    HVAssertText(Scopes.TopScope, "TopScope");
    // The bound covers nodes added through here; the frame or block node that Finish adds goes
    // straight to the scope and is not counted against it.
    if (Scopes.TopScope->GetPrologueLength() >= TAMMaxSyntaxTreeDepth)
    {
        delete Node;
        TAMRaiseCompilerError(4, Line, Column);
    }
    Scopes.TopScope->AddPrefixNode(Node);
}

// ---- Names -------------------------------------------------------------------------------------------------------

void SymbolTable::AddIdentifier(const HVString& Name, IdentifierInfo* Info, int Line, int Column)
{
    TAMNameScope* Scope = Scopes.TopScope ? Scopes.TopScope->NameScope() : nullptr;
    HVAssertText(Scope, "NameScope");
    const HVString Key = Name.GetLowerCase();
    // Only the top scope is searched, so a name may hide the same name further out.
    if (!Scope or Scope->Find(Key))
    {
        if (Info)
            Info->Release();
        TAMRaiseCompilerError(37, Line, Column, Key);
    }
    Scope->Add(Key, Info);
}

IdentifierInfo* SymbolTable::LookupIdentifier(const HVString& Name, int Line, int Column)
{
    const HVString Key = Name.GetLowerCase();
    IdentifierInfo* Found = nullptr;
    for (TAMScope* Scope = Scopes.TopScope; Scope and !Found; Scope = Scope->EnclosingScope)
    {
        if (TAMNameScope* Names = Scope->NameScope())
            Found = Names->Find(Key);
    }
    if (!Found)
        Found = ClassType.LookupMember(Key);
    if (!Found)
        Found = TAMGetProgramServices().LookupDeclaration(Name, Line, Column);
    if (!Found)
        Found = TAMLookupBuiltinRoutine(Key);
    if (!Found)
        TAMRaiseCompilerError(39, Line, Column, Name);
    // GetCurrentIDAddress works on this result, so it must be asked before the next successful
    // lookup replaces it.
    CurrentID = Found;
    return Found;
}

TAMGenericPointer SymbolTable::GetCurrentIDAddress() const
{
    HVAssertText(CurrentID, "CurrentID");
    if (!CurrentID)
        return TAMGenericPointer();
    const TAMGenericPointer Address = CurrentID->GetAddress();
    if (Address.GetCategory() == pcAbsolute)
        return Address;
    // A variable of a level 1 routine used from level 3 is 3 - 1 = 2 links away; one of the
    // current frame is 0 away.
    const long StaticLinks = Scopes.BPNestLevel - Address.GetNestLevel();
    HVAssertText(StaticLinks >= 0, "Addr.GetNestLevel() >= 0");
    return TAMGenericPointer::MakeFrameRelative(Address.GetOffset(), StaticLinks);
}

int SymbolTable::AddLocalVariable(const HVString& Name, const TAMType& Type, int Line, int Column)
{
    // The name is entered before the prologue node is created, so a duplicate is refused while
    // there is no node yet to clean up.
    const TAMGenericPointer Slot = AllocateLocalStorage(Type.GetSize());
    AddIdentifier(Name, new LocalVarIdInfo(Type, Slot), Line, Column);
    if (PrefixEXENode* Temporary = Type.CreateTemporaryNode(Slot.GetOffset()))
        AddPrefixNode(Temporary, Line, Column);
    return Slot.GetOffset();
}

// ---- Frame storage -------------------------------------------------------------------------------------------------

TAMGenericPointer SymbolTable::AllocateLocalStorage(int Size)
{
    HVAssertText(Scopes.TopScope, "TopScope");
    const int Offset = Scopes.TopScope->StorageSize;
    Scopes.TopScope->StorageSize += Size;
    return TAMGenericPointer::MakeFrameRelative(Offset, Scopes.BPNestLevel);
}

TAMGenericPointer SymbolTable::AllocateParameterStorage(int Size)
{
    TAMSubprogramScope& Subprogram = CurrentSubprogram();
    // Lowering comes first, so the address is the parameter's lowest byte: sizes 4 and then 8 give
    // offsets -4 and -12.
    Subprogram.ParameterOffset -= Size;
    return TAMGenericPointer::MakeFrameRelative(Subprogram.ParameterOffset, Scopes.BPNestLevel);
}

TAMSubprogramScope& SymbolTable::CurrentSubprogram() const
{
    HVAssertText(Scopes.CurrentSubprogram, "CurrentSubprogram");
    return *Scopes.CurrentSubprogram;
}

void SymbolTable::SetResultType(const TAMType& Type)
{
    CurrentSubprogram().ResultType = Type;
}

const TAMType& SymbolTable::GetResultType() const
{
    return CurrentSubprogram().ResultType;
}

void SymbolTable::SetResultAddress(const TAMGenericPointer& Address)
{
    CurrentSubprogram().ResultAddress = Address;
}

const TAMGenericPointer& SymbolTable::GetResultAddress() const
{
    return CurrentSubprogram().ResultAddress;
}
