/*
 * Checks how inline elements of a report, such as emphasis, links, references and images, turn
 * into formatting markup. Most of the work goes through TransformFlow, which puts a fragment into
 * a paragraph, transforms it and strips the paragraph again, so the expected strings show the
 * inline part alone. Comparisons are exact, including odd blanks before or after attributes.
 * Images outside a paragraph go through TransformFragment directly, because there the paragraph is
 * part of the result.
 */
#include "tests/documents/ReportTestSupport.h"

namespace {

// The output of Flow inside a paragraph, without the paragraph.
std::string TransformFlow(const std::string& Flow)
{
    const std::string Output = TransformFragment("<para>" + Flow + "</para>");
    const std::string Start = "<hvfo_para>\n";
    const std::string End = "\n</hvfo_para>\n";
    // This check does not end the function, so a result without the expected start is reported
    // with its full text and the code goes on.
    EXPECT_EQ(0u, Output.find(Start)) << Output;
    // Without this test a short output would make the unsigned subtraction below wrap around to a
    // huge length.
    if (Output.size() < Start.size() + End.size())
        return Output;
    // Cuts 12 characters in front and 14 behind: for a paragraph holding only "b" the output has
    // 27 characters, and one remains.
    return Output.substr(Start.size(), Output.size() - Start.size() - End.size());
}

} // namespace

TEST(HVRPT_InlineRules, FlowElementsBecomeStyledFlowGroups)
{
    // An id on the source element is carried over as the last attribute of its group. The entity
    // in the last case expands to a superscript around a symbol, so it yields two nested elements.
    const struct
    {
        const char* Report;
        const char* Expected;
    } Cases[] = {
        {"<bold>b</bold>", "<hvfo_flowgroup font_weight='bold'>b</hvfo_flowgroup>"},
        {"<italic>i</italic>", "<hvfo_flowgroup font_italic='true'>i</hvfo_flowgroup>"},
        {"<underline>u</underline>", "<hvfo_flowgroup font_underline='true'>u</hvfo_flowgroup>"},
        {"<superscript>2</superscript>",
         "<hvfo_flowgroup line_vertical_alignment='superscript' font_height='67 %'>2</hvfo_flowgroup>"},
        {"<subscript>x</subscript>",
         "<hvfo_flowgroup line_vertical_alignment='subscript' font_height='67 %'>x</hvfo_flowgroup>"},
        {"<menutext id='m'>F<menushortcut>i</menushortcut>le</menutext>",
         "<hvfo_flowgroup font_family='sansserif' font_height='- 2 pt' id='m'>F"
         "<hvfo_flowgroup font_underline='true'>i</hvfo_flowgroup>le</hvfo_flowgroup>"},
        {"<keytext>F1</keytext>", "<hvfo_flowgroup font_family='sansserif' font_height='- 2 pt'>F1</hvfo_flowgroup>"},
        {"<termtext id='t'>flux</termtext>", "<hvfo_flowgroup font_italic='true' id='t'>flux</hvfo_flowgroup>"},
        {"<filetext>a&amp;b.txt</filetext>", "<hvfo_flowgroup font_family='monospace'>a&amp;b.txt</hvfo_flowgroup>"},
        {"<commandinput>dir</commandinput>",
         "<hvfo_flowgroup font_height='- 2 pt' font_family='monospace' font_weight='bold' >dir</hvfo_flowgroup>"},
        {"<commandprompt>C:\\&gt;</commandprompt>",
         "<hvfo_flowgroup font_height='- 2 pt' font_family='monospace' text_color='dark gray' >C:\\&gt;"
         "</hvfo_flowgroup>"},
        {"<commandoutput>ok</commandoutput>",
         "<hvfo_flowgroup font_height='- 2 pt' font_family='monospace' >ok</hvfo_flowgroup>"},
        {"<commandparam>dir</commandparam>",
         "<hvfo_flowgroup font_height='- 2 pt' font_family='monospace' font_italic='true' font_weight='bold' >dir"
         "</hvfo_flowgroup>"},
        {"a<linebreak/>b", "a<hvfo_linebreak/>b"},
        {"<symbol name='lalpha'/>&tm;", "<hvfo_symbol  name='lalpha'/><hvfo_flowgroup"
                                        " line_vertical_alignment='superscript' font_height='67 %'>"
                                        "<hvfo_symbol  name='tm'/></hvfo_flowgroup>"},
    };
    // The fragment is added to the message, since the line number is the same for all cases.
    for (const auto& Case : Cases)
        EXPECT_EQ(Case.Expected, TransformFlow(Case.Report)) << Case.Report;
}

TEST(HVRPT_InlineRules, LinksTargetTheirTargetOrTheirOwnText)
{
    // An explicit target wins over the text. Without one the link uses its own text, gathered
    // through nested elements, so the bold part goes into the address without its markup. An empty
    // target counts as none, and the text is escaped for use in an attribute.
    const struct
    {
        const char* Report;
        const char* Expected;
    } Cases[] = {
        {"<link target='http://a.b/?x=1&amp;y=2' id='l'>site</link>",
         "<hvfo_flowgroup  link_target = 'http://a.b/?x=1&amp;y=2' hyperlink_text_color='blue' id='l'>site"
         "</hvfo_flowgroup>"},
        {"<link>http://www.<bold>example</bold>.com</link>",
         "<hvfo_flowgroup  link_target = 'http://www.example.com' hyperlink_text_color='blue'>http://www."
         "<hvfo_flowgroup font_weight='bold'>example</hvfo_flowgroup>.com</hvfo_flowgroup>"},
        {"<link target=''>it's</link>",
         "<hvfo_flowgroup  link_target = 'it&apos;s' hyperlink_text_color='blue'>it&apos;s</hvfo_flowgroup>"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Case.Expected, TransformFlow(Case.Report)) << Case.Report;
}

TEST(HVRPT_InlineRules, ReferencesWithAlternateTextNeedNoTarget)
{
    DebugLogCapture Log;
    // The alternate text is written with a blank on either side. Together with the blanks already
    // in the paragraph this gives two in front and two behind.
    EXPECT_EQ("see  the &quot;end&quot;  now", TransformFlow("see <iref target='x' alt='the \"end\"'/> now"));
    EXPECT_EQ(std::string::npos, Log.Finish().find("Id not found"));
}

TEST(HVRPT_InlineRules, ImagesStandInTheirParagraphOrBecomeOne)
{
    // The source lists the attributes in reverse, so this shows that the output order is fixed and
    // does not follow the report.
    EXPECT_EQ("<hvfo_img  src='a b.bmp' resample='true' width='1 in' min_width='2' max_width='3' height='4'"
              " min_height='5' max_height='6' id='i'/>",
              TransformFlow("<img id='i' max_height='6' min_height='5' height='4' max_width='3' min_width='2'"
                            " width='1 in' resample='true' src='a b.bmp'/>"));
    EXPECT_EQ("<hvfo_picture  name='chart' width='5 cm'/>", TransformFlow("<picture width='5 cm' name='chart'/>"));
    // Directly in an exhibit the image gets a paragraph of its own, inside a centred group.
    EXPECT_EQ("\n<hvfo_blockgroup block_justification='center'>\n<hvfo_para><hvfo_img  src='a.bmp'/></hvfo_para>"
              "</hvfo_blockgroup>\n",
              TransformFragment("<exhibit><img src='a.bmp'/></exhibit>"));
    // A caption wraps its picture in the same way; the search leaves the markup around that
    // paragraph open.
    EXPECT_NE(std::string::npos, TransformFragment("<caption type='figure'><picture name='p'/></caption>")
                                     .find("\n<hvfo_para><hvfo_picture  name='p'/></hvfo_para>\n"));
}
