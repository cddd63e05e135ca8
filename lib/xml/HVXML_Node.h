// The nodes of an XML document tree: elements, text, processing instructions, comments, attributes, namespace
// declarations and the root. Attributes and namespace declarations are ordinary children of their element, so one
// selection mechanism reaches everything: axes relative to a node, a mask of node kinds and a name pattern.
//
// Names are stored as their creator gives them. The reader stores namespace-expanded names (the namespace URI,
// ':' and the local name); the name operations split such a name at its last ':' and can give back the prefixed
// name as written, through the namespace declarations in scope.
#pragma once

#include "lib/core/HV_HierarchyElement.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_TextStreamFormatter.h"
#include "lib/xml/HVXML_NodeSequence.h"

// Node kinds are single bits, so that a selection can take a mask of them.
enum HVXML_NodeKind : long
{
    nkElement = 0x1,
    nkText = 0x2,
    nkProcessingInstruction = 0x4,
    nkComment = 0x8,
    nkAttribute = 0x1000,
    nkNamespace = 0x2000,
    nkRoot = 0x1000000
};

// The content kinds (element, text, processing instruction, comment) and the attribute-like kinds.
constexpr long HVXML_ContentNodeKinds = 0xFFF;
constexpr long HVXML_AttributeNodeKinds = 0xFFF000;

// Axes of a selection. Each selects a disjoint part of the tree relative to the context node; all of them
// together (-1) select the whole tree.
enum HVXML_Axis : long
{
    axSelf = 1,
    axChildren = 2,
    axDescendants = 4,                      // the descendants of the children
    axPrecedingSiblings = 8,
    axPrecedingSiblingDescendants = 16,
    axFollowingSiblings = 32,
    axFollowingSiblingDescendants = 64,
    axParent = 128,
    axAncestors = 256,                      // above the parent: the root down to the grandparent
    axPreceding = 512,                      // what starts before the node, outside the parent's children
    axFollowing = 1024                      // what starts after the node, outside the parent's children
};
constexpr long HVXML_AllAxes = -1;

// Formatter attribute: when nonzero, Dump writes element and attribute names as stored (expanded) instead of
// prefixed. One byte, default 0.
struct HVXML_ExpandNamesx
{
    using ValueType = char;
    static HVAttributeIndexType Key();
};

class HVXML_Node_Attribute;
class HVXML_Node_Element;

class HVXML_Node : public HVSubclassedHierarchyElement<HVXML_Node>
{
public:
    HVXML_Node() = default;

    // A new node of the same class with a copy of this node's own fields and no children.
    HVXML_Node* Clone() const override = 0;
    virtual HVString GetValue() const = 0;
    // Empty for nameless kinds.
    virtual HVString GetName() const;
    // A one-line description for diagnostics; not XML.
    virtual void Dump(HVTextStreamFormatter& Out) const = 0;

    // The kind bit of the node's class. The class tells it, so that a node, of which a tree holds very many,
    // needs no field of its own for it.
    virtual long GetKind() const = 0;

    // Names and namespaces.
    // The part of the name after its last ':', or the whole name.
    HVString GetLocalName() const;
    // The part of the name before its last ':', or empty.
    HVString GetNamespaceURI() const;
    // The prefix that the nearest declaration of URI (on this node or an ancestor) gives it; URI itself when
    // none declares it; empty for an empty URI.
    HVString LookupNamespacePrefix(const HVString& URI) const;
    HVString GetNamespacePrefix() const;
    // The name as written in the document: prefix ':' local name when the namespace has a prefix in scope,
    // otherwise the stored name.
    HVString GetQualifiedName() const;

    // Selection. NamePattern "*" accepts every name, nameless nodes included; any other pattern must match the
    // whole name, case-sensitively.
    HVXML_NodeSequence Select(long AxisFlags, long NodeKindMask, const HVString& NamePattern) const;
    HVXML_NodeSequence SelectChildren(long NodeKindMask, const HVString& NamePattern) const;
    // Children and all their descendants, depth first, each node before its children.
    HVXML_NodeSequence SelectDescendants(long NodeKindMask, const HVString& NamePattern) const;
    HVXML_NodeSequence SelectAttributes() const;
    // The first child element named exactly Name, or null.
    const HVXML_Node* FindChildElement(const HVString& Name) const;

    // Attribute values. The attribute meant is the first attribute child named exactly Name.
    HVString GetAttributeValue(const HVString& Name, const HVString& Default) const;
    // Absent or empty gives Default; otherwise the first character decides: y Y t T 1 true, n N f F 0 false,
    // anything else Default.
    bool GetAttributeValueAsBool(const HVString& Name, bool Default) const;
    // The whole value as a decimal integer; absent, empty or not a number gives Default.
    long GetAttributeValueAsLong(const HVString& Name, long Default) const;

    // The same for a name given as characters: callers mostly name what they look for by a literal, which is then
    // compared as it is rather than made into a string for each lookup.
    const HVXML_Node* FindChildElement(const char* Name) const;
    HVString GetAttributeValue(const char* Name, const HVString& Default) const;
    bool GetAttributeValueAsBool(const char* Name, bool Default) const;
    long GetAttributeValueAsLong(const char* Name, long Default) const;

protected:
    HVXML_Node(const HVXML_Node& Other) = default;

    // The name Dump writes for elements and attributes: prefixed, unless the formatter asks for stored names.
    HVString GetNameForDump(const HVTextStreamFormatter& Out) const;

private:
    // By the Length characters of the name at Name.
    const HVXML_Node* FindChildElement(const char* Name, int Length) const;
    const HVXML_Node_Attribute* FindAttribute(const char* Name, int Length) const;
};

class HVXML_Node_Element final : public HVXML_Node
{
public:
    HVXML_Node_Element(const HVString& aName, const HVString& anId) : Name(aName), Id(anId) {}

    // The copy has an empty Id: the ID belongs to the document the element was read from.
    HVXML_Node_Element* Clone() const override { return new HVXML_Node_Element(Name, HVString()); }
    long GetKind() const override { return nkElement; }
    // The concatenation of every text node below the element, in document order.
    HVString GetValue() const override;
    HVString GetName() const override { return Name; }
    // The name without a copy: looked at for every child when finding one by name.
    const HVString& GetStoredName() const { return Name; }
    void Dump(HVTextStreamFormatter& Out) const override;

    // The value of the attribute that the element's DTD declaration types ID, as read; empty when none.
    const HVString& GetId() const { return Id; }

private:
    HVString Name;
    HVString Id;
};

class HVXML_Node_Text : public HVXML_Node
{
public:
    explicit HVXML_Node_Text(const HVString& aText) : Text(aText) {}

    HVXML_Node_Text* Clone() const override { return new HVXML_Node_Text(*this); }
    long GetKind() const override { return nkText; }
    HVString GetValue() const override { return Text; }
    void Dump(HVTextStreamFormatter& Out) const override;

private:
    HVString Text;
};

class HVXML_Node_ProcessingInstruction : public HVXML_Node
{
public:
    HVXML_Node_ProcessingInstruction(const HVString& aTarget, const HVString& aData) : Target(aTarget), Data(aData) {}

    HVXML_Node_ProcessingInstruction* Clone() const override { return new HVXML_Node_ProcessingInstruction(*this); }
    long GetKind() const override { return nkProcessingInstruction; }
    HVString GetValue() const override { return Data; }
    HVString GetName() const override { return Target; }
    void Dump(HVTextStreamFormatter& Out) const override;

private:
    HVString Target;
    HVString Data;
};

class HVXML_Node_Comment : public HVXML_Node
{
public:
    explicit HVXML_Node_Comment(const HVString& aText) : Text(aText) {}

    HVXML_Node_Comment* Clone() const override { return new HVXML_Node_Comment(*this); }
    long GetKind() const override { return nkComment; }
    HVString GetValue() const override { return Text; }
    void Dump(HVTextStreamFormatter& Out) const override;

private:
    HVString Text;
};

class HVXML_Node_Attribute final : public HVXML_Node
{
public:
    HVXML_Node_Attribute(const HVString& aName, const HVString& aValue) : Name(aName), Value(aValue) {}

    HVXML_Node_Attribute* Clone() const override { return new HVXML_Node_Attribute(*this); }
    long GetKind() const override { return nkAttribute; }
    HVString GetValue() const override { return Value; }
    HVString GetName() const override { return Name; }
    // The name and value without copies: looked at for every attribute when finding one by name.
    const HVString& GetStoredName() const { return Name; }
    const HVString& GetStoredValue() const { return Value; }
    void Dump(HVTextStreamFormatter& Out) const override;

private:
    HVString Name;
    HVString Value;
};

// A namespace declaration: its name is the prefix (empty for the default namespace), its value the URI.
class HVXML_Node_Namespace : public HVXML_Node
{
public:
    HVXML_Node_Namespace(const HVString& aPrefix, const HVString& aURI) : Prefix(aPrefix), URI(aURI) {}

    HVXML_Node_Namespace* Clone() const override { return new HVXML_Node_Namespace(*this); }
    long GetKind() const override { return nkNamespace; }
    HVString GetValue() const override { return URI; }
    HVString GetName() const override { return Prefix; }
    void Dump(HVTextStreamFormatter& Out) const override;

private:
    HVString Prefix;
    HVString URI;
};

// The top of every tree: parent of the document element and of the comments and processing instructions
// outside it.
class HVXML_Node_Root : public HVXML_Node
{
public:
    HVXML_Node_Root() = default;

    HVXML_Node_Root* Clone() const override { return new HVXML_Node_Root; }
    long GetKind() const override { return nkRoot; }
    // The string value of the document element.
    HVString GetValue() const override;
    void Dump(HVTextStreamFormatter& Out) const override;

    // The root's only element child; asserts that there is exactly one.
    const HVXML_Node_Element* GetDocumentElement() const;
};
