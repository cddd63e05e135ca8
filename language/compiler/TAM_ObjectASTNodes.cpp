#include "language/compiler/TAM_ObjectASTNodes.h"

#include "lib/core/HV_TextStreamFormatter.h"

// The wording is the node's own, kept as the tree dumps have always shown it.
void QuestionMarkASTNode::PrintName(HVTextStreamFormatter& F) const { F << "Throw undefined expection"; }
