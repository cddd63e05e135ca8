/*
 * Tests the life of class instances: creation, construction, lookup by ID, locking, saving as text
 * and access from the host side. Classes are put together with FakeClass, whose members have
 * hand-made node trees as bodies, and instances are held through TAMObjectHandle, which keeps them
 * alive by reference count. Tests of failure or release take the number of live instances first
 * and compare it afterwards. Language errors are checked by their code, and several tests also
 * check that the value stack returned to Base.
 */
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_List.h"
#include "tests/language/TAM_ClassTestSupport.h"
#include "tests/support/FailedAssertions.h"

namespace
{
// Appends a letter to Trace when it runs.
HVString Trace;

// Used as a constructor body, so that the letters in Trace show which constructors ran and in what
// order.
class TraceEXENode : public EXENode
{
public:
    explicit TraceEXENode(char aLetter) : Letter(aLetter) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << "Trace"; }
    void Execute() override { Trace += Letter; }

private:
    char Letter;
};

// Gives Write a formatter whose sink fills a local string, so that output meant for a stream can
// be compared as text.
HVString TextOf(const std::function<void(HVTextStreamFormatter&)>& Write)
{
    HVString Text;
    HVTextStreamFormatter F(HVCreateStringStreamSink(Text));
    Write(F);
    return Text;
}
}

using TAMInstanceTest = RuntimeTest;

TEST_F(TAMInstanceTest, AnUndefinedHandleRefersToTheSharedDefaultInstance)
{
    FakeClass Class("Pump");
    SlotClassMemberInfo* Rate = Class.AddSlot("Rate", IntegerTAMType, IntegerConstantBody(3));
    ClassMemberInfo* Start = Class.AddProcedure("Start", new NoOpEXENode);
    // Built without an instance, the handle still has an instance table to point to, the shared
    // default one. GetInstanceVMT is therefore not null here, while GetClassInfo is.
    TAMObjectHandle Nothing;
    EXPECT_TRUE(Nothing.IsUndefined());
    EXPECT_EQ(Nothing.GetClassInfo(), nullptr);
    EXPECT_EQ(Nothing.GetName(), "(Undefined)");
    EXPECT_EQ(Nothing.GetObjectID(), TAMObjectID::MakeZero());
    EXPECT_EQ(Nothing.GetInstanceVMT(), InstanceVMT::GetDefaultInstance());
    EXPECT_TRUE(Nothing.CopyInstance().IsUndefined());
    // Every member, run or changed through it, is error 77; its table is never written.
    EXPECT_EQ(ErrorCodeOf([&] { ReadInteger(Nothing, Rate); }), 77);
    EXPECT_EQ(ErrorCodeOf([&] { Nothing.GetInstanceVMT()->ExecuteMember(Start); }), 77);
    EXPECT_EQ(ErrorCodeOf([&] { Nothing.SetSlotFromText(Rate, "4", false); }), 77);
    EXPECT_EQ(ErrorCodeOf([&] { Nothing.ResetSlot(Rate); }), 77);
    EXPECT_EQ(ErrorCodeOf([&] { Nothing.GetInstanceVMT()->ClearSlot(Rate); }), 77);
    EXPECT_EQ(ErrorCodeOf([&] { Nothing.IsSlotOverridden(Rate); }), 77);
    // Read once more after the refused changes: still 77, so none of them put a value into the
    // instance that undefined handles share.
    EXPECT_EQ(ErrorCodeOf([&] { ReadInteger(Nothing, Rate); }), 77);
    EXPECT_EQ(SP, Base);
    // Dumping is allowed where reading is not, and shows the zero ID and no class.
    const HVString Dump = TextOf([&](HVTextStreamFormatter& F) { Nothing.DumpSlot(F, Rate); });
    EXPECT_TRUE(Dump.Contains("Slot Debug Dump\n    Instance ID = <:00000000:00000000:00000000:00000000:>\n"
                              "    Instance Class = None (Default VMT)\n    Source = User\n"));
    EXPECT_TRUE(Dump.Contains("    Slot That Depend On Me = \n    Slot I Depend On = \n"));
}

TEST_F(TAMInstanceTest, ConstructorsRunFromTheTopmostClassDownAndNotForCopies)
{
    FakeClass A("A");
    A.AddProcedure("Constructor", new TraceEXENode('a'));
    FakeClass B("B", &A);
    // The lower-case name still counts as a constructor, as the "b" in the trace shows.
    B.AddProcedure("constructor", new TraceEXENode('b'));
    // C has no constructor of its own, so creating it runs those of A and B and adds "ab".
    FakeClass C("C", &B);
    FakeClass Plain("Plain");
    // Trace is shared by the whole file and has to start empty for the exact comparisons below.
    Trace = HVString();
    const TAMObjectHandle OfB(B->CreateInstance());
    EXPECT_EQ(Trace, "ab");
    const TAMObjectHandle OfC(C->CreateInstance());
    EXPECT_EQ(Trace, "abab");
    // A copy takes over the state of a constructed instance, so no constructor runs for it. Plain
    // has none to run either, and the trace stays at "abab".
    const TAMObjectHandle Copy = OfC.CopyInstance();
    const TAMObjectHandle OfPlain(Plain->CreateInstance());
    EXPECT_EQ(Trace, "abab");
    // Resetting all slots constructs the instance afresh, which adds a third "ab".
    OfB.GetInstanceVMT()->ResetAllSlots();
    EXPECT_EQ(Trace, "ababab");
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMInstanceTest, AFailedConstructionLeavesNoInstanceBehind)
{
    FakeClass Faulty("Faulty");
    // The constructor body raises error 999, so creation fails when construction has already
    // begun.
    Faulty.AddProcedure("Constructor", new GenerateCompilerErrorEXENode(999, 0, 0));
    FakeClass Unfinished("Unfinished");
    Unfinished.AddUnimplementedProcedure("Later");
    const int Live = FakeCountLiveInstances();
    EXPECT_EQ(ErrorCodeOf([&] { Faulty->CreateInstance(); }), 999);
    HVString Title;
    // A class with a procedure that has no body cannot be instantiated; the error text names that
    // procedure.
    EXPECT_EQ(ErrorCodeOf([&] { Unfinished->CreateInstance(); }, &Title), 119);
    EXPECT_TRUE(Title.Contains("Later")) << Title.GetChars();
    // Neither failure may leave an instance counted, in the total or in the class.
    EXPECT_EQ(FakeCountLiveInstances(), Live);
    EXPECT_EQ(Faulty->GetNumInstances(), 0);
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMInstanceTest, TheRegistryFindsLiveInstancesByID)
{
    FakeClass Class("Tank");
    TAMObjectID ID;
    {
        // This handle is the only owner, so the instance dies at the closing brace and its ID
        // leaves the registry.
        const TAMObjectHandle Tank(Class->CreateInstance());
        ID = Tank.GetObjectID();
        EXPECT_EQ(InstanceVMT::FindInstanceByID(ID), Tank.GetInstanceVMT());
        EXPECT_EQ(Class->GetFirstInstance(), Tank.GetInstanceVMT());
        // An ID can belong to one live instance at a time; a second request for it is error 114.
        EXPECT_EQ(ErrorCodeOf([&] { Class->CreateInstanceWithID(ID); }), 114);
    }
    EXPECT_EQ(InstanceVMT::FindInstanceByID(ID), nullptr);
    EXPECT_EQ(Class->GetNumInstances(), 0);
    // With the first owner gone, the same ID can be given out again.
    const TAMObjectHandle Again(Class->CreateInstanceWithID(ID));
    EXPECT_EQ(Again.GetObjectID(), ID);
}

TEST_F(TAMInstanceTest, LockedInstancesLiveUntilTheOutermostUnlock)
{
    const ExpectedAssertions AssertionsUnderTest;
    FakeClass Class("Loaded");
    const int Live = FakeCountLiveInstances();
    // Locks nest by count. Two locks, a third and one unlock leave the depth at 2; the next unlock
    // makes it 1 and the three instances still live. Only the unlock to 0 releases the two that
    // have no handle.
    InstanceVMT::LockInstances();
    InstanceVMT::LockInstances();
    // The result is dropped, so nothing but the lock keeps this instance alive.
    Class->CreateInstance();
    InstanceVMT::LockInstances();
    TAMObjectHandle Kept(Class->CreateInstance());
    InstanceVMT::UnlockInstances();
    Class->CreateInstance();
    InstanceVMT::UnlockInstances();
    EXPECT_EQ(FakeCountLiveInstances(), Live + 3);
    InstanceVMT::UnlockInstances();
    EXPECT_EQ(FakeCountLiveInstances(), Live + 1);
    // The lock's own hold is gone as well, leaving the one reference of Kept.
    EXPECT_EQ(Kept.GetInstanceVMT()->GetReferenceCount(), 1);
    EXPECT_EQ(InstanceVMT::GetDefaultInstance()->GetReferenceCount() > 0, true);
    // One unlock more than there were locks is refused with an exception.
    EXPECT_THROW(InstanceVMT::UnlockInstances(), HVException);
}

TEST_F(TAMInstanceTest, SavedTextListsTheOverriddenSlotsMarkedByKind)
{
    const CachingLevelGuard Restore;
    // With this order the members are written by name, Area, Diameter, Flow, Height, although they
    // are added below in another order.
    TAMSlotDisplayOrder = 1;
    FakeClass Class("Stack");
    SlotClassMemberInfo* Height = Class.AddSlot("Height", IntegerTAMType, IntegerConstantBody(1));
    SlotClassMemberInfo* Diameter = Class.AddSlot("Diameter", IntegerTAMType, IntegerConstantBody(1));
    SlotClassMemberInfo* Area = Class.AddSlot("Area", IntegerTAMType, IntegerConstantBody(1));
    SlotClassMemberInfo* Flow = Class.AddSlot("Flow", IntegerTAMType, IntegerConstantBody(1));
    // Exit is never overridden and Volume is a function, not a slot, so neither may appear in the
    // saved text.
    Class.AddSlot("Exit", IntegerTAMType, IntegerConstantBody(1));
    Class.AddFunction("Volume", IntegerTAMType, IntegerConstantBody(1));
    TAMObjectHandle Object(Class->CreateInstance());
    Object.SetSlotFromText(Height, "30", false);
    // The last argument marks the value as formatted, which adds {formatted} to Diameter and
    // nothing to Height.
    Object.SetSlotFromText(Diameter, "2", true);
    // Gives this instance its own body for the slot. The saved text holds the source string, not
    // the value 3 that the body would yield.
    Area->SetSlotCompiledSource(EntryOf(Object, Area), IntegerConstantBody(3), "return Diameter * 1.5");
    Object.SetSlotToUndefined(Flow);
    const HVString Text = TextOf([&](HVTextStreamFormatter& F) { Object.WriteCommandStream(F); });
    EXPECT_EQ(Text, "{instance\n    Stack\n    " + Object.GetObjectID().GetText() +
                        "\n"
                        "    {member Area {return Diameter * 1.5} {function}}\n"
                        "    {member Diameter {2} {formatted}}\n"
                        "    {member Flow {?}}\n"
                        "    {member Height {30}}\n"
                        "}\n");
}

TEST_F(TAMInstanceTest, HostSideMembersNameTheInstanceAndReadItsObjects)
{
    FakeClass Part("Part");
    FakeClass Plant("Plant");
    SlotClassMemberInfo* Parts =
        Plant.AddSlot("Parts", ListTAMType(ClassTAMType(Part.Get())), new NoOpEXENode);
    // The body raises the undefined-value error, which the host-side read below turns into an
    // undefined handle.
    SlotClassMemberInfo* Main = Plant.AddSlot("Main", ClassTAMType(Part.Get()), new ThrowUndefinedEXENode);
    Plant->Label = "Power plant";
    // Part has a GetName function, so its instances are named by what that returns. Plant has
    // none, and its instances are named by the class label and the ID.
    Part.AddFunction("GetName", StringTAMType, StringResultBody("Valve <2>"));
    TAMObjectHandle Unit(Plant->CreateInstance());
    EXPECT_EQ(Unit.GetName(), "Power plant " + Unit.GetObjectID().GetText());
    // Calling a function the class does not have gives the empty text instead of an error.
    EXPECT_EQ(Unit.GetInstanceVMT()->CallStringFunction("Missing"), "");
    EXPECT_TRUE(Unit.GetObjectSlotValue(Main).IsUndefined());
    EXPECT_EQ(Unit.GetObjectListSlotValue(Parts), nullptr);

    const TAMObjectHandle Valve(Part->CreateInstance());
    EXPECT_EQ(Valve.GetName(), "Valve <2>");
    TAMObjectBackingTAMObjectClass ToValve(Valve);
    // SetSlot takes the new value from the value stack, so the push must come directly before it.
    TAMPush<BackingTAMObjectClass*>(&ToValve);
    Unit.SetSlot(Main);
    EXPECT_EQ(Unit.GetObjectSlotValue(Main).GetInstanceVMT(), Valve.GetInstanceVMT());
    TAMList List((ClassTAMType(Part.Get())));
    TAMPush<BackingTAMObjectClass*>(&ToValve);
    List.Add();
    TAMListBackingTAMObjectClass ToList(List);
    TAMPush<BackingTAMObjectClass*>(&ToList);
    Unit.SetSlot(Parts);
    // The iterator belongs to the caller. For the unset slot above the same call gave null, so it
    // is checked before use.
    std::unique_ptr<TAMClassListIterator> Objects(Unit.GetObjectListSlotValue(Parts));
    ASSERT_NE(Objects, nullptr);
    ASSERT_TRUE(Objects->IsValid());
    EXPECT_EQ(Objects->GetNext(), Valve.GetInstanceVMT());
    EXPECT_FALSE(Objects->IsValid());
    EXPECT_EQ(SP, Base);
}
