// Datatypes described at run time: a datatype knows its display name and size and can construct, copy, destroy,
// assign, compare, format and fingerprint a value of its type stored at a given address. Records keep typed
// fields in one block of memory through them.
//
// Addresses handed to a datatype need not be aligned: records pack their fields without gaps.
#pragma once

#include "lib/core/HV_String.h"

class HVCRCHasher;

// The counted body of a datatype.
class HVADTDatatypeRef
{
public:
    HVADTDatatypeRef() = default;
    HVADTDatatypeRef(const HVADTDatatypeRef&) = delete;
    HVADTDatatypeRef& operator=(const HVADTDatatypeRef&) = delete;
    // Asserts that no handle holds the body any more.
    virtual ~HVADTDatatypeRef();

    virtual HVString GetName() const = 0;
    // Bytes one value occupies in a record.
    virtual long GetSize() const = 0;
    virtual void ConstructAt(void* Location) const = 0;
    virtual void CopyConstructAt(void* Location, const void* Source) const = 0;
    // Destroys the value; the storage stays.
    virtual void DestroyAt(void* Location) const = 0;
    virtual void Assign(void* Target, const void* Source) const = 0;
    virtual bool IsTypical() const { return true; }
    virtual bool IsEqual(const void* A, const void* B) const = 0;
    // Whether A orders before B.
    virtual bool IsLess(const void* A, const void* B) const = 0;
    virtual HVString FormatValue(const void* Location) const = 0;
    virtual void AddToCRC(HVCRCHasher& Hasher, const void* Location) const = 0;

    long GetReferenceCount() const { return ReferenceCount; }

private:
    friend class HVADTDatatype;
    long ReferenceCount = 0;
};

// A one-pointer handle on a datatype body; the last handle deletes the body.
class HVADTDatatype
{
public:
    // No datatype; only a placeholder to be assigned.
    HVADTDatatype() = default;
    explicit HVADTDatatype(HVADTDatatypeRef* aRef);
    HVADTDatatype(const HVADTDatatype& Other);
    HVADTDatatype& operator=(const HVADTDatatype& Other);
    ~HVADTDatatype();

    const HVADTDatatypeRef* operator->() const { return Ref; }
    const HVADTDatatypeRef& operator*() const { return *Ref; }
    bool IsNull() const { return Ref == nullptr; }
    // The same body.
    bool operator==(const HVADTDatatype& Other) const { return Ref == Other.Ref; }
    bool operator!=(const HVADTDatatype& Other) const { return Ref != Other.Ref; }

private:
    void Release();

    HVADTDatatypeRef* Ref = nullptr;
};
