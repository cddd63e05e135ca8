// HVRegularExpression: a compiled wildcard pattern in the style of file-name patterns, not a full regular
// expression. '*' matches any text, '?' any one character, '[...]' one character of a set (ranges "a-z", a
// leading '^' for the complement), and ',' separates alternatives whose surrounding blanks are ignored. Letters
// may be compared without regard to case. A pattern is compiled once into a chain of matching elements that
// copies of the expression share.
#pragma once

#include "lib/core/HV_String.h"

// One link of a compiled pattern. Match tries this element, followed by the rest of its chain, on the text
// from Position, going no further than End; it returns where that match ends, or -1 when there is none.
class HVRegularExpressionElement
{
public:
    HVRegularExpressionElement() = default;
    HVRegularExpressionElement(const HVRegularExpressionElement&) = delete;
    HVRegularExpressionElement& operator=(const HVRegularExpressionElement&) = delete;
    // Deletes the rest of the chain.
    virtual ~HVRegularExpressionElement();

    virtual int Match(const char* Text, int Position, int End) const;
};

// The compiled chain shared by copies of one expression; ReferenceCount counts the holders.
class HVRegularExpressionReference
{
public:
    explicit HVRegularExpressionReference(HVRegularExpressionElement* aFirstElement);
    HVRegularExpressionReference(const HVRegularExpressionReference&) = delete;
    HVRegularExpressionReference& operator=(const HVRegularExpressionReference&) = delete;
    ~HVRegularExpressionReference();

    int ReferenceCount = 0;
    HVRegularExpressionElement* FirstElement;   // owned; null for a chain without elements
};

class HVRegularExpression
{
public:
    // Compiles Pattern. A '[' without a later ']' throws HVException "No closing square bracket character in
    // regular expression".
    HVRegularExpression(const HVString& Pattern, bool IgnoreCase);
    // Shares aReference, which must not be null.
    explicit HVRegularExpression(HVRegularExpressionReference* aReference);
    HVRegularExpression(const HVRegularExpression& Other);
    HVRegularExpression& operator=(const HVRegularExpression& Other);
    ~HVRegularExpression();

    // True when the pattern fits the whole section of Text that starts at SectionStart and has SectionLength
    // characters; a negative SectionLength runs to the end of Text. The section must lie inside Text.
    bool Matches(const HVString& Text, int SectionStart = 0, int SectionLength = -1) const;

    int GetNumReferences() const { return Reference->ReferenceCount; }

private:
    void Release();

    HVRegularExpressionReference* Reference;
};
