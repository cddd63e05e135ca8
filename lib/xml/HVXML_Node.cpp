/*
 * Answers questions about an XML tree by walking it on demand, with no index or cache. Attributes
 * and namespace declarations sit in the same child list as elements and text, so each lookup is a
 * linear walk that filters by node kind and stops at the first match. Names are split at their
 * last colon, and prefixes are resolved by climbing from a node through its parents. The typed
 * attribute getters go through the string getter, and the string value of an element is gathered
 * from the text nodes below it.
 */
#include "lib/xml/HVXML_Node.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StringSubroutines.h"

// Registration happens once, on the first call, and later calls return the same key. The default
// is static too, so the address handed over stays valid after the call.
HVAttributeIndexType HVXML_ExpandNamesx::Key()
{
    static const ValueType Default = 0;
    static const HVAttributeIndexType RegisteredKey = HVTextStreamFormatter::RegisterAttributeOfType(&Default);
    return RegisteredKey;
}

// ---- Names and namespaces ----------------------------------------------------------------------------------

HVString HVXML_Node::GetName() const
{
    return HVString();
}

namespace {

// The index of the last ':' of a name, or HV_NoMatch; names are short, so no library call is made.
int FindLastColon(const HVString& Name)
{
    // Searched from the end because a namespace URI may itself contain colons, while the local
    // name follows the last one.
    const char* Chars = Name.GetChars();
    for (int i = Name.GetLength() - 1; i >= 0; --i)
        if (Chars[i] == ':')
            return i;
    return HV_NoMatch;
}

// Whether a stored name is the Length characters at Name, compared without a library call: names are short.
bool IsNamed(const HVString& Stored, const char* Name, int Length)
{
    // Equal lengths are required first, which rejects mere prefixes and keeps the loop below
    // inside the stored name.
    if (Stored.GetLength() != Length)
        return false;
    const char* Chars = Stored.GetChars();
    for (int i = 0; i < Length; ++i)
        if (Chars[i] != Name[i])
            return false;
    return true;
}

} // namespace

HVString HVXML_Node::GetLocalName() const
{
    const HVString Name = GetName();
    const int Colon = FindLastColon(Name);
    // For "urn:x:item" the last colon is at 5 and the length is 10, so the rightmost 10 - 5 - 1 =
    // 4 characters, "item", remain.
    return Colon == HV_NoMatch ? Name : Name.GetRight(Name.GetLength() - Colon - 1);
}

HVString HVXML_Node::GetNamespaceURI() const
{
    const HVString Name = GetName();
    const int Colon = FindLastColon(Name);
    // The colon itself is dropped: "urn:x:item" gives "urn:x".
    return Colon == HV_NoMatch ? HVString() : Name.GetLeft(Colon);
}

HVString HVXML_Node::LookupNamespacePrefix(const HVString& URI) const
{
    if (URI.IsNull())
        return HVString();
    // Going from the node outwards makes the innermost declaration win; among several on one
    // element, the first child wins.
    for (const HVXML_Node* Scope = this; Scope; Scope = Scope->GetParent())
        for (const HVXML_Node* Child = Scope->GetFirstChild(); Child; Child = Child->GetNextSibling())
            if (Child->GetKind() == nkNamespace and Child->GetValue() == URI)
                return Child->GetName();
    // With the URI standing in for the prefix, GetQualifiedName puts the stored name together
    // again.
    return URI;
}

HVString HVXML_Node::GetNamespacePrefix() const
{
    return LookupNamespacePrefix(GetNamespaceURI());
}

HVString HVXML_Node::GetQualifiedName() const
{
    const HVString Prefix = GetNamespacePrefix();
    // Reached for names without a namespace and also for a URI bound to the default namespace,
    // whose prefix is empty; the latter keep their expanded name.
    if (Prefix.IsNull())
        return GetName();
    return Prefix + ":" + GetLocalName();
}

// ---- Children and attributes -------------------------------------------------------------------------------

namespace {

// The length of a name given as characters; names are short, so no library call is made.
int LengthOf(const char* Name)
{
    int Length = 0;
    // A null pointer counts as an empty name, so nothing is read through it.
    while (Name and Name[Length] != '\0')
        ++Length;
    return Length;
}

// Absent or empty values give Default.
bool ValueAsBool(const HVString& Value, bool Default)
{
    // Must come before the switch, which reads the first character.
    if (Value.IsNull())
        return Default;
    // Only the first character counts: "10" is true, "no" is false, and "on" gives Default.
    switch (Value.GetChars()[0])
    {
    case 'y': case 'Y': case 't': case 'T': case '1':
        return true;
    case 'n': case 'N': case 'f': case 'F': case '0':
        return false;
    default:
        return Default;
    }
}

long ValueAsLong(const HVString& Value, long Default)
{
    if (Value.IsNull())
        return Default;
    // The separate flag tells a failed conversion from a genuine 0.
    bool Error = false;
    const long Result = HVTextToLongWithoutThrowing(Value.GetChars(), Value.GetLength(), Error, 10);
    return Error ? Default : Result;
}

} // namespace

const HVXML_Node* HVXML_Node::FindChildElement(const char* Name, int Length) const
{
    for (const HVXML_Node* Child = GetFirstChild(); Child; Child = Child->GetNextSibling())
    {
        // The kind check must precede the unchecked cast below; nkElement is reported only by
        // HVXML_Node_Element.
        if (Child->GetKind() != nkElement)
            continue;
        if (IsNamed(static_cast<const HVXML_Node_Element*>(Child)->GetStoredName(), Name, Length))
            return Child;
    }
    return nullptr;
}

const HVXML_Node_Attribute* HVXML_Node::FindAttribute(const char* Name, int Length) const
{
    for (const HVXML_Node* Child = GetFirstChild(); Child; Child = Child->GetNextSibling())
    {
        if (Child->GetKind() != nkAttribute)
            continue;
        const auto* Attribute = static_cast<const HVXML_Node_Attribute*>(Child);
        if (IsNamed(Attribute->GetStoredName(), Name, Length))
            return Attribute;
    }
    return nullptr;
}

const HVXML_Node* HVXML_Node::FindChildElement(const HVString& Name) const
{
    return FindChildElement(Name.GetChars(), Name.GetLength());
}

const HVXML_Node* HVXML_Node::FindChildElement(const char* Name) const
{
    return FindChildElement(Name, LengthOf(Name));
}

HVString HVXML_Node::GetAttributeValue(const HVString& Name, const HVString& Default) const
{
    const HVXML_Node_Attribute* Attribute = FindAttribute(Name.GetChars(), Name.GetLength());
    // Default stands in only for a missing attribute; one that is present but empty yields its
    // empty value.
    return Attribute ? Attribute->GetStoredValue() : Default;
}

HVString HVXML_Node::GetAttributeValue(const char* Name, const HVString& Default) const
{
    const HVXML_Node_Attribute* Attribute = FindAttribute(Name, LengthOf(Name));
    return Attribute ? Attribute->GetStoredValue() : Default;
}

bool HVXML_Node::GetAttributeValueAsBool(const HVString& Name, bool Default) const
{
    // An empty string as the fallback makes a missing attribute look like an empty one, and
    // ValueAsBool turns both into Default.
    return ValueAsBool(GetAttributeValue(Name, HVString()), Default);
}

bool HVXML_Node::GetAttributeValueAsBool(const char* Name, bool Default) const
{
    return ValueAsBool(GetAttributeValue(Name, HVString()), Default);
}

long HVXML_Node::GetAttributeValueAsLong(const HVString& Name, long Default) const
{
    return ValueAsLong(GetAttributeValue(Name, HVString()), Default);
}

long HVXML_Node::GetAttributeValueAsLong(const char* Name, long Default) const
{
    return ValueAsLong(GetAttributeValue(Name, HVString()), Default);
}

// ---- String values -----------------------------------------------------------------------------------------

HVString HVXML_Node_Element::GetValue() const
{
    // Only text nodes are selected, so comments and attribute values add nothing. Text "a", a
    // child element holding "b", then text "c" give "abc".
    const HVXML_NodeSequence Texts = SelectDescendants(nkText, "*");
    HVString Value;
    for (long i = 0; i < Texts.GetNumNodes(); ++i)
        Value += Texts[i]->GetValue();
    return Value;
}

HVString HVXML_Node_Root::GetValue() const
{
    return GetDocumentElement()->GetValue();
}

const HVXML_Node_Element* HVXML_Node_Root::GetDocumentElement() const
{
    const HVXML_NodeSequence NS = SelectChildren(nkElement, "*");
    // Checked before the first entry is used; the element mask of the selection is what makes the
    // cast valid.
    HVAssert(NS.GetNumNodes() == 1);
    return static_cast<const HVXML_Node_Element*>(NS[0]);
}

// ---- Dump --------------------------------------------------------------------------------------------------

namespace {

// Every white-space character becomes one space, so the description stays on one line.
HVString Flattened(const HVString& Text)
{
    // Works on a local string and replaces one for one, so the length stays the same and a run of
    // white space is not collapsed.
    HVString Result = Text;
    for (int i = 0; i < Result.GetLength(); ++i)
        if (HVLOW_IsWhitespace(Result[i]))
            Result[i] = ' ';
    return Result;
}

} // namespace

HVString HVXML_Node::GetNameForDump(const HVTextStreamFormatter& Out) const
{
    return Out.Get<HVXML_ExpandNamesx>() ? GetName() : GetQualifiedName();
}

void HVXML_Node_Root::Dump(HVTextStreamFormatter& Out) const
{
    Out << "Root Node";
}

void HVXML_Node_Element::Dump(HVTextStreamFormatter& Out) const
{
    Out << "<" << GetNameForDump(Out) << ">";
}

void HVXML_Node_Text::Dump(HVTextStreamFormatter& Out) const
{
    Out << "'" << Flattened(Text) << "'";
}

void HVXML_Node_ProcessingInstruction::Dump(HVTextStreamFormatter& Out) const
{
    Out << "<? " << Target << " " << Flattened(Data) << " ?>";
}

void HVXML_Node_Comment::Dump(HVTextStreamFormatter& Out) const
{
    Out << "<!-- " << Flattened(Text) << " -->";
}

void HVXML_Node_Attribute::Dump(HVTextStreamFormatter& Out) const
{
    Out << GetNameForDump(Out) << " = '" << Value << "'";
}

void HVXML_Node_Namespace::Dump(HVTextStreamFormatter& Out) const
{
    Out << "Namespace " << Prefix << " = '" << URI << "'";
}
