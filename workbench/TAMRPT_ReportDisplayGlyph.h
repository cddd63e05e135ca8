// The report display: a document browser over the formatted document of a report (TAMRPT_ReportDocument.h). The
// report view hosts it, and so does the dialog in which the language shows a report when asked to show reports
// that way.
#pragma once

#include "lib/framework/HVFOxHVF_DocumentBrowserGlyph.h"

#include "lib/core/HV_String.h"

class TAMRPT_ReportDisplayGlyph : public HVFOxHVF_DocumentBrowserGlyph
{
public:
    // Starts on the whole document. An error of the build passes to the caller and no glyph is made.
    TAMRPT_ReportDisplayGlyph(const HVString& Title, const HVString& ReportXML, const HVString& ElementId);
};

// Shows the report in a modal dialog titled Title, sized to the document, with an OK button only. Escape or the
// window's close button throw the cancel exception to the caller.
void TAMRPT_ShowReportDialog(const HVString& Title, const HVString& ReportXML);
