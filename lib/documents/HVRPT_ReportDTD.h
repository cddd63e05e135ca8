// The DTD of the report dialect, carried by the program as the resource "HVRPT_ReportDTD". Reports, the user's
// guide and the other structured documents are read against it.
#pragma once

#include "lib/xml/HVXML_DocumentTypeDefinition.h"

// The dialect's DTD, parsed on the first call and shared by every caller: each gets a copy of one counted handle,
// and a caller that adds declarations to its copy gets a body of its own. A fault in the resource is the DTD
// parser's exception; nothing is kept then, so a later call tries again.
HVXML_DocumentTypeDefinition HVRPT_GetReportDocumentTypeDefinition();
