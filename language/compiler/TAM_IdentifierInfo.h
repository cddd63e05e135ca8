// The compiler's information about one identifier. The runtime's type member tables keep pointers to it and
// never own or read it; the identifier module derives the concrete kinds from this base.
#pragma once

class IdentifierInfo
{
public:
    virtual ~IdentifierInfo() = default;
};
