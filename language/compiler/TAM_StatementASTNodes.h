// The plain statement nodes: blocks, begin ... end, assignment, calls (as statements and as values) and write
// and writeln. Every statement compiles to the run-time nodes of its own line; the block gathers them and notes
// their lines, which error reports show.
#pragma once

#include "language/compiler/TAM_LeafASTNodes.h"

// A statement list; the body of every routine and of every nested statement list. Its local declarations are
// compiled before its statements, so every statement sees them; it opens no scope of its own.
class BlockASTNode : public OneChildASTNode
{
public:
    explicit BlockASTNode(ASTNode* Statements) { SetChild(0, Statements); }
    HVString GetNodeName() const override { return "Block"; }
    void GenerateCode(TAMCompileContext& Context) override;

    // Set on the block that forms a routine's body: a final return then needs no unwinding.
    bool IsSubprogramBody = false;
};

// begin ... end: child 0 the block, in a scope of its own.
class BeginASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Begin"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// Target := Value: child 0 the target, child 1 the value.
class AssignASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Assign"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// A call: child 0 the routine's name, child 1 the argument list or null.
class CallProcASTNode final : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "CallProc"; }
    void GenerateCode(TAMCompileContext& Context) override;

    // 1 when the call's value is used by an expression, 0 for a procedure-call statement.
    int IsFunctionCall = 1;
    // The type of the object a member is called on; Void for a call that is not a member call.
    TAMType MemberType = VoidTAMType;
};

// write (Items): child 0 the item list, or null.
class WriteASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Write"; }
    void GenerateCode(TAMCompileContext& Context) override;

protected:
    // writeln ends the line after the items.
    virtual bool EndsLine() const { return false; }
};

class WritelnASTNode : public WriteASTNode
{
public:
    HVString GetNodeName() const override { return "Writeln"; }

protected:
    bool EndsLine() const override { return true; }
};

// A write item with a formatting code: child 0 the item expression.
class WriteFormatASTNode : public OneChildASTNode
{
public:
    explicit WriteFormatASTNode(const HVString& aFormat) : Format(aFormat) {}
    HVString GetNodeName() const override { return "Format = '" + Format + "'"; }
    const HVString& GetFormat() const { return Format; }

private:
    HVString Format;   // a format specification of the text formatter
};
