// The rules of the report stylesheet for simple blocks: paragraphs, preformatted text, raw formatted-document
// codes, notes with their icons, exhibits, and captions with their (optionally numbered) titles.
#pragma once

#include "lib/documents/HVRPT_RuleSupport.h"

class HVRPT_Rule_Para : public HVRPT_ElementRule<HVRPT_Rule_Para>
{
public:
    HVRPT_Rule_Para() : HVRPT_ElementRule("para") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// Monospaced lines kept as they are.
class HVRPT_Rule_Pre : public HVRPT_ElementRule<HVRPT_Rule_Pre>
{
public:
    HVRPT_Rule_Pre() : HVRPT_ElementRule("pre") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// The element's text passes into the output unescaped: it is formatted-document markup.
class HVRPT_Rule_HVFO_Raw_Codes : public HVRPT_ElementRule<HVRPT_Rule_HVFO_Raw_Codes>
{
public:
    HVRPT_Rule_HVFO_Raw_Codes() : HVRPT_ElementRule("hvfo_raw_codes") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// A centred, unlabelled figure.
class HVRPT_Rule_Exhibit : public HVRPT_ElementRule<HVRPT_Rule_Exhibit>
{
public:
    HVRPT_Rule_Exhibit() : HVRPT_ElementRule("exhibit") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// An admonition: a heading with the icon and word of its type, then its blocks indented.
class HVRPT_Rule_Note : public HVRPT_ElementRule<HVRPT_Rule_Note>
{
public:
    HVRPT_Rule_Note() : HVRPT_ElementRule("note") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// A centred figure with its title below it.
class HVRPT_Rule_Caption : public HVRPT_ElementRule<HVRPT_Rule_Caption>
{
public:
    HVRPT_Rule_Caption() : HVRPT_ElementRule("caption") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// The title of a caption; with numbered captions it carries the label ("Figure B.2") and registers it as the text
// of internal references to the caption.
class HVRPT_Rule_CaptionTitle : public HVRPT_ElementRule<HVRPT_Rule_CaptionTitle>
{
public:
    HVRPT_Rule_CaptionTitle() : HVRPT_ElementRule("title") {}
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;
};
