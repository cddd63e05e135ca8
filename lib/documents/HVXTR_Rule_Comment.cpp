/*
 * Turns an XML comment node into visible markup when the command-line flag allows it. Matches
 * decides whether the rule takes the current node; Apply then looks at the node's parent and
 * writes the note inline, wrapped in a paragraph, or not at all. Both written forms go through
 * WriteInlineComment, so they look alike. Apply tests the flow list first, and a parent found in
 * neither list leaves the output untouched.
 */
#include "lib/documents/HVXTR_Rule_Comment.h"

#include "lib/core/HV_CommandLine.h"
#include "lib/documents/HVRPT_RuleSupport.h"

namespace {

HVSimpleFlagCommandLineElement ShowCommentsFlag("HVXTR_ShowComments", false);

// Elements whose content is flow: the comment joins it.
const char* const FlowParents[] = {"para", "tablecell", "link", "title", "superscript", "subscript", "filetext",
                                   "termtext", "commandinput", "commandprompt", "commandoutput", "commandparam",
                                   "keytext", "menutext", "menushortcut", "bold", "italic", "underline", "pre"};

// Elements whose content is blocks: the comment becomes a paragraph.
const char* const BlockParents[] = {"section", "orderedlist", "unorderedlist", "listitem", "note", "caption",
                                    "exhibit", "hvfo_raw_codes"};

bool IsOneOf(const HVXML_Node* Node, const char* const* Names, size_t NumNames)
{
    for (size_t i = 0; i < NumNames; ++i)
        if (HVRPT_IsElementNamed(Node, Names[i]))
            return true;
    return false;
}

// N is deduced from the array, so a name added to either list is searched without a count to
// update.
template <size_t N>
bool IsOneOf(const HVXML_Node* Node, const char* const (&Names)[N])
{
    return IsOneOf(Node, Names, N);
}

void WriteInlineComment(HVXTR_RuleContext& Context)
{
    Context.Output(" <hvfo_flowgroup text_color='dark gray' font_italic='true'> (");
    Context.OutputEscapedNodeText();
    Context.Output(") </hvfo_flowgroup> ");
}

} // namespace

bool HVXTR_Rule_Comment::Matches(const HVXTR_RuleContext& Context) const
{
    return Context.GetCurrentNode()->GetKind() == nkComment and ShowCommentsFlag.GetValue();
}

void HVXTR_Rule_Comment::Apply(HVXTR_RuleContext& Context)
{
    const HVXML_Node* Parent = Context.GetCurrentNode()->GetParent();
    if (IsOneOf(Parent, FlowParents))
    {
        WriteInlineComment(Context);
    }
    else if (IsOneOf(Parent, BlockParents))
    {
        Context.Output("\n<hvfo_para>\n");
        WriteInlineComment(Context);
        Context.Output("\n</hvfo_para>\n");
    }
}
