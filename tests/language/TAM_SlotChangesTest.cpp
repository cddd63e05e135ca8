/*
 * Changes to the slots of an instance are followed through the state number each slot keeps.
 * States 0 and 1 are the class calculation, uncached and cached; 2 and 3 are the slot's own code,
 * likewise; 4 is a value set by the user, and 5 such a value with its source text kept. The
 * fixture's Doubled is computed from Count, so reading it caches it and a later change to Count
 * must bring it back to 0. The remaining tests cover refused input, which must change nothing, and
 * whether objects held in slots are copied or linked.
 */
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "tests/language/TAM_ClassTestSupport.h"
#include "tests/support/FailedAssertions.h"

namespace
{
// A class with an Integer slot (class default 1), a String slot and an Object slot whose objectref option is
// copy, and an instance of it.
class SlotChanges : public RuntimeTest
{
protected:
    SlotChanges() : Class("Holder"), Part("Part")
    {
        Count = Class.AddSlot("Count", IntegerTAMType, IntegerConstantBody(1));
        // Reads Count twice, so it gives 2 with the class default of 1 and depends on every later
        // change to Count.
        Doubled = Class.AddSlot("Doubled", IntegerTAMType, SumOfSlotsBody(Count, Count));
        Title = Class.AddSlot("Title", StringTAMType, new ThrowUndefinedEXENode);
        Piece = Class.AddSlot("Piece", ClassTAMType(Part.Get()), new ThrowUndefinedEXENode);
        Piece->ObjectRef = 1;
        // The instance is made only after the slots have been added to its class.
        Object = TAMObjectHandle(Class->CreateInstance());
    }
    void TearDown() override
    {
        // Releases the instance before the base fixture tears down; the member's own destructor
        // would run only after that.
        Object.SetUndefined();
        RuntimeTest::TearDown();
    }
    int State(SlotClassMemberInfo* Member) { return StateOf(Object, Member); }

    FakeClass Class;
    FakeClass Part;
    SlotClassMemberInfo* Count;
    SlotClassMemberInfo* Doubled;
    SlotClassMemberInfo* Title;
    SlotClassMemberInfo* Piece;
    TAMObjectHandle Object;
};

TAMObjectHandle ObjectIn(const TAMObjectHandle& Holder, SlotClassMemberInfo* Slot)
{
    return Holder.GetObjectSlotValue(Slot);
}
}

// Blanks, line ends and comments before the first token are skipped, and what follows it is
// ignored: \"?1\" counts as undefined, \"1?\" does not. A question mark inside quotes is part of a
// string. Empty text and an unclosed string give false instead of an error.
TEST(TAMIsUndefinedText, TakesTheFirstTokenOnly)
{
    struct
    {
        const char* Text;
        bool Undefined;
    } const Cases[] = {{"?", true},           {"  ?  ", true},       {"(* none *) ?", true}, {"// none\n?", true},
                       {"\r\n?", true},        {"?1", true},          {"1?", false},          {"'?'", false},
                       {"", false},            {"'open", false},      {"#", false},           {"{?}", false},
                       {"{<:a9c0de01:00000012:00000000:00000002:>}", false}};
    for (const auto& Case : Cases)
        EXPECT_EQ(TAMIsUndefinedText(Case.Text), Case.Undefined) << Case.Text;
}

TEST_F(SlotChanges, TextBecomesAValueOrTheUndefinedValue)
{
    // The last argument decides whether the text is kept: false gives state 4 without source, true
    // gives state 5 with the text exactly as passed, leading blank included.
    Object.SetSlotFromText(Count, " 42", false);
    EXPECT_EQ(State(Count), 4);
    EXPECT_EQ(ReadInteger(Object, Count), 42);
    EXPECT_FALSE(Object.HasSlotSourceCode(Count));

    Object.SetSlotFromText(Count, "7", true);
    EXPECT_EQ(State(Count), 5);
    EXPECT_EQ(Object.GetSlotSourceCode(Count), "7");
    EXPECT_EQ(ReadInteger(Object, Count), 7);

    // Undefined is stored as a user value like any other, so the state is 4 and not a return to
    // the class default; only reading it throws.
    Object.SetSlotFromText(Count, "?", false);
    EXPECT_EQ(State(Count), 4);
    EXPECT_TRUE(Object.IsSlotSetToUndefined(Count));
    EXPECT_THROW(ReadInteger(Object, Count), TAMUndefinedValueCompilerErrorException);

    Object.SetSlotFromText(Count, " ?", true);
    EXPECT_EQ(State(Count), 5);
    EXPECT_EQ(Object.GetSlotSourceCode(Count), " ?");
    EXPECT_TRUE(Object.IsSlotSetToUndefined(Count));

    // A text the slot type refuses leaves the slot as it was.
    Object.SetSlotFromText(Count, "3", false);
    // Keeping the text was asked for, yet the state stays 4 and the value 3: the conversion fails
    // before anything in the slot is touched.
    EXPECT_EQ(ErrorCodeOf([&] { Object.SetSlotFromText(Count, "three", true); }), 105);
    EXPECT_EQ(State(Count), 4);
    EXPECT_EQ(ReadInteger(Object, Count), 3);
    EXPECT_EQ(SP, Base);

    Object.SetStringSlot(Title, "Main stack");
    // The slot was added as \"Title\"; the lookup by name ignores case.
    EXPECT_EQ(FakeGetStringSlot(Object, "title"), "Main stack");
    EXPECT_TRUE(Object.IsSlotSetToUserValue(Title));
}

TEST_F(SlotChanges, ChangesUncacheDependantsAndResetReturnsToTheClassDefault)
{
    // Evaluating Doubled computes 1 + 1 and leaves the result cached, which moves it from state 0
    // to 1.
    EXPECT_EQ(ReadInteger(Object, Doubled), 2);
    EXPECT_EQ(State(Doubled), 1);
    // Resetting a slot that already uses its class calculation keeps even its cache.
    Object.ResetSlot(Count);
    EXPECT_EQ(State(Count), 1);
    EXPECT_EQ(State(Doubled), 1);

    // Every change uncaches what was computed from the slot (the undefined value last: Doubled cannot be read
    // after it).
    for (const auto& Change : {std::function<void()>([&] { Object.SetSlotFromText(Count, "5", false); }),
                               std::function<void()>([&] {
                                   Count->SetSlotCompiledSource(EntryOf(Object, Count), IntegerConstantBody(6), "6");
                               }),
                               std::function<void()>([&] { Object.ResetSlot(Count); }),
                               std::function<void()>([&] { Object.SetSlotToUndefined(Count); })})
    {
        // Caches Doubled again before each change; without this the state of 0 checked below could
        // be left over from the pass before.
        ReadInteger(Object, Doubled);
        ASSERT_EQ(State(Doubled), 1);
        Change();
        EXPECT_EQ(State(Doubled), 0);
    }
    EXPECT_EQ(State(Count), 4);

    // Own code: state 2, cached on evaluation, kept as text.
    Count->SetSlotCompiledSource(EntryOf(Object, Count), IntegerConstantBody(6), "return 6");
    EXPECT_EQ(State(Count), 2);
    EXPECT_TRUE(Object.IsSlotSetToUserFunction(Count));
    // Doubled is 6 + 6. Reading it evaluates Count's own code on the way, which is what moves
    // Count from state 2 to 3.
    EXPECT_EQ(ReadInteger(Object, Doubled), 12);
    EXPECT_EQ(State(Count), 3);
    EXPECT_EQ(Object.GetSlotSourceCode(Count), "return 6");
    Object.ResetSlot(Count);
    // State 0, not 1: the reset discards the own code with its cached 6, and the class default has
    // not been evaluated yet.
    EXPECT_EQ(State(Count), 0);
    EXPECT_FALSE(Object.HasSlotSourceCode(Count));
}

TEST_F(SlotChanges, SourceThatDoesNotCompileLeavesTheSlotAsItWas)
{
    const ExpectedAssertions AssertionsUnderTest;
    Object.SetSlotFromText(Count, "8", true);
    // A node of the test's own lies on the node stack, so a failed compilation that leaves nodes
    // behind or pops too many shows as a changed mark.
    Int(1);
    const long Mark = EXENodeStack.GetMark();
    // The first source breaks the syntax; the second parses but returns a String for an Integer
    // slot. Both must leave state 5 and the text \"8\" set above.
    for (const char* Source : {"begin return 1 +; end", "return 'one'"})
    {
        EXPECT_THROW(Object.SetSlotSourceCode(Count, Source), HVException) << Source;
        EXPECT_EQ(EXENodeStack.GetMark(), Mark);
        EXPECT_EQ(State(Count), 5);
        EXPECT_EQ(Object.GetSlotSourceCode(Count), "8");
    }
    EXPECT_NE(ErrorCodeOf([&] { Object.SetSlotSourceCode(Count, "begin return 1 +; end"); }), 0);

    // Source that compiles becomes the slot's own code, and the node stack is as it was.
    Object.SetSlotSourceCode(Count, "return 2 * 3");
    EXPECT_EQ(EXENodeStack.GetMark(), Mark);
    EXPECT_EQ(State(Count), 2);
    EXPECT_EQ(ReadInteger(Object, Count), 6);
    EXPECT_EQ(Object.GetSlotSourceCode(Count), "return 2 * 3");
    // The node pushed as a marker was never built into a tree, so the test has to delete it.
    delete EXENodeStack.Pop();
}

TEST_F(SlotChanges, ObjectsOfCopySlotsAreCopiedFromTheWorkbenchAndLinkedFromTheLanguage)
{
    const TAMObjectHandle Original(Part->CreateInstance());
    TAMObjectBackingTAMObjectClass Value(Original);
    // SetSlot takes the new value from the value stack, so each call needs its own push, and SP is
    // back at Base at the end.
    TAMPush<BackingTAMObjectClass*>(&Value);
    Object.SetSlot(Piece);
    const TAMObjectHandle Copied = ObjectIn(Object, Piece);
    EXPECT_EQ(Copied.GetClassInfo(), Part.Get());
    EXPECT_NE(Copied.GetObjectID(), Original.GetObjectID());

    TAMPush<BackingTAMObjectClass*>(&Value);
    // Called on the instance's VMT with true, SetSlot stores the very object despite the slot's
    // copy option, so the IDs match.
    Object.GetInstanceVMT()->SetSlot(Piece, true);
    EXPECT_EQ(ObjectIn(Object, Piece).GetObjectID(), Original.GetObjectID());
    EXPECT_EQ(SP, Base);
}

TEST_F(SlotChanges, ACopiedInstanceTakesEachSlotsKindOfDefinition)
{
    const TAMObjectHandle Original(Part->CreateInstance());
    TAMObjectBackingTAMObjectClass Value(Original);
    TAMPush<BackingTAMObjectClass*>(&Value);
    // Links Original itself into the slot, so that a different ID in the copy below can only come
    // from CopyInstance.
    Object.GetInstanceVMT()->SetSlot(Piece, true);
    Object.SetSlotFromText(Count, "4", true);
    Object.SetStringSlot(Title, "Stack");
    ReadInteger(Object, Doubled);
    const TAMObjectHandle Copy = Object.CopyInstance();
    EXPECT_NE(Copy.GetObjectID(), Object.GetObjectID());
    // Doubled was cached in the source, but the copy starts uncached and computes from its own
    // slots. Count keeps state 5 with its text, and Title stays a plain user value.
    EXPECT_EQ(StateOf(Copy, Doubled), 0);
    EXPECT_EQ(StateOf(Copy, Count), 5);
    EXPECT_EQ(Copy.GetSlotSourceCode(Count), "4");
    EXPECT_EQ(FakeGetStringSlot(Copy, "Title"), "Stack");
    EXPECT_EQ(StateOf(Copy, Title), 4);
    // The object of a copy-option slot is copied once more.
    const TAMObjectHandle PieceOfCopy = ObjectIn(Copy, Piece);
    EXPECT_EQ(PieceOfCopy.GetClassInfo(), Part.Get());
    EXPECT_NE(PieceOfCopy.GetObjectID(), Original.GetObjectID());

    Object.SetSlotToUndefined(Count);
    EXPECT_TRUE(Object.CopyInstance().IsSlotSetToUndefined(Count));
    EXPECT_EQ(SP, Base);
}

TEST_F(SlotChanges, CopyingAnObjectThatHoldsACopyOfItselfIsALanguageError)
{
    // Back must be added before Inner is created from the class. Its copy option matches that of
    // Piece, so copying either object leads on to the other.
    SlotClassMemberInfo* Back = Part.AddSlot("Back", ClassTAMType(Class.Get()), new ThrowUndefinedEXENode);
    Back->ObjectRef = 1;
    TAMObjectHandle Inner(Part->CreateInstance());
    TAMObjectBackingTAMObjectClass ToInner(Inner);
    TAMObjectBackingTAMObjectClass ToOuter(Object);
    TAMPush<BackingTAMObjectClass*>(&ToInner);
    // Both links use the linking form of SetSlot. Object holds Inner and Inner holds Object; the
    // copying form would put a new object in the slot and the cycle would not close.
    Object.GetInstanceVMT()->SetSlot(Piece, true);
    TAMPush<BackingTAMObjectClass*>(&ToOuter);
    Inner.GetInstanceVMT()->SetSlot(Back, true);
    const int Live = FakeCountLiveInstances();
    EXPECT_EQ(ErrorCodeOf([&] { Object.CopyInstance(); }), 140);
    // The copies begun before error 140 ended the recursion have been released again. Live was
    // taken after the cycle was built, so only the failed copy could alter the count.
    EXPECT_EQ(FakeCountLiveInstances(), Live);
    EXPECT_EQ(SP, Base);
    // Break the cycle so that both can go.
    Inner.ResetSlot(Back);
}
