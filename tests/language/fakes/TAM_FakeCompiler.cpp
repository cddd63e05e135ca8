#include "tests/language/fakes/TAM_FakeCompiler.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "lib/core/HV_Map.h"

#include <gtest/gtest.h>

namespace
{
// Keyed by lower-cased name, which FakeDeclare and LookupDeclaration both apply. The map only
// points at the declarations; clearing it deletes none of them.
HVMap<HVString, DecNode*>& Declarations()
{
    static HVMap<HVString, DecNode*> Map(37);
    return Map;
}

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
    TAMGetStackFrameRecord().ClearStackFrames();
    // Each info still has the reference taken when AddMember created it, so it outlasts the
    // deletion of its declaration; the second loop gives that reference up.
    for (auto Member = MemberDeclarations.GetIterator(); Member.IsValid(); Member.Advance())
        delete *Member;
    for (auto IdInfo = MemberIdInfos.GetIterator(); IdInfo.IsValid(); IdInfo.Advance())
        (*IdInfo)->Release();
}

ClassMemberInfo* FakeClass::AddMember(const HVString& Name, DecCategory Category, const TAMType& Type,
                                      EXENode* Body)
{
    // Searched before anything is added: null means a new name. A name this class already has,
    // inherited or its own, counts as an override.
    ClassMemberInfo* Inherited = Info.FindMember(Name);
    auto* IdInfo = new ClassMemberIdInfo(Category);
    MemberIdInfos.Append(IdInfo);
    IdInfo->SetTAMType(Type);
    if (Body)
        IdInfo->SetCompiledBody(EXETree(Body));
    auto* MemberDeclaration = new DecNode;
    MemberDeclaration->SetName(Info.GetName() + "." + Name);
    MemberDeclaration->SetSource(Name + " body");
    MemberDeclaration->SetIdInfo(IdInfo);
    MemberDeclarations.Append(MemberDeclaration);
    ClassMemberInfo* Member = IdInfo->GetClassMemberInfo();
    Member->PrototypeName = Name;
    Member->ParentDecNode = MemberDeclaration;
    if (Inherited)
    {
        Member->InheritOptions(*Inherited);
        // Keeping the offset lets a call made through the superclass find the override at the same
        // place in the subclass's table.
        Member->VMTOffset = Inherited->VMTOffset;
        Info.ReplaceMember(Name, Member);
    }
    else
    {
        // The old size is the new member's offset: with a size of 12 and an element size of 4, the
        // member sits at 12 and the size becomes 16.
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

// A name already known is returned as it is, whatever superclass is passed. Asking first for
// UndefinedValueException builds Exception as a root with its two slots, then the subclass. The
// inner call passes no superclass, so another superclass not yet known becomes a root.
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
    // The slot's value is one pointer, so GetSlotValue gets the address of a pointer that already
    // leads to Text and fills in Text.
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

// ---- The program object ------------------------------------------------------------------------------------------

void FakeDeclare(DecNode* Declaration)
{
    Declarations().InsertOrReplace(Declaration->GetName().GetLowerCase(), Declaration);
}

void FakeForgetDeclarations()
{
    Declarations().Clear();
}

IdentifierInfo* FakeProgramServices::LookupDeclaration(const HVString& Name, int, int)
{
    DecNode* Declaration = nullptr;
    if (!Declarations().Lookup(Name.GetLowerCase(), Declaration))
        return nullptr;
    // A compile that throws leaves no dependency recorded, and neither does an unknown name, which
    // gives null.
    if (Declaration->GetState() != DecNode::OK)
        Declaration->Compile();
    DecNodeDependencyRecorder::RecordDependency(Declaration);
    return Declaration->GetIdInfo();
}

TAMClassInfo* FakeProgramServices::GetExceptionClass() { return FakeGetClass("Exception"); }
TAMClassInfo* FakeProgramServices::GetUndefinedValueExceptionClass() { return FakeGetClass("UndefinedValueException"); }

namespace
{
// The test programs that link the stand-ins run every test with them installed.
class FakeProgramEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { Saved = TAMInstallProgramServices(&Services); }
    void TearDown() override { TAMInstallProgramServices(Saved); }

private:
    FakeProgramServices Services;
    TAMProgramServices* Saved = nullptr;
};

::testing::Environment* const InstalledEnvironment =
    ::testing::AddGlobalTestEnvironment(new FakeProgramEnvironment);
}
