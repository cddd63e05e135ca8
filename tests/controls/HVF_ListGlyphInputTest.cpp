// The user's side of the list: keyboard browsing through the tree with both controllers, presses, double-clicks
// and the node button, the wheel, selection-change notifications with and without the keyboard delay, mouse
// tracking, commands for the focus element, saving nothing but the drag autoscroll.
#include "lib/controls/HVF_AppWideDragOperation.h"
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ListGlyphController.h"

#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "tests/controls/ListTestSupport.h"

#include "lib/core/HV_Timer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct KeyStep
{
    char Key;
    bool Shift;
    bool Control;
    bool Alt;
    bool Handled;
    const char* RowsAfter;
    int Notifications;   // selection notifications the key sends
};

class ListInputTest : public ListTest
{
protected:
    void Play(const std::vector<KeyStep>& Steps)
    {
        for (const KeyStep& Step : Steps)
        {
            const size_t Before = Notifications().size();
            EXPECT_EQ(Key<HVFDownKeyMessage>(Step.Key, Step.Shift, Step.Control, Step.Alt), Step.Handled)
                << "key " << int(Step.Key);
            EXPECT_EQ(Rows(*List), Step.RowsAfter) << "key " << int(Step.Key);
            EXPECT_EQ(Notifications().size() - Before, static_cast<size_t>(Step.Notifications))
                << "key " << int(Step.Key);
            for (size_t I = Before; I < Notifications().size(); ++I)
                EXPECT_EQ(Notifications()[I], "select 1");
        }
    }
};

TEST_F(ListInputTest, TheKeysBrowseTheTree)
{
    // Four rows show.
    ShowList(1, "A(B C(D E)) F(G) H", 200, 4 * 16 + 2 * Frame().Y);
    Play({
        // Right opens a closed element without selecting, and descends into an open one.
        {kcRight, false, false, false, true, ">A- B C+ F+ H", 0},
        {kcRight, false, false, false, true, "A- >B* C+ F+ H", 1},
        {kcDown, false, false, false, true, "A- B >C+* F+ H", 1},
        {'+', false, false, false, true, "A- B >C-* D E F+ H", 0},
        {kcDown, false, false, false, true, "A- B C- >D* E F+ H", 1},
        {kcDown, false, false, false, true, "A- B C- D >E* F+ H", 1},
        // Left goes to the parent and never closes.
        {kcLeft, false, false, false, true, "A- B >C-* D E F+ H", 1},
        {'_', true, false, false, true, "A- B >C+* F+ H", 0},
        {kcEnd, false, false, false, true, "A- B C+ F+ >H*", 1},
        {kcDown, false, false, false, true, "A- B C+ F+ >H*", 1},
        {kcHome, false, false, false, true, ">A-* B C+ F+ H", 1},
        {kcUp, false, false, false, true, ">A-* B C+ F+ H", 1},
        {kcLeft, false, false, false, true, ">A-* B C+ F+ H", 1},
        {' ', false, false, false, true, ">A+* F+ H", 0},
        {'*', true, false, false, true, ">A-* B C- D E F- G H", 0},
        {kcPageDown, false, false, false, true, "A- B C- >D* E F- G H", 1},
        {kcPageUp, false, false, false, true, ">A-* B C- D E F- G H", 1},
        {'/', false, true, false, true, ">A+* F+ H", 0},
        {'=', false, false, false, true, ">A-* B C+ F+ H", 0},
        {'-', false, false, false, true, ">A+* F+ H", 0},
        // Alt, and keys the list does not know, pass.
        {kcDown, false, false, true, false, ">A+* F+ H", 0},
        {' ', false, false, true, false, ">A+* F+ H", 0},
        {'x', false, false, false, false, ">A+* F+ H", 0},
    });
    // Right on a leaf changes nothing but scrolls it into view.
    List->OpenAllElements();
    List->SetTopIndex(4);
    List->SetFocusIndex(7);
    List->ScrollToTop();
    Play({{kcRight, false, false, false, true, "A-* B C- D E F- G >H", 0}});
    EXPECT_EQ(List->GetTopIndex(), 4);
}

TEST_F(ListInputTest, ControlScrollsWithoutMovingTheFocus)
{
    ShowList(0, "A B C D E F G H I J", 200, 4 * 16 + 2 * Frame().Y);
    const struct
    {
        char Key;
        int TopAfter;
    } Cases[] = {{kcDown, 1}, {kcPageDown, 4}, {kcEnd, 6}, {kcUp, 5}, {kcPageUp, 2}, {kcHome, 0}};
    for (const auto& Case : Cases)
    {
        EXPECT_TRUE(Key<HVFDownKeyMessage>(Case.Key, false, true));
        EXPECT_EQ(List->GetTopIndex(), Case.TopAfter) << int(Case.Key);
        EXPECT_EQ(List->GetFocusIndex(), 0);
    }
    EXPECT_TRUE(Notifications().empty());
    // A page of four rows moves the focus three.
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcPageDown));
    EXPECT_EQ(NameOf(List->GetFocusElement()), "D");
    // Disabled, the list ignores keys.
    List->SetEnabled(false);
    EXPECT_FALSE(Key<HVFDownKeyMessage>(kcDown));
    EXPECT_EQ(NameOf(List->GetFocusElement()), "D");
}

TEST_F(ListInputTest, TheLevelControllerKeepsToTheFocusDepth)
{
    ShowList(1, "A(B C) D(E(F) G) H(I(J K L M N) O)", 200, 4 * 16 + 2 * Frame().Y);
    List->SetControllerType(1);
    List->OpenAllElements();
    List->SetFocusElement(Find(*List, "B"));
    const auto Focus = [&] { return NameOf(List->GetFocusElement()); };
    const struct
    {
        char Key;
        const char* FocusAfter;
    } Cases[] = {
        {kcDown, "C"}, {kcDown, "E"}, {kcDown, "G"}, {kcDown, "I"}, {kcDown, "O"},
        // No later element of that depth: the focus stays and is selected again.
        {kcDown, "O"}, {kcHome, "B"}, {kcEnd, "O"}, {kcUp, "I"},
        // A page is three rows: from I (row 8) PageUp looks forwards from F (row 5) first; PageDown from I looks
        // back from L (row 11), finds only I itself, and so looks on past L.
        {kcPageUp, "G"}, {kcPageDown, "I"}, {kcPageDown, "O"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_TRUE(Key<HVFDownKeyMessage>(Case.Key));
        EXPECT_EQ(Focus(), Case.FocusAfter) << int(Case.Key);
        EXPECT_TRUE(List->GetFocusElement()->IsSelected());
    }
    // The rest is the regular controller's.
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcLeft));
    EXPECT_EQ(Focus(), "H");
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcDown, false, true));
    EXPECT_EQ(Focus(), "H");
    std::unique_ptr<HVFListGlyphController> Clone(List->GetController()->Clone());
    EXPECT_NE(dynamic_cast<HVFMaintainIndentLevelListGlyphController*>(Clone.get()), nullptr);
    EXPECT_EQ(Clone->GetList(), List);
}

TEST_F(ListInputTest, PressesFocusSelectAndToggle)
{
    ShowList(1, "A(B C) D", 200, 100);
    // On the text: focus and select, reported as a mouse change.
    Press(40, RowY(1));
    EXPECT_TRUE(LastPressHandled);
    EXPECT_EQ(Rows(*List), "A+ >D*");
    EXPECT_EQ(Notifications(), std::vector<std::string>{"select 0"});
    // Pressing the focused, selected row again still counts as a change.
    Press(40, RowY(1));
    EXPECT_EQ(Notifications().size(), 2u);
    // With a modifier the regular controller leaves the press alone.
    Press(40, RowY(0), true);
    EXPECT_FALSE(LastPressHandled);
    Press(40, RowY(0), false, true);
    EXPECT_EQ(Rows(*List), "A+ >D*");
    EXPECT_EQ(Notifications().size(), 2u);

    // On the node button: toggled and shown, neither focused nor selected; the double-click that follows does not
    // toggle again.
    Press(12, RowY(0));
    EXPECT_TRUE(LastPressHandled);
    EXPECT_EQ(Rows(*List), "A- B C >D*");
    EXPECT_TRUE(Mouse<HVFLeftDoubleClickMouseMessage>(12, RowY(0)));
    EXPECT_EQ(Rows(*List), "A- B C >D*");
    EXPECT_EQ(Notifications().size(), 2u);
    // Left of the node column, and below the last row: taken, nothing happens.
    Press(3, RowY(1));
    EXPECT_TRUE(LastPressHandled);
    Press(40, RowY(5));
    EXPECT_TRUE(LastPressHandled);
    EXPECT_EQ(Rows(*List), "A- B C >D*");

    // A double-click on the text toggles (the press before it has focused it).
    Press(40, RowY(0));
    Mouse<HVFLeftDoubleClickMouseMessage>(40, RowY(0));
    Mouse<HVFLeftUpMouseMessage>(40, RowY(0));
    EXPECT_EQ(Rows(*List), ">A+* D");
    // A right press focuses the list but does nothing to the rows.
    EXPECT_FALSE(Mouse<HVFRightDownMouseMessage>(40, RowY(1)));
    EXPECT_EQ(Rows(*List), ">A+* D");
    EXPECT_EQ(Host->GetFocusChild(), List);
}

TEST_F(ListInputTest, TheWheelScrollsThreeRowsAtMostAPageLessOne)
{
    ShowList(0, "A B C D E F G H I J", 200, 5 * 16 + 2 * Frame().Y);
    HVFWheelMouseMessage Down(20, 20, false, false, false, true, 1);
    Host->Dispatch(Down);
    EXPECT_TRUE(Down.IsHandled());
    EXPECT_EQ(List->GetTopIndex(), 3);
    HVFWheelMouseMessage Up(20, 20, false, false, false, false, 1);
    Host->Dispatch(Up);
    EXPECT_EQ(List->GetTopIndex(), 0);
    EXPECT_EQ(List->GetFocusIndex(), 0);

    delete Host;
    ShowList(0, "A B C D E F G H I J", 200, 2 * 16 + 2 * Frame().Y);
    HVFWheelMouseMessage Small(20, 20, false, false, false, true, 2);
    Host->Dispatch(Small);
    EXPECT_EQ(List->GetTopIndex(), 1);
}

TEST_F(ListInputTest, KeyboardBrowsingWithADelayReportsOnceAfterTheRelease)
{
    ShowList(0, "A B C D E F", 200, 100);
    List->SetSelectionChangeNotificationDelay(HVFGetTimeMetric(tmListChangeNotificationDelay));
    for (int I = 0; I < 3; ++I)
        Key<HVFDownKeyMessage>(kcDown);
    EXPECT_TRUE(Notifications().empty());
    EXPECT_TRUE(List->HasPendingKeyNotification());
    EXPECT_EQ(List->GetNotificationDelayTimer(), nullptr);
    Key<HVFUpKeyMessage>(kcDown);
    ASSERT_NE(List->GetNotificationDelayTimer(), nullptr);
    // A click meanwhile reports at once; the delayed report still follows.
    Press(40, RowY(5));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"select 0"});
    List->GetNotificationDelayTimer()->Tick();
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"select 0", "select 1"}));
    EXPECT_EQ(List->GetNotificationDelayTimer(), nullptr);
    EXPECT_EQ(HVTimer::CountTimers(), 0);

    // Another release while the delay runs starts it again; the list's end stops it.
    Key<HVFDownKeyMessage>(kcUp);
    Key<HVFUpKeyMessage>(kcUp);
    Key<HVFDownKeyMessage>(kcUp);
    Key<HVFUpKeyMessage>(kcUp);
    EXPECT_NE(List->GetNotificationDelayTimer(), nullptr);
    EXPECT_EQ(HVTimer::CountTimers(), 1);
    delete Host;
    Host = nullptr;
    EXPECT_EQ(HVTimer::CountTimers(), 0);
}

// Whoever takes the keyboard elsewhere has a keyboard change that still waits reported at once, whether it waits
// for the key release or for the delay; with nothing waiting nothing is reported.
TEST_F(ListInputTest, AWaitingKeyboardChangeIsReportedWhenAsked)
{
    ShowList(0, "A B C", 200, 100);
    List->SetSelectionChangeNotificationDelay(HVFGetTimeMetric(tmListChangeNotificationDelay));
    List->ReportPendingSelectionChange();
    EXPECT_TRUE(Notifications().empty());
    Key<HVFDownKeyMessage>(kcDown);
    List->ReportPendingSelectionChange();
    EXPECT_EQ(Notifications(), std::vector<std::string>{"select 1"});
    EXPECT_FALSE(List->HasPendingKeyNotification());
    // The release after it starts no delay.
    Key<HVFUpKeyMessage>(kcDown);
    EXPECT_EQ(List->GetNotificationDelayTimer(), nullptr);

    Key<HVFDownKeyMessage>(kcDown);
    Key<HVFUpKeyMessage>(kcDown);
    ASSERT_NE(List->GetNotificationDelayTimer(), nullptr);
    List->ReportPendingSelectionChange();
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"select 1", "select 1"}));
    EXPECT_EQ(List->GetNotificationDelayTimer(), nullptr);
    EXPECT_EQ(HVTimer::CountTimers(), 0);
}

TEST_F(ListInputTest, ApplicationSelectionsReportOnlyWhenAsked)
{
    ShowList(1, "A(B(C)) D", 200, 100);
    List->ShowAndSelectElement(Find(*List, "C"), false);
    EXPECT_EQ(Rows(*List), "A- B- >C* D");
    EXPECT_TRUE(Notifications().empty());
    // Any number may be selected by the application.
    List->SelectElement(Find(*List, "D"), false);
    List->ShowAndSelectElement(nullptr, true);
    EXPECT_EQ(Rows(*List), "A- B- >C* D*");
    List->ShowAndSelectElement(Find(*List, "A"), true);
    EXPECT_EQ(Rows(*List), ">A-* B- C D");
    EXPECT_EQ(Notifications(), std::vector<std::string>{"select 2"});
    List->DeselectAllElements();
    List->SelectFirstElement();
    EXPECT_EQ(Rows(*List), ">A-* B- C D");
}

TEST_F(ListInputTest, TrackingFollowsThePointerAndReportsOnRelease)
{
    ShowList(0, "A B C D", 200, 100);
    List->SetTrackMouseMode(true);
    Mouse<HVFMoveMouseMessage>(40, RowY(2));
    EXPECT_EQ(Rows(*List), "A B >C* D");
    Mouse<HVFMoveMouseMessage>(40, RowY(1));
    EXPECT_EQ(Rows(*List), "A >B* C D");
    EXPECT_TRUE(Notifications().empty());
    EXPECT_TRUE(Mouse<HVFLeftUpMouseMessage>(40, RowY(1)));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"select 0"});
    // Released away from the rows, it still reports.
    EXPECT_TRUE(Mouse<HVFLeftUpMouseMessage>(40, RowY(5)));
    EXPECT_EQ(Notifications().size(), 2u);
}

// Serves Copy while it has the focus.
class CopyingElement : public TestElement
{
public:
    using TestElement::TestElement;
    int Copies = 0;
    void HandleUpdateMessage(HVFUpdateMessage& Message, ListGlyph&) override
    {
        if (auto* Update = dynamic_cast<HVFCopyCommandUpdateMessage*>(&Message))
        {
            Update->Enabled = true;
            Message.SetHandled();
        }
    }
    void HandleCommandMessage(HVFCommandMessage& Message, ListGlyph&) override
    {
        if (dynamic_cast<HVFCopyCommandMessage*>(&Message))
        {
            ++Copies;
            Message.SetHandled();
        }
    }
};

TEST_F(ListInputTest, TheFocusElementServesCommands)
{
    ShowList(0, "A");
    auto* Copying = new CopyingElement("C");
    List->AddElement(Copying);
    HVFCopyCommandUpdateMessage Update;
    Host->Dispatch(Update);
    EXPECT_FALSE(Update.IsHandled());
    List->SetFocusIndex(1);
    HVFCopyCommandUpdateMessage Again;
    Host->Dispatch(Again);
    EXPECT_TRUE(Again.IsHandled());
    EXPECT_TRUE(Again.Enabled);
    HVFCopyCommandMessage Copy;
    Host->Dispatch(Copy);
    EXPECT_EQ(Copying->Copies, 1);
}

// Accepts drops on itself.
class DropElement : public TestElement
{
public:
    using TestElement::TestElement;
    void HandleDragOperationMessage(HVFDragOperationMessage& Message) override { Message.SetHandled(); }
};

TEST_F(ListInputTest, DraggingOverTheEdgesScrolls)
{
    ShowList(0, "A B C D E F G H I J", 200, 5 * 16 + 2 * Frame().Y);
    const HVFRectangle Area = List->GetElementArea();
    const long Middle = Area.Origin.Y + Area.Extent.Y / 2;
    const struct
    {
        long X, Y;
        int Edge;
    } Edges[] = {{40, Area.Origin.Y + 16, ListGlyph::aeTop},
                 {40, Area.Origin.Y + 17, ListGlyph::aeNone},
                 {40, Area.Origin.Y + Area.Extent.Y - 16, ListGlyph::aeBottom},
                 {Area.Origin.X + 10, Middle, ListGlyph::aeLeft},
                 {Area.Origin.X + Area.Extent.X - 16, Middle, ListGlyph::aeRight},
                 {Area.Origin.X + Area.Extent.X - 17, Middle, ListGlyph::aeNone},
                 {Area.Origin.X - 1, Middle, ListGlyph::aeNone}};
    for (const auto& E : Edges)
        EXPECT_EQ(List->GetAutoscrollEdge(E.X, E.Y), E.Edge) << E.X << ", " << E.Y;

    List->UpdateAutoscroll(40, static_cast<int>(Area.Origin.Y + Area.Extent.Y - 4));
    HVFListGlyphAutoscrollTimer* Timer = HVFListGlyphAutoscrollTimer::GetRunning();
    ASSERT_NE(Timer, nullptr);
    Timer->Tick();
    Timer->Tick();
    EXPECT_EQ(List->GetTopIndex(), 2);
    // The same band keeps the timer; the middle stops it; the top band starts scrolling up.
    List->UpdateAutoscroll(41, static_cast<int>(Area.Origin.Y + Area.Extent.Y - 5));
    EXPECT_EQ(HVFListGlyphAutoscrollTimer::GetRunning(), Timer);
    List->UpdateAutoscroll(40, static_cast<int>(Middle));
    EXPECT_EQ(HVFListGlyphAutoscrollTimer::GetRunning(), nullptr);
    List->UpdateAutoscroll(40, static_cast<int>(Area.Origin.Y + 2));
    HVFListGlyphAutoscrollTimer::GetRunning()->Tick();
    EXPECT_EQ(List->GetTopIndex(), 1);
    // The drag's end stops it, and so does the list's end.
    HVFListGlyphAutoscrollTimer::GetRunning()->HandleDragFinished(false);
    EXPECT_EQ(HVFListGlyphAutoscrollTimer::GetRunning(), nullptr);
    List->UpdateAutoscroll(40, static_cast<int>(Area.Origin.Y + 2));
    delete Host;
    Host = nullptr;
    EXPECT_EQ(HVFListGlyphAutoscrollTimer::GetRunning(), nullptr);
    EXPECT_EQ(HVTimer::CountTimers(), 0);
}

TEST_F(ListInputTest, AnElementThatAcceptsADropIsFramed)
{
    ShowList(0, "A");
    List->AddElement(new DropElement("D"));
    // The query as the drag hands it to the glyph under the pointer.
    HVFDragOperationDrawingContext Context;
    HVFDragOperationMessage Query;
    Query.SetPoint(HVFPoint(40, RowY(1)));
    Query.SetContext(&Context);
    List->HandleGenericMessage(Query, false);
    List->HandleGenericMessage(Query, true);
    EXPECT_TRUE(Query.IsHandled());
    const HVFRectangle Row = List->GetElementRectangle(Find(*List, "D"));
    EXPECT_EQ(Context.GetBoundingBox(), Row);
    // Over an element that does not accept, nothing.
    HVFDragOperationDrawingContext Empty;
    HVFDragOperationMessage Refused;
    Refused.SetPoint(HVFPoint(40, RowY(0)));
    Refused.SetContext(&Empty);
    List->HandleGenericMessage(Refused, false);
    List->HandleGenericMessage(Refused, true);
    EXPECT_FALSE(Refused.IsHandled());
    HVFListGlyphAutoscrollTimer::Stop();
}

} // namespace
