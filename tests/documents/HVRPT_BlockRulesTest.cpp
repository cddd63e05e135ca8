/*
 * Pins the markup that the block elements of a report turn into: paragraphs, preformatted text,
 * raw codes, exhibits, notes and captions. TransformFragment serves where a block can stand alone
 * with the default options; TransformReport takes a whole report with options, which caption
 * numbers need because they count within a chapter. Most comparisons cover the complete output, so
 * even a changed line break or attribute order fails them.
 */
#include "tests/documents/ReportTestSupport.h"

TEST(HVRPT_BlockRules, SimpleBlocks)
{
    // A paragraph puts line breaks around its text, while preformatted text follows its tag
    // directly, since a break added there would show. The exhibit's id goes to the centred group,
    // not to the paragraph inside it.
    const struct
    {
        const char* Report;
        const char* Expected;
    } Cases[] = {
        {"<para id='p'>a &amp; b</para>", "<hvfo_para id='p'>\na &amp; b\n</hvfo_para>\n"},
        {"<pre>if a &lt; b\n  go</pre>",
         "<hvfo_para font_family='monospace' font_height='10 pt' line_preformatted='true'>if a &lt; b\n  go"
         "</hvfo_para>\n"},
        // Raw codes pass unescaped: the markup in them becomes part of the formatted document.
        {"<hvfo_raw_codes>&lt;hvfo_para font_weight='bold'&gt;raw&lt;/hvfo_para&gt;</hvfo_raw_codes>",
         "<hvfo_para font_weight='bold'>raw</hvfo_para>"},
        {"<exhibit id='e'><pre>x</pre></exhibit>",
         "\n<hvfo_blockgroup block_justification='center' id='e'>\n"
         "<hvfo_para font_family='monospace' font_height='10 pt' line_preformatted='true'>x</hvfo_para>\n"
         "</hvfo_blockgroup>\n"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Case.Expected, TransformFragment(Case.Report)) << Case.Report;
}

TEST(HVRPT_BlockRules, NotesShowTheIconAndWordOfTheirType)
{
    // The icon width is part of the expectation: 12 mm for "note", 8 mm for the other types.
    const struct
    {
        const char* Type;
        const char* Word;
        const char* Icon;
        const char* Width;
    } Types[] = {{"note", "Note", "HVRPT_NoteIcon_Note", "12"},
                 {"tip", "Tip", "HVRPT_NoteIcon_Tip", "8"},
                 {"important", "Important", "HVRPT_NoteIcon_Important", "8"},
                 {"caution", "Caution", "HVRPT_NoteIcon_Caution", "8"},
                 {"warning", "Warning", "HVRPT_NoteIcon_Warning", "8"},
                 {"danger", "Danger", "HVRPT_NoteIcon_Danger", "8"},
                 {"error", "Error", "HVRPT_NoteIcon_Error", "8"}};
    for (const auto& Type : Types)
        EXPECT_EQ(std::string("<hvfo_para block_keep_together='true' block_break_after='never' justification='left'"
                              " font_weight='bold' font_italic='true'> <hvfo_img src='intres:") +
                      Type.Icon + "' width='" + Type.Width + " mm'/>\n" + Type.Word +
                      ":\n</hvfo_para>\n<hvfo_blockgroup block_left_indent='+ 0.4 in'>\n<hvfo_para>\nx\n</hvfo_para>\n"
                      "\n</hvfo_blockgroup>\n",
                  TransformFragment(std::string("<note type='") + Type.Type + "'><para>x</para></note>"))
            << Type.Type;

    // The dialect's default type is "note"; an id encloses the whole note in a group that carries it.
    const std::string WithId = TransformFragment("<note id='n'/>");
    EXPECT_EQ(0u, WithId.find("<hvfo_blockgroup id='n'><hvfo_para"));
    EXPECT_NE(std::string::npos, WithId.find("HVRPT_NoteIcon_Note' width='12 mm'/>\nNote:\n"));
    // The closing tag has 18 characters, so the last one followed by a line break must start 37
    // characters before the end. That leaves 18 characters after it, just enough for the outer
    // group's closing tag without a line break.
    EXPECT_EQ(WithId.size() - 2 * std::string("</hvfo_blockgroup>").size() - 1, WithId.rfind("</hvfo_blockgroup>\n"));
}

TEST(HVRPT_BlockRules, CaptionsWriteTheirTitleBelowTheFigure)
{
    // The title stands before the table here, yet must come out after it.
    const std::string Caption = "<caption type='table' id='c'><title>Costs &amp; rates</title><table><tableheader>"
                                "<tablecolumnheader>A</tablecolumnheader></tableheader></table></caption>";
    const std::string TableOutput = "<hvfo_table>\n<hvfo_row background_color='#F0F0F0' font_weight='bold'"
                                    " cell_bottom_border_thickness='2 pt' cell_bottom_border_color='black'"
                                    " justification='center'>\n<hvfo_flowcell>A</hvfo_flowcell>\n</hvfo_row>\n"
                                    "\n</hvfo_table>\n";
    EXPECT_EQ("\n<hvfo_blockgroup block_justification='center' id='c'>\n" + TableOutput +
                  "\n<hvfo_para font_height='- 2 pt' justification='center' block_keep_together='true'"
                  " block_break_before='never' font_weight='bold'>\nCosts &amp; rates\n</hvfo_para>\n"
                  "</hvfo_blockgroup>\n",
              TransformFragment(Caption));

    // Numbered captions carry a bold label in a normal-weight title.
    HVRPT_FormattingStylesheetOptions Numbered;
    // The outer section is the report itself and the inner one its first chapter, so the first
    // table there is labelled "Table 1.1".
    Numbered.SetNumberCaptions(true);
    const std::string Output =
        TransformReport("<section><title>T</title><section><title>C</title>" + Caption + "</section></section>",
                        Numbered);
    // Bold moves from the title paragraph to a group around the label alone; the rest matches the
    // unnumbered output.
    const std::string Expected = "\n<hvfo_blockgroup block_justification='center' id='c'>\n" + TableOutput +
                                 "\n<hvfo_para font_height='- 2 pt' justification='center' block_keep_together='true'"
                                 " block_break_before='never'>\n<hvfo_flowgroup font_weight='bold'>Table 1.1"
                                 "</hvfo_flowgroup> Costs &amp; rates\n</hvfo_para>\n</hvfo_blockgroup>\n";
    // The output also holds the document and chapter around the caption, hence a search instead of
    // a full comparison.
    EXPECT_NE(std::string::npos, Output.find(Expected)) << Output;

    // Without numbered captions no caption registers its id.
    EXPECT_NE(std::string::npos,
              TransformFragment(Caption + "<para><iref target='c'/></para>").find("[ERROR - Missing Id c]"));
}
