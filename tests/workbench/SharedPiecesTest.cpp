// The pieces the workbench's views share: the slot-state bitmaps and texts, the class bitmaps, the drag messages,
// and, on the display, the class picker and the object chooser driven by posted input.
#include "workbench/TAMGUI_AddInstanceDialogBox.h"
#include "workbench/TAMGUI_ClassSelectionDialogBox.h"
#include "workbench/TAMGUI_DragMessages.h"
#include "workbench/TAMGUI_SlotState.h"
#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Instance.h"

#include "lib/controls/HVF_ListGlyph.h"

#include "tests/framework/DialogTestSupport.h"
#include "tests/workbench/SlotTestModel.h"

#include <string>
#include <vector>

namespace {

using namespace SlotTestModel;

class SlotStateTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Compile(); }
};

TEST_F(SlotStateTest, TheSourceOptionAndWhatTheSlotHoldsPickTheTextAndBitmap)
{
    struct Case
    {
        const char* Slot;
        const char* Value;      // typed, when not null
        const char* Function;   // the object's own, when not null
        const char* Text;
    };
    const Case Cases[] = {
        {"Name", nullptr, nullptr, "User-defined slot, set to default value"},
        {"Name", "x", nullptr, "User-defined slot, set to a user-supplied value"},
        {"Name", nullptr, "return 'y';", "User-defined slot, overridden with a user-supplied function"},
        {"Doubled", nullptr, nullptr, "Calculation slot, value computed by default function"},
        {"Doubled", "4.0", nullptr, "Calculation slot, overridden with a user-supplied value"},
        {"Doubled", nullptr, "return 1.0;", "Calculation slot, overridden with a user-supplied function"},
        {"Active", nullptr, nullptr, "External slot, set to default value"},
        {"Active", "false", nullptr,
         "External slot, set to a value supplied by either an external calculation or the user"},
        {"Active", nullptr, "return false;", "External slot, overridden with a user-supplied function"},
    };
    std::vector<HVRBitmap> Bitmaps;
    for (const Case& C : Cases)
    {
        TAMObjectHandle Object = NewObject();
        SlotClassMemberInfo* Member = Slot(Object, C.Slot);
        if (C.Value)
            Object.SetSlotFromText(Member, C.Value, true);
        if (C.Function)
            Object.SetSlotSourceCode(Member, C.Function);
        EXPECT_EQ(TAMGUI_GetSlotStateText(Object, Member), HVString(C.Text));
        const HVRBitmap Bitmap = TAMGUI_GetSlotStateBitmap(Object, Member);
        EXPECT_EQ(Bitmap.GetSize().X, 16) << C.Text;
        // Loaded once: the same state gives the same bitmap again.
        EXPECT_TRUE(Bitmap == TAMGUI_GetSlotStateBitmap(Object, Member)) << C.Text;
        for (const HVRBitmap& Other : Bitmaps)
            EXPECT_FALSE(Bitmap == Other) << C.Text;
        Bitmaps.push_back(Bitmap);
    }
}

TEST_F(SlotStateTest, AClassWhoseIconNamesNoBitmapShowsTheDefaultBitmap)
{
    // The model's Part names a resource the program does not carry.
    const HVRBitmap Bitmap = TAMGUI_GetClassBitmap(Class("Part"));
    EXPECT_EQ(Bitmap.GetSize().X, 16);
    EXPECT_EQ(Bitmap.GetSize().Y, 16);
    // The shared bitmaps are loaded once.
    EXPECT_TRUE(TAMGUI_GetUndefinedBitmap() == TAMGUI_GetUndefinedBitmap());
    EXPECT_FALSE(TAMGUI_GetCopyListBitmap() == TAMGUI_GetLinkListBitmap());
    EXPECT_EQ(TAMGUI_GetLinkSymbolBitmap().GetSize().X, 8);
}

TEST_F(SlotStateTest, DragMessagesCarryTheClassOrAReferenceOnTheObject)
{
    TAMGUI_TAMClassDragOperationMessage ClassMessage(Class("Pump"));
    EXPECT_EQ(ClassMessage.GetClass(), Class("Pump"));
    TAMObjectHandle Object = NewObject("Valve");
    const int References = Object.GetInstanceVMT()->GetReferenceCount();
    {
        TAMGUI_TAMObjectInstanceDragOperationMessage ObjectMessage(Object);
        EXPECT_EQ(ObjectMessage.GetObject().GetInstanceVMT(), Object.GetInstanceVMT());
        EXPECT_EQ(Object.GetInstanceVMT()->GetReferenceCount(), References + 1);
    }
    EXPECT_EQ(Object.GetInstanceVMT()->GetReferenceCount(), References);
    // An undefined object starts no drag: the call returns at once.
    TAMGUI_BeginObjectDrag(TAMObjectHandle());
}

// ---- The pickers on the display ----

class PickerTest : public DialogTest
{
protected:
    static void SetUpTestSuite() { Compile(); }
    void SetUp() override
    {
        DialogTest::SetUp();
        SavedUserLevel = TAMUserLevel;
    }
    void TearDown() override
    {
        TAMUserLevel = SavedUserLevel;
        DialogTest::TearDown();
    }

    // The labels of the top dialog's class tree, indented by depth.
    static std::vector<std::string> ClassTreeLabels()
    {
        auto* Dialog = dynamic_cast<ClassSelectionDialogBox*>(TopDialog());
        EXPECT_NE(Dialog, nullptr);
        std::vector<std::string> Labels;
        if (Dialog == nullptr)
            return Labels;
        ListGlyph* Tree = Dialog->GetClassTree();
        for (HVFListGlyphElement* E = Tree->GetFirstElement(); E; E = Tree->GetNextElement(E, ListGlyph::stVisible))
            Labels.push_back(std::string(2 * Tree->GetElementDepth(E), ' ') +
                             static_cast<ClassListElement*>(E)->GetText().GetChars());
        return Labels;
    }
    // The names the top dialog's object list offers.
    static std::vector<std::string> OfferedNames()
    {
        std::vector<std::string> Names;
        ListGlyph* List = FindList(TopDialog()->GetContentGlyph());
        EXPECT_NE(List, nullptr);
        for (HVFListGlyphElement* E = List ? List->GetFirstElement() : nullptr; E;
             E = List->GetNextElement(E, ListGlyph::stAll))
            Names.push_back(static_cast<ObjectListElement*>(E)->GetText().GetChars());
        return Names;
    }
    static ListGlyph* FindList(Glyph* G)
    {
        if (auto* List = dynamic_cast<ListGlyph*>(G))
            return List;
        for (Glyph* Child = G->GetFirstChild(); Child; Child = Child->GetNextSibling())
            if (ListGlyph* Found = FindList(Child))
                return Found;
        return nullptr;
    }

    // Runs the chooser for the slot of Plant with the steps playing; the object chosen, or undefined when the
    // chooser cancelled.
    TAMObjectHandle Choose(const TAMObjectHandle& Owner, const char* SlotName,
                           std::vector<std::function<void()>> Steps)
    {
        SlotClassMemberInfo* Member = Slot(Owner, SlotName);
        Play(std::move(Steps));
        try
        {
            return TAMGUI_ChooseObjectToAdd(Class("Component"), Owner, Member->GetAddFromMemberName(),
                                            Member->GetAddFromAllowNew());
        }
        catch (const HVCancelCurrentOperationException&)
        {
            return TAMObjectHandle();
        }
    }

    // A step that waits for the class picker, which opens after the dialog before it has closed, and then runs
    // Step in it.
    std::function<void()> InClassPicker(std::function<void()> Step)
    {
        return [this, Step] {
            if (dynamic_cast<ClassSelectionDialogBox*>(TopDialog()))
                Step();
            else
                Play({InClassPicker(Step)});
        };
    }

    long SavedUserLevel = 0;
};

TEST_F(PickerTest, TheClassPickerOffersTheClassesOfTheUsersLevelAndCreatesTheChosenOne)
{
    struct Case
    {
        long UserLevel;
        std::vector<std::string> Labels;
    };
    // A class above the user's level hides its subclasses, even those marked novice.
    const Case Cases[] = {
        {0, {"Component", "  Pump"}},
        {1, {"Component", "  Pump", "  Valve"}},
        {2, {"Component", "  Pump", "  Valve", "    Control Valve", "      Simple Control Valve"}},
    };
    for (const Case& C : Cases)
    {
        TAMUserLevel = C.UserLevel;
        TAMObjectHandle Created;
        Play({[&] {
                  EXPECT_EQ(TopDialog()->GetTitle(), HVString("Select type of object to create"));
                  EXPECT_EQ(ClassTreeLabels(), C.Labels) << C.UserLevel;
                  // The root is focused first; the next class down is chosen.
                  Key(VK_DOWN);
              },
              [] { Key(VK_RETURN); }});
        Created = TAMGUI_CreateObjectOfChosenClass(Class("Component"));
        EXPECT_EQ(Created.GetClassInfo(), Class("Pump")) << C.UserLevel;
        EXPECT_TRUE(StepsDone());
    }
}

TEST_F(PickerTest, AClassWithoutSubclassesIsOfferedAloneAndCancelCreatesNothing)
{
    TAMObjectHandle Created;
    Play({[] { EXPECT_EQ(ClassTreeLabels(), std::vector<std::string>{"Pump"}); }, [] { Key(VK_RETURN); }});
    Created = TAMGUI_CreateObjectOfChosenClass(Class("Pump"));
    EXPECT_EQ(Created.GetClassInfo(), Class("Pump"));

    const int Pumps = Class("Pump")->GetNumInstances();
    Play({[] { Key(VK_ESCAPE); }});
    EXPECT_THROW(TAMGUI_CreateObjectOfChosenClass(Class("Pump")), HVCancelCurrentOperationException);
    EXPECT_EQ(Class("Pump")->GetNumInstances(), Pumps);
}

TEST_F(PickerTest, TheObjectChooserOffersTheListsObjectsAndCreatesANewOneOnlyWhenAllowed)
{
    const TAMObjectHandle Plant = BuildPlant();

    const TAMObjectHandle Valve = Choose(Plant, "Chosen", {[] {
                                                               EXPECT_EQ(TopDialog()->GetTitle(),
                                                                         HVString("Select object to add"));
                                                               EXPECT_EQ(OfferedNames(),
                                                                         (std::vector<std::string>{
                                                                             "Feed pump", "Outlet valve"}));
                                                               EXPECT_EQ(Button("Create &New"), nullptr);
                                                               Key(VK_DOWN);
                                                           },
                                                           [] { Key(VK_RETURN); }});
    EXPECT_EQ(Valve.GetName(), HVString("Outlet valve"));

    // "Create &New" leads to the class picker on the slot's class.
    const TAMObjectHandle Created = Choose(Plant, "ChosenOrNew",
                                           {[] {
                                                ASSERT_NE(Button("Create &New"), nullptr);
                                                Click(Button("Create &New"));
                                            },
                                            InClassPicker([] { Key(VK_RETURN); })});
    EXPECT_EQ(Created.GetClassInfo(), Class("Component"));
    EXPECT_TRUE(StepsDone());

    const TAMObjectHandle Cancelled = Choose(Plant, "Chosen", {[] { Key(VK_ESCAPE); }});
    EXPECT_TRUE(Cancelled.IsUndefined());
}

TEST_F(PickerTest, AListThatHoldsNoObjectOffersNothingAndCancels)
{
    const TAMObjectHandle Plant = BuildPlant();
    // No dialog opens: the chooser beeps and cancels at once.
    EXPECT_THROW(TAMGUI_ChooseObjectToAdd(Class("Component"), Plant, "Spares", true), HVCancelCurrentOperationException);
    // A new part's Members is undefined.
    EXPECT_THROW(TAMGUI_ChooseObjectToAdd(Class("Component"), NewObject(), "Members", true),
                 HVCancelCurrentOperationException);
    // A name the class does not have is no slot to choose from.
    EXPECT_THROW(TAMGUI_ChooseObjectToAdd(Class("Component"), Plant, "NoSuchSlot", true),
                 HVCancelCurrentOperationException);
    EXPECT_EQ(TopDialog(), nullptr);
}

} // namespace
