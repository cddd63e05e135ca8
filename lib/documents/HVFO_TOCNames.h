// The table-of-contents rules of the formatted-document dialect: which block groups are sections of a table of
// contents and how a section's names are found. The reader takes the chapter names of running headers and footers
// from them; the document browser builds its table of contents with them.
#pragma once

#include "lib/core/HV_String.h"

class HVXML_Node;

// The four names of a table-of-contents section.
struct TOCNameInfoType
{
    HVString TocName;
    HVString SectionName;
    HVString SectionTypeName;
    HVString SectionNumber;
};

// The names of a section element: its "tocname", "sectionname", "sectiontypename" and "sectionnumber". An empty
// section name is the text of the element's first "hvfo_para" child, or "Unnamed Section"; an empty toc name is
// the section name.
TOCNameInfoType HVFO_GetTOCNameInfo(const HVXML_Node& Element);

// An element whose "toc" attribute reads true.
bool HVFO_ReadsTOC(const HVXML_Node& Element);
// An "hvfo_blockgroup" whose "toc" attribute reads true.
bool HVFO_IsTOCSection(const HVXML_Node& Element);
// An element whose "toc" reads true while no ancestor's does: only the outermost of nested sections counts.
bool HVFO_IsOutermostTOCSection(const HVXML_Node& Element);

// Leading and trailing whitespace dropped, every inner run of space, tab, carriage return or line feed one space.
HVString HVFO_NormalizeWhitespace(const HVString& Text);
