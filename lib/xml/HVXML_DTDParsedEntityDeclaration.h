// Parsed entities of a document type definition: general entities (&name;) and parameter entities (%name;).
// The parser asks a declaration for its replacement text and for a description under which it reads that text,
// so that an error inside an entity names the entity.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_URI.h"
#include "lib/xml/HVXML_DTDSharedDeclaration.h"

enum HVXML_ParsedEntityKind : long
{
    ekInternal = 0,
    ekExternal = 1,
    ekInternalParameter = 2,
    ekExternalParameter = 3
};

class HVXML_DTDParsedEntityDeclaration : public HVXML_DTDSharedDeclaration
{
public:
    // "XML ", the kind text, " entity " and the name.
    virtual HVString GetDescription() const;
    virtual HVString GetReplacementText() = 0;

    const HVString& GetName() const { return Name; }
    HVXML_ParsedEntityKind GetKind() const { return Kind; }
    // "internal", "external", "internal parameter" or "external parameter".
    HVString GetKindText() const;

protected:
    HVXML_DTDParsedEntityDeclaration(HVXML_ParsedEntityKind aKind, const HVString& aName) : Kind(aKind), Name(aName) {}

private:
    HVXML_ParsedEntityKind Kind;
    HVString Name;
};

// An entity whose replacement text is written in its declaration; never changes.
class HVXML_DTDInternalParsedEntityDeclaration : public HVXML_DTDParsedEntityDeclaration
{
public:
    HVXML_DTDInternalParsedEntityDeclaration(HVXML_ParsedEntityKind aKind, const HVString& aName,
                                             const HVString& aReplacementText)
        : HVXML_DTDParsedEntityDeclaration(aKind, aName), ReplacementText(aReplacementText)
    {
    }

    HVString GetReplacementText() override { return ReplacementText; }

private:
    HVString ReplacementText;
};

// An entity whose text lives at a system identifier. The text is read at the first request, without its text
// declaration, and kept; a failed read is not repeated.
class HVXML_DTDExternalParsedEntityDeclaration : public HVXML_DTDParsedEntityDeclaration
{
public:
    // A relative SystemURI is resolved against each of the Bases in turn.
    HVXML_DTDExternalParsedEntityDeclaration(HVXML_ParsedEntityKind aKind, const HVString& aName,
                                             const HVURI& aSystemURI, HVReadOnlyIterator<HVAbsoluteURI> Bases);

    // The base description followed by " (", the system identifier as written, and ")".
    HVString GetDescription() const override;
    HVString GetReplacementText() override;

    const HVURI& GetSystemURI() const { return SystemURI; }
    bool IsLoaded() const { return Loaded; }

private:
    HVURI SystemURI;
    HVArray<HVAbsoluteURI> BaseURIs;
    bool Loaded = false;
    HVString ReplacementText;
};
