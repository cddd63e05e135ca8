/*
 * Keeps an ordered tree as a doubly linked list of siblings under each parent, which holds both
 * ends of the list. Adding and removing relink the neighbours and the ends before calling
 * HierarchyChanged, so an override sees a consistent list. Deletion walks the subtree in a loop,
 * while CloneHierarchy recurses once per level.
 */
#include "lib/core/HV_HierarchyElement.h"

#include "lib/core/HV_Debug.h"

#include <cstddef>
#include <memory>

HVHierarchyElement::~HVHierarchyElement()
{
    if (Parent)
        Parent->RemoveChild(this);
    // The HierarchyChanged call made from here reaches the base version, since the subclass part
    // is already destroyed.
    DeleteAllChildren();
}

void HVHierarchyElement::HierarchyChanged()
{
}

HVHierarchyElement* HVHierarchyElement::Clone() const
{
    HVAssert(false);
    return nullptr;
}

void HVHierarchyElement::AddFirstChild(HVHierarchyElement* NewElement)
{
    HVAssert(NewElement->Parent == NULL);
    HVAssert(NewElement->PrevSibling == NULL);
    HVAssert(NewElement->NextSibling == NULL);
    NewElement->NextSibling = FirstChild;
    if (FirstChild)
        FirstChild->PrevSibling = NewElement;
    else
        LastChild = NewElement;
    FirstChild = NewElement;
    NewElement->Parent = this;
    HierarchyChanged();
}

void HVHierarchyElement::AddLastChild(HVHierarchyElement* NewElement)
{
    HVAssert(NewElement->Parent == NULL);
    HVAssert(NewElement->PrevSibling == NULL);
    HVAssert(NewElement->NextSibling == NULL);
    NewElement->PrevSibling = LastChild;
    if (LastChild)
        LastChild->NextSibling = NewElement;
    else
        FirstChild = NewElement;
    LastChild = NewElement;
    NewElement->Parent = this;
    HierarchyChanged();
}

void HVHierarchyElement::RemoveChild(HVHierarchyElement* ExistingElement)
{
    HVAssert(ExistingElement->Parent == this);
    // A missing neighbour means the node is at that end, so the parent's end pointer moves
    // instead; removing an only child leaves both ends null.
    if (ExistingElement->PrevSibling)
        ExistingElement->PrevSibling->NextSibling = ExistingElement->NextSibling;
    else
        FirstChild = ExistingElement->NextSibling;
    if (ExistingElement->NextSibling)
        ExistingElement->NextSibling->PrevSibling = ExistingElement->PrevSibling;
    else
        LastChild = ExistingElement->PrevSibling;
    // The add methods assert that these links are null, so clearing them lets the node be added
    // again elsewhere.
    ExistingElement->Parent = nullptr;
    ExistingElement->NextSibling = nullptr;
    ExistingElement->PrevSibling = nullptr;
    HierarchyChanged();
}

void HVHierarchyElement::DeleteAllChildren()
{
    // The subtree is deleted without recursion, so a very deep tree (a hostile document, say) cannot exhaust the
    // stack: each node's children join the pending chain before the node itself is deleted, and a node is
    // detached before deletion so its destructor finds neither parent nor children.
    HVHierarchyElement* Pending = FirstChild;
    FirstChild = nullptr;
    LastChild = nullptr;
    while (Pending)
    {
        HVHierarchyElement* Node = Pending;
        Pending = Node->NextSibling;
        Node->Parent = nullptr;
        Node->PrevSibling = nullptr;
        Node->NextSibling = nullptr;
        if (Node->FirstChild)
        {
            // Splices the children in front of the rest: if node A holds X and Y and B is pending,
            // the chain becomes X, Y, B.
            Node->LastChild->NextSibling = Pending;
            Pending = Node->FirstChild;
            Node->FirstChild = nullptr;
            Node->LastChild = nullptr;
        }
        delete Node;
    }
    // Runs once on this node after the whole subtree is gone, and also when there was nothing to
    // delete.
    HierarchyChanged();
}

long HVHierarchyElement::CountNumberOfAncestors() const
{
    long Count = 0;
    for (const HVHierarchyElement* Ancestor = Parent; Ancestor; Ancestor = Ancestor->Parent)
        ++Count;
    return Count;
}

HVHierarchyElement* HVHierarchyElement::CloneHierarchy() const
{
    // Owns the partial copy, so a throw while cloning a deeper node frees it with the children
    // added so far.
    std::unique_ptr<HVHierarchyElement> Copy(Clone());
    if (!Copy)
        return nullptr;   // only when assertions are set to continue
    for (const HVHierarchyElement* Child = FirstChild; Child; Child = Child->NextSibling)
        Copy->AddLastChild(Child->CloneHierarchy());
    return Copy.release();
}
