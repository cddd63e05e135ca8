/*
 * Parses dialect DTDs, sets the nesting limit of reports on them, and keeps the standard one for
 * later calls.
 */
#include "lib/documents/HVRPT_ReportDTD.h"

#include "lib/core/HV_URI.h"
#include "lib/xml/HVXML_DocumentTypeDefinitionParser.h"

HVXML_DocumentTypeDefinition HVRPT_ParseReportDialectDTD(const HVAbsoluteURI& Location)
{
    HVXML_DocumentTypeDefinitionParser Parser(Location, HVString());
    HVXML_DocumentTypeDefinition DTD = Parser.Parse();
    DTD.SetMaximumElementNesting(HVRPT_MaximumNestingDepth);
    return DTD;
}

HVXML_DocumentTypeDefinition HVRPT_GetReportDocumentTypeDefinition()
{
    static HVXML_DocumentTypeDefinition SharedDTD;
    static bool Parsed = false;
    if (not Parsed)
    {
        SharedDTD = HVRPT_ParseReportDialectDTD(HVAbsoluteURI("intres:HVRPT_ReportDTD", 0));
        // Set after the assignment, so an exception from the parser leaves it false.
        Parsed = true;
    }
    return SharedDTD;
}
