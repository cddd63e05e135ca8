// HVXML_Tree: the value type that holds an XML document: the root node with every node below it, the DTD the
// document was validated against, and an index from element IDs to elements, built on first use. A one-pointer
// handle over a counted body, copied on write: copies share until one of them changes its tree.
//
// Node pointers and selections stay valid until their tree is changed or destroyed. A change of a shared tree
// first copies it, so what another handle holds stays valid and unchanged; the changing handle then holds new
// nodes.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/xml/HVXML_DocumentTypeDefinition.h"
#include "lib/xml/HVXML_Node.h"

#include <memory>

class HVXML_TreeReference;

class HVXML_Tree
{
public:
    // An empty root and an empty DTD.
    HVXML_Tree();
    // The tree under Root.
    explicit HVXML_Tree(std::unique_ptr<HVXML_Node_Root> Root);
    HVXML_Tree(const HVXML_Tree& Other);
    HVXML_Tree& operator=(const HVXML_Tree& Other);
    ~HVXML_Tree();

    HVXML_Node_Root* GetRootNode() const;
    const HVXML_DocumentTypeDefinition& GetDocumentTypeDefinition() const;
    void SetDocumentTypeDefinition(const HVXML_DocumentTypeDefinition& DTD);

    // Each appends a new node as the last child of Parent and returns it. Parent must be a node of this tree;
    // when the tree is shared it is copied first and the node goes under Parent's copy.
    HVXML_Node_Element* AddElement(const HVXML_Node* Parent, const HVString& Name, const HVString& Id);
    HVXML_Node_Text* AddText(const HVXML_Node* Parent, const HVString& Text);
    HVXML_Node_Attribute* AddAttribute(const HVXML_Node* Parent, const HVString& Name, const HVString& Value);
    HVXML_Node_Namespace* AddNamespace(const HVXML_Node* Parent, const HVString& Prefix, const HVString& URI);
    HVXML_Node_ProcessingInstruction* AddProcessingInstruction(const HVXML_Node* Parent, const HVString& Target,
                                                               const HVString& Data);
    HVXML_Node_Comment* AddComment(const HVXML_Node* Parent, const HVString& Text);

    // A new empty tree for this handle; other handles keep the old one.
    void Clear();

    // The element whose ID is Id (exact comparison), or null. With a DTD that has declarations an element's ID is
    // the attribute its declaration types ID; without, the attribute "id". Of two elements with one ID the later
    // counts.
    const HVXML_Node_Element* FindElementById(const HVString& Id) const;
    // Makes the element with that ID the root's only child; everything else under the root is deleted. An ID that
    // no element has throws HVException and leaves the tree as it was.
    void IsolateElementById(const HVString& Id);

    long GetReferenceCount() const;
    // Whether the ID index is built; every change discards it and the next lookup by ID rebuilds it.
    bool HasElementIdTable() const;

private:
    template <class Node>
    Node* AddNode(const HVXML_Node* Parent, std::unique_ptr<Node> NewNode);
    void Release();
    // Copies a shared body and drops the ID table. Returns the node of this handle's tree that corresponds to
    // Node (Node itself when nothing was copied).
    HVXML_Node* PrepareForChange(const HVXML_Node* Node);
    HVXML_Node* MakeUnique(const HVXML_Node* Node);
    void DiscardElementIdTable();
    void BuildElementIdTable() const;

    HVXML_TreeReference* Ref;
};
