/*
 * Checks how classes lay out their members, how far a member table may grow, in which order the
 * iterators hand out classes, members and instances, and how class types relate and parse values.
 * Classes are built on the spot with FakeClass, and each added member takes a place in the class's
 * table unless it overrides an inherited one. Superclasses are declared before their subclasses,
 * so C++ destroys the subclasses first. Iterations are flattened into one string, which lets a
 * single comparison check both order and completeness.
 */
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_CoreServices.h"
#include "tests/language/TAM_ClassTestSupport.h"

namespace
{
// Runs its own copy of the iterator to the end. Each name is followed by a space, so expected
// texts end in one, and an empty iteration gives an empty text.
HVString NamesOf(TAMClassInfoIterator Classes)
{
    HVString Names;
    while (Classes.IsValid())
        Names += Classes.GetNext()->GetName() + " ";
    return Names;
}

// Names appear as they were declared, with their capitals, unlike the lower-cased ones from
// GetMemberName.
HVString NamesOf(ClassMemberIterator Members)
{
    HVString Names;
    while (Members.IsValid())
        Names += Members.GetNext()->GetName() + " ";
    return Names;
}
}

using TAMClassTest = RuntimeTest;

TEST_F(TAMClassTest, SubclassesKeepTheInheritedLayoutAndAppendNewMembers)
{
    FakeClass Base("Base");
    Base->Icon = "Base_bmp";
    Base->Order = 3;
    Base->Root = true;
    Base->UserLevel = 2;
    Base->Label = "The base";
    SlotClassMemberInfo* Size = Base.AddSlot("Size", IntegerTAMType, IntegerConstantBody(1));
    Size->Help = "How big";
    Size->DisplayOrder = 4;
    ClassMemberInfo* Describe = Base.AddFunction("Describe", StringTAMType, new NoOpEXENode);
    // Offsets follow the order of adding: the slot starts the table and the function comes right
    // after it, one slot entry further on.
    EXPECT_EQ(Size->VMTOffset, 0);
    EXPECT_EQ(Describe->VMTOffset, TAMSlotEntrySize);
    EXPECT_EQ(Base->GetVMTSize(), TAMSlotEntrySize + TAMFunctionEntrySize);

    FakeClass Derived("Derived", &Base);
    // The name differs from "Size" only in case, which is enough to make it an override and not a
    // third member.
    SlotClassMemberInfo* Override = Derived.AddSlot("SIZE", IntegerTAMType, IntegerConstantBody(2));
    SlotClassMemberInfo* Weight = Derived.AddSlot("Weight", FloatTAMType, new NoOpEXENode);
    // The override keeps the inherited place and index and starts with the inherited options.
    EXPECT_EQ(Override->VMTOffset, Size->VMTOffset);
    EXPECT_EQ(Derived->GetMember(0), Override);
    EXPECT_EQ(Derived->GetMember(1), Describe);
    EXPECT_EQ(Derived->GetMember(2), Weight);
    // New members start where the superclass's table ends. Offsets known for Base therefore stay
    // valid in the table of Derived.
    EXPECT_EQ(Weight->VMTOffset, Base->GetVMTSize());
    EXPECT_EQ(Override->Help, "How big");
    EXPECT_EQ(Override->DisplayOrder, 4);
    EXPECT_EQ(Override->DefiningClass, Derived.Get());
    // The superclass keeps its own member.
    EXPECT_EQ(Base->FindMember("size"), Size);
    // Names are found whatever their case and reported lower-cased.
    EXPECT_EQ(Derived->FindMember("wEIGHT"), Weight);
    EXPECT_EQ(Derived->FindMember("Height"), nullptr);
    EXPECT_EQ(Derived->GetSlotMember("size"), Override);
    EXPECT_EQ(Derived->GetMemberName(2), "weight");
    EXPECT_EQ(Derived->GetMemberName(Describe), "describe");
    EXPECT_EQ(Weight->GetName(), "Weight");
    // No label was set here, so the name stands in for it.
    EXPECT_EQ(Weight->GetLabel(), "Weight");
    // Options other than the label are inherited.
    EXPECT_EQ(Derived->GetLabel(), "Derived");
    EXPECT_EQ(Base->GetLabel(), "The base");
    EXPECT_EQ(Derived->Icon, "Base_bmp");
    EXPECT_EQ(Derived->Order, 3);
    EXPECT_TRUE(Derived->Root);
    EXPECT_EQ(Derived->UserLevel, 2);
    EXPECT_TRUE(Base->IsSuperclassOf(Derived.Get()));
    EXPECT_FALSE(Derived->IsSuperclassOf(Base.Get()));
    // The relation is strict: a class is not its own superclass.
    EXPECT_FALSE(Base->IsSuperclassOf(Base.Get()));
}

TEST_F(TAMClassTest, MemberTableLimitScalesWithThePointerSize)
{
    // With 4-byte pointers the limit is 8192 and a slot entry takes 24; with 8-byte pointers both
    // double. 341 slots thus fill 8184 of 8192, or 16368 of 16384.
    EXPECT_EQ(TAMMemberTableLimit, 8192 * static_cast<int>(sizeof(void*)) / 4);
    EXPECT_EQ(TAMSlotEntrySize, 24 * static_cast<int>(sizeof(void*)) / 4);
    // The slots need distinct names, since a repeated one would not add an entry. The two letters
    // come from the remainder and the quotient by 26: index 27 gives "sbb" and the last, 340,
    // gives "scn".
    FakeClass Big("Big");
    // 341 slots fit a 32-bit table; the same class fits here.
    for (int Index = 0; Index < 341; ++Index)
        Big.AddSlot("s" + HVString(static_cast<char>('a' + Index % 26)) + HVString(static_cast<char>('a' + Index / 26)),
                    IntegerTAMType, new NoOpEXENode);
    EXPECT_EQ(Big->GetVMTSize(), 341 * TAMSlotEntrySize);
    // Filling the table exactly to its limit is allowed. One byte more raises error 76 and leaves
    // the size as it was.
    EXPECT_EQ(ErrorCodeOf([&] { Big->AddToVMTSize(TAMMemberTableLimit - Big->GetVMTSize()); }), 0);
    EXPECT_EQ(ErrorCodeOf([&] { Big->AddToVMTSize(1); }), 76);
    EXPECT_EQ(Big->GetVMTSize(), TAMMemberTableLimit);
}

TEST_F(TAMClassTest, SubclassesAreListedByOrderWithEqualOrdersReversed)
{
    FakeClass Root("Root");
    FakeClass First("First", &Root);
    FakeClass Second("Second", &Root);
    FakeClass Third("Third", &Root);
    FakeClass Inner("Inner", &First);
    First->Order = 2;
    Second->Order = 1;
    Third->Order = 2;
    // Second has the lowest order. Third and First are equal, so the one made later comes first.
    // The flag true keeps to direct subclasses; false also goes down to Inner. The starting class
    // itself is not listed.
    EXPECT_EQ(NamesOf(TAMClassInfoIterator(Root.Get(), true)), "Second Third First ");
    EXPECT_EQ(NamesOf(TAMClassInfoIterator(Root.Get(), false)), "Second Third First Inner ");
    EXPECT_EQ(NamesOf(TAMClassInfoIterator(Inner.Get(), false)), "");
    // Counts direct subclasses only, so Inner is left out.
    EXPECT_EQ(Root->GetNumSubclasses(), 3);
}

TEST_F(TAMClassTest, SlotsAreListedInTheUsersDisplayOrder)
{
    const CachingLevelGuard Restore;
    FakeClass Shown("Shown");
    struct SlotOptions
    {
        const char* Name;
        int DisplayOrder;
        int UserLevel;
        int ValueSource;
    };
    // The slots are added in an order that matches none of the four sorted ones, so an unsorted
    // list cannot pass by chance.
    for (const SlotOptions& Options : {SlotOptions{"delta", 2, 1, 2}, SlotOptions{"Alpha", 9999, 0, 1},
                                       SlotOptions{"charlie", 1, 2, 0}, SlotOptions{"bravo", 2, 1, 1}})
    {
        SlotClassMemberInfo* Slot = Shown.AddSlot(Options.Name, IntegerTAMType, new NoOpEXENode);
        Slot->DisplayOrder = Options.DisplayOrder;
        Slot->UserLevel = Options.UserLevel;
        Slot->ValueSource = Options.ValueSource;
    }
    Shown.AddProcedure("Act", new NoOpEXENode);
    // Mode 0 sorts by DisplayOrder, 1 by label, 2 by UserLevel and 3 by ValueSource. Equal keys
    // fall back to the label: in mode 0 bravo and delta both have 2, so bravo goes first. The
    // procedure Act is absent from these lists.
    struct
    {
        long Mode;
        const char* Order;
    } const Cases[] = {{0, "charlie bravo delta Alpha "},
                       {1, "Alpha bravo charlie delta "},
                       {2, "Alpha bravo delta charlie "},
                       {3, "charlie Alpha bravo delta "}};
    for (const auto& Case : Cases)
    {
        TAMSlotDisplayOrder = Case.Mode;
        EXPECT_EQ(NamesOf(ClassMemberIterator(Shown.Get(), true, 0)), Case.Order) << Case.Mode;
    }
    // Here the members come in the order they were added, whatever the display mode, and Act is
    // included.
    EXPECT_EQ(NamesOf(ClassMemberIterator(Shown.Get(), false, 1)), "delta Alpha charlie bravo Act ");

    // Members with equal keys and labels come out in reverse member-index order.
    FakeClass Twins("Twins");
    Twins.AddSlot("one", IntegerTAMType, new NoOpEXENode)->Label = "Same";
    Twins.AddSlot("two", IntegerTAMType, new NoOpEXENode)->Label = "same";
    // The loop above leaves mode 3 behind, so the mode is set again. The labels differ only in
    // case and count as equal.
    TAMSlotDisplayOrder = 0;
    EXPECT_EQ(NamesOf(ClassMemberIterator(Twins.Get(), true, 0)), "two one ");
}

TEST_F(TAMClassTest, InstancesAreIteratedByClassThenBySubclass)
{
    FakeClass Base("Base");
    FakeClass Derived("Derived", &Base);
    FakeClass Other("Other", &Base);
    // Instances of the classes are created in mixed order, so that grouping by class shows: Base's
    // own two come first, then Other's, then Derived's. The subclasses have equal orders and
    // therefore appear in reverse.
    const TAMObjectHandle B1(Base->CreateInstance());
    const TAMObjectHandle D1(Derived->CreateInstance());
    const TAMObjectHandle B2(Base->CreateInstance());
    const TAMObjectHandle O1(Other->CreateInstance());
    const auto Collect = [](ClassInstanceIterator Instances) {
        HVString Ids;
        while (Instances.IsValid())
            Ids += Instances.GetNext()->GetID().GetText();
        return Ids;
    };
    const HVString Own = B1.GetObjectID().GetText() + B2.GetObjectID().GetText();
    EXPECT_EQ(Collect(ClassInstanceIterator(Base.Get(), true)), Own);
    EXPECT_EQ(Collect(ClassInstanceIterator(Base.Get(), false)),
              Own + O1.GetObjectID().GetText() + D1.GetObjectID().GetText());
    EXPECT_EQ(Collect(ClassInstanceIterator(Derived.Get(), false)), D1.GetObjectID().GetText());
}

TEST_F(TAMClassTest, ClassTypesRelateByClass)
{
    FakeClass Animal("Animal");
    FakeClass Dog("Dog", &Animal);
    FakeClass Cat("Cat", &Animal);
    const ClassTAMType AnimalType(Animal.Get());
    const ClassTAMType DogType(Dog.Get());
    EXPECT_EQ(DogType.GetName(), "Class Dog");
    // The relation runs upwards only: a Dog can stand where an Animal is wanted, but not the other
    // way round.
    EXPECT_TRUE(DogType.IsTypeOf(AnimalType));
    EXPECT_FALSE(AnimalType.IsTypeOf(DogType));
    EXPECT_TRUE(DogType.GenerateConversion(AnimalType, 0));
    EXPECT_FALSE(AnimalType.GenerateConversion(DogType, 1));
    EXPECT_FALSE(DogType.GenerateConversion(AnyTAMType, 0));
    // Two types made separately for the same class are not equal, while a copy equals its source.
    // Code that compares types must pass on the same one.
    EXPECT_FALSE(DogType == ClassTAMType(Dog.Get()));
    EXPECT_TRUE(DogType == TAMType(DogType));

    // Parsing an id text into an object value.
    const TAMObjectHandle Rex(Dog->CreateInstance());
    const TAMObjectHandle Tom(Cat->CreateInstance());
    // The value made here is reused by the parses below and has to be given back through
    // DestroyValue at the end.
    void* Value = AnimalType.ConstructValue(nullptr);
    AnimalType.ParseValue(Rex.GetObjectID().GetText(), Value);
    EXPECT_EQ(AnimalType.FormatValue(Value, HVString()), Rex.GetObjectID().GetText());
    // Three ways to fail: the object exists but is a Cat, the text has the form of an id but names
    // no object made here, and the text is not an id at all.
    EXPECT_EQ(ErrorCodeOf([&] { DogType.ParseValue(Tom.GetObjectID().GetText(), Value); }), 123);
    EXPECT_EQ(ErrorCodeOf([&] { DogType.ParseValue("<:1:2:3:4:>", Value); }), 112);
    EXPECT_EQ(ErrorCodeOf([&] { DogType.ParseValue("Rex", Value); }), 104);
    AnimalType.DestroyValue(Value, true);
}
