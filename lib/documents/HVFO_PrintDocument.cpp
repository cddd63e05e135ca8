/*
 * Runs a print job: the options are prepared, the job begins, the document is laid out on the
 * first sheet, and each sheet then draws the page listed for it. The list can be made only after
 * the layout, because clamping a range needs the page count, and the layout needs the canvas of a
 * started page. That is why the first pass of the sheet loop does both. The range is read back
 * from the job, not taken from the options passed in.
 */
#include "lib/documents/HVFO_PrintDocument.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Printer.h"
#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/graphics/HVPIC_DeviceContextCanvas.h"

#include <algorithm>
#include <vector>

namespace
{
// The program's print options before the job: the range to start with, a selection only when pages are selected,
// and no page range preset.
void PrepareOptions(HVPrinterPrintOptions& PrintOptions, const HVFO_Document& Document, int InitialRangeChoice)
{
    // PrintOptions refers to the program's default options, so what is set here outlasts the call;
    // KeepRangeChoice leaves the choice that already stands there.
    switch (InitialRangeChoice)
    {
    case HVFO_PrintDocumentOptions::KeepRangeChoice:
        break;
    case HVFO_PrintDocumentOptions::AllPages:
        PrintOptions.SetRangeChoice(rcAllPages);
        break;
    case HVFO_PrintDocumentOptions::Selection:
        PrintOptions.SetRangeChoice(rcSelection);
        break;
    case HVFO_PrintDocumentOptions::PageRange:
        PrintOptions.SetRangeChoice(rcPageRange);
        break;
    default:
        HVAssertText(false, "false");
    }
    PrintOptions.SetSelectionAllowed(Document.GetSelectionMethod() == HVFO_Document::SelectionMethod_PageNumbers);
    PrintOptions.SetPageRangeAllowed(true);
    PrintOptions.ResetPageRange();
}

} // namespace

std::vector<long> HVFO_GetPagesToPrint(int RangeChoice, int FirstPage, int LastPage,
                                       HVReadOnlyIterator<long> SelectedPages, int NumPages)
{
    std::vector<long> Pages;
    long First = 0;
    // First and Last start out spanning the whole document, so rcAllPages has nothing to change: 5
    // pages give 0 to 4.
    long Last = NumPages - 1;
    switch (RangeChoice)
    {
    case rcAllPages:
        break;
    case rcSelection:
        // Returns before the clamping, so order and number of sheets follow the selection: 2 and 9
        // selected in a document of 5 pages give 1 and 8, and the second sheet stays blank.
        for (; SelectedPages.IsValid(); SelectedPages.Advance())
            Pages.push_back(*SelectedPages - 1);
        return Pages;
    case rcPageRange:
        First = FirstPage - 1;
        Last = LastPage - 1;
        break;
    default:
        HVAssertText(false, "false");
    }
    // With 5 pages, 3 to 12 becomes 2 to 4, and 8 to 12 becomes the last page alone. With no pages
    // both ends come to 0, so the list still holds page 0 and the caller has to check it against
    // the page count.
    First = std::max(0L, std::min<long>(First, NumPages - 1));
    Last = std::max(0L, std::min<long>(Last, NumPages - 1));
    // A range given backwards, such as 4 to 2, prints in ascending order.
    if (Last < First)
        std::swap(First, Last);
    for (long Page = First; Page <= Last; ++Page)
        Pages.push_back(Page);
    return Pages;
}

void HVFO_PrintDocument(const HVFO_Document& Document, const HVFO_PrintDocumentOptions& Options)
{
    HVAssertText((Document.GetSelectionMethod() == HVFO_Document::SelectionMethod_PageNumbers) or
                     (Document.GetSelectionMethod() == HVFO_Document::SelectionMethod_None),
                 "(Doc.GetSelectionMethod() == HVFO_Document::SelectionMethod_PageNumbers) or "
                 "(Doc.GetSelectionMethod() == HVFO_Document::SelectionMethod_None)");
    HVPrinterPrintOptions& PrintOptions = HVGetDefaultPrintOptions();
    PrepareOptions(PrintOptions, Document, Options.InitialRangeChoice);
    HVPrinterDocument Job = HVBeginPrintJob(Document.GetTitle(), PrintOptions,
                                            Options.ShowPrintDialog ? pcAskUser : pcCurrentPrinter);
    HVFO_DocumentRenderer Renderer(Document);
    // Still empty when the loop starts, which is why sheet 0 is let in without a look at the size.
    // An empty selection therefore puts out one blank sheet.
    std::vector<long> Pages;
    int NumPages = 0;
    // The layout is made once, on the printable area of the first sheet; the later sheets only draw.
    for (size_t Sheet = 0; Sheet == 0 or Sheet < Pages.size(); ++Sheet)
    {
        Job.StartPage();
        {
            // The canvas lives only in this inner block, so it is gone before EndPage closes the
            // page it draws on.
            HVPICDeviceContextCanvas Canvas(Job.GetHDC(), Job.GetPageRectangle(), HVPICCanvas::dkPrinter,
                                            HVPoint2DDouble(0, 0));
            Canvas.Initialize();
            if (Sheet == 0)
            {
                Renderer.Repaginate(Canvas, HVFO_DocumentRenderer::CanvasExtent,
                                    HVFO_DocumentRenderer::CanvasExtent);
                NumPages = Renderer.GetNumPages();
                Pages = HVFO_GetPagesToPrint(Job.GetRangeChoice(), Job.GetFirstPage(), Job.GetLastPage(),
                                             Document.GetSelectedPageNumbers(), NumPages);
            }
            // The size test covers an empty list, the other two cover page numbers outside the
            // document; such a sheet is started and ended with nothing drawn.
            if (Sheet < Pages.size() and Pages[Sheet] >= 0 and Pages[Sheet] < NumPages)
                Renderer.DrawPage(Canvas, static_cast<int>(Pages[Sheet]), 0, 0);
        }
        Job.EndPage();
    }
}
