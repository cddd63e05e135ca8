/*
 * Writes line breaks, symbols, links, internal references and images of a report as
 * formatted-document markup. All are written at once except a reference without alternate text,
 * which leaves a fixup to be filled in later, when texts such as caption labels have been
 * registered.
 */
#include "lib/documents/HVRPT_InlineRules.h"

#include "lib/documents/HVRPT_ReportFixups.h"

#include <initializer_list>

namespace {

// Writes an image element of the given name with those of the attributes that the element has.
void WriteImageElement(HVXTR_RuleContext& Context, const char* StartTag, std::initializer_list<const char*> Attributes)
{
    // Directly inside a caption or exhibit the image stands among blocks and needs a paragraph
    // around it; elsewhere it is written inline, without one.
    const bool OwnParagraph = Context.IsParentElementNamed("caption") or Context.IsParentElementNamed("exhibit");
    if (OwnParagraph)
        Context.Output("<hvfo_para>");
    Context.Output(StartTag);
    for (const char* Attribute : Attributes)
        Context.OutputAttribute(Attribute);
    Context.Output("/>");
    if (OwnParagraph)
        Context.Output("</hvfo_para>");
}

} // namespace

void HVRPT_Rule_Linebreak::Apply(HVXTR_RuleContext& Context)
{
    Context.Output("<hvfo_linebreak/>");
}

void HVRPT_Rule_Symbol::Apply(HVXTR_RuleContext& Context)
{
    Context.Output("<hvfo_symbol ");
    Context.OutputAttribute("name");
    Context.Output("/>");
}

void HVRPT_Rule_Link::Apply(HVXTR_RuleContext& Context)
{
    const HVXML_Node& Link = *Context.GetCurrentNode();
    HVString Target = HVRPT_GetAttribute(Link, "target");
    // A link without a target points at its own text, so a link that just reads "readme.txt" has
    // that as its target.
    if (Target.IsNull())
        Target = Link.GetValue();
    // The target is escaped because it goes into a quoted attribute, where an apostrophe would
    // otherwise end the value.
    Context.Output("<hvfo_flowgroup  link_target = '" + HVRPT_Escape(Target) + "'" + HVRPT_HyperlinkColorAttribute);
    Context.OutputAttribute("id");
    Context.Output(">");
    Context.ApplyRulesToChildren();
    Context.Output("</hvfo_flowgroup>");
}

void HVRPT_Rule_IRef::Apply(HVXTR_RuleContext& Context)
{
    const HVXML_Node& Reference = *Context.GetCurrentNode();
    const HVString AlternateText = HVRPT_GetAttribute(Reference, "alt");
    // Alternate text replaces the reference altogether: it is written as plain text, and the
    // target is not read.
    if (AlternateText.IsNotNull())
    {
        Context.Output(" " + HVRPT_Escape(AlternateText) + " ");
        return;
    }
    // The target may come later in the document: the reference is written once every id is known.
    Context.AddFixup(std::make_unique<HVXTR_RuleContext_Fixup_InsetIdRef>(HVRPT_GetAttribute(Reference, "target")));
}

void HVRPT_Rule_Img::Apply(HVXTR_RuleContext& Context)
{
    // Only the attributes listed here reach the output; a new one has to be added to the list to
    // be passed on.
    WriteImageElement(Context, "<hvfo_img ",
                      {"src", "resample", "width", "min_width", "max_width", "height", "min_height", "max_height",
                       "id"});
}

void HVRPT_Rule_Picture::Apply(HVXTR_RuleContext& Context)
{
    WriteImageElement(Context, "<hvfo_picture ",
                      {"name", "width", "min_width", "max_width", "height", "min_height", "max_height", "id"});
}
