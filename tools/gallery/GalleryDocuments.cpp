/*
 * Shows a report in a browser glyph and lets buttons replace it, preview it or open a guide.
 * SampleReport turns generated report XML into a formatted document by parsing it, transforming it
 * and parsing the outcome. DocumentsPageGlyph keeps the browser on show in Browser: OpenReport
 * swaps it for a new one, and ShowPreview takes the document from whichever is there. The handlers
 * run inside GalleryRunAndTell, so a cancelled file query or an unreadable report ends as text on
 * the result line.
 */
#include "tools/gallery/GalleryDocuments.h"
#include "tools/gallery/GalleryOutcome.h"

#include "lib/framework/HVFOxHVF_DocumentBrowserGlyph.h"
#include "lib/framework/HVFOxHVF_PrintPreviewDialogBox.h"
#include "lib/framework/HVF_FileNameQueryDialogBox.h"
#include "lib/framework/HVF_HelpDialogBox.h"

#include "lib/documents/HVRPT_FormattingStylesheet.h"
#include "lib/documents/HVRPT_ReportDTD.h"
#include "lib/documents/HVRPT_ReportDocument.h"

#include "lib/xml/HVXML_Reader.h"

#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"

#include "lib/core/HV_StringStream.h"

#include <utility>
#include <vector>

namespace {

// Two readers with two document types: the first reads the report's own markup, the second the
// formatting markup that the stylesheet makes of it. The title is taken from the first tree, the
// content from the second.
HVFO_Document SampleReport()
{
    HVXML_Reader Reader(GallerySampleReportText(12), "the gallery's sample report");
    // Set before Read, so that the tree is read with this document type in force.
    Reader.SetDocumentTypeDefinition(HVRPT_GetReportDocumentTypeDefinition());
    const HVXML_Tree Report = Reader.Read();
    HVXML_Reader Formatted(HVRPT_CreateFormattingStylesheet(HVRPT_FormattingStylesheetOptions()).Transform(Report),
                           "the gallery's sample report");
    Formatted.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
    HVFO_Document Document;
    Document.SetTitle(HVRPT_GetReportTitle(Report));
    Document.SetXMLTree(Formatted.Read());
    return Document;
}

class DocumentsPageGlyph : public ColumnGlyph
{
public:
    DocumentsPageGlyph() : ColumnGlyph(HVFAlignStart)
    {
        SetSeparation(6);
        const GalleryButtons<DocumentsPageGlyph> Buttons = {
            {"&Open report...", &DocumentsPageGlyph::OpenReport},
            {"Print pre&view...", &DocumentsPageGlyph::ShowPreview},
            {"User's &guide...", &DocumentsPageGlyph::OpenGuide}};
        // The row comes back as a RowGlyph, which lets the result line be appended beside the
        // buttons.
        auto* Row = GalleryButtonRow(this, Buttons);
        Result = new StoredLabelGlyph("A sample report; links, the contents and the toolbar browse it.");
        Row->Append(Result);
        Append(new MarginGlyph(Row, HVFPoint(8, 4)));
        Browser = new HVFOxHVF_DocumentBrowserGlyph(SampleReport(), HVString());
        // The browser is the column's last child, so the Append in OpenReport puts a replacement
        // in the same place.
        Append(Browser);
    }

private:
    void Tell(const HVString& Text) { Result->SetText(Text); }
    // Has no return value for a cancel: an exception from Open passes through to the caller, which
    // must therefore run inside GalleryRunAndTell.
    HVFileName AskForFile(const char* Description, const char* Extensions)
    {
        HVFFileNameQueryDialogBox Files;
        Files.SetQueryType(HVFFileNameQueryDialogBox::qtOpen);
        Files.AddFilter(Description, Extensions, nullptr, true);
        Files.Open();
        return Files.GetFileName();
    }
    void OpenReport()
    {
        GalleryRunAndTell(Result, [&] {
            const HVFileName File = AskForFile("Report files", "yam, xml");
            // Built before the old browser is deleted. If the query, the reading or the
            // construction throws, the old report stays on show and Browser still points to it.
            auto* Opened = new HVFOxHVF_DocumentBrowserGlyph(
                HVRPT_ReadReportFile(File, HVRPT_FormattingStylesheetOptions()), HVString());
            DeleteChild(Browser);
            Browser = Opened;
            Append(Browser);
            // The column's children have changed, so their places must be worked out anew.
            RequestRelayout();
            Tell("Showing " + File.GetName());
        });
    }
    void ShowPreview()
    {
        GalleryRunAndTell(Result, [&] {
            ShowPrintPreviewDialog(Browser->GetDocument());
            Tell("The preview was closed.");
        });
    }
    void OpenGuide()
    {
        GalleryRunAndTell(Result, [&] {
            // The file is asked for first; a cancel there means that no guide is opened.
            HVF_OpenUsersGuide(AskForFile("User's guides", "xml, yam"));
            Tell("The user's guide is open.");
        });
    }

    StoredLabelGlyph* Result;
    // Must point to the browser that is currently a child of the column, since ShowPreview and
    // OpenReport use it without a test.
    HVFOxHVF_DocumentBrowserGlyph* Browser;
};

} // namespace

// Yields one root section holding the chapters. With Chapters at 0 the loop is skipped, so the
// remainder below never divides by zero and only the title and introduction remain.
HVString GallerySampleReportText(int Chapters)
{
    HVStringStream Text(4096);
    Text << "<?xml version='1.0'?>\n<section id='report'><title>Control Options Study</title>\n"
         << "<para>A study of control options for the sources of a plant, one chapter per source.</para>\n";
    for (int Chapter = 1; Chapter <= Chapters; ++Chapter)
    {
        // Links the chapters in a ring: of 12 chapters, 3 leads to 4 and 12 back to 1. A single
        // chapter links to itself.
        const int Next = Chapter % Chapters + 1;
        // The ids carry the chapter number to stay unique, and the link targets must be spelled
        // like them.
        Text << "<section id='source" << Chapter << "'><title>Source " << Chapter << "</title>\n"
             << "<para>Source " << Chapter << " emits sulfur dioxide and particulates through its stack. The "
             << "options below are compared by removal efficiency and annual cost; <iref target='source" << Next
             << "'/> follows the same plan.</para>\n"
             << "<section id='options" << Chapter << "'><title>Options for source " << Chapter << "</title>\n"
             << "<unorderedlist><listitem><para>a <bold>wet scrubber</bold>, removing 95 % of the sulfur "
             << "dioxide;</para></listitem><listitem><para>a <italic>fabric filter</italic>, removing 99 % of the "
             << "particulates.</para></listitem></unorderedlist>\n"
             << "<table><tableheader><tablecolumnheader horzjust='left'>Option</tablecolumnheader>"
             << "<tablecolumnheader horzjust='decimal'>Capital</tablecolumnheader>"
             << "<tablecolumnheader horzjust='decimal'>Annual</tablecolumnheader></tableheader>";
        // The sums are whole numbers and the decimals are appended as text: row 2 of chapter 3
        // reads 203.5 and 43.25.
        for (int Row = 1; Row <= 4; ++Row)
            Text << "<tablerow><tablecell>Option " << Row << "</tablecell><tablecell>" << 100 * Row + Chapter
                 << ".5</tablecell><tablecell>" << 20 * Row + Chapter << ".25</tablecell></tablerow>";
        // Closes two sections, the options and then the chapter around them.
        Text << "</table>\n<para>The cheapest option for each tonne removed is the first; see <iref target='source"
             << Chapter << "'/> for the source itself.</para></section>\n</section>\n";
    }
    Text << "</section>\n";
    return Text;
}

Glyph* CreateGalleryDocumentsPage()
{
    return new DocumentsPageGlyph();
}
