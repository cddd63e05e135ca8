// The globals browser on the parts model: the names of every kind of global and of each kind alone, in byte order,
// the views' titles and the source pane of a selection; and sorting the objects of a list by a slot.
#include "tests/workbench_objects/ObjectExportTestSupport.h"

#include "workbench/TAMGUI_GlobalsBrowser.h"
#include "workbench/TAMGUI_SortObjects.h"

#include "language/runtime/TAM_List.h"

#include "lib/controls/HVF_ParameterizedStringList.h"
#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"
#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the names in the order the browser's query returns them, without sorting, so the order
// checks below test the query itself.
std::vector<std::string> Names(int Filter)
{
    std::vector<std::string> Result;
    const HVList<HVString> List = TAMGUI_GetGlobalDeclarationNames(Filter);
    for (auto Name = List.GetReadOnlyIterator(); Name.IsValid(); Name.Advance())
        Result.push_back((*Name).GetChars());
    return Result;
}

// The match is exact, so case counts: "alpha" does not match "Alpha".
bool Contains(const std::vector<std::string>& List, const std::string& Name)
{
    return std::find(List.begin(), List.end(), Name) != List.end();
}

using GlobalsBrowserTest = PartsModelTest;

TEST_F(GlobalsBrowserTest, EachFilterListsItsKindsOfGlobalsInByteOrder)
{
    struct Case
    {
        int Filter;
        std::vector<std::string> Listed;
    };
    // The order here means nothing, as the list is only searched by name. Each of these nine names
    // belongs to exactly one of the six kinds below (1 + 2 + 1 + 1 + 1 + 3), so a name added here
    // needs an entry under its kind too.
    const std::vector<std::string> Ours = {"Zeta", "alpha", "Kept", "Counter", "Beta", "Colour", "Twice", "Reset",
                                           "Bump"};
    const Case Cases[] = {
        {gfAll, Ours},
        {gfActions, {"Bump"}},
        {gfConstants, {"Zeta", "alpha"}},
        {gfFunctions, {"Twice"}},
        {gfProcedures, {"Reset"}},
        {gfTypes, {"Colour"}},
        {gfVariables, {"Beta", "Counter", "Kept"}},
    };
    for (const Case& C : Cases)
    {
        const std::vector<std::string> Listed = Names(C.Filter);
        // std::string compares bytes, which is the order wanted here. Equal neighbours also count
        // as sorted, so a name listed twice would pass this check.
        EXPECT_TRUE(std::is_sorted(Listed.begin(), Listed.end())) << C.Filter;
        // Comparing the two answers checks both directions: a name of the filter's kind must be
        // listed, and one of another kind must be absent. With gfConstants, "Zeta" must be found
        // and "Bump" must not. Globals outside Ours are not looked at, so the model may hold more.
        for (const std::string& Name : Ours)
            EXPECT_EQ(Contains(Listed, Name), Contains(C.Listed, Name)) << C.Filter << " " << Name;
        // Classes and their members never pass.
        for (const char* Name : {"Part", "Holder", "Part.Name", "part.name"})
            EXPECT_FALSE(Contains(Listed, Name)) << C.Filter << " " << Name;
    }
    // Upper-case names come before lower-case ones.
    const std::vector<std::string> Constants = Names(gfConstants);
    // 'Z' is 0x5A and 'a' is 0x61, so "Zeta" sorts first. A missing "alpha" would give end() and
    // still pass here; the loop above is what proves that both are present.
    EXPECT_LT(std::find(Constants.begin(), Constants.end(), "Zeta"), std::find(Constants.begin(), Constants.end(), "alpha"));
}

TEST_F(GlobalsBrowserTest, TheSevenViewTypesAreTitledByTheirFilter)
{
    HVList<TAMGUI_ViewType*> Types;
    TAMGUI_AppendGlobalsBrowserViewTypes(Types);
    std::vector<std::string> Titles;
    for (auto Type = Types.GetReadOnlyIterator(); Type.IsValid(); Type.Advance())
    {
        // All the types share one menu text, so only the title of the view each one creates tells
        // them apart.
        EXPECT_EQ((*Type)->GetMenuText(), HVString("&Globals View"));
        std::unique_ptr<TAMGUI_ViewGlyph> View((*Type)->CreateViewGlyph(nullptr));
        Titles.push_back(View->Cust_GetTitle().GetChars());
        // The list holds plain pointers, so each type is deleted by hand once its view has been
        // made. The view itself lives until the closing brace and is destroyed after its type, so
        // its destructor must not use the type.
        delete *Type;
    }
    EXPECT_EQ(Titles, (std::vector<std::string>{"Global Declarations Browser", "Global Actions Browser",
                                                "Global Constants Browser", "Global Functions Browser",
                                                "Global Procedures Browser", "Global Types Browser",
                                                "Global Variables Browser"}));
}

TEST_F(GlobalsBrowserTest, SelectingANameShowsItsSourceUnderItsHeading)
{
    HVFRefreshMetrics();
    TAMGUI_GlobalsBrowserViewGlyph View(nullptr, gfAll);
    // The test calls the factory itself and therefore owns the client. Declared after View, it is
    // destroyed before it.
    std::unique_ptr<Glyph> Client(View.Cust_CreateClientGlyph());
    StoredStringListGlyph* List = View.GetNameList();
    ASSERT_NE(List->FindValue("Counter", ListGlyph::stAll), nullptr);
    // The pane starts empty, so the client found further down must come from the selection.
    EXPECT_EQ(View.GetSourcePane()->GetClient(), nullptr);

    List->SetFocusValue("Counter");
    // The message is built and handed over directly, so the view's reaction is tested without any
    // user input.
    HVFListSelectionChangeNotificationMessage Selected(List, HVFListSelectionChangeNotificationMessage::scProgram);
    View.HandleNotificationMessage(Selected, false);
    EXPECT_TRUE(Selected.IsHandled());
    EXPECT_EQ(View.GetSourceTitle()->GetText(), HVString("Source code of variable Counter"));
    // The cast gives null for an empty pane as well as for a glyph of another type, so the one
    // assertion covers both before the text is read.
    auto* Source = dynamic_cast<StandardReadOnlyTextEditGlyph*>(View.GetSourcePane()->GetClient());
    ASSERT_NE(Source, nullptr);
    EXPECT_EQ(Source->GetText(), HVString("var Counter: integer;"));

    // Blank lines at the ends go, tabs become four blanks.
    const TAMGUI_DeclarationSource Function = TAMGUI_GetDeclarationSource("Twice");
    EXPECT_EQ(Function.Title, HVString("Source code of function Twice"));
    EXPECT_EQ(std::string(Function.Text.GetChars()),
              "function Twice (X: integer): integer;\n    return X * 2;\nend function Twice;");
    EXPECT_EQ(TAMGUI_GetDeclarationSource("Zeta").Title, HVString("Source code of constant Zeta"));
    // The lookup ignores case here, and the title shows the name as declared, not as asked for.
    EXPECT_EQ(TAMGUI_GetDeclarationSource("bump").Title, HVString("Source code of action Bump"));
}

// The folder of the parts model's sources.
std::string ModelFolder()
{
    // Only the first entry of the search path is used, and it is read without a validity check, so
    // the path must have at least one entry.
    HVReadOnlyIterator<HVString> Path = TAMGetProgram().GetTAMFileSearchPathIterator();
    std::string Folder = (*Path).GetChars();
    // A backslash is added only where it is missing. An empty folder stays empty, so that a file
    // name appended to it remains relative.
    if (not Folder.empty() and Folder.back() != '\\')
        Folder += '\\';
    return Folder;
}

// The sources change behind the view; the program recompiles at its next run (the Reports menu runs one at every
// idle cycle), the view only at its next rebuild.
TEST_F(GlobalsBrowserTest, TheNamesFollowTheSourcesAndANameGoneFromThemShowsNothing)
{
    HVFRefreshMetrics();
    const std::string Sources = ModelFolder() + "Parts.tam";
    // Restores the model's text and recompiles on every way out of the test, including the early
    // return of a failed ASSERT. Declared before View, it runs after the view is gone.
    struct PutBack
    {
        std::string File;
        ~PutBack()
        {
            WriteFile(File, PartsModel());
            TAMGetProgram().RefreshProgram();
        }
    } Restore{Sources};
    // Acts as a mouse selection does: the focus moves first, then the view is told, since the
    // message carries the list and not the name.
    auto Choose = [](TAMGUI_GlobalsBrowserViewGlyph& View, const char* Name) {
        View.GetNameList()->SetFocusValue(Name);
        HVFListSelectionChangeNotificationMessage Selected(View.GetNameList(),
                                                          HVFListSelectionChangeNotificationMessage::scMouse);
        View.HandleNotificationMessage(Selected, false);
    };
    auto Listed = [](TAMGUI_GlobalsBrowserViewGlyph& View, const char* Name) {
        return View.GetNameList()->FindValue(Name, ListGlyph::stAll) != nullptr;
    };
    TAMGUI_GlobalsBrowserViewGlyph View(nullptr, gfVariables);
    View.EnsureInitialized();
    Choose(View, "Counter");
    ASSERT_EQ(View.GetSourceTitle()->GetText(), HVString("Source code of variable Counter"));

    // Beta goes, Gamma comes.
    std::string Changed = PartsModel();
    // 18 is the length of "var Beta: integer;". If the model no longer held that text, find would
    // give npos and replace would throw std::out_of_range.
    Changed.replace(Changed.find("var Beta: integer;"), 18, "var Gamma: integer;");
    WriteFile(Sources, Changed);
    TAMGetProgram().RefreshProgram();
    // The program has been recompiled, yet the view still shows its old names, which makes it
    // possible to choose one that no longer exists.
    ASSERT_TRUE(Listed(View, "Beta"));
    // Choosing the vanished name empties title and pane and also rebuilds the list: Gamma appears
    // below without a call of Refresh.
    Choose(View, "Beta");
    EXPECT_EQ(View.GetSourceTitle()->GetText(), HVString());
    EXPECT_EQ(View.GetSourcePane()->GetClient(), nullptr);
    EXPECT_FALSE(Listed(View, "Beta"));
    EXPECT_TRUE(Listed(View, "Gamma"));

    // Back as it was: the rebuild lists Beta again, and keeps the declaration shown, with the focus on it.
    Choose(View, "Counter");
    WriteFile(Sources, PartsModel());
    TAMGetProgram().RefreshProgram();
    View.Refresh();
    EXPECT_TRUE(Listed(View, "Beta"));
    EXPECT_FALSE(Listed(View, "Gamma"));
    EXPECT_EQ(View.GetNameList()->GetFocusValue(), "Counter");
    EXPECT_EQ(View.GetSourceTitle()->GetText(), HVString("Source code of variable Counter"));
    ASSERT_NE(View.GetSourcePane()->GetClient(), nullptr);
}

// ---- Sorting --------------------------------------------------------------------------------------------------------

const char* const IDOwner = "<:0000aaaa:0000bbbb:0000eeee:00000000:>";

// Each test loads an owner with a list of parts, sorts that list in place and reads it back.
// SortBySize and Order each fetch their own iterator from the owner's slot, so what is compared is
// the order kept in the object.
class SortObjectsTest : public PartsModelTest
{
protected:
    // Empties the variable through which the case written by MakeOwner refers to the owner.
    void TearDown() override { LoadCase("{setvar kept {}}"); }

    // An owner part whose Parts list holds parts of these names and sizes ("?" leaves the size undefined).
    static TAMObjectHandle MakeOwner(const std::vector<std::pair<std::string, std::string>>& Parts)
    {
        std::string Case;
        std::string List;
        int Number = 1;
        for (const auto& [Name, Size] : Parts)
        {
            // The last group must have eight digits, seven zeros and one digit of Number, so a
            // test can use at most nine parts. Numbering starts at 1 because the group of all
            // zeros belongs to the owner.
            const std::string ID = "<:0000aaaa:0000bbbb:0000eeee:0000000" + std::to_string(Number++) + ":>";
            // The pair {"b", "1"} gives {member Name {b}} {member Size {1}}; with "?" the Size
            // member is left out altogether.
            Case += "{instance part " + ID + " {member Name {" + Name + "}}" +
                    (Size == "?" ? "" : " {member Size {" + Size + "}}") + "}\n";
            List += "{" + ID + "}";
        }
        // The std::string is needed because two plain character pointers cannot be added.
        Case += std::string("{instance part ") + IDOwner + " {member Parts {" + List + "}}}\n";
        LoadCase(Case + "{setvar kept {{" + IDOwner + "}}}");
        return Find(IDOwner);
    }

    static std::string Order(const TAMObjectHandle& Owner)
    {
        std::unique_ptr<TAMClassListIterator> List(Owner.GetObjectListSlotValue(Owner.GetSlotMember("Parts")));
        std::string Names;
        // GetNext returns the current object and also moves on, so the loop has no step of its
        // own. Every name is followed by a blank, which is why the expected strings end in one.
        for (List->Restart(); List->IsValid();)
            Names += SlotText(TAMObjectHandle(List->GetNext()), "Name") + " ";
        return Names;
    }

    static void SortBySize(const TAMObjectHandle& Owner)
    {
        std::unique_ptr<TAMClassListIterator> List(Owner.GetObjectListSlotValue(Owner.GetSlotMember("Parts")));
        SortObjectListBySlotValue(PartClass()->GetSlotMember("Size"), List.get());
    }
};

TEST_F(SortObjectsTest, ObjectsComeInAscendingOrderUndefinedLastEqualOnesReversed)
{
    const TAMObjectHandle Owner = MakeOwner({{"a", "3"}, {"b", "1"}, {"c", "?"}, {"d", "2"}, {"e", "1"}, {"f", "?"}});
    SortBySize(Owner);
    // By size, b and e have 1, d has 2 and a has 3, while c and f have none. The equal pairs b, e
    // and c, f each come out reversed.
    EXPECT_EQ(Order(Owner), "e b d a f c ");
    // Sorting again reverses only the equal ones, undefined ones included.
    SortBySize(Owner);
    EXPECT_EQ(Order(Owner), "b e d a c f ");
}

TEST_F(SortObjectsTest, ShortListsStayAsTheyAre)
{
    TAMObjectHandle Owner = MakeOwner({{"only", "5"}});
    SortBySize(Owner);
    EXPECT_EQ(Order(Owner), "only ");
    // The second owner reuses the first one's ID, now with an empty Parts list.
    Owner = MakeOwner({});
    SortBySize(Owner);
    EXPECT_EQ(Order(Owner), "");
}

TEST_F(SortObjectsTest, TheSlotIsChosenAmongTheOrderableSlotsByLabel)
{
    // Name, Size and Count can be ordered; the object and list slots cannot.
    const HVList<SlotClassMemberInfo*> Slots = GetSortableSlots(PartClass());
    std::vector<std::string> Labels;
    for (auto Slot = Slots.GetReadOnlyIterator(); Slot.IsValid(); Slot.Advance())
        Labels.push_back((*Slot)->GetName().GetChars());
    // These are slot names, not labels, so Count appears under its own name although it shares its
    // label with Size. The comparison also fixes their order.
    EXPECT_EQ(Labels, (std::vector<std::string>{"Name", "Size", "Count"}));
    // Size and Count share a label: the first in display order is taken.
    EXPECT_EQ(FindSortSlotByLabel(PartClass(), "Size"), PartClass()->GetSlotMember("Size"));
    EXPECT_EQ(FindSortSlotByLabel(PartClass(), "No such label"), nullptr);
    // A class without an orderable slot asks nothing and chooses nothing.
    TAMClassInfo* Holder = TAMGetProgram().FindClass("Holder");
    EXPECT_TRUE(GetSortableSlots(Holder).IsEmpty());
    EXPECT_EQ(ChooseSortSlot(Holder), nullptr);
}

} // namespace
