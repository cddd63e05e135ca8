// Slot evaluation, caching, dependency recording and invalidation, the caching level, and the slot debug dump.
#include "language/runtime/TAM_SlotMember.h"

#include "language/runtime/TAM_BlockNodes.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace
{
// When all that Code yields is the undefined value, known before anything runs (a slot set to "?", or a body of
// one "return ?" in its frame and block), answers it without the throw and returns true. The record of stack
// frames is left as the throw leaves it on its way out of the code: cleared, then the frame of the block it leaves.
// Blocks around that one belong to the same declaration, whose frame the record then already names. Any other code
// returns false and is left to run.
bool AnswerUndefinedResult(EXENode* Code)
{
    // The frame is asked first: a virtual call costs a fraction of a dynamic_cast, the most of this test's time.
    OneChildBlockEXENode* Innermost = nullptr;
    for (; Code; Code = Code->GetChild(0))
    {
        if (Code->GetFramePrefix() == Code)
            continue;
        if (auto* Undefined = dynamic_cast<ThrowUndefinedEXENode*>(Code))
        {
            Undefined->ExecuteIfDefined();
            if (Innermost)
                Innermost->RecordFrame();
            return true;
        }
        Innermost = dynamic_cast<OneChildBlockEXENode*>(Code);
        if (!Innermost)
            return false;
    }
    return false;
}

int CachingLevel = SlotClassMemberInfo::clNoExceptionCaching;
int DisableCachingCount = 0;
int SavedCachingLevel = SlotClassMemberInfo::clNoExceptionCaching;

// One running evaluation, kept on the native stack while the slot's value is computed. The chain of them is the
// stack of nested evaluations: it finds a slot that needs its own value, names the entry whose computation
// records a read (the innermost one that records), and tells an evaluation that its cache or links were dropped
// while it ran, so that it leaves no cache of a value computed from stale inputs.
class SlotEvaluation
{
public:
    SlotEvaluation(SlotVMTEntry& anEntry, bool aRecording) : Entry(anEntry), Recording(aRecording), Enclosing(Innermost)
    {
        Innermost = this;
    }
    ~SlotEvaluation() { Innermost = Enclosing; }
    SlotEvaluation(const SlotEvaluation&) = delete;
    SlotEvaluation& operator=(const SlotEvaluation&) = delete;

    // The entry whose computation is running and recording the slots it reads; null outside any.
    SlotVMTEntry* FindRecordingOuter() const
    {
        for (const SlotEvaluation* E = Enclosing; E; E = E->Enclosing)
        {
            if (E->Recording)
                return &E->Entry;
        }
        return nullptr;
    }
    const bool& GetInvalidatedFlag() const { return Invalidated; }

    static bool IsRunning(const SlotVMTEntry& Entry)
    {
        for (const SlotEvaluation* E = Innermost; E; E = E->Enclosing)
        {
            if (&E->Entry == &Entry)
                return true;
        }
        return false;
    }
    static void MarkInvalidated(const SlotVMTEntry& Entry)
    {
        for (SlotEvaluation* E = Innermost; E; E = E->Enclosing)
        {
            if (&E->Entry == &Entry)
                E->Invalidated = true;
        }
    }
    static void MarkAllInvalidated()
    {
        for (SlotEvaluation* E = Innermost; E; E = E->Enclosing)
            E->Invalidated = true;
    }

private:
    SlotVMTEntry& Entry;
    bool Recording;
    bool Invalidated = false;
    SlotEvaluation* Enclosing;

    static SlotEvaluation* Innermost;
};

SlotEvaluation* SlotEvaluation::Innermost = nullptr;

// Records that Outer's computation read Entry, on both sides. A set that cannot grow any more is error 139,
// raised before either side changes.
void LinkDependency(SlotVMTEntry* Outer, SlotVMTEntry& Entry, const SlotClassMemberInfo& Member)
{
    if (!Outer or DisableCachingCount > 0)
        return;
    SlotDependencySet OuterReads = SlotDependencySet::DependOn(*Outer);
    SlotDependencySet Readers = SlotDependencySet::Dependants(Entry);
    if ((!OuterReads.Contains(&Entry) and !OuterReads.HasRoomForOneMore()) or
        (!Readers.Contains(Outer) and !Readers.HasRoomForOneMore()))
        TAMRaiseCompilerError(139, TAMNoLine, TAMNoColumn, Member.GetQualifiedName());
    OuterReads.Add(&Entry);
    Readers.Add(Outer);
}

// The result location of the running slot: below the self pointer just under BP.
int GetResultOffset(const TAMType& SlotType)
{
    return -TAMPointerCellSize - SlotType.GetSize();
}

HVString AddressText(const void* Address)
{
    char Text[2 * sizeof(void*) + 1];
    std::snprintf(Text, sizeof(Text), "%" PRIxPTR, reinterpret_cast<uintptr_t>(Address));
    return Text;
}
}

// ---- The entry -------------------------------------------------------------------------------------------------

bool SlotClassMemberInfo::IsSlotMember() const
{
    return true;
}

int SlotClassMemberInfo::GetVMTElementSize() const
{
    return TAMSlotEntrySize;
}

void SlotClassMemberInfo::InitVMTEntry(TAMByte* Place)
{
    SlotVMTEntry& Entry = AsEntry(Place);
    Entry.CompiledMethodCode = GetCompiledBodyHead();
    Entry.SourceCode = nullptr;
    Entry.Cache = nullptr;
    Entry.DependOn = nullptr;
    Entry.Dependants = nullptr;
}

void SlotClassMemberInfo::RetargetVMTEntry(TAMByte* Place, const EXENode* Replaced)
{
    SlotVMTEntry& Entry = AsEntry(Place);
    if (Entry.CompiledMethodCode != Replaced or IsBeingComputed(Entry))
        return;
    Entry.CompiledMethodCode = GetCompiledBodyHead();
    ClearSlot(Entry);
}

void SlotClassMemberInfo::DestroyVMTEntry(TAMByte* Place)
{
    SlotVMTEntry& Entry = AsEntry(Place);
    if (DisableCachingCount > 0)
    {
        // Caching was cleared when it was switched off and nothing has been linked since.
        HVAssertText(Entry.CompiledMethodCode, "P->CompiledMethodCode");
        DeleteSlotCache(Entry);
    }
    else
        Invalidate(Entry, nullptr);
    Entry.Cache = nullptr;
    delete Entry.SourceCode;
    Entry.SourceCode = nullptr;
    DeleteOwnCode(Entry.CompiledMethodCode);
    Entry.CompiledMethodCode = nullptr;
    SlotDependencySet::DependOn(Entry).Free();
    SlotDependencySet::Dependants(Entry).Free();
}

void SlotClassMemberInfo::DeleteOwnCode(EXENode* Code) const
{
    if (!IsClassDefaultCode(Code))
        delete Code;
}

// ---- Queries ---------------------------------------------------------------------------------------------------

int SlotClassMemberInfo::GetSlotEntryState(const SlotVMTEntry& Entry) const
{
    if (IsClassDefaultCode(Entry.CompiledMethodCode))
    {
        HVAssertText(Entry.SourceCode == nullptr, "P->SourceCode == NULL");
        HVAssertText(Entry.CompiledMethodCode != Entry.Cache, "P->CompiledMethodCode != P->Cache");
        return Entry.Cache ? 1 : 0;
    }
    if (Entry.Cache == Entry.CompiledMethodCode)
        return Entry.SourceCode ? 5 : 4;
    HVAssertText(Entry.SourceCode, "P->SourceCode");
    return Entry.Cache ? 3 : 2;
}

bool SlotClassMemberInfo::IsSlotOverridden(const SlotVMTEntry& Entry) const
{
    return GetSlotEntryState(Entry) >= 2;
}

bool SlotClassMemberInfo::IsSlotSetToUserValue(const SlotVMTEntry& Entry) const
{
    return GetSlotEntryState(Entry) >= 4;
}

bool SlotClassMemberInfo::IsSlotSetToUserFunction(const SlotVMTEntry& Entry) const
{
    const int State = GetSlotEntryState(Entry);
    return State == 2 or State == 3;
}

HVString SlotClassMemberInfo::GetSlotSourceCode(const SlotVMTEntry& Entry) const
{
    HVAssertText(Entry.SourceCode, "P->SourceCode");
    return Entry.SourceCode ? *Entry.SourceCode : HVString();
}

bool SlotClassMemberInfo::IsUndefinedNode(const EXENode* Node)
{
    return dynamic_cast<const ThrowUndefinedEXENode*>(Node) != nullptr;
}

// ---- Evaluation ------------------------------------------------------------------------------------------------

void SlotClassMemberInfo::Execute(TAMByte* Place)
{
    Evaluate(Place, false);
}

bool SlotClassMemberInfo::ExecuteIfDefined(TAMByte* Place)
{
    return Evaluate(Place, true);
}

bool SlotClassMemberInfo::Evaluate(TAMByte* Place, bool AnswerUndefined)
{
    SlotVMTEntry& Entry = AsEntry(Place);
    // Nothing marks an entry in the original design, so a slot that needs its own value would recurse until
    // the stacks run out; it is a language error here, raised before anything is recorded.
    if (SlotEvaluation::IsRunning(Entry))
        TAMRaiseCompilerError(137, TAMNoLine, TAMNoColumn, GetQualifiedName());
    if (CachingLevel == clNoCaching)
    {
        const SlotEvaluation Evaluation(Entry, false);
        if (AnswerUndefined and AnswerUndefinedResult(Entry.CompiledMethodCode))
            return false;
        TAMRunAbsorbingReturn(Entry.CompiledMethodCode);
        return true;
    }
    SlotEvaluation Evaluation(Entry, true);
    SlotVMTEntry* Outer = Evaluation.FindRecordingOuter();
    // A failed read is a read too: the outer slot depends on this one whatever the outcome.
    const auto Link = HVOnScopeExit([this, Outer, &Entry] { LinkDependency(Outer, Entry, *this); });
    if (Entry.Cache and AnswerUndefined)
        return TAMRunAbsorbingReturnIfDefined(Entry.Cache);
    if (Entry.Cache)
    {
        TAMRunAbsorbingReturn(Entry.Cache);
        return true;
    }
    return ComputeAndCache(Entry, Evaluation.GetInvalidatedFlag(), AnswerUndefined);
}

bool SlotClassMemberInfo::ComputeAndCache(SlotVMTEntry& Entry, const bool& Invalidated, bool AnswerUndefined)
{
    EXENode* Code = Entry.CompiledMethodCode;
    // A value computed while the slot's inputs were invalidated or all caches cleared is not kept.
    const auto MayKeepResult = [&Entry, Code, &Invalidated]() {
        return CachingLevel != clNoCaching and !Invalidated and Entry.Cache == nullptr and
               Entry.CompiledMethodCode == Code;
    };
    const auto KeepUndefinedResult = [this, &Entry, &MayKeepResult]() {
        if (CachingLevel == clFullCaching and MayKeepResult())
            Entry.Cache = new ThrowUndefinedWithStackFrameRecordedEXENode(ParentDecNode);
    };
    if (AnswerUndefined and AnswerUndefinedResult(Code))
    {
        KeepUndefinedResult();
        return false;
    }
    try
    {
        TAMRunAbsorbingReturn(Code);
    }
    catch (const TAMUndefinedValueCompilerErrorException&)
    {
        KeepUndefinedResult();
        throw;
    }
    if (MayKeepResult())
    {
        const TAMType SlotType = GetTAMType();
        HVAssertText(SlotType != VoidTAMType, "SlotType != VoidTAMType");
        SlotType.PushValue(BP + GetResultOffset(SlotType));
        Entry.Cache = BuildValueNode(false);
    }
    return true;
}

EXENode* SlotClassMemberInfo::BuildValueNode(bool Deep)
{
    const TAMType SlotType = GetTAMType();
    const EXENodeStackScope Building;
    SlotType.GenerateLoadAddress(TAMGenericPointer::MakeFrameRelative(GetResultOffset(SlotType), 0));
    SlotType.GenerateConstant(Deep);
    SlotType.GenerateAssign();
    return EXENodeStack.Pop();
}

bool SlotClassMemberInfo::IsBeingComputed(const SlotVMTEntry& Entry)
{
    return SlotEvaluation::IsRunning(Entry);
}

// ---- Invalidation ----------------------------------------------------------------------------------------------

void SlotClassMemberInfo::Invalidate(SlotVMTEntry& Entry, SlotVMTEntry* From)
{
    if (DisableCachingCount > 0)
        return;
    // Depth-first over the dependants with an explicit work list: a chain of dependent slots can be far longer
    // than any one evaluation is deep. Each dependant is finished before the entry that it read.
    struct Pending
    {
        SlotVMTEntry* Entry;
        SlotVMTEntry* From;
        int NextDependant;
    };
    std::vector<Pending> Work{{&Entry, From, 0}};
    while (!Work.empty())
    {
        Pending& Top = Work.back();
        SlotVMTEntry* Dependant = SlotDependencySet::Dependants(*Top.Entry).GetMember(Top.NextDependant);
        if (Dependant)
        {
            ++Top.NextDependant;
            SlotVMTEntry* Reader = Top.Entry;
            Work.push_back({Dependant, Reader, 0});
            continue;
        }
        InvalidateOne(*Top.Entry, Top.From);
        Work.pop_back();
    }
}

void SlotClassMemberInfo::InvalidateOne(SlotVMTEntry& Entry, SlotVMTEntry* From)
{
    // From's own set is being walked and is freed as a whole when From is finished.
    SlotDependencySet Reads = SlotDependencySet::DependOn(Entry);
    for (int Index = 0; SlotVMTEntry* Read = Reads.GetMember(Index); ++Index)
    {
        if (Read != From)
            SlotDependencySet::Dependants(*Read).Remove(&Entry);
    }
    DeleteSlotCache(Entry);
    Reads.Free();
    SlotDependencySet::Dependants(Entry).Free();
    SlotEvaluation::MarkInvalidated(Entry);
}

void SlotClassMemberInfo::InvalidateSlotDependants(SlotVMTEntry& Entry)
{
    HVAssertText(DisableCachingCount == 0, "DisableCachingCount == 0");
    if (DisableCachingCount > 0)
        return;
    SlotDependencySet Dependants = SlotDependencySet::Dependants(Entry);
    for (int Index = 0; SlotVMTEntry* Dependant = Dependants.GetMember(Index); ++Index)
        Invalidate(*Dependant, &Entry);
    Dependants.Free();
}

// ---- Caching control -------------------------------------------------------------------------------------------

int SlotClassMemberInfo::GetCachingLevel()
{
    return CachingLevel;
}

void SlotClassMemberInfo::SetCachingLevel(int Level)
{
    HVAssert(Level >= clNoCaching and Level <= clFullCaching);
    if (Level < clNoCaching or Level > clFullCaching)
        return;
    // While an object file is read nothing may be cached (no link could be recorded for it); the level asked
    // for then applies once caching is enabled again.
    if (DisableCachingCount > 0)
        SavedCachingLevel = Level;
    else
        CachingLevel = Level;
}

void SlotClassMemberInfo::DisableCaching()
{
    if (DisableCachingCount > 0)
    {
        ++DisableCachingCount;
        return;
    }
    DisableCachingCount = 1;
    SavedCachingLevel = CachingLevel;
    CachingLevel = clNoCaching;
    ClearAllSlotCaches();
}

void SlotClassMemberInfo::EnableCaching()
{
    HVAssertText(DisableCachingCount > 0, "DisableCachingCount > 0");
    if (DisableCachingCount <= 0)
        return;
    if (--DisableCachingCount == 0)
        CachingLevel = SavedCachingLevel;
}

bool SlotClassMemberInfo::IsCachingDisabled()
{
    return DisableCachingCount > 0;
}

void SlotClassMemberInfo::ClearAllSlotCaches()
{
    const HVArray<InstanceVMT*> Instances = InstanceVMT::GetLiveInstances();
    // Each kept until all are cleared: a cached object value may hold the last reference on one not cleared yet.
    std::vector<TAMObjectHandle> Kept;
    Kept.reserve(static_cast<size_t>(Instances.GetLength()));
    for (int I = 0; I < Instances.GetLength(); ++I)
        Kept.emplace_back(Instances[I]);
    for (int I = 0; I < Instances.GetLength(); ++I)
    {
        InstanceVMT* Instance = Instances[I];
        const TAMClassInfo* Class = Instance->GetClass();
        for (int M = 0; M < Class->GetNumMembers(); ++M)
        {
            ClassMemberInfo* Member = Class->GetMember(M);
            if (Member->IsSlotMember())
                ClearEntryCacheAndLinks(AsEntry(Instance->GetEntry(Member)));
        }
    }
    // Every entry lost its links: no evaluation running now may keep what it computes.
    SlotEvaluation::MarkAllInvalidated();
}

void SlotClassMemberInfo::ClearEntryCacheAndLinks(SlotVMTEntry& Entry)
{
    DeleteSlotCache(Entry);
    SlotDependencySet::DependOn(Entry).Free();
    SlotDependencySet::Dependants(Entry).Free();
}

// ---- Debugging -------------------------------------------------------------------------------------------------

void SlotClassMemberInfo::DumpEntry(HVTextStreamFormatter& F, const SlotVMTEntry& Entry,
                                    const HVString& InstanceIDText, const TAMClassInfo* InstanceClass) const
{
    static const char* const Sources[] = {"User", "Calculation", "External"};
    HVAssert(ValueSource >= 0 and ValueSource <= 2);
    const char* Source = ValueSource >= 0 and ValueSource <= 2 ? Sources[ValueSource] : "?";
    F << NewLine << NewLine;
    F << "Slot Debug Dump" << NewLine;
    F << "    Instance ID = " << InstanceIDText << NewLine;
    F << "    Instance Class = " << (InstanceClass ? InstanceClass->GetName() : HVString("None (Default VMT)"))
      << NewLine;
    F << "    Source = " << Source << NewLine;
    F << "    Slot VMT Entry = " << AddressText(&Entry) << NewLine;
    F << "    Source Code = " << AddressText(Entry.SourceCode) << NewLine;
    F << "    Cache = " << AddressText(Entry.Cache) << NewLine;
    // The default instance's table holds no entries, only the error node in every word: it has no links.
    SlotVMTEntry& Dumped = const_cast<SlotVMTEntry&>(Entry);
    const bool HasLinks = InstanceClass != nullptr;
    F << "    Slot That Depend On Me = ";
    const SlotDependencySet Dependants = SlotDependencySet::Dependants(Dumped);
    for (int Index = 0; HasLinks and Dependants.GetMember(Index); ++Index)
        F << AddressText(Dependants.GetMember(Index)) << " ";
    F << NewLine;
    F << "    Slot I Depend On = ";
    const SlotDependencySet Reads = SlotDependencySet::DependOn(Dumped);
    for (int Index = 0; HasLinks and Reads.GetMember(Index); ++Index)
        F << AddressText(Reads.GetMember(Index)) << " ";
    F << NewLine;
}
