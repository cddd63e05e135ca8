/*
 * Writes tables as formatted-document rows and cells, passing column data from the header to the
 * cells through a context that the table pushes for its children. Column headers append their
 * records to that context, the header row is written from them, and each cell then looks up its
 * justification by its position in the row. The column headers therefore have to be transformed
 * before the rows that depend on them.
 */
#include "lib/documents/HVRPT_TableRules.h"

namespace {

HVRPT_TableContext& GetTable(const HVXTR_RuleContext& Context)
{
    // The result is dereferenced unchecked: the rules that call this match only below a table
    // element, whose rule pushes the context before it transforms its children.
    return *Context.FindAdditionalInfo<HVRPT_TableContext>();
}

// Whether the current node's parent is an element named ParentName whose own parent is named GrandparentName.
bool IsPlacedIn(const HVXTR_RuleContext& Context, const char* ParentName, const char* GrandparentName)
{
    const HVXML_Node* Parent = Context.GetCurrentNode()->GetParent();
    // The second test goes through Parent, so it may run only after the first has found an element
    // there.
    return HVRPT_IsElementNamed(Parent, ParentName) and HVRPT_IsElementNamed(Parent->GetParent(), GrandparentName);
}

// A column's justification: decimal columns are right-justified. The dialect's default is "center"; a value
// outside its list is warned of and centred.
HVString ReadColumnJustification(const HVXML_Node& ColumnHeader)
{
    const HVString Value = ColumnHeader.GetAttributeValue("horzjust", "center");
    // "decimal" is mapped here because the column record holds only left, right or center.
    if (Value == "right" or Value == "decimal")
        return "right";
    if (Value == "left" or Value == "center")
        return Value;
    HVRPT_WarnOfUnexpectedValue(ColumnHeader, "horzjust", Value, "center");
    return "center";
}

} // namespace

void HVRPT_Rule_Table::Apply(HVXTR_RuleContext& Context)
{
    Context.Output("<hvfo_table");
    Context.OutputAttribute("id");
    Context.Output(">\n");
    // A fresh context makes the columns of each table count from 0. The pop has to follow the
    // children directly, so that this table's columns do not stay on the rule context for what
    // comes after it.
    Context.PushAdditionalInfo(std::make_unique<HVRPT_TableContext>());
    Context.ApplyRulesToChildren();
    Context.PopAdditionalInfo();
    Context.Output("\n</hvfo_table>\n");
}

bool HVRPT_Rule_TableHeader::Matches(const HVXTR_RuleContext& Context) const
{
    return HVRPT_ElementRule::Matches(Context) and Context.IsParentElementNamed("table");
}

void HVRPT_Rule_TableHeader::Apply(HVXTR_RuleContext& Context)
{
    // The column headers record themselves first.
    Context.ApplyRulesToChildren();
    HVRPT_TableContext& Table = GetTable(Context);
    bool AnyHeaderText = false;
    for (long i = 0; i < Table.NumColumns; ++i)
        AnyHeaderText = AnyHeaderText or Table.Columns[i].HeaderText.IsNotNull();
    // The recorded justifications stay in the context even when no header row is written, so the
    // cells below still use them.
    if (not AnyHeaderText)
        return;
    Context.Output("<hvfo_row background_color='#F0F0F0' font_weight='bold' cell_bottom_border_thickness='2 pt'"
                   " cell_bottom_border_color='black' justification='center'>\n");
    // Once one text is present, every column gets a cell, also those without text, so that the
    // headers stay above their columns: texts "", "Price", "" give three cells.
    for (long i = 0; i < Table.NumColumns; ++i)
        Context.Output("<hvfo_flowcell>" + HVRPT_Escape(Table.Columns[i].HeaderText) + "</hvfo_flowcell>\n");
    Context.Output("</hvfo_row>\n");
}

bool HVRPT_Rule_TableColumnHeader::Matches(const HVXTR_RuleContext& Context) const
{
    return HVRPT_ElementRule::Matches(Context) and IsPlacedIn(Context, "tableheader", "table");
}

void HVRPT_Rule_TableColumnHeader::Apply(HVXTR_RuleContext& Context)
{
    const HVXML_Node& ColumnHeader = *Context.GetCurrentNode();
    HVRPT_TableContext& Table = GetTable(Context);
    // NumColumns is the index of the next free record until it is incremented below, so the first
    // column header fills record 0.
    HVRPT_TableContext::ColumnInfoType& Column = Table.Columns[Table.NumColumns];
    Column.HeaderText = ColumnHeader.GetValue();
    Column.Justification = ReadColumnJustification(ColumnHeader);
    ++Table.NumColumns;
}

bool HVRPT_Rule_TableRow::Matches(const HVXTR_RuleContext& Context) const
{
    return HVRPT_ElementRule::Matches(Context) and Context.IsParentElementNamed("table");
}

void HVRPT_Rule_TableRow::Apply(HVXTR_RuleContext& Context)
{
    // Without this reset the second row of a three-column table would start at index 3 and find no
    // justification.
    GetTable(Context).CurrentColumn = 0;
    Context.Output("<hvfo_row");
    Context.OutputAttribute("id");
    Context.Output(">\n");
    Context.ApplyRulesToChildren();
    Context.Output("</hvfo_row>\n");
}

bool HVRPT_Rule_TableCell::Matches(const HVXTR_RuleContext& Context) const
{
    return HVRPT_ElementRule::Matches(Context) and IsPlacedIn(Context, "tablerow", "table");
}

void HVRPT_Rule_TableCell::Apply(HVXTR_RuleContext& Context)
{
    HVRPT_TableContext& Table = GetTable(Context);
    // A cell beyond the column headers has no column justification: it keeps the table's, since an empty
    // justification is no word of the formatted-document dialect.
    const HVString& Justification = Table.Columns[Table.CurrentColumn].Justification;
    Context.Output("<hvfo_flowcell");
    if (Justification.IsNotNull())
        Context.Output(" justification='" + Justification + "'");
    for (const char* Attribute : {"width", "min_width", "max_width", "height", "min_height", "max_height", "id"})
        Context.OutputAttribute(Attribute);
    Context.Output(">\n");
    Context.ApplyRulesToChildren();
    Context.Output("</hvfo_flowcell>\n");
    // Each cell advances the index by one, whether or not it had a justification, which keeps
    // later cells in step with their columns.
    ++Table.CurrentColumn;
}
