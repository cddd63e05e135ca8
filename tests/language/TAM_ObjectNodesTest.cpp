/*
 * Runs small trees of object nodes against a two-level class tree and checks the value stack, the
 * objects and the error codes. Operand nodes are made first and wait on EXENodeStack until the
 * node made after them takes them as children; running the tree then passes values over the value
 * stack. Nodes that make or find an object write into a backing object whose address was pushed
 * beforehand, and nodes that answer with text return a pointer to a string of their own. Comparing
 * SP with Base catches unbalanced pushes.
 */
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_ObjectNodes.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "tests/language/TAM_ClassTestSupport.h"

namespace
{
// Pushes a pointer to the backing object it holds.
class ObjectEXENode : public EXENode
{
public:
    // Keeps a reference, so the backing object must outlive the node, and Execute shows whatever
    // object it holds at that moment.
    explicit ObjectEXENode(BackingTAMObjectClass& aBacking) : Backing(aBacking) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << "Object"; }
    void Execute() override { TAMPush(&Backing); }

private:
    BackingTAMObjectClass& Backing;
};

class TAMObjectNodesTest : public RuntimeTest
{
protected:
    // Members are initialised in the order of their declaration, so both slots are on Animal by
    // the time Dog is derived from it. Age starts from an expression that gives 1, Name from one
    // that gives the undefined value.
    TAMObjectNodesTest()
        : Animal("Animal"), Name(Animal.AddSlot("Name", StringTAMType, new ThrowUndefinedEXENode)),
          Age(Animal.AddSlot("Age", IntegerTAMType, IntegerConstantBody(1))), Dog("Dog", &Animal)
    {
    }

    // The text of the String that the tree leaves on top, read while the tree (which owns it) lives.
    HVString RunForText()
    {
        const std::unique_ptr<EXENode> Tree(EXENodeStack.Pop());
        Tree->Execute();
        const HVString Text = TAMStringValue::GetText(TAMPop<BackingTAMObjectClass*>());
        EXPECT_EQ(SP, Base);
        return Text;
    }

    FakeClass Animal;
    SlotClassMemberInfo* Name;
    SlotClassMemberInfo* Age;
    FakeClass Dog;
};
}

TEST_F(TAMObjectNodesTest, CastsAndTypeTestsFollowTheClassTree)
{
    TAMObjectBackingTAMObjectClass Rex(TAMObjectHandle(Dog->CreateInstance()));
    TAMObjectBackingTAMObjectClass Generic(TAMObjectHandle(Animal->CreateInstance()));
    // Holds no instance: it fails the type test, yet passes the cast without an error.
    TAMObjectBackingTAMObjectClass Nothing;
    struct
    {
        TAMObjectBackingTAMObjectClass* Object;
        TAMClassInfo* Target;
        bool IsOf;
    } const Cases[] = {{&Rex, Animal.Get(), true}, {&Rex, Dog.Get(), true}, {&Generic, Dog.Get(), false},
                       {&Nothing, Dog.Get(), false}};
    for (const auto& Case : Cases)
    {
        Make<ObjectEXENode>(*Case.Object);
        Make<TestTypeEXENode>(Case.Target);
        EXPECT_EQ(RunFor<TAMByte>(), Case.IsOf ? 1 : 0);
        Make<ObjectEXENode>(*Case.Object);
        Make<ConfirmTypeEXENode>(Case.Target);
        HVString Title;
        // The conditional binds more loosely than "or", so 0 is expected for a fitting class or an
        // empty reference, and 83 only for Generic cast to Dog.
        EXPECT_EQ(RunForError(&Title), Case.IsOf or Case.Object == &Nothing ? 0 : 83);
        if (!Case.IsOf and Case.Object != &Nothing)
        {
            EXPECT_TRUE(Title.Contains("Illegal cast")) << Title.GetChars();
        }
        TAMResetValueStack();
    }
}

TEST_F(TAMObjectNodesTest, NewAndCopyFillTheObjectTemporaryOnTop)
{
    TAMObjectBackingTAMObjectClass Result;
    // The target's address goes on the stack before the tree runs; the node fills the object
    // behind it and leaves the address on top.
    TAMPush<BackingTAMObjectClass*>(&Result);
    Make<NewTAMObjectInstanceEXENode>(ClassTAMType(Dog.Get()));
    Run();
    EXPECT_EQ(TAMPeekTop<BackingTAMObjectClass*>(), &Result);
    EXPECT_EQ(Result.Object.GetClassInfo(), Dog.Get());

    TAMObjectBackingTAMObjectClass Copy;
    TAMPush<BackingTAMObjectClass*>(&Copy);
    Make<ObjectEXENode>(Result);
    Make<CopyInstanceEXENode>();
    Run();
    EXPECT_EQ(Copy.Object.GetClassInfo(), Dog.Get());
    EXPECT_NE(Copy.Object.GetObjectID(), Result.Object.GetObjectID());
    EXPECT_EQ(SP, Base + 2 * TAMPointerCellSize);
}

TEST_F(TAMObjectNodesTest, SlotStatementsChangeTheSlotsOfTheObject)
{
    TAMObjectBackingTAMObjectClass Rex(TAMObjectHandle(Dog->CreateInstance()));
    const TAMObjectHandle& Object = Rex.Object;
    // The value is the first child and the object the second.
    Int(7);
    Make<ObjectEXENode>(Rex);
    Make<SetSlotEXENode>(Age);
    Run();
    EXPECT_EQ(ReadInteger(Object, Age), 7);
    EXPECT_EQ(StateOf(Object, Age), 4);
    // An undefined value makes the slot undefined and leaves the stack as it was.
    Int(1);
    Make<ThrowUndefinedEXENode>();
    Make<ObjectEXENode>(Rex);
    Make<SetSlotEXENode>(Age);
    Run();
    EXPECT_EQ(SP, Base);
    EXPECT_TRUE(Object.IsSlotSetToUndefined(Age));

    Make<ObjectEXENode>(Rex);
    Make<ResetSlotEXENode>(Age);
    Run();
    // Checked before the read, because reading a reset slot evaluates its initial expression and
    // moves the state from 0 to 1.
    EXPECT_EQ(StateOf(Object, Age), 0);
    EXPECT_EQ(ReadInteger(Object, Age), 1);
    EXPECT_EQ(StateOf(Object, Age), 1);
    Make<ObjectEXENode>(Rex);
    Make<ClearSlotEXENode>(Age);
    Run();
    EXPECT_EQ(StateOf(Object, Age), 0);
    EXPECT_EQ(SP, Base);
    // The Int(1) made before the undefined value became no child of that statement, so it is still
    // on EXENodeStack and has to be freed.
    delete EXENodeStack.Pop();
}

TEST_F(TAMObjectNodesTest, InstancesAreFoundByTheirIdText)
{
    TAMObjectHandle Rex(Dog->CreateInstance());
    const HVString RexID = Rex.GetObjectID().GetText();
    // The run-time library's GetInstanceFromId (Id: string): Object: result, parameter, link word.
    const auto Find = [&](const char* Text, HVString* Title = nullptr) {
        TAMObjectBackingTAMObjectClass Result;
        StringBackingTAMObjectClass Id(Text);
        TAMPush<BackingTAMObjectClass*>(&Result);
        TAMPush<BackingTAMObjectClass*>(&Id);
        TAMPush<TAMByte*>(BP);
        // BP points at the link word just pushed, with the parameter one cell below it and the
        // result two cells below.
        BP = SP - TAMPointerCellSize;
        Make<StringConstantEXENode>(HVString(Text));
        Make<__GetInstanceFromIdEXENode>();
        const long Code = RunForError(Title);
        TAMResetValueStack();
        EXPECT_TRUE(Code != 0 or Result.Object.GetInstanceVMT() == Rex.GetInstanceVMT()) << Text;
        return Code;
    };
    // Blanks around the id are accepted here, though ParseText itself refuses them.
    EXPECT_EQ(Find(("  " + RexID + " ").GetChars()), 0);
    HVString Title;
    EXPECT_EQ(Find("Rex", &Title), 132);
    EXPECT_TRUE(Title.Contains("Illegal object instance ID")) << Title.GetChars();
    EXPECT_EQ(Find("<:00000000:00000000:00000000:00000000:>"), 132);
    // Only the id itself: nothing after it, and no blanks, signs or prefixes in its fields.
    EXPECT_EQ(Find((RexID + " and more").GetChars()), 132);
    // Cuts the closing ":>" and puts back only ">", so the last colon is missing.
    EXPECT_EQ(Find((RexID.GetLeft(RexID.GetLength() - 2) + ">").GetChars()), 132);
    EXPECT_EQ(Find(("<: " + RexID.GetRight(RexID.GetLength() - 2)).GetChars()), 132);
    EXPECT_EQ(Find(RexID.GetUpperCase().GetChars()), 0);
    // Rex held the last handle, since the Result in Find dies with each call, so from here on the
    // id names no live instance.
    Rex.SetUndefined();
    EXPECT_EQ(Find(RexID.GetChars()), 132);
}

TEST_F(TAMObjectNodesTest, IdentityQueriesAnswerInTheNodesOwnString)
{
    Dog->Label = "Hound";
    TAMObjectBackingTAMObjectClass Rex(TAMObjectHandle(Dog->CreateInstance()));
    TAMObjectBackingTAMObjectClass Fido(TAMObjectHandle(Dog->CreateInstance()));
    TAMObjectBackingTAMObjectClass Nothing;
    Make<ObjectEXENode>(Rex);
    Make<__GetInstanceClassNameEXENode>();
    EXPECT_EQ(RunForText(), "Dog");
    Make<ObjectEXENode>(Rex);
    Make<__GetInstanceClassLabelEXENode>();
    EXPECT_EQ(RunForText(), "Hound");
    Make<ObjectEXENode>(Nothing);
    Make<__GetInstanceClassNameEXENode>();
    EXPECT_EQ(RunForText(), "");

    // One node run twice answers in the same backing object, the second answer replacing the first.
    Make<ObjectEXENode>(Rex);
    std::unique_ptr<EXENode> IdQuery(Make<__GetInstanceIdEXENode>());
    // Make also left the node on EXENodeStack; taking it off leaves IdQuery as its one owner.
    EXENodeStack.Pop();
    IdQuery->Execute();
    BackingTAMObjectClass* First = TAMPop<BackingTAMObjectClass*>();
    EXPECT_EQ(TAMStringValue::GetText(First), Rex.Object.GetObjectID().GetText());
    // The same node on another object: the child now pushes Fido.
    Rex.Object = Fido.Object;
    IdQuery->Execute();
    EXPECT_EQ(TAMPop<BackingTAMObjectClass*>(), First);
    EXPECT_EQ(TAMStringValue::GetText(First), Fido.Object.GetObjectID().GetText());
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMObjectNodesTest, InstanceNamesAreEscapedForReportXML)
{
    FakeClass Named("Named");
    Named.AddFunction("GetName", StringTAMType, StringResultBody("Fido & <Co>"));
    FakeClass Vague("Vague");
    Vague.AddFunction("GetName", StringTAMType, new ThrowUndefinedEXENode);
    Vague->Label = "Some 'thing'";
    TAMObjectBackingTAMObjectClass Fido(TAMObjectHandle(Named->CreateInstance()));
    TAMObjectBackingTAMObjectClass Thing(TAMObjectHandle(Vague->CreateInstance()));
    Make<ObjectEXENode>(Fido);
    Make<__GetInstanceNameEXENode>();
    EXPECT_EQ(RunForText(), "Fido &amp; &lt;Co&gt;");

    // A GetName that gives the undefined value names the instance by label and id; the record of stack frames
    // that an error left is not disturbed by the undefined value thrown meanwhile.
    DecNode Procedure;
    Procedure.SetIdInfo(new IdentifierInfo(decProcedure));
    TAMGetStackFrameRecord().ClearStackFrames();
    TAMGetStackFrameRecord().RecordStackFrame(3, &Procedure, 0);
    Make<ObjectEXENode>(Thing);
    Make<__GetInstanceNameEXENode>();
    const HVString ID = Thing.Object.GetObjectID().GetText();
    // The id loses its "<" and ">" to the escaped forms: the left 38 of its 39 characters, then
    // the right 37 of those, run from the first colon to the last.
    EXPECT_EQ(RunForText(), "Some &apos;thing&apos; &lt;" + ID.GetLeft(ID.GetLength() - 1).GetRight(ID.GetLength() - 2) + "&gt;");
    EXPECT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 1);
    // The record was given the address of the local Procedure, so it is emptied before Procedure
    // goes.
    TAMGetStackFrameRecord().ClearStackFrames();
}
