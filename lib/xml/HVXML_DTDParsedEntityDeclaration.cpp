#include "lib/xml/HVXML_DTDParsedEntityDeclaration.h"

#include "lib/core/HV_Debug.h"

HVString HVXML_DTDParsedEntityDeclaration::GetKindText() const
{
    switch (Kind)
    {
    case ekInternal: return "internal";
    case ekExternal: return "external";
    case ekInternalParameter: return "internal parameter";
    case ekExternalParameter: return "external parameter";
    }
    HVAssert(false);
    return HVString();
}

HVString HVXML_DTDParsedEntityDeclaration::GetDescription() const
{
    return "XML " + GetKindText() + " entity " + Name;
}
