// Lists of values and the string drop-down while closed: selection, stepping with the keys and the wheel,
// type-ahead, the fitted text field, and the assertions that guard the values. The open drop-down is tested in a
// window (HVF_DropdownWindowTest).
#include "lib/controls/HVF_ParameterizedStringList.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_KeyTranslation.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/DropdownTestSupport.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Drives closed drop-downs through a host with key and wheel messages, and reads the outcome in
// two places: the text field, which shows the selection, and the recorder's log, which holds only
// choices made by input. The tests after the alias work on a bare list glyph without showing it.
// Refused values are checked by the text of the assertion that fails, so a test also tells which
// check stopped the call.
class StringDropdownTest : public ControlTest
{
protected:
    // Comes first in a test: Wheel and Shown go through Dropdown, which is null until then. The
    // recorder is wrapped round the drop-down and shown in its place, so that it sees the
    // notifications.
    void ShowDropdown(StringDropdown* aDropdown)
    {
        Dropdown = aDropdown;
        Recorder = new DropdownRecorder(Dropdown);
        Show(Recorder, 300, 40);
    }
    // Turns the wheel by one line over the centre of the text field and returns whether the
    // message was handled, not whether the value changed. The field has a place only after
    // ShowDropdown has laid it out.
    bool Wheel(bool Downward)
    {
        const HVFPoint P = Dropdown->GetTextField()->GetBoundingBox().GetCenter();
        HVFWheelMouseMessage M(P.X, P.Y, false, false, false, Downward, 1);
        Host->Dispatch(M);
        return M.IsHandled();
    }
    HVString Shown() const { return Dropdown->GetTextField()->GetText(); }

    StringDropdown* Dropdown = nullptr;
    DropdownRecorder* Recorder = nullptr;
};

TEST_F(StringDropdownTest, TheFirstValueAddedIsSelectedAndShown)
{
    ShowDropdown(MakeStringDropdown({"Fabric filter", "Wet scrubber", "Cyclone"}));
    EXPECT_EQ(Dropdown->GetSelectedElement(), "Fabric filter");
    EXPECT_EQ(Shown(), "Fabric filter");
    EXPECT_TRUE(Dropdown->GetTextField()->GetReadOnlyMode());
    // Indexes count from 0 in the order of adding, so 2 is the third value.
    Dropdown->SelectElementAt(2);
    EXPECT_EQ(Dropdown->GetSelectedIndex(), 2);
    EXPECT_EQ(Shown(), "Cyclone");
    // The program's selections tell nobody.
    EXPECT_TRUE(Recorder->Log.empty());

    // Three values make 0 to 2 the valid indexes, so 3 is just past the end. Both refusals must
    // come before anything changes, as the selection is still Cyclone afterwards.
    EXPECT_EQ(FailedAssertion([&] { Dropdown->SelectElement("Electrostatic precipitator"); }),
              "IsMember (ElementToSelect)");
    EXPECT_EQ(FailedAssertion([&] { Dropdown->SelectElementAt(3); }), "IsValid()");
    EXPECT_EQ(Dropdown->GetSelectedElement(), "Cyclone");

    const HVString Replacements[] = {"Thermal oxidizer", "Flare"};
    HVList<HVString> NewValues;
    for (const HVString& Value : Replacements)
        NewValues.Append(Value);
    // The selected Cyclone is not among the new values, so the selection falls to the first of
    // them, as it does when a list is first filled.
    Dropdown->SetElements(NewValues.GetReadOnlyIterator());
    EXPECT_EQ(Shown(), "Thermal oxidizer");
    EXPECT_FALSE(Dropdown->IsMember("Cyclone"));
}

TEST_F(StringDropdownTest, ArrowKeysAndTheWheelStepThroughTheValuesUpToTheEnds)
{
    ShowDropdown(MakeStringDropdown({"Low", "Medium", "High"}));
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcDown));
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcDown, true));
    EXPECT_EQ(Shown(), "High");
    // Down on the last value and Up on the first change nothing and tell nothing, but are still the control's.
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcDown));
    // From High the first two turns reach Medium and Low; the third finds no value above and is
    // handled all the same.
    EXPECT_TRUE(Wheel(false));
    EXPECT_TRUE(Wheel(false));
    EXPECT_TRUE(Wheel(false));
    EXPECT_EQ(Shown(), "Low");
    EXPECT_TRUE(Key<HVFDownKeyMessage>(kcUp));
    EXPECT_TRUE(Wheel(true));
    // Eight inputs, five entries: Down on High, the third turn up and Up on Low changed nothing
    // and so left no entry.
    EXPECT_EQ(Recorder->Log, (std::vector<std::string>{"choice Medium", "choice High", "choice Medium", "choice Low",
                                                       "choice Medium"}));
    // Alt+Down opens instead; Control+Down is not a step.
    Key<HVFDownKeyMessage>(kcDown, false, true);
    // Medium has a neighbour on either side, so a step in either direction would show here and
    // below.
    EXPECT_EQ(Shown(), "Medium");
    // A disabled drop-down does not step.
    Dropdown->SetEnabled(false);
    Wheel(true);
    EXPECT_EQ(Shown(), "Medium");
}

TEST_F(StringDropdownTest, TypeAheadSelectsTheNextValueWithTheLetterAndWraps)
{
    ShowDropdown(MakeStringDropdown({"Alpha", "beta", "Bravo", "9 stacks"}));
    // The search starts after the selected value and ignores case: from beta, b finds Bravo and
    // not beta itself. From Bravo it passes 9 stacks, wraps to Alpha and ends at beta.
    Dropdown->SelectElement("beta");
    EXPECT_TRUE(Key<HVFDownKeyMessage>('b'));
    EXPECT_EQ(Shown(), "Bravo");
    EXPECT_TRUE(Key<HVFDownKeyMessage>('B', true));
    EXPECT_EQ(Shown(), "beta");
    // A letter no value starts with is consumed and changes nothing; so is its release.
    EXPECT_TRUE(Key<HVFDownKeyMessage>('z'));
    EXPECT_TRUE(Key<HVFUpKeyMessage>('Z'));
    EXPECT_TRUE(Key<HVFDownKeyMessage>('9'));
    EXPECT_EQ(Shown(), "9 stacks");
    // Neither the program's selection of beta nor the unmatched z appears.
    EXPECT_EQ(Recorder->Log, (std::vector<std::string>{"choice Bravo", "choice beta", "choice 9 stacks"}));
}

TEST_F(StringDropdownTest, AFittedFieldIsAsWideAsTheWidestValue)
{
    auto* Fitted = MakeStringDropdown({"Dust", "Electrostatic precipitator", "Gas"},
                                      AbstractStringListDropdownGlyph::FitToWidestElementWidth);
    auto* Empty = new StringDropdown(AbstractStringListDropdownGlyph::FitToWidestElementWidth);
    auto* Fixed = MakeStringDropdown({"Electrostatic precipitator"}, 10);
    auto* Column = new ColumnGlyph();
    Column->Append(Fitted);
    Column->Append(Empty);
    Column->Append(Fixed);
    Show(Column, 500, 200);
    TextEditGlyph* Field = Fitted->GetTextField();
    // A free-standing field serves as the measure. It belongs to no host that would lay it out, so
    // its sizes must be computed by hand after each change before they are compared.
    TextEditGlyph Reference(TextEditGlyph::esmSingleLine);
    Reference.SetFrameStyle(0);
    Reference.SetDesiredSizeForText("Electrostatic precipitator", 1, true, true);
    Reference.ComputeDesiredSizes();
    EXPECT_EQ(Field->GetDesiredSize(), Reference.GetDesiredSize());
    // Without values there is nothing to fit, and the field takes the width of 20 characters.
    Reference.SetDesiredSizeInCharacters(20, 1, true, true);
    Reference.ComputeDesiredSizes();
    EXPECT_EQ(Empty->GetTextField()->GetDesiredSize(), Reference.GetDesiredSize());
    // A width given in characters holds even when the value is longer.
    Reference.SetDesiredSizeInCharacters(10, 1, true, true);
    Reference.ComputeDesiredSizes();
    EXPECT_EQ(Fixed->GetTextField()->GetDesiredSize(), Reference.GetDesiredSize());
}

using ParameterizedStringListTest = ControlTest;

TEST_F(ParameterizedStringListTest, ValuesAreFoundInTheirListAndOnlyVisibleOnesTakeTheFocus)
{
    ParameterizedStringListGlyph<HVString> List(1);
    List.AddValue("Sources");
    HVList<HVString> More;
    More.Append("Pollutants");
    More.Append("Sources");
    List.AddValues(More.GetReadOnlyIterator());
    // Kiln goes under the first element, which is not expanded: it is in the list but not visible.
    // That is the difference between stAll and stVisible below.
    auto* Hidden = new HVFParameterizedStringListGlyphElement<HVString>("Kiln");
    List.AddChildElement(List.GetFirstElement(), Hidden);

    // The first of equal values is found.
    EXPECT_EQ(List.FindValue("Sources", ListGlyph::stAll), List.GetFirstElement());
    EXPECT_EQ(List.FindValue("Kiln", ListGlyph::stAll), Hidden);
    EXPECT_EQ(List.FindValue("Kiln", ListGlyph::stVisible), nullptr);
    List.SetFocusValue("Pollutants");
    EXPECT_EQ(List.GetFocusValue(), "Pollutants");
    // The two refusals differ: Kiln is found but fails the check for visible elements, while Stack
    // is not found at all and fails on the missing element.
    EXPECT_EQ(FailedAssertion([&] { List.SetFocusValue("Kiln"); }), "IsMember (Element, stVisible)");
    EXPECT_EQ(FailedAssertion([&] { List.SetFocusValue("Stack"); }), "LGE");
    // An element of another kind among the values is refused.
    List.AddElement(new HVFStoredStringListGlyphElement("Stranger"));
    // Stack equals none of the values, so the search cannot stop early and must reach the
    // stranger. A search for Sources would end at the first element.
    EXPECT_EQ(FailedAssertion([&] { List.FindValue("Stack", ListGlyph::stAll); }), "E2");
}

} // namespace
