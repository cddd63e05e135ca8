/*
 * Small helpers that the report's rules use to read nodes, escape text and report odd attribute
 * values.
 */
#include "lib/documents/HVRPT_RuleSupport.h"

#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/xml/HVXML_EscapeText.h"

HVString HVRPT_Escape(const HVString& Text)
{
    // The rules write attributes in single quotes, so an apostrophe in a title would end the
    // attribute early if it were not escaped too.
    return HVXML_EscapeText(Text, HVXML_EscapeAll);
}

HVString HVRPT_GetAttribute(const HVXML_Node& Element, const char* Name)
{
    return Element.GetAttributeValue(Name, HVString());
}

bool HVRPT_IsElementNamed(const HVXML_Node* Node, const char* Name)
{
    // The null test comes first, so callers may pass a missing node and get false.
    return Node and Node->GetKind() == nkElement and Node->GetName() == Name;
}

HVString HVRPT_GetEscapedTitle(const HVXML_Node& Element)
{
    const HVXML_Node* Title = Element.FindChildElement("title");
    return Title ? HVRPT_Escape(Title->GetValue()) : HVString();
}

void HVRPT_WarnOfUnexpectedValue(const HVXML_Node& Element, const char* AttributeName, const HVString& Value,
                                 const char* UsedValue)
{
    const HVString Message = "The attribute \"" + HVString(AttributeName) + "\" of the element \"" +
                             Element.GetName() + "\" has the value \"" + Value +
                             "\", which the report dialect does not allow. The report shows it as \"" + UsedValue +
                             "\".";
    // The exception object just carries the heading and message to the log; it is not thrown, so
    // the transform goes on.
    HVLogReport(HVException("Unexpected value in a report", Message), rlWarning);
}
