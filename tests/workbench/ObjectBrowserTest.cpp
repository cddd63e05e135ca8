// The object browser on the example model, in process: the model is compiled once from a copy of examples/ in a
// folder of the test's own, the case reloaded from "Library.nam" before each test, and a standard view shown in a
// window of its own beside a view manager that is not initialized (it builds no menus). The user's part is played
// through the window: keys and clicks posted to it. A rebuild that the view manager would run at the next idle step
// is run by the test with Refresh. Message boxes are answered unattended, with their preselected button.
#include "workbench/TAMGUI_ClassBrowser.h"
#include "workbench/TAMGUI_CommandMessages.h"
#include "workbench/TAMGUI_DisplayHelp.h"
#include "workbench/TAMGUI_DragMessages.h"
#include "workbench/TAMGUI_ObjectBrowser.h"
#include "workbench/TAMGUI_ObjectClipboard.h"
#include "workbench/TAMGUI_ObjectExport.h"
#include "workbench/TAMGUI_ObjectTree.h"
#include "workbench/TAMGUI_SlotDetail.h"
#include "workbench/TAMGUI_SlotRow.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"
#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_ObjectID.h"
#include "language/runtime/TAM_ProgramServices.h"
#include "language/runtime/TAM_Report.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_VirtualMachine.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_PLUGIN_WorkspacePlugin.h"
#include "lib/framework/HVF_StandardDialogBox.h"
#include "lib/framework/HVF_WorkspaceGlyph.h"

#include "lib/controls/HVF_ControlGlyph.h"
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Window.h"

#include "lib/gui/HVF_ApplicationServices.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_DebugLog.h"

#include "tests/controls/WindowTestSupport.h"
#include "tests/framework/AnsweringFileDialogs.h"
#include "tests/framework/WindowPixels.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Element = TAMGUIObjectBrowser_ObjectListElement_Abstract;
using SlotRow = TAMGUIObjectBrowser_SlotListElementManagerGlyph;

const char* const LogFileName = "object-browser-test.log";

// The example model, compiled once for the whole program in a copy of examples/ that is the current folder.
void LoadExampleModel()
{
    static bool Loaded = false;
    if (Loaded)
        return;
    Loaded = true;
    char Temp[MAX_PATH];
    GetTempPathA(MAX_PATH, Temp);
    const std::string Folder = std::string(Temp) + "tamgui_browser_" + std::to_string(GetCurrentProcessId()) + "\\";
    // Process numbers repeat from one run of the tests to the next: what an earlier run left goes first.
    RemoveFolder(Folder);
    CreateDirectoryA(Folder.c_str(), nullptr);
    const char* Root = std::getenv("WORKBENCH_SOURCE_DIR");
    const std::string Examples = std::string(Root ? Root : "..") + "\\examples\\";
    WIN32_FIND_DATAA Found;
    HANDLE Search = FindFirstFileA((Examples + "*").c_str(), &Found);
    ASSERT_NE(Search, INVALID_HANDLE_VALUE) << Examples;
    do
        if (not(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            CopyFileA((Examples + Found.cFileName).c_str(), (Folder + Found.cFileName).c_str(), FALSE);
    while (FindNextFileA(Search, &Found));
    FindClose(Search);
    SetCurrentDirectoryA(Folder.c_str());
    // The questions and error boxes answered unattended are written here.
    HVOpenDebugLogFile(LogFileName);
    TAMLoadUnitsDatabase();
    TAMInitRuntimeLibrary();
    TAMRegisterUserOptionHooks();
    TAMReportStageCallback(3);
    TAMProgram& Program = TAMGetProgram();
    Program.SetProgramListFile("tamgui.gam");
    Program.CompileProgram();
    Program.ExecuteAction("InitializeGUI");
}

class ObjectBrowserTest : public WindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        WindowTest::SetUp();
        LoadExampleModel();
        HVFSetUnattendedMode(true);
        TAMUserLevel = 0;
        TAMGetProgramServices().ProcessCommandsFromFile(HVFileName("Library.nam"), false);
        Manager = new TAMGUI_ViewManagerGlyph;
        ViewType = std::make_unique<TAMGUI_ObjectBrowserViewType>();
        View = static_cast<TAMGUI_ObjectBrowserViewGlyph*>(ViewType->CreateViewGlyph(Manager));
        // As the view manager does: the view is built before it is shown.
        View->EnsureInitialized();
        OpenWindow(View, HVFRectangle(0, 0, 900, 700));
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        delete Manager;
        ViewType.reset();
        HVFSetUnattendedMode(false);
    }

    ListGlyph& Tree() { return *View->GetObjectTree(); }

    // The top-level element of the object of that class.
    Element* TopElement(const char* ClassName)
    {
        for (HVFListGlyphElement* E = Tree().GetFirstElement(); E; E = E->GetNextSibling())
        {
            auto* Object = dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Object*>(E);
            if (Object and Object->GetObject().GetClassInfo()->GetName().Compare(ClassName, true) == 0)
                return Object;
        }
        return nullptr;
    }
    static SlotClassMemberInfo* SlotOf(const TAMObjectHandle& Object, const char* Name)
    {
        return Object.GetSlotMember(Name);
    }
    static const TAMObjectHandle& ObjectOf(Element* E)
    {
        return dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Object&>(*E).GetObject();
    }
    // The child element of an object element for its slot of that name, created on demand.
    Element* ChildFor(Element* Parent, const char* SlotName)
    {
        Parent->EnsureChildrenCreated();
        return Parent->FindChildForSlot(SlotOf(ObjectOf(Parent), SlotName));
    }
    // Focuses the element as a click would, and lets the pane follow.
    void Focus(Element* E)
    {
        View->RevealElement(E);
        PumpMessages();
    }
    std::vector<SlotRow*> Rows()
    {
        std::vector<SlotRow*> Found;
        auto* Pane = dynamic_cast<TAMGUIObjectBrowser_ObjectMemberListManagerGlyph*>(View->GetPaneContent());
        if (Pane)
            for (Glyph* G = Pane->GetRowColumn()->GetFirstChild(); G; G = G->GetNextSibling())
                if (auto* Row = dynamic_cast<SlotRow*>(G))
                    Found.push_back(Row);
        return Found;
    }
    SlotRow* Row(const char* SlotName)
    {
        for (SlotRow* R : Rows())
            if (R->GetSlot()->GetName().Compare(SlotName, true) == 0)
                return R;
        return nullptr;
    }
    // Replaces the text of the focused field as the user would: select all, type, and nothing else.
    void TypeText(const std::string& Text)
    {
        PostKey('A', 0, HeldKeys{false, true, false});
        for (char C : Text)
            PostKey(static_cast<UINT>(VkKeyScanA(C) & 0xFF), static_cast<unsigned char>(C));
    }
    void TypeIntoRow(const char* SlotName, const std::string& Text, int Component = 0)
    {
        SlotRow* R = Row(SlotName);
        ASSERT_NE(R, nullptr) << SlotName;
        R->FocusComponent(Component);
        TypeText(Text);
    }
    HVString FieldText(const char* SlotName, int Component = 0)
    {
        SlotRow* R = Row(SlotName);
        if (not R)
            return "(no row)";
        Glyph* Control = Component == 0 ? R->GetValueEditor()->GetControlGlyph()
                                        : R->GetFunctionEditor()->GetControlGlyph();
        auto* Field = dynamic_cast<TextEditGlyph*>(Control);
        return Field ? Field->GetText() : HVString("(not a text)");
    }
    // What the view manager would run at the next idle step.
    void RunDeferredRefresh()
    {
        View->Refresh();
        PumpMessages();
    }
    // The log so far, read once closed; it is opened afresh for what follows.
    static std::string ReadLog()
    {
        HVCloseDebugLogFile();
        const std::string Log = ReadFile(LogFileName);
        HVOpenDebugLogFile(LogFileName);
        return Log;
    }
    HVString SlotText(const TAMObjectHandle& Object, const char* SlotName)
    {
        SlotClassMemberInfo* Slot = SlotOf(Object, SlotName);
        return Object.HasSlotSourceCode(Slot) ? Object.GetSlotSourceCode(Slot) : HVString("(no text)");
    }

    TAMGUI_ViewManagerGlyph* Manager = nullptr;
    std::unique_ptr<TAMGUI_ObjectBrowserViewType> ViewType;
    TAMGUI_ObjectBrowserViewGlyph* View = nullptr;
};

TEST_F(ObjectBrowserTest, TheTreeHoldsTheRootObjectsTheirObjectSlotsAndTheirLists)
{
    EXPECT_EQ(View->Cust_GetTitle(), "Standard View");
    Element* Facility = TopElement("InstallationObject");
    Element* Library = TopElement("LibraryObject");
    Element* Worksheet = TopElement("WorksheetObject");
    ASSERT_NE(Facility, nullptr);
    ASSERT_NE(Library, nullptr);
    ASSERT_NE(Worksheet, nullptr);
    EXPECT_TRUE(Facility->HasChildren());

    // An object slot shows its label over the object's name; an object list its label.
    Element* MainStack = ChildFor(Facility, "MainStack");
    ASSERT_NE(MainStack, nullptr);
    EXPECT_EQ(MainStack->GetText(), SlotOf(ObjectOf(Facility), "MainStack")->GetLabel());
    EXPECT_EQ(MainStack->GetSecondText(), ObjectOf(MainStack).GetName());
    Element* Units = ChildFor(Facility, "EmissionUnits");
    ASSERT_NE(Units, nullptr);
    EXPECT_EQ(Units->GetPaneTitle(), "Objects in list " + Units->GetText());

    // The list's children are its objects, in order, and the pane shows one row per object.
    std::unique_ptr<TAMClassListIterator> List(
        ObjectOf(Facility).GetObjectListSlotValue(SlotOf(ObjectOf(Facility), "EmissionUnits")));
    ASSERT_NE(List, nullptr);
    Units->EnsureChildrenCreated();
    int Count = 0;
    HVFListGlyphElement* Child = Units->GetFirstChild();
    for (; List->IsValid(); ++Count, Child = Child->GetNextSibling())
    {
        ASSERT_NE(Child, nullptr);
        EXPECT_EQ(ObjectOf(static_cast<Element*>(Child)).GetInstanceVMT(), List->GetNext());
    }
    EXPECT_EQ(Child, nullptr);
    ASSERT_GT(Count, 0);
    Focus(Units);
    auto* Pane = dynamic_cast<TAMGUIObjectBrowser_ObjectMemberListManagerGlyph*>(View->GetPaneContent());
    ASSERT_NE(Pane, nullptr);
    EXPECT_EQ(Pane->GetRowColumn()->CountNumberOfChildren(), Count);
    EXPECT_EQ(View->GetPaneTitle(), Units->GetPaneTitle());

    // An object in the list leads on to its own slots.
    auto* Unit = static_cast<Element*>(Units->GetFirstChild());
    Focus(Unit);
    EXPECT_EQ(View->GetPaneTitle(), "Properties of object " + ObjectOf(Unit).GetName());
    EXPECT_FALSE(Rows().empty());
}

// The example's classes name their icons, which the program carries: the tree shows each object with its class's
// icon, not the default bitmap.
TEST_F(ObjectBrowserTest, TheExamplesObjectsShowTheirClassesIconsInTheTree)
{
    int Named = 0;
    for (TAMClassInfoIterator Classes(TAMGetProgram().GetTopLevelBaseClass(), false); Classes.IsValid();)
    {
        TAMClassInfo* Class = Classes.GetNext();
        if (Class->Icon.IsNull())
            continue;
        ++Named;
        bool Found = false;
        HVRBitmap::TryLoad(Class->Icon, Found);
        EXPECT_TRUE(Found) << Class->Icon.GetChars();
    }
    EXPECT_GE(Named, 20);

    // An emission unit in its list, besides the top-level objects.
    Element* Units = ChildFor(TopElement("InstallationObject"), "EmissionUnits");
    ASSERT_NE(Units, nullptr);
    Units->EnsureChildrenCreated();
    Tree().OpenAncestors(static_cast<Element*>(Units->GetFirstChild()));
    PumpMessages();
    std::vector<Element*> Shown;
    for (HVFListGlyphElement* E = Tree().GetFirstElement(); E; E = E->GetNextSibling())
        Shown.push_back(static_cast<Element*>(E));
    Shown.push_back(static_cast<Element*>(Units->GetFirstChild()));

    const WindowPixels Screen(*Window);
    const WindowPixels Default(HVRBitmap("TAMGUI_DefaultBitmap"));
    for (Element* E : Shown)
    {
        HVFRectangle Row = Tree().GetElementRectangle(E);
        ASSERT_GT(Row.Extent.X, 0) << E->GetText().GetChars();
        Row = Row.OffsetBy(Tree().GetBoundingBox().Origin);
        TAMClassInfo* Class = ObjectOf(E).GetClassInfo();
        EXPECT_TRUE(Screen.Contains(WindowPixels(TAMGUI_GetClassBitmap(Class)), Row)) << Class->Icon.GetChars();
        EXPECT_FALSE(Screen.Contains(Default, Row)) << Class->Icon.GetChars();
    }
}

// A help page the model writes as a report (the units dialog's help) goes to a folder of the program's own, which
// goes with it: nothing is left among the user's cases. Other reports still go there.
TEST_F(ObjectBrowserTest, AHelpPageTheModelWritesLeavesNoFileAmongTheCases)
{
    DeleteFileA("Tips on Using Units.yam");
    std::string Folder;
    {
        const TAMGUI_HelpReportFolder HelpReports;
        Folder = HelpReports.GetFolder().GetChars();
        ASSERT_FALSE(Folder.empty());
        TAMGetProgram().ExecuteAction("ShowHelp_TipsOnUsingUnits");
        EXPECT_NE(ReadFile(Folder + "\\Tips on Using Units.yam").find("Tips on Using Units"), std::string::npos);
    }
    EXPECT_FALSE(FileExists("Tips on Using Units.yam"));
    EXPECT_EQ(GetFileAttributesA(Folder.c_str()), INVALID_FILE_ATTRIBUTES);
    TAMGetProgram().ExecuteAction("ShowHelp_TipsOnUsingUnits");
    EXPECT_TRUE(FileExists("Tips on Using Units.yam"));
    DeleteFileA("Tips on Using Units.yam");
}

TEST_F(ObjectBrowserTest, HiddenSlotsAndSlotsAboveTheUserLevelGetNoRow)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Focus(Facility);
    const TAMObjectHandle Object = ObjectOf(Facility);
    int Expected = 0;
    int Hidden = 0;
    int AboveUser = 0;
    for (ClassMemberIterator Members(Object.GetClassInfo(), true, 0); Members.IsValid();)
    {
        auto* Slot = static_cast<SlotClassMemberInfo*>(Members.GetNext());
        Hidden += Slot->Hidden;
        AboveUser += Slot->UserLevel > 0;
        Expected += not Slot->Hidden and Slot->UserLevel == 0;
    }
    EXPECT_EQ(static_cast<int>(Rows().size()), Expected);
    EXPECT_GT(Hidden + AboveUser, 0) << "the facility has no slot that the browser leaves out";

    // An expert sees every slot but the hidden ones.
    TAMUserLevel = 2;
    RunDeferredRefresh();
    EXPECT_EQ(static_cast<int>(Rows().size()), Expected + AboveUser - 0);
    for (SlotRow* R : Rows())
        EXPECT_FALSE(R->GetSlot()->Hidden) << R->GetSlot()->GetName().GetChars();
}

TEST_F(ObjectBrowserTest, AValueTypedAndTabbedAwayReachesTheModelTheTreeAndTheSavedCase)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Focus(Facility);
    TypeIntoRow("Address", "12 Kiln Road");
    // Typing alone changes nothing in the model.
    EXPECT_NE(SlotText(ObjectOf(Facility), "Address"), "12 Kiln Road");
    EXPECT_NE(Manager->GetActiveControl(), nullptr);
    PostKey(VK_TAB, '\t');
    EXPECT_EQ(Manager->GetActiveControl(), nullptr);
    EXPECT_EQ(SlotText(ObjectOf(Facility), "Address"), "12 Kiln Road");
    EXPECT_TRUE(Manager->IsCaseChanged());

    RunDeferredRefresh();
    EXPECT_EQ(FieldText("Address"), "12 Kiln Road");
    const std::string Saved = "saved-address.nam";
    Manager->WriteCaseFile(HVFileName(Saved.c_str()));
    EXPECT_NE(ReadFile(Saved).find("12 Kiln Road"), std::string::npos);
}

TEST_F(ObjectBrowserTest, PressingIntoAnotherEditorCommitsTheFirstAndTheClickOnlyEndsTheEdit)
{
    TAMUserLevel = 1;
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Focus(Facility);
    TypeIntoRow("Address", "3 Mill Lane");
    SlotRow* Other = Row("PermitNumber");
    ASSERT_NE(Other, nullptr);
    Glyph* OtherField = Other->GetValueEditor()->GetControlGlyph();
    const HVFRectangle Box = OtherField->GetBoundingBox();
    PostClickAt(HVFPoint(Box.Origin.X + 4, Box.Origin.Y + Box.Extent.Y / 2));
    EXPECT_EQ(SlotText(ObjectOf(Facility), "Address"), "3 Mill Lane");
    EXPECT_EQ(Manager->GetActiveControl(), nullptr);
    EXPECT_TRUE(OtherField->HasFocus());
}

TEST_F(ObjectBrowserTest, EscapeDropsTheEditAndTheRebuildShowsTheModelsValue)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Focus(Facility);
    const HVString Before = FieldText("Address");
    TypeIntoRow("Address", "Nowhere");
    PostKey(VK_ESCAPE, 27);
    EXPECT_EQ(Manager->GetActiveControl(), nullptr);
    RunDeferredRefresh();
    EXPECT_EQ(FieldText("Address"), Before);
}

TEST_F(ObjectBrowserTest, APendingEditIsStoredBeforeARebuildACommandOrTheWindowCloses)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Focus(Facility);
    const TAMObjectHandle Object = ObjectOf(Facility);

    // Another change rebuilds the view while the edit is pending.
    TypeIntoRow("Address", "1 Rebuild Street");
    RunDeferredRefresh();
    EXPECT_EQ(SlotText(Object, "Address"), "1 Rebuild Street");
    EXPECT_EQ(FieldText("Address"), "1 Rebuild Street");

    // A menu command: Save.
    TypeIntoRow("Address", "2 Command Street");
    TAMGUI_SetCaseFileName(HVFileName("command-save.nam"));
    TAMGUI_SaveCommandMessage Save;
    Manager->Dispatch(Save);
    EXPECT_EQ(SlotText(Object, "Address"), "2 Command Street");
    EXPECT_NE(ReadFile("command-save.nam").find("2 Command Street"), std::string::npos);

    // Closing the window: the value is stored first, so the question "Save?" comes for it. Nobody answers the
    // question here, which cancels the closing.
    RunDeferredRefresh();
    Manager->WriteCaseFile(HVFileName("command-save.nam"));
    ASSERT_FALSE(Manager->IsCaseChanged());
    TypeIntoRow("Address", "3 Closing Street");
    class NobodyAnswers : public HVFApplicationServices
    {
    public:
        void RunModalMessageLoop() override { Asked = true; }
        bool Asked = false;
    } Loop;
    HVFApplicationServices* Previous = HVFInstallApplicationServices(&Loop);
    HVFCloseWindowCommandMessage Close;
    EXPECT_THROW(Manager->Dispatch(Close), HVCancelCurrentOperationException);
    HVFInstallApplicationServices(Previous);
    EXPECT_TRUE(Loop.Asked);
    EXPECT_EQ(SlotText(Object, "Address"), "3 Closing Street");
    EXPECT_TRUE(Manager->IsCaseChanged());
}

TEST_F(ObjectBrowserTest, LeavingForAnotherWindowKeepsTheEditPending)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Focus(Facility);
    TypeIntoRow("Address", "Elsewhere");
    HWND Other = CreateWindowA("STATIC", "other", WS_POPUP | WS_VISIBLE, 950, 0, 50, 50, nullptr, nullptr, nullptr,
                               nullptr);
    SetFocus(Other);
    PumpMessages();
    EXPECT_NE(Manager->GetActiveControl(), nullptr);
    EXPECT_NE(SlotText(ObjectOf(Facility), "Address"), "Elsewhere");
    DestroyWindow(Other);
    Manager->CommitActiveControl();
    EXPECT_EQ(SlotText(ObjectOf(Facility), "Address"), "Elsewhere");
}

TEST_F(ObjectBrowserTest, TheRebuildKeepsTheOpenBranchesTheFocusedRowAndItsEditor)
{
    TAMUserLevel = 1;
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Element* Units = ChildFor(Facility, "EmissionUnits");
    ASSERT_NE(Units, nullptr);
    Focus(Units);
    Focus(Facility);
    ASSERT_TRUE(Facility->IsOpen());
    View->SetDisplayMode(TAMGUI_ObjectBrowserViewGlyph::dmValuesAndFunctions);
    RunDeferredRefresh();
    ASSERT_NE(Row("PermitNumber"), nullptr);
    Row("PermitNumber")->FocusComponent(1);
    RunDeferredRefresh();

    Element* Rebuilt = TopElement("InstallationObject");
    ASSERT_NE(Rebuilt, nullptr);
    EXPECT_TRUE(Rebuilt->IsOpen());
    EXPECT_EQ(View->GetFocusedObjectElement(), Rebuilt);
    SlotRow* Focused = Row("PermitNumber");
    ASSERT_NE(Focused, nullptr);
    EXPECT_EQ(Focused->GetFocusComponent(), 1);
    EXPECT_TRUE(Focused->GetFunctionEditor()->GetControlGlyph()->HasFocus());
}

// A change made while the user works in the tree (an action, an option, a drop) leaves the keyboard in the tree:
// the keys typed next must not land in a slot's field.
TEST_F(ObjectBrowserTest, TheRebuildLeavesTheKeyboardFocusInTheTreeWhenTheTreeHadIt)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Focus(Facility);
    Tree().SetFocus();
    ASSERT_TRUE(Tree().HasFocus());
    RunDeferredRefresh();
    EXPECT_TRUE(Tree().HasFocus());
    for (SlotRow* R : Rows())
        EXPECT_FALSE(R->HasFocus()) << R->GetSlot()->GetName().GetChars();
    // A letter typed now stays out of every field.
    const HVString Name = FieldText("Name");
    PostKey('X', 'x');
    RunDeferredRefresh();
    EXPECT_EQ(FieldText("Name"), Name);
    EXPECT_EQ(Manager->GetActiveControl(), nullptr);
}

// The slot pane from the keyboard alone: Tab and Return in the tree go to the pane's first field, Shift+Tab to its
// last; Tab from the last field and Shift+Tab from the first come back to the tree, storing the value typed.
TEST_F(ObjectBrowserTest, TabAndReturnMoveBetweenTheTreeAndTheFieldsOfTheSlotPane)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Focus(Facility);
    Tree().SetFocus();
    auto* Pane = dynamic_cast<TAMGUIObjectBrowser_ObjectMemberListManagerGlyph*>(View->GetPaneContent());
    ASSERT_NE(Pane, nullptr);
    Glyph* Name = Row("Name")->GetValueEditor()->GetControlGlyph();
    ASSERT_EQ(Pane->GetFirstControl(), Name);

    PostKey(VK_TAB, '\t');
    EXPECT_TRUE(Name->HasFocus());
    EXPECT_FALSE(Tree().HasFocus());
    TypeText("Kiln Works");
    PostKey(VK_TAB, '\t', HeldKeys{true, false, false});
    EXPECT_TRUE(Tree().HasFocus());
    EXPECT_EQ(SlotText(ObjectOf(Facility), "Name"), "Kiln Works");
    RunDeferredRefresh();
    EXPECT_TRUE(Tree().HasFocus());

    Pane = dynamic_cast<TAMGUIObjectBrowser_ObjectMemberListManagerGlyph*>(View->GetPaneContent());
    ASSERT_NE(Pane, nullptr);
    PostKey(VK_TAB, '\t', HeldKeys{true, false, false});
    ControlGlyph* Last = Pane->GetLastControl();
    ASSERT_NE(Last, nullptr);
    EXPECT_TRUE(Last->HasFocus());
    PostKey(VK_TAB, '\t');
    EXPECT_TRUE(Tree().HasFocus());
    PostKey(VK_RETURN, '\r');
    EXPECT_TRUE(Row("Name")->GetValueEditor()->GetControlGlyph()->HasFocus());

    // Tab right after a move in the tree, before the pane has followed it, goes to the new element's fields.
    Tree().SetFocus();
    PostKey(VK_DOWN);
    PostKey(VK_TAB, '\t');
    EXPECT_EQ(View->GetPaneTitle(), static_cast<Element*>(Tree().GetFocusElement())->GetPaneTitle());
    ASSERT_FALSE(Rows().empty());
    EXPECT_TRUE(Rows().front()->HasFocus());
}

TEST_F(ObjectBrowserTest, TheDisplayModeChoosesTheEditorsAndOnlyItsToggleIsChecked)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Focus(Facility);
    struct Case
    {
        int Mode;
        bool Value;
        bool Function;
    };
    for (const Case& C : {Case{TAMGUI_ObjectBrowserViewGlyph::dmFunctions, false, true},
                          Case{TAMGUI_ObjectBrowserViewGlyph::dmValuesAndFunctions, true, true},
                          Case{TAMGUI_ObjectBrowserViewGlyph::dmValues, true, false}})
    {
        View->SetDisplayMode(C.Mode);
        RunDeferredRefresh();
        SlotRow* R = Row("Address");
        ASSERT_NE(R, nullptr);
        EXPECT_EQ(R->GetValueEditor() != nullptr, C.Value) << C.Mode;
        EXPECT_EQ(R->GetFunctionEditor() != nullptr, C.Function) << C.Mode;
        TAMGUI_ShowSlotValuesToggleCommandUpdateMessage Values;
        TAMGUI_ShowSlotFunctionsToggleCommandUpdateMessage Functions;
        TAMGUI_ShowSlotValuesAndFunctionsToggleCommandUpdateMessage Both;
        View->Dispatch(Values);
        View->Dispatch(Functions);
        View->Dispatch(Both);
        EXPECT_EQ(Values.Checked, C.Mode == 0);
        EXPECT_EQ(Functions.Checked, C.Mode == 1);
        EXPECT_EQ(Both.Checked, C.Mode == 2);
    }
}

TEST_F(ObjectBrowserTest, AFunctionTypedForASlotIsCompiledAsTheObjectsOwnDefinition)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    const TAMObjectHandle Object = ObjectOf(Facility);
    Focus(Facility);
    View->SetDisplayMode(TAMGUI_ObjectBrowserViewGlyph::dmFunctions);
    RunDeferredRefresh();
    SlotClassMemberInfo* Year = SlotOf(Object, "CostYear");
    // A slot at its class default shows the class's prototype, one holding a user value nothing.
    int Defaults = 0, UserValues = 0;
    for (SlotRow* R : Rows())
    {
        SlotClassMemberInfo* Slot = R->GetSlot();
        const HVString Shown = FieldText(Slot->GetName().GetChars(), 1);
        if (Object.IsSlotSetToUserValue(Slot))
        {
            ++UserValues;
            EXPECT_EQ(Shown, "") << Slot->GetName().GetChars();
        }
        else if (not Object.IsSlotSetToUserFunction(Slot))
        {
            ++Defaults;
            EXPECT_NE(Shown, "") << Slot->GetName().GetChars();
            EXPECT_EQ(Slot->GetPrototypeText().FindIndexOfFirstOccurence(Shown.GetChars()), 0) << Slot->GetName().GetChars();
            EXPECT_NE(Shown.GetLastChar(), '\n');
        }
    }
    EXPECT_GT(Defaults, 0);
    EXPECT_GT(UserValues, 0);
    TypeIntoRow("CostYear", "return 2019;", 1);
    PostKey(VK_TAB, '\t');
    EXPECT_TRUE(Object.IsSlotSetToUserFunction(Year));
    int32_t Value = 0;
    Object.GetSlotValue(Year, &Value);
    EXPECT_EQ(Value, 2019);

    // A text that does not compile is refused: the slot keeps its definition.
    RunDeferredRefresh();
    TypeIntoRow("CostYear", "return ;;", 1);
    PostKey(VK_TAB, '\t');
    EXPECT_EQ(Manager->GetActiveControl(), nullptr);
    Object.GetSlotValue(Year, &Value);
    EXPECT_EQ(Value, 2019);
}

TEST_F(ObjectBrowserTest, DisabledSlotsAndObjectsReachedThroughCalculationsShowDisabledEditors)
{
    // The control technologies' disabled slot, in the library's list.
    Element* Library = TopElement("LibraryObject");
    ASSERT_NE(Library, nullptr);
    Element* Technologies = ChildFor(Library, "ControlTechnologies");
    ASSERT_NE(Technologies, nullptr);
    Technologies->EnsureChildrenCreated();
    auto* Technology = static_cast<Element*>(Technologies->GetFirstChild());
    ASSERT_NE(Technology, nullptr);
    Focus(Technology);
    bool SawDisabled = false;
    for (SlotRow* R : Rows())
        if (R->GetSlot()->Disabled)
        {
            SawDisabled = true;
            EXPECT_FALSE(R->GetValueEditor()->GetControlGlyph()->IsEnabled()) << R->GetSlot()->GetName().GetChars();
        }
    EXPECT_TRUE(SawDisabled);
}

TEST_F(ObjectBrowserTest, ResettingAskesOnlyAboutAUserValueAndACriticalSlotIsNotReplacedUnattended)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    TAMObjectHandle Object = ObjectOf(Facility);
    SlotClassMemberInfo* Address = SlotOf(Object, "Address");
    Object.SetSlotFromText(Address, "9 Quarry Way", true);
    // A plain slot with a user value: the plain question, answered Yes.
    EXPECT_TRUE(TAMGUI_ConfirmResetValue(Object, Address));
    Focus(Facility);
    TAMGUI_ResetSlotToDefaultValueCommandMessage Reset;
    Row("Address")->FocusComponent(0);
    Row("Address")->Dispatch(Reset);
    EXPECT_TRUE(Reset.IsHandled());
    EXPECT_FALSE(Object.IsSlotSetToUserValue(Address));

    // The worksheet's scenario is critical: the warning preselects No, and the slot keeps its object.
    Element* Worksheet = TopElement("WorksheetObject");
    ASSERT_NE(Worksheet, nullptr);
    TAMObjectHandle Sheet = ObjectOf(Worksheet);
    SlotClassMemberInfo* Scenario = SlotOf(Sheet, "SingleControlScenario");
    ASSERT_TRUE(Scenario->Precious);
    ASSERT_TRUE(Sheet.IsSlotSetToUserValue(Scenario));
    EXPECT_FALSE(TAMGUI_ConfirmUndefine(Sheet, Scenario));
    Element* ScenarioElement = ChildFor(Worksheet, "SingleControlScenario");
    ASSERT_NE(ScenarioElement, nullptr);
    TAMGUI_SetSlotToUndefinedCommandMessage Undefine;
    ScenarioElement->HandleCommandMessage(Undefine, Tree());
    EXPECT_TRUE(Undefine.IsHandled());
    EXPECT_FALSE(Sheet.IsSlotSetToUndefined(Scenario));
    EXPECT_FALSE(Sheet.GetObjectSlotValue(Scenario).IsUndefined());
}

TEST_F(ObjectBrowserTest, DeletingAnObjectFromAListByTheDeleteKeyInTheTreeMovesTheFocusOn)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    const TAMObjectHandle Object = ObjectOf(Facility);
    SlotClassMemberInfo* UnitsSlot = SlotOf(Object, "EmissionUnits");
    ASSERT_TRUE(Object.IsSlotSetToUserValue(UnitsSlot));
    Element* Units = ChildFor(Facility, "EmissionUnits");
    ASSERT_NE(Units, nullptr);
    Units->EnsureChildrenCreated();
    auto* First = static_cast<Element*>(Units->GetFirstChild());
    ASSERT_NE(First, nullptr);
    InstanceVMT* Removed = ObjectOf(First).GetInstanceVMT();
    Focus(First);
    ASSERT_TRUE(First->CanDeleteObject());
    Tree().SetFocus();
    PostKey(VK_DELETE);
    std::unique_ptr<TAMClassListIterator> List(Object.GetObjectListSlotValue(UnitsSlot));
    while (List and List->IsValid())
        EXPECT_NE(List->GetNext(), Removed);
    EXPECT_NE(View->GetFocusedObjectElement(), nullptr);
    EXPECT_EQ(View->GetPaneTitle(), View->GetFocusedObjectElement()->GetPaneTitle());
}

TEST_F(ObjectBrowserTest, ConfirmationTextsNameTheSlotAndTheObject)
{
    Element* Worksheet = TopElement("WorksheetObject");
    ASSERT_NE(Worksheet, nullptr);
    const TAMObjectHandle Sheet = ObjectOf(Worksheet);
    SlotClassMemberInfo* Scenario = SlotOf(Sheet, "SingleControlScenario");
    // The log is read once closed, and opened afresh for the tests after this one.
    HVCloseDebugLogFile();
    HVOpenDebugLogFile(LogFileName);
    TAMGUI_ConfirmChangeValue(Sheet, Scenario);
    TAMGUI_ConfirmObjectDelete(Sheet);
    HVCloseDebugLogFile();
    const std::string Log = ReadFile(LogFileName);
    HVOpenDebugLogFile(LogFileName);
    EXPECT_NE(Log.find("WARNING: Are you sure you want to change the value of slot \"" +
                       std::string(Scenario->GetLabel().GetChars()) +
                       "\"?  This is a critical slot, and if its value is changed, the application may no longer "
                       "work correctly."),
              std::string::npos);
    EXPECT_NE(Log.find("Are you sure you want to delete object \"" + std::string(Sheet.GetName().GetChars()) + "\"?"),
              std::string::npos);
}

TEST_F(ObjectBrowserTest, ADroppedObjectGoesIntoACopyListAsACopyAndIntoALinkSlotAsItself)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    const TAMObjectHandle Object = ObjectOf(Facility);
    auto ListOf = [&](const char* SlotName) {
        std::vector<InstanceVMT*> Instances;
        std::unique_ptr<TAMClassListIterator> List(Object.GetObjectListSlotValue(SlotOf(Object, SlotName)));
        while (List and List->IsValid())
            Instances.push_back(List->GetNext());
        return Instances;
    };
    const std::vector<InstanceVMT*> UnitsBefore = ListOf("EmissionUnits");
    ASSERT_FALSE(UnitsBefore.empty());
    const TAMObjectHandle Unit(UnitsBefore.front());

    // The units list holds copies: the dropped unit stays where it is, a copy with a new id joins the list.
    Element* Units = ChildFor(Facility, "EmissionUnits");
    ASSERT_NE(Units, nullptr);
    TAMGUI_TAMObjectInstanceDragOperationMessage Query(Unit);
    Units->HandleDragOperationMessage(Query);
    EXPECT_TRUE(Query.IsHandled());
    TAMGUI_TAMObjectInstanceDragOperationMessage Drop(Unit);
    Drop.SetOperation(HVFDragOperationMessage::opDrop);
    Units->HandleDragOperationMessage(Drop);
    const std::vector<InstanceVMT*> UnitsAfter = ListOf("EmissionUnits");
    ASSERT_EQ(UnitsAfter.size(), UnitsBefore.size() + 1);
    EXPECT_EQ(UnitsAfter.front(), Unit.GetInstanceVMT());
    EXPECT_NE(TAMObjectHandle(UnitsAfter.back()).GetObjectID(), Unit.GetObjectID());
    EXPECT_EQ(TAMObjectHandle(UnitsAfter.back()).GetClassInfo(), Unit.GetClassInfo());

    // The main stack links: the stack itself becomes the slot's value. A unit does not fit there.
    const std::vector<InstanceVMT*> Stacks = ListOf("Stacks");
    ASSERT_FALSE(Stacks.empty());
    const TAMObjectHandle Stack(Stacks.back());
    Element* MainStack = ChildFor(Facility, "MainStack");
    ASSERT_NE(MainStack, nullptr);
    EXPECT_FALSE(MainStack->CanAcceptObject(Unit));
    ASSERT_TRUE(MainStack->CanAcceptObject(Stack));
    MainStack->AcceptObject(Stack);
    EXPECT_EQ(Object.GetObjectSlotValue(SlotOf(Object, "MainStack")).GetInstanceVMT(), Stack.GetInstanceVMT());
    // A top-level object takes nothing.
    EXPECT_FALSE(Facility->CanAcceptObject(Stack));
}

TEST_F(ObjectBrowserTest, WhatIsReachedThroughACalculatedSlotIsReadOnly)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Element* Pollutants = ChildFor(Facility, "Pollutants");
    ASSERT_NE(Pollutants, nullptr);
    EXPECT_TRUE(Pollutants->IsReadOnly());
    EXPECT_FALSE(Pollutants->CanAddObject());
    Pollutants->EnsureChildrenCreated();
    auto* Chemical = static_cast<Element*>(Pollutants->GetFirstChild());
    ASSERT_NE(Chemical, nullptr);
    EXPECT_TRUE(Chemical->IsReadOnly());
    EXPECT_FALSE(Chemical->CanDeleteObject());
    Focus(Chemical);
    ASSERT_FALSE(Rows().empty());
    for (SlotRow* R : Rows())
    {
        EXPECT_FALSE(R->GetValueEditor()->GetControlGlyph()->IsEnabled()) << R->GetSlot()->GetName().GetChars();
        TAMGUI_ResetSlotToDefaultValueCommandUpdateMessage Reset;
        R->Dispatch(Reset);
        EXPECT_FALSE(Reset.Enabled);
    }
}

// The text a value editor shows: its text field's, wherever the editor keeps it.
HVString ShownText(Glyph* Control)
{
    if (auto* Field = dynamic_cast<TextEditGlyph*>(Control))
        return Field->GetText();
    for (Glyph* Child = Control->GetFirstChild(); Child; Child = Child->GetNextSibling())
    {
        const HVString Text = ShownText(Child);
        if (Text != "(no field)")
            return Text;
    }
    return "(no field)";
}

TEST_F(ObjectBrowserTest, EachKindOfSlotIsEditedThroughItsEditorShownAgainAndSaved)
{
    TAMUserLevel = 1;
    struct Case
    {
        bool OnSchedule;   // else on the facility
        const char* Slot;
        const char* Typed;   // a text, or the letter that picks a drop-down's entry
        const char* Shown;
    };
    const Case Cases[] = {
        {false, "Address", "5 Lime Works Road", "5 Lime Works Road"},
        {false, "CostYear", "2019", "2019"},
        {false, "InterestRate", "8.5 \"percent\"", "8.5 \"percent\""},
        {false, "PermitExpirationDate", "June 30 2027", "June 30 2027"},
        {false, "AttainmentStatus", "E", "extreme nonattainment"},
        {true, "Continuous", "T", "True"},
        {true, "DailyStartTime", "8:15 AM", "8:15 AM"},
    };
    for (const Case& C : Cases)
    {
        Element* Facility = TopElement("InstallationObject");
        ASSERT_NE(Facility, nullptr);
        Element* Target = Facility;
        if (C.OnSchedule)
        {
            Element* Units = ChildFor(Facility, "EmissionUnits");
            ASSERT_NE(Units, nullptr);
            Units->EnsureChildrenCreated();
            Target = ChildFor(static_cast<Element*>(Units->GetFirstChild()), "Schedule");
            ASSERT_NE(Target, nullptr);
        }
        const TAMObjectHandle Object = ObjectOf(Target);
        Focus(Target);
        TypeIntoRow(C.Slot, C.Typed);
        EXPECT_NE(Manager->GetActiveControl(), nullptr) << C.Slot;
        PostKey(VK_TAB, '\t');
        EXPECT_EQ(Manager->GetActiveControl(), nullptr) << C.Slot;
        EXPECT_TRUE(Object.IsSlotSetToUserValue(SlotOf(Object, C.Slot))) << C.Slot;
        RunDeferredRefresh();
        ASSERT_NE(Row(C.Slot), nullptr) << C.Slot;
        EXPECT_EQ(ShownText(Row(C.Slot)->GetValueEditor()->GetControlGlyph()), C.Shown) << C.Slot;
        Manager->WriteCaseFile(HVFileName("every-kind.nam"));
        // The member's line in the saved case: its name in lower case, then the value.
        std::string Saved = ReadFile("every-kind.nam");
        std::transform(Saved.begin(), Saved.end(), Saved.begin(), [](char Ch) { return static_cast<char>(std::tolower(Ch)); });
        std::string Line = "{member " + std::string(SlotOf(Object, C.Slot)->GetName().GetChars()) + " ";
        std::transform(Line.begin(), Line.end(), Line.begin(), [](char Ch) { return static_cast<char>(std::tolower(Ch)); });
        const size_t At = Saved.find(Line);
        ASSERT_NE(At, std::string::npos) << C.Slot;
        std::string Shown = C.Shown;
        std::transform(Shown.begin(), Shown.end(), Shown.begin(), [](char Ch) { return static_cast<char>(std::tolower(Ch)); });
        EXPECT_NE(Saved.substr(At, Saved.find('\n', At) - At).find(Shown), std::string::npos)
            << C.Slot << ": " << Saved.substr(At, Saved.find('\n', At) - At);
    }
}

// A value is one line: Return commits it, in every kind of value editor. A text may still hold more lines, typed
// with Shift+Return; the source of a slot's function takes Return as a line break.
TEST_F(ObjectBrowserTest, ReturnCommitsAValueAndShiftReturnBreaksTheLineOfAText)
{
    TAMUserLevel = 1;
    struct Case
    {
        const char* Slot;
        const char* Typed;   // a text, or the letter that picks a drop-down's entry
        const char* Shown;
    };
    const Case Cases[] = {
        {"Name", "Kiln Works", "Kiln Works"},
        {"CostYear", "2019", "2019"},
        {"InterestRate", "8.5 \"percent\"", "8.5 \"percent\""},
        {"PermitExpirationDate", "June 30 2027", "June 30 2027"},
        {"AttainmentStatus", "E", "extreme nonattainment"},
    };
    for (const Case& C : Cases)
    {
        Element* Facility = TopElement("InstallationObject");
        ASSERT_NE(Facility, nullptr);
        const TAMObjectHandle Object = ObjectOf(Facility);
        Focus(Facility);
        TypeIntoRow(C.Slot, C.Typed);
        ASSERT_NE(Manager->GetActiveControl(), nullptr) << C.Slot;
        PostKey(VK_RETURN, '\r');
        EXPECT_EQ(Manager->GetActiveControl(), nullptr) << C.Slot;
        EXPECT_TRUE(Object.IsSlotSetToUserValue(SlotOf(Object, C.Slot))) << C.Slot;
        RunDeferredRefresh();
        ASSERT_NE(Row(C.Slot), nullptr) << C.Slot;
        EXPECT_EQ(ShownText(Row(C.Slot)->GetValueEditor()->GetControlGlyph()), C.Shown) << C.Slot;
    }

    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    const TAMObjectHandle Object = ObjectOf(Facility);
    Focus(Facility);
    TypeIntoRow("Address", "12 Kiln Road");
    PostKey(VK_RETURN, '\r', HeldKeys{true, false, false});
    for (char Ch : std::string("Unit 4"))
        PostKey(static_cast<UINT>(VkKeyScanA(Ch) & 0xFF), static_cast<unsigned char>(Ch));
    EXPECT_NE(Manager->GetActiveControl(), nullptr);
    PostKey(VK_TAB, '\t');
    EXPECT_EQ(SlotText(Object, "Address"), "12 Kiln Road\nUnit 4");

    View->SetDisplayMode(TAMGUI_ObjectBrowserViewGlyph::dmFunctions);
    RunDeferredRefresh();
    TypeIntoRow("CostYear", "return", 1);
    PostKey(VK_RETURN, '\r');
    for (char Ch : std::string("2021;"))
        PostKey(static_cast<UINT>(VkKeyScanA(Ch) & 0xFF), static_cast<unsigned char>(Ch));
    EXPECT_EQ(FieldText("CostYear", 1), "return\n2021;");
    PostKey(VK_TAB, '\t');
    int32_t Year = 0;
    Object.GetSlotValue(SlotOf(Object, "CostYear"), &Year);
    EXPECT_EQ(Year, 2021);
}

TEST_F(ObjectBrowserTest, ATextTheSlotsTypeCannotReadIsRefusedAndTheModelKeepsItsValue)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    const TAMObjectHandle Object = ObjectOf(Facility);
    Focus(Facility);
    const HVString Before = ShownText(Row("CostYear")->GetValueEditor()->GetControlGlyph());
    TypeIntoRow("CostYear", "next year");
    PostKey(VK_TAB, '\t');
    EXPECT_EQ(Manager->GetActiveControl(), nullptr);
    int32_t Year = 0;
    Object.GetSlotValue(SlotOf(Object, "CostYear"), &Year);
    EXPECT_EQ(HVString(std::to_string(Year).c_str()), Before);
    // The refused text stays in the field for the user to mend.
    EXPECT_EQ(ShownText(Row("CostYear")->GetValueEditor()->GetControlGlyph()), "next year");
}

// A unit typed without its quotes is refused, and the log tells what was typed into which slot of which object; it
// names no place in a source, which a typed value does not come from.
TEST_F(ObjectBrowserTest, AUnitTypedWithoutItsQuotesIsLoggedAsTheTextTypedIntoTheSlot)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    const TAMObjectHandle Object = ObjectOf(Facility);
    Focus(Facility);
    const std::string Before = ReadLog();
    TypeIntoRow("OperatingLaborRate", "20 dollar/hr");
    PostKey(VK_TAB, '\t');
    const std::string Log = ReadLog();
    const std::string Added = Log.compare(0, Before.size(), Before) == 0 ? Log.substr(Before.size()) : Log;
    EXPECT_NE(Added.find("Typed = '20 dollar/hr'"), std::string::npos) << Added;
    EXPECT_NE(Added.find("Slot = \"Operating labor\""), std::string::npos) << Added;
    EXPECT_NE(Added.find(Object.GetObjectID().GetText().GetChars()), std::string::npos) << Added;
    EXPECT_NE(Added.find("Error 107"), std::string::npos) << Added;
    EXPECT_EQ(Added.find("line 0, column 0"), std::string::npos) << Added;
    EXPECT_EQ(Added.find("Current declaration being compiled"), std::string::npos) << Added;
}

// The example model names an object the user has not named by its kind and its place in its list.
TEST_F(ObjectBrowserTest, ANewObjectInAListIsNamedByItsKindAndPlaceUntilTheUserNamesIt)
{
    Element* Facility = TopElement("InstallationObject");
    ASSERT_NE(Facility, nullptr);
    Element* Units = ChildFor(Facility, "EmissionUnits");
    ASSERT_NE(Units, nullptr);
    // A class dragged from the class browser becomes a new object of the list.
    TAMClassInfo* UnitClass = TAMGetProgram().FindClass("EmissionUnit");
    ASSERT_NE(UnitClass, nullptr);
    Units->AcceptObject(TAMObjectHandle(UnitClass->CreateInstance()));
    RunDeferredRefresh();
    Units = ChildFor(TopElement("InstallationObject"), "EmissionUnits");
    Units->EnsureChildrenCreated();
    HVFListGlyphElement* Last = Units->GetFirstChild();
    while (Last and Last->GetNextSibling())
        Last = Last->GetNextSibling();
    auto* Added = static_cast<Element*>(Last);
    ASSERT_NE(Added, nullptr);
    EXPECT_EQ(Added->GetText(), "Emission unit 4");

    const TAMObjectHandle NewUnit = ObjectOf(Added);
    Focus(Added);
    EXPECT_EQ(View->GetPaneTitle(), "Properties of object Emission unit 4");
    TypeIntoRow("Name", "Spray booth");
    PostKey(VK_TAB, '\t');
    EXPECT_EQ(NewUnit.GetName(), "Spray booth");
    // The view asks for each name once per rebuild: the next rebuild shows the new one in the tree and the pane.
    RunDeferredRefresh();
    auto* Renamed = static_cast<Element*>(View->GetObjectTree()->GetFocusElement());
    ASSERT_NE(Renamed, nullptr);
    EXPECT_EQ(Renamed->GetText(), "Spray booth");
    EXPECT_EQ(View->GetPaneTitle(), "Properties of object Spray booth");
}

// The objects of a list slot, in order.
std::vector<TAMObjectHandle> ListedObjects(const TAMObjectHandle& Owner, const char* SlotName)
{
    std::vector<TAMObjectHandle> Objects;
    std::unique_ptr<TAMClassListIterator> List(Owner.GetObjectListSlotValue(Owner.GetSlotMember(SlotName)));
    for (List->Restart(); List->IsValid();)
        Objects.emplace_back(List->GetNext());
    return Objects;
}

// Adds the object to, or removes it from, a list slot as the object tree does.
void ChangeList(const TAMObjectHandle& Owner, const char* SlotName, const TAMObjectHandle& Object, bool Add)
{
    SlotClassMemberInfo* Slot = Owner.GetSlotMember(SlotName);
    {
        std::unique_ptr<TAMClassListIterator> List(Owner.GetObjectListSlotValue(Slot));
        TAMObjectBackingTAMObjectClass Value{Object};
        TAMPush<BackingTAMObjectClass*>(&Value);
        if (Add)
            List->Add();
        else
            List->Delete();
    }
    TAMObjectHandle(Owner).InvalidateSlotDependants(Slot);
}

TAMObjectHandle NewObject(const char* ClassName)
{
    return TAMObjectHandle(TAMGetProgram().FindClass(ClassName)->CreateInstance());
}

// A list is numbered once and its names kept until it changes: every change shows in the next names asked,
// whichever object is asked first, and an object that stands in two lists is named by the first.
TEST_F(ObjectBrowserTest, DefaultNamesFollowTheirPlacesAsTheirListsChange)
{
    const TAMObjectHandle Facility = ObjectOf(TopElement("InstallationObject"));
    const size_t Sample = ListedObjects(Facility, "EmissionUnits").size();
    std::vector<TAMObjectHandle> Units;
    for (int Index = 0; Index < 3; ++Index)
    {
        Units.push_back(NewObject("EmissionUnit"));
        ChangeList(Facility, "EmissionUnits", Units.back(), true);
    }
    const auto UnitName = [&](size_t Place) { return "Emission unit " + std::to_string(Sample + Place); };
    EXPECT_EQ(Units[2].GetName(), UnitName(3).c_str());
    EXPECT_EQ(Units[0].GetName(), UnitName(1).c_str());
    EXPECT_EQ(Units[1].GetName(), UnitName(2).c_str());

    ChangeList(Facility, "EmissionUnits", Units[0], false);
    EXPECT_EQ(Units[2].GetName(), UnitName(2).c_str());
    EXPECT_EQ(Units[1].GetName(), UnitName(1).c_str());
    // In no list: the workbench's own name, of the class and the id.
    EXPECT_EQ(Units[0].GetName().FindIndexOfFirstOccurence("Emission Unit "), 0);
    ChangeList(Facility, "EmissionUnits", Units[0], true);
    EXPECT_EQ(Units[0].GetName(), UnitName(3).c_str());

    // Records are numbered unit by unit; a change to one unit's records or to the units renumbers them.
    std::vector<TAMObjectHandle> Records;
    for (const TAMObjectHandle& Unit : {Units[1], Units[1], Units[2]})
    {
        Records.push_back(NewObject("EmissionRecord"));
        ChangeList(Unit, "Emissions", Records.back(), true);
    }
    EXPECT_EQ(Records[1].GetName(), "Emission record 2");
    EXPECT_EQ(Records[2].GetName(), "Emission record 1");
    ChangeList(Units[1], "Emissions", Records[0], false);
    EXPECT_EQ(Records[1].GetName(), "Emission record 1");
    ChangeList(Units[2], "Emissions", Records[0], true);
    EXPECT_EQ(Records[0].GetName(), "Emission record 2");
    ChangeList(Facility, "EmissionUnits", Units[2], false);
    EXPECT_EQ(Records[0].GetName().FindIndexOfFirstOccurence("Emission Record "), 0);
    EXPECT_EQ(Records[1].GetName(), "Emission record 1");

    // A chemical in both lists of the library is numbered in the user-defined list, which comes first.
    const TAMObjectHandle Library = ObjectOf(TopElement("LibraryObject"));
    const TAMObjectHandle ChemicalLibrary = Library.GetObjectSlotValue(Library.GetSlotMember("ChemicalLibrary"));
    const TAMObjectHandle Chemical = NewObject("ChemicalObject");
    ChangeList(ChemicalLibrary, "DRO_ChemicalList", Chemical, true);
    const std::string InDROList =
        "Chemical " + std::to_string(ListedObjects(ChemicalLibrary, "DRO_ChemicalList").size());
    EXPECT_EQ(Chemical.GetName(), InDROList.c_str());
    ChangeList(ChemicalLibrary, "User_ChemicalList", Chemical, true);
    const std::string InUserList =
        "User chemical " + std::to_string(ListedObjects(ChemicalLibrary, "User_ChemicalList").size());
    EXPECT_EQ(Chemical.GetName(), InUserList.c_str());
    ChangeList(ChemicalLibrary, "User_ChemicalList", Chemical, false);
    EXPECT_EQ(Chemical.GetName(), InDROList.c_str());
}

// ---- The object commands: export, import, copy, cut, paste, sort, detailed information ---------------------------

// The user of a modal dialog: takes the preselected choice with OK. The dialog ends through the application.
class AnswersOK : public HVFApplicationServices
{
public:
    AnswersOK() { Previous = HVFInstallApplicationServices(this); }
    ~AnswersOK() override { HVFInstallApplicationServices(Previous); }

    void RunModalMessageLoop() override
    {
        for (HVReadOnlyIterator<HVFWindow*> W = HVFGetWindowIterator(); W.IsValid(); W.Advance())
            if (auto* Dialog = dynamic_cast<HVFStandardDialogBox*>(HVFDialogBox::GetDialogOfWindow(*W)))
            {
                Titles.push_back(Dialog->GetTitle().GetChars());
                Dialog->PerformOK();
                return;
            }
    }
    void ExitMessageLoop() override {}

    std::vector<std::string> Titles;

private:
    HVFApplication Application;
    HVFApplicationServices* Previous;
};

class ObjectCommandsTest : public ObjectBrowserTest
{
protected:
    // Whether the focused view enables the command of the update message.
    template <class Update>
    bool Enabled()
    {
        Update Message;
        View->Dispatch(Message);
        return Message.IsHandled() and Message.Enabled;
    }
    // Focuses the element in the tree, which then receives the commands.
    void FocusInTree(Element* E)
    {
        Focus(E);
        Tree().SetFocus();
    }
    static std::vector<InstanceVMT*> ListOf(const TAMObjectHandle& Owner, const char* SlotName)
    {
        std::vector<InstanceVMT*> Instances;
        std::unique_ptr<TAMClassListIterator> List(Owner.GetObjectListSlotValue(SlotOf(Owner, SlotName)));
        while (List and List->IsValid())
            Instances.push_back(List->GetNext());
        return Instances;
    }
    std::vector<std::string> NamesIn(const TAMObjectHandle& Owner, const char* SlotName)
    {
        std::vector<std::string> Names;
        for (InstanceVMT* Instance : ListOf(Owner, SlotName))
            Names.push_back(TAMObjectHandle(Instance).GetName().GetChars());
        return Names;
    }
    Element* FirstIn(Element* List)
    {
        List->EnsureChildrenCreated();
        return static_cast<Element*>(List->GetFirstChild());
    }
    TAMObjectHandle Facility()
    {
        Element* Top = TopElement("InstallationObject");
        return Top ? ObjectOf(Top) : TAMObjectHandle();
    }
};

TEST_F(ObjectCommandsTest, AnObjectExportedThroughTheTreeIsImportedAsANewObjectWhereItFits)
{
    Element* Top = TopElement("InstallationObject");
    ASSERT_NE(Top, nullptr);
    const TAMObjectHandle Object = ObjectOf(Top);
    char Folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, Folder);
    const std::string File = std::string(Folder) + "\\exported-unit.zam";
    AnsweringFileDialogs User(File);

    // A top-level object is no export source; an object in a list is, and takes nothing in.
    FocusInTree(Top);
    EXPECT_FALSE(Enabled<TAMGUI_ExportObjectCommandUpdateMessage>());
    EXPECT_FALSE(Enabled<TAMGUI_ImportObjectCommandUpdateMessage>());
    Element* Unit = FirstIn(ChildFor(Top, "EmissionUnits"));
    ASSERT_NE(Unit, nullptr);
    const TAMObjectHandle Exported = ObjectOf(Unit);
    FocusInTree(Unit);
    ASSERT_TRUE(Enabled<TAMGUI_ExportObjectCommandUpdateMessage>());
    EXPECT_FALSE(Enabled<TAMGUI_ImportObjectCommandUpdateMessage>());
    TAMGUI_ExportObjectCommandMessage Export;
    View->Dispatch(Export);
    EXPECT_TRUE(Export.IsHandled());
    const HVString Data = TAMGUI_WriteObjectExportData(Exported);
    EXPECT_EQ(ReadFile(File), std::string(Data.GetChars(), static_cast<size_t>(Data.GetLength())));
    EXPECT_FALSE(Manager->IsCaseChanged());

    // Imported into the units list: a new unit with the same name joins it, and the case has changed.
    const std::vector<InstanceVMT*> Before = ListOf(Object, "EmissionUnits");
    FocusInTree(ChildFor(Top, "EmissionUnits"));
    ASSERT_TRUE(Enabled<TAMGUI_ImportObjectCommandUpdateMessage>());
    TAMGUI_ImportObjectCommandMessage Import;
    View->Dispatch(Import);
    EXPECT_TRUE(Import.IsHandled());
    const std::vector<InstanceVMT*> After = ListOf(Object, "EmissionUnits");
    ASSERT_EQ(After.size(), Before.size() + 1);
    const TAMObjectHandle Imported(After.back());
    EXPECT_NE(Imported.GetObjectID(), Exported.GetObjectID());
    EXPECT_EQ(Imported.GetName(), Exported.GetName());
    EXPECT_TRUE(Manager->IsCaseChanged());
    RunDeferredRefresh();

    // A unit does not fit the main stack: the slot keeps its stack, and the user is told why.
    Top = TopElement("InstallationObject");
    ASSERT_NE(Top, nullptr);
    SlotClassMemberInfo* MainStackSlot = SlotOf(Object, "MainStack");
    const TAMObjectHandle Stack = Object.GetObjectSlotValue(MainStackSlot);
    ReadLog();
    FocusInTree(ChildFor(Top, "MainStack"));
    ASSERT_TRUE(Enabled<TAMGUI_ImportObjectCommandUpdateMessage>());
    TAMGUI_ImportObjectCommandMessage Refused;
    View->Dispatch(Refused);
    EXPECT_TRUE(Refused.IsHandled());
    EXPECT_EQ(Object.GetObjectSlotValue(MainStackSlot).GetInstanceVMT(), Stack.GetInstanceVMT());
    const std::string Log = ReadLog();
    EXPECT_NE(Log.find("Slot Cannot Accept Object"), std::string::npos) << Log;
    EXPECT_NE(Log.find("The selected slot cannot accept " + std::string(Exported.GetClassInfo()->GetLabel().GetChars()) +
                       " objects."),
              std::string::npos);
}

TEST_F(ObjectCommandsTest, CopyCutAndPasteCarryObjectsThroughTheObjectClipboardIntoListsTheyFit)
{
    Element* Top = TopElement("InstallationObject");
    ASSERT_NE(Top, nullptr);
    const TAMObjectHandle Object = ObjectOf(Top);
    Element* Stack = FirstIn(ChildFor(Top, "Stacks"));
    ASSERT_NE(Stack, nullptr);
    const TAMObjectHandle Copied = ObjectOf(Stack);
    FocusInTree(Stack);
    ASSERT_TRUE(Enabled<HVFCopyCommandUpdateMessage>());
    HVFCopyCommandMessage Copy;
    View->Dispatch(Copy);
    EXPECT_TRUE(Copy.IsHandled());
    EXPECT_TRUE(TAMGUI_GetClipboardObjectType().IsTypeOf(ClassTAMType(Copied.GetClassInfo())));
    EXPECT_FALSE(Manager->IsCaseChanged());

    // A stack fits the stacks list, not the units list nor the top-level object.
    FocusInTree(ChildFor(Top, "EmissionUnits"));
    EXPECT_FALSE(Enabled<HVFPasteCommandUpdateMessage>());
    FocusInTree(Top);
    EXPECT_FALSE(Enabled<HVFPasteCommandUpdateMessage>());

    // Pasted through the stacks' folder row: a new stack like the copied one.
    const std::vector<InstanceVMT*> Before = ListOf(Object, "Stacks");
    ASSERT_NE(Row("Stacks"), nullptr);
    HVFPasteCommandUpdateMessage PasteUpdate;
    Row("Stacks")->Dispatch(PasteUpdate);
    EXPECT_TRUE(PasteUpdate.Enabled);
    HVFPasteCommandMessage Paste;
    Row("Stacks")->Dispatch(Paste);
    EXPECT_TRUE(Paste.IsHandled());
    const std::vector<InstanceVMT*> After = ListOf(Object, "Stacks");
    ASSERT_EQ(After.size(), Before.size() + 1);
    EXPECT_NE(TAMObjectHandle(After.back()).GetObjectID(), Copied.GetObjectID());
    EXPECT_EQ(TAMObjectHandle(After.back()).GetName(), Copied.GetName());
    EXPECT_TRUE(Manager->IsCaseChanged());
    RunDeferredRefresh();

    // Cut: the unit goes onto the clipboard and out of its list.
    Top = TopElement("InstallationObject");
    ASSERT_NE(Top, nullptr);
    Element* Unit = FirstIn(ChildFor(Top, "EmissionUnits"));
    ASSERT_NE(Unit, nullptr);
    InstanceVMT* Cut = ObjectOf(Unit).GetInstanceVMT();
    TAMClassInfo* UnitClass = ObjectOf(Unit).GetClassInfo();
    FocusInTree(Unit);
    ASSERT_TRUE(Enabled<HVFCutCommandUpdateMessage>());
    HVFCutCommandMessage CutCommand;
    View->Dispatch(CutCommand);
    EXPECT_TRUE(CutCommand.IsHandled());
    const std::vector<InstanceVMT*> Units = ListOf(Object, "EmissionUnits");
    EXPECT_EQ(std::find(Units.begin(), Units.end(), Cut), Units.end());
    EXPECT_TRUE(TAMGUI_GetClipboardObjectType().IsTypeOf(ClassTAMType(UnitClass)));
}

TEST_F(ObjectCommandsTest, SortObjectsOrdersAListSlotByTheSlotTheUserChooses)
{
    Element* Top = TopElement("InstallationObject");
    ASSERT_NE(Top, nullptr);
    const TAMObjectHandle Object = ObjectOf(Top);
    // A list reached through a calculation stays as it is.
    FocusInTree(ChildFor(Top, "Pollutants"));
    EXPECT_FALSE(Enabled<TAMGUI_SortObjectsCommandUpdateMessage>());

    const std::vector<std::string> Before = NamesIn(Object, "EmissionUnits");
    std::vector<std::string> Expected = Before;
    std::sort(Expected.begin(), Expected.end());
    ASSERT_NE(Before, Expected);
    FocusInTree(ChildFor(Top, "EmissionUnits"));
    ASSERT_TRUE(Enabled<TAMGUI_SortObjectsCommandUpdateMessage>());
    AnswersOK User;
    TAMGUI_SortObjectsCommandMessage Sort;
    View->Dispatch(Sort);
    EXPECT_TRUE(Sort.IsHandled());
    // The name is the units' first orderable slot, and so the one preselected.
    EXPECT_EQ(User.Titles, std::vector<std::string>{"Select the slot to sort objects by"});
    EXPECT_EQ(NamesIn(Object, "EmissionUnits"), Expected);
    EXPECT_TRUE(Manager->IsCaseChanged());
}

// Edit / Add on a list: the new object is the one the tree shows selected after the rebuild, with its slots in the
// pane, and the keyboard stays in the tree.
TEST_F(ObjectCommandsTest, AnObjectAddedToAListIsSelectedInTheTree)
{
    Element* Top = TopElement("InstallationObject");
    ASSERT_NE(Top, nullptr);
    FocusInTree(ChildFor(Top, "EmissionUnits"));
    ASSERT_TRUE(Enabled<TAMGUI_AddCommandUpdateMessage>());
    const size_t Before = ListOf(Facility(), "EmissionUnits").size();
    AnswersOK User;
    TAMGUI_AddCommandMessage Add;
    View->Dispatch(Add);
    EXPECT_EQ(User.Titles, std::vector<std::string>{"Select type of object to create"});
    const std::vector<InstanceVMT*> After = ListOf(Facility(), "EmissionUnits");
    ASSERT_EQ(After.size(), Before + 1);
    RunDeferredRefresh();
    Element* Focused = View->GetFocusedObjectElement();
    ASSERT_NE(Focused, nullptr);
    EXPECT_TRUE(Focused->IsForObject(After.back()));
    EXPECT_TRUE(Focused->IsSelected());
    EXPECT_EQ(View->GetPaneTitle(), "Properties of object " + TAMObjectHandle(After.back()).GetName());
    EXPECT_TRUE(Tree().HasFocus());
}

TEST_F(ObjectCommandsTest, ShowDetailedInformationOpensTheSlotDetailView)
{
    Element* Top = TopElement("InstallationObject");
    ASSERT_NE(Top, nullptr);
    Focus(Top);
    SlotRow* Address = Row("Address");
    ASSERT_NE(Address, nullptr);
    TAMGUI_ShowDetailedInformationCommandUpdateMessage Update;
    Address->Dispatch(Update);
    EXPECT_TRUE(Update.IsHandled() and Update.Enabled);

    // The views go into the workspace, which this test makes as the application would, without a main window.
    HVApplicationConfigurationRegistryStage(0);
    HVF_PLUGIN_WorkspacePlugin Workspace;
    Workspace.PerformStage(0);
    HVF_PLUGIN_WorkspacePlugin::GetWorkspaceGlyph()->EnsureInitialized();
    TAMGUI_ShowDetailedInformationCommandMessage Show;
    Address->Dispatch(Show);
    EXPECT_TRUE(Show.IsHandled());
    TAMGUI_DetailedClassMemberViewGlyph* Detail = nullptr;
    for (HVReadOnlyIterator<TAMGUI_ViewGlyph*> V = Manager->GetViewIterator(); V.IsValid(); V.Advance())
        if (auto* Found = dynamic_cast<TAMGUI_DetailedClassMemberViewGlyph*>(*V))
            Detail = Found;
    ASSERT_NE(Detail, nullptr);
    EXPECT_EQ(Detail->Cust_GetTitle(), "Detailed Information for Slot " + Address->GetSlot()->GetLabel());
    Manager->RemoveView(Detail);
    Workspace.PerformStage(12);
    HVApplicationConfigurationRegistryStage(12);
}

// The Options menu's items send these commands to the view manager. Each sets its option, checks its own item
// only, leaves the case unchanged (the options are no part of it) and has every open view rebuilt once, the active
// one first; a view closed before its turn is not rebuilt.
TEST_F(ObjectBrowserTest, AnOptionChosenChecksItsItemAndEveryOpenViewIsRebuiltOnceTheActiveFirst)
{
    // The views go into the workspace, which this test makes as the application would, without a main window.
    HVApplicationConfigurationRegistryStage(0);
    HVF_PLUGIN_WorkspacePlugin Workspace;
    Workspace.PerformStage(0);
    HVF_PLUGIN_WorkspacePlugin::GetWorkspaceGlyph()->EnsureInitialized();
    TAMGUI_ClassBrowserViewType ClassBrowsers;
    Manager->OpenView(ViewType.get());
    Manager->OpenView(&ClassBrowsers);
    Manager->OpenView(ViewType.get());
    std::vector<TAMGUI_ViewGlyph*> Views;
    for (HVReadOnlyIterator<TAMGUI_ViewGlyph*> V = Manager->GetViewIterator(); V.IsValid(); V.Advance())
        Views.push_back(*V);
    ASSERT_EQ(Views.size(), 3u);
    WorkspaceGlyph* Items = HVFGetWorkspace();
    Items->ActivateItem(Views[1]);
    auto* Active = dynamic_cast<TAMGUI_ViewGlyph*>(Items->GetActiveItem());
    ASSERT_NE(Active, nullptr);
    // Runs what the idle steps would; the first view rebuilt, or null.
    auto RunIdleSteps = [&] {
        TAMGUI_ViewGlyph* First = nullptr;
        HVFBeginActionQueueCycle();
        while (HVFRunNextQueuedAction())
            for (TAMGUI_ViewGlyph* View : Views)
                if (View and not First and not View->IsRefreshPending())
                    First = View;
        return First;
    };
    RunIdleSteps();

    // Sends the option's command as its menu item does, and asks the items of the values for their check mark.
    auto ChooseOption = [&](auto Command, auto Update, long& Option, int Chosen) {
        using CommandMessage = typename decltype(Command)::type;
        using UpdateMessage = typename decltype(Update)::type;
        const long Saved = Option;
        Manager->WriteCaseFile(HVFileName("options.nam"));
        ASSERT_FALSE(Manager->IsCaseChanged());
        CommandMessage Choose(Chosen);
        Manager->Dispatch(Choose);
        EXPECT_TRUE(Choose.IsHandled());
        EXPECT_EQ(Option, Chosen);
        for (int Value = 0; Value <= 3; ++Value)
        {
            UpdateMessage Item(Value);
            Manager->Dispatch(Item);
            EXPECT_TRUE(Item.IsHandled() and Item.Enabled);
            EXPECT_EQ(Item.Checked, Value == Chosen) << Value;
        }
        EXPECT_FALSE(Manager->IsCaseChanged());
        for (TAMGUI_ViewGlyph* View : Views)
            EXPECT_TRUE(View->IsRefreshPending());
        EXPECT_EQ(RunIdleSteps(), Active);
        for (TAMGUI_ViewGlyph* View : Views)
            EXPECT_FALSE(View->IsRefreshPending());
        Option = Saved;
    };
    ChooseOption(std::common_type<TAMGUI_SetUserLevelCommandMessage>(),
                 std::common_type<TAMGUI_SetUserLevelCommandUpdateMessage>(), TAMUserLevel, 2);
    ChooseOption(std::common_type<TAMGUI_SetReportLevelCommandMessage>(),
                 std::common_type<TAMGUI_SetReportLevelCommandUpdateMessage>(), TAMReportLevel, 1);
    ChooseOption(std::common_type<TAMGUI_SetWarningLevelCommandMessage>(),
                 std::common_type<TAMGUI_SetWarningLevelCommandUpdateMessage>(), TAMWarningLevel, 1);
    ChooseOption(std::common_type<TAMGUI_SetSlotDisplayOrderCommandMessage>(),
                 std::common_type<TAMGUI_SetSlotDisplayOrderCommandUpdateMessage>(), TAMSlotDisplayOrder, 3);

    // A view closed while its rebuild waits: the others are rebuilt, it is not.
    TAMGUI_ViewGlyph* Closed = Views[0] == Active ? Views[2] : Views[0];
    Manager->NotifyCaseChanged();
    Manager->CloseView(Closed);
    for (TAMGUI_ViewGlyph*& View : Views)
        if (View == Closed)
            View = nullptr;
    RunIdleSteps();
    for (TAMGUI_ViewGlyph* View : Views)
        if (View)
        {
            EXPECT_FALSE(View->IsRefreshPending());
            Manager->RemoveView(View);
        }
    Workspace.PerformStage(12);
    HVApplicationConfigurationRegistryStage(12);
}

} // namespace
