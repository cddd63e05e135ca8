/*
 * Runs the statements of a block in order and records the block's stack frame when a language
 * error leaves one of them. Execute saves BP on entry, because a failing statement may leave it at
 * another frame, and hands the saved value to each statement's run. TAMReturnPending is tested
 * between statements, so a pending return skips the rest.
 */
#include "language/runtime/TAM_BlockNodes.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_TextStreamFormatter.h"

void TAMRecordBlockFrame(long Line, const TAMBlockOrigin& Origin, TAMByte* BlockBP)
{
    BP = BlockBP;
    TAMGetStackFrameRecord().RecordStackFrame(Line, Origin.Declaration, Origin.LevelsNested);
}

HVTextStreamFormatter& OneChildBlockEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "One Child Block";
}

HVTextStreamFormatter& TwoChildBlockEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Two Child Block";
}

HVTextStreamFormatter& ThreeChildBlockEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Three Child Block";
}

void ThreeChildBlockEXENode::Execute()
{
    TAMByte* BlockBP = BP;
    TAMRunBlockStatement(Child0, Line0, Origin, BlockBP);
    if (TAMReturnPending)
        return;
    TAMRunBlockStatement(Child1, Line1, Origin, BlockBP);
    if (TAMReturnPending)
        return;
    TAMRunBlockStatement(Child2, Line2, Origin, BlockBP);
}

MultichildBlockEXENode::MultichildBlockEXENode(int N, const HVArray<long>& LineTable, int LevelsNested,
                                               TAMDeclaration* Declaration)
    : MultichildEXENode(N), Lines(NumChildren), Origin{LevelsNested, Declaration}
{
    HVAssert(LineTable.GetLength() >= NumChildren);
    // Bounded by the table as well as by the children, so a short table is not read past its end.
    for (int Index = 0; Index < NumChildren and Index < LineTable.GetLength(); ++Index)
        Lines[Index] = LineTable[Index];
}

HVTextStreamFormatter& MultichildBlockEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Multichild Block";
}

void MultichildBlockEXENode::Execute()
{
    TAMByte* BlockBP = BP;
    // Unlike the block of three, this one tests for a pending return before the first statement
    // too.
    for (int Index = 0; Index < NumChildren and not TAMReturnPending; ++Index)
        TAMRunBlockStatement(Children[Index], Lines[Index], Origin, BlockBP);
}
