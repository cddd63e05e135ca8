/*
 * Builds the rule set that turns a report into a formatted document, and prepares each
 * transformation. The start rule first checks how deep the tree is, then puts the options and the
 * working data on the rule context, where other rules, such as the one for caption titles, look
 * them up by type. The depth check must come before the walk over the report, since that walk
 * recurses.
 */
#include "lib/documents/HVRPT_FormattingStylesheet.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"
#include "lib/documents/HVRPT_BlockRules.h"
#include "lib/documents/HVRPT_InlineRules.h"
#include "lib/documents/HVRPT_ListRules.h"
#include "lib/documents/HVRPT_SectionRules.h"
#include "lib/documents/HVRPT_StandardOptions.h"
#include "lib/documents/HVRPT_TableRules.h"
#include "lib/documents/HVXTR_Rule_Comment.h"
#include "lib/xml/HVXML_Node.h"

#include <memory>

namespace {

// The deepest level of an element below Root, the elements that are Root's children at level 1, as the XML parser
// counts levels; found without recursion.
long MeasureNestingDepth(const HVXML_Node* Root)
{
    // Depth follows the current node whatever its kind, but only elements raise Deepest. A root
    // with a report element, a section in it and text in the section reaches Depth 3 and returns
    // 2.
    long Depth = 0;
    long Deepest = 0;
    const HVXML_Node* Node = Root;
    for (;;)
    {
        if (const HVXML_Node* Child = Node->GetFirstChild())
        {
            Node = Child;
            // The increment stands on the left of the condition so that it runs for each descent,
            // also into a text node or comment.
            if (++Depth > Deepest and Node->GetKind() == nkElement)
                Deepest = Depth;
            continue;
        }
        // Climbs to the nearest node that still has a sibling to visit, taking back one level per
        // step. A climb that ends at Root means that the whole tree has been seen; a Root without
        // children ends here at once with 0.
        while (Node != Root and not Node->GetNextSibling())
        {
            Node = Node->GetParent();
            --Depth;
        }
        if (Node == Root)
            return Deepest;
        Node = Node->GetNextSibling();
        // Needed although the level is unchanged: when the first child is text, an element beside
        // it is the first to raise Deepest.
        if (Depth > Deepest and Node->GetKind() == nkElement)
            Deepest = Depth;
    }
}

void CheckNestingDepth(const HVXML_Tree& Tree)
{
    const long Depth = MeasureNestingDepth(Tree.GetRootNode());
    // A report exactly at the maximum still passes.
    if (Depth <= HVRPT_MaximumNestingDepth)
        return;
    HVStringStream Message;
    Message << "The report nests its elements " << Depth << " levels deep, more than the "
            << HVRPT_MaximumNestingDepth << " levels that a report can have.\n\n"
            << "This error occurred while attempting to format a report.";
    throw HVException("Report nested too deeply", Message);
}

} // namespace

bool HVRPT_Rule_PushOptions::Matches(const HVXTR_RuleContext&) const
{
    // Accepts any node, as the start mode given in the constructor already confines the rule to
    // the beginning of a transformation.
    return true;
}

void HVRPT_Rule_PushOptions::Apply(HVXTR_RuleContext& Context)
{
    CheckNestingDepth(Context.GetTree());
    Context.PushAdditionalInfo(std::make_unique<HVRPT_FormattingStylesheetOptions>(Options));
    // Caption labels and reference texts go through this object, so a new one for each
    // transformation keeps those of one report out of the next.
    Context.PushAdditionalInfo(std::make_unique<HVRPT_StandardOptions>());
}

HVXTR_Stylesheet HVRPT_CreateFormattingStylesheet(const HVRPT_FormattingStylesheetOptions& Options)
{
    HVXTR_Stylesheet Stylesheet;
    // Rules of equal priority are tried in the reverse order of this list.
    Stylesheet.AddRule(std::make_unique<HVRPT_Rule_PushOptions>(Options));
    // Position matters where several rules can match one node: at equal priority
    // HVRPT_Rule_OtherSections is tried before HVRPT_Rule_ChapterSection, and that before
    // HVRPT_Rule_DocumentSection. Moving a rule can change which one handles an element.
    Stylesheet.AddRules<
        HVRPT_Rule_Root, HVXTR_Rule_Comment, HVRPT_Rule_Para, HVRPT_Rule_Table, HVRPT_Rule_TableHeader,
        HVRPT_Rule_TableColumnHeader, HVRPT_Rule_TableRow, HVRPT_Rule_TableCell, HVRPT_Rule_OrderedList,
        HVRPT_Rule_UnorderedList, HVRPT_Rule_ListItem, HVRPT_Rule_Para_FirstListItemMode, HVRPT_Rule_Caption,
        HVRPT_Rule_Exhibit, HVRPT_Rule_HVFO_Raw_Codes, HVRPT_Rule_CaptionTitle, HVRPT_Rule_Note, HVRPT_Rule_Pre,
        HVRPT_Rule_DocumentSection, HVRPT_Rule_ChapterSection, HVRPT_Rule_OtherSections, HVRPT_Rule_Bold,
        HVRPT_Rule_Italic, HVRPT_Rule_Underline, HVRPT_Rule_Superscript, HVRPT_Rule_Subscript, HVRPT_Rule_Img,
        HVRPT_Rule_Picture, HVRPT_Rule_Symbol, HVRPT_Rule_IRef, HVRPT_Rule_Link, HVRPT_Rule_FileText,
        HVRPT_Rule_TermText, HVRPT_Rule_KeyText, HVRPT_Rule_MenuText, HVRPT_Rule_MenuShortcut, HVRPT_Rule_Linebreak,
        HVRPT_Rule_CommandInput, HVRPT_Rule_CommandPrompt, HVRPT_Rule_CommandOutput, HVRPT_Rule_CommandParam>();
    return Stylesheet;
}
