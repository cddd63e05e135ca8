// A report file as a formatted document: the report XML read and validated against the report DTD, turned into
// the formatted-document dialect by the report stylesheet, and read against that dialect's DTD, with the images it
// names found relative to the report file. What the report display and the console tools show, print and export.
#pragma once

#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVRPT_FormattingStylesheetOptions.h"

class HVFileName;
class HVXML_Tree;

// The document of a report file. A file that cannot be read, is not well-formed, uses an entity it does not declare
// or does not follow the report DTD throws the XML layer's HVException, whose message names the line and column.
HVFO_Document HVRPT_ReadReportFile(const HVFileName& FileName, const HVRPT_FormattingStylesheetOptions& Options);

// The title of a report: the text of the document element's "title", its runs of whitespace made one blank; empty
// when there is none.
HVString HVRPT_GetReportTitle(const HVXML_Tree& Report);
