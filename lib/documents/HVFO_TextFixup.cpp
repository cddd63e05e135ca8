/*
 * Wraps a map from field names to values with two ways to read it: GetValue asserts that the name
 * was set, GetFieldText accepts an unknown one.
 */
#include "lib/documents/HVFO_TextFixup.h"

#include "lib/core/HV_Debug.h"

void HVFO_TextFixupDictionary::SetValue(const HVString& Name, const HVString& Value)
{
    Values.InsertOrReplace(Name, Value);
}

HVString HVFO_TextFixupDictionary::GetValue(const HVString& Name) const
{
    HVString Value;
    const bool Found = Values.Lookup(Name, Value);
    HVAssert(Found);
    return Value;
}

HVString HVFO_TextFixupDictionary::GetFieldText(const HVString& Name) const
{
    HVString Value;
    Values.Lookup(Name, Value);
    return Value;
}
