/*
 * Supplies the behaviour that syntax tree nodes share: default walks over children, operand checks
 * and conversions, tree deletion and the masking of source text. Recursive walks open an
 * ASTWalkLevel for each child, so deep nesting ends in a compiler error instead of a native stack
 * overflow, while chains of list separators are followed in loops. During code generation a
 * child's code is pushed on EXENodeStack first; only then does its type mean anything to the
 * checks and to ConvertChild. A child slot may be empty, which the walks skip but the checks and
 * conversions do not allow.
 */
#include "language/compiler/TAM_ASTNode.h"

#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StringStencil.h"
#include "lib/core/HV_StringStream.h"

#include <algorithm>
#include <vector>

namespace
{
// The depth of the walks over syntax trees that have no compile context.
int ContextFreeWalkDepth = 0;

// The chain of list separators S0 .. Sm that starts at Head, each holding the rest of the list in child 0.
std::vector<ASTNode*> ListSeparatorChain(ASTNode* Head)
{
    // Head must be a separator. The list a, b, c is held as S0(S1(a, b), c), which gives the chain
    // {S0, S1}; the first element is child 0 of the last entry, and each entry's child 1 is a
    // later element.
    std::vector<ASTNode*> Chain{Head};
    while (Chain.back()->GetChild(0) != nullptr and Chain.back()->GetChild(0)->IsListSeparator())
        Chain.push_back(Chain.back()->GetChild(0));
    return Chain;
}
}

void ASTChildSlots::Resize(int NewN)
{
    if (NewN < 0)
        NewN = 0;
    if (NewN == N)
        return;
    // The buffer stays the same only when the slots are inline before and after. Going from 2 to 5
    // slots moves them into a block, 5 to 3 takes a smaller block, and 3 to 2 moves them back
    // inline.
    ASTNode** NewSlots = NewN <= InlineSlots ? Inline : NewBlock(NewN);
    if (NewSlots != Slots)
    {
        // The copy comes before the release, because the old block is still its source.
        std::copy(Slots, Slots + std::min(N, NewN), NewSlots);
        if (Slots != Inline)
            ASTNodeArena::FreeNode(Slots);
    }
    // Growing must clear the added slots even within Inline: after 2 to 1 to 2, the second slot
    // would otherwise show its old pointer again. When shrinking, the range is empty.
    std::fill(NewSlots + std::min(N, NewN), NewSlots + NewN, nullptr);
    Slots = NewSlots;
    N = NewN;
}

ASTNode** ASTChildSlots::NewBlock(int N)
{
    // The memory arrives uninitialised, and the walks and the deletion take a slot that is not
    // null for a child, so the slots are cleared here.
    auto** Block = static_cast<ASTNode**>(ASTNodeArena::AllocateNode(N * sizeof(ASTNode*)));
    std::fill(Block, Block + N, nullptr);
    return Block;
}

void ASTNode::DumpTree(HVTextStreamFormatter& F, const HVString& LinePrefix, const HVString& ChildPrefix) const
{
    // Depth first with a stack of its own: trees of any depth are dumped.
    struct Entry
    {
        const ASTNode* Node;   // null for an empty child slot
        HVString LinePrefix;
        HVString ChildPrefix;
    };
    std::vector<Entry> Pending{{this, LinePrefix, ChildPrefix}};
    while (!Pending.empty())
    {
        // Copied, because pop_back destroys the entry and the pushes below may move the vector's
        // storage.
        const Entry Current = Pending.back();
        Pending.pop_back();
        F << Current.LinePrefix;
        if (Current.Node == nullptr)
        {
            F << "null" << '\n';
            continue;
        }
        Current.Node->PrintName(F);
        F << " :" << Current.Node->GetType().GetName() << '\n';
        const int N = Current.Node->Children.GetLength();
        // Pushed from last to first, so that child 0 is popped next and its whole subtree is
        // printed before child 1. A root with children a and c, where a has the child b, prints
        // the root, "|-- a", "|   '-- b" and "'-- c", each followed by its type.
        for (int i = N - 1; i >= 0; --i)
        {
            const bool IsLast = i == N - 1;
            Pending.push_back({Current.Node->Children[i], Current.ChildPrefix + (IsLast ? "'-- " : "|-- "),
                               Current.ChildPrefix + (IsLast ? "    " : "|   ")});
        }
    }
}

HVString ASTNode::DumpTreeToString() const
{
    HVStringStream Stream;
    DumpTree(Stream, HVString(), HVString());
    return Stream;
}

void ASTNode::FailUndefinedOperation(const char* Operation) const
{
    HVStringStream Text;
    Text << Operation << " is not defined for the node ";
    PrintName(Text);
    const HVString Condition = Text;
    HVHandleBadAssert(Condition.GetChars(), HVSourceBaseName(__FILE__), __LINE__);
    // The throw keeps the noreturn promise should the assertion handler return; the callers that
    // have a result type rely on it to do without a return statement.
    throw HVException("Internal error", Condition, HVSourceBaseName(__FILE__), __LINE__);
}

void ASTNode::GenerateCode(TAMCompileContext&) { FailUndefinedOperation("GenerateCode"); }

void ASTNode::ApplyToClass(TAMCompileContext& Context, const HVString& ClassName, TAMClassInfo& ClassInfo)
{
    VisitChildrenInListOrder([&](ASTNode* Child) {
        // Lives until the recursive call has returned or thrown, so the level is given back either
        // way.
        const ASTWalkLevel Level(*Child);
        Child->ApplyToClass(Context, ClassName, ClassInfo);
    });
}

TAMType ASTNode::EvaluateType(TAMCompileContext&) { FailUndefinedOperation("EvaluateType"); }

void ASTNode::ApplyProgramList() {}

void ASTNode::EvaluateUnits(PhysicalUnit& Unit)
{
    VisitChildrenInListOrder([&](ASTNode* Child) {
        const ASTWalkLevel Level(*Child);
        Child->EvaluateUnits(Unit);
    });
}

int ASTNode::GetNumChildren() const { return Children.GetLength(); }

ASTNode*& ASTNode::GetChild(int Index)
{
    // Only the upper bound is tested here; a negative index is caught by the slots' own assertion.
    // The result is a reference to the slot, so a caller can replace the child through it.
    HVAssert(Index < GetNumChildren());
    return Children[Index];
}

bool ASTNode::IsListSeparator() const { return false; }

bool ASTNode::IsDeclaration() const { return false; }

long double ASTNode::GetNumericValue() const { FailUndefinedOperation("GetNumericValue"); }

HVString ASTNode::GetText() const { FailUndefinedOperation("GetText"); }

void ASTNode::MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context)
{
    VisitChildrenInListOrder([&](ASTNode* Child) {
        const ASTWalkLevel Level(*Child);
        Child->MaskSourceText(Stencil, Flags, Context);
    });
}

void ASTNode::VisitChildrenInListOrder(const std::function<void(ASTNode*)>& Visit)
{
    for (int i = 0; i < Children.GetLength(); ++i)
    {
        ASTNode* Child = Children[i];
        if (Child == nullptr)
            continue;
        if (!Child->IsListSeparator())
        {
            Visit(Child);
            continue;
        }
        // For S0(S1(a, b), c) this visits a from the deepest separator, then b and c while going
        // back up the chain. The separators themselves are not passed to Visit, and missing
        // elements are skipped.
        const std::vector<ASTNode*> Chain = ListSeparatorChain(Child);
        if (ASTNode* First = Chain.back()->GetChild(0))
            Visit(First);
        for (auto Separator = Chain.rbegin(); Separator != Chain.rend(); ++Separator)
            if (ASTNode* Element = (*Separator)->GetChild(1))
                Visit(Element);
    }
}

void ASTNode::GenerateCaseTest(TAMCompileContext&, const TAMType&, const TAMGenericPointer&)
{
    FailUndefinedOperation("GenerateCaseTest");
}

void ASTNode::SetNumChildren(int NumChildren)
{
    const int OrigNumChildren = Children.GetLength();
    // Shrinking would drop pointers to nodes that this node owns without deleting them.
    HVAssert(NumChildren >= OrigNumChildren);
    Children.Resize(NumChildren);
}

HVString ASTNode::GetSourceText(const TAMCompileContext& Context) const
{
    const int Length = Context.Source.GetLength();
    // Start is brought into 0..Length and End into Start..Length, so the count below cannot be
    // negative. With 10 characters, the span 4 to 15 yields the 6 characters from 4, and the span
    // 12 to 15 yields an empty string.
    const int Start = SourceStart < 0 ? 0 : (SourceStart > Length ? Length : SourceStart);
    const int End = SourceEnd < Start ? Start : (SourceEnd > Length ? Length : SourceEnd);
    return HVString(Context.Source.GetChars() + Start, End - Start);
}

void ASTNode::MaskSourceText(HVStringStencil& Stencil, unsigned Flags)
{
    MaskContext Context;
    MaskSourceText(Stencil, Flags, Context);
}

// ---- InternalASTNode ------------------------------------------------------------------------------------------

void InternalASTNode::DeleteSubtrees()
{
    // Every node below waits here with its children detached, so that deleting it never descends further. The
    // children of a node are taken from the last, so the subtrees go in index order. The usual tree needs no more
    // room than the array on the stack; a long list does.
    ASTNode* Nearby[64];
    int NumNearby = 0;
    std::vector<ASTNode*> Further;
    const auto DetachChildren = [&](ASTNode& Node) {
        ASTChildSlots& Slots = Node.Children;
        for (ASTNode** Slot = Slots.end(); Slot != Slots.begin();)
            if (ASTNode* Child = *--Slot)
            {
                if (NumNearby < static_cast<int>(sizeof(Nearby) / sizeof(Nearby[0])))
                    Nearby[NumNearby++] = Child;
                else
                    Further.push_back(Child);
            }
        // With no slots left, the destructor of this node finds no child and does not start
        // another deletion. A separate slot block is still freed, since Slots keeps pointing at
        // it.
        Slots.Forget();
    };
    DetachChildren(*this);
    // Testing Nearby alone is enough: Further receives nodes only while Nearby is full, and Nearby
    // is not drawn on until Further is empty. For the same reason the two together act as one
    // stack.
    while (NumNearby > 0)
    {
        ASTNode* Node;
        if (!Further.empty())
        {
            Node = Further.back();
            Further.pop_back();
        }
        else
            Node = Nearby[--NumNearby];
        DetachChildren(*Node);
        delete Node;
    }
}

void InternalASTNode::PrintName(HVTextStreamFormatter& F) const { F << GetNodeName(); }

void InternalASTNode::GenerateChildCode(TAMCompileContext& Context, int Index)
{
    ASTNode* Child = GetChild(Index);
    if (Child == nullptr)
        return;
    // Counted in the context rather than in the counter of the walks without one. An empty slot
    // has returned by now and pushes no code.
    const ASTWalkLevel Level(Context.CodeGenerationDepth, *Child);
    Child->GenerateCode(Context);
}

void InternalASTNode::GenerateChildrenCode(TAMCompileContext& Context)
{
    for (int i = 0; i < GetNumChildren(); ++i)
        GenerateChildCode(Context, i);
}

// The child must be present and already compiled, together with its siblings, because its place on
// EXENodeStack is found from the child count and the index.
void InternalASTNode::ConvertChild(int Index, const TAMType& Target, bool Explicit)
{
    ASTNode* Child = GetChild(Index);
    const TAMType Actual = Child->GetType();
    if (Actual == Target)
        return;
    // The conversion works on the top of the stack, so the child's code is brought there and put
    // back in its place afterwards, which keeps the operands in order.
    EXENodeStack.MoveChildToTop(GetNumChildren(), Index);
    if (!Actual.GenerateConversion(Target, Explicit ? 1 : 0))
        TAMRaiseCompilerError(47, Line, Column, Actual.GetName(), Target.GetName());
    EXENodeStack.PopIntoChild(GetNumChildren(), Index);
    // Later checks see the converted type, and a second conversion to the same target returns at
    // once.
    Child->SetType(Target);
}

void InternalASTNode::FlattenList(int Index)
{
    ASTNode* Head = GetChild(Index);
    if (Head == nullptr or !Head->IsListSeparator())
        return;

    // The m + 1 separators hold m + 2 elements, and the slot at Index takes one of them, so m + 1
    // slots are added. With children X, (a, b, c), Y and Index 1, m is 1 and the 3 slots grow to
    // 5: Y moves from 2 to 4, and a, b, c fill 1 to 3.
    const std::vector<ASTNode*> Chain = ListSeparatorChain(Head);
    const int m = static_cast<int>(Chain.size()) - 1;

    const int N = GetNumChildren();
    SetNumChildren(N + m + 1);
    // Moves the last child first, so that no slot is overwritten before it has been read.
    for (int i = N - 1; i > Index; --i)
        Children[i + m + 1] = Children[i];

    Children[Index] = Chain[m]->GetChild(0);
    int Place = Index + 1;
    for (int k = m; k >= 0; --k)
        Children[Place++] = Chain[k]->GetChild(1);

    for (int k = 0; k <= m; ++k)
    {
        // A separator deletes the children it still holds, so both slots are emptied first: the
        // elements now belong to this node, and the next separator is deleted by this loop.
        Chain[k]->SetChild(0, nullptr);
        Chain[k]->SetChild(1, nullptr);
        delete Chain[k];
    }
}

namespace
{
// Pairs a type predicate with the error raised when it fails, so that one function serves four
// operand checks.
struct OperandCheck
{
    bool (TAMType::*Passes)() const;
    long ErrorCode;
};

constexpr OperandCheck NumericCheck{&TAMType::IsNumericType, 9};
constexpr OperandCheck IntegerCheck{&TAMType::IsIntegerType, 12};
constexpr OperandCheck FloatCheck{&TAMType::IsFloatType, 13};
constexpr OperandCheck StringCheck{&TAMType::IsStringType, 62};
}

// One operand check: raises the check's error at Node's position naming the node and the operand's type.
static void CheckOperand(InternalASTNode& Node, int Index, const OperandCheck& Check)
{
    // The type is void until the child has been compiled, so the check belongs after the child's
    // code generation.
    const TAMType& ChildType = Node.GetChild(Index)->GetType();
    if (!(ChildType.*Check.Passes)())
        TAMRaiseCompilerError(Check.ErrorCode, Node.GetLine(), Node.GetColumn(), Node.GetNodeName(),
                              ChildType.GetName());
}

void InternalASTNode::CheckChildNumeric(int Index) { CheckOperand(*this, Index, NumericCheck); }
void InternalASTNode::CheckChildInteger(int Index) { CheckOperand(*this, Index, IntegerCheck); }
void InternalASTNode::CheckChildFloat(int Index) { CheckOperand(*this, Index, FloatCheck); }
void InternalASTNode::CheckChildString(int Index) { CheckOperand(*this, Index, StringCheck); }

// Compares with one particular type instead of asking a predicate of TAMType, so it does not go
// through CheckOperand.
void InternalASTNode::CheckChildBoolean(int Index)
{
    const TAMType& ChildType = GetChild(Index)->GetType();
    if (!(ChildType == BooleanTAMType))
        TAMRaiseCompilerError(23, Line, Column, GetNodeName(), ChildType.GetName());
}

// Every slot must be filled here, as in the two loops that follow: the checks read the child's
// type without testing for an empty slot.
void InternalASTNode::CheckChildrenNumeric()
{
    for (int i = 0; i < GetNumChildren(); ++i)
        CheckChildNumeric(i);
}

void InternalASTNode::CheckChildrenInteger()
{
    for (int i = 0; i < GetNumChildren(); ++i)
        CheckChildInteger(i);
}

void InternalASTNode::CheckChildrenBoolean()
{
    for (int i = 0; i < GetNumChildren(); ++i)
        CheckChildBoolean(i);
}

TAMType InternalASTNode::ComputeUnitType(const std::function<TAMType()>& Compute) const
{
    try
    {
        return Compute();
    }
    catch (TAMCompilerErrorException& E)
    {
        // The computation knows no node, so the position is added here. The plain rethrow passes
        // on the same exception object; exceptions of other types pass through untouched.
        E.SetLocation(Line, Column);
        throw;
    }
}

int InternalASTNode::AllocateTemporary(TAMCompileContext& Context, const TAMType& BackingType, int Line, int Column)
{
    SymbolTable& Symbols = Context.Symbols;
    // The slot comes first, because the prologue node is created for its offset.
    const int Offset = Symbols.AllocateLocalStorage(BackingType.GetSize()).GetOffset();
    Symbols.AddPrefixNode(BackingType.CreateTemporaryNode(Offset), Line, Column);
    return Offset;
}

void InternalASTNode::StoreBackingInTemporary(TAMCompileContext& Context, const TAMType& ValueType, int Line,
                                              int Column)
{
    if (ValueType.IsBackingType())
        ValueType.GenerateConvertToTemporary(AllocateTemporary(Context, ValueType, Line, Column));
}

void InternalASTNode::ReserveResultSpace(TAMCompileContext& Context, const TAMType& ResultType, int Line, int Column)
{
    // Offset 0 is passed for a type without a backing object, which therefore costs neither a
    // frame slot nor a prologue node.
    ResultType.GenerateReserveStackSpace(
        ResultType.IsBackingType() ? AllocateTemporary(Context, ResultType, Line, Column) : 0);
}

void ApplyProgramListToTree(ASTNode* Node)
{
    // Pre-order with a stack of its own: the program list is a chain as long as the file.
    std::vector<ASTNode*> Pending{Node};
    while (!Pending.empty())
    {
        ASTNode* Current = Pending.back();
        Pending.pop_back();
        if (Current == nullptr)
            continue;
        // Runs before the children are read, so the walk follows whatever slots the node has after
        // the call.
        Current->ApplyProgramList();
        for (int i = Current->GetNumChildren() - 1; i >= 0; --i)
            Pending.push_back(Current->GetChild(i));
    }
}

ASTWalkLevel::ASTWalkLevel(int& aDepth, const ASTNode& Node) : Depth(aDepth)
{
    // The 500th nested level enters with Depth at 499; the next finds 500 and is refused. The
    // stack test covers walks that start when much of the native stack is already in use.
    if (Depth >= TAMMaxSyntaxTreeDepth or TAMGetNativeStackLeft() < TAMNativeStackReserve)
        TAMRaiseCompilerError(4, Node.GetLine(), Node.GetColumn());
    // Counted last, since a constructor that throws gets no destructor call to undo it.
    ++Depth;
}

// These walks share one counter, so a walk started inside another continues its count.
ASTWalkLevel::ASTWalkLevel(const ASTNode& Node) : ASTWalkLevel(ContextFreeWalkDepth, Node) {}

// In "a  foo \r\nb" the range 3 to 6 widens to 1 to 9: two blanks before, one after, and the line
// end.
void KeepSourceRange(HVStringStencil& Stencil, int Start, int End)
{
    const HVString& Text = Stencil.GetText();
    const int Length = Text.GetLength();
    auto IsBlankOrTab = [&](int i) { return Text[i] == ' ' || Text[i] == '\t'; };
    while (Start > 0 && IsBlankOrTab(Start - 1))
        --Start;
    while (End < Length && IsBlankOrTab(End))
        ++End;
    // The two characters are tested separately, so CR LF and a lone LF both count as one line end.
    if (End < Length && Text[End] == '\r')
        ++End;
    if (End < Length && Text[End] == '\n')
        ++End;
    Stencil.KeepRange(Start, End - Start);
}

void RemoveSourceRange(HVStringStencil& Stencil, int Start, int End)
{
    const HVString& Text = Stencil.GetText();
    const int Length = Text.GetLength();
    // Line ends are not skipped, so the following line stays untouched.
    while (End < Length && (Text[End] == ' ' || Text[End] == '\t' || Text[End] == ';'))
        ++End;
    if (End < Length && Text[End] == '/')
    {
        ++End;
        // Stops before the line feed, which stays in the text. In "x := 1; // set" the range 0 to
        // 6 grows to 0 to 14.
        if (End < Length && Text[End] == '/')
            while (End < Length && Text[End] != '\n')
                ++End;
    }
    Stencil.RemoveRange(Start, End - Start);
}
