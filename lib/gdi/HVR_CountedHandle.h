// The sharing scheme of the GDI resource handles: a handle is one pointer to a counted body, copies share the
// body, and the last handle to let go destroys it (and with it the Win32 object it owns). Counts are plain
// integers: the GUI runs on one thread.
#pragma once

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"

template <class Body>
class HVRCountedHandle;

// Base of the bodies. The count is the number of handles on the body: a body that is being built, or whose
// construction failed, has none yet and can go without a handle ever holding it.
class HVRCountedBody
{
public:
    HVRCountedBody() = default;
    HVRCountedBody(const HVRCountedBody&) = delete;
    HVRCountedBody& operator=(const HVRCountedBody&) = delete;

    int GetReferenceCount() const { return ReferenceCount; }

protected:
    ~HVRCountedBody() { HVAssert(ReferenceCount == 0); }

private:
    template <class Body>
    friend class HVRCountedHandle;

    int ReferenceCount = 0;
};

// One reference to a body. Assignment takes the new reference before letting go of the old one, so assigning a
// handle to itself, or to another handle on the same body, is safe.
template <class Body>
class HVRCountedHandle
{
public:
    // Adopts a new body: the handle that creates a body is its first holder.
    explicit HVRCountedHandle(Body* aBody) : Ref(aBody) { ++Ref->ReferenceCount; }
    HVRCountedHandle(const HVRCountedHandle& Other) : Ref(Other.Ref) { ++Ref->ReferenceCount; }
    HVRCountedHandle& operator=(const HVRCountedHandle& Other)
    {
        ++Other.Ref->ReferenceCount;
        Release();
        Ref = Other.Ref;
        return *this;
    }
    ~HVRCountedHandle() { Release(); }

    Body* Get() const { return Ref; }
    Body* operator->() const { return Ref; }
    bool IsShared() const { return Ref->ReferenceCount > 1; }

    // Lets go of the present body and adopts a new one (copy-on-write puts a private copy in place this way).
    void Reset(Body* NewBody)
    {
        ++NewBody->ReferenceCount;
        Release();
        Ref = NewBody;
    }

private:
    void Release()
    {
        HVAssertText(Ref->ReferenceCount > 0, "ReferenceCount > 0");
        if (--Ref->ReferenceCount == 0)
            delete Ref;
    }

    Body* Ref;
};

// Runs a Win32 release call from a destructor. The checked wrappers log a failure and then throw; a destructor must
// not pass that on, so the exception stops here once the failure is in the log.
template <class ReleaseCall>
void HVRReleaseInDestructor(ReleaseCall Call) noexcept
{
    try
    {
        Call();
    }
    catch (const HVException&)
    {
    }
}
