/*
 * Checks how report tables become formatted tables, above all how column headers pass their
 * justification to the cells below. TransformFragment puts each table in a section titled "T" and
 * strips the output of that section, so the expected text is the table alone. One test has headers
 * with text, the other has empty ones.
 */
#include "tests/documents/ReportTestSupport.h"

namespace {

// The row centres its header cells, so they carry no justification of their own, whatever their
// horzjust says.
const std::string HeaderRow = "<hvfo_row background_color='#F0F0F0' font_weight='bold'"
                              " cell_bottom_border_thickness='2 pt' cell_bottom_border_color='black'"
                              " justification='center'>\n";

} // namespace

// A cell takes its justification from the header at the same position: left stays left, decimal
// becomes right, and a header without horzjust gives center. The cell's attributes come out as
// width, max_height, id although the input has them in the reverse order.
TEST(HVRPT_TableRules, TablesWriteAHeaderRowAndJustifyCellsByTheirColumn)
{
    EXPECT_EQ("<hvfo_table id='t'>\n" + HeaderRow +
                  "<hvfo_flowcell>Name &amp; kind</hvfo_flowcell>\n<hvfo_flowcell>Cost</hvfo_flowcell>\n"
                  "<hvfo_flowcell>Rate</hvfo_flowcell>\n</hvfo_row>\n"
                  "<hvfo_row id='r'>\n"
                  "<hvfo_flowcell justification='left' width='2 in' max_height='1 in' id='c'>\nFan</hvfo_flowcell>\n"
                  "<hvfo_flowcell justification='right'>\n1.5</hvfo_flowcell>\n"
                  "<hvfo_flowcell justification='center'>\n<hvfo_flowgroup font_weight='bold'>3</hvfo_flowgroup>"
                  "</hvfo_flowcell>\n"
                  "</hvfo_row>\n"
                  "\n</hvfo_table>\n",
              TransformFragment("<table id='t'><tableheader>"
                                "<tablecolumnheader horzjust='left'>Name &amp; kind</tablecolumnheader>"
                                "<tablecolumnheader horzjust='decimal'>Cost</tablecolumnheader>"
                                "<tablecolumnheader>Rate</tablecolumnheader></tableheader>"
                                "<tablerow id='r'><tablecell id='c' max_height='1 in' width='2 in'>Fan</tablecell>"
                                "<tablecell>1.5</tablecell><tablecell><bold>3</bold></tablecell></tablerow>"
                                "</table>"));
}

// Both headers are empty, so the header row is left out, yet their horzjust values still apply.
// Positions are counted anew in each row: d is the first cell of the second row and is justified
// right, as a is.
TEST(HVRPT_TableRules, EmptyHeadersWriteNoRowButStillJustify)
{
    EXPECT_EQ("<hvfo_table>\n"
              "<hvfo_row>\n<hvfo_flowcell justification='right'>\na</hvfo_flowcell>\n"
              "<hvfo_flowcell justification='left'>\nb</hvfo_flowcell>\n"
              // A cell beyond the headers has no column justification.
              "<hvfo_flowcell>\nc</hvfo_flowcell>\n</hvfo_row>\n"
              "<hvfo_row>\n<hvfo_flowcell justification='right'>\nd</hvfo_flowcell>\n</hvfo_row>\n"
              "\n</hvfo_table>\n",
              TransformFragment("<table><tableheader><tablecolumnheader horzjust='right'/>"
                                "<tablecolumnheader horzjust='left'></tablecolumnheader></tableheader>"
                                "<tablerow><tablecell>a</tablecell><tablecell>b</tablecell><tablecell>c</tablecell>"
                                "</tablerow><tablerow><tablecell>d</tablecell></tablerow></table>"));
}
