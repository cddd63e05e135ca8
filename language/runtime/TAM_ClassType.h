// The class type: a reference to an instance of one language class. Its values live in object backing objects,
// each holding a TAMObjectHandle; a class type converts to the types of its class's superclasses.
#pragma once

#include "language/runtime/TAM_ComplexType.h"

class TAMClassInfo;

class ClassTAMTypeClass : public BackingTAMTypeClass
{
public:
    explicit ClassTAMTypeClass(TAMClassInfo* aClassInfo) : ClassInfo(aClassInfo) {}

    // "Class " and the class's name.
    HVString GetName() const override;
    bool IsClassType() const override { return true; }
    // Equal only to itself: a type made again for the same class is another type; relate classes with IsTypeOf.
    bool IsEqual(const TAMTypeReferenceBase* Other) const override { return Other == this; }
    bool CanBeEquated() const override { return true; }
    // An undefined object.
    void* ConstructValue(void* Storage) const override;
    PrefixEXENode* CreateTemporaryNode(int Offset) const override;
    void GenerateEQ() const override;
    void GenerateNE() const override;
    // The identifier information of the class's member of that name, or null.
    IdentifierInfo* LookupMember(const HVString& Name) const override;
    // To a class type of this class or a superclass, without a node; nothing else, not even Any.
    bool GenerateConversion(const TAMType& Target, int Explicit) const override;
    // Other is a class type (asserts "CTC") of this class or a superclass of it.
    bool IsTypeOf(const TAMTypeReferenceBase* Other) const override;
    TAMClassInfo* GetClassInfo() const override { return ClassInfo; }
    // A new instance with a fresh id.
    InstanceVMT* CreateInstance() const override;
    // The id text of the instance; the format is not used.
    HVString FormatValue(const void* Value, const HVString& Format) const override;
    // An id text of a live instance of the class or a subclass, or the all-zero id of no object (undefined):
    // error 104 for a text that is no id, 112 for an id of no live instance, 123 for an instance of another class.
    void ParseValue(const HVString& Text, void* Value) const override;

private:
    TAMClassInfo* ClassInfo;
};

class ClassTAMType : public TAMType
{
public:
    explicit ClassTAMType(TAMClassInfo* ClassInfo) : TAMType(new ClassTAMTypeClass(ClassInfo)) {}
};
