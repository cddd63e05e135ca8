#include "tests/language/fakes/TAM_FakeCompiler.h"

#include "language/compiler/TAM_CurleyBracketStreamParser.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ObjectID.h"
#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_Map.h"

namespace
{
int LiveInstances = 0;

// The class object the runtime sees, followed by the fake's own data.
struct FakeClass
{
    TAMClassInfo Info;
    HVString Name;
};

FakeClass* AsFake(const TAMClassInfo* Info)
{
    return reinterpret_cast<FakeClass*>(const_cast<TAMClassInfo*>(Info));
}
}

class InstanceVMT
{
public:
    explicit InstanceVMT(TAMClassInfo* aClass) : Class(aClass), StringSlots(13) { ++LiveInstances; }
    ~InstanceVMT() { --LiveInstances; }

    int ReferenceCount = 0;
    TAMObjectID ID;
    TAMClassInfo* Class;
    HVMap<HVString, HVString> StringSlots;
};

namespace
{
InstanceVMT& GetDefaultInstance()
{
    static InstanceVMT* Default = [] {
        auto* Instance = new InstanceVMT(nullptr);
        Instance->ReferenceCount = 1;   // never released
        --LiveInstances;
        return Instance;
    }();
    return *Default;
}
}

TAMClassInfo* FakeGetClass(const HVString& Name)
{
    static HVMap<HVString, FakeClass*> Classes(13);
    FakeClass* Class = nullptr;
    if (!Classes.Lookup(Name, Class))
    {
        Class = new FakeClass{TAMClassInfo(), Name};
        Classes.Insert(Name, Class);
    }
    return &Class->Info;
}

HVString FakeGetStringSlot(const TAMObjectHandle& Object, const HVString& SlotName)
{
    HVString Text;
    Object.GetInstanceVMT()->StringSlots.Lookup(SlotName, Text);
    return Text;
}

int FakeCountLiveInstances() { return LiveInstances; }

// ---- Classes and handles ----------------------------------------------------------------------------------------

HVString TAMClassInfo::GetName() const { return AsFake(this)->Name; }
InstanceVMT* TAMClassInfo::CreateInstance() { return new InstanceVMT(this); }

TAMObjectHandle::TAMObjectHandle() : Instance(&GetDefaultInstance()) { ++Instance->ReferenceCount; }
TAMObjectHandle::TAMObjectHandle(InstanceVMT* anInstance) : Instance(anInstance) { ++Instance->ReferenceCount; }
TAMObjectHandle::TAMObjectHandle(const TAMObjectHandle& Other) : Instance(Other.Instance)
{
    ++Instance->ReferenceCount;
}

TAMObjectHandle& TAMObjectHandle::operator=(const TAMObjectHandle& Other)
{
    ++Other.Instance->ReferenceCount;
    if (--Instance->ReferenceCount == 0)
        delete Instance;
    Instance = Other.Instance;
    return *this;
}

TAMObjectHandle::~TAMObjectHandle()
{
    if (--Instance->ReferenceCount == 0)
        delete Instance;
}

bool TAMObjectHandle::IsUndefined() const { return Instance->Class == nullptr; }
void TAMObjectHandle::SetUndefined() { *this = TAMObjectHandle(); }
TAMClassInfo* TAMObjectHandle::GetClassInfo() const { return Instance->Class; }

TAMObjectHandle TAMObjectHandle::CopyInstance() const
{
    auto* Copy = new InstanceVMT(Instance->Class);
    Copy->StringSlots = Instance->StringSlots;
    return TAMObjectHandle(Copy);
}

void TAMObjectHandle::SetStringSlot(const HVString& SlotName, const HVString& Value)
{
    Instance->StringSlots.InsertOrReplace(SlotName, Value);
}

// ---- The program object ------------------------------------------------------------------------------------------

TAMClassInfo* TAMProgram::GetExceptionClass() { return FakeGetClass("Exception"); }
TAMClassInfo* TAMProgram::GetUndefinedValueExceptionClass() { return FakeGetClass("UndefinedValueException"); }

TAMProgram& TAMGetProgram()
{
    static TAMProgram Program;
    return Program;
}

SymbolTable::SymbolTable() = default;
SymbolTable::~SymbolTable() = default;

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
