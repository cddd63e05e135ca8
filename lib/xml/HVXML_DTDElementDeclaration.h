// Element declarations of a document type definition: the element's name, its attribute declarations and its
// content rule (EMPTY, ANY, mixed content, or element content checked by an automaton). While a document is read
// the parser keeps one validation state per open element and asks the element's declaration whether each child
// element, each run of text and the end of the element are allowed. A refusal leaves its message in the
// program's last validation error.
#pragma once

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"
#include "lib/xml/HVXML_DTDAttributeDeclaration.h"
#include "lib/xml/HVXML_DTDSharedDeclaration.h"
#include "lib/xml/HVXML_DeclarationTable.h"
#include "lib/xml/HVXML_ElementContentModel.h"

#include <vector>

class HVXML_DTDElementDeclaration : public HVXML_DTDSharedDeclaration
{
public:
    explicit HVXML_DTDElementDeclaration(const HVString& aName) : Name(aName) {}

    // A new declaration of the same class with the same name, content rule and attribute declarations, held by
    // its maker alone: a DTD copies a shared declaration this way before it extends it.
    virtual HVXML_DTDElementDeclaration* Clone() const = 0;

    virtual bool IsElementContent() const { return false; }
    virtual long GetInitialValidationState() const { return 0; }
    virtual bool ValidateChildElement(const HVString& ElementName, long& State) const = 0;
    virtual bool ValidateText(const HVString& Text, long& State) const = 0;
    virtual bool ValidateEndOfElement(long& State) const = 0;

    const HVString& GetName() const { return Name; }

    // Stores a copy under the attribute's name; the first declaration of a name stays.
    void AddAttributeDeclaration(const HVXML_DTDAttributeDeclaration& Declaration);
    const HVXML_DTDAttributeDeclaration* LookupAttributeDeclaration(const HVString& AttributeName) const;
    // The same for the name of Length characters at AttributeName, which need not end there.
    const HVXML_DTDAttributeDeclaration* LookupAttributeDeclaration(const char* AttributeName, int Length) const;
    // In the table's iteration order.
    HVReadOnlyIterator<HVXML_DTDAttributeDeclaration> GetAttributeDeclarationIterator() const;
    // The attribute declarations that are #REQUIRED or give a default value, in the table's iteration order: those
    // a start tag must specify or gets added. Valid until the next attribute declaration is added.
    const std::vector<const HVXML_DTDAttributeDeclaration*>& GetDefaultingAttributeDeclarations() const;
    // The name of the first attribute declared with type ID; empty when there is none.
    const HVString& GetIdAttributeName() const { return IdAttributeName; }

protected:
    // For Clone: the same name and a copy of the attribute table.
    void CopyAttributeDeclarationsFrom(const HVXML_DTDElementDeclaration& Other);

private:
    // The order in which the attribute declarations are listed, and so defaulted attributes added to a
    // document: that of a chained table of this many buckets.
    static constexpr int AttributeOrderBucketCount = 23;

    HVString Name;
    HVXML_DeclarationTable<HVXML_DTDAttributeDeclaration> AttributeDeclarations{AttributeOrderBucketCount};
    HVString IdAttributeName;
    // Made on first use after a change, so that declaring many attributes stays proportional to their number.
    mutable std::vector<const HVXML_DTDAttributeDeclaration*> DefaultingAttributeDeclarations;
    mutable bool DefaultingAttributeDeclarationsValid = false;
};

// EMPTY: no child elements and no text, not even white space.
class HVXML_DTDImp_ElementDeclaration_Empty : public HVXML_DTDElementDeclaration
{
public:
    using HVXML_DTDElementDeclaration::HVXML_DTDElementDeclaration;
    HVXML_DTDElementDeclaration* Clone() const override;
    bool ValidateChildElement(const HVString& ElementName, long& State) const override;
    bool ValidateText(const HVString& Text, long& State) const override;
    bool ValidateEndOfElement(long& State) const override;
};

// ANY: everything is accepted.
class HVXML_DTDImp_ElementDeclaration_Any : public HVXML_DTDElementDeclaration
{
public:
    using HVXML_DTDElementDeclaration::HVXML_DTDElementDeclaration;
    HVXML_DTDElementDeclaration* Clone() const override;
    bool ValidateChildElement(const HVString& ElementName, long& State) const override;
    bool ValidateText(const HVString& Text, long& State) const override;
    bool ValidateEndOfElement(long& State) const override;
};

// The permissive declaration that a DTD without declarations gives every element name.
class HVXML_DTDImp_ElementDeclaration_Nonvalidating : public HVXML_DTDImp_ElementDeclaration_Any
{
public:
    using HVXML_DTDImp_ElementDeclaration_Any::HVXML_DTDImp_ElementDeclaration_Any;
    HVXML_DTDElementDeclaration* Clone() const override;
};

// (#PCDATA | names)*: text always, child elements only of the listed names.
class HVXML_DTDImp_ElementDeclaration_Mixed : public HVXML_DTDElementDeclaration
{
public:
    HVXML_DTDImp_ElementDeclaration_Mixed(const HVString& aName, HVReadOnlyIterator<HVString> ChildNames);
    ~HVXML_DTDImp_ElementDeclaration_Mixed() override;
    HVXML_DTDElementDeclaration* Clone() const override;
    bool ValidateChildElement(const HVString& ElementName, long& State) const override;
    bool ValidateText(const HVString& Text, long& State) const override;
    bool ValidateEndOfElement(long& State) const override;

private:
    explicit HVXML_DTDImp_ElementDeclaration_Mixed(const HVString& aName) : HVXML_DTDElementDeclaration(aName) {}

    HVSet<HVString>* AllowedElements = nullptr;   // null when only #PCDATA is allowed
};

// Element content: children as the automaton accepts them, and white space only as text.
class HVXML_DTDImp_ElementDeclaration_ElementContent : public HVXML_DTDElementDeclaration
{
public:
    // aModel must be finished.
    HVXML_DTDImp_ElementDeclaration_ElementContent(const HVString& aName, const HVXML_ElementContentModel& aModel);
    HVXML_DTDElementDeclaration* Clone() const override;
    bool IsElementContent() const override { return true; }
    long GetInitialValidationState() const override { return ContentModel.GetInitialState(); }
    bool ValidateChildElement(const HVString& ElementName, long& State) const override;
    bool ValidateText(const HVString& Text, long& State) const override;
    bool ValidateEndOfElement(long& State) const override;

    const HVXML_ElementContentModel& GetContentModel() const { return ContentModel; }

private:
    HVXML_ElementContentModel ContentModel;
};

// The shared fallback declaration "NonvalidatedElement"; it lives until the program ends.
const HVXML_DTDElementDeclaration* HVXML_GetNonvalidatedElementDeclaration();

// The validation state of one open element.
class HVXML_DTDElementValidationState
{
public:
    // The document level, under which the root element is read: the shared ANY declaration "Dummy".
    HVXML_DTDElementValidationState();
    explicit HVXML_DTDElementValidationState(const HVXML_DTDElementDeclaration* aDeclaration);

    bool ValidateChildElement(const HVString& ElementName) { return Declaration->ValidateChildElement(ElementName, State); }
    bool ValidateText(const HVString& Text) { return Declaration->ValidateText(Text, State); }
    bool ValidateEndOfElement() { return Declaration->ValidateEndOfElement(State); }
    bool IsElementContent() const { return Declaration->IsElementContent(); }

    const HVXML_DTDElementDeclaration* GetDeclaration() const { return Declaration; }
    // The message and offset of the latest refusal.
    HVString GetErrorMessage() const;
    long GetErrorOffset() const;

private:
    const HVXML_DTDElementDeclaration* Declaration;   // not counted: the DTD holds it
    long State;
};
