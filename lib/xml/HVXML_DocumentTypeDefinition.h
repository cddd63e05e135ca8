// HVXML_DocumentTypeDefinition: the element declarations (with their attribute declarations), the general
// entities and the parameter entities against which the parser validates a document. A copy-on-write handle over
// a counted body; the declarations themselves are counted and shared between bodies, and a body copies a shared
// declaration before it extends it, so a DTD of the program's own dialects, copied into a parser and extended by
// one document's internal subset, is the same for every later document.
//
// A DTD in which nothing has been declared validates nothing: every element name yields the shared permissive
// declaration "NonvalidatedElement".
//
// A DTD may also say how deeply documents of its type may nest their elements, which XML itself leaves open: the
// programs that show such documents recurse once per level, and the parser refuses a deeper element where it
// begins, with the line and column, so that what the parser accepts the rest of the program can handle.
#pragma once

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"
#include "lib/xml/HVXML_DTDAttributeDeclaration.h"
#include "lib/xml/HVXML_DTDElementDeclaration.h"
#include "lib/xml/HVXML_DTDParsedEntityDeclaration.h"
#include "lib/xml/HVXML_ElementContentModel.h"

class HVXML_DTDImp;

class HVXML_DocumentTypeDefinition
{
public:
    // A new body holding only the predefined entities lt, gt, amp, apos and quot.
    HVXML_DocumentTypeDefinition();
    HVXML_DocumentTypeDefinition(const HVXML_DocumentTypeDefinition& Other);
    HVXML_DocumentTypeDefinition& operator=(const HVXML_DocumentTypeDefinition& Other);
    ~HVXML_DocumentTypeDefinition();

    // Gives this handle a body of its own when the body is shared.
    void MakeUnique();

    // Declarations. Each returns the declaration stored under the name: the new one, or the one already there,
    // of whatever class (the first declaration of a name stays).
    const HVXML_DTDElementDeclaration* DeclareElementEmpty(const HVString& Name);
    const HVXML_DTDElementDeclaration* DeclareElementAny(const HVString& Name);
    const HVXML_DTDElementDeclaration* DeclareElementMixed(const HVString& Name, HVReadOnlyIterator<HVString> ChildNames);
    // Model must be finished.
    const HVXML_DTDElementDeclaration* DeclareElementContent(const HVString& Name, const HVXML_ElementContentModel& Model);
    HVXML_DTDParsedEntityDeclaration* DeclareInternalEntity(const HVString& Name, const HVString& ReplacementText);
    HVXML_DTDParsedEntityDeclaration* DeclareInternalParameterEntity(const HVString& Name,
                                                                     const HVString& ReplacementText);
    // Entities whose text lives at SystemURI, read when first referenced; a relative SystemURI is resolved
    // against each of the Bases in turn.
    HVXML_DTDParsedEntityDeclaration* DeclareExternalEntity(const HVString& Name, const HVURI& SystemURI,
                                                            HVReadOnlyIterator<HVAbsoluteURI> Bases);
    HVXML_DTDParsedEntityDeclaration* DeclareExternalParameterEntity(const HVString& Name, const HVURI& SystemURI,
                                                                     HVReadOnlyIterator<HVAbsoluteURI> Bases);

    // Adds an attribute declaration to the declaration of ElementName in this DTD, copying that declaration
    // first when other DTDs share it; the first declaration of an attribute stays. Returns the element's
    // declaration, or null when this DTD declares no element of that name. In a DTD without declarations the
    // addition goes to this DTD's own copy of the permissive declaration.
    const HVXML_DTDElementDeclaration* AddAttributeDeclaration(const HVString& ElementName,
                                                               const HVXML_DTDAttributeDeclaration& Declaration);

    // Queries.
    // The declaration of Name, or null when undeclared; the permissive declaration while nothing is declared.
    const HVXML_DTDElementDeclaration* LookupElementDeclaration(const HVString& Name) const;
    // The same for the name of Length characters at Name, which need not end there.
    const HVXML_DTDElementDeclaration* LookupElementDeclaration(const char* Name, int Length) const;
    HVXML_DTDParsedEntityDeclaration* FindGeneralEntity(const HVString& Name) const;
    HVXML_DTDParsedEntityDeclaration* FindGeneralEntity(const char* Name, int Length) const;
    HVXML_DTDParsedEntityDeclaration* FindParameterEntity(const HVString& Name) const;
    // True once anything has been declared.
    bool HasDeclarations() const;
    // The deepest level at which an element may stand, the document element standing at level 1; no limit unless
    // one was set. Copies made from this DTD keep it.
    long GetMaximumElementNesting() const;
    void SetMaximumElementNesting(long Levels);
    // Whether Entity, found in a DTD, is one of lt, gt, amp, apos and quot.
    static bool IsPredefinedEntity(const HVXML_DTDParsedEntityDeclaration& Entity);
    // The element declarations in the table's iteration order.
    HVReadOnlyIterator<HVXML_DTDElementDeclaration*> GetElementDeclarationIterator() const;

    long GetReferenceCount() const;

private:
    void Release();
    // MakeUnique, and marks the DTD as having declarations.
    void PrepareToDeclare();
    template <class Declaration, class... Arguments>
    const HVXML_DTDElementDeclaration* DeclareElement(const HVString& Name, Arguments&&... Args);

    HVXML_DTDImp* Imp;
};
