// HVXML_DocumentTypeDefinitionParser: reads a document type definition that stands on its own (the program keeps
// its DTDs as resources and names them with "intres" URIs), so that documents can be validated against it without
// a DOCTYPE of their own.
#pragma once

#include "lib/xml/HVXML_Parser.h"

class HVXML_DocumentTypeDefinitionParser
{
public:
    // Opens Location at once. An empty Description becomes "loading XML document type definition (DTD) from "
    // followed by the location; every error names it.
    HVXML_DocumentTypeDefinitionParser(const HVAbsoluteURI& Location, const HVString& Description);
    HVXML_DocumentTypeDefinitionParser(const HVXML_DocumentTypeDefinitionParser&) = delete;
    HVXML_DocumentTypeDefinitionParser& operator=(const HVXML_DocumentTypeDefinitionParser&) = delete;

    // Reads the whole text as an external subset into a new DTD. Relative system identifiers inside it resolve
    // against the location.
    HVXML_DocumentTypeDefinition Parse();

private:
    HVXML_Parser Parser;
};
