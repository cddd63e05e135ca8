/*
 * Transforms the document's skeleton: the root, the document element, chapters and the sections
 * below them. Each section rule enters its level in the shared state, gathers its heading data,
 * writes a group with the heading and the children, and leaves the level again. On the way the
 * rules add contents entries and reference texts to that state, which fixups read after the walk.
 * The options and the state must both be in the context's additional info before the root rule is
 * applied.
 */
#include "lib/documents/HVRPT_SectionRules.h"

#include "lib/core/HV_StringStream.h"
#include "lib/documents/HVRPT_FormattingStylesheetOptions.h"
#include "lib/documents/HVRPT_PageFooters.h"
#include "lib/documents/HVRPT_ReportFixups.h"
#include "lib/documents/HVRPT_StandardOptions.h"

namespace {

// Gives write access even through a const context: the rules change the counters, the contents
// text and the reference texts in this one object.
HVRPT_StandardOptions& GetState(const HVXTR_RuleContext& Context)
{
    return *Context.FindAdditionalInfo<HVRPT_StandardOptions>();
}

const HVRPT_FormattingStylesheetOptions& GetOptions(const HVXTR_RuleContext& Context)
{
    return *Context.FindAdditionalInfo<HVRPT_FormattingStylesheetOptions>();
}

// What a chapter or section heading shows and where it points. The type name and number are empty unless the
// options number sections; the page id names the heading's page for the contents entry, the anchor is the target
// of the entry's hyperlink: the section's own id when it has one.
struct SectionHeading
{
    HVString Title;
    HVString TypeName;
    HVString Number;
    HVString PageId;
    HVString Anchor;
};

// Call this after the state has entered the section, so that the number passed in is the section's
// own, and once per section, since each call generates new names. The title, type name, number and
// id are escaped here, so the functions that write a heading put its fields into markup as they
// are.
SectionHeading MakeHeading(HVXTR_RuleContext& Context, const HVString& TypeName, const HVString& Number)
{
    const HVXML_Node& Section = *Context.GetCurrentNode();
    SectionHeading Heading;
    Heading.Title = HVRPT_GetEscapedTitle(Section);
    if (GetOptions(Context).GetNumberSections())
    {
        Heading.TypeName = HVRPT_Escape(TypeName);
        Heading.Number = HVRPT_Escape(Number);
    }
    Heading.PageId = Context.GenerateUniqueName();
    const HVString Id = HVRPT_GetAttribute(Section, "id");
    // A section with the id "intro" gets the anchor "intro"; one without an id gets a generated
    // name, so that its contents entry still has a target.
    Heading.Anchor = Id.IsNotNull() ? HVRPT_Escape(Id) : Context.GenerateUniqueName();
    return Heading;
}

// The attribute text of a chapter page break, or nothing.
HVString PageBreakAttribute(long PageBreak, const char* AttributeName)
{
    const char* Value = nullptr;
    // With the name "block_break_before", cpbNextOddPage gives " block_break_before='oddpage'".
    // The leading blank lets the result follow another attribute directly. Paragraphs and tables
    // pass different attribute names.
    switch (PageBreak)
    {
    case cpbNone: return HVString();
    case cpbNextPage: Value = "page"; break;
    case cpbNextEvenPage: Value = "evenpage"; break;
    case cpbNextOddPage: Value = "oddpage"; break;
    default: HVAssertText(false, "false"); return HVString();
    }
    return " " + HVString(AttributeName) + "='" + Value + "'";
}

// The heading of the table of contents has no page id, and then the attribute is left out.
HVString PageIdAttribute(const HVString& PageId)
{
    return PageId.IsNotNull() ? " pageid='" + PageId + "'" : HVString();
}

// Serves chapters and the table of contents. With the type name "Chapter" and the number "2" the
// title is preceded by "Chapter 2. "; if either is empty the title stands alone. The page break
// option for chapters applies in both uses.
void WriteChapterHeadingParagraph(HVXTR_RuleContext& Context, const SectionHeading& Heading)
{
    HVStringStream Out;
    Out << "<hvfo_para block_keep_together='true' block_break_after='never' font_family='sansserif'"
           " block_space_before='+ 36 pt' block_space_after='6 pt' font_height='+ 12 pt' font_weight='bold'"
        << PageIdAttribute(Heading.PageId)
        << PageBreakAttribute(GetOptions(Context).GetChapterPageBreak(), "block_break_before") << ">\n";
    if (Heading.TypeName.IsNotNull() and Heading.Number.IsNotNull())
        Out << Heading.TypeName << " " << Heading.Number << ". ";
    Out << Heading.Title << "\n</hvfo_para>\n";
    Context.Output(Out);
}

// The title in a wide cell beside the number in a grey block, under a grey band with the type name.
void WriteChapterHeadingTable(HVXTR_RuleContext& Context, const SectionHeading& Heading)
{
    // The table has a cell for the type name and one for the number, so options that choose this
    // heading style must also number sections.
    HVAssertText(Heading.TypeName.IsNotNull() and Heading.Number.IsNotNull(),
                 "SectionTypeName.IsNotNull() and SectionNumber.IsNotNull()");
    HVStringStream Out;
    Out << "<hvfo_table block_keep_together='true' block_break_after='never' local_block_space_before='+ 36 pt'"
           " local_block_space_after='36 pt' font_family='sansserif' font_weight='bold'"
           " cell_top_margin='0.125 in' cell_bottom_margin='0.125 in' cell_left_margin='0.25 in'"
           " cell_right_margin='0.25 in'"
        << PageIdAttribute(Heading.PageId)
        << PageBreakAttribute(GetOptions(Context).GetChapterPageBreak(), "local_block_break_before") << ">\n";
    Out << "<hvfo_row>\n";
    // The band spans the three cells of the next row: the title, a narrow spacer and the number.
    Out << "<hvfo_flowcell  font_height='+ 12 pt' min_width='min' max_width='99 in' columnspan='3'"
           " background_color='gray' text_color='white' vertical_justification='center' justification='right'>\n";
    Out << Heading.TypeName << "\n";
    Out << "</hvfo_flowcell></hvfo_row>\n";
    Out << "<hvfo_row>\n";
    Out << "<hvfo_flowcell  cell_left_margin='0.0 in' font_height='+ 18 pt' width='above auto'"
           " vertical_justification='top' justification='left'>\n";
    Out << Heading.Title << "\n";
    Out << "</hvfo_flowcell>\n";
    Out << "<hvfo_flowcell  cell_margin='0 in' width='0.25 in'>\n";
    Out << "</hvfo_flowcell>\n";
    Out << "<hvfo_flowcell  width='auto'  font_height='+ 18 pt' background_color='gray' text_color='white'"
           " vertical_justification='top' justification='right'>\n";
    Out << Heading.Number << "\n";
    Out << "</hvfo_flowcell>\n";
    Out << "</hvfo_row>\n";
    Out << "</hvfo_table>\n";
    Context.Output(Out);
}

// The group that tells the formatted document the section's names for its table of contents and running
// footers. The section's own "tocname" is not used here.
void WriteSectionBlockGroupOpening(HVXTR_RuleContext& Context, const SectionHeading& Heading)
{
    // A section without the "toc" attribute counts as included.
    const bool InTableOfContents = Context.GetCurrentNode()->GetAttributeValueAsBool("toc", true);
    HVStringStream Out;
    // The group's id is the anchor, which is where the links of the contents entries lead. The
    // title stands in single-quoted attributes here, so it relies on the escaping done in
    // MakeHeading.
    Out << "<hvfo_blockgroup id='" << Heading.Anchor << "'" << (InTableOfContents ? " toc='true'" : "")
        << " tocname='" << Heading.Title << "' sectionname='" << Heading.Title << "' sectiontypename='"
        << Heading.TypeName << "' sectionnumber='" << Heading.Number << "'>\n";
    Context.Output(Out);
}

// What an internal reference to the section shows: its type name and number when it has them, and its title.
void RegisterSectionReference(HVXTR_RuleContext& Context, const SectionHeading& Heading)
{
    const HVString Id = HVRPT_GetAttribute(*Context.GetCurrentNode(), "id");
    // Without an id no reference can name the section, so there is nothing to register.
    if (Id.IsNull())
        return;
    HVString Text = "<hvfo_flowgroup font_italic='true'>";
    if (Heading.TypeName.IsNotNull() and Heading.Number.IsNotNull())
        Text += Heading.TypeName + " " + Heading.Number + ", ";
    Text += Heading.Title + "</hvfo_flowgroup>";
    // The key is the unescaped id, because the fixup looks it up in that form. The text is
    // finished markup, for example "Chapter 2, " and the title in italics.
    GetState(Context).SetReferenceText(Id, Text);
}

// Two names from the heading are used: the anchor for the hyperlink of the whole entry, and the
// page id for the page number on the right.
void AppendChapterContentsEntry(HVXTR_RuleContext& Context, const SectionHeading& Heading)
{
    HVStringStream Out;
    Out << "<hvfo_table block_keep_together='true' block_space_before='36 pt' font_family='sansserif'"
           " font_height='18 pt' font_weight='bold' cell_left_margin='0.25 in' cell_right_margin='0.25 in'"
           " cell_bottom_border_thickness='1 mm' cell_border_color='gray'"
        << " link_target='#" << Heading.Anchor << "' " << HVRPT_HyperlinkColorAttribute << ">\n";
    Out << "<hvfo_row vertical_justification='bottom'>\n";
    Out << "<hvfo_flowcell width='above auto'>" << Heading.TypeName << " " << Heading.Number << "<hvfo_linebreak/>"
        << Heading.Title << "</hvfo_flowcell>\n";
    // Page numbers are not known during the transform, so the entry holds a reference to the page
    // id that the heading paragraph or table carries.
    Out << "<hvfo_flowcell width='1 in' justification='right'><hvfo_pageref target='" << Heading.PageId
        << "'/></hvfo_flowcell>\n";
    Out << "</hvfo_row>\n";
    Out << "</hvfo_table>\n";
    GetState(Context).AppendContentsText(Out);
}

// Entries of sections at levels 2 and 3, indented under their chapter's; the number is not part of the entry.
void AppendSectionContentsEntry(HVXTR_RuleContext& Context, const SectionHeading& Heading, long Level)
{
    const bool SecondLevel = Level == 2;
    // Level 2 is indented by 0.5 in and level 3 by 0.75 in. The caller passes no other level, so
    // each choice below that is not for level 2 is for level 3.
    const double Indent = (Level - 1) * 0.25 + 0.25;
    HVStringStream Out;
    Out << "<hvfo_table local_block_left_indent='" << Indent << " in' local_block_right_indent='0.25 in'"
        << " block_keep_together='true' block_space_before='" << (SecondLevel ? 6 : 2)
        << " pt' block_space_after='0 pt' line_first_indent='0 in' line_subsequent_indent='0.25 in'"
        << " font_family='sansserif' font_height='" << (SecondLevel ? 12 : 10) << " pt' font_weight='"
        << (SecondLevel ? "bold" : "normal") << "' cell_margin='0 in' link_target='#" << Heading.Anchor << "' "
        << HVRPT_HyperlinkColorAttribute << ">\n";
    Out << "<hvfo_row vertical_justification='bottom'>\n";
    Out << "<hvfo_flowcell width='above auto' font_italic='" << (SecondLevel ? "false" : "true") << "'>"
        << Heading.Title << "</hvfo_flowcell>\n";
    Out << "<hvfo_flowcell width='1 in' justification='right'><hvfo_pageref target='" << Heading.PageId
        << "'/></hvfo_flowcell>\n";
    Out << "</hvfo_row>\n";
    Out << "</hvfo_table>\n";
    GetState(Context).AppendContentsText(Out);
}

// The level selects the look: 2 is larger and bold, 3 is bold italic at the surrounding size, and
// any other level is italic without a change of size or weight.
void WriteSectionHeadingParagraph(HVXTR_RuleContext& Context, const SectionHeading& Heading, long Level)
{
    HVStringStream Out;
    Out << "<hvfo_para block_keep_together='true' block_break_after='never' font_family='sansserif'"
        << PageIdAttribute(Heading.PageId);
    if (Level == 2)
        Out << " block_space_before='+ 24 pt' font_height='+ 6 pt' font_weight='bold'";
    else if (Level == 3)
        Out << " block_space_before='+ 18 pt' block_space_after='0 pt' font_height='+ 0 pt' font_weight='bold'"
               " font_italic='true'";
    else
        Out << " block_space_before='+ 12 pt' block_space_after='0 pt' font_italic='true'";
    Out << ">\n";
    // Only the number precedes the title here; the type name "Section" goes into the group's
    // attributes and the reference text.
    if (Heading.Number.IsNotNull())
        Out << Heading.Number << ". ";
    Out << Heading.Title << "\n</hvfo_para>\n";
    Context.Output(Out);
}

// The callers write the title themselves, so passing it to the rules again would show it twice.
void ApplyRulesToChildrenExceptTitle(HVXTR_RuleContext& Context)
{
    HVRPT_AllChildrenExcept NotTitle("title");
    Context.ApplyRulesToChildrenIf(NotTitle.AsFunctor());
}

// The title, author, organization and image of the document on a page of their own.
void WriteTitleSection(HVXTR_RuleContext& Context)
{
    const HVXML_Node* Section = Context.GetCurrentNode();
    Context.Output("<hvfo_section>\n");
    Context.Output("<hvfo_blockstream>\n");
    Context.Output("<hvfo_para local_block_space_before='24 pt' block_keep_together='true' block_break_after='never'"
                   " justification='center' font_height='36 pt' font_weight='bold' font_family='sansserif'>");
    // Through the rules, so that comments in the title show when they are asked for.
    if (const HVXML_Node* Title = Section->FindChildElement("title"))
    {
        // Making the title the current node applies the rules to its content and not to the title
        // element. The section has to be restored afterwards, because the attributes below and the
        // rest of the document rule are read from the current node.
        Context.SetCurrentNode(Title);
        Context.ApplyRulesToChildren();
        Context.SetCurrentNode(Section);
    }
    Context.Output("</hvfo_para>\n");
    Context.Output("<hvfo_para  block_break_after='never'  local_block_space_before='1 in'> </hvfo_para>\n");
    // The author comes before the organization, and one that is absent leaves no empty paragraph.
    for (const char* AttributeName : {"author", "organization"})
    {
        const HVString Value = HVRPT_GetAttribute(*Section, AttributeName);
        if (Value.IsNull())
            continue;
        Context.Output("<hvfo_para justification='center' font_height='16 pt' font_weight='bold'"
                       " font_family='sansserif' block_keep_together='true' block_break_after='never'>" +
                       HVRPT_Escape(Value) + "</hvfo_para>\n");
    }
    const HVString Image = HVRPT_GetAttribute(*Section, "image");
    if (Image.IsNotNull())
        Context.Output("<hvfo_para block_break_after='never' local_block_space_before='1 in' justification='center'>"
                       "<hvfo_img src='" + HVRPT_Escape(Image) + "'/></hvfo_para>\n");
    Context.Output("<hvfo_para local_block_space_after='2 in'> </hvfo_para>\n");
    Context.Output("</hvfo_blockstream>\n");
    Context.Output("</hvfo_section>\n");
}

// A section numbered in Roman numerals whose entries are filled in after the walk, when every chapter and
// section has added its own.
void WriteContentsSection(HVXTR_RuleContext& Context)
{
    const char* Title = "Table of Contents";
    Context.Output("<hvfo_section page_number_format='page_number_format_i'>\n");
    HVRPT_WritePageFooters(Context, Title, Title);
    Context.Output("<hvfo_blockstream>\n");
    // The type name, number and page id stay empty, so the heading is the bare title and no
    // contents entry can point to it.
    SectionHeading Heading;
    Heading.Title = Title;
    WriteChapterHeadingParagraph(Context, Heading);
    // Marks the place in the output where the entries will stand. They cannot be written now,
    // because the chapters are transformed after this section.
    Context.AddFixup(std::make_unique<HVXTR_RuleContext_Fixup_StringReference>(srTableOfContents));
    Context.Output("</hvfo_blockstream>\n");
    Context.Output("</hvfo_section>\n");
}

} // namespace

// ---- Root --------------------------------------------------------------------------------------------------

bool HVRPT_Rule_Root::Matches(const HVXTR_RuleContext& Context) const
{
    // The root node is not an element, so it is recognised by its kind and not by a name as the
    // other rules do.
    return Context.GetCurrentNode()->GetKind() == nkRoot;
}

void HVRPT_Rule_Root::Apply(HVXTR_RuleContext& Context)
{
    Context.Output("<?xml version='1.0'?>\n\n");
    Context.Output("<hvfo_document>\n");
    Context.ApplyRulesToChildren();
    Context.Output("</hvfo_document>\n");
}

// ---- Document --------------------------------------------------------------------------------------------------

void HVRPT_Rule_DocumentSection::Apply(HVXTR_RuleContext& Context)
{
    HVRPT_StandardOptions& State = GetState(Context);
    const HVRPT_FormattingStylesheetOptions& Options = GetOptions(Context);
    const HVXML_Node& Section = *Context.GetCurrentNode();
    // Must come before any chapter is transformed, and is matched by LeaveSection at the end.
    State.EnterDocumentSection();

    if (Options.GetSeparateTitlePage())
        WriteTitleSection(Context);
    if (Options.GetTableOfContents())
        WriteContentsSection(Context);

    Context.Output("<hvfo_section page_number_format='page_number_format_1'>\n");
    // Even pages show the type name and number of the chapter, odd pages its name. Both are
    // fields, so one pair of texts serves all chapters.
    HVRPT_WritePageFooters(Context,
                           "<hvfo_field name='ChapterTypeName'/> <hvfo_field name='ChapterNumber'/>",
                           "<hvfo_field name='ChapterName'/>");
    Context.Output("<hvfo_blockstream>\n");
    Context.Output("<hvfo_blockgroup");
    Context.OutputAttribute("id");
    Context.OutputAttribute("tocname");
    Context.Output(">\n");

    // Needed even when the title has a page of its own, because the reference text below uses it.
    const HVString Title = HVRPT_GetEscapedTitle(Section);
    if (not Options.GetSeparateTitlePage())
        Context.Output("<hvfo_para block_keep_together='true' block_break_after='never' font_family='sansserif'"
                       " block_space_before='+ 12 pt' block_space_after='36 pt' font_height='+ 12 pt'"
                       " font_weight='bold' justification='center'>\n" +
                       Title + "\n</hvfo_para>\n");
    // The group carries the id whether or not the title stands on a page of its own, so a reference to the
    // document finds it either way.
    const HVString Id = HVRPT_GetAttribute(Section, "id");
    if (Id.IsNotNull())
        State.SetReferenceText(Id, "<hvfo_flowgroup font_italic='true'>" + Title + "</hvfo_flowgroup>");

    ApplyRulesToChildrenExceptTitle(Context);

    Context.Output("</hvfo_blockgroup>\n");
    Context.Output("</hvfo_blockstream>\n");
    Context.Output("</hvfo_section>\n");
    State.LeaveSection();
}

// ---- Chapters --------------------------------------------------------------------------------------------------

void HVRPT_Rule_ChapterSection::Apply(HVXTR_RuleContext& Context)
{
    HVRPT_StandardOptions& State = GetState(Context);
    const HVRPT_FormattingStylesheetOptions& Options = GetOptions(Context);
    const long ChapterType = HVRPT_ReadChapterType(*Context.GetCurrentNode());
    // Entering the chapter comes first, so that the number text read for the heading belongs to
    // this chapter.
    State.EnterChapter(ChapterType);

    const SectionHeading Heading =
        MakeHeading(Context, HVRPT_GetChapterTypeName(ChapterType), State.GetChapterNumberText());
    // Added before the children are transformed, so the chapter's entry stands ahead of those of
    // its sections.
    if (Options.GetTableOfContents())
        AppendChapterContentsEntry(Context, Heading);
    WriteSectionBlockGroupOpening(Context, Heading);
    switch (Options.GetChapterHeadingStyle())
    {
    case chsParagraph: WriteChapterHeadingParagraph(Context, Heading); break;
    case chsTable: WriteChapterHeadingTable(Context, Heading); break;
    // An unknown style falls back to the paragraph, which can do without a type name and number.
    default:
        HVAssertText(false, "false");
        WriteChapterHeadingParagraph(Context, Heading);
        break;
    }
    ApplyRulesToChildrenExceptTitle(Context);
    Context.Output("</hvfo_blockgroup>\n");
    // Registering after the children is early enough, since references are resolved after the
    // walk.
    RegisterSectionReference(Context, Heading);
    State.LeaveSection();
}

// ---- Sections below chapters -----------------------------------------------------------------------------------

void HVRPT_Rule_OtherSections::Apply(HVXTR_RuleContext& Context)
{
    HVRPT_StandardOptions& State = GetState(Context);
    // The level follows the section's depth in the document: the document element is at level 0.
    const long Level = Context.GetCurrentNode()->CountNumberOfAncestors() - 1;
    State.EnterSection(Level);

    const SectionHeading Heading = MakeHeading(Context, "Section", State.GetSectionNumberText());
    // Sections at level 4 and deeper get a heading but no contents entry.
    if (GetOptions(Context).GetTableOfContents() and (Level == 2 or Level == 3))
        AppendSectionContentsEntry(Context, Heading, Level);
    WriteSectionBlockGroupOpening(Context, Heading);
    WriteSectionHeadingParagraph(Context, Heading, Level);
    ApplyRulesToChildrenExceptTitle(Context);
    Context.Output("</hvfo_blockgroup>\n");
    RegisterSectionReference(Context, Heading);
    // Matches EnterSection above, so that the next sibling starts from the state of the enclosing
    // level.
    State.LeaveSection();
}
