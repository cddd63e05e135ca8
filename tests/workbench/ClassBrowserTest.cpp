// The class browser on the slot editors' small model, in process, in a window of its own beside a view manager that
// is not initialized; and classes and objects dragged into the object browser's slots, the drag messages sent as
// the application-wide drag sends them: to the window's root, at the pointer's place, with a drawing context; and
// whole drags from the object tree and from the class browser's tree beside it, played with the pointer and the
// mouse messages a user's hand would give.
#include "workbench/TAMGUI_ClassBrowser.h"
#include "workbench/TAMGUI_DragMessages.h"
#include "workbench/TAMGUI_ObjectBrowser.h"
#include "workbench/TAMGUI_ObjectTree.h"
#include "workbench/TAMGUI_SlotRow.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_List.h"

#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/controls/HVF_AdjustablePaneGlyph.h"
#include "lib/controls/HVF_DragFeedback.h"
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_StringSubroutines.h"

#include "tests/controls/WindowTestSupport.h"
#include "tests/workbench/SlotTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SlotTestModel;
using ClassElement = TAMGUIClassBrowser_ClassList_ListElement;
using MemberElement = TAMGUIClassBrowser_ClassMemberList_ListElement;

// The text without carriage returns, as a standard string.
std::string Plain(const HVString& Text)
{
    std::string Result;
    for (const char* C = Text.GetChars(); C and *C; ++C)
        if (*C != '\r')
            Result += *C;
    return Result;
}

bool IsNamed(TAMClassInfo* Class, const char* Name)
{
    return Class->GetName().Compare(Name, true) == 0;
}

// A view test on the display, with the slot model compiled and the user level novice.
class ViewTest : public WindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        WindowTest::SetUp();
        Compile();
        HVFSetUnattendedMode(true);
        TAMUserLevel = 0;
        Manager = new TAMGUI_ViewManagerGlyph;
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        delete Manager;
        HVFSetUnattendedMode(false);
        TAMUserLevel = 0;
    }

    TAMGUI_ViewManagerGlyph* Manager = nullptr;
};

class ClassBrowserTest : public ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        if (IsSkipped())
            return;
        ViewType = std::make_unique<TAMGUI_ClassBrowserViewType>();
        View = static_cast<TAMGUI_ClassBrowserViewGlyph*>(ViewType->CreateViewGlyph(Manager));
        View->EnsureInitialized();
        OpenWindow(View, HVFRectangle(0, 0, 900, 700));
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        ViewType.reset();
    }

    ListGlyph& Tree() { return *View->GetClassTree(); }

    // The class's element anywhere in the tree, or null.
    ClassElement* Find(const char* Name)
    {
        std::vector<HVFListGlyphElement*> Pending;
        for (HVFListGlyphElement* E = Tree().GetFirstElement(); E; E = E->GetNextSibling())
            Pending.push_back(E);
        while (not Pending.empty())
        {
            HVFListGlyphElement* E = Pending.back();
            Pending.pop_back();
            auto* Element = dynamic_cast<ClassElement*>(E);
            if (Element and IsNamed(Element->GetClass(), Name))
                return Element;
            for (HVFListGlyphElement* Child = E->GetFirstChild(); Child; Child = Child->GetNextSibling())
                Pending.push_back(Child);
        }
        return nullptr;
    }
    // Selects the element as a click would, and lets the view follow.
    static void Select(ListGlyph& List, HVFListGlyphElement* E)
    {
        ASSERT_NE(E, nullptr);
        List.OpenAncestors(E);
        List.SetFocusElement(E);
        List.ShowAndSelectElement(E, true);
        PumpMessages();
    }
    std::vector<std::string> MemberLabels()
    {
        std::vector<std::string> Labels;
        for (HVFListGlyphElement* E = View->GetMemberList()->GetFirstElement(); E; E = E->GetNextSibling())
            Labels.push_back(static_cast<MemberElement*>(E)->GetText().GetChars());
        return Labels;
    }
    MemberElement* Member(const char* Label)
    {
        for (HVFListGlyphElement* E = View->GetMemberList()->GetFirstElement(); E; E = E->GetNextSibling())
            if (static_cast<MemberElement*>(E)->GetText() == Label)
                return static_cast<MemberElement*>(E);
        return nullptr;
    }

    std::unique_ptr<TAMGUI_ClassBrowserViewType> ViewType;
    TAMGUI_ClassBrowserViewGlyph* View = nullptr;
};

TEST_F(ClassBrowserTest, TheTreeLeavesOutAClassAboveTheUserLevelWithItsWholeSubtree)
{
    EXPECT_EQ(ViewType->GetMenuText(), HVString("&Types of Objects"));
    EXPECT_EQ(View->Cust_GetTitle(), HVString("Types of Objects"));

    // Valve is intermediate: at novice it is missing, and so are its expert subclass and that one's novice one.
    ASSERT_NE(Find("Component"), nullptr);
    EXPECT_NE(Find("Part"), nullptr);
    EXPECT_NE(Find("Pump"), nullptr);
    for (const char* Missing : {"Valve", "ControlValve", "SimpleControlValve"})
        EXPECT_EQ(Find(Missing), nullptr) << Missing;

    TAMUserLevel = 1;
    View->Refresh();
    EXPECT_NE(Find("Valve"), nullptr);
    EXPECT_EQ(Find("ControlValve"), nullptr);
    EXPECT_EQ(Find("SimpleControlValve"), nullptr);

    // At expert the whole tree shows, each class below its superclass in subclass order, by its label.
    TAMUserLevel = 2;
    View->Refresh();
    ClassElement* Component = Find("Component");
    ASSERT_NE(Component, nullptr);
    EXPECT_EQ(Component->GetParent(), nullptr);
    ASSERT_NE(Component->GetFirstChild(), nullptr);
    EXPECT_EQ(Component->GetFirstChild(), Find("Pump"));
    EXPECT_EQ(Component->GetFirstChild()->GetNextSibling(), Find("Valve"));
    ASSERT_NE(Find("SimpleControlValve"), nullptr);
    EXPECT_EQ(Find("SimpleControlValve")->GetParent(), Find("ControlValve"));
    EXPECT_EQ(Find("ControlValve")->GetParent(), Find("Valve"));
    EXPECT_EQ(Find("ControlValve")->GetText(), HVString("Control Valve"));
    // The key is the class name's, so that a rebuild finds the element again.
    EXPECT_EQ(Find("Pump")->GetElementKey(), Class("Pump")->GetName().GetHashValue());
}

TEST_F(ClassBrowserTest, SelectingAClassShowsItsMembersAndSourceAndSelectingAMemberShowsTheMembersSource)
{
    Select(Tree(), Find("Part"));
    EXPECT_EQ(View->GetPropertiesTitle(), HVString("Properties of type Part"));
    // The name as the model spells it.
    EXPECT_EQ(View->GetDefinitionTitle(), HVString("Definition of class Part"));
    const std::string ClassSource = Plain(View->GetDefinitionText());
    EXPECT_EQ(ClassSource.rfind("class Part;\n    ClassOption <Label, 'Part'>;", 0), 0u) << ClassSource;
    EXPECT_NE(ClassSource.find("\n    slot Rate: float \"lb/hr\";\n"), std::string::npos) << ClassSource;
    EXPECT_EQ(ClassSource.substr(ClassSource.size() - 15), "end class Part;") << ClassSource;

    // Every member, slots, functions and procedures, in the slot display order.
    std::vector<std::string> Expected;
    for (ClassMemberIterator Members(Class("Part"), false, 0); Members.IsValid();)
        Expected.push_back(Members.GetNext()->GetLabel().GetChars());
    EXPECT_EQ(MemberLabels(), Expected);
    EXPECT_NE(Member("Fill"), nullptr);
    EXPECT_NE(Member("GetName"), nullptr);

    Select(*View->GetMemberList(), Member("Count"));
    EXPECT_EQ(View->GetDefinitionTitle(), HVString("Default definition of property Count"));
    EXPECT_EQ(Plain(View->GetDefinitionText()), "slot Part.Count: integer;\n    return 3;\nend slot Part.Count;");
    // The member list stays as it was.
    EXPECT_EQ(MemberLabels(), Expected);
}

TEST_F(ClassBrowserTest, SourceLosesItsOuterBlankLinesAndTabsAndTheLevelAndLabelRulesHold)
{
    View->ShowSourceText("\n \t\nslot A;\n\treturn\t1;\nend slot A;\n\n");
    EXPECT_EQ(Plain(View->GetDefinitionText()), "slot A;\n    return    1;\nend slot A;");

    // A member above the user level is left out; a label with a line break heads the list on one line.
    TAMClassInfo* Part = Class("Part");
    ClassMemberInfo* Count = Part->FindMember("Count");
    ASSERT_NE(Count, nullptr);
    const HVString Label = Part->Label;
    Count->UserLevel = 2;
    Part->Label = "Part\nwith two lines";
    View->ShowClass(Part);
    const HVString Heading = View->GetPropertiesTitle();
    const std::vector<std::string> Novice = MemberLabels();
    TAMUserLevel = 2;
    View->ShowClass(Part);
    const std::vector<std::string> Expert = MemberLabels();
    Count->UserLevel = 0;
    Part->Label = Label;

    EXPECT_EQ(Heading, HVString("Properties of type Part with two lines"));
    EXPECT_EQ(std::count(Novice.begin(), Novice.end(), "Count"), 0);
    EXPECT_EQ(std::count(Expert.begin(), Expert.end(), "Count"), 1);
    EXPECT_EQ(Expert.size(), Novice.size() + 1);
}

// A rebuild (every change of the case, a drop of a class from the tree among them) keeps the tree's open branches and
// focus, and the class highlighted there keeps its members and source beside it, or the member chosen among them its
// own source.
TEST_F(ClassBrowserTest, TheRebuildKeepsTheTreesOpenBranchesAndFocusAndTheChosenClassAndMemberShown)
{
    TAMUserLevel = 2;
    View->Refresh();
    Select(Tree(), Find("Part"));
    const std::vector<std::string> PartMembers = MemberLabels();
    Select(*View->GetMemberList(), Member("Count"));

    View->Refresh();
    EXPECT_EQ(View->GetPropertiesTitle(), HVString("Properties of type Part"));
    EXPECT_EQ(MemberLabels(), PartMembers);
    auto* Chosen = static_cast<MemberElement*>(View->GetMemberList()->GetFocusElement());
    ASSERT_NE(Chosen, nullptr);
    EXPECT_EQ(Chosen->GetText(), HVString("Count"));
    EXPECT_TRUE(Chosen->IsSelected());
    EXPECT_EQ(View->GetDefinitionTitle(), HVString("Default definition of property Count"));
    EXPECT_EQ(Plain(View->GetDefinitionText()), "slot Part.Count: integer;\n    return 3;\nend slot Part.Count;");

    // A class deep in the tree, without a member chosen: its own source.
    Select(Tree(), Find("ControlValve"));
    View->Refresh();
    auto* Focused = dynamic_cast<ClassElement*>(Tree().GetFocusElement());
    ASSERT_NE(Focused, nullptr);
    EXPECT_TRUE(IsNamed(Focused->GetClass(), "ControlValve"));
    EXPECT_TRUE(Find("Valve")->IsOpen());
    EXPECT_TRUE(Find("Component")->IsOpen());
    EXPECT_EQ(View->GetPropertiesTitle(), HVString("Properties of type Control Valve"));
    EXPECT_NE(View->GetMemberList()->GetFirstElement(), nullptr);
    EXPECT_EQ(View->GetDefinitionTitle(), HVString("Definition of class ControlValve"));
    EXPECT_EQ(Plain(View->GetDefinitionText()).rfind("class ControlValve", 0), 0u);

    // Nothing highlighted, nothing shown.
    Tree().DeselectAllElements();
    View->Refresh();
    EXPECT_EQ(View->GetMemberList()->GetFirstElement(), nullptr);
    EXPECT_EQ(View->GetPropertiesTitle(), HVString());
    EXPECT_EQ(View->GetDefinitionTitle(), HVString());
    EXPECT_EQ(View->GetDefinitionText(), HVString());
}

// ---- Drops into the object browser ------------------------------------------------------------------------------

using Element = TAMGUIObjectBrowser_ObjectListElement_Abstract;
using SlotRow = TAMGUIObjectBrowser_SlotListElementManagerGlyph;

// The object browser on the global Plant, built anew: Members (a copy list the user set) holds a pump and a valve,
// Linked (a link slot) the valve.
class DropTest : public ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        if (IsSkipped())
            return;
        Plant = BuildPlant();
        View = new TAMGUI_ObjectBrowserViewGlyph(Manager);
        View->AppendRootClass(Class("Part"));
        View->EnsureInitialized();
        OpenWindow(WindowContent(), HVFRectangle(0, 0, 900, 900));
        for (HVFListGlyphElement* E = View->GetObjectTree()->GetFirstElement(); E; E = E->GetNextSibling())
            if (auto* Object = dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Object*>(E))
                if (Object->GetObject().GetInstanceVMT() == Plant.GetInstanceVMT())
                    PlantElement = Object;
        ASSERT_NE(PlantElement, nullptr);
    }

    // The object browser alone.
    virtual Glyph* WindowContent() { return View; }

    Element* ChildFor(const char* SlotName)
    {
        PlantElement->EnsureChildrenCreated();
        return PlantElement->FindChildForSlot(Slot(Plant, SlotName));
    }
    std::vector<InstanceVMT*> ListOf(const char* SlotName)
    {
        std::vector<InstanceVMT*> Instances;
        std::unique_ptr<TAMClassListIterator> List(Plant.GetObjectListSlotValue(Slot(Plant, SlotName)));
        while (List and List->IsValid())
            Instances.push_back(List->GetNext());
        return Instances;
    }
    // Asks the element, as the drag does, whether it takes the message; drops it there when it does.
    static bool DragOnto(Element* Target, HVFDragOperationMessage& Query, HVFDragOperationMessage& Drop)
    {
        Target->HandleDragOperationMessage(Query);
        if (not Query.IsHandled())
            return false;
        Drop.SetOperation(HVFDragOperationMessage::opDrop);
        Target->HandleDragOperationMessage(Drop);
        return true;
    }
    static bool DragClassOnto(Element* Target, const char* ClassName)
    {
        TAMGUI_TAMClassDragOperationMessage Query(Class(ClassName)), Drop(Class(ClassName));
        return DragOnto(Target, Query, Drop);
    }
    // The folder row of the slot in the slot pane, scrolled into view.
    SlotRow* FolderRow(const char* SlotName)
    {
        View->RevealElement(PlantElement);
        PumpMessages();
        auto* Pane = dynamic_cast<TAMGUIObjectBrowser_ObjectMemberListManagerGlyph*>(View->GetPaneContent());
        if (not Pane)
            return nullptr;
        for (Glyph* G = Pane->GetRowColumn()->GetFirstChild(); G; G = G->GetNextSibling())
        {
            auto* Row = dynamic_cast<TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph*>(G);
            if (Row and Row->GetSlot()->GetName().Compare(SlotName, true) == 0)
            {
                Pane->GetScroller()->MakeChildVisible(Row, 0, 0);
                PumpMessages();
                return Row;
            }
        }
        return nullptr;
    }
    // Sends the message as the drag does with the pointer in the middle of the row (any glyph); the feedback lands
    // in Context.
    void SendOverRow(Glyph* Row, HVFDragOperationMessage& Message, int Operation,
                     HVFDragOperationDrawingContext& Context)
    {
        const HVFRectangle Box = Row->WindowToScreenCoords(Row->GetBoundingBox());
        Message.Reset();
        Message.SetOperation(Operation);
        const HVFPoint Middle = MiddleOf(Box);
        // The message finds its way by the pointer.
        SetCursorPos(static_cast<int>(Middle.X), static_cast<int>(Middle.Y));
        Message.SetPoint(Middle);
        Message.SetContext(&Context);
        Window->GetTopLevelGlyph()->Dispatch(Message);
        Message.SetContext(nullptr);
    }

    static HVFPoint MiddleOf(const HVFRectangle& Box)
    {
        return HVFPoint(Box.Origin.X + Box.Extent.X / 2, Box.Origin.Y + Box.Extent.Y / 2);
    }
    // The pointer put on the window's client point, and the mouse message a hand there gives.
    void PointTo(const HVFPoint& Client, UINT MouseMessage, WPARAM Keys)
    {
        const HVFPoint Screen = Window->GetTopLevelGlyph()->WindowToScreenCoords(Client);
        SetCursorPos(static_cast<int>(Screen.X), static_cast<int>(Screen.Y));
        PostMouse(MouseMessage, Client, Keys);
        PumpMessages();
    }
    // The client point on the list's element row, a little right of its bitmap.
    static HVFPoint OnRow(ListGlyph& List, HVFListGlyphElement* E)
    {
        const HVFRectangle Row = List.GetElementRectangle(E).OffsetBy(List.GetBoundingBox().Origin);
        return HVFPoint(Row.Origin.X + 40, Row.Origin.Y + Row.Extent.Y / 2);
    }

    TAMObjectHandle Plant;
    TAMGUI_ObjectBrowserViewGlyph* View = nullptr;
    TAMGUIObjectBrowser_ObjectListElement_Object* PlantElement = nullptr;
};

TEST_F(DropTest, AClassDroppedOnAnObjectSlotOrListBecomesANewObjectThereAndOtherClassesAreRefused)
{
    // A pump is a component: a new pump goes into the link slot, without a question.
    const InstanceVMT* Valve = Plant.GetObjectSlotValue(Slot(Plant, "Linked")).GetInstanceVMT();
    ASSERT_TRUE(DragClassOnto(ChildFor("Linked"), "Pump"));
    const TAMObjectHandle Linked = Plant.GetObjectSlotValue(Slot(Plant, "Linked"));
    EXPECT_NE(Linked.GetInstanceVMT(), Valve);
    EXPECT_EQ(Linked.GetClassInfo(), Class("Pump"));

    // Into the copy list the user set: a new object at the end.
    const std::vector<InstanceVMT*> Before = ListOf("Members");
    ASSERT_TRUE(DragClassOnto(ChildFor("Members"), "SimpleControlValve"));
    const std::vector<InstanceVMT*> After = ListOf("Members");
    ASSERT_EQ(After.size(), Before.size() + 1);
    EXPECT_EQ(TAMObjectHandle(After.back()).GetClassInfo(), Class("SimpleControlValve"));

    // Refused: a class of another kind; a list that holds only its class default; a top-level object.
    struct Refusal
    {
        const char* Slot;   // null for the top-level object
        const char* Class;
    };
    for (const Refusal& R : {Refusal{"Linked", "Part"}, Refusal{"Copied", "Part"}, Refusal{"Members", "Part"},
                             Refusal{"Spares", "Pump"}, Refusal{nullptr, "Part"}, Refusal{nullptr, "Pump"}})
    {
        Element* Target = R.Slot ? ChildFor(R.Slot) : PlantElement;
        ASSERT_NE(Target, nullptr) << R.Slot;
        TAMGUI_TAMClassDragOperationMessage Query(Class(R.Class));
        Target->HandleDragOperationMessage(Query);
        EXPECT_FALSE(Query.IsHandled()) << (R.Slot ? R.Slot : "top level") << " " << R.Class;
    }
    EXPECT_EQ(ListOf("Members").size(), After.size());
}

TEST_F(DropTest, ObjectsDraggedOverFolderRowsAreFramedAndGoIntoTheReferenceSlotAndTheList)
{
    const std::vector<InstanceVMT*> Members = ListOf("Members");
    ASSERT_EQ(Members.size(), 2u);
    const TAMObjectHandle Pump(Members.front());

    // Over the link slot's row: accepted, the row framed with the drag's spacing; dropped, the pump itself is
    // the slot's value.
    SlotRow* Linked = FolderRow("Linked");
    ASSERT_NE(Linked, nullptr);
    HVFDragOperationDrawingContext Feedback;
    TAMGUI_TAMObjectInstanceDragOperationMessage Dragged(Pump);
    SendOverRow(Linked, Dragged, HVFDragOperationMessage::opQuery, Feedback);
    EXPECT_TRUE(Dragged.IsHandled());
    const HVFPoint Spacing = HVFGetSizeMetric(smSpacing2);
    const HVFRectangle Box = Linked->WindowToScreenCoords(Linked->GetBoundingBox());
    EXPECT_EQ(Feedback.GetBoundingBox(), HVFRectangle(Box.Origin.X - Spacing.X, Box.Origin.Y - Spacing.Y,
                                                      Box.Extent.X + 2 * Spacing.X, Box.Extent.Y + 2 * Spacing.Y));
    HVFDragOperationDrawingContext DropContext;
    SendOverRow(Linked, Dragged, HVFDragOperationMessage::opDrop, DropContext);
    EXPECT_EQ(Plant.GetObjectSlotValue(Slot(Plant, "Linked")).GetInstanceVMT(), Pump.GetInstanceVMT());

    // A part is no component: no frame, and a release there changes nothing.
    const TAMObjectHandle OtherPart = NewObject();
    TAMGUI_TAMObjectInstanceDragOperationMessage Wrong(OtherPart);
    HVFDragOperationDrawingContext NoFeedback;
    SendOverRow(FolderRow("Linked"), Wrong, HVFDragOperationMessage::opQuery, NoFeedback);
    EXPECT_FALSE(Wrong.IsHandled());
    EXPECT_EQ(NoFeedback.GetBoundingBox(), HVFRectangle(-9999, -9999, 0, 0));

    // Over the copy list's row: a copy with a new identifier joins the list; the pump stays where it was.
    SlotRow* List = FolderRow("Members");
    ASSERT_NE(List, nullptr);
    TAMGUI_TAMObjectInstanceDragOperationMessage Again(Pump);
    HVFDragOperationDrawingContext ListFeedback;
    SendOverRow(List, Again, HVFDragOperationMessage::opQuery, ListFeedback);
    ASSERT_TRUE(Again.IsHandled());
    SendOverRow(List, Again, HVFDragOperationMessage::opDrop, ListFeedback);
    const std::vector<InstanceVMT*> After = ListOf("Members");
    ASSERT_EQ(After.size(), 3u);
    EXPECT_EQ(After.front(), Pump.GetInstanceVMT());
    EXPECT_NE(After.back(), Pump.GetInstanceVMT());
    EXPECT_NE(TAMObjectHandle(After.back()).GetObjectID(), Pump.GetObjectID());
    EXPECT_EQ(TAMObjectHandle(After.back()).GetClassInfo(), Pump.GetClassInfo());
}

// The pane of an object list shows its objects, one list-folder row each: neither a row nor the pane around the rows
// takes a drop, so the pointer shows that nothing would land there and a release adds nothing; the list's own
// element in the tree takes the class.
TEST_F(DropTest, TheObjectsOfAListInThePaneTakeNoDrop)
{
    Element* Members = ChildFor("Members");
    ASSERT_NE(Members, nullptr);
    View->RevealElement(Members);
    PumpMessages();
    ASSERT_EQ(View->GetPaneTitle(), HVMakeSingleLineExcerpt(Members->GetPaneTitle()));
    auto* Pane = dynamic_cast<TAMGUIObjectBrowser_ObjectMemberListManagerGlyph*>(View->GetPaneContent());
    ASSERT_NE(Pane, nullptr);
    Glyph* FirstObject = Pane->GetRowColumn()->GetFirstChild();
    ASSERT_NE(FirstObject, nullptr);
    const size_t Before = ListOf("Members").size();

    for (Glyph* Over : {FirstObject, static_cast<Glyph*>(Pane)})
    {
        HVFDragOperationDrawingContext Feedback;
        TAMGUI_TAMClassDragOperationMessage Dragged(Class("Pump"));
        SendOverRow(Over, Dragged, HVFDragOperationMessage::opQuery, Feedback);
        EXPECT_FALSE(Dragged.IsHandled()) << (Over == Pane ? "pane" : "row");
        EXPECT_EQ(Feedback.GetBoundingBox(), HVFRectangle(-9999, -9999, 0, 0));
        TAMGUI_TAMObjectInstanceDragOperationMessage Object(TAMObjectHandle(ListOf("Members").front()));
        SendOverRow(Over, Object, HVFDragOperationMessage::opQuery, Feedback);
        EXPECT_FALSE(Object.IsHandled()) << (Over == Pane ? "pane" : "row");
    }
    EXPECT_EQ(ListOf("Members").size(), Before);
    TAMGUI_TAMClassDragOperationMessage ToTheList(Class("Pump"));
    Members->HandleDragOperationMessage(ToTheList);
    EXPECT_TRUE(ToTheList.IsHandled());
}

// The drag loop of the application, played by a script: the drags start from the test's window, which stands for
// the main window.
class ScriptedDragLoop : public HVFApplicationServices
{
public:
    explicit ScriptedDragLoop(HVFWindow* aWindow) : Window(aWindow) { Previous = HVFInstallApplicationServices(this); }
    ~ScriptedDragLoop() override { HVFInstallApplicationServices(Previous); }

    HVFWindow* GetMainWindow() override { return Window; }
    void RunModalMessageLoop() override
    {
        Ran = true;
        Script();
    }
    void ExitMessageLoop() override { Ended = true; }

    std::function<void()> Script;
    bool Ran = false;
    bool Ended = false;

private:
    HVFWindow* Window;
    HVFApplicationServices* Previous;
};

// The user presses on an object in the tree and drags it onto a slot of the object the pane shows: the pane stays
// on that object until the drop, and the tree's focus on it.
TEST_F(DropTest, AnObjectDraggedFromTheTreeLandsInTheSlotPaneOfAnotherObject)
{
    const std::vector<InstanceVMT*> Members = ListOf("Members");
    ASSERT_EQ(Members.size(), 2u);
    const TAMObjectHandle Pump(Members.front());
    SlotRow* Linked = FolderRow("Linked");
    ASSERT_NE(Linked, nullptr);
    const HVString PaneTitle = View->GetPaneTitle();
    TAMGUIObjectBrowser_ObjectTreeGlyph& Tree = *View->GetObjectTree();
    Element* MembersElement = ChildFor("Members");
    ASSERT_NE(MembersElement, nullptr);
    MembersElement->EnsureChildrenCreated();
    auto* PumpElement = static_cast<Element*>(MembersElement->GetFirstChild());
    ASSERT_NE(PumpElement, nullptr);
    Tree.OpenAncestors(PumpElement);
    PumpMessages();
    ASSERT_EQ(View->GetFocusedObjectElement(), PlantElement);

    ASSERT_GT(Tree.GetElementRectangle(PumpElement).Extent.X, 0);
    const HVFPoint Press = OnRow(Tree, PumpElement);
    PointTo(Press, WM_LBUTTONDOWN, MK_LBUTTON);
    // The press chose the pump in the tree; the pane waits.
    EXPECT_EQ(View->GetPaneTitle(), PaneTitle);

    ScriptedDragLoop Loop(Window);
    Loop.Script = [&] {
        // Over the link slot's row of the plant, and the button let go there.
        const HVFPoint Target = MiddleOf(Linked->GetBoundingBox());
        PointTo(Target, WM_MOUSEMOVE, MK_LBUTTON);
        PointTo(Target, WM_LBUTTONUP, 0);
    };
    const HVFPoint Threshold = HVFGetSizeMetric(smDragThreshold);
    PointTo(HVFPoint(Press.X + 2 * Threshold.X, Press.Y + 2 * Threshold.Y), WM_MOUSEMOVE, MK_LBUTTON);
    ClipCursor(nullptr);
    EXPECT_TRUE(Loop.Ran);
    EXPECT_TRUE(Loop.Ended);
    EXPECT_EQ(Plant.GetObjectSlotValue(Slot(Plant, "Linked")).GetInstanceVMT(), Pump.GetInstanceVMT());
    EXPECT_EQ(View->GetPaneTitle(), PaneTitle);
    EXPECT_EQ(View->GetFocusedObjectElement(), PlantElement);

    // A press and a release without a drag choose the pump: the pane follows at the release.
    PointTo(Press, WM_LBUTTONDOWN, MK_LBUTTON);
    EXPECT_EQ(View->GetPaneTitle(), PaneTitle);
    PointTo(Press, WM_LBUTTONUP, 0);
    EXPECT_EQ(View->GetFocusedObjectElement(), PumpElement);
    EXPECT_EQ(View->GetPaneTitle(), HVMakeSingleLineExcerpt(PumpElement->GetPaneTitle()));
}

// The class browser beside the object browser, as the workspace shows them.
class ClassDragTest : public DropTest
{
protected:
    Glyph* WindowContent() override
    {
        ClassViewType = std::make_unique<TAMGUI_ClassBrowserViewType>();
        Classes = static_cast<TAMGUI_ClassBrowserViewGlyph*>(ClassViewType->CreateViewGlyph(Manager));
        Classes->EnsureInitialized();
        auto* Both = new HorizontalAdjustablePaneGlyph(Classes, View, AdjustablePaneGlyph::rmKeepFraction);
        Both->SetFractionalPaneSplitterPosition(0.5f);
        return Both;
    }
    void TearDown() override
    {
        DropTest::TearDown();
        ClassViewType.reset();
    }

    ClassElement* ClassElementOf(const char* Name)
    {
        ListGlyph& Tree = *Classes->GetClassTree();
        for (HVFListGlyphElement* E = Tree.GetFirstElement(); E; E = Tree.GetNextElement(E, ListGlyph::stAll))
            if (auto* Found = dynamic_cast<ClassElement*>(E); Found and IsNamed(Found->GetClass(), Name))
                return Found;
        return nullptr;
    }

    std::unique_ptr<TAMGUI_ClassBrowserViewType> ClassViewType;
    TAMGUI_ClassBrowserViewGlyph* Classes = nullptr;
};

// The user presses on a class in the class tree, which shows it, drags it onto an object list in the object tree
// and lets go there: a new object of the class joins the list, and after the rebuild that the change brings the
// class browser still shows the class, with its members and source, highlighted in its tree.
TEST_F(ClassDragTest, AClassDraggedOntoTheObjectTreeStaysShownInTheClassBrowser)
{
    ListGlyph& ClassTree = *Classes->GetClassTree();
    ClassElement* Pump = ClassElementOf("Pump");
    ASSERT_NE(Pump, nullptr);
    ClassTree.OpenAncestors(Pump);
    Element* Members = ChildFor("Members");
    ASSERT_NE(Members, nullptr);
    TAMGUIObjectBrowser_ObjectTreeGlyph& ObjectTree = *View->GetObjectTree();
    ObjectTree.OpenAncestors(Members);
    PumpMessages();
    ASSERT_GT(ClassTree.GetElementRectangle(Pump).Extent.X, 0);
    ASSERT_GT(ObjectTree.GetElementRectangle(Members).Extent.X, 0);
    const size_t Before = ListOf("Members").size();

    const HVFPoint Press = OnRow(ClassTree, Pump);
    PointTo(Press, WM_LBUTTONDOWN, MK_LBUTTON);
    EXPECT_EQ(Classes->GetPropertiesTitle(), HVString("Properties of type Pump"));
    ScriptedDragLoop Loop(Window);
    Loop.Script = [&] {
        const HVFPoint Target = OnRow(ObjectTree, Members);
        PointTo(Target, WM_MOUSEMOVE, MK_LBUTTON);
        PointTo(Target, WM_LBUTTONUP, 0);
    };
    const HVFPoint Threshold = HVFGetSizeMetric(smDragThreshold);
    PointTo(HVFPoint(Press.X + 2 * Threshold.X, Press.Y + 2 * Threshold.Y), WM_MOUSEMOVE, MK_LBUTTON);
    ClipCursor(nullptr);
    ASSERT_TRUE(Loop.Ran);
    const std::vector<InstanceVMT*> After = ListOf("Members");
    ASSERT_EQ(After.size(), Before + 1);
    EXPECT_EQ(TAMObjectHandle(After.back()).GetClassInfo(), Class("Pump"));

    // What the view manager runs at the next idle step.
    Classes->Refresh();
    View->Refresh();
    PumpMessages();
    auto* Focused = dynamic_cast<ClassElement*>(ClassTree.GetFocusElement());
    ASSERT_NE(Focused, nullptr);
    EXPECT_TRUE(IsNamed(Focused->GetClass(), "Pump"));
    EXPECT_TRUE(Focused->IsSelected());
    EXPECT_EQ(Classes->GetPropertiesTitle(), HVString("Properties of type Pump"));
    EXPECT_NE(Classes->GetMemberList()->GetFirstElement(), nullptr);
    EXPECT_EQ(Classes->GetDefinitionTitle(), HVString("Definition of class Pump"));
    EXPECT_EQ(Plain(Classes->GetDefinitionText()).rfind("class Pump", 0), 0u);
}

} // namespace
