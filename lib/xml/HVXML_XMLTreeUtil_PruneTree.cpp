#include "lib/xml/HVXML_XMLTreeUtil_PruneTree.h"

#include "lib/core/HV_Debug.h"

HVXML_Tree HVXML_PruneTree(const HVXML_Tree& Tree, const HVXML_Node* Node)
{
    if (Node->GetKind() == nkRoot)
        return Tree;
    HVXML_Node* Copy = static_cast<HVXML_Node*>(Node->CloneHierarchy());
    for (const HVXML_Node* Ancestor = Node->GetParent(); Ancestor; Ancestor = Ancestor->GetParent())
    {
        HVXML_Node* AncestorCopy = Ancestor->Clone();
        for (const HVXML_Node* Child = Ancestor->GetFirstChild(); Child; Child = Child->GetNextSibling())
            if (Child->GetKind() & HVXML_AttributeNodeKinds)
                AncestorCopy->AddLastChild(Child->CloneHierarchy());
        AncestorCopy->AddLastChild(Copy);
        Copy = AncestorCopy;
    }
    auto* RootNode = dynamic_cast<HVXML_Node_Root*>(Copy);
    HVAssert(RootNode);
    return HVXML_Tree(RootNode);
}
