// Shows the XML comments of a report in the formatted document, in dark grey italics inside parentheses, while
// the command-line flag "HVXTR_ShowComments" is on (it is off by default, and comments then produce nothing).
// Authors use it to proof-read the notes they leave in a document.
#pragma once

#include "lib/xml/HVXTR_RuleContext.h"

class HVXTR_Rule_Comment : public HVXTR_Rule
{
public:
    HVXTR_Rule_Comment() : HVXTR_Rule(0, HVXTR_AnyMode) {}
    HVXTR_Rule* Clone() const override { return new HVXTR_Rule_Comment(*this); }
    bool Matches(const HVXTR_RuleContext& Context) const override;
    // Inside flow content the comment stands inline; between blocks it is a paragraph of its own; inside a table
    // (outside its cells) or outside every element it is dropped, since nothing could hold it there.
    void Apply(HVXTR_RuleContext& Context) override;
};
