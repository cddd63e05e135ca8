// The declaration of one attribute of an element type: its type, its default and the lexical check of its
// values. The checks test the form a type demands; uniqueness of IDs and whether ENTITY values name declared
// entities depend on the whole document and are the parser's to test; targets of IDREFs are not tested.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"

enum HVXML_AttributeType : long
{
    atCDATA = 0,
    atEnumeration = 1,
    atNotation = 2,
    atID = 3,
    atIDREF = 4,
    atIDREFS = 5,
    atENTITY = 6,
    atENTITIES = 7,
    atNMTOKEN = 8,
    atNMTOKENS = 9
};

enum HVXML_AttributeDefaultKind : long
{
    adRequired = 0,   // #REQUIRED
    adImplied = 1,    // #IMPLIED, or nothing
    adFixed = 2,      // #FIXED "value"
    adDefault = 3     // "value"
};

class HVXML_DTDAttributeDeclaration
{
public:
    // Type CDATA, default #IMPLIED, no default value, no enumerated values.
    HVXML_DTDAttributeDeclaration() = default;
    explicit HVXML_DTDAttributeDeclaration(const HVString& aName) : Name(aName) {}

    void SetTypeCDATA() { Type = atCDATA; }
    // The listed values, in the order written.
    void SetTypeEnumeration(HVReadOnlyIterator<HVString> Values) { SetEnumeratedType(atEnumeration, Values); }
    // The notation names, in the order written.
    void SetTypeNotation(HVReadOnlyIterator<HVString> Names) { SetEnumeratedType(atNotation, Names); }
    void SetTypeID() { Type = atID; }
    void SetTypeIDREF() { Type = atIDREF; }
    void SetTypeIDREFS() { Type = atIDREFS; }
    void SetTypeENTITY() { Type = atENTITY; }
    void SetTypeENTITIES() { Type = atENTITIES; }
    void SetTypeNMTOKEN() { Type = atNMTOKEN; }
    void SetTypeNMTOKENS() { Type = atNMTOKENS; }

    void SetDefaultRequired() { SetDefault(adRequired, HVString()); }
    void SetDefaultImplied() { SetDefault(adImplied, HVString()); }
    void SetDefaultFixed(const HVString& Value) { SetDefault(adFixed, Value); }
    void SetDefaultValue(const HVString& Value) { SetDefault(adDefault, Value); }

    const HVString& GetName() const { return Name; }
    HVXML_AttributeType GetType() const { return Type; }
    HVXML_AttributeDefaultKind GetDefaultKind() const { return DefaultKind; }
    const HVArray<HVString>& GetEnumeratedValues() const { return EnumeratedValues; }

    // True for #FIXED and defaulted attributes.
    bool HasDefaultValue() const { return DefaultKind == adFixed or DefaultKind == adDefault; }
    // Asserts HasDefaultValue().
    HVString GetDefaultValue() const;

    // CDATA: carriage returns deleted, line feeds and tabs made spaces. Other types: white space trimmed at both
    // ends and each inner run made one space.
    HVString NormalizeValue(const HVString& Value) const;
    // Normalises Value in place, then tests it against #FIXED and the type. On a refusal the message is left in
    // the program's last validation error and the result is false.
    bool ValidateValue(HVString& Value) const;
    // Whether the default value, normalised, has the form the type demands (a #FIXED value too). On a refusal
    // the message is left in the program's last validation error. Asserts HasDefaultValue().
    bool IsLegalDefaultValue() const;
    bool IsEnumeratedValue(const HVString& Value) const;
    // The message of the latest refusal.
    HVString GetValidationErrorMessage() const;

private:
    void SetEnumeratedType(HVXML_AttributeType aType, HVReadOnlyIterator<HVString> Values);
    void SetDefault(HVXML_AttributeDefaultKind Kind, const HVString& Value);
    bool CheckType(const HVString& Value) const;
    // Whether NormalizeValue would give Value unchanged.
    bool IsNormalized(const HVString& Value) const;

    HVString Name;
    HVXML_AttributeType Type = atCDATA;
    HVXML_AttributeDefaultKind DefaultKind = adImplied;
    HVString DefaultValue;
    HVArray<HVString> EnumeratedValues;
};

// Lexical tests on bytes: name characters are ASCII letters, digits and - . : _; a name starts with a letter,
// '_' or ':'. The plural forms take tokens separated by single spaces, as values are after normalisation.
bool HVXML_IsNmtoken(const HVString& Text);
bool HVXML_IsName(const HVString& Text);
bool HVXML_IsNmtokens(const HVString& Text);
bool HVXML_IsNames(const HVString& Text);
