// HVAutoPtr: an owning pointer. Copying or assigning transfers ownership and leaves the source null; the
// destructor deletes the object. A const pointer cannot be copied, so nothing can take ownership from a
// holder that promised not to change.
#pragma once

#include <utility>

template <class T>
class HVAutoPtr
{
public:
    HVAutoPtr() = default;
    explicit HVAutoPtr(T* aPointer) : Pointer(aPointer) {}
    HVAutoPtr(HVAutoPtr& Other) : Pointer(Other.Release()) {}
    HVAutoPtr(HVAutoPtr&& Other) noexcept : Pointer(Other.Release()) {}
    template <class U>
    HVAutoPtr(HVAutoPtr<U>& Other) : Pointer(Other.Release())
    {
    }
    template <class U>
    HVAutoPtr(HVAutoPtr<U>&& Other) : Pointer(Other.Release())
    {
    }
    HVAutoPtr& operator=(HVAutoPtr& Other)
    {
        Reset(Other.Release());
        return *this;
    }
    HVAutoPtr& operator=(HVAutoPtr&& Other) noexcept
    {
        Reset(Other.Release());
        return *this;
    }
    ~HVAutoPtr() { delete Pointer; }

    T* Get() const { return Pointer; }
    T* operator->() const { return Pointer; }
    T& operator*() const { return *Pointer; }
    bool IsNull() const { return Pointer == nullptr; }

    // Gives up ownership without deleting.
    T* Release() { return std::exchange(Pointer, nullptr); }
    // Deletes the object held and takes aPointer.
    void Reset(T* aPointer = nullptr)
    {
        T* Old = std::exchange(Pointer, aPointer);
        if (Old != aPointer)
            delete Old;
    }

private:
    T* Pointer = nullptr;
};
