/*
 * Turns the simple blocks of a report into formatted-document markup. Apart from raw codes, a rule
 * writes its opening tags, has the stylesheet process the children in place and then writes the
 * closing tags, so the output nests as the calls do. The caption rule and the title rule work as a
 * pair: the first places the title below the figure, the second writes its label and registers
 * that label for references.
 */
#include "lib/documents/HVRPT_BlockRules.h"

#include "lib/core/HV_StringStream.h"
#include "lib/documents/HVRPT_FormattingStylesheetOptions.h"
#include "lib/documents/HVRPT_StandardOptions.h"

namespace {

// The look of each note type. The note icon is wider than the others (192 x 96 pixels against 128 x 128).
struct NoteType
{
    const char* Value;
    const char* HeadingWord;
    const char* IconResource;
    // Both icon sizes come to 16 pixels per millimetre: 192 / 12 and 128 / 8.
    long IconWidthMillimetres;
};

// The first row is also the fallback of ReadNoteType, for an absent attribute as well as an
// unknown value, so "note" has to stay first.
const NoteType NoteTypes[] = {
    {"note", "Note", "HVRPT_NoteIcon_Note", 12},
    {"tip", "Tip", "HVRPT_NoteIcon_Tip", 8},
    {"important", "Important", "HVRPT_NoteIcon_Important", 8},
    {"caution", "Caution", "HVRPT_NoteIcon_Caution", 8},
    {"warning", "Warning", "HVRPT_NoteIcon_Warning", 8},
    {"danger", "Danger", "HVRPT_NoteIcon_Danger", 8},
    {"error", "Error", "HVRPT_NoteIcon_Error", 8},
};

// The type of a note; "note" when the attribute is absent (as the dialect's default) or not one of the types.
const NoteType& ReadNoteType(const HVXML_Node& Note)
{
    const HVString Value = Note.GetAttributeValue("type", NoteTypes[0].Value);
    for (const NoteType& Type : NoteTypes)
        if (Value == Type.Value)
            return Type;
    // Reached only by a value outside the table; an absent attribute has already matched the first
    // row and gives no warning.
    HVRPT_WarnOfUnexpectedValue(Note, "type", Value, NoteTypes[0].Value);
    return NoteTypes[0];
}

} // namespace

void HVRPT_Rule_Para::Apply(HVXTR_RuleContext& Context)
{
    Context.Output("<hvfo_para");
    Context.OutputAttribute("id");
    Context.Output(">\n");
    Context.ApplyRulesToChildren();
    Context.Output("\n</hvfo_para>\n");
}

void HVRPT_Rule_Pre::Apply(HVXTR_RuleContext& Context)
{
    Context.Output("<hvfo_para font_family='monospace' font_height='10 pt' line_preformatted='true'");
    Context.OutputAttribute("id");
    // No line feed follows the tag, unlike in HVRPT_Rule_Para: the lines are kept as they are, so
    // an added one would become part of the text.
    Context.Output(">");
    Context.ApplyRulesToChildren();
    Context.Output("</hvfo_para>\n");
}

void HVRPT_Rule_HVFO_Raw_Codes::Apply(HVXTR_RuleContext& Context)
{
    // No rule runs on the children, so the markup in the text has to balance its own tags to keep
    // the surrounding output well formed.
    Context.Output(Context.GetCurrentNode()->GetValue());
}

void HVRPT_Rule_Exhibit::Apply(HVXTR_RuleContext& Context)
{
    Context.Output("\n<hvfo_blockgroup block_justification='center'");
    Context.OutputAttribute("id");
    Context.Output(">\n");
    Context.ApplyRulesToChildren();
    Context.Output("</hvfo_blockgroup>\n");
}

void HVRPT_Rule_Note::Apply(HVXTR_RuleContext& Context)
{
    const HVXML_Node& Note = *Context.GetCurrentNode();
    const NoteType& Type = ReadNoteType(Note);
    const HVString Id = HVRPT_GetAttribute(Note, "id");
    // A note comes out as two sibling blocks, the heading and the indented group. The outer group
    // gives the id one element that spans both; without an id it is left out, and the same test at
    // the end decides on its closing tag.
    if (Id.IsNotNull())
        Context.Output("<hvfo_blockgroup id='" + HVRPT_Escape(Id) + "'>");

    HVStringStream Heading;
    // The heading may not be split from what follows, so it does not end a page alone. A tip, for
    // example, gets an icon 8 mm wide and the word "Tip:".
    Heading << "<hvfo_para block_keep_together='true' block_break_after='never' justification='left'"
               " font_weight='bold' font_italic='true'> <hvfo_img src='intres:"
            << Type.IconResource << "' width='" << Type.IconWidthMillimetres << " mm'/>" << NewLine;
    Heading << Type.HeadingWord << ":" << NewLine;
    Heading << "</hvfo_para>" << NewLine;
    Heading << "<hvfo_blockgroup block_left_indent='+ 0.4 in'>" << NewLine;
    Context.Output(Heading);

    Context.ApplyRulesToChildren();
    Context.Output("\n</hvfo_blockgroup>\n");
    if (Id.IsNotNull())
        Context.Output("</hvfo_blockgroup>");
}

void HVRPT_Rule_Caption::Apply(HVXTR_RuleContext& Context)
{
    Context.Output("\n<hvfo_blockgroup block_justification='center'");
    Context.OutputAttribute("id");
    Context.Output(">\n");
    // The captioned figure first, then its title below it.
    HVRPT_AllChildrenExcept Figure("title");
    // The children are visited twice, first without the title and then for the title alone, so the
    // title comes out below the figure even when the report puts it first.
    Context.ApplyRulesToChildrenIf(Figure.AsFunctor());
    Context.Output("\n");
    HVRPT_OnlyChildrenNamed Title("title");
    Context.ApplyRulesToChildrenIf(Title.AsFunctor());
    Context.Output("</hvfo_blockgroup>\n");
}

bool HVRPT_Rule_CaptionTitle::Matches(const HVXTR_RuleContext& Context) const
{
    // Without the parent test this rule would also take "title" elements that stand outside a
    // caption.
    return HVRPT_ElementRule::Matches(Context) and Context.IsParentElementNamed("caption");
}

void HVRPT_Rule_CaptionTitle::Apply(HVXTR_RuleContext& Context)
{
    // The parent exists and is a caption, because Matches has required it.
    const HVXML_Node& Caption = *Context.GetCurrentNode()->GetParent();
    const bool Numbered = Context.FindAdditionalInfo<HVRPT_FormattingStylesheetOptions>()->GetNumberCaptions();
    const long CaptionType = HVRPT_ReadCaptionType(Caption);

    Context.Output("<hvfo_para font_height='- 2 pt' justification='center' block_keep_together='true'"
                   " block_break_before='never'");
    // Without numbers the whole title is bold; with them only the label is, which sets it off from
    // the title text.
    if (not Numbered)
        Context.Output(" font_weight='bold'");
    Context.Output(">\n");
    if (Numbered)
    {
        // Label is fetched once and used for both the title and the reference text, so the two
        // show the same number. It is escaped here because both uses place it inside markup.
        const HVString Label =
            HVRPT_Escape(Context.FindAdditionalInfo<HVRPT_StandardOptions>()->CountCaption(CaptionType));
        Context.Output("<hvfo_flowgroup font_weight='bold'>" + Label + "</hvfo_flowgroup> ");
        // The id is the caption's, not the title's: references point at the group that
        // HVRPT_Rule_Caption writes with that id.
        const HVString Id = HVRPT_GetAttribute(Caption, "id");
        if (Id.IsNotNull())
            Context.FindAdditionalInfo<HVRPT_StandardOptions>()->SetReferenceText(
                Id, "<hvfo_flowgroup font_italic='true'>" + Label + "</hvfo_flowgroup>");
    }
    Context.ApplyRulesToChildren();
    Context.Output("\n</hvfo_para>\n");
}
