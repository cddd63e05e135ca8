// The syntax tree of TAM source: every token and construct becomes an ASTNode. Leaves carry a token's value;
// internal nodes own a fixed number of child slots that the grammar fills. A tree is compiled by one recursive
// walk: each node's GenerateCode types its construct and pushes run-time code nodes on EXENodeStack, bottom-up.
#pragma once

#include "language/runtime/TAM_Type.h"
#include "lib/core/HV_Array.h"
#include "lib/core/HV_String.h"

class HVStringStencil;
class HVTextStreamFormatter;
class PhysicalUnit;
class TAMClassInfo;
class TAMCompileContext;
class TAMGenericPointer;

// How an identifier is used.
enum ASTAccessMode
{
    amNone = 0,     // not set
    amLValue = 1,   // its address is wanted: the target of an assignment
    amRValue = 2    // its value is wanted
};

// What GetKind tells about a node.
enum ASTNodeKind
{
    akIntegerConstant = 0,
    akFloatConstant = 1,
    akStringConstant = 2,
    akIdentifier = 3,
    akInternal = 4,   // operators, statements, declarations, type names, the undefined value
    akKeyword = 5,    // punctuation and keyword markers
    akNoOp = 6
};

// State carried through a masking walk of a declaration's text.
struct MaskContext
{
    bool InsideSubprogram = false;
};

class ASTNode
{
public:
    explicit ASTNode(int NumChildren = 0);
    ASTNode(const ASTNode&) = delete;
    ASTNode& operator=(const ASTNode&) = delete;
    virtual ~ASTNode();

    virtual int GetKind() const = 0;
    virtual void PrintName(HVTextStreamFormatter& F) const = 0;
    // Writes the subtree, one node a line, with the prefixes drawing the branches.
    virtual void DumpTree(HVTextStreamFormatter& F, const HVString& LinePrefix, const HVString& ChildPrefix) const;
    // Types the construct and pushes its code; a node that cannot be compiled fails an assertion naming itself.
    virtual void GenerateCode(TAMCompileContext& Context);
    // Passes the arguments to every child that is present, in order.
    virtual void ApplyToClass(TAMCompileContext& Context, const HVString& ClassName, TAMClassInfo& ClassInfo);
    // The type a type expression denotes; fails an assertion on other nodes.
    virtual TAMType EvaluateType(TAMCompileContext& Context);
    virtual void ApplyProgramList();
    // Passes the unit to every child that is present, in order.
    virtual void EvaluateUnits(PhysicalUnit& Unit);
    virtual int GetNumChildren() const;
    // Asserts "Index < GetNumChildren()".
    virtual ASTNode*& GetChild(int Index);
    virtual bool IsListSeparator() const;
    virtual bool IsDeclaration() const;
    virtual long double GetNumericValue() const;
    virtual HVString GetText() const;
    // Visits every child that is present with the same arguments.
    virtual void MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context);
    // The test of one part of a case statement against the selector kept in a frame slot.
    virtual void GenerateCaseTest(TAMCompileContext& Context, const TAMType& SelectorType,
                                  const TAMGenericPointer& SelectorAddress);

    int GetAccessMode() const { return AccessMode; }
    void SetAccessMode(int Mode) { AccessMode = Mode; }
    int GetLine() const { return Line; }
    int GetColumn() const { return Column; }
    void SetLocation(int aLine, int aColumn)
    {
        Line = aLine;
        Column = aColumn;
    }
    // Character offsets of the construct in the compiled text, the end exclusive.
    int GetSourceStart() const { return SourceStart; }
    int GetSourceEnd() const { return SourceEnd; }
    void SetSourceSpan(int Start, int End)
    {
        SourceStart = Start;
        SourceEnd = End;
    }
    const TAMType& GetType() const { return Type; }
    void SetType(const TAMType& aType) { Type = aType; }

    // Grows the child slots; asserts "NumChildren >= OrigNumChildren". New slots are empty.
    void SetNumChildren(int NumChildren);
    // Stores the pointer without deleting the slot's previous node; asserts "Index < GetNumChildren()".
    void SetChild(int Index, ASTNode* Node);
    // The construct's characters in the context's source.
    HVString GetSourceText(const TAMCompileContext& Context) const;
    // Starts a masking walk outside any subprogram.
    void MaskSourceText(HVStringStencil& Stencil, unsigned Flags);

    // The whole tree with empty prefixes, as text.
    HVString DumpTreeToString() const;

protected:
    // An operation this node does not define: an internal error naming the node and the operation.
    [[noreturn]] void FailUndefinedOperation(const char* Operation) const;

    int AccessMode = amNone;
    int Line = 0;
    int Column = 0;
    int SourceStart = 0;
    int SourceEnd = 0;
    TAMType Type;
    HVArray<ASTNode*> Children;
};

// A childless node that carries the value of its token.
class LeafASTNode : public ASTNode
{
public:
    LeafASTNode() : ASTNode(0) {}
};

// A node that owns its children and has a name.
class InternalASTNode : public ASTNode
{
public:
    explicit InternalASTNode(int NumChildren) : ASTNode(NumChildren) {}
    // Deletes every child that is present, in index order.
    ~InternalASTNode() override;

    int GetKind() const override { return akInternal; }
    void PrintName(HVTextStreamFormatter& F) const override;
    // The node's name in dumps and in error messages.
    virtual HVString GetNodeName() const = 0;

    void GenerateChildCode(TAMCompileContext& Context, int Index);
    void GenerateChildrenCode(TAMCompileContext& Context);
    // Converts the code of child Index, which stands with its siblings' code on top of EXENodeStack, to Target
    // (error 47 when the types do not convert).
    void ConvertChild(int Index, const TAMType& Target, bool Explicit);
    // Turns the left-nested chain of list separators held at child Index into consecutive children, in source
    // order, and deletes the separators.
    void FlattenList(int Index);

    // Operand checks: each raises its error at this node's position, naming this node and the child's type.
    void CheckChildNumeric(int Index);   // error 9
    void CheckChildInteger(int Index);   // error 12
    void CheckChildFloat(int Index);     // error 13
    void CheckChildString(int Index);    // error 62
    void CheckChildBoolean(int Index);   // error 23
    void CheckChildrenNumeric();
    void CheckChildrenInteger();
    void CheckChildrenBoolean();
};

// The fixed-arity bases differ only in the number of child slots they create.
class ZeroChildASTNode : public InternalASTNode
{
public:
    ZeroChildASTNode() : InternalASTNode(0) {}
};

class OneChildASTNode : public InternalASTNode
{
public:
    OneChildASTNode() : InternalASTNode(1) {}
};

class TwoChildASTNode : public InternalASTNode
{
public:
    TwoChildASTNode() : InternalASTNode(2) {}
};

class ThreeChildASTNode : public InternalASTNode
{
public:
    ThreeChildASTNode() : InternalASTNode(3) {}
};

class FourChildASTNode : public InternalASTNode
{
public:
    FourChildASTNode() : InternalASTNode(4) {}
};

class FiveChildASTNode : public InternalASTNode
{
public:
    FiveChildASTNode() : InternalASTNode(5) {}
};

// Calls ApplyProgramList on the node and then on every child that is present, in pre-order.
void ApplyProgramListToTree(ASTNode* Node);

// The text routines of the masking overrides, over a construct's [Start, End) in the stencil's text.
// Keeps only the range, widened over the blanks and tabs around it and one line end after it.
void KeepSourceRange(HVStringStencil& Stencil, int Start, int End);
// Masks out the range with the blanks, tabs and semicolons after it and a // comment up to the line end.
void RemoveSourceRange(HVStringStencil& Stencil, int Start, int End);
