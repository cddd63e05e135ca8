// The rules of the report stylesheet that give a report its outer shape: the formatted document around
// everything, the optional title section and table of contents, the main section with its running footers, and
// chapter and section headings with their numbers, contents entries and cross-reference texts.
//
// The outermost "section" is the document; its direct subsections are chapters (or appendices), deeper ones are
// sections. Each section rule counts its section before it writes anything and leaves it after its end, and
// transforms every child except the title, which it writes itself.
#pragma once

#include "lib/documents/HVRPT_RuleSupport.h"

// The root node: the formatted document.
class HVRPT_Rule_Root : public HVXTR_Rule
{
public:
    HVRPT_Rule_Root() : HVXTR_Rule(0, HVXTR_AnyMode) {}
    HVXTR_Rule* Clone() const override { return new HVRPT_Rule_Root(*this); }
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;
};

// A "section" with NumAncestors ancestors when Deeper is false, with more when it is true.
template <class Derived>
class HVRPT_SectionRule : public HVRPT_ElementRule<Derived>
{
public:
    HVRPT_SectionRule(long aNumAncestors, bool aDeeper)
        : HVRPT_ElementRule<Derived>("section"), NumAncestors(aNumAncestors), Deeper(aDeeper)
    {
    }
    bool Matches(const HVXTR_RuleContext& Context) const override
    {
        if (not HVRPT_ElementRule<Derived>::Matches(Context))
            return false;
        const long Ancestors = Context.GetCurrentNode()->CountNumberOfAncestors();
        return Deeper ? Ancestors > NumAncestors : Ancestors == NumAncestors;
    }

private:
    long NumAncestors;
    bool Deeper;
};

// The document element: the title section and the contents section when the options ask for them, then the main
// section with the document's title paragraph and its running footers.
class HVRPT_Rule_DocumentSection : public HVRPT_SectionRule<HVRPT_Rule_DocumentSection>
{
public:
    HVRPT_Rule_DocumentSection() : HVRPT_SectionRule(1, false) {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// A chapter or appendix: a table-of-contents group with its heading.
class HVRPT_Rule_ChapterSection : public HVRPT_SectionRule<HVRPT_Rule_ChapterSection>
{
public:
    HVRPT_Rule_ChapterSection() : HVRPT_SectionRule(2, false) {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// A section below a chapter, at any depth.
class HVRPT_Rule_OtherSections : public HVRPT_SectionRule<HVRPT_Rule_OtherSections>
{
public:
    HVRPT_Rule_OtherSections() : HVRPT_SectionRule(2, true) {}
    void Apply(HVXTR_RuleContext& Context) override;
};
