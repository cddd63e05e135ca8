// Check-box rows and the set-of-strings list: presses, double-clicks and Space step a box and report it before the
// row is focused and selected; look-ups exactly or ignoring case; the buttons that set every box at once.
#include "lib/controls/HVF_StoredSetOfStringsListGlyph.h"

#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Metrics.h"

#include "tests/controls/ListTestSupport.h"
#include "tests/core/FailedAssertion.h"

#include <gtest/gtest.h>

namespace {

// Set, List and Host are replaced together by ShowSet. Rows belong to the current set, so a row
// pointer kept from before a second ShowSet no longer points to a live row.
class SetOfStringsTest : public ListTest
{
protected:
    // Host is overwritten here without being deleted, so a test that calls this again deletes the
    // old host first, as the button test does.
    void ShowSet(int Flags = StoredSetOfStringsListGlyph::WithButtons)
    {
        Set = new StoredSetOfStringsListGlyph(Flags);
        // The starting states 0, 1, 0 are what the expected values in the tests count from;
        // inverting them, for example, must give "101".
        Set->AddString("Particulates", 0);
        Set->AddString("Sulphur dioxide", 1);
        Set->AddString("Nitrogen oxides", 0);
        List = Set->GetList();
        Host = new ListHost(Set);
        // The strings go in before this layout, so the rows already have rectangles when OnRow
        // asks for them.
        Host->LayOut(300, 200);
    }
    // A window point on the row of the string: on its text, or on its box.
    HVFPoint OnRow(const char* Text, bool OnBox = false)
    {
        // The rectangle comes in the list's coordinates, while mouse messages take window points.
        // The text must name an existing row, since the result of Find is passed on without a null
        // check.
        const HVFRectangle R = List->GlyphToWindowCoords(List->GetElementRectangle(Find(Text)));
        // The box point lies 12 from the row's left edge and the text point 8 + 14 + 8 + 4 = 34.
        // Both depend on the row's layout and must move with it.
        return HVFPoint(R.Origin.X + (OnBox ? 12 : 8 + 14 + 8 + 4), R.Origin.Y + R.Extent.Y / 2);
    }
    // Walks the siblings and returns the first row whose text matches exactly, or null. The static
    // casts rely on the list holding nothing but check-box rows.
    HVFCheckboxAndStringElement* Find(const char* Text)
    {
        for (HVFListGlyphElement* E = List->GetFirstElement(); E; E = E->GetNextSibling())
            if (static_cast<HVFCheckboxAndStringElement*>(E)->GetText() == Text)
                return static_cast<HVFCheckboxAndStringElement*>(E);
        return nullptr;
    }
    template <class MouseMessage>
    void At(const HVFPoint& P)
    {
        Mouse<MouseMessage>(static_cast<int>(P.X), static_cast<int>(P.Y));
    }

    StoredSetOfStringsListGlyph* Set = nullptr;
};

TEST_F(SetOfStringsTest, APressStepsTheBoxThenSelectsTheRow)
{
    ShowSet();
    // An ordinary row toggles wherever it is pressed, so a press on the text is enough to take the
    // box from 0 to 1.
    At<HVFLeftDownMouseMessage>(OnRow("Nitrogen oxides"));
    At<HVFLeftUpMouseMessage>(OnRow("Nitrogen oxides"));
    EXPECT_EQ(Set->GetState("Nitrogen oxides"), 1);
    // Comparing the whole vector pins the order as well as the contents. The 0 after "select" is
    // not the row's position: the third row gives it here and the first row gives it below.
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"state Nitrogen oxides 1", "select 0"}));
    EXPECT_EQ(List->GetFocusElement(), Find("Nitrogen oxides"));
    EXPECT_TRUE(Find("Nitrogen oxides")->IsSelected());
    // A double-click steps it twice: the press and the double-click each once; only the press selects.
    Notifications().clear();
    At<HVFLeftDownMouseMessage>(OnRow("Particulates"));
    At<HVFLeftDoubleClickMouseMessage>(OnRow("Particulates"));
    At<HVFLeftUpMouseMessage>(OnRow("Particulates"));
    EXPECT_EQ(Set->GetState("Particulates"), 0);
    EXPECT_EQ(Notifications(),
              (std::vector<std::string>{"state Particulates 1", "select 0", "state Particulates 0"}));
}

TEST_F(SetOfStringsTest, SpaceStepsTheFocusRowWithShiftAndCtrlEitherWay)
{
    ShowSet();
    List->SetFocusElement(Find("Sulphur dioxide"));
    const struct
    {
        bool Shift, Control, Alt, Handled;
        // The cases build on one another, because the box keeps its state between them: from 1 it
        // goes to 0, 1, 0, 1, and the Alt case must leave that last 1 alone.
        int StateAfter;
    } Cases[] = {{false, false, false, true, 0},
                 {true, false, false, true, 1},
                 {false, true, false, true, 0},
                 {true, true, false, true, 1},
                 {false, false, true, false, 1}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Key<HVFDownKeyMessage>(' ', Case.Shift, Case.Control, Case.Alt), Case.Handled);
        EXPECT_EQ(Set->GetState("Sulphur dioxide"), Case.StateAfter);
    }
    // Four handled presses give four notifications, so neither moving the focus from code nor the
    // refused Alt press may add one.
    EXPECT_EQ(Notifications().size(), 4u);
}

TEST_F(SetOfStringsTest, ARowThatTogglesOnItsBoxOnlyIgnoresPressesOnItsText)
{
    class BoxOnly : public HVFStoredStringCheckboxAndStringElement
    {
    public:
        using HVFStoredStringCheckboxAndStringElement::HVFStoredStringCheckboxAndStringElement;
        // This override is the sole difference from a stock row, so the ignored press on the text
        // below can be put down to it.
        bool Cust_ToggleOnBoxOnly() override { return true; }
    };
    ShowSet(0);
    auto* Row = new BoxOnly("Mercury", 0);
    // The row joins after ShowSet has laid out the host, and no further layout follows, so the
    // list itself must keep its element rectangles current.
    List->AddElement(Row);
    At<HVFLeftDownMouseMessage>(OnRow("Mercury"));
    At<HVFLeftUpMouseMessage>(OnRow("Mercury"));
    EXPECT_EQ(Row->GetState(), 0);
    // The press on the text left the box at 0 but still moved the focus: the hook limits toggling,
    // not focusing.
    EXPECT_EQ(List->GetFocusElement(), Row);
    At<HVFLeftDownMouseMessage>(OnRow("Mercury", true));
    At<HVFLeftUpMouseMessage>(OnRow("Mercury", true));
    EXPECT_EQ(Row->GetState(), 1);
}

TEST_F(SetOfStringsTest, TheButtonsSetEveryBoxWithoutNotifications)
{
    ShowSet();
    std::vector<CallbackTextButtonGlyph*> Buttons;
    // The buttons sit in the set's last child, after the list. With flags 0 the list is the single
    // child, which the end of this test checks.
    for (Glyph* G = Set->GetLastChild()->GetFirstChild(); G; G = G->GetNextSibling())
        Buttons.push_back(dynamic_cast<CallbackTextButtonGlyph*>(G));
    // This stops the test on a wrong count, because the lines below index the vector up to 2.
    ASSERT_EQ(Buttons.size(), 3u);
    EXPECT_EQ(Buttons[0]->GetText(), "Select &All");
    EXPECT_EQ(Buttons[2]->GetText(), "&Invert Selection");
    const auto States = [&] {
        // One digit per box, in the order in which ShowSet added the strings.
        return std::to_string(Set->GetState("Particulates")) + std::to_string(Set->GetState("Sulphur dioxide")) +
               std::to_string(Set->GetState("Nitrogen oxides"));
    };
    // The boxes start as "010", so inverting gives "101". That mixed state then shows that the
    // next button sets boxes instead of flipping them.
    Buttons[2]->Click();
    EXPECT_EQ(States(), "101");
    Buttons[0]->Click();
    EXPECT_EQ(States(), "111");
    Buttons[1]->Click();
    EXPECT_EQ(States(), "000");
    // A state set from code must be as silent as the buttons; the loop below covers this call too.
    Set->SetState("Nitrogen oxides", 1);
    EXPECT_EQ(States(), "001");
    // The buttons report their clicks; the list reports nothing.
    for (const std::string& Sent : Notifications())
        EXPECT_EQ(Sent.rfind("up ", 0), 0u) << Sent;
    // Without the flag there is no row of buttons.
    delete Host;
    ShowSet(0);
    EXPECT_EQ(Set->GetFirstChild()->GetNextSibling(), nullptr);
}

TEST_F(SetOfStringsTest, LookUpsIgnoreCaseInKeyModeOne)
{
    ShowSet();
    // Without a key mode set, look-ups are exact, so the lower-case name finds no link and the
    // assertion on it fails.
    EXPECT_EQ(FailedAssertion([&] { Set->GetState("particulates"); }), "MatchingLink");
    Set->SetKeyMode(1);
    Set->AddString("Lead", 1);
    EXPECT_EQ(Set->GetState("lead"), 1);
    // Ignoring case also applies to adding: "LEAD" counts as a duplicate of "Lead" and is refused.
    EXPECT_EQ(FailedAssertion([&] { Set->AddString("LEAD", 0); }), "not AlreadyExisted");
    Set->SetKeyMode(2);
    // Setting mode 2 goes through, but the next look-up asserts, even for a string spelled exactly
    // as stored.
    EXPECT_EQ(FailedAssertion([&] { Set->GetState("Lead"); }), "false");
}

TEST_F(SetOfStringsTest, ABoxShowsItsStateGreyedInADisabledList)
{
    ShowSet();
    HVFCheckboxAndStringElement* Row = Find("Sulphur dioxide");
    ElementDrawState Disabled;
    Disabled.Enabled = false;
    // With no draw state given, the box is drawn as enabled.
    EXPECT_EQ(Row->Cust_GetBitmap(nullptr), HVFGetBitmapMetric(bmCheckBoxDown));
    EXPECT_EQ(Row->Cust_GetBitmap(&Disabled), HVFGetBitmapMetric(bmCheckBoxDownDisabled));
    Row->SetState(0);
    EXPECT_EQ(Row->Cust_GetBitmap(&Disabled), HVFGetBitmapMetric(bmCheckBoxUpDisabled));
    // A check box has the states 0 and 1, so 2 is the first value past the bound.
    EXPECT_EQ(FailedAssertion([&] { Row->SetState(2); }), "aState < GetNumStates()");
    // A disabled list passes no presses to its rows.
    Set->SetEnabled(false);
    // The box stands at 0 here, so a press that got through would show as 1.
    At<HVFLeftDownMouseMessage>(OnRow("Sulphur dioxide"));
    EXPECT_EQ(Row->GetState(), 0);
}

} // namespace
