// Drop-downs in a window on the display, driven by input posted to it as a user's mouse and keys would send it:
// the string drop-down opens without cancelling itself, is browsed and chosen from with the keys and the mouse,
// and is cancelled by Escape, a press elsewhere, the wheel, a system key and the loss of the focus; the date
// drop-down picks dates from its calendar, moves across years while open, and gives the old date back on cancel.
// One test uses real input (the pointer and the button), which also activates windows as a user's click does.
#include "lib/controls/HVF_DropdownControlGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_Validator.h"

#include "lib/gui/HVF_BoxLayout.h"

#include "tests/controls/DropdownTestSupport.h"
#include "tests/controls/WindowTestSupport.h"
#include "tests/support/AwaitState.h"
#include "tests/support/SystemInput.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class DropdownWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_DISPLAY();
        WindowTest::SetUp();
        // The pointer away from where the windows open: an open list follows the pointer over it, and a pointer left
        // on a row by an earlier click (of this run or of one before on the display) would move the list's focus.
        PlacePointer({0, 0});
        Choice = MakeStringDropdown({"Fabric filter", "Wet scrubber", "Cyclone", "Electrostatic precipitator"});
        Date = new DropdownDateGlyph(true, HVDate(31, 12, 1999));
        Other = new CallbackTextButtonGlyph("Other", Functor0(this, &DropdownWindowTest::OtherClicked));
        auto* Column = new ColumnGlyph();
        Column->SetSeparation(8);
        Column->Append(Choice);
        Column->Append(Date);
        Column->Append(Other);
        Recorder = new DropdownRecorder(Column);
    }
    void Open(int Y = 100) { OpenWindow(Recorder, HVFRectangle(100, Y, 400, 120)); }
    void TearDown() override
    {
        ReleaseButton();
        WindowTest::TearDown();
    }

    void OtherClicked() { ++OtherClicks; }
    // Handles what was posted, then lets the application idle once: the deferred closes run.
    void Settle()
    {
        PumpMessages();
        RunIdleCycle();
        PumpMessages();
    }
    static HVFPoint Center(Glyph* G) { return G->GetBoundingBox().GetCenter(); }
    HVFPoint ArrowOf(DropdownControlGlyph* Control) { return Center(Control->GetArrowButton()); }
    // Posts a click to the drop-down window at a point of its own client area.
    void ClickInDropdown(DropdownControlGlyph* Control, const HVFPoint& P)
    {
        ASSERT_TRUE(Control->IsDropdownOpen());
        const HWND Dropdown = Control->GetDropdownWindow()->GetWindowHandle();
        PostMessageA(Dropdown, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(P.X, P.Y));
        PostMessageA(Dropdown, WM_LBUTTONUP, 0, MAKELPARAM(P.X, P.Y));
        Settle();
    }
    HVFPoint OnRow(const char* Value)
    {
        ParameterizedStringListGlyph<HVString>* List = Choice->GetDropdownList();
        return List->GlyphToWindowCoords(List->GetElementRectangle(List->FindValue(Value, ListGlyph::stAll)))
            .GetCenter();
    }
    HVString Shown() const { return Choice->GetTextField()->GetText(); }
    // Real input: the pointer moves to a screen point and the left button goes down and up there.
    static void RealClick(const HVFPoint& Screen)
    {
        ClickAt(POINT{static_cast<LONG>(Screen.X), static_cast<LONG>(Screen.Y)});
    }
    static void ReleaseButton()
    {
        if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
        {
            INPUT Up = {};
            Up.type = INPUT_MOUSE;
            Up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(1, &Up, sizeof(INPUT));
        }
    }
    // Pumps until the condition holds; real input arrives through the X server, late on a loaded machine. False
    // once half a minute of real time has passed without it.
    bool WaitFor(const std::function<bool()>& Condition)
    {
        return AwaitState(30000, [&] {
            Settle();
            return Condition();
        });
    }

    StringDropdown* Choice = nullptr;
    DropdownDateGlyph* Date = nullptr;
    CallbackTextButtonGlyph* Other = nullptr;
    DropdownRecorder* Recorder = nullptr;
    int OtherClicks = 0;
};

TEST_F(DropdownWindowTest, TheArrowOpensTheListBelowAndAClickedRowIsChosen)
{
    Open();
    Choice->SelectElement("Wet scrubber");
    PostClickAt(ArrowOf(Choice));
    Settle();
    // Opening leaves the keyboard focus with the control's window and does not cancel.
    ASSERT_TRUE(Choice->IsDropdownOpen());
    EXPECT_EQ(GetFocus(), Handle);
    const HWND Dropdown = Choice->GetDropdownWindow()->GetWindowHandle();
    EXPECT_TRUE(IsWindowVisible(Dropdown));
    RECT Placed;
    GetWindowRect(Dropdown, &Placed);
    const HVFRectangle Control = Choice->GlyphToScreenCoords(Choice->GetLocalBoundingBox());
    EXPECT_EQ(Placed.top, Control.GetBottomRight().Y);
    EXPECT_EQ(Placed.left, Control.Origin.X);
    EXPECT_GE(Placed.right - Placed.left, Control.Extent.X);
    // The list opens at the current value.
    EXPECT_EQ(Choice->GetDropdownList()->GetFocusValue(), "Wet scrubber");

    ClickInDropdown(Choice, OnRow("Cyclone"));
    EXPECT_FALSE(Choice->IsDropdownOpen());
    EXPECT_FALSE(IsWindow(Dropdown));
    EXPECT_EQ(Shown(), "Cyclone");
    EXPECT_EQ(Recorder->Log, std::vector<std::string>{"choice Cyclone"});
    // The focus is back on the field.
    EXPECT_EQ(Focused(), Choice->GetTextField());
}

TEST_F(DropdownWindowTest, KeysBrowseTheOpenListEscapeRestoresAndReturnKeeps)
{
    Open();
    PostKey(VK_DOWN, 0, HeldKeys{false, false, true});
    Settle();
    ASSERT_TRUE(Choice->IsDropdownOpen());
    // The value follows the list at once, without a notification.
    PostKey(VK_DOWN);
    PostKey(VK_DOWN);
    EXPECT_EQ(Shown(), "Cyclone");
    EXPECT_TRUE(Choice->IsDropdownOpen());
    PostKey(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(Choice->IsDropdownOpen());
    EXPECT_EQ(Shown(), "Fabric filter");
    EXPECT_TRUE(Recorder->Log.empty());

    // The space bar opens too; typing a letter moves the open list; Return keeps the value and tells once.
    PostKey(VK_SPACE, ' ');
    ASSERT_TRUE(Choice->IsDropdownOpen());
    PostKey('E', 'e');
    EXPECT_EQ(Choice->GetDropdownList()->GetFocusValue(), "Electrostatic precipitator");
    PostKey(VK_UP);
    PostKey(VK_RETURN, '\r');
    Settle();
    EXPECT_FALSE(Choice->IsDropdownOpen());
    EXPECT_EQ(Shown(), "Cyclone");
    EXPECT_EQ(Recorder->Log, (std::vector<std::string>{"choice Electrostatic precipitator", "choice Cyclone"}));
}

TEST_F(DropdownWindowTest, APressElsewhereTheWheelASystemKeyOrTheFocusGoingCancel)
{
    Open();
    Choice->SelectElement("Wet scrubber");
    // A press on another control only closes the list: the control does not see it.
    PostClickAt(ArrowOf(Choice));
    PostKey(VK_DOWN);
    PostClickAt(Center(Other));
    Settle();
    EXPECT_FALSE(Choice->IsDropdownOpen());
    EXPECT_EQ(OtherClicks, 0);
    EXPECT_EQ(Shown(), "Wet scrubber");

    PostClickAt(ArrowOf(Choice));
    ASSERT_TRUE(Choice->IsDropdownOpen());
    const HVFPoint Screen = Choice->WindowToScreenCoords(Center(Choice));
    PostMessageA(Handle, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(Screen.X, Screen.Y));
    Settle();
    EXPECT_FALSE(Choice->IsDropdownOpen());

    PostClickAt(ArrowOf(Choice));
    ASSERT_TRUE(Choice->IsDropdownOpen());
    PostKey(VK_MENU, 0, HeldKeys{false, false, true});
    Settle();
    EXPECT_FALSE(Choice->IsDropdownOpen());

    // Another window takes the focus.
    PostClickAt(ArrowOf(Choice));
    PostKey(VK_DOWN);
    ASSERT_TRUE(Choice->IsDropdownOpen());
    const HWND Elsewhere = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 600, 600, 50, 50, nullptr, nullptr,
                                           GetModuleHandleA(nullptr), nullptr);
    SetFocus(Elsewhere);
    Settle();
    EXPECT_FALSE(Choice->IsDropdownOpen());
    EXPECT_EQ(Shown(), "Wet scrubber");
    DestroyWindow(Elsewhere);
    EXPECT_TRUE(Recorder->Log.empty());
    // The field has its place on the focus path again.
    EXPECT_EQ(Choice->GetFocusChild(), Choice->GetTextField());
}

TEST_F(DropdownWindowTest, TheWheelStepsAClosedList)
{
    Open();
    const HVFPoint Screen = Choice->WindowToScreenCoords(Center(Choice));
    SetCursorPos(static_cast<int>(Screen.X), static_cast<int>(Screen.Y));
    for (int Delta : {-WHEEL_DELTA, -WHEEL_DELTA, WHEEL_DELTA})
        PostMessageA(Handle, WM_MOUSEWHEEL, MAKEWPARAM(0, Delta), MAKELPARAM(Screen.X, Screen.Y));
    Settle();
    EXPECT_EQ(Shown(), "Wet scrubber");
    EXPECT_EQ(Recorder->Log,
              (std::vector<std::string>{"choice Wet scrubber", "choice Cyclone", "choice Wet scrubber"}));
}

TEST_F(DropdownWindowTest, ANearBottomControlOpensItsListAbove)
{
    const HVFRectangle Screen = HVFGetAreaMetric(amScreen);
    Open(static_cast<int>(Screen.GetBottomRight().Y - 60));
    PostClickAt(ArrowOf(Choice));
    ASSERT_TRUE(Choice->IsDropdownOpen());
    RECT Placed;
    GetWindowRect(Choice->GetDropdownWindow()->GetWindowHandle(), &Placed);
    EXPECT_EQ(Placed.bottom, Choice->GlyphToScreenCoords(Choice->GetLocalBoundingBox()).Origin.Y);
}

TEST_F(DropdownWindowTest, TheCalendarPicksDatesAcrossYearsAndCancelRestores)
{
    Open();
    PostClickAt(ArrowOf(Date));
    ASSERT_TRUE(Date->IsDropdownOpen());
    CalenderGlyph* Calendar = Date->GetCalender();
    EXPECT_EQ(Calendar->GetMinimumDate(), HVDate(1, 1, 1600));
    EXPECT_EQ(Calendar->GetMaximumDate(), HVDate(31, 12, 2999));
    // A day clicked is taken and closes the window.
    ClickInDropdown(Date, Calendar->GlyphToWindowCoords(Calendar->GetDayRectangle(24)).GetCenter());
    EXPECT_FALSE(Date->IsDropdownOpen());
    EXPECT_EQ(Date->GetText(), "December 24 1999");
    EXPECT_EQ(Recorder->Log, std::vector<std::string>{"date 24/12/1999"});

    // Keys move the calendar across the year's end and the field follows while the window stays open.
    PostKey(VK_DOWN, 0, HeldKeys{false, false, true});
    ASSERT_TRUE(Date->IsDropdownOpen());
    PostKey(VK_DOWN);
    EXPECT_EQ(Date->GetDate(), HVDate(31, 12, 1999));
    PostKey(VK_RIGHT);
    PostKey(VK_NEXT, 0, HeldKeys{false, true, false});
    Settle();
    EXPECT_TRUE(Date->IsDropdownOpen());
    EXPECT_EQ(Date->GetText(), "January 1 2001");
    // The cancel button brings the date of the opening back, without a notification.
    ClickInDropdown(Date, Center(Date->GetCancelButton()));
    EXPECT_FALSE(Date->IsDropdownOpen());
    EXPECT_EQ(Date->GetDate(), HVDate(24, 12, 1999));
    EXPECT_EQ(Recorder->Log.size(), 1u);

    // The arrow buttons step months; the accept button keeps the date and tells.
    PostClickAt(ArrowOf(Date));
    ClickInDropdown(Date, Center(Date->GetCalender()->GetButton(2)));
    EXPECT_EQ(Date->GetText(), "January 24 2000");
    ClickInDropdown(Date, Center(Date->GetAcceptButton()));
    EXPECT_FALSE(Date->IsDropdownOpen());
    EXPECT_EQ(Recorder->Log, (std::vector<std::string>{"date 24/12/1999", "date 24/1/2000"}));
}

TEST_F(DropdownWindowTest, ADateTypedIntoTheFieldIsCheckedAsTheWholeControl)
{
    Open();
    Date->GetTextDateGlyph()->GetEditor()->SetFocus();
    Date->BeginKeyboardEntry();
    for (char C : std::string("Feb 30 2000"))
        PostKey(0, static_cast<unsigned char>(C));
    EXPECT_EQ(Date->GetDate(), HVDate(31, 12, 1999));
    try
    {
        Date->Validate();
        ADD_FAILURE() << "an impossible date passed";
    }
    catch (const HVFValidationFailureException& Failure)
    {
        EXPECT_EQ(Failure.GetTitle(), "Unrecognized date");
        EXPECT_EQ(*Failure.GetInvalidGlyphs(), Date);
    }
    PostKey(VK_BACK);
    PostKey(VK_BACK);
    PostKey(VK_BACK);
    PostKey(VK_BACK);
    PostKey(VK_BACK);
    PostKey(VK_BACK);
    PostKey(VK_BACK);
    for (char C : std::string("29 2000"))
        PostKey(0, static_cast<unsigned char>(C));
    EXPECT_EQ(Date->GetDate(), HVDate(29, 2, 2000));
    EXPECT_EQ(Recorder->Log.back(), "date 29/2/2000");
}

TEST_F(DropdownWindowTest, RealClicksOpenTheListAndChooseFromIt)
{
    Open();
    SetForegroundWindow(Handle);
    RealClick(Choice->WindowToScreenCoords(ArrowOf(Choice)));
    ASSERT_TRUE(WaitFor([&] { return Choice->IsDropdownOpen() and not (GetAsyncKeyState(VK_LBUTTON) & 0x8000); }));
    // Still open once the click is over: its press, release and activation do not cancel it.
    Settle();
    ASSERT_TRUE(Choice->IsDropdownOpen());
    ParameterizedStringListGlyph<HVString>* List = Choice->GetDropdownList();
    RealClick(List->WindowToScreenCoords(OnRow("Electrostatic precipitator")));
    EXPECT_TRUE(WaitFor([&] { return not Choice->IsDropdownOpen(); }));
    EXPECT_EQ(Shown(), "Electrostatic precipitator");
    EXPECT_EQ(Recorder->Log, std::vector<std::string>{"choice Electrostatic precipitator"});
}

} // namespace
