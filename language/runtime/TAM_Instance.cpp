#include "language/runtime/TAM_Instance.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_BracedText.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_TemporaryValue.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

namespace
{
constexpr int RegistryBuckets = 2003;

// Every live instance by id, the default instance included; the pointers are not counted.
HVMap<TAMObjectID, InstanceVMT*>* Registry = nullptr;
InstanceVMT* DefaultInstance = nullptr;
// The code of every member of the default instance: error 77.
EXENode* UninitializedInstanceNode = nullptr;
int LockInstancesNestingCount = 0;
// Every instance with a class that exists, listed or not.
int NumInstancesOfClasses = 0;
// The live instances whose class a recompile replaced: out of the registry, still alive.
std::unordered_set<InstanceVMT*> RetiredInstances;

// Instances whose last reference went while another instance was being destroyed: destroyed by the outermost
// destruction in turn, so that a long chain of objects that keep each other alive ends without deep recursion.
std::vector<InstanceVMT*> PendingDestruction;
bool DestroyingInstances = false;
// The instances whose lock references the outermost unlock drops, gathered there.
std::vector<InstanceVMT*> UnlockedInstances;

// The instances being copied now, innermost last: an object reached again while its own copy is being made
// holds a copy of itself through copy-option slots.
std::vector<const InstanceVMT*> InstancesBeingCopied;

HVMap<TAMObjectID, InstanceVMT*>& GetRegistry()
{
    InstanceVMT::GetDefaultInstance();
    return *Registry;
}

// Destroying instances and ending a lock run in destructors, also while a failed request for memory unwinds and
// none may be left: the lists they need have room for every live instance, made as instances are enlisted.
void KeepRoomForEveryLiveInstance()
{
    const size_t Live = static_cast<size_t>(GetRegistry().CountElements()) + RetiredInstances.size() + 1;
    for (std::vector<InstanceVMT*>* List : {&PendingDestruction, &UnlockedInstances})
        if (List->capacity() < Live)
            List->reserve(2 * Live);
}

[[noreturn]] void RaiseUninitializedInstance()
{
    TAMRaiseCompilerError(77, TAMNoLine, TAMNoColumn);
}

// The program-wide empty list that a list slot's result location starts as: a result still sharing its body
// means the slot left it unchanged.
const TAMList& GetEmptyResultList()
{
    static const TAMList Empty(IntegerTAMType);
    return Empty;
}

// Every member of the class has compiled code. A body whose compilation failed before is compiled now, so that its
// own error is the one reported; a member without any body is error 119.
void RequireImplementedMembers(const TAMClassInfo* Class)
{
    for (int Index = 0; Index < Class->GetNumMembers(); ++Index)
    {
        ClassMemberInfo* Member = Class->GetMember(Index);
        if (!Member->FindCompiledBodyHead())
            Member->CompilePendingBody();
        if (!Member->FindCompiledBodyHead())
            Member->RaiseNotImplemented();
    }
}

// A fresh id that no live instance has.
TAMObjectID NewUnusedID()
{
    TAMObjectID ID;
    while (GetRegistry().ContainsKey(ID))
        ID = TAMObjectID();
    return ID;
}
}

// ---- The block -------------------------------------------------------------------------------------------------

void* InstanceVMT::operator new(std::size_t HeaderSize, int aVMTSize)
{
    return ::operator new(HeaderSize + static_cast<std::size_t>(aVMTSize));
}

void InstanceVMT::operator delete(void* Block, int)
{
    ::operator delete(Block);
}

void InstanceVMT::operator delete(void* Block)
{
    ::operator delete(Block);
}

InstanceVMT::InstanceVMT(TAMClassInfo* aClass, int aVMTSize, const TAMObjectID& anID)
    : ID(anID), Class(aClass), VMTSize(aVMTSize)
{
    if (Class)
        ++NumInstancesOfClasses;
}

InstanceVMT::~InstanceVMT()
{
    if (Class)
        --NumInstancesOfClasses;
}

int InstanceVMT::GetNumInstancesOfClasses()
{
    return NumInstancesOfClasses;
}

// ---- Creation and lifetime -------------------------------------------------------------------------------------

InstanceVMT* InstanceVMT::Create(TAMClassInfo* aClass)
{
    return Build(aClass, NewUnusedID(), true);
}

InstanceVMT* InstanceVMT::CreateWithID(TAMClassInfo* aClass, const TAMObjectID& anID)
{
    if (GetRegistry().ContainsKey(anID))
        TAMRaiseCompilerError(114, TAMNoLine, TAMNoColumn);
    return Build(aClass, anID, false);
}

InstanceVMT* InstanceVMT::Build(TAMClassInfo* aClass, const TAMObjectID& anID, bool FreshID)
{
    HVAssert(aClass);
    RequireImplementedMembers(aClass);
    const int Size = aClass->GetVMTSize();
    InstanceVMT* Instance = new (Size) InstanceVMT(aClass, Size, anID);
    const int NumMembers = aClass->GetNumMembers();
    for (int Index = 0; Index < NumMembers; ++Index)
    {
        ClassMemberInfo* Member = aClass->GetMember(Index);
        HVAssert(Member->GetVMTOffset() + Member->GetVMTElementSize() <= Instance->VMTSize);
        Member->InitVMTEntry(Instance->GetEntry(Member));
    }
    // The constructors see the instance through handles; their reference is not the creator's.
    ++Instance->ReferenceCount;
    try
    {
        Instance->RunConstructors();
        Instance->Enlist(FreshID);
    }
    catch (...)
    {
        if (--Instance->ReferenceCount == 0)
            Instance->Destroy(NumMembers);
        throw;
    }
    --Instance->ReferenceCount;
    return Instance;
}

InstanceVMT* InstanceVMT::CopyInstance()
{
    HVAssert(Class);
    if (!Class)
        return GetDefaultInstance();
    for (const InstanceVMT* Copied : InstancesBeingCopied)
    {
        if (Copied == this)
            TAMRaiseCompilerError(140, TAMNoLine, TAMNoColumn, ID.GetText());
    }
    InstancesBeingCopied.push_back(this);
    struct CopyDone
    {
        ~CopyDone() { InstancesBeingCopied.pop_back(); }
    } const Done;

    InstanceVMT* Copy = new (VMTSize) InstanceVMT(Class, VMTSize, NewUnusedID());
    const int NumMembers = Class->GetNumMembers();
    // Every entry starts at the class default, so that a copy that fails half-way ends cleanly.
    for (int Index = 0; Index < NumMembers; ++Index)
    {
        ClassMemberInfo* Member = Class->GetMember(Index);
        HVAssert(Member->GetVMTOffset() + Member->GetVMTElementSize() <= VMTSize);
        Member->InitVMTEntry(Copy->GetEntry(Member));
    }
    ++Copy->ReferenceCount;
    try
    {
        for (int Index = 0; Index < NumMembers; ++Index)
        {
            ClassMemberInfo* Member = Class->GetMember(Index);
            Member->CopyVMTEntry(GetEntry(Member), Copy->GetEntry(Member), Class);
        }
        Copy->Enlist(true);
    }
    catch (...)
    {
        if (--Copy->ReferenceCount == 0)
            Copy->Destroy(NumMembers);
        throw;
    }
    --Copy->ReferenceCount;
    return Copy;
}

void InstanceVMT::Enlist(bool FreshID)
{
    HVMap<TAMObjectID, InstanceVMT*>& Instances = GetRegistry();
    if (Instances.ContainsKey(ID))
    {
        if (!FreshID)
            TAMRaiseCompilerError(114, TAMNoLine, TAMNoColumn);
        ID = NewUnusedID();
    }
    // What may run out of memory comes first: an instance that cannot be listed is left as it was.
    KeepRoomForEveryLiveInstance();
    Instances.Insert(ID, this);
    Class->AddInstance(this);
    if (LockInstancesNestingCount > 0)
        AddReference();
    Listed = true;
    Registered = true;
}

void InstanceVMT::DestroyUnreferenced()
{
    PendingDestruction.push_back(this);
    if (DestroyingInstances)
        return;
    DestroyingInstances = true;
    struct DestructionDone
    {
        ~DestructionDone() { DestroyingInstances = false; }
    } const Done;
    while (!PendingDestruction.empty())
    {
        InstanceVMT* Instance = PendingDestruction.back();
        PendingDestruction.pop_back();
        Instance->Destroy(Instance->Class ? Instance->Class->GetNumMembers() : 0);
    }
}

void InstanceVMT::Destroy(int NumEntries)
{
    if (Registered)
        Registry->Remove(ID);
    else
        RetiredInstances.erase(this);
    Registered = false;
    if (Listed)
    {
        Class->RemoveInstance(this);
        Listed = false;
    }
    if (Class)
    {
        for (int Index = 0; Index < NumEntries; ++Index)
        {
            ClassMemberInfo* Member = Class->GetMember(Index);
            HVAssert(Member->GetVMTOffset() + Member->GetVMTElementSize() <= VMTSize);
            Member->DestroyVMTEntry(GetEntry(Member));
        }
    }
    delete this;
}

// ---- The registry and the default instance ---------------------------------------------------------------------

InstanceVMT* InstanceVMT::GetDefaultInstance()
{
    if (!DefaultInstance)
    {
        Registry = new HVMap<TAMObjectID, InstanceVMT*>(RegistryBuckets, hmGrowing);
        UninitializedInstanceNode = new GenerateCompilerErrorEXENode(77, TAMNoLine, TAMNoColumn);
        DefaultInstance = new (TAMMemberTableLimit)
            InstanceVMT(nullptr, TAMMemberTableLimit, TAMObjectID::MakeZero());
        for (int Offset = 0; Offset + TAMPointerCellSize <= TAMMemberTableLimit; Offset += TAMPointerCellSize)
            TAMWriteAt(DefaultInstance->GetVMT() + Offset, UninitializedInstanceNode);
        DefaultInstance->ReferenceCount = 1;
        Registry->Insert(DefaultInstance->ID, DefaultInstance);
        DefaultInstance->Registered = true;
    }
    return DefaultInstance;
}

void InstanceVMT::DeleteDefaultInstance()
{
    if (!DefaultInstance)
        return;
    Registry->Remove(DefaultInstance->ID);
    delete DefaultInstance;
    DefaultInstance = nullptr;
    delete UninitializedInstanceNode;
    UninitializedInstanceNode = nullptr;
    delete Registry;
    Registry = nullptr;
}

InstanceVMT* InstanceVMT::FindInstanceByID(const TAMObjectID& anID)
{
    InstanceVMT* Instance = nullptr;
    GetRegistry().Lookup(anID, Instance);
    return Instance;
}

InstanceVMT* InstanceVMT::FindObjectByID(const TAMObjectID& anID)
{
    InstanceVMT* Instance = FindInstanceByID(anID);
    return Instance and Instance->GetClass() ? Instance : nullptr;
}

namespace
{
HVArray<InstanceVMT*> SnapshotOfRegistry(bool WithDefaultInstance)
{
    HVMap<TAMObjectID, InstanceVMT*>& Instances = GetRegistry();
    HVArray<InstanceVMT*> Snapshot(Instances.CountElements());
    int Count = 0;
    for (auto Pair = Instances.GetReadOnlyIterator(); Pair.IsValid(); Pair.Advance())
    {
        if (WithDefaultInstance or Pair->Value->GetClass())
            Snapshot[Count++] = Pair->Value;
    }
    Snapshot.Resize(Count);
    return Snapshot;
}

// The registered instances and the retired ones.
HVArray<InstanceVMT*> SnapshotOfLiveInstances(bool WithDefaultInstance)
{
    HVArray<InstanceVMT*> Instances = SnapshotOfRegistry(WithDefaultInstance);
    int Count = Instances.GetLength();
    Instances.Resize(Count + static_cast<int>(RetiredInstances.size()));
    for (InstanceVMT* Retired : RetiredInstances)
        Instances[Count++] = Retired;
    return Instances;
}
}

HVArray<InstanceVMT*> InstanceVMT::GetRegisteredInstances()
{
    return SnapshotOfRegistry(false);
}

HVArray<InstanceVMT*> InstanceVMT::GetLiveInstances()
{
    return SnapshotOfLiveInstances(false);
}

void InstanceVMT::RetireInstancesOf(TAMClassInfo* aClass)
{
    for (InstanceVMT* Instance = aClass->GetFirstInstance(); Instance; Instance = Instance->GetNextOfClass())
    {
        if (!Instance->Registered)
            continue;
        Registry->Remove(Instance->ID);
        Instance->Registered = false;
        RetiredInstances.insert(Instance);
    }
}

void InstanceVMT::LockInstances()
{
    // Only the outermost lock takes a reference on each instance; an instance created while locked takes one
    // when it is registered. The outermost unlock drops exactly these.
    if (LockInstancesNestingCount++ > 0)
        return;
    const HVArray<InstanceVMT*> Instances = SnapshotOfLiveInstances(true);
    for (int Index = 0; Index < Instances.GetLength(); ++Index)
        Instances[Index]->AddReference();
}

bool InstanceVMT::AreInstancesLocked()
{
    return LockInstancesNestingCount > 0;
}

void InstanceVMT::UnlockInstances()
{
    HVAssert(LockInstancesNestingCount > 0);
    if (LockInstancesNestingCount <= 0 or --LockInstancesNestingCount > 0)
        return;
    // Every instance gathered keeps its lock reference until its own turn, so none is destroyed early. The list has
    // room for them all: an unlock may end a read that ran out of memory.
    UnlockedInstances.clear();
    for (auto Pair = GetRegistry().GetReadOnlyIterator(); Pair.IsValid(); Pair.Advance())
        UnlockedInstances.push_back(Pair->Value);
    UnlockedInstances.insert(UnlockedInstances.end(), RetiredInstances.begin(), RetiredInstances.end());
    for (InstanceVMT* Instance : UnlockedInstances)
        Instance->DropReference();
    UnlockedInstances.clear();
    // A case read over another leaves the objects of the old one that refer to each other. Without the memory to
    // find them they stay until the next collection.
    try
    {
        ReleaseUnreachableInstances();
    }
    catch (const std::bad_alloc&)
    {
    }
}

// ---- Members ---------------------------------------------------------------------------------------------------

TAMByte* InstanceVMT::GetEntry(const ClassMemberInfo* Member)
{
    HVAssertText(Member->GetVMTOffset() != TAMUnplacedOffset, "VMTOffset != 1");
    HVAssert(Member->GetVMTOffset() >= 0 and Member->GetVMTOffset() < VMTSize);
    return GetVMT() + Member->GetVMTOffset();
}

void InstanceVMT::ExecuteMember(ClassMemberInfo* Member)
{
    if (!Class)
    {
        // The default instance's table holds the error node in every word, whatever the member's kind.
        TAMReadAt<EXENode*>(GetEntry(Member))->Execute();
        RaiseUninitializedInstance();
    }
    const KeepAlive Alive(this);
    Member->Execute(GetEntry(Member));
}

bool InstanceVMT::ExecuteMemberIfDefined(ClassMemberInfo* Member)
{
    if (!Class)
    {
        ExecuteMember(Member);
        return true;
    }
    const KeepAlive Alive(this);
    return Member->ExecuteIfDefined(GetEntry(Member));
}

SlotVMTEntry& InstanceVMT::GetSlotEntry(SlotClassMemberInfo* Member)
{
    if (!Class)
        RaiseUninitializedInstance();
    return SlotClassMemberInfo::AsEntry(GetEntry(Member));
}

void InstanceVMT::RunConstructors()
{
    ClassMemberInfo* Constructor = Class->FindMember("Constructor");
    // From the topmost class that declares one down to the instance's class, each once.
    std::vector<ClassMemberInfo*> Chain;
    while (Constructor)
    {
        Chain.push_back(Constructor);
        const TAMClassInfo* Defining = Constructor->DefiningClass;
        const TAMClassInfo* Super = Defining ? Defining->GetSuperclass() : nullptr;
        ClassMemberInfo* Inherited = Super ? Super->FindMember("Constructor") : nullptr;
        Constructor = Inherited != Constructor ? Inherited : nullptr;
    }
    for (auto Member = Chain.rbegin(); Member != Chain.rend(); ++Member)
        RunConstructor(*Member);
}

void InstanceVMT::ResetAllSlots()
{
    if (!Class)
        RaiseUninitializedInstance();
    SlotClassMemberIterator Slots(Class, 0);
    while (Slots.IsValid())
        ResetSlot(Slots.GetNext());
    const TAMObjectHandle KeepAlive(this);
    RunConstructors();
}

// ---- Slot changes and queries ----------------------------------------------------------------------------------

void InstanceVMT::SetSlot(SlotClassMemberInfo* Member, bool FromLanguage)
{
    Member->SetSlot(GetSlotEntry(Member), FromLanguage);
}

void InstanceVMT::SetSlotToUndefined(SlotClassMemberInfo* Member)
{
    Member->SetSlotToUndefined(GetSlotEntry(Member));
}

void InstanceVMT::SetSlotFromText(SlotClassMemberInfo* Member, const HVString& Text, bool KeepText,
                                  bool FromLanguage)
{
    Member->SetSlotFromText(GetSlotEntry(Member), Text, KeepText, FromLanguage);
}

void InstanceVMT::SetSlotSourceCode(SlotClassMemberInfo* Member, const HVString& Source)
{
    Member->SetSlotSourceCode(GetSlotEntry(Member), Source, Class);
}

void InstanceVMT::ResetSlot(SlotClassMemberInfo* Member)
{
    Member->ResetSlot(GetSlotEntry(Member));
}

void InstanceVMT::SetStringSlot(SlotClassMemberInfo* Member, const HVString& Text)
{
    HVAssertText(Member->GetTAMType() == StringTAMType, "SCMI->GetParentIdInfo()->GetTAMType() == StringTAMType");
    SlotVMTEntry& Entry = GetSlotEntry(Member);
    StringBackingTAMObjectClass Value(Text);
    const TAMSavedStackPointers Saved;
    const auto RestoreOnFailure = HVOnUnwinding([&Saved] { Saved.Restore(); });
    TAMPush<BackingTAMObjectClass*>(&Value);
    Member->SetSlot(Entry, false);
}

void InstanceVMT::ClearSlot(SlotClassMemberInfo* Member)
{
    SlotClassMemberInfo::ClearSlot(GetSlotEntry(Member));
}

void InstanceVMT::InvalidateSlotDependants(SlotClassMemberInfo* Member)
{
    SlotClassMemberInfo::InvalidateSlotDependants(GetSlotEntry(Member));
}

bool InstanceVMT::IsSlotOverridden(SlotClassMemberInfo* Member)
{
    return Member->IsSlotOverridden(GetSlotEntry(Member));
}

bool InstanceVMT::IsSlotSetToUserValue(SlotClassMemberInfo* Member)
{
    return Member->IsSlotSetToUserValue(GetSlotEntry(Member));
}

bool InstanceVMT::IsSlotSetToUserFunction(SlotClassMemberInfo* Member)
{
    return Member->IsSlotSetToUserFunction(GetSlotEntry(Member));
}

bool InstanceVMT::HasSlotSourceCode(SlotClassMemberInfo* Member)
{
    return Member->HasSlotSourceCode(GetSlotEntry(Member));
}

HVString InstanceVMT::GetSlotSourceCode(SlotClassMemberInfo* Member)
{
    return Member->GetSlotSourceCode(GetSlotEntry(Member));
}

bool InstanceVMT::IsSlotSetToUndefined(SlotClassMemberInfo* Member)
{
    return IsSlotOverridden(Member) and IsSlotValueUndefined(Member);
}

bool InstanceVMT::IsSlotValueUndefined(SlotClassMemberInfo* Member)
{
    const TAMTemporaryValue Value(Member->GetTAMType());
    try
    {
        GetSlotValue(Member, Value.Get());
    }
    catch (const TAMUndefinedValueCompilerErrorException&)
    {
        return true;
    }
    return false;
}

// ---- Running members from the host -----------------------------------------------------------------------------

void InstanceVMT::RunOnHostFrame(const std::function<void()>& PushResultLocation, const std::function<void()>& Run,
                                 const std::function<void()>& TakeResult)
{
    HVAssert(ReferenceCount > 0);
    // One level of call depth, like a member call of TAM code; SP and BP come back on every way out.
    const TAMCallFrameGuard Frame;
    PushResultLocation();
    TAMObjectBackingTAMObjectClass Self{TAMObjectHandle(this)};
    TAMPush<BackingTAMObjectClass*>(&Self);
    BP = SP;
    Run();
    SP = BP - TAMPointerCellSize;
    TakeResult();
}

void InstanceVMT::RunMemberFromHost(ClassMemberInfo* Member, const std::function<void()>& PushResultLocation,
                                    const std::function<void()>& TakeResult)
{
    RunOnHostFrame(PushResultLocation, [this, Member] { ExecuteMember(Member); }, TakeResult);
}

void InstanceVMT::RunConstructor(ClassMemberInfo* Constructor)
{
    const TAMType ResultType = Constructor->GetTAMType();
    const bool HasResult = ResultType.GetSize() > 0;
    const std::unique_ptr<TAMTemporaryValue> Result(HasResult ? new TAMTemporaryValue(ResultType) : nullptr);
    RunOnHostFrame([&] {
            if (HasResult)
                ResultType.PushValue(Result->Get());
        },
        [Constructor] { TAMRunAbsorbingReturn(Constructor->GetCompiledBodyHead()); }, [] {});
}

HVString InstanceVMT::CallStringFunction(const HVString& MemberName)
{
    ClassMemberInfo* Member = Class ? Class->FindMember(MemberName) : nullptr;
    if (!Member or !Member->GetTAMType().IsStringType())
        return HVString();
    StringBackingTAMObjectClass Result;
    try
    {
        RunMemberFromHost(Member, [&Result] { TAMPush<BackingTAMObjectClass*>(&Result); }, [] {});
    }
    catch (const HVException&)
    {
        return HVString();
    }
    return Result.Text;
}

TAMObjectHandle InstanceVMT::GetObjectSlotValue(SlotClassMemberInfo* Member)
{
    TAMObjectBackingTAMObjectClass Result;
    if (!Class or !Member->GetTAMType().IsClassType())
        return Result.Object;
    try
    {
        RunMemberFromHost(Member, [&Result] { TAMPush<BackingTAMObjectClass*>(&Result); }, [] {});
    }
    catch (const HVException&)
    {
        return TAMObjectHandle();
    }
    return Result.Object;
}

TAMClassListIterator* InstanceVMT::GetObjectListSlotValue(SlotClassMemberInfo* Member)
{
    const TAMType SlotType = Member->GetTAMType();
    if (!Class or !SlotType.IsListType() or !SlotType.GetFirstTemplateParameter().IsClassType())
        return nullptr;
    TAMListBackingTAMObjectClass Result(GetEmptyResultList());
    try
    {
        RunMemberFromHost(Member, [&Result] { TAMPush<BackingTAMObjectClass*>(&Result); }, [] {});
    }
    catch (const HVException&)
    {
        return nullptr;
    }
    if (Result.List.SharesBodyWith(GetEmptyResultList()))
        return nullptr;
    return static_cast<TAMClassListIterator*>(Result.List.GetClassIterator());
}

TAMClassListIterator* InstanceVMT::GetObjectListSlotValue(const HVString& MemberName)
{
    HVAssert(Class);
    return Class ? GetObjectListSlotValue(Class->GetSlotMember(MemberName)) : nullptr;
}

void InstanceVMT::GetSlotValue(SlotClassMemberInfo* Member, void* Buffer)
{
    const TAMType SlotType = Member->GetTAMType();
    RunMemberFromHost(
        Member, [&] { SlotType.PushValue(Buffer); }, [&] { SlotType.PopValue(Buffer); });
}

HVString InstanceVMT::GetName()
{
    if (!Class)
        return "(Undefined)";
    const HVString Name = CallStringFunction("GetName");
    if (Name.IsNotNull())
        return Name;
    return Class->GetLabel() + " " + ID.GetText();
}

// ---- Text ------------------------------------------------------------------------------------------------------

void InstanceVMT::WriteCommandStream(HVTextStreamFormatter& F)
{
    if (!Class)
        RaiseUninitializedInstance();
    F << "{instance" << NewLine;
    F << "    " << Class->GetName() << NewLine;
    F << "    " << ID.GetText() << NewLine;
    SlotClassMemberIterator Slots(Class, 0);
    while (Slots.IsValid())
    {
        SlotClassMemberInfo* Member = Slots.GetNext();
        SlotVMTEntry& Entry = GetSlotEntry(Member);
        const int State = Member->GetSlotEntryState(Entry);
        if (State < 2)
            continue;
        const TAMType SlotType = Member->GetTAMType();
        HVString Text;
        if (State == 2 or State == 3)
            Text = TAMEscapeBracedText(*Entry.SourceCode);
        else if (Entry.SourceCode)
            Text = TAMEscapeBracedValueText(*Entry.SourceCode, SlotType);
        else if (SlotClassMemberInfo::IsUndefinedNode(Entry.CompiledMethodCode))
            // Not run: its throw would empty the last error's record of frames, which a save leaves as it is.
            Text = "?";
        else
        {
            const TAMTemporaryValue Value(SlotType);
            try
            {
                GetSlotValue(Member, Value.Get());
                Text = TAMEscapeDefinedValueText(SlotType.FormatExactValue(Value.Get()), SlotType);
            }
            catch (const TAMUndefinedValueCompilerErrorException&)
            {
                Text = "?";
            }
        }
        F << "    {member " << Member->GetName() << " {" << Text << "}";
        if (State == 2 or State == 3)
            F << " {function}";
        else if (State == 5)
            F << " {formatted}";
        F << "}" << NewLine;
    }
    F << "}" << NewLine;
}

void InstanceVMT::DumpSlot(HVTextStreamFormatter& F, SlotClassMemberInfo* Member)
{
    Member->DumpEntry(F, SlotClassMemberInfo::AsEntry(GetEntry(Member)), ID.GetText(), Class);
}
