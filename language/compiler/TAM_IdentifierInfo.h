// The compiler's information about one identifier: what kind of declaration it is. The runtime's type member
// tables keep pointers to it and never own it; the runtime reads the category of a declaration's information
// (to tell class members from other routines); the identifier module derives the concrete kinds from this base.
#pragma once

#include "language/runtime/TAM_CoreServices.h"

class IdentifierInfo
{
public:
    explicit IdentifierInfo(DecCategory aCategory = decUnknown) : Category(aCategory) {}
    virtual ~IdentifierInfo() = default;
    IdentifierInfo(const IdentifierInfo&) = delete;
    IdentifierInfo& operator=(const IdentifierInfo&) = delete;

    DecCategory GetDecCategory() const { return Category; }

private:
    DecCategory Category;
};
