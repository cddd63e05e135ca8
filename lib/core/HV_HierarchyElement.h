// Ordered trees whose nodes own their children: parent, sibling and child links, change notification and deep copy.
#pragma once

class HVHierarchyElement
{
public:
    HVHierarchyElement() = default;
    // Deletes the whole subtree. A node that is still linked under a parent is unlinked first, so the parent is
    // never left pointing at freed memory.
    virtual ~HVHierarchyElement();
    HVHierarchyElement& operator=(const HVHierarchyElement&) = delete;

    // Called on a node after each change of its list of children.
    virtual void HierarchyChanged();
    // A new node of the same class with a copy of this node's own data and no children. Classes whose subtrees are
    // copied override it; the base fails an assertion.
    virtual HVHierarchyElement* Clone() const;

    // Both take a detached node: no parent and no siblings.
    void AddFirstChild(HVHierarchyElement* NewElement);
    void AddLastChild(HVHierarchyElement* NewElement);
    // Unlinks a child without deleting it; it keeps its own children.
    void RemoveChild(HVHierarchyElement* ExistingElement);
    void DeleteAllChildren();

    long CountNumberOfAncestors() const;
    // A copy of this node and its whole subtree, in the same order at every level; the copy has no parent.
    HVHierarchyElement* CloneHierarchy() const;

    HVHierarchyElement* GetParent() const { return Parent; }
    HVHierarchyElement* GetNextSibling() const { return NextSibling; }
    HVHierarchyElement* GetPrevSibling() const { return PrevSibling; }
    HVHierarchyElement* GetFirstChild() const { return FirstChild; }
    HVHierarchyElement* GetLastChild() const { return LastChild; }

protected:
    // Copying a node copies none of its links: subclasses can implement Clone with their copy constructors and
    // get a detached node without children.
    HVHierarchyElement(const HVHierarchyElement&) : HVHierarchyElement() {}

private:
    HVHierarchyElement* Parent = nullptr;
    HVHierarchyElement* NextSibling = nullptr;
    HVHierarchyElement* PrevSibling = nullptr;
    HVHierarchyElement* FirstChild = nullptr;
    HVHierarchyElement* LastChild = nullptr;
};

// A hierarchy element whose nodes are all of one class T (T derives from HVSubclassedHierarchyElement<T>): the
// links come back as T*, so tree code needs no casts.
template <class T>
class HVSubclassedHierarchyElement : public HVHierarchyElement
{
public:
    T* GetParent() const { return static_cast<T*>(HVHierarchyElement::GetParent()); }
    T* GetNextSibling() const { return static_cast<T*>(HVHierarchyElement::GetNextSibling()); }
    T* GetPrevSibling() const { return static_cast<T*>(HVHierarchyElement::GetPrevSibling()); }
    T* GetFirstChild() const { return static_cast<T*>(HVHierarchyElement::GetFirstChild()); }
    T* GetLastChild() const { return static_cast<T*>(HVHierarchyElement::GetLastChild()); }

protected:
    HVSubclassedHierarchyElement() = default;
    HVSubclassedHierarchyElement(const HVSubclassedHierarchyElement& Other) : HVHierarchyElement(Other) {}
};
