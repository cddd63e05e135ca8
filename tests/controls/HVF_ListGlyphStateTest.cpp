// The saved state of a list: open elements, the selection, the focus and the focus row's place in the page come
// back in a rebuilt list after a trip through the configuration file's stored form; a changed shape, an
// application's new focus, a missing state and damaged stored states are each handled as the list promises.
#include "lib/controls/HVF_ListGlyph.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"

#include "tests/controls/ListTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

const char* const Outline = "A(B(C D) E) F(G H) I J K L M";

class ListStateTest : public ListTest
{
protected:
    // A new list of the outline, every element closed, in a page of four rows.
    ListGlyph* Rebuild(const std::string& TheOutline = Outline)
    {
        delete Host;
        return ShowList(1, TheOutline, 200, 4 * 16 + 2 * Frame().Y);
    }
    // The folder written to the configuration file's stored form and read back.
    static void RoundTrip(HVRegistryFolder& Folder)
    {
        HVString Stored;
        {
            HVBinaryStreamFormatter Out(HVCreateStringStreamSink(Stored));
            Out << Folder;
        }
        HVBinaryStreamParser In(HVCreateStringStreamSource(Stored));
        In >> Folder;
    }
    // The list's counts agree with its rows.
    void ExpectConsistent()
    {
        EXPECT_EQ(List->GetNumVisibleElements(), List->CountVisibleDescendants(nullptr));
        EXPECT_LE(List->GetFocusIndex(), std::max(0, List->GetNumVisibleElements() - 1));
        EXPECT_LE(List->GetTopIndex(), std::max(0, List->GetNumVisibleElements() - List->GetPageSize()));
    }

    HVRegistryFolder Root;
};

TEST_F(ListStateTest, OpenSelectedAndFocusRoundTripThroughTheConfigurationFile)
{
    Rebuild();
    for (const char* Name : {"A", "B", "F"})
        List->OpenElement(Find(*List, Name));
    List->SetFocusElement(Find(*List, "G"));
    List->SelectFocusElement(true);
    List->ScrollDown(1);
    const std::string Shown = Rows(*List);
    const int Top = List->GetTopIndex();
    ASSERT_EQ(Shown, "A- B- C D E F- >G* H I J K L M");
    List->SaveState(*Root.GetOrCreateSubFolder("Browser"));
    RoundTrip(Root);

    Rebuild();
    List->RestoreState(*Root.GetExistingSubFolder("Browser"), ListGlyph::rpClose);
    EXPECT_EQ(Rows(*List), Shown);
    EXPECT_EQ(List->GetTopIndex(), Top);
    EXPECT_TRUE(Notifications().empty());
    ExpectConsistent();

    // An element whose text changed is new: the policy decides for it.
    Rebuild("A(B(C D) E) X(G H) I J K L M");
    List->RestoreState(*Root.GetExistingSubFolder("Browser"), ListGlyph::rpLeave);
    EXPECT_EQ(Rows(*List), ">A- B- C D E X+ I J K L M");
}

TEST_F(ListStateTest, AChangedShapeRestoresTheFocusRowOnlyWhenNearlyTheSame)
{
    Rebuild("A B C D E F G H");
    List->SetFocusElement(Find(*List, "F"));
    List->SaveState(Root);
    // F gone: one row fewer, so the focus goes to the saved row.
    Rebuild("A B C D E G H");
    List->RestoreState(Root, ListGlyph::rpLeave);
    EXPECT_EQ(NameOf(List->GetFocusElement()), "G");
    // Two rows fewer: the focus stays where it was.
    Rebuild("A B C D E H");
    List->RestoreState(Root, ListGlyph::rpLeave);
    EXPECT_EQ(List->GetFocusIndex(), 0);
    // The saved row lies beyond the end of a shorter list: the last row.
    Root.SetInt32("FocusElementIndexKey", 99);
    Root.SetInt32("NumVisibleElementsKey", 7);
    List->RestoreState(Root, ListGlyph::rpLeave);
    EXPECT_EQ(NameOf(List->GetFocusElement()), "H");
}

TEST_F(ListStateTest, AnApplicationsNewFocusOpensItsWayAndWinsOverTheSavedSelection)
{
    Rebuild();
    List->SetFocusElement(Find(*List, "I"));
    List->SelectFocusElement(true);
    List->SaveState(Root);
    Rebuild();
    TestElement* D = Find(*List, "D");
    Root.SetBool("NewFocusElementSpecified", true);
    Root.SetHashInt("FocusElementKey", D->GetElementKey());
    List->RestoreState(Root, ListGlyph::rpClose);
    EXPECT_EQ(Rows(*List), "A- B- C >D* E F+ I J K L M");
    EXPECT_FALSE(Find(*List, "I")->IsSelected());
}

TEST_F(ListStateTest, WithoutSavedStateThePolicyDecides)
{
    Rebuild();
    List->RestoreState(Root, ListGlyph::rpOpen);
    EXPECT_EQ(List->GetNumVisibleElements(), 13);
    List->RestoreState(Root, ListGlyph::rpLeave);
    EXPECT_EQ(List->GetNumVisibleElements(), 13);
    List->RestoreState(Root, ListGlyph::rpClose);
    EXPECT_EQ(Rows(*List), ">A+ F+ I J K L M");
    // Elements made on demand open as they come.
    List->AddElement(new TestElement("R", 2));
    List->RestoreState(Root, ListGlyph::rpOpen);
    EXPECT_TRUE(Find(*List, "R.1")->IsOpen());
    EXPECT_EQ(List->GetNumVisibleElements(), 13 + 5);
}

// Stored states that a damaged or foreign configuration file may hold: the restore applies what can be read and
// never reads, allocates or scrolls beyond what the list and the bytes hold.
TEST_F(ListStateTest, DamagedStatesRestoreWhatTheyCan)
{
    Rebuild();
    List->OpenElement(Find(*List, "A"));
    List->SetFocusElement(Find(*List, "E"));
    List->SelectFocusElement(true);
    HVRegistryFolder Saved;
    List->SaveState(Saved);
    const auto Key = [](const char* Text) { return static_cast<unsigned long>(HVString(Text).GetHashValue(false)); };

    const struct
    {
        const char* What;
        std::function<void(HVRegistryFolder&)> Damage;
        const char* RowsAfter;
    } Cases[] = {
        {"a count of two thousand million over 13 records",
         [](HVRegistryFolder& F) { F.SetInt32("TotalNumElementsKey", 2000000000); }, "A- B+ >E* F+ I J K L M"},
        {"the largest count", [](HVRegistryFolder& F) { F.SetInt32("TotalNumElementsKey", LONG_MAX); },
         "A- B+ >E* F+ I J K L M"},
        {"a negative count", [](HVRegistryFolder& F) { F.SetInt32("TotalNumElementsKey", -5); }, ">A+ F+ I J K L M"},
        {"records cut in the middle of the second",
         [&](HVRegistryFolder& F) { F.GetBinaryDataFormatter("ElementStatesKey") << Key("A") << false << true << Key("E"); },
         "A- B+ >E F+ I J K L M"},
        {"records of another type", [](HVRegistryFolder& F) { F.SetInt32("ElementStatesKey", 7); },
         ">A+ F+ I J K L M"},
        {"a focus row far beyond the end",
         [](HVRegistryFolder& F) {
             F.Remove("FocusElementKey");
             F.SetInt32("FocusElementIndexKey", LONG_MAX);
         },
         "A- B+ E* F+ I J K L >M"},
        {"a focus row before the start",
         [](HVRegistryFolder& F) {
             F.Remove("FocusElementKey");
             F.SetInt32("FocusElementIndexKey", LONG_MIN);
         },
         ">A- B+ E* F+ I J K L M"},
        {"page positions at both ends",
         [](HVRegistryFolder& F) { F.SetInt32("FocusElementPositionKey", LONG_MIN); }, "A- B+ >E* F+ I J K L M"},
        {"a visible count that cannot be",
         [](HVRegistryFolder& F) {
             F.Remove("FocusElementKey");
             F.SetInt32("NumVisibleElementsKey", LONG_MIN);
         },
         ">A- B+ E* F+ I J K L M"},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        HVRegistryFolder Damaged;
        {
            HVString Copy;
            HVBinaryStreamFormatter Out(HVCreateStringStreamSink(Copy));
            Out << Saved;
            HVBinaryStreamParser In(HVCreateStringStreamSource(Copy));
            In >> Damaged;
        }
        Case.Damage(Damaged);
        Rebuild();
        List->RestoreState(Damaged, ListGlyph::rpClose);
        EXPECT_EQ(Rows(*List), Case.RowsAfter);
        ExpectConsistent();
    }
}

} // namespace
