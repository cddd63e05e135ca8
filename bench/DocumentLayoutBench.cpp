// Laying reports out into pages, what a user waits on when a report opens: generates a report of about 500 A4
// pages (chapters, sections, paragraphs with inline markup, lists, notes with icons, long tables and listings that
// run over pages, a table of contents and running footers), turns it into a formatted document with the report
// stylesheet, and times the layout on a memory device context with the system's fonts. A report of half the size
// shows whether the time grows in proportion to the document; so do two reports of one long table and one long
// listing, the second twice the first, whose blocks split page after page. Prints one line per report:
// "layout <pages> pages: transform <s> s, read <s> s, layout <s> s = <pages/s> pages/s" (best of three layouts).
// Reports of tens of thousands of sibling sections show whether the cost of a section depends on how many there
// are.
// Usage: document_layout_bench [CHAPTERS | longROWS | siblingsSECTIONS ...]
// Each chapter is about ten pages; longROWS is a report of a table of ROWS rows and a listing of twice as many
// lines; siblingsSECTIONS a report of that many sections side by side, each a title and a paragraph. Without
// arguments: 25 and 50 chapters, long2500 and long5000.
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Win32.h"
#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVRPT_FormattingStylesheet.h"
#include "lib/documents/HVRPT_ReportDTD.h"
#include "lib/graphics/HVIMG_Image.h"
#include "lib/graphics/HVPIC_DeviceContextCanvas.h"
#include "lib/xml/HVXML_Reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point Start)
{
    return std::chrono::duration<double>(Clock::now() - Start).count();
}

const char* const Words[] = {"emission", "stream", "control", "device", "particulate", "scrubber", "cost",
                             "annual", "capital", "efficiency", "sulfur", "dioxide", "fabric", "filter", "the",
                             "of", "and", "at", "rate", "removal"};

std::string Sentence(int Seed, int Length)
{
    std::string Text;
    for (int i = 0; i < Length; ++i)
    {
        const char* Word = Words[(Seed * 7 + i * 13) % 20];
        if (i % 11 == 5)
            Text += std::string("<bold>") + Word + "</bold>";
        else if (i % 17 == 8)
            Text += std::string("<italic>") + Word + "</italic>";
        else
            Text += Word;
        Text += i + 1 < Length ? " " : ".";
    }
    return Text;
}

// One chapter of about ten pages.
std::string Chapter(int Number)
{
    std::string Text = "<section id='c" + std::to_string(Number) + "'><title>Control options for source " +
                       std::to_string(Number) + "</title>";
    for (int Section = 1; Section <= 4; ++Section)
    {
        Text += "<section><title>Stream " + std::to_string(Section) + " of source " + std::to_string(Number) +
                "</title>";
        for (int Paragraph = 0; Paragraph < 6; ++Paragraph)
            Text += "<para>" + Sentence(Number * 31 + Section * 7 + Paragraph, 70) + "</para>";
        Text += "<orderedlist>";
        for (int Item = 0; Item < 5; ++Item)
            Text += "<listitem><para>" + Sentence(Item + Number, 18) + "</para></listitem>";
        Text += "</orderedlist><note type='tip'><para>" + Sentence(Number + Section, 30) + "</para></note>";
        Text += "<section><title>Costs</title><para>" + Sentence(Section, 40) + " See <iref target='c" +
                std::to_string(Number) + "'/>.</para></section></section>";
    }
    Text += "<caption type='table'><title>Loads of source " + std::to_string(Number) +
            "</title><table><tableheader><tablecolumnheader horzjust='left'>Pollutant</tablecolumnheader>"
            "<tablecolumnheader horzjust='decimal'>Load</tablecolumnheader>"
            "<tablecolumnheader horzjust='decimal'>Removed</tablecolumnheader></tableheader>";
    for (int Row = 0; Row < 90; ++Row)
        Text += "<tablerow><tablecell>" + std::string(Words[Row % 20]) + " " + std::to_string(Row) +
                "</tablecell><tablecell>" + std::to_string(100 + Row * 3) + ".5</tablecell><tablecell>" +
                std::to_string(90 + Row % 10) + " %</tablecell></tablerow>";
    Text += "</table></caption><pre>";
    for (int Line = 0; Line < 120; ++Line)
        Text += "  step " + std::to_string(Line) + ": load = " + std::to_string(Line * 17 % 1000) + " kg/h\n";
    return Text + "</pre></section>";
}

std::string Report(int Chapters)
{
    std::string Text = "<section><title>Emission control study</title><para>" + Sentence(1, 60) + "</para>";
    for (int i = 1; i <= Chapters; ++i)
        Text += Chapter(i);
    return Text + "</section>";
}

// A report of Count sibling sections directly under the document, each a title and a short paragraph, as a model's
// analysis writes one per item it looked at.
std::string SiblingSectionsReport(int Count)
{
    std::string Text = "<section><title>Items</title>";
    for (int i = 0; i < Count; ++i)
        Text += "<section><title>Item " + std::to_string(i) + "</title><para>" + Sentence(i, 12) + "</para></section>";
    return Text + "</section>";
}

// A report of one table and one listing, each running over a hundred pages or more: blocks split page after page.
std::string LongBlocksReport(int Rows)
{
    std::string Text = "<section><title>Measurements</title><table><tableheader>"
                       "<tablecolumnheader>Hour</tablecolumnheader><tablecolumnheader>Load</tablecolumnheader>"
                       "</tableheader>";
    for (int Row = 0; Row < Rows; ++Row)
        Text += "<tablerow><tablecell>" + std::to_string(Row) + "</tablecell><tablecell>" +
                std::to_string(Row * 13 % 997) + " kg/h</tablecell></tablerow>";
    Text += "</table><pre>";
    for (int Line = 0; Line < 2 * Rows; ++Line)
        Text += "hour " + std::to_string(Line) + ": load " + std::to_string(Line * 13 % 997) + " kg/h\n";
    return Text + "</pre></section>";
}

// An A4 page at 96 dots per inch in a memory bitmap.
class MemoryPageCanvas
{
public:
    MemoryPageCanvas() : Image(794, 1123, 24), DC(CreateCompatibleDC(nullptr))
    {
        Before = SelectObject(DC, Image.GetBitmapHandle());
        Canvas = std::make_unique<HVPICDeviceContextCanvas>(DC, HVRectangleInt32(0, 0, 794, 1123),
                                                            HVPICCanvas::dkMemoryBitmap, HVPoint2DDouble(210, 297));
        Canvas->SetBackingImage(&Image);
        Canvas->Initialize();
    }
    ~MemoryPageCanvas()
    {
        Canvas.reset();
        SelectObject(DC, Before);
        DeleteDC(DC);
    }
    HVPICCanvas& Get() { return *Canvas; }

private:
    HVIMG_Image Image;
    HDC DC;
    HGDIOBJ Before = nullptr;
    std::unique_ptr<HVPICDeviceContextCanvas> Canvas;
};

void Measure(const char* What, const std::string& ReportText)
{
    Clock::time_point Start = Clock::now();
    HVXML_Reader ReportReader(HVString(ReportText.c_str()), HVString());
    ReportReader.SetDocumentTypeDefinition(HVRPT_GetReportDocumentTypeDefinition());
    const HVXML_Tree ReportTree = ReportReader.Read();
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetNumberSections(true);
    Options.SetNumberCaptions(true);
    Options.SetTableOfContents(true);
    Options.SetPageHeadersAndFooters(true);
    const HVString Formatted = HVRPT_CreateFormattingStylesheet(Options).Transform(ReportTree);
    const double TransformSeconds = SecondsSince(Start);

    Start = Clock::now();
    HVXML_Reader Reader(Formatted, HVString());
    Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
    HVFO_Document Document;
    Document.SetXMLTree(Reader.Read());
    const double ReadSeconds = SecondsSince(Start);

    MemoryPageCanvas Canvas;
    HVFO_DocumentRenderer Renderer(Document);
    Renderer.SetPageMargins(20, 20, 20, 20);
    double Best = 1e9;
    for (int Run = 0; Run < 3; ++Run)
    {
        Start = Clock::now();
        Renderer.Repaginate(Canvas.Get(), 210, 297);
        Best = std::min(Best, SecondsSince(Start));
    }
    const int Pages = Renderer.GetNumPages();
    std::printf("layout %d pages%s: transform %.3f s, read %.3f s, layout %.3f s = %.0f pages/s\n", Pages, What,
                TransformSeconds, ReadSeconds, Best, Pages / Best);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        if (argc < 2)
        {
            Measure("", Report(25));
            Measure("", Report(50));
            Measure(" of long blocks", LongBlocksReport(2500));
            Measure(" of long blocks", LongBlocksReport(5000));
        }
        for (int i = 1; i < argc; ++i)
        {
            const std::string Argument = argv[i];
            if (Argument.rfind("siblings", 0) == 0)
                Measure(" of sibling sections", SiblingSectionsReport(std::max(1, std::atoi(argv[i] + 8))));
            else if (Argument.rfind("long", 0) == 0)
                Measure(" of long blocks", LongBlocksReport(std::max(1, std::atoi(argv[i] + 4))));
            else
                Measure("", Report(std::max(1, std::atoi(argv[i]))));
        }
    }
    catch (const HVException& Error)
    {
        std::fprintf(stderr, "%s: %s\n", Error.GetTitle().GetChars(), Error.GetMessage().GetChars());
        return 1;
    }
    return 0;
}
