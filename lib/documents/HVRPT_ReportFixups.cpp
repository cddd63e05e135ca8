/*
 * Fills in the table of contents and the internal references from the state that the section rules
 * have built up during the walk.
 */
#include "lib/documents/HVRPT_ReportFixups.h"

#include "lib/core/HV_DebugLog.h"
#include "lib/documents/HVRPT_RuleSupport.h"
#include "lib/documents/HVRPT_StandardOptions.h"

void HVXTR_RuleContext_Fixup_StringReference::Resolve(HVTextStreamFormatter& Stream, HVXTR_RuleContext& Context)
{
    // Any other kind writes nothing, even if the assertion lets execution go on.
    HVAssert(Kind == srTableOfContents);
    if (Kind != srTableOfContents)
        return;
    Stream << Context.FindAdditionalInfo<HVRPT_StandardOptions>()->GetContentsText();
}

void HVXTR_RuleContext_Fixup_InsetIdRef::Resolve(HVTextStreamFormatter& Stream, HVXTR_RuleContext& Context)
{
    const HVRPT_StandardOptions* State = Context.FindAdditionalInfo<HVRPT_StandardOptions>();
    // The id is a name in a validated document; escaping keeps the markup whole when it was read without the DTD.
    const HVString EscapedId = HVRPT_Escape(TargetId);
    HVString ReferenceText;
    // The lookup takes the id unescaped, as the section rules registered it; the escaped form is
    // for the link target and the error text.
    if (State->LookupReferenceText(TargetId, ReferenceText))
    {
        Stream << "<hvfo_flowgroup " << HVRPT_HyperlinkColorAttribute << " link_target='#" << EscapedId << "'>"
               << ReferenceText << "</hvfo_flowgroup>";
        return;
    }
    HVDebugLog << "ERROR - Id not found - '" << TargetId << "'" << NewLine;
    Stream << "<hvfo_flowgroup text_color='red'>[ERROR - Missing Id " << EscapedId << "]</hvfo_flowgroup>";
}
