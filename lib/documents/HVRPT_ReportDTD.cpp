#include "lib/documents/HVRPT_ReportDTD.h"

#include "lib/core/HV_URI.h"
#include "lib/xml/HVXML_DocumentTypeDefinitionParser.h"

HVXML_DocumentTypeDefinition HVRPT_GetReportDocumentTypeDefinition()
{
    static HVXML_DocumentTypeDefinition SharedDTD;
    static bool Parsed = false;
    if (not Parsed)
    {
        HVXML_DocumentTypeDefinitionParser Parser(HVAbsoluteURI("intres:HVRPT_ReportDTD", 0), HVString());
        SharedDTD = Parser.Parse();
        Parsed = true;
    }
    return SharedDTD;
}
