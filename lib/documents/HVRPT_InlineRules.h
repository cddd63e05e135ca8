// The rules of the report stylesheet for the flow elements of the dialect: emphasis, superscripts and subscripts,
// the typographic conventions for keys, menus, files, terms and command lines, hyperlinks, internal
// cross-references, images and named pictures, symbols and line breaks.
#pragma once

#include "lib/documents/HVRPT_RuleSupport.h"

// A flow element shown as a flow group of fixed style attributes around its content. OpeningTag is the group's
// start tag up to its closing ">"; with WritesId the element's "id" goes just before that ">".
template <class Derived>
class HVRPT_FlowGroupRule : public HVRPT_ElementRule<Derived>
{
public:
    HVRPT_FlowGroupRule(const char* anElementName, const char* anOpeningTag, bool aWritesId)
        : HVRPT_ElementRule<Derived>(anElementName), OpeningTag(anOpeningTag), WritesId(aWritesId)
    {
    }
    void Apply(HVXTR_RuleContext& Context) override
    {
        Context.Output(OpeningTag);
        if (WritesId)
            Context.OutputAttribute("id");
        Context.Output(">");
        Context.ApplyRulesToChildren();
        Context.Output("</hvfo_flowgroup>");
    }

private:
    const char* OpeningTag;
    bool WritesId;
};

class HVRPT_Rule_Bold : public HVRPT_FlowGroupRule<HVRPT_Rule_Bold>
{
public:
    HVRPT_Rule_Bold() : HVRPT_FlowGroupRule("bold", "<hvfo_flowgroup font_weight='bold'", false) {}
};

class HVRPT_Rule_Italic : public HVRPT_FlowGroupRule<HVRPT_Rule_Italic>
{
public:
    HVRPT_Rule_Italic() : HVRPT_FlowGroupRule("italic", "<hvfo_flowgroup font_italic='true'", false) {}
};

class HVRPT_Rule_Underline : public HVRPT_FlowGroupRule<HVRPT_Rule_Underline>
{
public:
    HVRPT_Rule_Underline() : HVRPT_FlowGroupRule("underline", "<hvfo_flowgroup font_underline='true'", false) {}
};

class HVRPT_Rule_Superscript : public HVRPT_FlowGroupRule<HVRPT_Rule_Superscript>
{
public:
    HVRPT_Rule_Superscript()
        : HVRPT_FlowGroupRule("superscript",
                              "<hvfo_flowgroup line_vertical_alignment='superscript' font_height='67 %'", false)
    {
    }
};

class HVRPT_Rule_Subscript : public HVRPT_FlowGroupRule<HVRPT_Rule_Subscript>
{
public:
    HVRPT_Rule_Subscript()
        : HVRPT_FlowGroupRule("subscript", "<hvfo_flowgroup line_vertical_alignment='subscript' font_height='67 %'",
                              false)
    {
    }
};

// The underlined letter of menu text.
class HVRPT_Rule_MenuShortcut : public HVRPT_FlowGroupRule<HVRPT_Rule_MenuShortcut>
{
public:
    HVRPT_Rule_MenuShortcut()
        : HVRPT_FlowGroupRule("menushortcut", "<hvfo_flowgroup font_underline='true'", false)
    {
    }
};

// Menu text and key names look alike: a smaller sans-serif face.
class HVRPT_Rule_MenuText : public HVRPT_FlowGroupRule<HVRPT_Rule_MenuText>
{
public:
    HVRPT_Rule_MenuText()
        : HVRPT_FlowGroupRule("menutext", "<hvfo_flowgroup font_family='sansserif' font_height='- 2 pt'", true)
    {
    }
};

class HVRPT_Rule_KeyText : public HVRPT_FlowGroupRule<HVRPT_Rule_KeyText>
{
public:
    HVRPT_Rule_KeyText()
        : HVRPT_FlowGroupRule("keytext", "<hvfo_flowgroup font_family='sansserif' font_height='- 2 pt'", true)
    {
    }
};

class HVRPT_Rule_TermText : public HVRPT_FlowGroupRule<HVRPT_Rule_TermText>
{
public:
    HVRPT_Rule_TermText() : HVRPT_FlowGroupRule("termtext", "<hvfo_flowgroup font_italic='true'", true) {}
};

class HVRPT_Rule_FileText : public HVRPT_FlowGroupRule<HVRPT_Rule_FileText>
{
public:
    HVRPT_Rule_FileText() : HVRPT_FlowGroupRule("filetext", "<hvfo_flowgroup font_family='monospace'", true) {}
};

class HVRPT_Rule_CommandInput : public HVRPT_FlowGroupRule<HVRPT_Rule_CommandInput>
{
public:
    HVRPT_Rule_CommandInput()
        : HVRPT_FlowGroupRule("commandinput",
                              "<hvfo_flowgroup font_height='- 2 pt' font_family='monospace' font_weight='bold' ",
                              true)
    {
    }
};

class HVRPT_Rule_CommandPrompt : public HVRPT_FlowGroupRule<HVRPT_Rule_CommandPrompt>
{
public:
    HVRPT_Rule_CommandPrompt()
        : HVRPT_FlowGroupRule("commandprompt",
                              "<hvfo_flowgroup font_height='- 2 pt' font_family='monospace' text_color='dark gray' ",
                              true)
    {
    }
};

class HVRPT_Rule_CommandOutput : public HVRPT_FlowGroupRule<HVRPT_Rule_CommandOutput>
{
public:
    HVRPT_Rule_CommandOutput()
        : HVRPT_FlowGroupRule("commandoutput", "<hvfo_flowgroup font_height='- 2 pt' font_family='monospace' ", true)
    {
    }
};

class HVRPT_Rule_CommandParam : public HVRPT_FlowGroupRule<HVRPT_Rule_CommandParam>
{
public:
    HVRPT_Rule_CommandParam()
        : HVRPT_FlowGroupRule("commandparam",
                              "<hvfo_flowgroup font_height='- 2 pt' font_family='monospace' font_italic='true'"
                              " font_weight='bold' ",
                              true)
    {
    }
};

class HVRPT_Rule_Linebreak : public HVRPT_ElementRule<HVRPT_Rule_Linebreak>
{
public:
    HVRPT_Rule_Linebreak() : HVRPT_ElementRule("linebreak") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// The formatted-document symbol of the same name.
class HVRPT_Rule_Symbol : public HVRPT_ElementRule<HVRPT_Rule_Symbol>
{
public:
    HVRPT_Rule_Symbol() : HVRPT_ElementRule("symbol") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// A blue hyperlink to "target", or to the link's own text when it has no target.
class HVRPT_Rule_Link : public HVRPT_ElementRule<HVRPT_Rule_Link>
{
public:
    HVRPT_Rule_Link() : HVRPT_ElementRule("link") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// An internal cross-reference: its alternate text, or a hyperlink to the target filled in after the walk.
class HVRPT_Rule_IRef : public HVRPT_ElementRule<HVRPT_Rule_IRef>
{
public:
    HVRPT_Rule_IRef() : HVRPT_ElementRule("iref") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

// Images and named pictures; directly inside a caption or exhibit they become a paragraph of their own.
class HVRPT_Rule_Img : public HVRPT_ElementRule<HVRPT_Rule_Img>
{
public:
    HVRPT_Rule_Img() : HVRPT_ElementRule("img") {}
    void Apply(HVXTR_RuleContext& Context) override;
};

class HVRPT_Rule_Picture : public HVRPT_ElementRule<HVRPT_Rule_Picture>
{
public:
    HVRPT_Rule_Picture() : HVRPT_ElementRule("picture") {}
    void Apply(HVXTR_RuleContext& Context) override;
};
