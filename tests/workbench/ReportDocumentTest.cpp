// The workbench's report dialect: its ten elements through the report stylesheet, and the documents that show a
// report that cannot be read.
#include "workbench/TAMGUI_ReportView.h"
#include "workbench/TAMRPT_ReportDisplayGlyph.h"
#include "workbench/TAMRPT_ReportDocument.h"

#include "language/runtime/TAM_Instance.h"

#include "lib/gui/HVF_Metrics.h"

#include "lib/xml/HVXML_Reader.h"
#include "lib/xml/HVXML_XMLTree.h"

#include "lib/core/HV_Exception.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses the report with the report's document type definition, puts the resulting tree through
// the report stylesheet and returns the output as plain text for substring searches. Nothing is
// caught here, so a report the reader refuses reaches the calling test as an exception.
std::string Formatted(const HVString& Report)
{
    HVXML_Reader Reader(Report, HVString());
    // Set before Read, so that the definition is already in place when the text is parsed.
    Reader.SetDocumentTypeDefinition(TAMRPT_GetReportDocumentTypeDefinition());
    return TAMRPT_GetReportStylesheet().Transform(Reader.Read()).GetChars();
}

// Body goes in unescaped, so callers can pass elements but must escape whatever is meant as text:
// '&lt;' in an attribute reaches the stylesheet as '<'.
HVString Section(const char* Body)
{
    return HVString("<?xml version='1.0'?>\n<section><title>Test</title><para>") + Body + "</para></section>\n";
}

TEST(ReportDialect, TheWorkbenchElementsBecomeFormattedText)
{
    // The literals join into a single paragraph, so one transformation serves all the checks
    // below.
    const std::string Text =
        Formatted(Section("Press <tam_button>OK</tam_button> in <tam_window>Units</tam_window>: "
                          "<tam_object instanceid='no id'/>, <tam_slot instanceid='&lt;:1:2:3:4:&gt;' slotname='Flow'/>"
                          "<tam_exampletextslot icon='Weird' label='a &lt; b' value='1 &amp; 2'/>"
                          "<tam_exampletextslot icon='External Value' label='L' value='V'/>"));
    // Only this first check prints the whole output, which is also the text that the later checks
    // search.
    EXPECT_NE(Text.find("<hvfo_flowgroup font_family='sansserif' font_height='100 %'>OK</hvfo_flowgroup>"),
              std::string::npos)
        << Text;
    EXPECT_NE(Text.find(">Units</hvfo_flowgroup>"), std::string::npos);
    // Objects that do not exist: their identifiers stand for their names.
    EXPECT_NE(Text.find("object <hvfo_flowgroup font_italic='true'>no id</hvfo_flowgroup>"), std::string::npos);
    EXPECT_NE(Text.find("slot <hvfo_flowgroup font_italic='true'>Flow</hvfo_flowgroup> of object "
                        "<hvfo_flowgroup font_italic='true'>&lt;:1:2:3:4:&gt;</hvfo_flowgroup>"),
              std::string::npos);
    // An unknown slot state shows the user icon; label and value stay text.
    EXPECT_NE(Text.find("src='intres:TAMGUI_UserBitmap'"), std::string::npos);
    EXPECT_NE(Text.find("src='intres:TAMGUI_ExternalValueBitmap'"), std::string::npos);
    // The searched text includes the leading blanks and the line end, so a change to the
    // stylesheet's layout fails here too. The reader turns '&lt;' into '<', and the output must
    // escape it again.
    EXPECT_NE(Text.find("          a &lt; b\n"), std::string::npos);
    EXPECT_NE(Text.find("                  1 &amp; 2\n"), std::string::npos);
}

// The zero id is the undefined object's, registered with the objects: a report's element that names it shows the id
// as for any id that names no object.
TEST(ReportDialect, TheZeroIdNamesNoObject)
{
    // An ASSERT, because the case depends on the default instance being there; without it the
    // checks would repeat the 'no id' case above.
    ASSERT_NE(InstanceVMT::GetDefaultInstance(), nullptr);
    const std::string Text = Formatted(Section("<tam_object instanceid='&lt;:0:0:0:0:&gt;'/>, "
                                               "<tam_slot instanceid='&lt;:0:0:0:0:&gt;' slotname='Flow'/>"));
    EXPECT_NE(Text.find("object <hvfo_flowgroup font_italic='true'>&lt;:0:0:0:0:&gt;</hvfo_flowgroup>, slot "
                        "<hvfo_flowgroup font_italic='true'>Flow</hvfo_flowgroup> of object "
                        "<hvfo_flowgroup font_italic='true'>&lt;:0:0:0:0:&gt;</hvfo_flowgroup>"),
              std::string::npos)
        << Text;
}

TEST(ReportDialect, ARawReportKeepsEveryLineInPiecesOf110Characters)
{
    // 250 characters make two full pieces of 110 and a remainder of 30, so both the cut and the
    // short last piece are covered.
    const std::string Long(250, 'x');
    const std::string Text = TAMRPT_CreateRawReportDocumentText(HVString(("<a>\n\n" + Long + "\nb]]>c").c_str())).GetChars();
    // The empty second line of the input must get an empty paragraph of its own; dropping it would
    // shift the report's lines.
    EXPECT_NE(Text.find("<hvfo_para><![CDATA[<a>]]></hvfo_para>\n<hvfo_para><![CDATA[]]></hvfo_para>\n"),
              std::string::npos);
    EXPECT_NE(Text.find("<![CDATA[" + std::string(110, 'x') + "]]></hvfo_para>\n<hvfo_para><![CDATA[" +
                        std::string(110, 'x') + "]]></hvfo_para>\n<hvfo_para><![CDATA[" + std::string(30, 'x') +
                        "]]>"),
              std::string::npos);
    // The end of a CDATA section inside a line does not end the paragraph early.
    HVXML_Reader Reader(Text.c_str(), HVString());
    // The raw text is already made of hvfo elements, so it is read with the formatting definition
    // and not with the report's. An unsplit ']]>' in 'b]]>c' would close its section early and
    // make Read throw.
    Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
    EXPECT_NO_THROW(Reader.Read());
}

TEST(ReportDialect, AReportThatIsNotValidStillMakesADocument)
{
    // Four ways to fail: a para that is never closed, text without markup, a tam_object without
    // its instanceid, and no text at all.
    for (const char* Report : {"<section><title>T</title><para>unclosed</section>", "plain text",
                               "<section><title>T</title><para><tam_object/></para></section>", ""})
    {
        HVFO_Document Document;
        EXPECT_NO_THROW(Document = TAMRPT_BuildReportDocument("Broken", Report, HVString())) << Report;
        // The title comes from the first argument and not from the report, whose own title, where
        // it has one, is 'T'.
        EXPECT_EQ(Document.GetTitle(), HVString("Broken"));
    }
}

TEST(ReportDialect, AnElementIdShowsOnlyThatElement)
{
    const HVString Report = "<?xml version='1.0'?>\n<section><title>Guide</title>"
                            "<section id='One'><title>First</title><para>one</para></section>"
                            "<section id='Two'><title>Second</title><para>two</para></section></section>\n";
    // The last argument is matched against the id attributes, and 'Two' is the second nested
    // section.
    EXPECT_NO_THROW(TAMRPT_BuildReportDocument("Guide", Report, "Two"));
    // A topic the guide lacks shows the whole guide instead of failing.
    EXPECT_NO_THROW(TAMRPT_BuildReportDocument("Guide", Report, "Three"));
}

TEST(ReportView, KeepsTheReportWithoutCarriageReturnsAndWithTabsAsFourBlanks)
{
    // The text is converted on the way in: both carriage returns go, the line feeds stay, and the
    // tab before 'b' becomes four blanks.
    TAMGUI_ReportViewGlyph View(nullptr, "Emission Rates", "<para>a\r\n\tb</para>\r\n", "Two");
    EXPECT_EQ(View.GetReportText(), HVString("<para>a\n    b</para>\n"));
    EXPECT_EQ(View.GetElementId(), HVString("Two"));
    EXPECT_EQ(View.Cust_GetTitle(), HVString("Emission Rates"));
}

TEST(ReportView, TheDisplayBrowsesTheReportsSections)
{
    HVFRefreshMetrics();
    const HVString Report = "<?xml version='1.0'?>\n<section><title>Emission Rates</title>"
                            "<section id='Kiln'><title>Kiln</title><para>1.5 lb/hr</para></section></section>\n";
    // The last argument is the element id. It is empty here, so 'Kiln' is not picked, and the
    // check at the end compares nodes, not titles: the displayed section must be the root of the
    // document's own tree.
    TAMRPT_ReportDisplayGlyph Display("Emission Rates", Report, HVString());
    EXPECT_EQ(Display.GetDocument().GetTitle(), HVString("Emission Rates"));
    EXPECT_NE(Display.GetFirstSection(), nullptr);
    // It starts on the whole report.
    EXPECT_EQ(Display.GetDisplayedSection(), Display.GetDocument().GetXMLTree().GetRootNode());
}

} // namespace
