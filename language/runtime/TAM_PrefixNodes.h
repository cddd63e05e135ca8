// Prefix nodes: the prologue of a subprogram, block or statement scope, built without a child. When the scope
// closes, the compiler links its prefixes into a chain: each prefix's child is the prefix added before it, the
// first one's child is the scope's code, and the last one added (the frame prefix) runs first.
//
// The frame prefixes reserve the frame's locals; the temporary prefixes give the scope the backing objects its
// String, List and Object arguments and results need, each for exactly the time the scope runs: a fresh backing
// object in the frame cell BP + Offset, destroyed when the scope ends, normally or by an exception.
#pragma once

#include "language/runtime/TAM_BlockNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_Type.h"

// Sets SP to BP + InitialSize (reserving the frame's locals) while the child runs, then puts SP back.
class TAMFramePrefixEXENode : public PrefixEXENode
{
public:
    explicit TAMFramePrefixEXENode(long anInitialSize) : InitialSize(anInitialSize) {}
    void SetChild(EXENode* aChild) override;
    void Execute() override;

protected:
    long InitialSize;

private:
    // The child is most often the scope's block: run as a statement, without a virtual call.
    TAMStatementChild Body{nullptr};
};

// The prologue of a routine body.
class EnterSubprogramEXENode : public TAMFramePrefixEXENode
{
public:
    using TAMFramePrefixEXENode::TAMFramePrefixEXENode;
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
};

// The prologue of a block or statement that declares locals beyond the enclosing ones.
class EnterBlockEXENode : public TAMFramePrefixEXENode
{
public:
    using TAMFramePrefixEXENode::TAMFramePrefixEXENode;
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
};

// Keeps a local routine's (or local constant's) code alive as long as the enclosing code exists: call nodes only
// refer to the head of the code they call. Running it runs the child.
class ManageLocalSubprogramEXENode : public PrefixEXENode
{
public:
    explicit ManageLocalSubprogramEXENode(const EXETree& aSubprogram) : Subprogram(aSubprogram) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    const EXETree& GetSubprogram() const { return Subprogram; }

private:
    EXETree Subprogram;
};

// An empty string.
class StringTemporaryEXENode : public PrefixEXENode
{
public:
    explicit StringTemporaryEXENode(long anOffset) : Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long Offset;
};

// An empty list.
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

// The undefined object.
class TAMObjectTemporaryEXENode : public PrefixEXENode
{
public:
    explicit TAMObjectTemporaryEXENode(long anOffset) : Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long Offset;
};
