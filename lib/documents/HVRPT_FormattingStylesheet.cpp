#include "lib/documents/HVRPT_FormattingStylesheet.h"

#include "lib/documents/HVRPT_BlockRules.h"
#include "lib/documents/HVRPT_InlineRules.h"
#include "lib/documents/HVRPT_ListRules.h"
#include "lib/documents/HVRPT_SectionRules.h"
#include "lib/documents/HVRPT_StandardOptions.h"
#include "lib/documents/HVRPT_TableRules.h"
#include "lib/documents/HVXTR_Rule_Comment.h"

bool HVRPT_Rule_PushOptions::Matches(const HVXTR_RuleContext&) const
{
    return true;
}

void HVRPT_Rule_PushOptions::Apply(HVXTR_RuleContext& Context)
{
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
