// The rules of the report stylesheet for ordered and unordered lists. A list pushes its context (the label
// template and the number of the item being written) for its items; an item writes its first paragraph with the
// label hanging in the indent, through a rule of its own mode, and the rest of its blocks indented below it.
// Nested lists push their own context, so an inner list counts from 1 and the outer one goes on afterwards.
#pragma once

#include "lib/documents/HVRPT_RuleSupport.h"

// The list being written: the number of its current item (from 1) and its label template, in which a field
// {ItemNumber F} stands for the item number: F "A" upper-case letters, "a" lower-case ones, anything else decimal.
class HVRPT_ListContext : public HVXTR_RuleContextAdditionalInfo
{
public:
    explicit HVRPT_ListContext(const HVString& anItemLabel) : ItemLabel(anItemLabel) {}

    long ItemNumber = 1;
    HVString ItemLabel;

    // The label of the current item.
    HVString MakeLabel() const;
};

// The label templates: "1.", "2.", ... and a round bullet.
const HVString& HVRPT_GetOrderedListLabel();
const HVString& HVRPT_GetUnorderedListLabel();

// The mode in which the first paragraph of a list item is written.
long HVRPT_GetFirstListItemMode();

// The indent of list items and the width of their labels.
constexpr const char* HVRPT_ListIndent = "0.35 in";

// Both kinds of list: only the label template differs.
template <class Derived>
class HVRPT_ListRule : public HVRPT_ElementRule<Derived>
{
public:
    using HVRPT_ElementRule<Derived>::HVRPT_ElementRule;
    void Apply(HVXTR_RuleContext& Context) override;

protected:
    virtual const HVString& GetItemLabel() const = 0;
};

class HVRPT_Rule_OrderedList : public HVRPT_ListRule<HVRPT_Rule_OrderedList>
{
public:
    HVRPT_Rule_OrderedList() : HVRPT_ListRule("orderedlist") {}

protected:
    const HVString& GetItemLabel() const override { return HVRPT_GetOrderedListLabel(); }
};

class HVRPT_Rule_UnorderedList : public HVRPT_ListRule<HVRPT_Rule_UnorderedList>
{
public:
    HVRPT_Rule_UnorderedList() : HVRPT_ListRule("unorderedlist") {}

protected:
    const HVString& GetItemLabel() const override { return HVRPT_GetUnorderedListLabel(); }
};

// A list item directly inside a list (a document read without its DTD may place one elsewhere; it is then
// transformed as an ordinary element).
class HVRPT_Rule_ListItem : public HVRPT_ElementRule<HVRPT_Rule_ListItem>
{
public:
    HVRPT_Rule_ListItem() : HVRPT_ElementRule("listitem") {}
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;
};

// The first paragraph of a list item, with the item's label hanging in the indent.
class HVRPT_Rule_Para_FirstListItemMode : public HVRPT_ElementRule<HVRPT_Rule_Para_FirstListItemMode>
{
public:
    HVRPT_Rule_Para_FirstListItemMode() : HVRPT_ElementRule("para", HVRPT_GetFirstListItemMode()) {}
    void Apply(HVXTR_RuleContext& Context) override;
};
