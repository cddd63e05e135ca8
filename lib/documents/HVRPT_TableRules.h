// The rules of the report stylesheet for tables. A table pushes its context for its rows: the column headers
// record their texts and justifications there, the header writes one bold row of them (none when every text is
// empty), and each cell takes the justification of its column.
//
// Each rule matches its element only where the dialect places it (a row in a table, a cell in a row of a table,
// ...): a document read without its DTD may place one elsewhere, and it is then transformed as an ordinary element.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/documents/HVRPT_RuleSupport.h"

class HVRPT_TableContext : public HVXTR_RuleContextAdditionalInfo
{
public:
    struct ColumnInfoType
    {
        HVString HeaderText;      // as read, not escaped
        HVString Justification;   // "left", "right" or "center"
    };

    // One record per column; a row with more cells than there are headers adds records with empty strings.
    HVAutosizeArray<ColumnInfoType> Columns;
    long NumColumns = 0;      // column headers seen
    long CurrentColumn = 0;   // index of the next cell in the current row
};

class HVRPT_Rule_Table : public HVRPT_ElementRule<HVRPT_Rule_Table>
{
public:
    HVRPT_Rule_Table() : HVRPT_ElementRule("table") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

class HVRPT_Rule_TableHeader : public HVRPT_ElementRule<HVRPT_Rule_TableHeader>
{
public:
    HVRPT_Rule_TableHeader() : HVRPT_ElementRule("tableheader") {}
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;
};

// Records its column; writes nothing.
class HVRPT_Rule_TableColumnHeader : public HVRPT_ElementRule<HVRPT_Rule_TableColumnHeader>
{
public:
    HVRPT_Rule_TableColumnHeader() : HVRPT_ElementRule("tablecolumnheader") {}
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;
};

class HVRPT_Rule_TableRow : public HVRPT_ElementRule<HVRPT_Rule_TableRow>
{
public:
    HVRPT_Rule_TableRow() : HVRPT_ElementRule("tablerow") {}
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;
};

class HVRPT_Rule_TableCell : public HVRPT_ElementRule<HVRPT_Rule_TableCell>
{
public:
    HVRPT_Rule_TableCell() : HVRPT_ElementRule("tablecell") {}
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;
};
