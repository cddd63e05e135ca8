/*
 * Supplies the descriptions of parsed entities and loads the text of external ones. At the first
 * request the text is read through the system identifier and the bases, a parser measures the text
 * declaration at its start, and the rest is kept for later requests.
 */
#include "lib/xml/HVXML_DTDParsedEntityDeclaration.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/xml/HVXML_Parser.h"

HVString HVXML_DTDParsedEntityDeclaration::GetKindText() const
{
    switch (Kind)
    {
    case ekInternal: return "internal";
    case ekExternal: return "external";
    case ekInternalParameter: return "internal parameter";
    case ekExternalParameter: return "external parameter";
    }
    // Reached only when Kind holds a value outside the enumeration.
    HVAssert(false);
    return HVString();
}

HVString HVXML_DTDParsedEntityDeclaration::GetDescription() const
{
    return "XML " + GetKindText() + " entity " + Name;
}

HVXML_DTDExternalParsedEntityDeclaration::HVXML_DTDExternalParsedEntityDeclaration(
    HVXML_ParsedEntityKind aKind, const HVString& aName, const HVURI& aSystemURI, HVReadOnlyIterator<HVAbsoluteURI> Bases)
    : HVXML_DTDParsedEntityDeclaration(aKind, aName), SystemURI(aSystemURI), BaseURIs(HVCountElements(Bases))
{
    // BaseURIs was sized by counting the same iterator, so i stays within it.
    for (int i = 0; Bases.IsValid(); Bases.Advance(), ++i)
        BaseURIs[i] = *Bases;
}

HVString HVXML_DTDExternalParsedEntityDeclaration::GetDescription() const
{
    return HVXML_DTDParsedEntityDeclaration::GetDescription() + " (" + SystemURI.GetText(false) + ")";
}

HVString HVXML_DTDExternalParsedEntityDeclaration::GetReplacementText()
{
    // Also taken after a failed load: the text is then returned as that attempt left it, empty if
    // the read itself threw, and no exception is raised again.
    if (Loaded)
        return ReplacementText;
    Loaded = true;   // first, so that a failed load is not tried again
    try
    {
        ReplacementText =
            HVXML_ReadExternalText(SystemURI.GetText(false), BaseURIs.GetReadOnlyIterator(BaseURIs.GetLength()));
        HVXML_Parser TextDeclarationReader(ReplacementText, "reading " + SystemURI.GetText(false));
        const long DeclarationLength = TextDeclarationReader.ParseTextDeclaration().Length;
        // Keeps what follows the declaration: of 100 characters with a declaration of 38, the last
        // 62.
        if (DeclarationLength > 0)
            ReplacementText = ReplacementText.GetRight(ReplacementText.GetLength() - DeclarationLength);
    }
    catch (HVException& Failure)
    {
        Failure.AppendMessage("This error occurred while trying to load the XML " + GetKindText() + " entity " +
                              GetName() + ".");
        throw;
    }
    return ReplacementText;
}
