#include "tests/language/fakes/TAM_FakeCompiler.h"

#include "language/compiler/TAM_CurleyBracketStreamParser.h"
#include "language/compiler/TAM_IdentifierInfo.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_Instance.h"
#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_Map.h"

namespace
{
int SubprogramScopes = 0;
}

// ---- Classes as the compiler builds them -------------------------------------------------------------------------

FakeClass::FakeClass(const HVString& Name, FakeClass* Superclass)
{
    Declaration.SetName(Name);
    Info.ParentDecNode = &Declaration;
    if (Superclass)
    {
        Info.SetSuperclass(Superclass->Get());
        Superclass->Info.AddSubclass(&Info);
        Info.InheritMembers(Superclass->Info);
        Info.InheritClassOptions(Superclass->Info);
    }
}

FakeClass::~FakeClass()
{
    // The record of the last error keeps the instances it passed through.
    TAMGetProgram().ClearStackFrames();
    for (auto Member = MemberDeclarations.GetIterator(); Member.IsValid(); Member.Advance())
        delete *Member;
}

ClassMemberInfo* FakeClass::AddMember(const HVString& Name, DecCategory Category, const TAMType& Type,
                                      EXENode* Body)
{
    ClassMemberInfo* Inherited = Info.FindMember(Name);
    auto* IdInfo = new ClassMemberIdInfo(Category);
    IdInfo->SetTAMType(Type);
    if (Body)
        IdInfo->SetCompiledBody(EXETree(Body));
    auto* MemberDeclaration = new DecNode;
    MemberDeclaration->SetName(Info.GetName() + "." + Name);
    MemberDeclaration->SetSource(Name + " body");
    MemberDeclaration->SetIdInfo(IdInfo);
    MemberDeclarations.Append(MemberDeclaration);
    ClassMemberInfo* Member = IdInfo->GetClassMemberInfo();
    Member->ParentDecNode = MemberDeclaration;
    if (Inherited)
    {
        Member->InheritOptions(*Inherited);
        Member->VMTOffset = Inherited->VMTOffset;
        Info.ReplaceMember(Name, Member);
    }
    else
    {
        Member->VMTOffset = Info.GetVMTSize();
        Info.AddToVMTSize(Member->GetVMTElementSize());
        Info.AddMember(Name, Member);
    }
    Member->DefiningClass = &Info;
    return Member;
}

SlotClassMemberInfo* FakeClass::AddSlot(const HVString& Name, const TAMType& Type, EXENode* Body)
{
    return static_cast<SlotClassMemberInfo*>(AddMember(Name, decSlotMember, Type, Body));
}

ClassMemberInfo* FakeClass::AddFunction(const HVString& Name, const TAMType& Type, EXENode* Body)
{
    return AddMember(Name, decFunctionMember, Type, Body);
}

ClassMemberInfo* FakeClass::AddProcedure(const HVString& Name, EXENode* Body)
{
    return AddMember(Name, decProcedureMember, VoidTAMType, Body);
}

ClassMemberInfo* FakeClass::AddUnimplementedProcedure(const HVString& Name)
{
    return AddMember(Name, decProcedureMember, VoidTAMType, nullptr);
}

TAMClassInfo* FakeGetClass(const HVString& Name, const HVString& SuperclassName)
{
    static HVMap<HVString, FakeClass*> Classes(13);
    FakeClass* Class = nullptr;
    if (Classes.Lookup(Name, Class))
        return Class->Get();
    // As in the run-time library, the undefined value's class is a kind of Exception.
    const HVString Superclass = Name == "UndefinedValueException" ? HVString("Exception") : SuperclassName;
    if (Superclass.IsNull())
    {
        Class = new FakeClass(Name);
        Class->AddSlot("name", StringTAMType, new ThrowUndefinedEXENode);
        Class->AddSlot("description", StringTAMType, new ThrowUndefinedEXENode);
    }
    else
    {
        FakeGetClass(Superclass);
        FakeClass* Parent = nullptr;
        Classes.Lookup(Superclass, Parent);
        Class = new FakeClass(Name, Parent);
    }
    Classes.Insert(Name, Class);
    return Class->Get();
}

HVString FakeGetStringSlot(const TAMObjectHandle& Object, const HVString& SlotName)
{
    StringBackingTAMObjectClass Text;
    BackingTAMObjectClass* Value = &Text;
    try
    {
        Object.GetSlotValue(Object.GetSlotMember(SlotName), &Value);
    }
    catch (const TAMUndefinedValueCompilerErrorException&)
    {
        return HVString();
    }
    return Text.Text;
}

int FakeCountLiveInstances()
{
    return InstanceVMT::GetRegisteredInstances().GetLength();
}

int FakeCountSubprogramScopes()
{
    return SubprogramScopes;
}

// ---- Declarations ------------------------------------------------------------------------------------------------

HVString DecNode::GetPrototypeText() const
{
    const int LineEnd = Source.FindIndexOfFirstOccurence('\n');
    return LineEnd == HV_NoMatch ? Source : Source.GetLeft(LineEnd);
}

// ---- The program object ------------------------------------------------------------------------------------------

TAMClassInfo* TAMProgram::GetExceptionClass() { return FakeGetClass("Exception"); }
TAMClassInfo* TAMProgram::GetUndefinedValueExceptionClass() { return FakeGetClass("UndefinedValueException"); }

TAMProgram& TAMGetProgram()
{
    static TAMProgram Program;
    return Program;
}

// ---- The symbol table, as far as compiling a slot's own source needs it ----------------------------------------

SymbolTable::SymbolTable() = default;
SymbolTable::~SymbolTable() = default;
void SymbolTable::SetEnclosingClassType(const TAMType&) {}
void SymbolTable::EnterSubprogramScope() { ++SubprogramScopes; }

long SymbolTable::AllocateVariable(long NumBytes, long& NestLevel)
{
    NestLevel = 0;
    return -NumBytes;
}

void SymbolTable::AddIdentifier(const HVString&, IdentifierInfo* Info) { delete Info; }
void SymbolTable::SetReturnLocation(long, long) {}
void SymbolTable::SetReturnType(const TAMType&) {}
void SymbolTable::LeaveScope() {}
// ---- The command-stream tokenizer, as far as list texts need it --------------------------------------------------

TAMCurleyBracketStreamParser::TAMCurleyBracketStreamParser(const HVSeekableStreamSource& aSource)
    : Source(aSource), Line(1), Column(0), Current(' '), Size(aSource->GetSize() > 0 ? aSource->GetSize() : 1)
{
    Advance();
}

TAMCurleyBracketStreamParser::~TAMCurleyBracketStreamParser() = default;

void TAMCurleyBracketStreamParser::Advance()
{
    if (Current == '\n')
    {
        ++Line;
        Column = 0;
    }
    else
        ++Column;
    Current = 0;
    if (Source->IsDataAvailable())
        Source->Read(&Current, 1);
}

void TAMCurleyBracketStreamParser::SkipWhitespace()
{
    while (Current != 0 and HVLOW_IsWhitespace(Current))
        Advance();
}

bool TAMCurleyBracketStreamParser::BeginCommand()
{
    SkipWhitespace();
    const char Ch = Current;
    if (Ch == 0)
        return false;
    if (Ch != '{')
        TAMRaiseCompilerError(100, Line, Column);
    Advance();
    return true;
}

HVString TAMCurleyBracketStreamParser::ReadRestOfBlock()
{
    HVString Text;
    for (int Depth = 1;; Advance())
    {
        if (Current == 0)
            TAMRaiseCompilerError(99, Line, Column);
        Depth += Current == '{' ? 1 : Current == '}' ? -1 : 0;
        if (Depth == 0)
            break;
        Text += Current;
    }
    Advance();
    return Text;
}
