// HVFO_TextFixupDictionary: the current value of every field that running headers and footers show ("Page",
// "ChapterName", "ChapterTypeName", "ChapterNumber", "DocumentName"). The page sequence generator refills it
// before it places the frames of each page; fix-up texts look their field names up in it.
#pragma once

#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

class HVFO_TextFixupDictionary
{
public:
    HVFO_TextFixupDictionary() : Values(401) {}

    // Adds the field or replaces its value. Names are compared exactly, letter case included.
    void SetValue(const HVString& Name, const HVString& Value);
    // The value of a field that has been set (asserted).
    HVString GetValue(const HVString& Name) const;
    // What a field shows: its value, or "" for a name nobody sets. A document may name any field, so an unknown
    // one must not stop the layout.
    HVString GetFieldText(const HVString& Name) const;

private:
    HVMap<HVString, HVString> Values;
};
