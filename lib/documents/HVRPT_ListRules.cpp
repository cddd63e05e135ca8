/*
 * Turns ordered and unordered lists into indented blocks with hanging labels. The list rule pushes
 * a context with the label template and a counter, and the item rule below it makes two passes
 * over its children: the first "para" in a mode of its own, then the rest in an indented group.
 * The paragraph rule of that mode reads the counter to write the label, and the item rule advances
 * it when both passes are done.
 */
#include "lib/documents/HVRPT_ListRules.h"

#include "lib/core/HV_NameGenerators.h"
#include "lib/core/HV_TextTemplate.h"

namespace {

// Replaces the {ItemNumber F} fields of a label template by the item number.
class BullerSymbolReplacer : public HVAbstractStringSymbolReplacer
{
public:
    explicit BullerSymbolReplacer(long anItemNumber) : ItemNumber(anItemNumber) {}

protected:
    bool ReplaceSymbol(HVString& Symbol, const HVString& Parameters) override
    {
        if (Symbol != "ITEMNUMBER")
            return false;
        // Item numbers start at 1 and the name sequences at index 0, so item 3 asks for index 2:
        // "C" for format "A", "c" for "a", otherwise "3".
        const int Index = static_cast<int>(ItemNumber - 1);
        if (Parameters == "A")
            Symbol = HVUpperCaseLetterSequenceNames.GetName(Index);
        else if (Parameters == "a")
            Symbol = HVLowerCaseLetterSequenceNames.GetName(Index);
        else
            Symbol = HVNumberSequenceNames.GetName(Index);
        return true;
    }

private:
    long ItemNumber;
};

// Passes a list item's first "para" child only, or every child but that one.
class FirstParaPredicate
{
public:
    explicit FirstParaPredicate(bool anAcceptFirstPara) : AcceptFirstPara(anAcceptFirstPara) {}

    bool Accept(const HVXML_Node* Child)
    {
        // The name test comes first, so other children leave the count alone. For the children
        // para, note, para, the first-para predicate gives true, false, false and its opposite
        // false, true, true. The count is never reset, so each pass needs a new object.
        const bool IsFirstPara = HVRPT_IsElementNamed(Child, "para") and NumParasSeen++ == 0;
        return IsFirstPara == AcceptFirstPara;
    }
    HVFunctor<bool(const HVXML_Node*)> AsFunctor() { return {this, &FirstParaPredicate::Accept}; }

private:
    bool AcceptFirstPara;
    long NumParasSeen = 0;
};

} // namespace

HVString HVRPT_ListContext::MakeLabel() const
{
    return BullerSymbolReplacer(ItemNumber).ReplaceSymbols(ItemLabel);
}

const HVString& HVRPT_GetOrderedListLabel()
{
    static const HVString Label = "{ItemNumber 1}.";
    return Label;
}

const HVString& HVRPT_GetUnorderedListLabel()
{
    static const HVString Label = "<hvfo_symbol name='bullet_round_solid'/>";
    return Label;
}

long HVRPT_GetFirstListItemMode()
{
    // Allocated once, because the item rule that pushes the mode and the paragraph rule
    // constructed with it must get the same value.
    static const long Mode = HVXTR_NewRuleMode();
    return Mode;
}

template <class Derived>
void HVRPT_ListRule<Derived>::Apply(HVXTR_RuleContext& Context)
{
    Context.PushAdditionalInfo(std::make_unique<HVRPT_ListContext>(GetItemLabel()));
    const HVString Id = HVRPT_GetAttribute(*Context.GetCurrentNode(), "id");
    if (Id.IsNotNull())
        Context.Output("<hvfo_blockgroup id='" + HVRPT_Escape(Id) + "'>");
    Context.ApplyRulesToChildren();
    if (Id.IsNotNull())
        Context.Output("</hvfo_blockgroup>");
    Context.PopAdditionalInfo();
}

// The template's body is in this source file, so each list type needs an explicit instantiation
// here to link.
template class HVRPT_ListRule<HVRPT_Rule_OrderedList>;
template class HVRPT_ListRule<HVRPT_Rule_UnorderedList>;

bool HVRPT_Rule_ListItem::Matches(const HVXTR_RuleContext& Context) const
{
    return HVRPT_ElementRule::Matches(Context) and
           (Context.IsParentElementNamed("orderedlist") or Context.IsParentElementNamed("unorderedlist"));
}

void HVRPT_Rule_ListItem::Apply(HVXTR_RuleContext& Context)
{
    // Matches lets through items directly inside a list, and that list has pushed its context
    // before its children are visited.
    HVRPT_ListContext* List = Context.FindAdditionalInfo<HVRPT_ListContext>();
    const HVString Id = HVRPT_GetAttribute(*Context.GetCurrentNode(), "id");
    if (Id.IsNotNull())
        Context.Output("<hvfo_blockgroup id='" + HVRPT_Escape(Id) + "'>\n");

    Context.PushRuleMode(HVRPT_GetFirstListItemMode());
    FirstParaPredicate OnlyFirstPara(true);
    Context.ApplyRulesToChildrenIf(OnlyFirstPara.AsFunctor());
    Context.PopRuleMode();

    Context.Output(HVString("<hvfo_blockgroup block_left_indent='+ ") + HVRPT_ListIndent + "'>\n");
    FirstParaPredicate AllButFirstPara(false);
    Context.ApplyRulesToChildrenIf(AllButFirstPara.AsFunctor());
    Context.Output("</hvfo_blockgroup>\n");

    // The number moves on after the label has been written. An item without a "para" child shows
    // no label but still uses up its number.
    ++List->ItemNumber;
    if (Id.IsNotNull())
        Context.Output("</hvfo_blockgroup>");
}

void HVRPT_Rule_Para_FirstListItemMode::Apply(HVXTR_RuleContext& Context)
{
    const HVRPT_ListContext* List = Context.FindAdditionalInfo<HVRPT_ListContext>();
    Context.Output(HVString("<hvfo_para line_first_indent = '0 in' line_subsequent_indent = '") + HVRPT_ListIndent +
                   "'");
    Context.OutputAttribute("id");
    Context.Output(">\n");
    // The label is as wide as the indent of the following lines, so the text of the first line
    // starts where the others do.
    Context.Output(HVString("<hvfo_bullet width = '") + HVRPT_ListIndent + "'>");
    Context.Output(List->MakeLabel());
    Context.Output("</hvfo_bullet>\n");
    Context.ApplyRulesToChildren();
    Context.Output("\n</hvfo_para>\n");
}
