// The two placeholders of the report stylesheet that are filled in after the walk, when the whole document has
// been seen: the table of contents (its entries are collected while the chapters are transformed, but it stands
// before them) and internal cross-references (which may point forwards).
#pragma once

#include "lib/core/HV_String.h"
#include "lib/xml/HVXTR_RuleContext.h"

// The collected text that a string reference stands for.
enum HVRPT_StringReferenceKind : long
{
    srTableOfContents = 0
};

// Writes the collected text of its kind: the table of contents' entries.
class HVXTR_RuleContext_Fixup_StringReference : public HVXTR_RuleContext_Fixup
{
public:
    explicit HVXTR_RuleContext_Fixup_StringReference(long aKind) : Kind(aKind) {}
    void Resolve(HVTextStreamFormatter& Stream, HVXTR_RuleContext& Context) override;

private:
    long Kind;
};

// Writes a blue hyperlink to the element with the id, showing the text the element registered; when none
// registered it, a red error text in the document and a line in the debug log.
class HVXTR_RuleContext_Fixup_InsetIdRef : public HVXTR_RuleContext_Fixup
{
public:
    explicit HVXTR_RuleContext_Fixup_InsetIdRef(const HVString& aTargetId) : TargetId(aTargetId) {}
    void Resolve(HVTextStreamFormatter& Stream, HVXTR_RuleContext& Context) override;

private:
    HVString TargetId;
};
