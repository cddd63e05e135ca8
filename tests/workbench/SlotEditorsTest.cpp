// The slot editors on the test model: the factory's choice by type, and each editor showing its slot's value in
// its glyph and writing the glyph's content back, with "?" for the undefined value, "RESET" for the class default
// and the errors of texts that do not parse. The check-list dialog of sets runs on the display.
#include "workbench/TAMGUI_SlotEditor.h"
#include "workbench/TAMGUI_SlotEditorChoices.h"
#include "workbench/TAMGUI_SlotEditorObjects.h"
#include "workbench/TAMGUI_SlotEditorTexts.h"
#include "workbench/TAMGUI_WorkbenchBitmaps.h"


#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/controls/HVF_CheckBoxGlyph.h"
#include "lib/controls/HVF_DropdownDateGlyph.h"
#include "lib/controls/HVF_ParameterizedStringList.h"
#include "lib/controls/HVF_StoredSetOfStringsListGlyph.h"

#include "lib/core/HV_Exception.h"

#include "tests/framework/DialogTestSupport.h"
#include "tests/support/FailedAssertions.h"
#include "tests/workbench/SlotTestModel.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace {

using namespace SlotTestModel;

// An editor bound to a slot of an object, with its glyph.
struct BoundEditor
{
    // Runs the steps that put an editor on a slot: the slot's type picks the manager, the manager
    // is bound, makes its glyph and fills it from the slot. The initialisers follow the order of
    // the fields below, where Manager needs Member.
    BoundEditor(const TAMObjectHandle& anObject, const char* SlotName)
        : Object(anObject), Member(Slot(anObject, SlotName)),
          Manager(TAMxHVF_CreateSlotManager(Member->GetTAMType()))
    {
        // Binding comes before the other calls, because an unbound manager has no slot whose type
        // or value it could use.
        Manager->Bind(Object, Member);
        Editor.reset(Manager->CreateGlyph());
        Manager->TransferSlotToGlyph(Editor.get());
    }
    // Gives the glyph as the class the test expects. The cast is a check in itself, since it fails
    // when the manager made another kind of glyph. The glyph stays owned by Editor, so the pointer
    // must not outlive this struct.
    template <class EditorClass>
    EditorClass* Get() const
    {
        auto* Typed = dynamic_cast<EditorClass*>(Editor.get());
        EXPECT_NE(Typed, nullptr);
        return Typed;
    }
    // Writes to the same object the caller holds, so the caller's handle sees the new value. A
    // text that does not parse leaves here as an exception.
    void Store() { Manager->TransferGlyphToSlot(Editor.get()); }

    TAMObjectHandle Object;
    SlotClassMemberInfo* Member;
    // Declared before Editor, so that on destruction the glyph goes first, while the manager that
    // made it still exists.
    std::unique_ptr<TAMxHVF_SlotManager> Manager;
    std::unique_ptr<Glyph> Editor;
};

class SlotEditorTest : public ::testing::Test
{
protected:
    // The model is compiled once for the suite; the tests keep apart by each making objects of
    // their own.
    static void SetUpTestSuite() { Compile(); }
    void SetUp() override
    {
        HVFRefreshMetrics();
        // The mode is global to the program. TearDown clears it even after a failed test, so it
        // does not carry over into later suites.
        HVFSetUnattendedMode(true);
    }
    void TearDown() override { HVFSetUnattendedMode(false); }

    // What a new editor on the slot shows.
    static HVString ShownText(const TAMObjectHandle& Object, const char* SlotName)
    {
        // A fresh editor for each call, so the text comes from the slot and not from a glyph that
        // still holds what was typed.
        BoundEditor Bound(Object, SlotName);
        return Bound.Get<TextEditGlyph>()->GetText();
    }
    // Refused inputs are logged in the application's name: metrics of the test's own, so that no default metrics
    // object comes to stay for the tests after it.
    HVFApplicationMetrics Metrics;

    // Types the text into a text editor on the slot and stores it.
    static void TypeText(const TAMObjectHandle& Object, const char* SlotName, const char* Text)
    {
        // The editor is gone when this returns, so a following ShownText tests the full way
        // through the slot.
        BoundEditor Bound(Object, SlotName);
        Bound.Get<TextEditGlyph>()->SetText(Text);
        Bound.Store();
    }
};

TEST_F(SlotEditorTest, TheFactoryChoosesTheEditorByTheSlotsType)
{
    struct Case
    {
        const char* Slot;
        // A type_info object cannot be copied but lasts as long as the program, so a reference is
        // enough.
        const std::type_info& Editor;
    };
    // The text editor serves several types: the list Numbers gets it, while the object list
    // Members has an editor of its own, and StartTime gets it although the date slot Started does
    // not.
    const Case Cases[] = {
        {"Started", typeid(TAMxHVF_DateSlotManager)},
        {"StartTime", typeid(TAMxHVF_TextSlotManager)},
        {"Linked", typeid(TAMxHVF_ObjectSlotManager)},
        {"Members", typeid(TAMxHVF_ObjectListSlotManager)},
        {"Active", typeid(TAMxHVF_BooleanSlotManager)},
        {"Phase", typeid(TAMxHVF_OneOfSlotManager)},
        {"Phases", typeid(TAMxHVF_SetOfOneOfSlotManager)},
        {"Numbers", typeid(TAMxHVF_TextSlotManager)},
        {"Name", typeid(TAMxHVF_TextSlotManager)},
        {"Count", typeid(TAMxHVF_TextSlotManager)},
        {"Ratio", typeid(TAMxHVF_TextSlotManager)},
        {"Rate", typeid(TAMxHVF_TextSlotManager)},
    };
    const TAMObjectHandle Object = NewObject();
    for (const Case& C : Cases)
    {
        const std::unique_ptr<TAMxHVF_SlotManager> Manager(
            TAMxHVF_CreateSlotManager(Slot(Object, C.Slot)->GetTAMType()));
        // typeid on the dereferenced pointer gives the exact class of the manager, so a class
        // derived from the expected one would not pass.
        EXPECT_EQ(typeid(*Manager), C.Editor) << C.Slot;
    }
    // Both predicates need the container and the element to fit: Numbers is no list of objects,
    // Linked is a single object, and Phase is one choice, not a set of them.
    EXPECT_TRUE(IsObjectListType(Slot(Object, "Members")->GetTAMType()));
    EXPECT_FALSE(IsObjectListType(Slot(Object, "Numbers")->GetTAMType()));
    EXPECT_FALSE(IsObjectListType(Slot(Object, "Linked")->GetTAMType()));
    EXPECT_TRUE(IsOneOfSetType(Slot(Object, "Phases")->GetTAMType()));
    EXPECT_FALSE(IsOneOfSetType(Slot(Object, "Phase")->GetTAMType()));
}

TEST_F(SlotEditorTest, AnUnboundEditorHasNoSlotType)
{
    // Made from a type alone and never bound. Asking for the slot's type then fails an assertion,
    // which arrives as HVFailedAssertion.
    const std::unique_ptr<TAMxHVF_SlotManager> Manager(TAMxHVF_CreateSlotManager(IntegerTAMType));
    ExpectedAssertions Expected;
    EXPECT_THROW(Manager->GetSlotReturnType(), HVFailedAssertion);
}

TEST_F(SlotEditorTest, TheTextEditorShowsTheTypedTextAndResetsOnReset)
{
    TAMObjectHandle Object = NewObject();
    EXPECT_EQ(ShownText(Object, "Count"), HVString("3"));
    // A typed value shows exactly as typed.
    TypeText(Object, "Ratio", "12.50");
    EXPECT_EQ(ShownText(Object, "Ratio"), HVString("12.50"));
    EXPECT_TRUE(Object.IsSlotSetToUserValue(Slot(Object, "Ratio")));
    // Reading 007 back as 7 would mean that the editor shows the parsed number instead of the
    // typed text.
    TypeText(Object, "Count", "007");
    EXPECT_EQ(ShownText(Object, "Count"), HVString("007"));
    // The word reset in any case, blanks round it, returns the class default.
    TypeText(Object, "Count", "  Reset ");
    EXPECT_EQ(ShownText(Object, "Count"), HVString("3"));
    // Reset takes the user's value away; it does not store a 3 that happens to equal the default.
    EXPECT_FALSE(Object.IsSlotOverridden(Slot(Object, "Count")));
    // "?" is the undefined value.
    TypeText(Object, "Count", "?");
    // Undefined is a stored state of its own: the slot now shows '?' and not the default 3 that a
    // reset brings back.
    EXPECT_TRUE(Object.IsSlotSetToUndefined(Slot(Object, "Count")));
    EXPECT_EQ(ShownText(Object, "Count"), HVString("?"));
}

TEST_F(SlotEditorTest, TheTextEditorShowsAnUndefinedValueWithItsUnit)
{
    TAMObjectHandle Object = NewObject();
    // The unit's name as values of the slot are typed, in quotes.
    EXPECT_EQ(ShownText(Object, "Rate"), HVString("? \"lb/hr\""));
    EXPECT_EQ(ShownText(Object, "Ratio"), HVString("?"));
    // A calculation that fails on an undefined input shows as undefined, not as an error.
    EXPECT_EQ(ShownText(Object, "Doubled"), HVString("?"));
    // Ratio is the input of Doubled, so storing 1.5 must make the calculation run again, giving 3.
    // A calculated value has no typed text, so it is shown as '3'.
    TypeText(Object, "Ratio", "1.5");
    EXPECT_EQ(ShownText(Object, "Doubled"), HVString("3"));
}

TEST_F(SlotEditorTest, TheTextEditorShowsAValueOnLinesWithoutReturnsAndWithTabsAsBlanks)
{
    TAMObjectHandle Object = NewObject();
    // Set directly on the object, past the editor, so that the carriage return and the tab really
    // are in the slot when the editor reads it.
    Object.SetStringSlot(Slot(Object, "Name"), "first\r\n\tsecond");
    EXPECT_EQ(ShownText(Object, "Name"), HVString("first\n    second"));
}

TEST_F(SlotEditorTest, ATextThatDoesNotParseIsAnErrorAndChangesNothing)
{
    TAMObjectHandle Object = NewObject();
    // A known value goes in first, so that the last check can tell an untouched slot from one that
    // was reset or cleared.
    TypeText(Object, "Ratio", "2.5");
    BoundEditor Bound(Object, "Ratio");
    Bound.Get<TextEditGlyph>()->SetText("two and a half");
    EXPECT_THROW(Bound.Store(), HVException);
    EXPECT_EQ(ShownText(Object, "Ratio"), HVString("2.5"));
}

TEST_F(SlotEditorTest, TheDateEditorTakesDatesUndefinedAndReset)
{
    TAMObjectHandle Object = NewObject();
    {
        BoundEditor Bound(Object, "Started");
        // HVDate takes day, month, year: this is 15 November 1990, the class default that the
        // reset at the end must bring back.
        EXPECT_EQ(Bound.Get<DropdownDateGlyph>()->GetDate(), HVDate(15, 11, 1990));
        Bound.Get<DropdownDateGlyph>()->SetDate(HVDate(3, 3, 2001));
        Bound.Store();
    }
    EXPECT_TRUE(Object.IsSlotSetToUserValue(Slot(Object, "Started")));
    // The temporary editor lives until the end of the full expression, so its glyph still exists
    // when GetDate is called.
    EXPECT_EQ(BoundEditor(Object, "Started").Get<DropdownDateGlyph>()->GetDate(), HVDate(3, 3, 2001));
    {
        BoundEditor Bound(Object, "Started");
        Bound.Get<DropdownDateGlyph>()->SetText("?");
        // Text is validated before it is stored. '?' has to pass although it is no date, and so
        // does the word reset further down.
        Bound.Manager->ValidateGlyph(Bound.Editor.get());
        Bound.Store();
    }
    EXPECT_TRUE(Object.IsSlotSetToUndefined(Slot(Object, "Started")));
    EXPECT_EQ(BoundEditor(Object, "Started").Get<DropdownDateGlyph>()->GetText(), HVString("?"));
    {
        BoundEditor Bound(Object, "Started");
        Bound.Get<DropdownDateGlyph>()->SetText(" reset ");
        Bound.Manager->ValidateGlyph(Bound.Editor.get());
        Bound.Store();
    }
    EXPECT_FALSE(Object.IsSlotOverridden(Slot(Object, "Started")));
    EXPECT_EQ(BoundEditor(Object, "Started").Get<DropdownDateGlyph>()->GetDate(), HVDate(15, 11, 1990));
}

TEST_F(SlotEditorTest, ADateFieldWithNoDateStopsTheCommit)
{
    TAMObjectHandle Object = NewObject();
    BoundEditor Bound(Object, "Started");
    auto* Field = Bound.Get<DropdownDateGlyph>();
    Field->EnsureInitialized();
    // Typed, so the field parses it: not a program's text, which must parse.
    static_cast<TextEditGlyph*>(Field->GetTextDateGlyph()->GetEditor())->SetText("the first of May");
    // Validation throws before any Store, so the slot keeps its class default and does not count
    // as overridden.
    EXPECT_THROW(Bound.Manager->ValidateGlyph(Bound.Editor.get()), HVCancelCurrentOperationException);
    EXPECT_FALSE(Object.IsSlotOverridden(Slot(Object, "Started")));
}

// The choices a drop-down offers, in order.
std::vector<std::string> Choices(ParameterizedStringListDropdownGlyph<HVString>* Dropdown)
{
    // Copied into standard strings, so that a test can compare the whole list, order included, and
    // a failure prints it.
    std::vector<std::string> Texts;
    for (HVReadOnlyIterator<HVString> Value = Dropdown->GetElementIterator(); Value.IsValid(); Value.Advance())
        Texts.push_back((*Value).GetChars());
    return Texts;
}

TEST_F(SlotEditorTest, TheBooleanAndOneOfEditorsChooseAValueOrUndefined)
{
    using Dropdown = ParameterizedStringListDropdownGlyph<HVString>;
    // The same object goes through all the blocks: each new editor starts from what the previous
    // one stored, so True becomes False and then '?'.
    TAMObjectHandle Object = NewObject();
    {
        BoundEditor Bound(Object, "Active");
        EXPECT_EQ(Choices(Bound.Get<Dropdown>()), (std::vector<std::string>{"?", "True", "False"}));
        EXPECT_EQ(Bound.Get<Dropdown>()->GetSelectedElement(), HVString("True"));
        Bound.Get<Dropdown>()->SelectElement("False");
        Bound.Store();
    }
    EXPECT_EQ(BoundEditor(Object, "Active").Get<Dropdown>()->GetSelectedElement(), HVString("False"));
    {
        BoundEditor Bound(Object, "Active");
        Bound.Get<Dropdown>()->SelectElement("?");
        Bound.Store();
    }
    EXPECT_TRUE(Object.IsSlotSetToUndefined(Slot(Object, "Active")));
    EXPECT_EQ(BoundEditor(Object, "Active").Get<Dropdown>()->GetSelectedElement(), HVString("?"));

    {
        BoundEditor Bound(Object, "Phase");
        EXPECT_EQ(Choices(Bound.Get<Dropdown>()), (std::vector<std::string>{"?", "gas", "liquid", "solid"}));
        // Phase starts out undefined, so '?' is selected, unlike Active, which starts on its
        // default True.
        EXPECT_EQ(Bound.Get<Dropdown>()->GetSelectedElement(), HVString("?"));
        Bound.Get<Dropdown>()->SelectElement("liquid");
        Bound.Store();
    }
    EXPECT_EQ(BoundEditor(Object, "Phase").Get<Dropdown>()->GetSelectedElement(), HVString("liquid"));
    // The choice must be stored as a value; stored as a function, it would show the same text but
    // leave source code on the slot.
    EXPECT_FALSE(Object.HasSlotSourceCode(Slot(Object, "Phase")));
}

TEST_F(SlotEditorTest, TheSetEditorShowsTheNamesAndStoresTheSlotText)
{
    using Control = TAMxHVF_SetOfOneOfSlotManager_DisplayControlGlyph;
    TAMObjectHandle Object = NewObject();
    {
        BoundEditor Bound(Object, "Phases");
        // The control holds two texts: its own is the slot text with each name in braces, while
        // its text field shows the form meant for reading. For '?' they are the same.
        EXPECT_EQ(Bound.Get<Control>()->GetText(), HVString("?"));
        EXPECT_EQ(Bound.Get<Control>()->GetTextField()->GetText(), HVString("?"));
        Bound.Get<Control>()->SetText("{gas}{solid}");
        Bound.Store();
    }
    {
        BoundEditor Bound(Object, "Phases");
        EXPECT_EQ(Bound.Get<Control>()->GetText(), HVString("{gas}{solid}"));
        EXPECT_EQ(Bound.Get<Control>()->GetTextField()->GetText(), HVString("gas, solid"));
        // The field is read-only because its 'gas, solid' is not slot text; changes go through the
        // control's own text.
        EXPECT_TRUE(Bound.Get<Control>()->GetTextField()->GetReadOnlyMode());
        Bound.Get<Control>()->SetText("");
        Bound.Store();
    }
    EXPECT_EQ(BoundEditor(Object, "Phases").Get<Control>()->GetTextField()->GetText(), HVString(""));
    // The empty set and the undefined set are different values: the first is stored and shown as
    // '', the second as '?'.
    EXPECT_FALSE(Object.IsSlotSetToUndefined(Slot(Object, "Phases")));

    // Each pair is slot text and shown text. The braces go and a comma with a blank joins
    // neighbours, so '{a}{b}{c}' becomes 'a, b, c', while '' and '?' pass through unchanged.
    const char* const Shown[][2] = {{"", ""}, {"?", "?"}, {"{a}", "a"}, {"{a}{b}", "a, b"}, {"{a}{b}{c}", "a, b, c"}};
    for (const auto& S : Shown)
        EXPECT_EQ(TAMGUI_GetShownSetText(S[0]), HVString(S[1])) << S[0];
}

TEST_F(SlotEditorTest, TheObjectEditorsShowTheObjectOrTheListWithTheirBitmaps)
{
    using Display = TAMxHVF_SlotManager_BitmapAndStringGlyph;
    const TAMObjectHandle Plant = BuildPlant();
    {
        BoundEditor Linked(Plant, "Linked");
        EXPECT_EQ(Linked.Get<Display>()->Text, HVString("Outlet valve"));
        EXPECT_TRUE(Linked.Get<Display>()->ShowLinkSymbol);
        EXPECT_FALSE(Linked.Get<Display>()->Bitmap == TAMGUI_GetUndefinedBitmap());
        // Nothing is written back: objects go into slots through the object tree.
        Linked.Store();
        // Shows that Store left the link alone; an editor that wrote its display text back would
        // have damaged it.
        EXPECT_FALSE(Plant.GetObjectSlotValue(Linked.Member).IsUndefined());
    }
    const TAMObjectHandle Part = NewObject();
    struct Case
    {
        // Refers to Plant or Part, which are declared before the table and outlive it.
        const TAMObjectHandle& Object;
        const char* Slot;
        const char* Text;
        HVRBitmap Bitmap;
        bool LinkSymbol;
    };
    // Linked and Copied look alike when undefined and differ only in the link symbol, so that
    // symbol depends on the slot and not on its value. Members is tried both filled and undefined.
    const Case Cases[] = {
        {Part, "Linked", "Undefined", TAMGUI_GetUndefinedBitmap(), true},
        {Part, "Copied", "Undefined", TAMGUI_GetUndefinedBitmap(), false},
        {Plant, "Members", "Component list", TAMGUI_GetCopyListBitmap(), false},
        {Part, "Members", "(Undefined list)", TAMGUI_GetUndefinedBitmap(), false},
    };
    for (const Case& C : Cases)
    {
        BoundEditor Bound(C.Object, C.Slot);
        EXPECT_EQ(Bound.Get<Display>()->Text, HVString(C.Text)) << C.Slot;
        EXPECT_EQ(Bound.Get<Display>()->SecondText, HVString()) << C.Slot;
        EXPECT_TRUE(Bound.Get<Display>()->Bitmap == C.Bitmap) << C.Slot;
        EXPECT_EQ(Bound.Get<Display>()->ShowLinkSymbol, C.LinkSymbol) << C.Slot;
    }
}

// ---- The check-list dialog on the display ----

using SetDialogTest = DialogTest;

TEST_F(SetDialogTest, TheUnknownBoxStandsForTheUndefinedSetAndDisablesTheList)
{
    // SetDialogTest is just another name for DialogTest and adds no suite set-up, so the test
    // compiles the model itself.
    Compile();
    // The dialog lists single choices, so it takes the element type of the set, which is the first
    // template parameter of the slot's type.
    const TAMType ElementType = Slot(NewObject(), "Phases")->GetTAMType().GetFirstTemplateParameter();

    TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox Ticked("Phases", ElementType);
    Ticked.SetText("{gas}{solid}");
    // The steps run while the dialog is open, and the effect of a key is checked in the step after
    // the one that sends it. OpenPlaying returns false when Return closes the dialog and true when
    // Escape does.
    EXPECT_FALSE(OpenPlaying(Ticked, {[&] {
                                          StoredSetOfStringsListGlyph* List = Ticked.GetList();
                                          EXPECT_EQ(List->GetState("gas"), ButtonGlyph::stDown);
                                          EXPECT_EQ(List->GetState("liquid"), ButtonGlyph::stUp);
                                          // Asked for with a capital although the text set above
                                          // has 'solid': the entry is found regardless of case.
                                          EXPECT_EQ(List->GetState("Solid"), ButtonGlyph::stDown);
                                          EXPECT_TRUE(List->IsEnabled());
                                          EXPECT_EQ(Focused(), Ticked.GetUnknownBox());
                                          Type("u", HeldKeys{false, false, true});
                                      },
                                      [&] {
                                          EXPECT_EQ(Ticked.GetUnknownBox()->GetState(), ButtonGlyph::stDown);
                                          EXPECT_FALSE(Ticked.GetList()->IsEnabled());
                                          Key(VK_RETURN);
                                      }}));
    // The unknown box outweighs the ticks: gas and solid were ticked when the dialog closed, yet
    // the result is the undefined set.
    EXPECT_EQ(Ticked.GetText(), HVString("?"));

    TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox Unknown("Phases", ElementType);
    Unknown.SetText("?");
    // The opposite way: the dialog opens with the box down and the list disabled, and the same key
    // releases the box and enables the list.
    EXPECT_FALSE(OpenPlaying(Unknown, {[&] {
                                           EXPECT_EQ(Unknown.GetUnknownBox()->GetState(), ButtonGlyph::stDown);
                                           EXPECT_FALSE(Unknown.GetList()->IsEnabled());
                                           Type("u", HeldKeys{false, false, true});
                                       },
                                       [&] {
                                           EXPECT_TRUE(Unknown.GetList()->IsEnabled());
                                           Key(VK_RETURN);
                                       }}));
    // No entry ticked: the empty set.
    EXPECT_EQ(Unknown.GetText(), HVString(""));

    TAMxHVF_SetOfOneOfSlotManager_DisplayDialogBox Cancelled("Phases", ElementType);
    Cancelled.SetText("{liquid}");
    EXPECT_TRUE(OpenPlaying(Cancelled, {[] { Key(VK_ESCAPE); }}));
    // After Escape the dialog must still give the text it was set to, so that a caller reading it
    // finds no change.
    EXPECT_EQ(Cancelled.GetText(), HVString("{liquid}"));
}

} // namespace
