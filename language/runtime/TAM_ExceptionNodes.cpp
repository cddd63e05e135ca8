/*
 * Carries the language's throw, catch and GenerateError over to C++ exceptions. A throw pops the
 * object its child pushed and sends it inside a C++ exception; a catch node runs its first child
 * in a try block and compares the error's class with its own. The handler runs only after the C++
 * catch block has ended, so the exception object is first put into a handle that outlives the
 * block.
 */
#include "language/runtime/TAM_ExceptionNodes.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdint>

HVTextStreamFormatter& ThrowUsedDefinedExceptionEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Throw used-defined exception";
}

void ThrowUsedDefinedExceptionEXENode::Execute()
{
    Child->Execute();
    const TAMObjectHandle Object =
        static_cast<TAMObjectBackingTAMObjectClass*>(TAMPop<BackingTAMObjectClass*>())->Object;
    // An undefined object has no class by which a catch clause could know it.
    if (Object.IsUndefined())
        TAMRaiseCompilerError(77, TAMNoLine, TAMNoColumn);
    // Must come before the throw: blocks record themselves while the exception leaves them, and a
    // later clearing would drop those entries.
    TAMGetStackFrameRecord().ClearStackFrames();
    throw TAMUserDefinedTAMExceptionCompilerErrorException(Object);
}

HVTextStreamFormatter& CatchEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Catch " << HandledClass->GetName();
}

namespace
{
// While the handler runs, the exception variable's frame cell refers to the exception object; afterwards, on
// every path, the cell holds what it held before, never a pointer to the object's released backing.
class ExceptionVariable
{
public:
    ExceptionVariable(TAMByte* aCell, const TAMObjectHandle& Object)
        : Cell(aCell), Saved(TAMReadAt<BackingTAMObjectClass*>(aCell)), Backing(Object)
    {
        // Saved was read in the initializer list, before this write replaces the cell's pointer.
        TAMWriteAt<BackingTAMObjectClass*>(Cell, &Backing);
    }
    ~ExceptionVariable() { TAMWriteAt(Cell, Saved); }
    ExceptionVariable(const ExceptionVariable&) = delete;
    ExceptionVariable& operator=(const ExceptionVariable&) = delete;

private:
    TAMByte* Cell;
    BackingTAMObjectClass* Saved;
    TAMObjectBackingTAMObjectClass Backing;
};
}

void CatchEXENode::Execute()
{
    // Taken before the protected statement runs, since an error raised deep inside it can leave
    // the stack and frame pointers elsewhere.
    const TAMSavedStackPointers Saved;
    TAMObjectHandle ExceptionObject;
    try
    {
        Child0->Execute();
        return;
    }
    catch (const TAMCompilerErrorException& E)
    {
        const TAMClassInfo* Class = E.GetTAMExceptionClass();
        // An error without a class matches no clause.
        if (!Class or !Class->IsTypeOf(HandledClass))
            throw;
        Saved.Restore();
        if (VariableOffset != NoVariable)
            ExceptionObject = E.CreateTAMExceptionObject();
    }
    if (VariableOffset == NoVariable)
    {
        Child1->Execute();
        return;
    }
    // BP is the restored one here, so the offset reaches the cell in this clause's own frame.
    const ExceptionVariable Variable(BP + VariableOffset, ExceptionObject);
    Child1->Execute();
}

HVTextStreamFormatter& GenerateErrorEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "GenerateError";
}

void GenerateErrorEXENode::Execute()
{
    Child->Execute();
    TAMRaiseCompilerError(TAMPop<int32_t>(), TAMNoLine, TAMNoColumn);
}
