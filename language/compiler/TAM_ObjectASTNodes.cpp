#include "language/compiler/TAM_ObjectASTNodes.h"

#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "lib/core/HV_TextStreamFormatter.h"

// The wording is the node's own, kept as the tree dumps have always shown it.
void QuestionMarkASTNode::PrintName(HVTextStreamFormatter& F) const { F << "Throw undefined expection"; }

void QuestionMarkASTNode::GenerateCode(TAMCompileContext&)
{
    EXENodeStack.Push(new ThrowUndefinedEXENode);
    Type = VoidTAMType;
}

void EvaluateIfPossibleASTNode::GenerateCode(TAMCompileContext& Context)
{
    // The flag is cleared, not restored: a nested evaluateifpossible ends the mode for the rest of the outer one.
    Context.InsideEvaluateIfPossible = true;
    try
    {
        GenerateChildCode(Context, 0);
        CheckChildBoolean(0);
    }
    catch (...)
    {
        Context.InsideEvaluateIfPossible = false;
        throw;
    }
    Context.InsideEvaluateIfPossible = false;
    Type = BooleanTAMType;
}
