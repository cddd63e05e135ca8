// A report file as a formatted document: the report XML read and validated against the DTD of its dialect, turned
// into the formatted-document dialect by the dialect's stylesheet, and read against that dialect's DTD, with the
// images it names found relative to the report file. What the report display and the console tools show, print and
// export.
#pragma once

#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVRPT_FormattingStylesheetOptions.h"
#include "lib/xml/HVXML_DocumentTypeDefinition.h"
#include "lib/xml/HVXTR_Stylesheet.h"

class HVFileName;
class HVXML_Tree;

// What reports of one kind may hold and how they look: the standard report dialect, or a program's extension of
// it (a DTD that adds elements and a stylesheet with rules for them).
struct HVRPT_ReportDialect
{
    HVXML_DocumentTypeDefinition DocumentTypeDefinition;
    HVXTR_Stylesheet Stylesheet;
};

// The standard report DTD with the report stylesheet of Options.
HVRPT_ReportDialect HVRPT_GetStandardReportDialect(const HVRPT_FormattingStylesheetOptions& Options);

// The document of a report file in Dialect. A file that cannot be read, is not well-formed, uses an entity it does
// not declare or does not follow the dialect's DTD throws the XML layer's HVException, whose message names the line
// and column.
HVFO_Document HVRPT_ReadReportFile(const HVFileName& FileName, const HVRPT_ReportDialect& Dialect);
// The same in the standard dialect.
HVFO_Document HVRPT_ReadReportFile(const HVFileName& FileName, const HVRPT_FormattingStylesheetOptions& Options);

// The title of a report: the text of the document element's "title", its runs of whitespace made one blank; empty
// when there is none.
HVString HVRPT_GetReportTitle(const HVXML_Tree& Report);
