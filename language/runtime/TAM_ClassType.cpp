/*
 * Implements the value operations of class types over a cell that points to an object backing,
 * which holds the handle of the instance. FormatValue and ParseValue reach that handle through
 * GetObjectBacking, so they need a cell that ConstructValue or an equivalent store has filled.
 * Conversion and type tests both come down to IsTypeOf on the class information.
 */
#include "language/runtime/TAM_ClassType.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_Debug.h"

#include <new>

namespace
{
// The cast is unchecked, so Value must be the cell of a class-typed value. The result refers to
// the backing object itself, not to a copy.
TAMObjectBackingTAMObjectClass& GetObjectBacking(const void* Value)
{
    return *static_cast<TAMObjectBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(Value));
}

const ClassTAMTypeClass* AsClassType(const TAMTypeReferenceBase* Type)
{
    auto* ClassType = dynamic_cast<const ClassTAMTypeClass*>(Type);
    HVAssertText(ClassType, "CTC");
    return ClassType;
}
}

HVString ClassTAMTypeClass::GetName() const
{
    return "Class " + ClassInfo->GetName();
}

void* ClassTAMTypeClass::ConstructValue(void* Storage) const
{
    // A null Storage asks for a new cell, which the caller gets back as the result.
    if (!Storage)
        Storage = ::operator new(TAMPointerCellSize);
    TAMWriteAt<BackingTAMObjectClass*>(Storage, new TAMObjectBackingTAMObjectClass);
    return Storage;
}

PrefixEXENode* ClassTAMTypeClass::CreateTemporaryNode(int Offset) const
{
    return new TAMObjectTemporaryEXENode(Offset);
}

void ClassTAMTypeClass::GenerateEQ() const
{
    EXENodeStack.Push(new TAMObjectEQEXENode);
}

void ClassTAMTypeClass::GenerateNE() const
{
    EXENodeStack.Push(new TAMObjectNEEXENode);
}

IdentifierInfo* ClassTAMTypeClass::LookupMember(const HVString& Name) const
{
    ClassMemberInfo* Member = ClassInfo->FindMember(Name);
    return Member ? Member->GetParentIdInfo() : nullptr;
}

// The class test comes first because IsTypeOf asserts on a type that is no class type. The int is
// ignored, so an explicit conversion reaches no further than an implicit one.
bool ClassTAMTypeClass::GenerateConversion(const TAMType& Target, int) const
{
    return Target.IsClassType() and IsTypeOf(Target.GetTypeClass());
}

bool ClassTAMTypeClass::IsTypeOf(const TAMTypeReferenceBase* Other) const
{
    const ClassTAMTypeClass* OtherClass = AsClassType(Other);
    return OtherClass and ClassInfo->IsTypeOf(OtherClass->ClassInfo);
}

InstanceVMT* ClassTAMTypeClass::CreateInstance() const
{
    return ClassInfo->CreateInstance();
}

HVString ClassTAMTypeClass::FormatValue(const void* Value, const HVString&) const
{
    return GetObjectBacking(Value).Object.GetObjectID().GetText();
}

void ClassTAMTypeClass::ParseValue(const HVString& Text, void* Value) const
{
    // White space around the id is layout, as between the tokens of a command stream.
    const char* Begin = Text.GetChars();
    const char* End = Begin + Text.GetLength();
    // With two leading blanks and one trailing in a text of five characters, Begin stops at 2 and
    // End at 4, leaving two characters. In a blank text the pointers meet, which keeps End[-1]
    // inside the text.
    while (Begin != End and HVLOW_IsWhitespace(*Begin))
        ++Begin;
    while (End != Begin and HVLOW_IsWhitespace(End[-1]))
        --End;
    bool Failed = false;
    const TAMObjectID ID = TAMObjectID::ParseText(HVString(Begin, static_cast<int>(End - Begin)), Failed);
    if (Failed)
        TAMRaiseCompilerError(104, TAMNoLine, TAMNoColumn);
    // The id of no object, as an unset object value is written.
    if (ID == TAMObjectID::MakeZero())
    {
        GetObjectBacking(Value).Object.SetUndefined();
        return;
    }
    // Value is written only after the lookup and the class test succeed, so an error leaves the
    // old object in place.
    InstanceVMT* Instance = InstanceVMT::FindObjectByID(ID);
    if (!Instance)
        TAMRaiseCompilerError(112, TAMNoLine, TAMNoColumn, ID.GetText());
    if (!Instance->GetClass()->IsTypeOf(ClassInfo))
        TAMRaiseCompilerError(123, TAMNoLine, TAMNoColumn, Instance->GetClass()->GetName(), ClassInfo->GetName());
    GetObjectBacking(Value).Object = TAMObjectHandle(Instance);
}
