// What every rule of the report stylesheet builds on: the rule base for rules that match the elements of one
// name, escaping of the texts that rules write into markup, the text of generated hyperlinks, and the warning for
// attribute values outside their dialect's lists.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXTR_RuleContext.h"

// Every hyperlink the report stylesheet generates carries this attribute text.
constexpr const char* HVRPT_HyperlinkColorAttribute = " hyperlink_text_color='blue'";

// Text with the five XML markup characters escaped, for attribute values and element content alike.
HVString HVRPT_Escape(const HVString& Text);

// The value of the attribute, or the empty text when the element does not have it.
HVString HVRPT_GetAttribute(const HVXML_Node& Element, const char* Name);

// Whether Node is an element named Name.
bool HVRPT_IsElementNamed(const HVXML_Node* Node, const char* Name);

// The text of the element's first child element "title", escaped; empty when there is none (the dialect requires
// one wherever the rules look for it).
HVString HVRPT_GetEscapedTitle(const HVXML_Node& Element);

// A document read without its DTD may hold an attribute value outside the dialect's list. The rules then go on with
// UsedValue and leave this warning in the debug log, so that the document is still shown.
void HVRPT_WarnOfUnexpectedValue(const HVXML_Node& Element, const char* AttributeName, const HVString& Value,
                                 const char* UsedValue);

// A report rule that matches the elements of one name. Every report rule has priority 0.
template <class Derived>
class HVRPT_ElementRule : public HVXTR_Rule
{
public:
    explicit HVRPT_ElementRule(const char* anElementName, long aMode = HVXTR_AnyMode)
        : HVXTR_Rule(0, aMode, anElementName)
    {
    }

    HVXTR_Rule* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
    // Rules of a subclass that adds conditions must keep to elements of this name.
    bool Matches(const HVXTR_RuleContext& Context) const override
    {
        return Context.IsCurrentElementNamed(GetElementName());
    }
};

// A predicate for HVXTR_RuleContext::ApplyRulesToChildrenIf that passes every child except the elements of one
// name.
class HVRPT_AllChildrenExcept
{
public:
    explicit HVRPT_AllChildrenExcept(const char* anElementName) : ElementName(anElementName) {}
    bool Accept(const HVXML_Node* Child) { return not HVRPT_IsElementNamed(Child, ElementName); }
    HVFunctor<bool(const HVXML_Node*)> AsFunctor() { return {this, &HVRPT_AllChildrenExcept::Accept}; }

private:
    const char* ElementName;
};

// The same predicate passing only the elements of that name.
class HVRPT_OnlyChildrenNamed
{
public:
    explicit HVRPT_OnlyChildrenNamed(const char* anElementName) : ElementName(anElementName) {}
    bool Accept(const HVXML_Node* Child) { return HVRPT_IsElementNamed(Child, ElementName); }
    HVFunctor<bool(const HVXML_Node*)> AsFunctor() { return {this, &HVRPT_OnlyChildrenNamed::Accept}; }

private:
    const char* ElementName;
};
