/*
 * Builds the pruned tree from the bottom up: the node's subtree is cloned first, then hung under a
 * copy of each ancestor in turn, until the root's copy owns the whole chain.
 */
#include "lib/xml/HVXML_XMLTreeUtil_PruneTree.h"

#include "lib/core/HV_Debug.h"

#include <memory>
#include <utility>

HVXML_Tree HVXML_PruneTree(const HVXML_Tree& Tree, const HVXML_Node* Node)
{
    if (Node->GetKind() == nkRoot)
        return Tree;
    std::unique_ptr<HVXML_Node> Copy(static_cast<HVXML_Node*>(Node->CloneHierarchy()));
    for (const HVXML_Node* Ancestor = Node->GetParent(); Ancestor; Ancestor = Ancestor->GetParent())
    {
        std::unique_ptr<HVXML_Node> AncestorCopy(Ancestor->Clone());
        for (const HVXML_Node* Child = Ancestor->GetFirstChild(); Child; Child = Child->GetNextSibling())
            if (Child->GetKind() & HVXML_AttributeNodeKinds)
                AncestorCopy->AddLastChild(Child->CloneHierarchy());
        AncestorCopy->AddLastChild(Copy.release());
        Copy = std::move(AncestorCopy);
    }
    // The top ancestor of a node in a tree is its root.
    std::unique_ptr<HVXML_Node_Root> RootNode(dynamic_cast<HVXML_Node_Root*>(Copy.get()));
    HVAssert(RootNode);
    // RootNode already owns this object, so Copy has to give it up without deleting it.
    Copy.release();
    return HVXML_Tree(std::move(RootNode));
}
