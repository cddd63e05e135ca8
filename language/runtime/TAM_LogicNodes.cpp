/*
 * Evaluates the three-valued And and Or, and names the conditional and logic nodes for dumps.
 * Execute runs both operands through EvaluateOperandState, uses their two states to index the
 * subclass's table, then pushes one Boolean or throws the kept undefined value.
 */
#include "language/runtime/TAM_LogicNodes.h"

#include <memory>

HVTextStreamFormatter& IfEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "If";
}

HVTextStreamFormatter& IfElseEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "IfElse";
}

namespace
{
constexpr int StateFalse = 0;
constexpr int StateTrue = 1;
constexpr int StateUndefined = 2;

// Runs an operand with the stack pointers saved; an undefined value restores them and keeps a copy of the error.
int EvaluateOperandState(EXENode* Operand, std::unique_ptr<TAMUndefinedValueCompilerErrorException>& Kept)
{
    const TAMSavedStackPointers Saved;
    try
    {
        Operand->Execute();
    }
    catch (const TAMUndefinedValueCompilerErrorException& Undefined)
    {
        Kept.reset(new TAMUndefinedValueCompilerErrorException(Undefined));
        // The throw may have left partial values on the stacks, so the pointers go back before the
        // other operand runs. Other exceptions are not caught and end the whole expression.
        Saved.Restore();
        return StateUndefined;
    }
    return TAMPop<TAMByte>() != 0 ? StateTrue : StateFalse;
}
}

void EvaluateIfPossibleEXENode::Execute()
{
    std::unique_ptr<TAMUndefinedValueCompilerErrorException> Kept;
    const int LeftState = EvaluateOperandState(Child0, Kept);
    const int RightState = EvaluateOperandState(Child1, Kept);
    const int Result = GetTruthTable()[LeftState * 3 + RightState];
    // Both tables hold 2 only where an operand is undefined, so Kept is set here. If both were,
    // the right one's error has replaced the left one's.
    if (Result == StateUndefined)
        throw TAMUndefinedValueCompilerErrorException(*Kept);
    TAMPush<TAMByte>(Result == StateTrue ? 1 : 0);
}

HVTextStreamFormatter& EvaluateIfPossibleAndEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Evaluate If Possible And";
}

const int* EvaluateIfPossibleAndEXENode::GetTruthTable() const
{
    // Undefined And false is index 2 * 3 + 0 = 6, which holds 0: false decides.
    static const int Table[9] = {0, 0, 0, 0, 1, 2, 0, 2, 2};
    return Table;
}

HVTextStreamFormatter& EvaluateIfPossibleOrEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Evaluate If Possible Or";
}

const int* EvaluateIfPossibleOrEXENode::GetTruthTable() const
{
    static const int Table[9] = {0, 1, 2, 1, 1, 1, 2, 1, 2};
    return Table;
}
