// The report stylesheet: the transformation of the report dialect into the formatted-document dialect, with the
// variants its options select. Callers build it once and transform any number of reports with it; each
// transformation numbers chapters, sections and captions afresh.
//
//     HVRPT_FormattingStylesheetOptions Options;
//     Options.SetTableOfContents(true);
//     HVXTR_Stylesheet Stylesheet = HVRPT_CreateFormattingStylesheet(Options);
//     HVString FormattedDocumentText = Stylesheet.Transform(ReportTree);
#pragma once

#include "lib/documents/HVRPT_FormattingStylesheetOptions.h"
#include "lib/documents/HVRPT_ReportDTD.h"
#include "lib/xml/HVXTR_RuleContext.h"
#include "lib/xml/HVXTR_Stylesheet.h"

// A new stylesheet holding the default rules and the report rules, with its own copy of Options. A caller may add
// rules of its own: a rule added later takes precedence over a report rule for the same element.
HVXTR_Stylesheet HVRPT_CreateFormattingStylesheet(const HVRPT_FormattingStylesheetOptions& Options);

// The walk over a report recurses once per level; a report the dialect's DTD lets through is walked whole.
static_assert(HVRPT_MaximumNestingDepth < HVXTR_RuleContext::MaximumNestingDepth);

// The start rule: refuses a report nested deeper than HVRPT_MaximumNestingDepth (HVException: a tree that was not
// read against the dialect's DTD may be), then pushes a copy of the options and a fresh HVRPT_StandardOptions on
// the rule context of every transformation, where the other rules find them. Neither is popped; both go with the
// context.
class HVRPT_Rule_PushOptions : public HVXTR_Rule
{
public:
    explicit HVRPT_Rule_PushOptions(const HVRPT_FormattingStylesheetOptions& anOptions)
        : HVXTR_Rule(0, HVXTR_StartMode), Options(anOptions)
    {
    }
    HVXTR_Rule* Clone() const override { return new HVRPT_Rule_PushOptions(*this); }
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;

private:
    HVRPT_FormattingStylesheetOptions Options;
};
