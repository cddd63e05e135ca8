/*
 * Wraps an HVXML_Parser that the constructor sets up on the location of a DTD, and hands the
 * definition it parses on to the caller.
 */
#include "lib/xml/HVXML_DocumentTypeDefinitionParser.h"

#include "lib/core/HV_URI.h"

namespace {

HVString LoaderDescription(const HVAbsoluteURI& Location, const HVString& Description)
{
    // A description given by the caller is passed on as it is.
    if (Description.IsNotNull())
        return Description;
    return "loading XML document type definition (DTD) from " + Location.GetText(false);
}

} // namespace

HVXML_DocumentTypeDefinitionParser::HVXML_DocumentTypeDefinitionParser(const HVAbsoluteURI& Location,
                                                                       const HVString& Description)
    : Parser(Location, LoaderDescription(Location, Description))
{
}

HVXML_DocumentTypeDefinition HVXML_DocumentTypeDefinitionParser::Parse()
{
    return Parser.ParseDocumentTypeDefinition();
}
