// Class members: the run-time description of one member of a class (a slot, a member function or a member
// procedure) with its member options, and the code that builds, runs, copies and ends the member's entry in an
// instance's member table. This base serves member functions and procedures, whose entry is one pointer to the
// member's compiled body; slots override every entry operation (TAM_SlotMember).
//
// The compiler creates members while it compiles class declarations and stores their options; the identifier
// information that creates a member owns it.
#pragma once

#include "language/runtime/TAM_Type.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_String.h"

class ClassMemberIdInfo;
class EXENode;
class TAMClassInfo;
class TAMDeclaration;

// Entry sizes and the member-table limit are fixed for 4-byte pointers and scale with the pointer size, so that a
// class that fits one build fits the other.
constexpr int TAMMemberTableLimit = 8192 * TAMPointerCellScale;
constexpr int TAMFunctionEntrySize = TAMPointerCellSize;
constexpr int TAMSlotEntrySize = 24 * TAMPointerCellScale;
// A member's VMTOffset before the member is placed; real offsets are multiples of the pointer size.
constexpr int TAMUnplacedOffset = 1;

class ClassMemberInfo
{
public:
    ClassMemberInfo() = default;
    ClassMemberInfo(const ClassMemberInfo&) = delete;
    ClassMemberInfo& operator=(const ClassMemberInfo&) = delete;
    virtual ~ClassMemberInfo();

    // ---- The member's entry in an instance's member table ----
    virtual bool IsSlotMember() const;
    virtual int GetVMTElementSize() const;
    // Runs the entry with the caller's frame (result location, self, BP above it); a return ends it normally.
    virtual void Execute(TAMByte* Entry);
    // Execute for isdefined: false instead of the thrown undefined value where the entry knows it without a throw
    // (EXENode::ExecuteIfDefined).
    virtual bool ExecuteIfDefined(TAMByte* Entry);
    // The member's compiled body was replaced: an entry that held the replaced body as its class default takes
    // the new one.
    virtual void RetargetVMTEntry(TAMByte* Entry, const EXENode* Replaced);
    // A new entry: the member's compiled body (asserts "CompiledBodyHead").
    virtual void InitVMTEntry(TAMByte* Entry);
    // The entry of a copied instance; the base ignores the source.
    virtual void CopyVMTEntry(TAMByte* Source, TAMByte* Destination, TAMClassInfo* DestinationClass);
    virtual void DestroyVMTEntry(TAMByte* Entry);

    // ---- Description ----
    // The slot type of a slot, the result type of a function.
    TAMType GetTAMType() const;
    // The implementing declaration's name after its first ".", as declared; asserts "ParentDecNode".
    HVString GetName() const;
    // The Label option; an empty one reads as (and becomes) the name.
    const HVString& GetLabel();
    HVString GetSourceText() const;
    HVString GetPrototypeText() const;
    const HVString& GetStartSlotGroup() const { return StartSlotGroup; }
    const HVString& GetHelp() const { return Help; }
    const HVString& GetAddFromMemberName() const { return AddFrom; }
    bool GetAddFromAllowNew() const { return AddFromAllowNew; }
    ClassMemberIdInfo* GetParentIdInfo() const { return ParentIdInfo; }
    TAMDeclaration* GetParentDecNode() const { return ParentDecNode; }
    int GetVMTOffset() const { return VMTOffset; }
    // The head of the member's compiled body: the class-default code of every instance's entry; null before
    // the body is compiled.
    EXENode* FindCompiledBodyHead() const;
    // The same, asserting "CompiledBodyHead".
    EXENode* GetCompiledBodyHead() const;
    // The head of the member's compiled body or of a body it replaced: code that entries share and never own.
    bool IsClassDefaultCode(const EXENode* Code) const;
    // After the compiled body replaced the one whose head was Replaced: the live instances of the defining class
    // and its subclasses that have this member take the new body as their class default.
    void ReplaceClassDefault(const EXENode* Replaced);
    // "Class.member" for messages: the defining class's name and the member's name.
    HVString GetQualifiedName() const;

    // Compiles the member's body declaration when one is declared and its compilation is pending (an earlier one
    // failed): that compilation's error propagates, so a body that does not compile is reported by its own error
    // and place, never as a missing body.
    void CompilePendingBody();
    // Error 119 for this member of the class that declares it, placed at the member's prototype in that class's
    // declaration.
    [[noreturn]] void RaiseNotImplemented() const;

    // Copies from the member being overridden every option but the placement.
    void InheritOptions(const ClassMemberInfo& Overridden);

    // ---- Options and placement, stored by the compiler ----
    // The member as its class declaration declares it: the name as written and where, counted within that
    // declaration (0 and 0 when unknown).
    HVString PrototypeName;
    int PrototypeLine = 0;
    int PrototypeColumn = 0;
    HVString Label;
    int DisplayOrder = 9999;
    int VMTOffset = TAMUnplacedOffset;
    TAMDeclaration* ParentDecNode = nullptr;
    ClassMemberIdInfo* ParentIdInfo = nullptr;
    TAMClassInfo* DefiningClass = nullptr;
    HVString StartSlotGroup;
    HVString Help;
    HVString AddFrom;
    int UserLevel = 0;     // 0 novice, 1 intermediate, 2 expert
    int ValueSource = 0;   // 0 user, 1 calculation, 2 external
    int ObjectRef = 0;     // 1 copy, 0 link
    bool AddFromAllowNew = false;
    bool Hidden = false;
    bool Precious = false;
    bool Disabled = false;
};

// Runs Node and absorbs the return signal, leaving SP and BP as they were.
void TAMRunAbsorbingReturn(EXENode* Node);
// The same through the node's ExecuteIfDefined: false when the value is undefined.
bool TAMRunAbsorbingReturnIfDefined(EXENode* Node);
