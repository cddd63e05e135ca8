#include "language/compiler/TAM_DeclarationASTNodes.h"

#include "language/compiler/TAM_ExpressionASTNodes.h"
#include "lib/core/HV_Debug.h"

bool ProcedureASTNode::IsMemberDeclaration() { return dynamic_cast<PeriodASTNode*>(GetChild(0)) != nullptr; }

ClassMemberASTNode::ClassMemberASTNode(int aDecCategory) : DecCategory(aDecCategory)
{
    HVAssertText(DecCategory == decFunctionMember or DecCategory == decProcedureMember or
                     DecCategory == decSlotMember,
                 "DecCategory == decFunctionMember or DecCategory == decProcedureMember or DecCategory == "
                 "decSlotMember");
}
