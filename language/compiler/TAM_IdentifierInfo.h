// The compiler's information about one identifier: what kind of declaration it is. The runtime's type member
// tables keep pointers to it and never own it; the runtime reads the category of a declaration's information
// (to tell class members from other routines); the identifier module derives the concrete kinds from this base.
#pragma once

#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_Type.h"

class IdentifierInfo
{
public:
    explicit IdentifierInfo(DecCategory aCategory = decUnknown) : Category(aCategory) {}
    virtual ~IdentifierInfo() = default;
    IdentifierInfo(const IdentifierInfo&) = delete;
    IdentifierInfo& operator=(const IdentifierInfo&) = delete;

    DecCategory GetDecCategory() const { return Category; }

private:
    DecCategory Category;
};

// The identifier information of a class member (a member slot, function or procedure). It creates and owns the
// member's run-time description (a SlotClassMemberInfo for a slot) and gives it the member's type and compiled
// body, whose head is the class-default code of the member's entry in every instance.
class ClassMemberIdInfo : public IdentifierInfo
{
public:
    // Asserts that the category is decSlotMember, decFunctionMember or decProcedureMember.
    explicit ClassMemberIdInfo(DecCategory aCategory)
        : IdentifierInfo(aCategory),
          Member(aCategory == decSlotMember ? new SlotClassMemberInfo : new ClassMemberInfo)
    {
        HVAssert(aCategory == decSlotMember or aCategory == decFunctionMember or aCategory == decProcedureMember);
        Member->ParentIdInfo = this;
    }
    ~ClassMemberIdInfo() override { delete Member; }

    ClassMemberInfo* GetClassMemberInfo() const { return Member; }
    // The slot type of a slot, the result type of a function; Void for a procedure.
    const TAMType& GetTAMType() const { return Type; }
    void SetTAMType(const TAMType& aType) { Type = aType; }
    const EXETree& GetCompiledBody() const { return CompiledBody; }
    void SetCompiledBody(const EXETree& aBody) { CompiledBody = aBody; }

private:
    ClassMemberInfo* Member;
    TAMType Type;
    EXETree CompiledBody;
};

// The identifier information of a local variable: its type and its place in a frame.
class LocalVarIdInfo : public IdentifierInfo
{
public:
    LocalVarIdInfo(const TAMType& aType, long anOffset, long aNestLevel)
        : IdentifierInfo(decVar), Type(aType), Offset(anOffset), NestLevel(aNestLevel)
    {
    }
    const TAMType& GetTAMType() const { return Type; }
    long GetOffset() const { return Offset; }
    long GetNestLevel() const { return NestLevel; }

private:
    TAMType Type;
    long Offset;
    long NestLevel;
};
