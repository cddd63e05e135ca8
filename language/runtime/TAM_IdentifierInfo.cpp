/*
 * Implements what the compiler knows of named things: classes, routines, class members, inline
 * kinds and variables. By default, running, addressing or loading an identifier fails an
 * assertion, and the kinds that support it override the method; routines run the compiled body set
 * on them, and global variables own storage built and destroyed through their type. The end of a
 * life needs care: a class is detached before its class info is deleted, and a member dies only
 * when its last holder releases it.
 */
#include "language/runtime/TAM_IdentifierInfo.h"

#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "lib/core/HV_Debug.h"

// ---- IdentifierInfo --------------------------------------------------------------------------------------------

IdentifierInfo::~IdentifierInfo() = default;

void IdentifierInfo::Execute()
{
    HVAssertText(false, "Execute of an identifier without code");
}

TAMGenericPointer IdentifierInfo::GetAddress() const
{
    HVAssertText(false, "GetAddress of an identifier without address");
    return TAMGenericPointer();
}

void IdentifierInfo::GenerateLoad(const TAMGenericPointer&) const
{
    HVAssertText(false, "GenerateLoad of an identifier that is not a variable");
}

void IdentifierInfo::GenerateLoadAddress(const TAMGenericPointer& Pointer) const
{
    HVAssertText(HasAddress(), "HasAddress ()");
    Type.GenerateLoadAddress(Pointer);
}

// ---- Classes ---------------------------------------------------------------------------------------------------

ClassIdInfo::ClassIdInfo() : IdentifierInfo(decClass), ClassInfo(new TAMClassInfo)
{
    SetTAMType(ClassTAMType(ClassInfo));
}

ClassIdInfo::~ClassIdInfo()
{
    // The record of the last error's stack frames may still hold instances of the class.
    TAMGetStackFrameRecord().ClearStackFrames();
    // Detaching reads ClassInfo to leave the superclass and retire the instances, so it has to
    // precede the delete below.
    Detach();
    // Released rather than deleted, because another holder may still count on a member after the
    // class is gone.
    for (auto Member = OwnMembers.GetIterator(); Member.IsValid(); Member.Advance())
        (*Member)->Release();
    delete ClassInfo;
}

// Appending raises no count, yet the destructor calls Release once for each entry, so an entry
// must stand for one hold on the member.
void ClassIdInfo::AddOwnMember(ClassMemberIdInfo* Member)
{
    OwnMembers.Append(Member);
}

void ClassIdInfo::Detach()
{
    // The destructor calls this again for a class detached earlier; the flag keeps the superclass
    // from being asked twice to drop it.
    if (Detached)
        return;
    Detached = true;
    if (TAMClassInfo* Superclass = ClassInfo->GetSuperclass())
        Superclass->RemoveSubclass(ClassInfo);
    // Its ids belong to the class as it is compiled now: a case read again makes instances of that one.
    InstanceVMT::RetireInstancesOf(ClassInfo);
}

// ---- Routines ----------------------------------------------------------------------------------------------------

SubroutineIdInfo::SubroutineIdInfo(DecCategory aCategory) : IdentifierInfo(aCategory)
{
    HVAssertText(aCategory == decAction or aCategory == decProcedure or aCategory == decFunction or
                     aCategory == decConst or aCategory == decSlotMember or aCategory == decProcedureMember or
                     aCategory == decFunctionMember,
                 "Category is decAction, decProcedure, decFunction, decConst, decSlotMember, decProcedureMember "
                 "or decFunctionMember");
}

bool SubroutineIdInfo::HasValue() const
{
    const DecCategory Category = GetDecCategory();
    return Category == decConst or Category == decFunction or Category == decSlotMember or
           Category == decFunctionMember;
}

void SubroutineIdInfo::Execute()
{
    CompiledBody.Execute();
}

// The address of a routine is the head node of its present body, so an address taken before
// another body is set still names the old tree.
TAMGenericPointer SubroutineIdInfo::GetAddress() const
{
    HVAssertText(HasAddress(), "HasAddress ()");
    return TAMGenericPointer::MakeAbsolute(CompiledBody.GetHead());
}

int SubroutineIdInfo::GetNestLevel() const
{
    HVAssert(NestLevel >= 0);
    return NestLevel;
}

void SubroutineIdInfo::SetNumParameters(int NumParameters)
{
    HVAssertText(ParameterTypes.GetLength() == 0, "the parameter types are set once");
    ParameterTypes = HVArray<TAMType>(NumParameters);
}

// ---- Class members ---------------------------------------------------------------------------------------------

ClassMemberIdInfo::ClassMemberIdInfo(DecCategory aCategory)
    : SubroutineIdInfo(aCategory),
      Member(aCategory == decSlotMember ? new SlotClassMemberInfo : new ClassMemberInfo)
{
    HVAssert(aCategory == decSlotMember or aCategory == decFunctionMember or aCategory == decProcedureMember);
    NestLevel = 1;
    Member->ParentIdInfo = this;
}

ClassMemberIdInfo::~ClassMemberIdInfo()
{
    delete Member;
}

void ClassMemberIdInfo::Release()
{
    HVAssert(NumHolders > 0);
    // With two holders the first call leaves 1 and the second deletes the object, so a caller must
    // not touch the member after its own Release.
    if (--NumHolders == 0)
        delete this;
}

void ClassMemberIdInfo::Execute()
{
    HVAssertText(false, "members run through their instance");
}

void ClassMemberIdInfo::SetCompiledBody(const EXETree& aBody)
{
    EXENode* Replaced = GetCompiledBody().GetHead();
    // A first body, or the same tree set again, replaces nothing, so no class default has to
    // change.
    if (!Replaced or Replaced == aBody.GetHead())
    {
        SubroutineIdInfo::SetCompiledBody(aBody);
        return;
    }
    // The old body is kept before it is overwritten: after bodies A and B, ReplacedBodies holds A,
    // the present body is B, and HoldsBody answers true for both heads.
    ReplacedBodies.Append(GetCompiledBody());
    SubroutineIdInfo::SetCompiledBody(aBody);
    Member->ReplaceClassDefault(Replaced);
}

bool ClassMemberIdInfo::HoldsBody(const EXENode* Head) const
{
    // Without this check a member with no body yet, whose head is null, would claim to hold a null
    // body.
    if (Head == nullptr)
        return false;
    if (Head == GetCompiledBody().GetHead())
        return true;
    for (auto Body = ReplacedBodies.GetReadOnlyIterator(); Body.IsValid(); Body.Advance())
        if (Body->GetHead() == Head)
            return true;
    return false;
}

// ---- Inline routines and constants -------------------------------------------------------------------------------

InlineIdInfo::InlineIdInfo(DecCategory aCategory) : SubroutineIdInfo(aCategory)
{
    NestLevel = 0;
}

void InlineIdInfo::GenerateInlineCode()
{
    HVAssertText(false, "GenerateInlineCode of an inline kind that does not define it");
}

InlineSubroutineIdInfo::InlineSubroutineIdInfo(DecCategory aCategory, CodeGenerator aGenerator)
    : InlineIdInfo(aCategory), Generator(aGenerator)
{
    HVAssert(Generator);
}

void ConstIdInfo::GenerateInlineCode()
{
    // The call node gets the head the body has now; a body set later does not reach a node already
    // pushed.
    EXENodeStack.Push(new CallConstProcEXENode(GetCompiledBody().GetHead()));
}

// ---- Variables ---------------------------------------------------------------------------------------------------

VarIdInfo::VarIdInfo(const TAMType& aType) : IdentifierInfo(decVar)
{
    SetTAMType(aType);
}

void VarIdInfo::GenerateLoad(const TAMGenericPointer& Pointer) const
{
    GetTAMType().GenerateLoad(Pointer);
}

void LocalVarIdInfo::LetArgumentCopiesBorrow() const
{
    // Marks the copies listed so far; one added afterwards is not reached by this call.
    for (ConvertBackingToTemporaryEXENode* Copy : ArgumentCopies)
        Copy->SetBorrowsSource();
}

// A null location makes ConstructValue supply the storage, which this object then owns.
GlobalVarIdInfo::GlobalVarIdInfo(const TAMType& aType) : VarIdInfo(aType), pStoreageLocation(aType.ConstructValue(nullptr))
{
    HVAssert(pStoreageLocation);
}

GlobalVarIdInfo::~GlobalVarIdInfo()
{
    if (pStoreageLocation)
        GetTAMType().DestroyValue(pStoreageLocation, true);
}

void GlobalVarIdInfo::ReleaseStorage()
{
    HVAssert(pStoreageLocation);
    if (!pStoreageLocation)
        return;
    GetTAMType().DestroyValue(pStoreageLocation, true);
    // Keeps the destructor from destroying the value again; from here on ResetValue does nothing
    // and GetAddress yields a null address.
    pStoreageLocation = nullptr;
}

void GlobalVarIdInfo::ResetValue()
{
    if (!pStoreageLocation)
        return;
    // False keeps the storage, so the new value is built in the same place and addresses from
    // GetAddress still refer to the variable.
    GetTAMType().DestroyValue(pStoreageLocation, false);
    GetTAMType().ConstructValue(pStoreageLocation);
}

TAMGenericPointer GlobalVarIdInfo::GetAddress() const
{
    return TAMGenericPointer::MakeAbsolute(pStoreageLocation);
}

HVString GlobalVarIdInfo::FormatValue(const HVString& Format) const
{
    HVAssert(pStoreageLocation);
    return GetTAMType().FormatValue(pStoreageLocation, Format);
}

void GlobalVarIdInfo::ParseValue(const HVString& Text)
{
    HVAssert(pStoreageLocation);
    GetTAMType().ParseValue(Text, pStoreageLocation);
}
