// The counted base of the declarations a document type definition holds. A declaration is shared between the
// DTD bodies that hold it (one count each) and deleted through its virtual destructor when the last lets go.
#pragma once

#include "lib/core/HV_Debug.h"

class HVXML_DTDSharedDeclaration
{
public:
    HVXML_DTDSharedDeclaration(const HVXML_DTDSharedDeclaration&) = delete;
    HVXML_DTDSharedDeclaration& operator=(const HVXML_DTDSharedDeclaration&) = delete;
    virtual ~HVXML_DTDSharedDeclaration() = default;

    long GetReferenceCount() const { return ReferenceCount; }
    void AddReference() const { ++ReferenceCount; }
    void Release() const
    {
        HVAssert(ReferenceCount > 0);
        if (--ReferenceCount == 0)
            delete this;
    }

protected:
    // The maker holds the first count.
    HVXML_DTDSharedDeclaration() = default;

private:
    mutable long ReferenceCount = 1;
};
