/*
 * Gives the code nodes their text descriptions and runs those whose work is not done in the
 * header. Execute works on the value stack that the nodes share: SP marks its end, and BP is the
 * base for reaching slots of the current frame. The nodes that wrap a child differ in order: the
 * float operations and the copy into a temporary run the child first and then overwrite its result
 * in place, while the two that prepare a call set up the stack before the child runs.
 */
#include "language/runtime/TAM_DataNodes.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "lib/core/HVLOW_RunTime.h"
#include "lib/core/HV_Numeric.h"

#include <cmath>

namespace
{
// Stores R as the Float on top, unless it lies beyond the single-precision range (a NaN fails the test too).
void ReplaceTopFloatChecked(double R, const char* OverflowText)
{
    // Tested as a double, before narrowing, because converting an out-of-range double to float is
    // undefined in C++.
    if (!(std::fabs(R) <= HVLOW_GetMaxFloat()))
        TAMRaiseMathErrorText(OverflowText);
    TAMReplaceTop(static_cast<float>(R));
}
}

HVTextStreamFormatter& StringConstantEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "HVString Constant " << Backing.Text;
}

// The value must already have been computed and be on the stack when the node is built. The clone
// belongs to this node; the popped original is not deleted here.
BackingConstantEXENode::BackingConstantEXENode(bool Deep) : Backing(TAMPop<BackingTAMObjectClass*>()->Clone(Deep)) {}

BackingConstantEXENode::~BackingConstantEXENode()
{
    delete Backing;
}

HVTextStreamFormatter& BackingConstantEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Backing Constant";
}

HVTextStreamFormatter& PushCurrentTAMTimeEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Push Current Time";
}

// The clock is read at each run, so two runs of one node can push different times.
void PushCurrentTAMTimeEXENode::Execute()
{
    HVTime Now;
    Now.SetToNow();
    TAMPush(Now);
}

HVTextStreamFormatter& PushCurrentTAMDateEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Push Current Date";
}

void PushCurrentTAMDateEXENode::Execute()
{
    HVDate Today;
    Today.SetToToday();
    TAMPush(Today);
}

HVTextStreamFormatter& BackingAssignEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Backing :=";
}

void BackingAssignEXENode::Execute()
{
    // Taken before the value, in child order. The variable's pointer is not rewritten: the object
    // it points to takes the new value.
    BackingTAMObjectClass* Target = Destination.Take(Child0);
    Target->Assign(*Value.Take(Child1));
}

HVTextStreamFormatter& LoadAbsoluteAddressEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Load Absolute Address";
}

HVTextStreamFormatter& LoadRelativeAddressEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Load Relative Address, BP+" << Offset;
}

HVTextStreamFormatter& LoadNestedAddressEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Load Nested Address, BP[-" << Levels << "]+" << Offset;
}

HVTextStreamFormatter& NewlineWriteEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Write Newline";
}

void NewlineWriteEXENode::Execute()
{
    TAMGetOutputFormatter() << NewLine;
}

HVTextStreamFormatter& MultiplyByFloatConstantEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Multiply by " << Factor;
}

void MultiplyByFloatConstantEXENode::Execute()
{
    Child->Execute();
    ReplaceTopFloatChecked(static_cast<double>(TAMPeekTop<float>()) * Factor, "Overflow: X*Y");
}

HVTextStreamFormatter& AddFloatConstantEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Add " << Addend;
}

void AddFloatConstantEXENode::Execute()
{
    Child->Execute();
    TAMReplaceTop(static_cast<float>(static_cast<double>(TAMPeekTop<float>()) + Addend));
}

HVTextStreamFormatter& MultThenAddFloatConstantsEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Multiply by " << Factor << " then add " << Addend;
}

void MultThenAddFloatConstantsEXENode::Execute()
{
    Child->Execute();
    // Only the final sum is tested: 2e38 times 2 plus -1e38 passes through 4e38, beyond a float
    // but not a double, and is stored as 3e38.
    ReplaceTopFloatChecked(static_cast<double>(TAMPeekTop<float>()) * Factor + Addend, "Overflow: X*Y+Z");
}

HVTextStreamFormatter& IncSPEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Inc SP by " << NumBytes;
}

void IncSPEXENode::Execute()
{
    // The room is checked before SP moves. The reserved bytes are not cleared, and they lie below
    // whatever the child pushes.
    TAMCheckValueStackRoom(NumBytes);
    SP += NumBytes;
    Child->Execute();
}

HVTextStreamFormatter& PushPointerCopyRelativeToBPEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Push pointer at BP+" << Offset;
}

void PushPointerCopyRelativeToBPEXENode::Execute()
{
    TAMPush(TAMReadAt<BackingTAMObjectClass*>(BP + Offset));
    Child->Execute();
}

HVTextStreamFormatter& ConvertBackingToTemporaryEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Convert Backing to Temp at BP+" << Offset;
}

void ConvertBackingToTemporaryEXENode::Execute()
{
    Child->Execute();
    // One pointer replaces another, so the stack keeps its depth.
    TAMReplaceTop(Fill(*TAMPeekTop<BackingTAMObjectClass*>()));
}

BackingTAMObjectClass* ConvertBackingToTemporaryEXENode::Fill(const BackingTAMObjectClass& Source) const
{
    return TAMFillTemporary(TAMReadAt<BackingTAMObjectClass*>(BP + Offset), MadeTemporary, Source);
}

HVTextStreamFormatter& DuplicateTopOfStackEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Duplicate " << NumBytes << " bytes on stack";
}

void DuplicateTopOfStackEXENode::Execute()
{
    // SP points just past the top item: with 4 bytes and SP at 108, bytes 104 to 107 are copied to
    // 108.
    TAMPushBytes(SP - NumBytes, NumBytes);
}

HVTextStreamFormatter& BooleanSelectStackItemEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Boolean select " << NumBytes << "-byte item on stack";
}

void BooleanSelectStackItemEXENode::Execute()
{
    const bool SelectB = TAMPop<TAMByte>() != 0;
    // With 4-byte items A at 100 and B at 104, SP drops from 108 to 104. B's bytes are still
    // intact there, so true copies them over A at 100, and false leaves A as the top.
    SP -= NumBytes;
    if (SelectB)
        HVLOW_MoveMemory(SP - NumBytes, SP, static_cast<size_t>(NumBytes));
}
