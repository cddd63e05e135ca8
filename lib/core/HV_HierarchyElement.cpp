#include "lib/core/HV_HierarchyElement.h"

#include "lib/core/HV_Debug.h"

#include <cstddef>

HVHierarchyElement::~HVHierarchyElement()
{
    if (Parent)
        Parent->RemoveChild(this);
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
    if (ExistingElement->PrevSibling)
        ExistingElement->PrevSibling->NextSibling = ExistingElement->NextSibling;
    else
        FirstChild = ExistingElement->NextSibling;
    if (ExistingElement->NextSibling)
        ExistingElement->NextSibling->PrevSibling = ExistingElement->PrevSibling;
    else
        LastChild = ExistingElement->PrevSibling;
    ExistingElement->Parent = nullptr;
    ExistingElement->NextSibling = nullptr;
    ExistingElement->PrevSibling = nullptr;
    HierarchyChanged();
}

void HVHierarchyElement::DeleteAllChildren()
{
    HVHierarchyElement* Child = FirstChild;
    FirstChild = nullptr;
    LastChild = nullptr;
    while (Child)
    {
        HVHierarchyElement* Next = Child->NextSibling;
        // Detached before deletion, so its destructor does not unlink it from this node once more.
        Child->Parent = nullptr;
        Child->NextSibling = nullptr;
        Child->PrevSibling = nullptr;
        delete Child;
        Child = Next;
    }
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
    HVHierarchyElement* Copy = Clone();
    if (!Copy)
        return nullptr;   // only when assertions are set to continue
    try
    {
        for (const HVHierarchyElement* Child = FirstChild; Child; Child = Child->NextSibling)
            Copy->AddLastChild(Child->CloneHierarchy());
    }
    catch (...)
    {
        delete Copy;
        throw;
    }
    return Copy;
}
