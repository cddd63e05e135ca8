/*
 * Turns the leaves of the syntax tree into executable nodes. Constants and literals push one node
 * onto the shared EXENodeStack, where the enclosing construct picks it up, and record their type
 * in Type. A name is first resolved through the compile context's symbol table and then becomes
 * either a load or a call. Keyword, punctuation and type-name nodes only print themselves here.
 */
#include "language/compiler/TAM_LeafASTNodes.h"

#include "language/compiler/TAM_SubroutineCall.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_ObjectID.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_TextStreamFormatter.h"

void IdentifierASTNode::PrintName(HVTextStreamFormatter& F) const { F << Name; }

void IdentifierASTNode::GenerateCode(TAMCompileContext& Context)
{
    HVAssertText(AccessMode == amLValue or AccessMode == amRValue,
                 "(GetAccessMode() == amLValue) or (GetAccessMode() == amRValue)");
    SymbolTable& Symbols = Context.Symbols;
    IdentifierInfo* Info = Symbols.LookupIdentifier(Name, Line, Column);
    // Checked before this node pushes anything, so a rejected name adds no code to the stack.
    if ((AccessMode == amLValue and !Info->IsVariable()) or (AccessMode == amRValue and !Info->HasValue()))
        TAMRaiseCompilerError(43, Line, Column, Name);
    if (!Info->IsCallable())
    {
        Type = Info->GetTAMType();
        // The call names no identifier: it answers for the lookup just made, so no other lookup
        // may come between.
        const TAMGenericPointer Address = Symbols.GetCurrentIDAddress();
        if (AccessMode == amLValue)
        {
            // The cast is unchecked and relies on the IsVariable test above, which an amLValue
            // access has passed.
            static_cast<VarIdInfo*>(Info)->MarkAssigned();
            Info->GenerateLoadAddress(Address);
        }
        else
        {
            // Null for a name that is not a local. Only value loads are recorded; taking an
            // address leaves LoadedLocal as it was.
            LoadedLocal = dynamic_cast<LocalVarIdInfo*>(Info);
            LoadedAddress = Address;
            Info->GenerateLoad(Address);
        }
        return;
    }
    // A routine or a member of the class being compiled, called without arguments; a member is called on self.
    TAMType MemberType = VoidTAMType;
    // For a routine outside a class no self is loaded and MemberType stays Void.
    if (IsClassMemberCategory(Info->GetDecCategory()))
    {
        MemberType = Symbols.GetClassType();
        GenerateLoadOfSelf(Context, Line, Column);
    }
    GenerateSubroutineCall(*this, Context, 1, MemberType, Name, Info);
}

TAMType IdentifierASTNode::EvaluateType(TAMCompileContext& Context)
{
    IdentifierInfo* Info = Context.Symbols.LookupIdentifier(Name, Line, Column);
    if (Info->GetDecCategory() != decType and Info->GetDecCategory() != decClass)
        TAMRaiseCompilerError(43, Line, Column, Name);
    return Info->GetTAMType();
}

// The type is known from construction on, while the Boolean, time and date nodes set theirs only
// in GenerateCode.
IntegerConstantASTNode::IntegerConstantASTNode(int32_t aValue) : Value(aValue) { Type.SetBuiltin(IntegerTAMType); }

void IntegerConstantASTNode::PrintName(HVTextStreamFormatter& F) const { F << static_cast<long>(Value); }

void IntegerConstantASTNode::GenerateCode(TAMCompileContext&) { EXENodeStack.Push(new IntegerConstantEXENode(Value)); }

FloatConstantASTNode::FloatConstantASTNode(float aValue) : Value(aValue) { Type.SetBuiltin(FloatTAMType); }

// Widening keeps the single-precision rounding: a constant written 0.1 is passed on as about
// 0.10000000149.
void FloatConstantASTNode::PrintName(HVTextStreamFormatter& F) const { F << static_cast<double>(Value); }

void FloatConstantASTNode::GenerateCode(TAMCompileContext&) { EXENodeStack.Push(new FloatConstantEXENode(Value)); }

StringConstantASTNode::StringConstantASTNode(const HVString& aText) : Text(aText) { Type.SetBuiltin(StringTAMType); }

void StringConstantASTNode::PrintName(HVTextStreamFormatter& F) const { F << Text; }

void StringConstantASTNode::GenerateCode(TAMCompileContext&)
{
    EXENodeStack.Push(new StringConstantEXENode(Text));
    Type = StringTAMType;
}

void KeywordASTNode::PrintName(HVTextStreamFormatter& F) const { F << KeywordName; }

void PunctuationASTNode::PrintName(HVTextStreamFormatter& F) const { F << Character; }

void TypeNameASTNode::PrintName(HVTextStreamFormatter& F) const { F << TypeName; }

void TrueASTNode::GenerateCode(TAMCompileContext&)
{
    EXENodeStack.Push(new BooleanConstantEXENode(1));
    Type = BooleanTAMType;
}

void FalseASTNode::GenerateCode(TAMCompileContext&)
{
    EXENodeStack.Push(new BooleanConstantEXENode(0));
    Type = BooleanTAMType;
}

namespace {

// time(Text) and date(Text): a constant text is converted now, so an illegal one is reported at compile time;
// any other text is converted when the code runs, with this node's position for the error.
template <class ConstantNode, class ConversionNode, class ValueType>
void GenerateCalendarLiteral(InternalASTNode& Node, TAMCompileContext& Context,
                             ValueType (*Parse)(const HVString&, long, long))
{
    // The operand is compiled even when it is a constant, so that the string check below runs on a
    // compiled child in both cases.
    Node.GenerateChildCode(Context, 0);
    Node.CheckChildString(0);
    if (Node.GetChild(0)->GetKind() == akStringConstant)
    {
        // A string constant pushed exactly one node. It is removed and freed before the text is
        // parsed, so an illegal text leaves nothing behind and a legal one leaves only the
        // converted constant.
        delete EXENodeStack.Pop();
        ValueType Value = Parse(Node.GetChild(0)->GetText(), Node.GetLine(), Node.GetColumn());
        EXENodeStack.Push(new ConstantNode(Value));
    }
    else
        EXENodeStack.Push(new ConversionNode(Node.GetLine(), Node.GetColumn()));
}

} // namespace

void TimeASTNode::GenerateCode(TAMCompileContext& Context)
{
    // ValueType is deduced from the parser passed here, so the constant node must accept what that
    // parser returns.
    GenerateCalendarLiteral<TimeConstantEXENode, StringToTimeEXENode>(*this, Context, &TAMParseTimeText);
    Type = TimeTAMType;
}

void DateASTNode::GenerateCode(TAMCompileContext& Context)
{
    GenerateCalendarLiteral<DateConstantEXENode, StringToDateEXENode>(*this, Context, &TAMParseDateText);
    // Set last, so an operand that is refused leaves the type unchanged.
    Type = DateTAMType;
}
