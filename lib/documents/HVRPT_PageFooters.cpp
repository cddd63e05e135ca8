/*
 * Writes the markup that puts a footer on even and odd pages, if the options ask for it. The
 * public function builds both page blocks in one string stream and hands it to the rule context in
 * a single output. Each block is a one-row table in the bottom margin, and its two cells swap
 * places between the page kinds.
 */
#include "lib/documents/HVRPT_PageFooters.h"

#include "lib/core/HV_StringStream.h"
#include "lib/documents/HVRPT_FormattingStylesheetOptions.h"

namespace {

// Text goes out as it is, because callers pass markup such as field elements; plain text has to be
// escaped before it gets here.
void WriteTextCell(HVTextStreamFormatter& Out, const char* Justification, const HVString& Text)
{
    Out << "                <hvfo_flowcell min_width='min' max_width='max' justification='" << Justification
        << "'>" << NewLine;
    Out << "                    " << Text << NewLine;
    Out << "                </hvfo_flowcell>" << NewLine;
}

void WritePageNumberCell(HVTextStreamFormatter& Out, const char* Justification)
{
    // Justification serves both as a value and as part of an attribute name: "left" gives
    // cell_left_margin and "right" gives cell_right_margin. Another word, such as "center", would
    // not name a side.
    Out << "                <hvfo_flowcell font_weight='bold' width='0.5 in' justification='" << Justification
        << "'  cell_" << Justification << "_margin='0.125 in'>" << NewLine;
    Out << "                    <hvfo_field name='Page'/>" << NewLine;
    Out << "                </hvfo_flowcell>" << NewLine;
}

// The frames of one page kind. The page number stands at the outer edge: left on even pages, right on odd ones.
void WritePageBlock(HVTextStreamFormatter& Out, bool EvenPage, const HVString& Text)
{
    const char* Kind = EvenPage ? "even" : "odd";
    const char* Justification = EvenPage ? "left" : "right";
    Out << "   <hvfo_" << Kind << "page>" << NewLine;
    Out << "      <hvfo_frame location='bottommargin'>" << NewLine;
    Out << "         <hvfo_blockstream>" << NewLine;
    Out << "            <hvfo_table local_block_space_before='0.25 in' local_block_space_after='0 in'>" << NewLine;
    Out << "            <hvfo_row vertical_justification='top' " << NewLine;
    Out << "                      font_family='sansserif'" << NewLine;
    Out << "                      cell_left_margin='0 in' cell_right_margin= '0 in' cell_bottom_margin='0 in'"
        << NewLine;
    Out << "                      cell_top_border_thickness='0.1 mm' cell_border_color='black'>" << NewLine;
    // The order of the cells decides the side: number then text on even pages, text then number on
    // odd ones.
    if (EvenPage)
    {
        WritePageNumberCell(Out, Justification);
        WriteTextCell(Out, Justification, Text);
    }
    else
    {
        WriteTextCell(Out, Justification, Text);
        WritePageNumberCell(Out, Justification);
    }
    Out << "            </hvfo_row>" << NewLine;
    Out << "            </hvfo_table>" << NewLine;
    Out << "         </hvfo_blockstream>" << NewLine;
    Out << "      </hvfo_frame>" << NewLine;
    Out << "   </hvfo_" << Kind << "page>" << NewLine;
}

} // namespace

void HVRPT_WritePageFooters(HVXTR_RuleContext& Context, const HVString& EvenPageText, const HVString& OddPageText)
{
    // The options have to be in the context's additional info before this runs.
    if (not Context.FindAdditionalInfo<HVRPT_FormattingStylesheetOptions>()->GetPageHeadersAndFooters())
        return;
    HVStringStream Out;
    Out << "<hvfo_pagesequencegenerator>" << NewLine;
    WritePageBlock(Out, true, EvenPageText);
    WritePageBlock(Out, false, OddPageText);
    Out << "</hvfo_pagesequencegenerator>" << NewLine;
    Context.Output(Out);
}
