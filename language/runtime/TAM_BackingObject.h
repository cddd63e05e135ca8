// Backing objects: String, List and Object values do not fit in a value-stack cell. Each lives in a heap object
// of its kind, and the value stack, variables and slots hold a pointer to it.
#pragma once

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_List.h"
#include "lib/core/HV_String.h"

class EXENode;

class BackingTAMObjectClass
{
public:
    BackingTAMObjectClass() = default;
    BackingTAMObjectClass(const BackingTAMObjectClass&) = delete;
    BackingTAMObjectClass& operator=(const BackingTAMObjectClass&) = delete;
    virtual ~BackingTAMObjectClass() = default;

    // Takes the value of Source, a backing object of the same class.
    virtual void Assign(const BackingTAMObjectClass& Source) = 0;
    // A new backing object holding the value; Deep copies objects where the kind has them.
    virtual BackingTAMObjectClass* Clone(bool Deep) const = 0;
};

class StringBackingTAMObjectClass : public BackingTAMObjectClass
{
public:
    StringBackingTAMObjectClass() = default;
    explicit StringBackingTAMObjectClass(const HVString& aText) : Text(aText) {}

    // Shares the text block.
    void Assign(const BackingTAMObjectClass& Source) override;
    BackingTAMObjectClass* Clone(bool Deep) const override;

    HVString Text;
};

class TAMObjectBackingTAMObjectClass final : public BackingTAMObjectClass
{
public:
    TAMObjectBackingTAMObjectClass() = default;
    explicit TAMObjectBackingTAMObjectClass(const TAMObjectHandle& anObject) : Object(anObject) {}

    void Assign(const BackingTAMObjectClass& Source) override;
    // Deep: refers to a copy of the instance with a new object id; otherwise to the same instance.
    BackingTAMObjectClass* Clone(bool Deep) const override;

    TAMObjectHandle Object;
};

class TAMCollectionBackingTAMObjectClass : public BackingTAMObjectClass
{
public:
    virtual void ForEach(void* LoopVariable, EXENode* Condition, EXENode* Body) = 0;
    virtual TAMClassContainerIterator* GetClassIterator() = 0;
    virtual TAMContainerIterator* GetContainerIterator() = 0;
    // Pop one value of the element type from the value stack.
    virtual void Add() = 0;
    virtual void Delete() = 0;
};

class TAMListBackingTAMObjectClass final : public TAMCollectionBackingTAMObjectClass
{
public:
    explicit TAMListBackingTAMObjectClass(const TAMList& aList) : List(aList) {}

    // Shares the list body.
    void Assign(const BackingTAMObjectClass& Source) override;
    // Shallow: shares the body. Deep (lists of objects only): a new list of copies of the instances.
    BackingTAMObjectClass* Clone(bool Deep) const override;

    void ForEach(void* LoopVariable, EXENode* Condition, EXENode* Body) override;
    TAMClassContainerIterator* GetClassIterator() override;
    TAMContainerIterator* GetContainerIterator() override;
    void Add() override;
    void Delete() override;

    TAMList List;
};
