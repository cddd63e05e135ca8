// The DTD of the report dialect, carried by the program as the resource "HVRPT_ReportDTD". Reports, the user's
// guide and the other structured documents are read against it.
#pragma once

#include "lib/documents/HVFO_ParseDocument.h"
#include "lib/xml/HVXML_DocumentTypeDefinition.h"

class HVAbsoluteURI;

// The deepest a report may nest its elements, the document element at level 1. Each level of a report becomes at
// most two levels of its formatted document (a note or a list item with an id: a group that carries the id and
// one that indents), and the formatted document's frame and the elements at the leaves (a heading table, an
// example slot) add at most HVRPT_FormattedLevelsBesideReportLevels: so whatever report the DTD lets through gives
// a formatted document that every output handles.
constexpr long HVRPT_FormattedLevelsPerReportLevel = 2;
constexpr long HVRPT_FormattedLevelsBesideReportLevels = 16;
constexpr long HVRPT_MaximumNestingDepth =
    (HVFO_MaxElementNesting - HVRPT_FormattedLevelsBesideReportLevels) / HVRPT_FormattedLevelsPerReportLevel;

// The DTD of a report dialect, the standard one or a program's extension of it, parsed from Location, with the
// nesting limit of reports.
HVXML_DocumentTypeDefinition HVRPT_ParseReportDialectDTD(const HVAbsoluteURI& Location);

// The dialect's DTD, parsed on the first call and shared by every caller: each gets a copy of one counted handle,
// and a caller that adds declarations to its copy gets a body of its own. A fault in the resource is the DTD
// parser's exception; nothing is kept then, so a later call tries again.
HVXML_DocumentTypeDefinition HVRPT_GetReportDocumentTypeDefinition();
