// Block nodes: the statements of a routine body or of a nested statement list, each with the line (within the
// declaration's source) on which it starts. When a language error (any TAMCompilerErrorException: errors, the
// undefined value, user-defined exceptions) leaves a statement, the block puts BP back to its own frame, adds
// itself to the program's record of stack frames (that statement's line, its declaration, and how many display
// links up the declaration's frame lies) and lets the same exception go on. Other exceptions pass untouched.
#pragma once

#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Array.h"

class TAMDeclaration;

// What a block records about itself.
struct TAMBlockOrigin
{
    long LevelsNested;
    TAMDeclaration* Declaration;
};

// Records the statement of a block that an error left: the block's frame back in BP, then the frame record.
void TAMRecordBlockFrame(long Line, const TAMBlockOrigin& Origin, TAMByte* BlockBP);

// Runs one statement of a block whose frame is BlockBP. Inline: it is the whole of a block's work on the path of
// every statement.
inline void TAMRunBlockStatement(EXENode* Statement, long Line, const TAMBlockOrigin& Origin, TAMByte* BlockBP)
{
    try
    {
        Statement->Execute();
    }
    catch (const TAMCompilerErrorException&)
    {
        TAMRecordBlockFrame(Line, Origin, BlockBP);
        throw;
    }
}

// The block of one statement, the body of most loops: final, so that a loop that knows its body is one runs it
// without a virtual call.
class OneChildBlockEXENode final : public OneChildEXENode
{
public:
    OneChildBlockEXENode(long aLine, int LevelsNested, TAMDeclaration* Declaration)
        : Line(aLine), Origin{LevelsNested, Declaration}
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override { TAMRunBlockStatement(Child.get(), Line, Origin, BP); }
    // Records the block as an error leaving its statement does: for a caller that answers the undefined value
    // the statement yields without throwing it.
    void RecordFrame() const { TAMRecordBlockFrame(Line, Origin, BP); }

private:
    long Line;
    TAMBlockOrigin Origin;
};

// The block of two statements, final for the same reason: a routine's body and the body of many loops.
class TwoChildBlockEXENode final : public TwoChildEXENode
{
public:
    TwoChildBlockEXENode(long aLine0, long aLine1, int LevelsNested, TAMDeclaration* Declaration)
        : Line0(aLine0), Line1(aLine1), Origin{LevelsNested, Declaration}
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override
    {
        TAMByte* BlockBP = BP;
        TAMRunBlockStatement(Child0, Line0, Origin, BlockBP);
        if (TAMReturnPending)
            return;
        TAMRunBlockStatement(Child1, Line1, Origin, BlockBP);
    }

private:
    long Line0;
    long Line1;
    TAMBlockOrigin Origin;
};

// A child that a node runs as a statement (a loop's body, a branch, a routine's body): a block of one or two
// statements runs without a virtual call.
class TAMStatementChild
{
public:
    explicit TAMStatementChild(EXENode* Child)
        : OneStatement(dynamic_cast<OneChildBlockEXENode*>(Child)),
          TwoStatements(OneStatement ? nullptr : dynamic_cast<TwoChildBlockEXENode*>(Child))
    {
    }
    // Runs Child, the child this was made for, in the native frame of the node that runs it.
    [[gnu::always_inline]] void Run(EXENode* Child) const
    {
        if (OneStatement)
            OneStatement->Execute();
        else if (TwoStatements)
            TwoStatements->Execute();
        else
            Child->Execute();
    }

private:
    OneChildBlockEXENode* OneStatement;
    TwoChildBlockEXENode* TwoStatements;
};

class ThreeChildBlockEXENode : public ThreeChildEXENode
{
public:
    ThreeChildBlockEXENode(long aLine0, long aLine1, long aLine2, int LevelsNested, TAMDeclaration* Declaration)
        : Line0(aLine0), Line1(aLine1), Line2(aLine2), Origin{LevelsNested, Declaration}
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long Line0;
    long Line1;
    long Line2;
    TAMBlockOrigin Origin;
};

class MultichildBlockEXENode : public MultichildEXENode
{
public:
    // Lines holds at least N entries (the compiler's line table may be longer); the first N are the children's.
    MultichildBlockEXENode(int N, const HVArray<long>& Lines, int LevelsNested, TAMDeclaration* Declaration);
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    HVArray<long> Lines;
    TAMBlockOrigin Origin;
};
