// TAMList: the language's list value, a counted copy-on-write handle on a singly linked list of typed values.
// Every element is sized, built, copied, compared, formatted and parsed by the element type's own operations;
// the list never interprets element bytes itself. Assigning or passing a list only shares its body: the first
// Add or Delete through a shared handle makes that handle's list its own.
#pragma once

#include "language/runtime/TAM_Type.h"
#include "lib/core/HV_String.h"

#include <functional>

class EXENode;
class InstanceVMT;
class TAMClassContainerIterator;
class TAMContainerIterator;

// The abstract base of collection handles.
class TAMContainer
{
public:
    virtual ~TAMContainer() = default;
    virtual TAMClassContainerIterator* GetClassIterator() const = 0;
    virtual TAMContainerIterator* GetContainerIterator() const = 0;
};

// One element: the next link, then the value in GetSize() bytes of the element type.
struct TAMListLink
{
    TAMListLink* Next;
    void* GetValue() { return reinterpret_cast<unsigned char*>(this) + ValueOffset; }
    static constexpr int ValueOffset = static_cast<int>(sizeof(void*));
};

// The shared list body.
class TAMListReference
{
public:
    explicit TAMListReference(const TAMType& anElementType) : ElementType(anElementType) {}
    TAMListReference(const TAMListReference&) = delete;
    TAMListReference& operator=(const TAMListReference&) = delete;
    // Destroys every element and frees its link.
    virtual ~TAMListReference();

    // Pops a value of the element type from the value stack into a new link at the tail.
    void AppendFromStack();
    // Pops a value and removes the first element equal to it; error 92 when there is none.
    void DeleteFromStack();
    void Clear();
    void AddReference();

    int ReferenceCount = 1;
    TAMType ElementType;
    TAMListLink* Head = nullptr;
    TAMListLink* Tail = nullptr;
    int NumElements = 0;
};

class TAMList : public TAMContainer
{
public:
    // A new empty list of the element type.
    explicit TAMList(const TAMType& ElementType);
    TAMList(const TAMList& Other);
    TAMList& operator=(const TAMList& Other);
    ~TAMList() override;

    bool SharesBodyWith(const TAMList& Other) const { return Ref == Other.Ref; }
    // The shared body, for walks that must tell shared bodies apart (the instance collector).
    const TAMListReference* GetBody() const { return Ref; }
    const TAMType& GetElementType() const { return Ref->ElementType; }
    int GetNumElements() const { return Ref->NumElements; }
    // Detaches this handle from a shared body by copying every element; asserts "ReferenceCount >= 2".
    void MakeUnique();

    // Pop one value of the element type from the value stack: Add appends it, Delete removes the first element
    // equal to it (error 92 when there is none).
    void Add();
    void Delete();

    // Pops each element into the loop variable in turn and runs Body (only when Condition, if given, leaves
    // true). The walk goes over the body as it was at the start, whatever the body's code changes.
    void ForEach(void* LoopVariable, EXENode* Condition, EXENode* Body) const;

    // New iterators, owned by the caller. The class iterator asserts an object element type.
    TAMClassContainerIterator* GetClassIterator() const override;
    TAMContainerIterator* GetContainerIterator() const override;

    // "{" element "}" for each element, elements formatted by the element type with Format and escaped as
    // values of the element type (TAM_BracedText).
    HVString ToText(const HVString& Format) const;
    // The same with each element's exact text, as saved cases hold it.
    HVString ToExactText() const;
    // Replaces the contents from a text of that form: white space may stand around the blocks; other text
    // raises error 100, a block that does not close error 99; an element's parse error passes on with the
    // elements read before it kept.
    void FromText(const HVString& Text);

private:
    HVString ToText(const std::function<HVString(const void*)>& FormatElement) const;

    TAMListReference* Ref;
};

// Iterators over any element type: GetNext copies the current element into Buffer, storage of the element
// type, and advances. Add and Delete work on the shared body directly.
class TAMContainerIterator
{
public:
    virtual ~TAMContainerIterator() = default;
    virtual bool IsValid() const = 0;
    virtual void GetNext(void* Buffer) = 0;
    virtual void Restart() = 0;
    // Pops a value and appends it; the new tail becomes the current element.
    virtual void Add() = 0;
    // Pops a value, removes the first equal element, restarts.
    virtual void Delete() = 0;
};

// Iterators over lists of objects: GetNext returns the instance of the current element and advances.
class TAMClassContainerIterator
{
public:
    virtual ~TAMClassContainerIterator() = default;
    virtual bool IsValid() const = 0;
    virtual InstanceVMT* GetNext() = 0;
    virtual void Restart() = 0;
    virtual void Add() = 0;
    virtual void Delete() = 0;
};

// The list implementation shared by both families: a counted reference on the body and the current link.
class TAMListIteratorBase
{
public:
    explicit TAMListIteratorBase(TAMListReference* aBody);
    ~TAMListIteratorBase();
    TAMListIteratorBase(const TAMListIteratorBase&) = delete;
    TAMListIteratorBase& operator=(const TAMListIteratorBase&) = delete;

protected:
    void* Step();
    void AddToBody();
    void DeleteFromBody();

    TAMListReference* Body;
    TAMListLink* Current;
};

class TAMContainerListIterator : public TAMContainerIterator, private TAMListIteratorBase
{
public:
    explicit TAMContainerListIterator(TAMListReference* aBody) : TAMListIteratorBase(aBody) {}
    bool IsValid() const override { return Current != nullptr; }
    void GetNext(void* Buffer) override;
    void Restart() override { Current = Body->Head; }
    void Add() override { AddToBody(); }
    void Delete() override { DeleteFromBody(); }
};

class TAMClassListIterator : public TAMClassContainerIterator, private TAMListIteratorBase
{
public:
    explicit TAMClassListIterator(TAMListReference* aBody) : TAMListIteratorBase(aBody) {}
    bool IsValid() const override { return Current != nullptr; }
    InstanceVMT* GetNext() override;
    void Restart() override { Current = Body->Head; }
    void Add() override { AddToBody(); }
    void Delete() override { DeleteFromBody(); }
};
