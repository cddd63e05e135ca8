// The workbench's report dialect and the build of the formatted document that shows a report. The dialect is the
// standard report dialect plus ten elements that name objects, slots and parts of the user interface inside a
// report; the report stylesheet is the standard one plus a rule for each of them. A report that is not valid XML
// of the dialect is still shown: as the raw report after an apology, or, with the command-line flag
// "ShowXMLErrors", as a description of the error followed by the report's lines.
//
// The report display glyph, a document browser on this document, comes with the framework's document browser.
#pragma once

#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVRPT_ReportDocument.h"
#include "lib/xml/HVXML_DocumentTypeDefinition.h"
#include "lib/xml/HVXTR_Stylesheet.h"

#include "lib/core/HV_String.h"

// The DTD of the resource "TAMRPT_ReportDTD", parsed on the first call and shared.
HVXML_DocumentTypeDefinition TAMRPT_GetReportDocumentTypeDefinition();
// The standard report stylesheet with the ten rules of the workbench's elements, built on the first call.
HVXTR_Stylesheet TAMRPT_GetReportStylesheet();
// The two together, for reading report files the workbench wrote (HVRPT_ReadReportFile). Out of the workbench no
// object is live: tam_object and tam_slot then show the identifiers they hold.
HVRPT_ReportDialect TAMRPT_GetReportDialect();

// The formatted document of a report, titled Title. A non-empty ElementId shows only the element of that id
// (the whole report when it has none). A failure to read the formatted document itself is logged and passes on.
HVFO_Document TAMRPT_BuildReportDocument(const HVString& Title, const HVString& ReportXML, const HVString& ElementId);

// The formatted-document text that shows a report that could not be read: the apology and the report's lines,
// cut into pieces of 110 characters, as preformatted paragraphs.
HVString TAMRPT_CreateRawReportDocumentText(const HVString& ReportXML);
