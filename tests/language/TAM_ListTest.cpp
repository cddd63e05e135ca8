/*
 * Tests TAMList as a value type whose copies share one body until one of them is changed. Elements
 * travel over the value stack: a caller pushes a value, and Add or Delete takes it from there. The
 * tests follow the sharing through appends, deletes, parsing, ForEach and iterators, mostly by
 * comparing the list's text form. The last one uses object elements, where a deep clone has to
 * create new instances as well.
 */
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"

#include <memory>

namespace
{
void AddInteger(TAMList& List, int32_t Value)
{
    TAMPush(Value);
    List.Add();
}

// Element ends with this call, yet the text is read from the list later, so the list has to keep
// its own copy.
void AddText(TAMList& List, const char* Text)
{
    StringBackingTAMObjectClass Element(Text);
    TAMPush<BackingTAMObjectClass*>(&Element);
    List.Add();
}

// An empty format string leaves the elements in their plain form, such as "{1}{2}".
HVString IntegersOf(const TAMList& List)
{
    return List.ToText(HVString());
}
}

using TAMListTest = RuntimeTest;

TEST_F(TAMListTest, CopiesShareTheBodyUntilOneChanges)
{
    TAMList A(IntegerTAMType);
    AddInteger(A, 1);
    AddInteger(A, 2);
    TAMList Copy(A);
    EXPECT_TRUE(Copy.SharesBodyWith(A));
    // The first change through Copy gives it a body of its own, so A keeps {1}{2}.
    AddInteger(Copy, 3);
    EXPECT_FALSE(Copy.SharesBodyWith(A));
    EXPECT_EQ(IntegersOf(A), "{1}{2}");
    EXPECT_EQ(IntegersOf(Copy), "{1}{2}{3}");
    TAMList Separate(IntegerTAMType);
    AddInteger(Separate, 1);
    AddInteger(Separate, 2);
    // Equal contents do not make a shared body; only copying does.
    EXPECT_FALSE(Separate.SharesBodyWith(A));
    // Self-assignment must not release the body before taking it over again.
    Separate = Separate;
    EXPECT_EQ(IntegersOf(Separate), "{1}{2}");
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMListTest, DeleteRemovesTheFirstEqualElement)
{
    TAMList A(IntegerTAMType);
    for (int32_t Value : {5, 7, 5})
        AddInteger(A, Value);
    // Holds on to the body as it was, so the deletion from A has to work on a separate one.
    const TAMList Shared(A);
    TAMPush<int32_t>(5);
    A.Delete();
    // Only the first 5 goes, and the order of the rest stays: {5}{7}{5} becomes {7}{5}.
    EXPECT_EQ(IntegersOf(A), "{7}{5}");
    EXPECT_EQ(IntegersOf(Shared), "{5}{7}{5}");
    TAMPush<int32_t>(5);
    A.Delete();
    TAMPush<int32_t>(7);
    A.Delete();
    EXPECT_EQ(A.GetNumElements(), 0);
    HVString Title;
    EXPECT_EQ(ErrorCodeOf([&] {
                  TAMPush<int32_t>(7);
                  A.Delete();
              },
                          &Title),
              92);
    EXPECT_EQ(Title, "Run-Time Error 92: Attempt to remove element from a list that does not contain it.");
    // The 7 pushed for the failed deletion must not stay behind on the value stack.
    EXPECT_EQ(SP, Base);
    // Appending after the tail was deleted still works.
    AddInteger(A, 8);
    EXPECT_EQ(IntegersOf(A), "{8}");
}

TEST_F(TAMListTest, TextFormAndItsParsing)
{
    TAMList Texts(StringTAMType);
    AddText(Texts, "a");
    AddText(Texts, "b");
    EXPECT_EQ(Texts.ToText(HVString()), "{a}{b}");
    EXPECT_EQ(TAMList(StringTAMType).ToText(HVString()), "");

    TAMList Parsed(StringTAMType);
    const TAMList Before(Parsed);
    // White space around the elements is skipped.
    Parsed.FromText("  {a}\n {b}  ");
    EXPECT_EQ(Parsed.ToText(HVString()), "{a}{b}");
    EXPECT_EQ(Before.GetNumElements(), 0);   // parsing made the shared list its own first
    // Inside an element, spaces and balanced inner braces belong to its text, so this is one
    // element and not two.
    Parsed.FromText("{ x {y} }");
    EXPECT_EQ(Parsed.GetNumElements(), 1);
    EXPECT_EQ(Parsed.ToText(HVString()), "{ x {y} }");

    // Anything but white space between elements is error 100, while a missing closing brace is
    // error 99.
    EXPECT_EQ(ErrorCodeOf([&] { Parsed.FromText("{a} x {b}"); }), 100);
    EXPECT_EQ(Parsed.ToText(HVString()), "{a}");   // what was read before the error stays
    EXPECT_EQ(ErrorCodeOf([&] { Parsed.FromText("{a}{b"); }), 99);

    // Elements are parsed by their type: Integer errors pass through.
    const ListTAMType Numbers(IntegerTAMType);
    // Given no storage, the type allocates it, so the value has to go to DestroyValue in the end.
    void* Value = Numbers.ConstructValue(nullptr);
    Numbers.ParseValue("{1} {-2}{ 3 }", Value);
    // The format applies to each element: 1 is padded to 01 and 3 to 03, while -2 already fills
    // the width of 2.
    EXPECT_EQ(Numbers.FormatValue(Value, "[WIDTH=2][PADCHAR=0]"), "{01}{-2}{03}");
    EXPECT_EQ(ErrorCodeOf([&] { Numbers.ParseValue("{1}{x}", Value); }), 105);
    Numbers.DestroyValue(Value, true);

    // Lists of lists.
    const TAMType NumberLists = ListTAMType(IntegerTAMType);
    const ListTAMType Nested(NumberLists);
    void* NestedValue = Nested.ConstructValue(nullptr);
    // Three elements, of which the middle one is an empty list; it has to survive the way back to
    // text.
    Nested.ParseValue("{{1}{2}}{}{{3}}", NestedValue);
    EXPECT_EQ(Nested.FormatValue(NestedValue, HVString()), "{{1}{2}}{}{{3}}");
    Nested.DestroyValue(NestedValue, true);
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMListTest, IterationForEachAndIterators)
{
    TAMList A(IntegerTAMType);
    for (int32_t Value : {1, 2, 3})
        AddInteger(A, Value);

    // ForEach: the loop variable takes each element; the condition selects; the walk ignores changes made
    // meanwhile through another handle.
    int32_t LoopVariable = 0;
    // Shares A's body at first, so the body's first append during the walk has to part the two.
    TAMList Other(A);
    class AddLoopVariable : public EXENode
    {
    public:
        AddLoopVariable(int32_t& aVariable, int32_t& aTotal, TAMList& aOther)
            : Variable(aVariable), Total(aTotal), Other(aOther)
        {
        }
        HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F; }
        void Execute() override
        {
            Total += Variable;
            AddInteger(Other, 100);
        }
        int32_t& Variable;
        int32_t& Total;
        TAMList& Other;
    };
    int32_t Total = 0;
    AddLoopVariable Body(LoopVariable, Total, Other);
    // The loop body runs three times: Total becomes 1 + 2 + 3 = 6, and Other grows from 3 to 6
    // elements while A stays at 3.
    A.ForEach(&LoopVariable, nullptr, &Body);
    EXPECT_EQ(Total, 6);
    EXPECT_EQ(Other.GetNumElements(), 6);
    EXPECT_EQ(A.GetNumElements(), 3);

    Total = 0;
    // The condition reads LoopVariable by its address, so ForEach must store each element there
    // before it tests. With "at least 2" only 2 and 3 are added, which gives 5.
    Make<IntegerLoadAbsoluteEXENode>(&LoopVariable);
    Int(2);
    Make<IntegerGEEXENode>();
    // ForEach gets a bare pointer, so the tree needs an owner here.
    std::unique_ptr<EXENode> Condition(EXENodeStack.Pop());
    A.ForEach(&LoopVariable, Condition.get(), &Body);
    EXPECT_EQ(Total, 5);

    // A container iterator copies elements out; its Add is seen through every handle of the body.
    std::unique_ptr<TAMContainerIterator> Iterator(A.GetContainerIterator());
    const TAMList Sharing(A);
    int32_t Element = 0;
    HVString Seen;
    while (Iterator->IsValid())
    {
        Iterator->GetNext(&Element);
        Seen += static_cast<char>('0' + Element);
    }
    EXPECT_EQ(Seen, "123");
    TAMPush<int32_t>(4);
    // Unlike TAMList::Add, this changes the shared body in place, so Sharing sees the 4 too.
    Iterator->Add();
    EXPECT_EQ(IntegersOf(Sharing), "{1}{2}{3}{4}");
    TAMPush<int32_t>(1);
    Iterator->Delete();
    EXPECT_EQ(IntegersOf(A), "{2}{3}{4}");
    // After the deletion the iterator gives the first element again, now 2, although the walk
    // above had reached the end.
    Iterator->GetNext(&Element);
    EXPECT_EQ(Element, 2);
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMListTest, ObjectListsCloneDeeplyWithNewInstances)
{
    // Object lists are typed by a class type, which classes bring; a stand-in list type with object elements
    // shows the backing objects' part.
    class ObjectElementTypeClass : public BackingTAMTypeClass
    {
    public:
        HVString GetName() const override { return "Class Probe"; }
        bool IsClassType() const override { return true; }
        // Storage may be null, in which case one pointer cell is allocated. The cell then receives
        // a new, undefined backing object.
        void* ConstructValue(void* Storage) const override
        {
            if (!Storage)
                Storage = ::operator new(TAMPointerCellSize);
            TAMWriteAt<BackingTAMObjectClass*>(Storage, new TAMObjectBackingTAMObjectClass);
            return Storage;
        }
    };
    const TAMType ObjectType(new ObjectElementTypeClass);
    const int LiveBefore = FakeCountLiveInstances();
    {
        TAMListBackingTAMObjectClass Objects{TAMList(ObjectType)};
        for (int Index = 0; Index < 2; ++Index)
        {
            // Element ends with each round, and from then on the list alone keeps the instance
            // alive.
            TAMObjectBackingTAMObjectClass Element(TAMObjectHandle(FakeGetClass("Probe")->CreateInstance()));
            TAMPush<BackingTAMObjectClass*>(&Element);
            Objects.Add();
        }
        // A shallow clone copies the list handle only, so it creates no instances.
        std::unique_ptr<BackingTAMObjectClass> Shallow(Objects.Clone(false));
        EXPECT_TRUE(static_cast<TAMListBackingTAMObjectClass&>(*Shallow).List.SharesBodyWith(Objects.List));
        std::unique_ptr<BackingTAMObjectClass> Deep(Objects.Clone(true));
        // Two originals plus two copies made by the deep clone.
        EXPECT_EQ(FakeCountLiveInstances(), LiveBefore + 4);
        std::unique_ptr<TAMClassContainerIterator> Originals(Objects.GetClassIterator());
        std::unique_ptr<TAMClassContainerIterator> Copies(
            static_cast<TAMListBackingTAMObjectClass&>(*Deep).GetClassIterator());
        while (Originals->IsValid())
        {
            ASSERT_TRUE(Copies->IsValid());
            // Both iterators advance together, so each original is compared with the copy at its
            // own position.
            EXPECT_NE(Originals->GetNext(), Copies->GetNext());
        }
        EXPECT_FALSE(Copies->IsValid());
    }
    // The lists, clones and iterators ended with the block, and no instance may outlive them.
    EXPECT_EQ(FakeCountLiveInstances(), LiveBefore);
    EXPECT_EQ(SP, Base);
}
