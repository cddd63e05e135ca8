// How long objects live: objects that refer to each other in a cycle go once nothing outside them refers to them
// (after an action, after a case is read, after a recompile), while a variable, a host's handle or a list shared
// with one keeps them and all they reach; a case of such objects saves, reopens and survives a recompile of their
// class. Objects that only the last error's record of frames keeps are no part of a saved case.
#include "tests/language/program/TAM_ProgramTestSupport.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_StringStream.h"

#include <string>

namespace
{
// Node's declaration at edit K: a recompile replaces the class.
std::string Nodes(int K)
{
    return "// edit " + std::to_string(K) + R"(
class Node;
    slot Label: string;
    slot Next: Object;
    slot Children: list of Object;
    procedure Link (aLabel: string; aNext: Object);
    procedure Adopt (aChild: Object);
    procedure Forget;
    procedure Fail;
end class Node;
-----
slot Node.Label: string;
    return 'none';
end slot Node.Label;
-----
slot Node.Next: Object;
    return ?;
end slot Node.Next;
-----
slot Node.Children: list of Object;
    var Empty: list of Object;
    return Empty;
end slot Node.Children;
-----
procedure Node.Link (aLabel: string; aNext: Object);
    SetSlot (Label, aLabel);
    SetSlot (Next, aNext);
end procedure Node.Link;
-----
procedure Node.Adopt (aChild: Object);
    var Kids: list of Object;
    Kids := Children;
    Kids.Add (aChild);
    SetSlot (Children, Kids);
end procedure Node.Adopt;
-----
procedure Node.Forget;
    SetSlot (Next, ?);
end procedure Node.Forget;
-----
procedure Node.Fail;
    GenerateError (38);
end procedure Node.Fail;
)";
}

const char* const Actions = R"(var Root: Object;
-----
var Shared: list of Object;
-----
action MakeCycle;
    var A: Node;
    var B: Node;
    A := new Node;
    B := new Node;
    A.Link ('first', B);
    B.Link ('second', A);
    Root := A;
end action MakeCycle;
-----
action MakeFamily;
    var Parent: Node;
    var Child: Node;
    Parent := new Node;
    Child := new Node;
    Parent.Link ('parent', Child);
    Child.Link ('child', Parent);
    Parent.Adopt (Child);
    Root := Parent;
    Shared := Parent.Children;
end action MakeFamily;
-----
action Drop;
    var Nothing: Object;
    Root := Nothing;
end action Drop;
-----
action DropShared;
    var Empty: list of Object;
    Shared := Empty;
end action DropShared;
-----
action MakeAndFail;
    var A: Node;
    A := new Node;
    A.Fail;
end action MakeAndFail;
-----
action MakeCycleAndFail;
    var A: Node;
    var B: Node;
    A := new Node;
    B := new Node;
    A.Link ('first', B);
    B.Link ('second', A);
    A.Fail;
end action MakeCycleAndFail;
-----
action KeepAndFail;
    var A: Node;
    A := new Node;
    A.Forget;
    Root := A;
    A.Fail;
end action KeepAndFail;
-----
action Show;
    writeln (cast (Node, Root).Label, ' ', cast (Node, cast (Node, Root).Next).Label, ' ',
             cast (Node, cast (Node, cast (Node, Root).Next).Next).Label);
end action Show;
)";

class InstanceLifetimeTest : public ProgramTest
{
protected:
    void CompileNodes(int Edit)
    {
        Write("nodes.tam", Nodes(Edit));
        Write("actions.tam", Actions);
        Compile("uses 'nodes.tam'; uses 'actions.tam';");
    }
    // The case as a save writes it.
    static std::string SavedState()
    {
        HVStringStream State;
        TAMGetProgram().WriteState(State);
        return State.GetChars();
    }
    static int CountObjects(const std::string& State)
    {
        int Count = 0;
        for (size_t At = State.find("{instance"); At != std::string::npos; At = State.find("{instance", At + 1))
            ++Count;
        return Count;
    }
    static int LiveNodes()
    {
        int Count = 0;
        const HVArray<InstanceVMT*> Live = InstanceVMT::GetLiveInstances();
        for (int Index = 0; Index < Live.GetLength(); ++Index)
            if (Live[Index]->GetClass()->GetName().Compare("node", true) == 0)
                ++Count;
        return Count;
    }
};
} // namespace

TEST_F(InstanceLifetimeTest, ObjectsInACycleGoWhenNothingOutsideHoldsThem)
{
    CompileNodes(1);
    Run("MakeCycle");
    EXPECT_EQ(LiveNodes(), 2);
    EXPECT_EQ(Run("Show"), "first second first\n");
    Run("Drop");
    EXPECT_EQ(LiveNodes(), 0);

    // A handle the host holds keeps the cycle, and all it reaches, until the host lets go.
    Run("MakeCycle");
    DecNode* RootVariable = TAMGetProgram().FindDeclaration("Root");
    void* Storage = RootVariable->GetIdInfo()->GetAddress().GetAbsoluteAddress();
    TAMObjectHandle Held =
        static_cast<TAMObjectBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(Storage))->Object;
    Run("Drop");
    EXPECT_EQ(LiveNodes(), 2);
    EXPECT_EQ(InstanceVMT::ReleaseUnreachableInstances(), 0);
    Held.SetUndefined();
    EXPECT_EQ(InstanceVMT::ReleaseUnreachableInstances(), 2);
    EXPECT_EQ(LiveNodes(), 0);
}

TEST_F(InstanceLifetimeTest, AListSharedWithAVariableKeepsWhatItHolds)
{
    CompileNodes(1);
    // The child links its parent, the parent lists the child: a cycle through a list.
    Run("MakeFamily");
    Run("Drop");
    // The list body is shared with a variable: the child and the parent it links stay.
    EXPECT_EQ(LiveNodes(), 2);
    Run("DropShared");
    EXPECT_EQ(LiveNodes(), 0);
}

TEST_F(InstanceLifetimeTest, ACaseWithACycleSavesReopensAndSurvivesARecompile)
{
    CompileNodes(1);
    Run("MakeCycle");
    const std::string Case = Write("cycle.nam", "");
    TAMGetProgram().SaveStateToFile(HVFileName(Case.c_str()));

    // Reading the case over itself reuses its objects; the ones it replaces do not linger.
    Run("Drop");
    ProcessTAMCommandsFromFile(HVFileName(Case.c_str()), false);
    EXPECT_EQ(LiveNodes(), 2);
    EXPECT_EQ(Run("Show"), "first second first\n");

    // The class is compiled again while the case is open; the objects that the variable keeps are of the class
    // as it was, and the case reads again into the new class, replacing them.
    Write("nodes.tam", Nodes(2));
    Run("DropShared");
    EXPECT_EQ(LiveNodes(), 2);
    EXPECT_EQ(TAMGetProgram().FindClass("Node")->GetNumInstances(), 0);
    ProcessTAMCommandsFromFile(HVFileName(Case.c_str()), false);
    EXPECT_EQ(Run("Show"), "first second first\n");
    EXPECT_EQ(LiveNodes(), 2);
    EXPECT_EQ(TAMGetProgram().FindClass("Node")->GetNumInstances(), 2);
}

TEST_F(InstanceLifetimeTest, AnObjectKeptAcrossARecompileLeavesItsIdToTheReopenedCase)
{
    CompileNodes(1);
    Run("MakeCycle");
    const std::string Case = Write("kept.nam", "");
    TAMGetProgram().SaveStateToFile(HVFileName(Case.c_str()));
    DecNode* RootVariable = TAMGetProgram().FindDeclaration("Root");
    void* Storage = RootVariable->GetIdInfo()->GetAddress().GetAbsoluteAddress();
    const TAMObjectHandle Held =
        static_cast<TAMObjectBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(Storage))->Object;

    Write("nodes.tam", Nodes(2));
    Run("Drop");
    // The held object of the replaced class is alive but no longer found by its id.
    EXPECT_EQ(InstanceVMT::FindInstanceByID(Held.GetObjectID()), nullptr);
    ProcessTAMCommandsFromFile(HVFileName(Case.c_str()), false);
    EXPECT_EQ(Run("Show"), "first second first\n");
    InstanceVMT* Reopened = InstanceVMT::FindInstanceByID(Held.GetObjectID());
    ASSERT_NE(Reopened, nullptr);
    EXPECT_NE(Reopened, Held.GetInstanceVMT());
    EXPECT_EQ(Reopened->GetClass(), TAMGetProgram().FindClass("Node"));
}

TEST_F(InstanceLifetimeTest, AMemberThatAssignsAnObjectArgumentChangesOnlyItsCallersTemporary)
{
    // Relay passes its parameter on without assigning it; Take assigns its own. What Take makes lives in the
    // temporary of Relay's call as long as the statement of the call runs, and the callers' variables keep their
    // objects.
    Write("boxes.tam", R"(class Box;
    procedure Relay (Item: Object; Id: string);
    function Take (Item: Object): boolean;
    procedure Look (Item: Object; Id: string);
end class Box;
-----
var TakenId: string;
-----
function Alive (Id: string): boolean;
    var Found: Object;
    var Answer: boolean;
    Answer := true;
    try
        Found := GetInstanceFromId (Id);
    catch (Exception)
        Answer := false;
    end try;
    return Answer;
end function Alive;
-----
function Box.Take (Item: Object): boolean;
    Item := new Box;
    TakenId := GetInstanceId (Item);
    return true;
end function Box.Take;
-----
procedure Box.Look (Item: Object; Id: string);
    writeln ('look ', GetInstanceId (Item) = Id);
end procedure Box.Look;
-----
procedure Box.Relay (Item: Object; Id: string);
    Look (Item, Id);
    writeln ('take ', Take (Item), ' ', Alive (TakenId));
    writeln ('relay ', GetInstanceId (Item) = Id, ' ', Alive (TakenId));
    Look (Item, Id);
end procedure Box.Relay;
-----
action Main;
    var B: Box;
    var Item: Box;
    B := new Box;
    Item := new Box;
    B.Relay (Item, GetInstanceId (Item));
    writeln ('main ', Alive (TakenId));
    B.Relay (Item, GetInstanceId (Item));
    B.Look (Item, GetInstanceId (Item));
end action Main;
)");
    Compile("uses 'boxes.tam';");
    EXPECT_EQ(Run("Main"), "look True\ntake True True\nrelay True False\nlook True\nmain False\n"
                           "look True\ntake True True\nrelay True False\nlook True\nlook True\n");
}

TEST_F(InstanceLifetimeTest, AnErrorsRecordKeepsTheObjectsItPassedThroughUntilACaseIsRead)
{
    CompileNodes(1);
    ErrorOf([this] { Run("MakeAndFail"); });
    ASSERT_EQ(TAMGetProgram().GetNumStackFrames(), 2);
    EXPECT_EQ(LiveNodes(), 1);
    ProcessTAMCommandStream("{comment another case}", false);
    EXPECT_EQ(TAMGetProgram().GetNumStackFrames(), 0);
    EXPECT_EQ(LiveNodes(), 0);
}

TEST_F(InstanceLifetimeTest, ASavedCaseLeavesOutWhatOnlyTheErrorsRecordKeeps)
{
    CompileNodes(1);
    // The action that fails in a member of its node, the nodes alive after it, and those of them the case holds:
    // a node only the record keeps, a cycle only the record reaches, and a node a variable keeps too.
    const struct
    {
        const char* Action;
        int Live;
        int Saved;
    } Cases[] = {{"MakeAndFail", 1, 0}, {"MakeCycleAndFail", 2, 0}, {"KeepAndFail", 1, 1}};
    for (const auto& Case : Cases)
    {
        ErrorOf([this, &Case] { Run(Case.Action); });
        ASSERT_EQ(TAMGetProgram().GetNumStackFrames(), 2) << Case.Action;
        EXPECT_EQ(LiveNodes(), Case.Live) << Case.Action;
        const std::string Saved = SavedState();
        EXPECT_EQ(CountObjects(Saved), Case.Saved) << Case.Action;
        // The save let the record be: it still names the node, and a second save is the same.
        EXPECT_EQ(TAMGetProgram().GetNumStackFrames(), 2) << Case.Action;
        EXPECT_EQ(LiveNodes(), Case.Live) << Case.Action;
        EXPECT_EQ(SavedState(), Saved) << Case.Action;
        Run("Drop");
        ProcessTAMCommandStream("{comment another case}", false);
        EXPECT_EQ(LiveNodes(), 0) << Case.Action;
    }
}
