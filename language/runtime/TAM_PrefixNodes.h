// Prefix nodes that give a scope the temporaries its backing-typed arguments and results need: each creates a
// fresh backing object, stores its pointer in the frame cell BP + Offset, runs the rest of the scope and destroys
// the object when the scope ends, normally or by an exception.
#pragma once

#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_Type.h"

class StringTemporaryEXENode : public PrefixEXENode
{
public:
    explicit StringTemporaryEXENode(long anOffset) : Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long Offset;
};

class TAMListTemporaryEXENode : public PrefixEXENode
{
public:
    // ElementType: the element type of the list held (the list type's template parameter).
    TAMListTemporaryEXENode(const TAMType& anElementType, long anOffset) : ElementType(anElementType), Offset(anOffset)
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    TAMType ElementType;
    long Offset;
};

class TAMObjectTemporaryEXENode : public PrefixEXENode
{
public:
    explicit TAMObjectTemporaryEXENode(long anOffset) : Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long Offset;
};
