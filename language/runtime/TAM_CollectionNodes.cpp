/*
 * Executes the collection statements by running child nodes that leave their values on the value
 * stack, then handing the work to the collection backing object. PopCollection takes the
 * collection from the top of the stack, so the child that yields it must be the last one run
 * before the call.
 */
#include "language/runtime/TAM_CollectionNodes.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_TextStreamFormatter.h"

namespace
{
// The collection on top of the stack, popped.
TAMCollectionBackingTAMObjectClass& PopCollection()
{
    auto* Collection = dynamic_cast<TAMCollectionBackingTAMObjectClass*>(TAMPop<BackingTAMObjectClass*>());
    HVAssertText(Collection, "dynamic_cast <TAMCollectionBackingTAMObjectClass*> (Collection)");
    return *Collection;
}
}

HVTextStreamFormatter& ForEachEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "ForEach";
}

void ForEachEXENode::Execute()
{
    HVAssertText(NumChildren == 2 or NumChildren == 3, "(GetNumChildren() == 2) or (GetNumChildren() == 3)");
    EXENode* Condition = NumChildren == 3 ? Children[1] : nullptr;
    // With 2 children the body is at index 1; with 3 it is at index 2, after the condition.
    EXENode* Body = Children[NumChildren - 1];
    TAMByte* LoopVariable = BP + LoopVariableOffset;
    Children[0]->Execute();
    PopCollection().ForEach(LoopVariable, Condition, Body);
}

HVTextStreamFormatter& CollectionAddEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Collection Add";
}

void CollectionAddEXENode::Execute()
{
    // The element is pushed first so that the collection lies on top for PopCollection, which
    // leaves the element for Add to pop.
    Child0->Execute();
    Child1->Execute();
    PopCollection().Add();
}

HVTextStreamFormatter& CollectionDeleteEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Collection Delete";
}

void CollectionDeleteEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    PopCollection().Delete();
}
