// HV_CountedPtr: a counted shared pointer. Every copy shares one object; the last holder to let go deletes
// it. Counts are plain integers: the system has one thread.
#pragma once

#include <memory>
#include <utility>

template <class T>
class HV_CountedPtr
{
public:
    HV_CountedPtr() = default;
    // Takes ownership: the object is deleted also when its count cannot be made.
    explicit HV_CountedPtr(T* aPointer)
    {
        std::unique_ptr<T> Owned(aPointer);
        if (Owned)
            Count = new int(1);
        Pointer = Owned.release();
    }
    HV_CountedPtr(const HV_CountedPtr& Other) : Pointer(Other.Pointer), Count(Other.Count) { AddReference(); }
    HV_CountedPtr(HV_CountedPtr&& Other) noexcept
        : Pointer(std::exchange(Other.Pointer, nullptr)), Count(std::exchange(Other.Count, nullptr))
    {
    }
    // From a pointer to a derived or less qualified class.
    template <class U>
    HV_CountedPtr(const HV_CountedPtr<U>& Other) : Pointer(Other.Pointer), Count(Other.Count)
    {
        AddReference();
    }
    HV_CountedPtr& operator=(const HV_CountedPtr& Other) { return Assign(Other.Pointer, Other.Count); }
    template <class U>
    HV_CountedPtr& operator=(const HV_CountedPtr<U>& Other)
    {
        return Assign(Other.Pointer, Other.Count);
    }
    HV_CountedPtr& operator=(HV_CountedPtr&& Other) noexcept
    {
        std::swap(Pointer, Other.Pointer);
        std::swap(Count, Other.Count);
        return *this;
    }
    ~HV_CountedPtr() { RemoveReference(); }

    T* Get() const { return Pointer; }
    T* operator->() const { return Pointer; }
    T& operator*() const { return *Pointer; }
    bool IsNull() const { return Pointer == nullptr; }
    // Holders of the object; 0 for a null pointer.
    int GetNumReferences() const { return Count ? *Count : 0; }

    template <class U>
    bool operator==(const HV_CountedPtr<U>& Other) const { return Pointer == Other.Get(); }
    template <class U>
    bool operator!=(const HV_CountedPtr<U>& Other) const { return Pointer != Other.Get(); }

private:
    template <class U>
    friend class HV_CountedPtr;

    void AddReference()
    {
        if (Count)
            ++*Count;
    }

    void RemoveReference()
    {
        if (Count && --*Count == 0)
            Destroy(Pointer, Count);
    }

    // Kept out of line: inlined, gcc 12 cannot see that no other holder uses the count afterwards and
    // warns of a use after free.
    [[gnu::noinline]] static void Destroy(T* Object, int* ObjectCount)
    {
        delete ObjectCount;
        delete Object;
    }

    // Counts the new holder first, so assigning a pointer to itself keeps the object.
    template <class U>
    HV_CountedPtr& Assign(U* NewPointer, int* NewCount)
    {
        if (NewCount)
            ++*NewCount;
        RemoveReference();
        Pointer = NewPointer;
        Count = NewCount;
        return *this;
    }

    T* Pointer = nullptr;
    int* Count = nullptr;
};
