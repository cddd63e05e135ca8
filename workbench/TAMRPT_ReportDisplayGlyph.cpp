/*
 * Formats a report into a document before any browser exists, then shows it in a document browser,
 * alone in a modal dialog or as a glyph that another view hosts.
 */
#include "workbench/TAMRPT_ReportDisplayGlyph.h"

#include "workbench/TAMRPT_ReportDocument.h"

#include "lib/framework/HVF_SimpleDialogBoxes.h"

namespace {

constexpr int ButtonsBelowRight = 2;
constexpr int FitToDocument = 1;

} // namespace

TAMRPT_ReportDisplayGlyph::TAMRPT_ReportDisplayGlyph(const HVString& Title, const HVString& ReportXML,
                                                     const HVString& ElementId)
    : HVFOxHVF_DocumentBrowserGlyph(TAMRPT_BuildReportDocument(Title, ReportXML, ElementId), HVString())
{
}

void TAMRPT_ShowReportDialog(const HVString& Title, const HVString& ReportXML)
{
    HVFSimpleDialogBox Dialog(Title, ButtonsBelowRight, false);
    Dialog.SetShowCancelButton(false);
    // The build runs here, before the dialog opens, so its error reaches the caller with no dialog
    // shown.
    auto* Display = new TAMRPT_ReportDisplayGlyph(Title, ReportXML, HVString());
    Display->SetLayoutMode(FitToDocument);
    Dialog.AddClientGlyph(Display, HVString());
    Dialog.Open();
}
