/*
 * Copies and assigns the heap-held String, Object and List values and passes the list operations
 * on to the held TAMList. Assign casts its source without a check, so both sides must be of the
 * same class. Clone returns a new heap object that the caller has to delete.
 */
#include "language/runtime/TAM_BackingObject.h"

#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Debug.h"

#include <memory>

void StringBackingTAMObjectClass::Assign(const BackingTAMObjectClass& Source)
{
    Text = static_cast<const StringBackingTAMObjectClass&>(Source).Text;
}

BackingTAMObjectClass* StringBackingTAMObjectClass::Clone(bool) const
{
    return new StringBackingTAMObjectClass(Text);
}

void TAMObjectBackingTAMObjectClass::Assign(const BackingTAMObjectClass& Source)
{
    Object = static_cast<const TAMObjectBackingTAMObjectClass&>(Source).Object;
}

BackingTAMObjectClass* TAMObjectBackingTAMObjectClass::Clone(bool Deep) const
{
    return new TAMObjectBackingTAMObjectClass(Deep ? Object.CopyInstance() : Object);
}

void TAMListBackingTAMObjectClass::Assign(const BackingTAMObjectClass& Source)
{
    List = static_cast<const TAMListBackingTAMObjectClass&>(Source).List;
}

BackingTAMObjectClass* TAMListBackingTAMObjectClass::Clone(bool Deep) const
{
    // A shallow clone works for every element type; only the deep one needs elements that are
    // objects, hence the assertion after this return.
    if (!Deep)
        return new TAMListBackingTAMObjectClass(List);
    const TAMType& ElementType = List.GetElementType();
    HVAssert(ElementType.IsClassType());
    TAMList Copy(ElementType);
    std::unique_ptr<TAMClassContainerIterator> Instances(List.GetClassIterator());
    while (Instances->IsValid())
    {
        // Add pops its value from the value stack, so the copied instance is wrapped in a local
        // backing object and its address pushed. Element ends with this pass, so push and Add must
        // stay together inside it.
        TAMObjectBackingTAMObjectClass Element(TAMObjectHandle(Instances->GetNext()).CopyInstance());
        TAMPush<BackingTAMObjectClass*>(&Element);
        Copy.Add();
    }
    return new TAMListBackingTAMObjectClass(Copy);
}

void TAMListBackingTAMObjectClass::ForEach(void* LoopVariable, EXENode* Condition, EXENode* Body)
{
    List.ForEach(LoopVariable, Condition, Body);
}

TAMClassContainerIterator* TAMListBackingTAMObjectClass::GetClassIterator()
{
    return List.GetClassIterator();
}

TAMContainerIterator* TAMListBackingTAMObjectClass::GetContainerIterator()
{
    return List.GetContainerIterator();
}

void TAMListBackingTAMObjectClass::Add()
{
    List.Add();
}

void TAMListBackingTAMObjectClass::Delete()
{
    List.Delete();
}
