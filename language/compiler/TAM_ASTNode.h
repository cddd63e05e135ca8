// The syntax tree of TAM source: every token and construct becomes an ASTNode. Leaves carry a token's value;
// internal nodes own a fixed number of child slots that the grammar fills. A tree is compiled by one recursive
// walk: each node's GenerateCode types its construct and pushes run-time code nodes on EXENodeStack, bottom-up.
#pragma once

#include "language/compiler/TAM_ASTNodeArena.h"
#include "language/runtime/TAM_Type.h"
#include "lib/core/HV_Array.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_String.h"

#include <functional>
#include <new>

class ASTNode;
class HVStringStencil;
class HVTextStreamFormatter;
class PhysicalUnit;
class SubroutineIdInfo;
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

// The deepest one recursive walk over a syntax tree (code generation, unit evaluation, text masking) may go. Long
// lists are walked without recursion, but an operator chain such as a sum of many terms nests one level per term,
// and so does its compiled code where it runs; this bound keeps both well inside the native stack (see
// bench/TAMCompilerBench.cpp), far beyond what written code needs. Code that nests one level per item of a list
// (the selections of a case statement, the prologue of a scope) is held to the same bound.
constexpr int TAMMaxSyntaxTreeDepth = 500;

// The child slots of a node, each checked when indexed. Up to InlineSlots of them live in the node itself, so
// that making the usual node takes one allocation; more take a block of their own.
class ASTChildSlots
{
public:
    // N empty slots.
    explicit ASTChildSlots(int aN) : N(aN < 0 ? 0 : aN), Slots(N <= InlineSlots ? Inline : NewBlock(N))
    {
        Inline[0] = Inline[1] = nullptr;
    }
    ~ASTChildSlots()
    {
        if (Slots != Inline)
            ASTNodeArena::FreeNode(Slots);
    }
    ASTChildSlots(const ASTChildSlots&) = delete;
    ASTChildSlots& operator=(const ASTChildSlots&) = delete;

    ASTNode*& operator[](int Index)
    {
        HVAssert(Index >= 0 and Index < N);
        return Slots[Index];
    }
    ASTNode* operator[](int Index) const
    {
        HVAssert(Index >= 0 and Index < N);
        return Slots[Index];
    }
    int GetLength() const { return N; }
    // The slots unchecked, for the walks that visit them all.
    ASTNode** begin() { return Slots; }
    ASTNode** end() { return Slots + N; }
    // Keeps the first min(N, NewN) slots; new slots are empty.
    void Resize(int NewN);
    // Leaves no slot, without deleting the slots' nodes: their owner has taken them.
    void Forget() { N = 0; }

private:
    static constexpr int InlineSlots = 2;

    // A block of N empty slots, from where the node itself comes (TAM_ASTNodeArena.h).
    static ASTNode** NewBlock(int N);

    int N;
    ASTNode** Slots;   // Inline, or a block of N
    ASTNode* Inline[InlineSlots];
};

// The type of a node: void until the node's construct is typed. A node that keeps the void type, as every node
// does until its tree is compiled, or that is given one of the built-in types, which live as long as the program,
// holds no reference to a type class, so that it is made and deleted without touching one.
class ASTNodeType
{
public:
    ASTNodeType() = default;
    ~ASTNodeType()
    {
        if (Holds())
            Held().~TAMType();
    }
    ASTNodeType(const ASTNodeType&) = delete;
    ASTNodeType& operator=(const ASTNodeType&) = delete;

    ASTNodeType& operator=(const TAMType& Type)
    {
        if (Holds())
            Held() = Type;
        else
        {
            new (Storage) TAMType(Type);
            Shown = &Held();
        }
        return *this;
    }
    // Type is one of the built-in types (TAMGetBuiltinTypes): the node refers to it without counting.
    void SetBuiltin(const TAMType& Type)
    {
        if (Holds())
            Held() = Type;
        else
            Shown = &Type;
    }
    const TAMType& Get() const { return Shown != nullptr ? *Shown : VoidTAMType; }
    operator const TAMType&() const { return Get(); }
    bool operator==(const TAMType& Other) const { return Get() == Other; }

private:
    TAMType& Held() { return *std::launder(reinterpret_cast<TAMType*>(Storage)); }
    const TAMType& Held() const { return *std::launder(reinterpret_cast<const TAMType*>(Storage)); }
    bool Holds() const { return Shown == &Held(); }

    alignas(TAMType) unsigned char Storage[sizeof(TAMType)];
    const TAMType* Shown = nullptr;   // the type in Storage, a built-in one, or null for void
};

class ASTNode
{
public:
    explicit ASTNode(int NumChildren = 0) : Children(NumChildren) {}
    ASTNode(const ASTNode&) = delete;
    ASTNode& operator=(const ASTNode&) = delete;
    // Deletes the subtree below the node without recursion, so that a tree of any depth can go.
    virtual ~ASTNode() = default;

    // A node made while a parse runs lives in the parse's arena (TAM_ASTNodeArena.h).
    static void* operator new(std::size_t Size) { return ASTNodeArena::AllocateNode(Size); }
    static void operator delete(void* Node) noexcept { ASTNodeArena::FreeNode(Node); }

    virtual int GetKind() const = 0;
    virtual void PrintName(HVTextStreamFormatter& F) const = 0;
    // Writes the subtree, one node a line, with the prefixes drawing the branches.
    virtual void DumpTree(HVTextStreamFormatter& F, const HVString& LinePrefix, const HVString& ChildPrefix) const;
    // Types the construct and pushes its code; a node that cannot be compiled fails an assertion naming itself.
    virtual void GenerateCode(TAMCompileContext& Context);
    // Passes the arguments to every child that is present, in order (the elements of a list in source order).
    virtual void ApplyToClass(TAMCompileContext& Context, const HVString& ClassName, TAMClassInfo& ClassInfo);
    // The type a type expression denotes; fails an assertion on other nodes.
    virtual TAMType EvaluateType(TAMCompileContext& Context);
    virtual void ApplyProgramList();
    // Passes the unit to every child that is present, in order (the elements of a list in source order).
    virtual void EvaluateUnits(PhysicalUnit& Unit);
    virtual int GetNumChildren() const;
    // Asserts "Index < GetNumChildren()".
    virtual ASTNode*& GetChild(int Index);
    virtual bool IsListSeparator() const;
    virtual bool IsDeclaration() const;
    virtual long double GetNumericValue() const;
    virtual HVString GetText() const;
    // Visits every child that is present with the same arguments (the elements of a list in source order).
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
    const TAMType& GetType() const { return Type.Get(); }
    void SetType(const TAMType& aType) { Type = aType; }

    // Grows the child slots; asserts "NumChildren >= OrigNumChildren". New slots are empty.
    void SetNumChildren(int NumChildren);
    // Stores the pointer without deleting the slot's previous node; asserts "Index < GetNumChildren()".
    void SetChild(int Index, ASTNode* Node)
    {
        HVAssert(Index < Children.GetLength());
        Children[Index] = Node;
    }
    // The construct's characters in the context's source.
    HVString GetSourceText(const TAMCompileContext& Context) const;
    // Starts a masking walk outside any subprogram.
    void MaskSourceText(HVStringStencil& Stencil, unsigned Flags);

    // The whole tree with empty prefixes, as text.
    HVString DumpTreeToString() const;

protected:
    // An operation this node does not define: an internal error naming the node and the operation.
    [[noreturn]] void FailUndefinedOperation(const char* Operation) const;
    // Calls Visit on every child that is present, in order. A child that is a chain of list separators is
    // visited as the elements of its list, in source order, without descending the chain.
    void VisitChildrenInListOrder(const std::function<void(ASTNode*)>& Visit);

    int AccessMode = amNone;
    int Line = 0;
    int Column = 0;
    int SourceStart = 0;
    int SourceEnd = 0;
    ASTNodeType Type;
    ASTChildSlots Children;

    // Deletes the subtrees below other nodes.
    friend class InternalASTNode;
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
    ~InternalASTNode() override
    {
        // A node that the deletion of a tree reaches has no children left by then.
        for (ASTNode* Child : Children)
            if (Child != nullptr)
            {
                DeleteSubtrees();
                return;
            }
    }

    int GetKind() const override { return akInternal; }
    void PrintName(HVTextStreamFormatter& F) const override;
    // The node's name in dumps and in error messages.
    virtual HVString GetNodeName() const = 0;

    // Compiles child Index when it is present: one level deeper in the context's code generation (error 4 at the
    // child beyond TAMMaxSyntaxTreeDepth levels, or when the native stack runs short).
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

    // The result type of unit arithmetic (a product, quotient, power or root of floats with units); an error
    // it raises (a root of unsuitable powers, a power or scale out of range) is placed at this node.
    TAMType ComputeUnitType(const std::function<TAMType()>& Compute) const;

    // After the code of a value of Type (on top of EXENodeStack): a value held in a backing object is copied into
    // a temporary of the current frame, whose pointer then stands for it. Nothing for other types.
    static void StoreBackingInTemporary(TAMCompileContext& Context, const TAMType& ValueType, int Line, int Column);
    // After a call node (on top of EXENodeStack) of a routine that returns a value of Type: wraps it in the node
    // that provides the room of the result, a temporary of the current frame for a backing type.
    static void ReserveResultSpace(TAMCompileContext& Context, const TAMType& ResultType, int Line, int Column);
    // A frame slot of the current scope for a value of a backing type, with the prologue node that gives it a
    // backing object while the scope's code runs; returns its BP offset. A scope with too many is refused at Line
    // and Column, where the construct that needs it stands (see SymbolTable::AddPrefixNode).
    static int AllocateTemporary(TAMCompileContext& Context, const TAMType& BackingType, int Line, int Column);

    // Compiles the actual parameters of a call of SubIdInfo (child 1, flattened) and converts each to its formal
    // type; the object of a member call (the top of EXENodeStack) becomes the last parameter. Returns the number
    // of parameter nodes left on the stack.
    int GenerateArguments(TAMCompileContext& Context, const TAMType& MemberType, const SubroutineIdInfo& SubIdInfo);

private:
    void DeleteSubtrees();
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

// One level of a recursive walk over a syntax tree, counted in Depth while it lives: refuses the level (error 4
// "Compiler internal stack overflow." at the node) beyond TAMMaxSyntaxTreeDepth levels or when less native stack
// than a call needs is left.
class ASTWalkLevel
{
public:
    ASTWalkLevel(int& aDepth, const ASTNode& Node);
    // A level of the walks that have no compile context: unit evaluation, masking, class application.
    explicit ASTWalkLevel(const ASTNode& Node);
    ~ASTWalkLevel() { --Depth; }
    ASTWalkLevel(const ASTWalkLevel&) = delete;
    ASTWalkLevel& operator=(const ASTWalkLevel&) = delete;

private:
    int& Depth;
};

// The text routines of the masking overrides, over a construct's [Start, End) in the stencil's text.
// Keeps only the range, widened over the blanks and tabs around it and one line end after it.
void KeepSourceRange(HVStringStencil& Stencil, int Start, int End);
// Masks out the range with the blanks, tabs and semicolons after it and a // comment up to the line end.
void RemoveSourceRange(HVStringStencil& Stencil, int Start, int End);
