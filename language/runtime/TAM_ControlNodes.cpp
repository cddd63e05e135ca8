#include "language/runtime/TAM_ControlNodes.h"

#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdint>

HVTextStreamFormatter& SequenceEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Sequence";
}

HVTextStreamFormatter& ForEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "For";
}

void ForEXENode::Execute()
{
    Child0->Execute();
    const int32_t Start = TAMPop<int32_t>();
    Child1->Execute();
    const int32_t End = TAMPop<int32_t>();
    // A wider counter, so that a bound at the end of the Integer range ends the loop instead of wrapping.
    const int64_t Step = Upward ? 1 : -1;
    for (int64_t Counter = Start; Upward ? Counter <= End : Counter >= End; Counter += Step)
    {
        TAMWriteAt(BP + VarOffset, static_cast<int32_t>(Counter));
        Child2->Execute();
    }
}

HVTextStreamFormatter& WhileEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "While";
}

void WhileEXENode::Execute()
{
    for (;;)
    {
        Child0->Execute();
        if (TAMPop<TAMByte>() == 0)
            return;
        Child1->Execute();
    }
}

HVTextStreamFormatter& RepeatEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Repeat";
}

void RepeatEXENode::Execute()
{
    for (;;)
    {
        Child0->Execute();
        Child1->Execute();
        if (TAMPop<TAMByte>() != 0)
            return;
    }
}
