// The document display's relayout, what a user waits on when resizing a window over a long report: a report of
// about 100 A4 pages is laid out in the display glyph as one continuous page at a window width, then resized to
// other widths; every resize lays the whole text out again. Prints the report's A4 page count and, per width, the
// best of three relayouts: "relayout <pages>-page report at <width> px: <s> s (<pixels> px tall)".
// Usage: document_display_bench [SECTIONS]   (default 120 sections, about 100 pages)
#include "lib/framework/HVFOxHVF_DocumentDisplayGlyph.h"

#include "BenchGlyphHost.h"

#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVRPT_FormattingStylesheet.h"
#include "lib/documents/HVRPT_ReportDTD.h"

#include "lib/graphics/HVIMG_Image.h"
#include "lib/graphics/HVPIC_DeviceContextCanvas.h"

#include "lib/gui/HVF_Metrics.h"

#include "lib/xml/HVXML_Reader.h"

#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Win32.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A study of Sections sections, each a few paragraphs, a list and a small table, with links to the next section.
std::string StudyReport(int Sections)
{
    const std::string Paragraph =
        "The stack of this source carries sulfur dioxide, nitrogen oxides and fine particulates; a wet scrubber "
        "removes most of the sulfur dioxide at a modest annual cost, while a fabric filter takes the particulates "
        "and a selective catalytic reduction unit the nitrogen oxides, each with its own capital cost, power use "
        "and maintenance over the twenty years of the study.";
    std::string Text = "<section><title>Control study</title>";
    for (int S = 1; S <= Sections; ++S)
    {
        Text += "<section id='s" + std::to_string(S) + "'><title>Source " + std::to_string(S) + "</title>";
        const std::string Link = " See <iref target='s" + std::to_string(S % Sections + 1) + "'/>.";
        for (int P = 0; P < 5; ++P)
            Text += "<para>" + Paragraph + (P == 0 ? Link : std::string()) + "</para>";
        Text += "<unorderedlist><listitem><para>scrubber</para></listitem><listitem><para>fabric filter</para>"
                "</listitem></unorderedlist><table><tableheader><tablecolumnheader>Option</tablecolumnheader>"
                "<tablecolumnheader horzjust='decimal'>Annual cost</tablecolumnheader></tableheader>";
        for (int Row = 1; Row <= 6; ++Row)
            Text += "<tablerow><tablecell>Option " + std::to_string(Row) + "</tablecell><tablecell>" +
                    std::to_string(1000 * Row + S) + ".50</tablecell></tablerow>";
        Text += "</table></section>";
    }
    return Text + "</section>";
}

HVFO_Document ReadStudy(int Sections)
{
    HVXML_Reader ReportReader(HVString(StudyReport(Sections).c_str()), HVString());
    ReportReader.SetDocumentTypeDefinition(HVRPT_GetReportDocumentTypeDefinition());
    HVXML_Reader Reader(HVRPT_CreateFormattingStylesheet(HVRPT_FormattingStylesheetOptions())
                            .Transform(ReportReader.Read()),
                        HVString());
    Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
    HVFO_Document Document;
    Document.SetTitle("Control study");
    Document.SetXMLTree(Reader.Read());
    return Document;
}

// The A4 pages the report fills on a 96-dpi memory page with 20 mm margins.
int CountA4Pages(const HVFO_Document& Document)
{
    HVIMG_Image Image(794, 1123, 24);
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Before = SelectObject(DC, Image.GetBitmapHandle());
    int Pages = 0;
    {
        HVPICDeviceContextCanvas Canvas(DC, HVRectangleInt32(0, 0, 794, 1123), HVPICCanvas::dkMemoryBitmap,
                                        HVPoint2DDouble(210, 297));
        Canvas.SetBackingImage(&Image);
        Canvas.Initialize();
        HVFO_DocumentRenderer Renderer(Document);
        Renderer.SetPageMargins(20, 20, 20, 20);
        Renderer.Repaginate(Canvas, 210, 297);
        Pages = Renderer.GetNumPages();
    }
    SelectObject(DC, Before);
    DeleteDC(DC);
    return Pages;
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        // As the Windows entry point would: the bitmaps of the scroll bars are the program's resources.
        HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));
        HVFRefreshMetrics();
        const int Sections = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
        const HVFO_Document Document = ReadStudy(Sections);
        const int Pages = CountA4Pages(Document);
        auto* Display = new HVFOxHVF_DocumentDisplayGlyph(Document);
        BenchGlyphHost Root(Display);
        Root.LayOut(800, 600);
        for (int Width : {600, 1000, 800, 1200})
        {
            double Best = 1e9;
            for (int Run = 0; Run < 3; ++Run)
            {
                Root.LayOut(Width + 7, 600);   // from another width, so that the timed layout is a resize
                const Clock::time_point Start = Clock::now();
                Root.LayOut(Width, 600);
                Best = std::min(Best, std::chrono::duration<double>(Clock::now() - Start).count());
            }
            std::printf("relayout %d-page report at %d px: %.3f s (%ld px tall)\n", Pages, Width, Best,
                        Display->GetDocumentSize().Y);
            std::fflush(stdout);
        }
        HVFReleaseMetrics();
        return 0;
    }
    catch (const HVException& E)
    {
        std::fprintf(stderr, "%s: %s\n", E.GetTitle().GetChars(), E.GetMessage().GetChars());
        return 1;
    }
}
