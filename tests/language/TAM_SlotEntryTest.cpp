#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_ObjectNodes.h"
#include "tests/language/TAM_ClassTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <vector>

namespace
{
// A class whose slot A is the sum of B and C, B and C each a sum of D with a constant, and D a constant: a
// diamond under A. Every calculation counts its runs.
class Diamond : public RuntimeTest
{
protected:
    Diamond() : Class("Diamond")
    {
        D = Class.AddSlot("D", IntegerTAMType, Counted(RunsOfD, IntegerConstantBody(1)));
        E = Class.AddSlot("E", IntegerTAMType, IntegerConstantBody(10));
        B = Class.AddSlot("B", IntegerTAMType, Counted(RunsOfB, SumOfSlotsBody(D, E)));
        C = Class.AddSlot("C", IntegerTAMType, Counted(RunsOfC, SumOfSlotsBody(D, D)));
        A = Class.AddSlot("A", IntegerTAMType, Counted(RunsOfA, SumOfSlotsBody(B, C)));
        Object = TAMObjectHandle(Class->CreateInstance());
    }
    void TearDown() override
    {
        Object.SetUndefined();
        RuntimeTest::TearDown();
    }
    SlotVMTEntry& Entry(SlotClassMemberInfo* Member) { return EntryOf(Object, Member); }
    int32_t Read(SlotClassMemberInfo* Member) { return ReadInteger(Object, Member); }
    void Set(SlotClassMemberInfo* Member, int32_t Value)
    {
        TAMPush(Value);
        Object.SetSlot(Member);
    }

    const CachingLevelGuard Restore;
    FakeClass Class;
    SlotClassMemberInfo* A;
    SlotClassMemberInfo* B;
    SlotClassMemberInfo* C;
    SlotClassMemberInfo* D;
    SlotClassMemberInfo* E;
    int RunsOfA = 0;
    int RunsOfB = 0;
    int RunsOfC = 0;
    int RunsOfD = 0;
    TAMObjectHandle Object;
};
}

TEST(SlotDependencySet, AddsEachMemberOnceAndRemovesByMovingTheLastIntoTheGap)
{
    const ExpectedAssertions AssertionsUnderTest;
    SlotDependencyMembers* Members = nullptr;
    SlotDependencySet Set(Members);
    // Past the size at which a set indexes its members, so that both ways of finding one are used.
    std::vector<SlotVMTEntry> Entries(40);
    for (int Small : {4, 40})
    {
        for (int Index = 0; Index < Small; ++Index)
        {
            Set.Add(&Entries[Index]);
            Set.Add(&Entries[Index]);
        }
        EXPECT_EQ(Set.CountMembers(), Small);
        Set.Remove(&Entries[1]);
        EXPECT_EQ(Set.GetMember(1), &Entries[Small - 1]);
        EXPECT_EQ(Set.GetMember(Small - 1), nullptr);
        EXPECT_FALSE(Set.Contains(&Entries[1]));
        EXPECT_TRUE(Set.Contains(&Entries[Small - 1]));
        Set.Remove(&Entries[Small - 1]);
        EXPECT_EQ(Set.GetMember(1), &Entries[Small - 2]);
        EXPECT_THROW(Set.Remove(&Entries[1]), HVException);
        EXPECT_EQ(Set.CountMembers(), Small - 2);
        Set.Free();
        EXPECT_EQ(Members, nullptr);
        EXPECT_EQ(Set.GetMember(0), nullptr);
    }
    // A set emptied by removals holds nothing on the heap.
    Set.Add(&Entries[0]);
    Set.Remove(&Entries[0]);
    EXPECT_EQ(Members, nullptr);
}

TEST_F(Diamond, ReadsComputeOnDemandAndRecordWhatTheyReadBothWays)
{
    EXPECT_EQ(StateOf(Object, A), 0);
    EXPECT_EQ(Read(A), 11 + 2);
    for (SlotClassMemberInfo* Slot : {A, B, C, D, E})
        EXPECT_EQ(StateOf(Object, Slot), 1);
    EXPECT_TRUE(DependsOn(Entry(A), Entry(B)) and IsReadBy(Entry(B), Entry(A)));
    EXPECT_TRUE(DependsOn(Entry(A), Entry(C)) and IsReadBy(Entry(C), Entry(A)));
    EXPECT_TRUE(DependsOn(Entry(B), Entry(D)) and DependsOn(Entry(C), Entry(D)));
    EXPECT_EQ(SlotDependencySet::Dependants(Entry(D)).CountMembers(), 2);
    EXPECT_EQ(SlotDependencySet::DependOn(Entry(C)).CountMembers(), 1);
    EXPECT_FALSE(DependsOn(Entry(A), Entry(D)));
    // Cached values are served without running any calculation.
    EXPECT_EQ(Read(A), 13);
    EXPECT_EQ(Read(B), 11);
    EXPECT_EQ(RunsOfA + RunsOfB + RunsOfC + RunsOfD, 4);
    // A read from the host records nothing.
    EXPECT_EQ(SlotDependencySet::Dependants(Entry(A)).CountMembers(), 0);
}

TEST_F(Diamond, ChangingASlotUncachesEverythingComputedFromIt)
{
    Read(A);
    // The chain: E is read by B, B by A; C stays cached and keeps its link to D.
    Set(E, 20);
    EXPECT_EQ(StateOf(Object, E), 4);
    EXPECT_EQ(StateOf(Object, B), 0);
    EXPECT_EQ(StateOf(Object, A), 0);
    EXPECT_EQ(StateOf(Object, C), 1);
    EXPECT_FALSE(IsReadBy(Entry(C), Entry(A)));
    EXPECT_FALSE(IsReadBy(Entry(D), Entry(B)));
    EXPECT_TRUE(IsReadBy(Entry(D), Entry(C)));
    EXPECT_EQ(Read(A), 21 + 2);
    EXPECT_EQ(RunsOfC, 1);

    // The diamond: D is read by B and by C, both read by A.
    Set(D, 5);
    for (SlotClassMemberInfo* Slot : {A, B, C})
    {
        EXPECT_EQ(StateOf(Object, Slot), 0);
        EXPECT_EQ(SlotDependencySet::DependOn(Entry(Slot)).CountMembers(), 0);
        EXPECT_EQ(SlotDependencySet::Dependants(Entry(Slot)).CountMembers(), 0);
    }
    EXPECT_EQ(SlotDependencySet::Dependants(Entry(E)).CountMembers(), 0);
    EXPECT_EQ(Read(A), 25 + 10);

    // A user value keeps its value through invalidation; only what was computed from it is uncached.
    Object.GetInstanceVMT()->ClearSlot(D);
    EXPECT_EQ(StateOf(Object, D), 4);
    EXPECT_EQ(StateOf(Object, A), 0);
    EXPECT_EQ(Read(D), 5);
}

TEST_F(Diamond, NoCachingComputesEveryTimeAndRecordsNothing)
{
    Read(B);
    SlotClassMemberInfo::SetCachingLevel(SlotClassMemberInfo::clNoCaching);
    Read(A);
    Read(A);
    EXPECT_EQ(RunsOfA, 2);
    EXPECT_EQ(StateOf(Object, A), 0);
    EXPECT_EQ(SlotDependencySet::DependOn(Entry(A)).CountMembers(), 0);
    // Calculations run whatever is cached; what was cached and linked before stays so.
    EXPECT_EQ(RunsOfB, 3);
    EXPECT_EQ(StateOf(Object, B), 1);
    SlotClassMemberInfo::SetCachingLevel(SlotClassMemberInfo::clNoExceptionCaching);
    EXPECT_TRUE(IsReadBy(Entry(D), Entry(B)));
    EXPECT_EQ(Read(A), 13);
    EXPECT_EQ(RunsOfB, 3);
}

TEST_F(RuntimeTest, UndefinedResultsAreCachedOnlyAtFullCaching)
{
    const CachingLevelGuard Restore;
    FakeClass Class("Vague");
    int Runs = 0;
    SlotClassMemberInfo* Vague = Class.AddSlot("Vague", IntegerTAMType, Counted(Runs, new ThrowUndefinedEXENode));
    const TAMObjectHandle Object(Class->CreateInstance());
    const auto ReadUndefined = [&] {
        EXPECT_THROW(ReadInteger(Object, Vague), TAMUndefinedValueCompilerErrorException);
    };
    ReadUndefined();
    ReadUndefined();
    EXPECT_EQ(Runs, 2);
    EXPECT_EQ(StateOf(Object, Vague), 0);
    SlotClassMemberInfo::SetCachingLevel(SlotClassMemberInfo::clFullCaching);
    ReadUndefined();
    ReadUndefined();
    EXPECT_EQ(Runs, 3);
    EXPECT_EQ(StateOf(Object, Vague), 1);
    EXPECT_TRUE(Object.GetInstanceVMT()->IsSlotValueUndefined(Vague));
    EXPECT_FALSE(Object.IsSlotSetToUndefined(Vague));
}

TEST_F(Diamond, DisablingCachingClearsEveryCacheUntilTheLastEnable)
{
    const ExpectedAssertions AssertionsUnderTest;
    Read(A);
    SlotClassMemberInfo::SetCachingLevel(SlotClassMemberInfo::clFullCaching);
    SlotClassMemberInfo::DisableCaching();
    SlotClassMemberInfo::DisableCaching();
    EXPECT_EQ(SlotClassMemberInfo::GetCachingLevel(), 0);
    for (SlotClassMemberInfo* Slot : {A, B, C, D, E})
    {
        EXPECT_EQ(StateOf(Object, Slot), 0);
        EXPECT_EQ(SlotDependencySet::DependOn(Entry(Slot)).CountMembers(), 0);
    }
    // A level asked for while files load applies once caching is enabled again.
    SlotClassMemberInfo::SetCachingLevel(SlotClassMemberInfo::clNoExceptionCaching);
    EXPECT_EQ(SlotClassMemberInfo::GetCachingLevel(), 0);
    Set(E, 3);
    EXPECT_EQ(Read(A), 4 + 2);
    EXPECT_EQ(StateOf(Object, A), 0);
    SlotClassMemberInfo::EnableCaching();
    EXPECT_EQ(SlotClassMemberInfo::GetCachingLevel(), 0);
    SlotClassMemberInfo::EnableCaching();
    EXPECT_EQ(SlotClassMemberInfo::GetCachingLevel(), 1);
    EXPECT_THROW(SlotClassMemberInfo::EnableCaching(), HVException);
    EXPECT_EQ(Read(A), 6);
    EXPECT_EQ(StateOf(Object, A), 1);
}

TEST_F(RuntimeTest, ASlotThatNeedsItsOwnValueIsALanguageError)
{
    FakeClass Class("Loop");
    // Own reads itself; Ping reads Pong, which reads Ping.
    SlotClassMemberInfo* Own = Class.AddSlot("Own", IntegerTAMType, IntegerConstantBody(0));
    SlotClassMemberInfo* Ping = Class.AddSlot("Ping", IntegerTAMType, IntegerConstantBody(1));
    SlotClassMemberInfo* Pong = Class.AddSlot("Pong", IntegerTAMType, IntegerConstantBody(2));
    TAMObjectHandle Object(Class->CreateInstance());
    Own->SetSlotCompiledSource(EntryOf(Object, Own), IntegerResultBody(new ReadIntegerSlotEXENode(Own)), "Own");
    Ping->SetSlotCompiledSource(EntryOf(Object, Ping), IntegerResultBody(new ReadIntegerSlotEXENode(Pong)), "Pong");
    Pong->SetSlotCompiledSource(EntryOf(Object, Pong), IntegerResultBody(new ReadIntegerSlotEXENode(Ping)), "Ping");
    for (SlotClassMemberInfo* Slot : {Own, Ping})
    {
        HVString Title;
        EXPECT_EQ(ErrorCodeOf([&] { ReadInteger(Object, Slot); }, &Title), 137);
        EXPECT_TRUE(Title.Contains(("Loop." + Slot->GetName()).GetChars())) << Title.GetChars();
    }
    EXPECT_EQ(SP, Base);
    // Nothing cached; the failed read is recorded one way, so a later change still reaches Ping.
    EXPECT_EQ(StateOf(Object, Ping), 2);
    EXPECT_EQ(StateOf(Object, Pong), 2);
    EXPECT_TRUE(DependsOn(EntryOf(Object, Ping), EntryOf(Object, Pong)));
    EXPECT_FALSE(DependsOn(EntryOf(Object, Pong), EntryOf(Object, Ping)));
    Object.ResetSlot(Pong);
    EXPECT_EQ(SlotDependencySet::DependOn(EntryOf(Object, Ping)).CountMembers(), 0);
    EXPECT_EQ(ReadInteger(Object, Ping), 2);
}

TEST_F(RuntimeTest, ASlotCannotBeChangedWhileItsValueIsComputed)
{
    FakeClass Class("Busy");
    SlotClassMemberInfo* Busy = Class.AddSlot("Busy", IntegerTAMType, IntegerConstantBody(0));
    // The calculation sets its own slot before it stores its result.
    Int(5);
    Make<BackingLoadRelativeEXENode>(-TAMPointerCellSize);
    Make<SetSlotEXENode>(Busy);
    EXENodeStack.Push(IntegerConstantBody(7));
    EXENode* Body = Make<SequenceEXENode>(2);
    EXENodeStack.Pop();
    const TAMObjectHandle Object(Class->CreateInstance());
    Busy->SetSlotCompiledSource(EntryOf(Object, Busy), Body, "SetSlot (Busy, 5); return 7");
    EXPECT_EQ(ErrorCodeOf([&] { ReadInteger(Object, Busy); }), 138);
    EXPECT_EQ(StateOf(Object, Busy), 2);
    EXPECT_EQ(Object.GetSlotSourceCode(Busy), "SetSlot (Busy, 5); return 7");
}

TEST_F(RuntimeTest, ALongChainOfDependentSlotsIsUncachedWithoutDeepRecursion)
{
    FakeClass Class("Link");
    SlotClassMemberInfo* Value = Class.AddSlot("Value", IntegerTAMType, IntegerConstantBody(1));
    // Each instance's value is its predecessor's plus nothing: read in order, every read is one level deep.
    constexpr int Length = 50000;
    std::vector<TAMObjectHandle> Chain;
    Chain.emplace_back(Class->CreateInstance());
    for (int Index = 1; Index < Length; ++Index)
    {
        Chain.emplace_back(Class->CreateInstance());
        EXENode* Body = IntegerResultBody(new ReadIntegerSlotEXENode(Value, Chain[Index - 1].GetInstanceVMT()));
        Value->SetSlotCompiledSource(EntryOf(Chain[Index], Value), Body, "previous");
        EXPECT_EQ(ReadInteger(Chain[Index], Value), 1);
    }
    TAMPush<int32_t>(2);
    Chain.front().SetSlot(Value);
    EXPECT_EQ(StateOf(Chain.back(), Value), 2);
    EXPECT_EQ(ReadInteger(Chain[1], Value), 2);
    // Each instance keeps its predecessor alive through its code: releasing the chain ends it link by link.
    const int Live = FakeCountLiveInstances();
    Chain.erase(Chain.begin(), Chain.end() - 1);
    EXPECT_EQ(FakeCountLiveInstances(), Live);
    Chain.clear();
    EXPECT_EQ(FakeCountLiveInstances(), Live - Length);
}

TEST_F(RuntimeTest, ASlotReadByMoreThan65535OthersKeepsEveryLinkAndUncachesThemAll)
{
    FakeClass Source("Source");
    SlotClassMemberInfo* Value = Source.AddSlot("Value", IntegerTAMType, IntegerConstantBody(1));
    TAMObjectHandle Shared(Source->CreateInstance());
    FakeClass Reader("Reader");
    EXENode* ReadShared = IntegerResultBody(new ReadIntegerSlotEXENode(Value, Shared.GetInstanceVMT()));
    SlotClassMemberInfo* Copy = Reader.AddSlot("Copy", IntegerTAMType, ReadShared);
    // One more than a 16-bit count can hold.
    constexpr int Readers = 65537;
    std::vector<TAMObjectHandle> Objects;
    Objects.reserve(Readers);
    for (int Index = 0; Index < Readers; ++Index)
    {
        Objects.emplace_back(Reader->CreateInstance());
        ASSERT_EQ(ReadInteger(Objects.back(), Copy), 1);
    }
    SlotVMTEntry& Read = EntryOf(Shared, Value);
    EXPECT_EQ(SlotDependencySet::Dependants(Read).CountMembers(), Readers);
    EXPECT_TRUE(IsReadBy(Read, EntryOf(Objects.front(), Copy)) and IsReadBy(Read, EntryOf(Objects.back(), Copy)));
    // Readers that go away leave the set; the rest are all uncached by a change.
    Objects.erase(Objects.begin() + Readers / 2);
    Objects.pop_back();
    EXPECT_EQ(SlotDependencySet::Dependants(Read).CountMembers(), Readers - 2);
    TAMPush<int32_t>(2);
    Shared.SetSlot(Value);
    EXPECT_EQ(SlotDependencySet::Dependants(Read).CountMembers(), 0);
    for (const TAMObjectHandle& Object : Objects)
    {
        if (StateOf(Object, Copy) != 0 or SlotDependencySet::DependOn(EntryOf(Object, Copy)).CountMembers() != 0)
        {
            ADD_FAILURE() << "a reader stayed cached or linked";
            break;
        }
    }
    EXPECT_EQ(ReadInteger(Objects.front(), Copy), 2);
    Objects.clear();
}
