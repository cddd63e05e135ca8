// The workspace in a main window of its own: the workspace plug-in installs a standard workspace as the client
// beside a main menu, and the tests open views into it, arrange them, step through them and close them the way a
// user would - clicks, keys and drags posted to the window, menu commands chosen by their IDs. Where a drag asks
// for the pointer the test puts it there first.
#include "lib/framework/HVF_OverlappedWorkspacePaneGlyph.h"
#include "lib/framework/HVF_PLUGIN_StandardWorkspaceGlyph.h"
#include "lib/framework/HVF_PLUGIN_WorkspacePlugin.h"
#include "lib/framework/HVF_WorkspaceCommands.h"
#include "lib/framework/HVF_WorkspaceItemGlyph.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_MainMenu.h"

#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/gdi/HVR_DeviceContext.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_Registry.h"

#include "tests/core/FailedAssertion.h"
#include "tests/framework/MenuTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class TestApplication : public HVFApplication
{
};

// A view whose title, closing and activation the test decides.
class TestItem : public WorkspaceItemGlyph
{
public:
    HVString Cust_GetTitle() override { return Title.GetLength() == 0 ? WorkspaceItemGlyph::Cust_GetTitle() : Title; }
    // A plain client takes no focus when clicked, as the default test client does.
    Glyph* Cust_CreateClientGlyph() override
    {
        return PlainClient ? new NullDrawableGlyph : WorkspaceItemGlyph::Cust_CreateClientGlyph();
    }
    bool Cust_CanClose() override { return CanClose; }
    bool Cust_ActivateOnClientClick() override { return ActivateOnClick; }

    HVString Title;
    bool CanClose = true;
    bool ActivateOnClick = true;
    bool PlainClient = false;
};

// Runs a step once the innermost loop - a drag's - is idle.
class DeferredStep
{
public:
    explicit DeferredStep(std::function<void()> aStep) : Step(std::move(aStep))
    {
        HVFQueueCallbackAction(Functor0(this, &DeferredStep::Run), this);
    }
    ~DeferredStep() { HVFCancelQueuedActions(this); }
    void Run() { Step(); }

private:
    std::function<void()> Step;
};

class WorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        HVFRefreshMetrics();
        HVFInitializeActionQueue();
        HVApplicationConfigurationRegistryStage(0);
        MenuPlugin.PerformStage(1);
        HVFSetWorkspaceCascadeOffset(HVFPoint(0, 0));
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        ClipCursor(nullptr);
        if (Application.GetMainWindow())
            Application.GetMainWindow()->Destroy();
        PumpMessages();
        WorkspacePlugin.PerformStage(12);
        MenuPlugin.PerformStage(12);
        HVApplicationConfigurationRegistryStage(12);
        HVFFreeActionQueue();
    }

    // The main window, 900 x 700, with the workspace as its client and the main menu on it.
    void OpenMainWindow()
    {
        Application.CreateMainWindow();
        Application.OpenMainWindow();
        Handle = Application.GetMainWindow()->GetWindowHandle();
        MoveWindow(Handle, 0, 0, 900, 700, TRUE);
        ShowWindow(Handle, SW_SHOW);
        MenuPlugin.PerformStage(3);
        WorkspacePlugin.PerformStage(0);
        WorkspacePlugin.PerformStage(3);
        MenuPlugin.PerformStage(4);
        Workspace = dynamic_cast<StandardWorkspaceGlyph*>(HVFGetWorkspace());
        ASSERT_NE(Workspace, nullptr);
        Pane = Workspace->GetPane();
        PumpMessages();
    }

    TestItem* Open(const char* Title = "")
    {
        auto* Item = new TestItem;
        Item->Title = Title;
        Item->EnsureInitialized();
        Workspace->AddItem(Item);
        return Item;
    }
    // A view placed at a layout of the test's choice (background coordinates).
    TestItem* OpenAt(const char* Title, const HVFRectangle& Layout, bool PlainClient = false)
    {
        auto* Item = new TestItem;
        Item->Title = Title;
        Item->PlainClient = PlainClient;
        Item->EnsureInitialized();
        OverlappedWorkspacePaneGlyph::SetItemLayout(Item, Layout);
        Workspace->AddItem(Item);
        return Item;
    }

    void PumpMessages() { Application.ProcessPendingMessages(nullptr); }
    // Two whole idle cycles, as the main loop runs them between messages: the view list follows the views in
    // the first, the native menu the view list in the next.
    void Idle()
    {
        for (int Cycle = 0; Cycle < 2; ++Cycle)
        {
            HVFBeginActionQueueCycle();
            while (Application.PerformIdleStep())
            {
            }
        }
    }

    std::vector<std::string> Titles(int Order)
    {
        std::vector<std::string> Result;
        for (HVReadOnlyIterator<WorkspaceItemGlyph*> It = Workspace->GetItemIterator(Order); It.IsValid(); It.Advance())
            Result.push_back((*It)->Cust_GetTitle().GetChars());
        return Result;
    }
    std::string ActiveTitle()
    {
        WorkspaceItemGlyph* Active = Workspace->GetActiveItem();
        return Active ? Active->Cust_GetTitle().GetChars() : "(none)";
    }
    // The end of the focus path.
    Glyph* Focused()
    {
        Glyph* G = Application.GetMainTopLevelGlyph();
        while (G->GetFocusChild())
            G = G->GetFocusChild();
        return G;
    }
    bool HasFocusInside(Glyph* Item)
    {
        Glyph* G = Focused();
        return G == Item or IsIndirectChildOf(G, Item);
    }

    // Whether the command of the update message is offered now.
    template <class Update>
    bool Offered()
    {
        Update Message;
        Application.GetMainTopLevelGlyph()->Dispatch(Message);
        return Message.Enabled;
    }
    template <class CommandMessage>
    void Command()
    {
        CommandMessage Message;
        Application.GetMainTopLevelGlyph()->Dispatch(Message);
    }
    void Key(char KeyCode, bool Shift, bool Control)
    {
        HVFDownKeyMessage Message(KeyCode, Shift, Control, false);
        Application.GetMainTopLevelGlyph()->Dispatch(Message);
    }
    void PostClick(const HVFPoint& P)
    {
        PostMessageA(Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(P.X, P.Y));
        PostMessageA(Handle, WM_LBUTTONUP, 0, MAKELPARAM(P.X, P.Y));
        PumpMessages();
    }
    // A point on the caption left of its buttons, window coordinates.
    static HVFPoint CaptionPoint(WorkspaceItemGlyph* Item)
    {
        const HVFRectangle& Caption = Item->GetBorderGlyph()->GetCaptionRow()->GetBoundingBox();
        return HVFPoint(Caption.Origin.X + 30, Caption.Origin.Y + Caption.Extent.Y / 2);
    }
    // Presses the left button at From with the pointer there, then, inside the drag, moves to To and releases.
    void Drag(const HVFPoint& From, const HVFPoint& To)
    {
        const HVFPoint ScreenFrom = Pane->WindowToScreenCoords(From);
        const HVFPoint ScreenTo = Pane->WindowToScreenCoords(To);
        SetCursorPos(ScreenFrom.X, ScreenFrom.Y);
        DeferredStep Move([&] {
            SetCursorPos(ScreenTo.X, ScreenTo.Y);
            PostMessageA(Handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(To.X, To.Y));
            PostMessageA(Handle, WM_LBUTTONUP, 0, MAKELPARAM(To.X, To.Y));
        });
        SendMessageA(Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(From.X, From.Y));
        PumpMessages();
    }
    // The cascade step: two caption heights.
    static long CascadeStep()
    {
        HVR_DeviceContext ScreenDC = HVFGetScreenDC();
        return 2 * HVFGetFontMetric(fmCaption).GetHeight(ScreenDC.GetHDC());
    }

    HVFApplicationMetrics Metrics;
    TestApplication Application;
    HVF_PLUGIN_AppMainMenuPlugin MenuPlugin;
    HVF_PLUGIN_WorkspacePlugin WorkspacePlugin;
    StandardWorkspaceGlyph* Workspace = nullptr;
    OverlappedWorkspacePaneGlyph* Pane = nullptr;
    HWND Handle = nullptr;
};

TEST_F(WorkspaceTest, ItemsAreNumberedInTheirOrderAndTheirFrameCarriesTitleAndHelp)
{
    OpenMainWindow();
    TestItem* First = Open();
    TestItem* Second = Open();
    const long N = First->GetItemFolder()->GetInt32("ItemCount", 0);
    EXPECT_GT(N, 0);
    EXPECT_EQ(Second->GetItemFolder()->GetInt32("ItemCount", 0), N + 1);
    EXPECT_EQ(std::string(First->Cust_GetTitle().GetChars()), "Workspace Item " + std::to_string(N));
    EXPECT_EQ(First->GetBorderGlyph()->GetOptions()->GetCaptionText(), First->Cust_GetTitle());
    EXPECT_FALSE(First->GetBorderGlyph()->GetOptions()->GetShowHelpButton());
    EXPECT_EQ(std::string(First->GetBorderGlyph()->GetCaptionRow()->GetHelpTopics().GetChars()),
              "Document-Title-Bar");
    EXPECT_EQ(std::string(Workspace->GetHelpTopics().GetChars()), "Workspace");

    // Closed numbers are not given again.
    Workspace->DeleteItem(Second);
    EXPECT_EQ(Open()->GetItemFolder()->GetInt32("ItemCount", 0), N + 2);

    // A title that changes reaches the caption when the owner says so.
    First->Title = "Renamed";
    First->UpdateTitle();
    EXPECT_EQ(First->GetBorderGlyph()->GetOptions()->GetCaptionText(), "Renamed");

    TestItem Loose;
    EXPECT_EQ(FailedAssertion([&] { Loose.GetContainingPane(); }), "ContainingPane");
    EXPECT_EQ(FailedAssertion([&] { Loose.SetContainingPane(nullptr); }), "aPane");
    Loose.EnsureInitialized();
    EXPECT_EQ(FailedAssertion([&] { Loose.Initialize(); }), "not IsInitialized()");
    // A view that shows a control of its own while it is built, before it is added, activates nothing.
    EXPECT_EQ(FailedAssertion([&] { Loose.MakeDescendantVisible(Loose.GetClientGlyph()); }), "");
}

TEST_F(WorkspaceTest, NewViewsCascadeFromTheVisibleTopLeftAndStartAgainWhenTheyWouldStickOut)
{
    OpenMainWindow();
    Pane->SetMaximized(false);
    PumpMessages();
    const HVFPoint Viewport = Pane->GetScroller()->GetViewportSize();
    const HVFPoint Size(2 * Viewport.X / 3, 2 * Viewport.Y / 3);
    const long C = CascadeStep();
    ASSERT_GT(C, 0);
    // How many fit before the next one would stick out.
    const long Fitting = std::min((Viewport.X - Size.X) / C, (Viewport.Y - Size.Y) / C) + 1;
    std::vector<TestItem*> Items;
    for (long i = 0; i <= Fitting; ++i)
        Items.push_back(Open());
    for (long i = 0; i < Fitting; ++i)
        EXPECT_EQ(OverlappedWorkspacePaneGlyph::GetItemLayout(Items[i]), HVFRectangle(i * C, i * C, Size.X, Size.Y))
            << i;
    EXPECT_EQ(OverlappedWorkspacePaneGlyph::GetItemLayout(Items[Fitting]), HVFRectangle(0, 0, Size.X, Size.Y));
    EXPECT_EQ(HVFGetWorkspaceCascadeOffset(), HVFPoint(C, C));
    // Laid out where the layout says, the newest on top and active.
    EXPECT_EQ(Items[1]->GetBoundingBox(), Pane->GetBackground()->GlyphToWindowCoords(HVFRectangle(C, C, Size.X, Size.Y)));
    EXPECT_EQ(Workspace->GetActiveItem(), Items[Fitting]);
    EXPECT_TRUE(HasFocusInside(Items[Fitting]));

    // A view added again keeps its place and leaves the cascade alone.
    Workspace->DetachItem(Items[1]);
    Workspace->AddItem(Items[1]);
    EXPECT_EQ(OverlappedWorkspacePaneGlyph::GetItemLayout(Items[1]), HVFRectangle(C, C, Size.X, Size.Y));
    EXPECT_EQ(HVFGetWorkspaceCascadeOffset(), HVFPoint(C, C));
}

TEST_F(WorkspaceTest, NextAndPreviousFollowTheOrderOfOpeningWhateverIsOnTop)
{
    OpenMainWindow();
    EXPECT_EQ(Workspace->GetActiveItem(), nullptr);
    EXPECT_EQ(Workspace->GetNextItem(), nullptr);
    EXPECT_FALSE(Workspace->GetItemIterator(Order_ItemList).IsValid());
    EXPECT_FALSE(Offered<HVFNextWorkspaceItemCommandUpdateMessage>());

    TestItem* A = Open("A");
    EXPECT_EQ(Workspace->GetNextItem(), A);
    EXPECT_EQ(Workspace->GetPreviousItem(), A);
    EXPECT_FALSE(Offered<HVFNextWorkspaceItemCommandUpdateMessage>());
    EXPECT_FALSE(Offered<HVFPreviousWorkspaceItemCommandUpdateMessage>());
    Open("B");
    Open("C");
    EXPECT_TRUE(Offered<HVFNextWorkspaceItemCommandUpdateMessage>());
    EXPECT_EQ(ActiveTitle(), "C");
    EXPECT_EQ(Titles(Order_TopToBottom), (std::vector<std::string>{"C", "B", "A"}));

    Command<HVFNextWorkspaceItemCommandMessage>();
    EXPECT_EQ(ActiveTitle(), "A");
    EXPECT_EQ(Titles(Order_TopToBottom), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_TRUE(HasFocusInside(A));
    // F6 and Shift+F6 on the way back up; with Control they are left alone.
    Key(kcF6, false, false);
    EXPECT_EQ(ActiveTitle(), "B");
    Key(kcF6, true, false);
    EXPECT_EQ(ActiveTitle(), "A");
    Key(kcF6, true, true);
    EXPECT_EQ(ActiveTitle(), "A");
    Command<HVFPreviousWorkspaceItemCommandMessage>();
    EXPECT_EQ(ActiveTitle(), "C");
    EXPECT_EQ(Titles(Order_ItemList), (std::vector<std::string>{"A", "B", "C"}));

    // The list order can be changed without touching the stacking.
    Pane->MoveItemToListStart(Workspace->GetActiveItem());
    EXPECT_EQ(Titles(Order_ItemList), (std::vector<std::string>{"C", "A", "B"}));
    Pane->MoveItemToListEnd(A);
    EXPECT_EQ(Titles(Order_ItemList), (std::vector<std::string>{"C", "B", "A"}));
    TestItem Stranger;
    EXPECT_EQ(FailedAssertion([&] { Pane->MoveItemToListEnd(&Stranger); }), "ItemList.Contains (anExistingItem)");
    EXPECT_EQ(FailedAssertion([&] { Workspace->GetItemIterator(2); }), "false");
}

TEST_F(WorkspaceTest, AClickActivatesAViewUnlessItAsksNotToBeActivatedFromItsClient)
{
    OpenMainWindow();
    Pane->SetMaximized(false);
    TestItem* A = OpenAt("A", HVFRectangle(0, 0, 200, 150), true);
    OpenAt("B", HVFRectangle(250, 0, 200, 150), true);
    PumpMessages();
    EXPECT_EQ(ActiveTitle(), "B");
    PostClick(A->GetClientGlyph()->GetBoundingBox().GetCenter());
    EXPECT_EQ(ActiveTitle(), "A");
    EXPECT_TRUE(HasFocusInside(A));
    EXPECT_EQ(Titles(Order_TopToBottom), (std::vector<std::string>{"A", "B"}));

    // A view that keeps its client's clicks to itself is not activated when added, and comes up by its frame only.
    auto* Quiet = new TestItem;
    Quiet->Title = "Quiet";
    Quiet->PlainClient = true;
    Quiet->ActivateOnClick = false;
    Quiet->EnsureInitialized();
    OverlappedWorkspacePaneGlyph::SetItemLayout(Quiet, HVFRectangle(0, 200, 200, 150));
    Workspace->AddItem(Quiet);
    EXPECT_EQ(ActiveTitle(), "A");
    EXPECT_EQ(Titles(Order_TopToBottom), (std::vector<std::string>{"Quiet", "A", "B"}));
    // The next paint puts the active view back on top.
    RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(Titles(Order_TopToBottom), (std::vector<std::string>{"A", "Quiet", "B"}));
    PostClick(Quiet->GetClientGlyph()->GetBoundingBox().GetCenter());
    EXPECT_EQ(ActiveTitle(), "A");
    PostClick(CaptionPoint(Quiet));
    EXPECT_EQ(ActiveTitle(), "Quiet");
    EXPECT_TRUE(HasFocusInside(Quiet));
}

TEST_F(WorkspaceTest, ClosingRemovesOnlyWhatMayCloseAndTheFocusGoesToTheViewOnTop)
{
    OpenMainWindow();
    TestItem* A = Open("A");
    TestItem* B = Open("B");
    TestItem* Kept = Open("Kept");
    Kept->CanClose = false;
    EXPECT_TRUE(Offered<HVFCloseCommandUpdateMessage>());

    // Neither the close command nor the close button removes a view that refuses.
    Command<HVFCloseCommandMessage>();
    HVFContainerCloseRequestNotificationMessage Request;
    Kept->GetBorderGlyph()->Dispatch(Request);
    EXPECT_EQ(Pane->CountItems(), 3);
    EXPECT_EQ(ActiveTitle(), "Kept");

    // The close command reaches the active view only; an inactive one goes by its own close button, which the
    // cascade leaves uncovered.
    Workspace->ActivateItem(B);
    Pane->SetMaximized(false);
    PumpMessages();
    PostClick(A->GetBorderGlyph()->GetCloseButton()->GetBoundingBox().GetCenter());
    EXPECT_EQ(Titles(Order_ItemList), (std::vector<std::string>{"B", "Kept"}));
    EXPECT_EQ(ActiveTitle(), "B");
    EXPECT_TRUE(HasFocusInside(B));
    Command<HVFCloseCommandMessage>();
    EXPECT_EQ(Titles(Order_ItemList), (std::vector<std::string>{"Kept"}));
    EXPECT_TRUE(HasFocusInside(Kept));
    Workspace->DeleteItem(Kept);
    EXPECT_EQ(Workspace->GetActiveItem(), nullptr);
    EXPECT_FALSE(Offered<HVFRestoreCommandUpdateMessage>());
    EXPECT_FALSE(Offered<HVFMaximizeCommandUpdateMessage>());
}

TEST_F(WorkspaceTest, MaximizedViewsFillTheViewportAndRestoringPutsThemBack)
{
    OpenMainWindow();
    // The first run starts maximized.
    EXPECT_TRUE(Pane->IsMaximized());
    TestItem* A = Open("A");
    TestItem* B = Open("B");
    PumpMessages();
    const HVFRectangle Viewport = Pane->GetScroller()->GetContaineeFrame()->GetBoundingBox();
    EXPECT_EQ(A->GetBoundingBox(), Viewport);
    EXPECT_EQ(B->GetBoundingBox(), Viewport);
    EXPECT_EQ(B->GetBorderGlyph()->GetOptions()->GetFrameStyle(), 0);
    EXPECT_TRUE(B->GetBorderGlyph()->GetOptions()->GetMaximized());
    EXPECT_TRUE(Offered<HVFRestoreCommandUpdateMessage>());
    EXPECT_FALSE(Offered<HVFMaximizeCommandUpdateMessage>());

    Command<HVFRestoreCommandMessage>();
    PumpMessages();
    EXPECT_FALSE(Pane->IsMaximized());
    EXPECT_EQ(A->GetBoundingBox(),
              Pane->GetBackground()->GlyphToWindowCoords(OverlappedWorkspacePaneGlyph::GetItemLayout(A)));
    EXPECT_EQ(B->GetBorderGlyph()->GetOptions()->GetFrameStyle(), 5);
    EXPECT_FALSE(Offered<HVFRestoreCommandUpdateMessage>());
    EXPECT_TRUE(Offered<HVFMaximizeCommandUpdateMessage>());

    // A double click on a caption toggles.
    const HVFPoint P = CaptionPoint(B);
    PostMessageA(Handle, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(P.X, P.Y));
    PumpMessages();
    EXPECT_TRUE(Pane->IsMaximized());
}

TEST_F(WorkspaceTest, TheMaximizedStateIsRememberedForTheNextStart)
{
    OpenMainWindow();
    Open();
    Command<HVFRestoreCommandMessage>();
    WorkspacePlugin.PerformStage(8);
    const HVRegistryFolder* Saved =
        HVGetApplicationConfigurationRegistry()->GetExistingSubFolder("HVFStandardWorkspaceConfiguration");
    EXPECT_FALSE(Saved->GetBool("InitialMaximizeState", true));

    StandardWorkspaceGlyph Next;
    Next.EnsureInitialized();
    EXPECT_FALSE(Next.GetPane()->IsMaximized());
}

TEST_F(WorkspaceTest, ViewsMoveByTheirTitleBarWithinTheScrollAreaAndSizeByTheirBorder)
{
    OpenMainWindow();
    Pane->SetMaximized(false);
    const HVFRectangle Before(10, 10, 300, 200);
    TestItem* A = OpenAt("A", Before);
    PumpMessages();

    const HVFPoint From = CaptionPoint(A);
    Drag(From, HVFPoint(From.X + 40, From.Y + 25));
    const HVFRectangle Moved = OverlappedWorkspacePaneGlyph::GetItemLayout(A);
    EXPECT_EQ(Moved, HVFRectangle(Before.Origin.X + 40, Before.Origin.Y + 25, Before.Extent.X, Before.Extent.Y));
    EXPECT_EQ(A->GetBoundingBox(), Pane->GetBackground()->GlyphToWindowCoords(Moved));

    // Dropped outside the viewport it stays; up and left it stops at the scroll area's origin.
    const HVFPoint Again = CaptionPoint(A);
    Drag(Again, HVFPoint(Again.X - 300, Again.Y - 300));
    EXPECT_EQ(OverlappedWorkspacePaneGlyph::GetItemLayout(A), Moved);
    const HVFRectangle& Viewport = Pane->GetScroller()->GetContaineeFrame()->GetBoundingBox();
    Drag(CaptionPoint(A), HVFPoint(Viewport.Origin.X + 2, Viewport.Origin.Y + 2));
    EXPECT_EQ(OverlappedWorkspacePaneGlyph::GetItemLayout(A).Origin, HVFPoint(0, 0));

    // The bottom-right corner sizes it.
    const HVFRectangle& Box = A->GetBoundingBox();
    const HVFPoint Corner(Box.Origin.X + Box.Extent.X - 2, Box.Origin.Y + Box.Extent.Y - 2);
    Drag(Corner, HVFPoint(Corner.X - 30, Corner.Y + 20));
    const HVFRectangle Sized = OverlappedWorkspacePaneGlyph::GetItemLayout(A);
    EXPECT_EQ(Sized, HVFRectangle(0, 0, Before.Extent.X - 30, Before.Extent.Y + 20));
}

TEST_F(WorkspaceTest, TheWindowMenuListsTheViewsAndActivatesTheChosenOne)
{
    OpenMainWindow();
    Idle();
    const HMENU Bar = GetMenu(Handle);
    EXPECT_EQ(DescribeMenu(Bar), "&File > | &Edit > | &Window > | &Help >");
    HMENU Window = FindPopup(Bar, "&Window");
    SendMessageA(Handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Window), MAKELPARAM(2, FALSE));
    EXPECT_EQ(DescribeMenu(Window),
              "&Restore [grey] | Ma&ximize [grey] | --- | &Next View\tF6 [grey] | &Previous View\tShift+F6 [grey]");

    std::vector<TestItem*> Views;
    for (char Letter = 'A'; Letter <= 'K'; ++Letter)
        Views.push_back(Open(std::string(1, Letter).c_str()));
    Idle();
    Window = FindPopup(GetMenu(Handle), "&Window");
    SendMessageA(Handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Window), MAKELPARAM(2, FALSE));
    EXPECT_EQ(DescribeMenu(Window), "&Restore | Ma&ximize [grey] | --- | &Next View\tF6 | &Previous View\tShift+F6 | --- | "
                                    "&1 A | &2 B | &3 C | &4 D | &5 E | &6 F | &7 G | &8 H | &9 I | J | K [checked]");

    // Choosing an entry activates its view; a renamed view changes its entry only.
    const UINT SecondView = GetMenuItemID(Window, 7);
    SendMessageA(Handle, WM_COMMAND, MAKEWPARAM(SecondView, 0), 0);
    EXPECT_EQ(ActiveTitle(), "B");
    Views[1]->Title = "Bee";
    Idle();
    Window = FindPopup(GetMenu(Handle), "&Window");
    SendMessageA(Handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Window), MAKELPARAM(2, FALSE));
    char Text[64] = "";
    GetMenuStringA(Window, 7, Text, sizeof Text, MF_BYPOSITION);
    EXPECT_EQ(std::string(Text), "&2 Bee");
    EXPECT_TRUE(GetMenuState(Window, 7, MF_BYPOSITION) & MF_CHECKED);

    // An entry of a view closed before the menu caught up does nothing.
    HVFSelectWorkspaceItemToggleCommandMessage Stale(Views[0]);
    Workspace->DeleteItem(Views[0]);
    Application.GetMainTopLevelGlyph()->Dispatch(Stale);
    EXPECT_EQ(ActiveTitle(), "Bee");
}

TEST(WorkspaceWithoutMenuTest, WorksWithoutAMainMenuAndHasNoWindowMenu)
{
    SKIP_WITHOUT_DISPLAY();
    HVFRefreshMetrics();
    HVFInitializeActionQueue();
    HVApplicationConfigurationRegistryStage(0);
    {
        StandardWorkspaceGlyph Workspace;
        Workspace.EnsureInitialized();
        Workspace.Cust_InstalledAsClient();
        EXPECT_EQ(Workspace.GetWindowMenu(), nullptr);
        auto* Item = new TestItem;
        Item->EnsureInitialized();
        Workspace.AddItem(Item);
        EXPECT_EQ(Workspace.GetActiveItem(), Item);
        HVFDownKeyMessage F6(kcF6, false, false, false);
        Workspace.HandleDownKeyMessage(F6, true);
        EXPECT_TRUE(F6.IsHandled());
    }
    HVApplicationConfigurationRegistryStage(12);
    HVFFreeActionQueue();
}

} // namespace
