// Pruning: a new tree holding one node's subtree and the chain of its ancestors (each with its attributes and
// namespace declarations only), so that a part of a document can be laid out and printed on its own.
#pragma once

#include "lib/xml/HVXML_XMLTree.h"

// For the root node, a tree sharing Tree's body. Otherwise a new tree with an empty DTD and no element Ids.
HVXML_Tree HVXML_PruneTree(const HVXML_Tree& Tree, const HVXML_Node* Node);
