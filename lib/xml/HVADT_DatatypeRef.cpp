/*
 * Counts the handles on a datatype body: taking a body adds one, releasing it takes one away, and
 * the last release deletes it. Null handles are left out of the counting.
 */
#include "lib/xml/HVADT_DatatypeRef.h"

#include "lib/core/HV_Debug.h"

HVADTDatatypeRef::~HVADTDatatypeRef()
{
    HVAssert(ReferenceCount == 0);
}

HVADTDatatype::HVADTDatatype(HVADTDatatypeRef* aRef) : Ref(aRef)
{
    // A new body starts at 0, so its first handle makes the count 1.
    if (Ref)
        ++Ref->ReferenceCount;
}

HVADTDatatype::HVADTDatatype(const HVADTDatatype& Other) : HVADTDatatype(Other.Ref)
{
}

HVADTDatatype& HVADTDatatype::operator=(const HVADTDatatype& Other)
{
    if (Other.Ref)
        ++Other.Ref->ReferenceCount;   // first, so that assigning a handle to itself keeps the body
    Release();
    Ref = Other.Ref;
    return *this;
}

HVADTDatatype::~HVADTDatatype()
{
    Release();
}

void HVADTDatatype::Release()
{
    if (not Ref)
        return;
    HVAssert(Ref->ReferenceCount > 0);
    if (--Ref->ReferenceCount == 0)
        delete Ref;
    Ref = nullptr;
}
