// Block nodes: the statements of a routine body or of a nested statement list, each with the line (within the
// declaration's source) on which it starts. When a language error (any TAMCompilerErrorException: errors, the
// undefined value, user-defined exceptions) leaves a statement, the block puts BP back to its own frame, adds
// itself to the program's record of stack frames (that statement's line, its declaration, and how many display
// links up the declaration's frame lies) and lets the same exception go on. Other exceptions pass untouched.
#pragma once

#include "language/runtime/TAM_EXENode.h"
#include "lib/core/HV_Array.h"

class DecNode;

// What a block records about itself.
struct TAMBlockOrigin
{
    long LevelsNested;
    DecNode* Declaration;
};

class OneChildBlockEXENode : public OneChildEXENode
{
public:
    OneChildBlockEXENode(long aLine, int LevelsNested, DecNode* Declaration)
        : Line(aLine), Origin{LevelsNested, Declaration}
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long Line;
    TAMBlockOrigin Origin;
};

class TwoChildBlockEXENode : public TwoChildEXENode
{
public:
    TwoChildBlockEXENode(long aLine0, long aLine1, int LevelsNested, DecNode* Declaration)
        : Line0(aLine0), Line1(aLine1), Origin{LevelsNested, Declaration}
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long Line0;
    long Line1;
    TAMBlockOrigin Origin;
};

class ThreeChildBlockEXENode : public ThreeChildEXENode
{
public:
    ThreeChildBlockEXENode(long aLine0, long aLine1, long aLine2, int LevelsNested, DecNode* Declaration)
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
    MultichildBlockEXENode(int N, const HVArray<long>& Lines, int LevelsNested, DecNode* Declaration);
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    HVArray<long> Lines;
    TAMBlockOrigin Origin;
};
