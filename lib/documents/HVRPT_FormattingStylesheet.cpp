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

#include <algorithm>

namespace {

// The largest number of ancestors of any node below Root, found without recursion.
long MeasureNestingDepth(const HVHierarchyElement* Root)
{
    long Depth = 0;
    long Deepest = 0;
    const HVHierarchyElement* Node = Root;
    for (;;)
    {
        if (const HVHierarchyElement* Child = Node->GetFirstChild())
        {
            Node = Child;
            Deepest = std::max(Deepest, ++Depth);
            continue;
        }
        while (Node != Root and not Node->GetNextSibling())
        {
            Node = Node->GetParent();
            --Depth;
        }
        if (Node == Root)
            return Deepest;
        Node = Node->GetNextSibling();
    }
}

void CheckNestingDepth(const HVXML_Tree& Tree)
{
    const long Depth = MeasureNestingDepth(Tree.GetRootNode());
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
    return true;
}

void HVRPT_Rule_PushOptions::Apply(HVXTR_RuleContext& Context)
{
    CheckNestingDepth(Context.GetTree());
    Context.PushAdditionalInfo(new HVRPT_FormattingStylesheetOptions(Options));
    Context.PushAdditionalInfo(new HVRPT_StandardOptions);
}

HVXTR_Stylesheet HVRPT_CreateFormattingStylesheet(const HVRPT_FormattingStylesheetOptions& Options)
{
    HVXTR_Stylesheet Stylesheet;
    // Rules of equal priority are tried in the reverse order of this list.
    Stylesheet.AddRule(new HVRPT_Rule_PushOptions(Options));
    Stylesheet.AddRule(new HVRPT_Rule_Root);
    Stylesheet.AddRule(new HVXTR_Rule_Comment);
    Stylesheet.AddRule(new HVRPT_Rule_Para);
    Stylesheet.AddRule(new HVRPT_Rule_Table);
    Stylesheet.AddRule(new HVRPT_Rule_TableHeader);
    Stylesheet.AddRule(new HVRPT_Rule_TableColumnHeader);
    Stylesheet.AddRule(new HVRPT_Rule_TableRow);
    Stylesheet.AddRule(new HVRPT_Rule_TableCell);
    Stylesheet.AddRule(new HVRPT_Rule_OrderedList);
    Stylesheet.AddRule(new HVRPT_Rule_UnorderedList);
    Stylesheet.AddRule(new HVRPT_Rule_ListItem);
    Stylesheet.AddRule(new HVRPT_Rule_Para_FirstListItemMode);
    Stylesheet.AddRule(new HVRPT_Rule_Caption);
    Stylesheet.AddRule(new HVRPT_Rule_Exhibit);
    Stylesheet.AddRule(new HVRPT_Rule_HVFO_Raw_Codes);
    Stylesheet.AddRule(new HVRPT_Rule_CaptionTitle);
    Stylesheet.AddRule(new HVRPT_Rule_Note);
    Stylesheet.AddRule(new HVRPT_Rule_Pre);
    Stylesheet.AddRule(new HVRPT_Rule_DocumentSection);
    Stylesheet.AddRule(new HVRPT_Rule_ChapterSection);
    Stylesheet.AddRule(new HVRPT_Rule_OtherSections);
    Stylesheet.AddRule(new HVRPT_Rule_Bold);
    Stylesheet.AddRule(new HVRPT_Rule_Italic);
    Stylesheet.AddRule(new HVRPT_Rule_Underline);
    Stylesheet.AddRule(new HVRPT_Rule_Superscript);
    Stylesheet.AddRule(new HVRPT_Rule_Subscript);
    Stylesheet.AddRule(new HVRPT_Rule_Img);
    Stylesheet.AddRule(new HVRPT_Rule_Picture);
    Stylesheet.AddRule(new HVRPT_Rule_Symbol);
    Stylesheet.AddRule(new HVRPT_Rule_IRef);
    Stylesheet.AddRule(new HVRPT_Rule_Link);
    Stylesheet.AddRule(new HVRPT_Rule_FileText);
    Stylesheet.AddRule(new HVRPT_Rule_TermText);
    Stylesheet.AddRule(new HVRPT_Rule_KeyText);
    Stylesheet.AddRule(new HVRPT_Rule_MenuText);
    Stylesheet.AddRule(new HVRPT_Rule_MenuShortcut);
    Stylesheet.AddRule(new HVRPT_Rule_Linebreak);
    Stylesheet.AddRule(new HVRPT_Rule_CommandInput);
    Stylesheet.AddRule(new HVRPT_Rule_CommandPrompt);
    Stylesheet.AddRule(new HVRPT_Rule_CommandOutput);
    Stylesheet.AddRule(new HVRPT_Rule_CommandParam);
    return Stylesheet;
}
