// The iterator protocol of every container: a small value handle that owns one heap-allocated iterator
// reference. The handle can be passed and returned by value; the reference does the work.
#pragma once

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_String.h"

// The operations every iterator reference implements.
class HVAdvanceOnlyIteratorReference
{
public:
    virtual ~HVAdvanceOnlyIteratorReference() = default;
    // Moves to the next element; returns IsValid afterwards.
    virtual bool Advance() = 0;
    // Moves NumSteps elements by calling Advance that many times.
    virtual bool Advance(int NumSteps);
    // True while the iterator stands on an element.
    virtual bool IsValid() const = 0;
    // Goes back to the first element.
    virtual void Restart() = 0;
    // A new reference of the same class at the same position, owned by the caller.
    virtual HVAdvanceOnlyIteratorReference* Clone() const = 0;
};

// Adds access to the current element. The pointer is writable only so that the writable kind below can
// share this slot; a read-only handle never writes through it.
template <class T>
class HVReadOnlyIteratorReference : public HVAdvanceOnlyIteratorReference
{
public:
    virtual T* GetCurrent() = 0;
};

// A reference whose current element may be written; only these can stand behind an HVIterator.
template <class T>
class HVIteratorReference : public HVReadOnlyIteratorReference<T>
{
};

// Stands on nothing: the reference of an empty handle. Advancing or reading it fails an assertion.
template <class T>
class HVNullIteratorReference : public HVIteratorReference<T>
{
public:
    bool Advance() override
    {
        HVAssert(false);
        return false;
    }
    using HVIteratorReference<T>::Advance;
    bool IsValid() const override { return false; }
    void Restart() override {}
    HVAdvanceOnlyIteratorReference* Clone() const override { return new HVNullIteratorReference; }
    T* GetCurrent() override
    {
        HVAssert(false);
        static T Dummy{};   // what a caller reads when the assertion mode lets it continue
        return &Dummy;
    }
};

// The null reference serves read-only and writable handles alike.
template <class T>
using HVNullReadOnlyIteratorReference = HVNullIteratorReference<T>;

template <class T>
HVReadOnlyIteratorReference<T>* HVNewNullReadOnlyIteratorReference()
{
    return new HVNullIteratorReference<T>;
}

template <class T>
HVIteratorReference<T>* HVNewNullIteratorReference()
{
    return new HVNullIteratorReference<T>;
}

// Owns one reference object and forwards to it. Copying a handle clones the other's reference, so two
// handles never share one.
class HVAdvanceOnlyIterator
{
public:
    // Takes ownership of aReference, which must not be null (the typed handles substitute a null reference).
    explicit HVAdvanceOnlyIterator(HVAdvanceOnlyIteratorReference* aReference) : Ref(aReference) {}
    HVAdvanceOnlyIterator(const HVAdvanceOnlyIterator& Other) : Ref(Other.Ref->Clone()) {}
    HVAdvanceOnlyIterator& operator=(const HVAdvanceOnlyIterator& Other);
    ~HVAdvanceOnlyIterator() { delete Ref; }

    bool IsValid() const { return Ref->IsValid(); }
    bool Advance() { return Ref->Advance(); }
    bool Advance(int NumSteps) { return Ref->Advance(NumSteps); }
    void Restart() { Ref->Restart(); }

protected:
    HVAdvanceOnlyIteratorReference* Ref;
};

template <class T>
class HVReadOnlyIterator : public HVAdvanceOnlyIterator
{
public:
    // An empty handle: holds a null reference.
    HVReadOnlyIterator() : HVAdvanceOnlyIterator(HVNewNullReadOnlyIteratorReference<T>()) {}
    // Takes ownership of aReference; null gives an empty handle.
    explicit HVReadOnlyIterator(HVReadOnlyIteratorReference<T>* aReference)
        : HVAdvanceOnlyIterator(aReference ? aReference : HVNewNullReadOnlyIteratorReference<T>())
    {
    }

    const T& operator*() const { return *Typed()->GetCurrent(); }
    const T* operator->() const { return Typed()->GetCurrent(); }

protected:
    // The constructors accept only references of this element type.
    HVReadOnlyIteratorReference<T>* Typed() const { return static_cast<HVReadOnlyIteratorReference<T>*>(Ref); }
};

template <class T>
class HVIterator : public HVReadOnlyIterator<T>
{
public:
    HVIterator() : HVReadOnlyIterator<T>(HVNewNullIteratorReference<T>()) {}
    explicit HVIterator(HVIteratorReference<T>* aReference)
        : HVReadOnlyIterator<T>(aReference ? aReference : HVNewNullIteratorReference<T>())
    {
    }

    T& operator*() const { return *this->Typed()->GetCurrent(); }
    T* operator->() const { return this->Typed()->GetCurrent(); }
};

// How many elements the iterator still yields. It consumes its own copy: the caller's position stays.
int HVCountElements(HVAdvanceOnlyIterator Iterator);

// The lines of a text split at Separator. One Separator is appended first, so a text that ends in the
// separator yields a last, empty line. With the line-feed separator one carriage return before it is dropped.
class HVStringLineIteratorReference : public HVReadOnlyIteratorReference<HVString>
{
public:
    HVStringLineIteratorReference(const HVString& aText, char aSeparator);

    bool Advance() override;
    using HVReadOnlyIteratorReference<HVString>::Advance;
    bool IsValid() const override { return Position < Text.GetLength(); }
    void Restart() override;
    HVAdvanceOnlyIteratorReference* Clone() const override { return new HVStringLineIteratorReference(*this); }
    HVString* GetCurrent() override { return &CurrentLine; }

private:
    HVString Text;
    char Separator;
    HVString CurrentLine;
    int Position;   // index of the separator that ends the current line
};

HVReadOnlyIterator<HVString> HVIterateLines(const HVString& Text, char Separator);
