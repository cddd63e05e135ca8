// The slot detail view on the parts model: its title, its rows with and without help text, and a state row that
// follows the slot when the view is rebuilt.
#include "tests/workbench_objects/ObjectExportTestSupport.h"

#include "workbench/TAMGUI_SlotDetail.h"
#include "workbench/TAMGUI_SlotState.h"

#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_ClientLabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Registry.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Spliced into the loaded case as the part's identity and then passed to Find, so both uses must
// spell the ID the same way.
const char* const IDDetail = "<:0000aaaa:0000bbbb:0000ffff:00000001:>";

class SlotDetailTest : public PartsModelTest
{
protected:
    void SetUp() override
    {
        HVFRefreshMetrics();
        // The two pieces join into one case: an instance of part with this ID, then a variable
        // kept whose value is a list holding that ID. The case has to be loaded before Find can
        // look the part up.
        LoadCase(std::string("{instance part ") + IDDetail + " {member Name {detailed}}}{setvar kept {{" + IDDetail +
                 "}}}");
        Part = Find(IDDetail);
    }
    void TearDown() override
    {
        // The fixture gives up its own handle first, so it no longer refers to the part when the
        // next case empties kept.
        Part.SetUndefined();
        LoadCase("{setvar kept {}}");
    }

    // Builds the view's rows; the caption of each row and, for the state row, its text.
    struct Rows
    {
        std::vector<std::string> Captions;
        std::string StateText;
    };
    static Rows Rebuild(TAMGUI_DetailedClassMemberViewGlyph& View)
    {
        // Fills the detail container from a default-constructed registry folder. Both tests call
        // Cust_CreateClientGlyph beforehand, because the rows are then read from the container's
        // client.
        View.Cust_RestoreViewState(HVRegistryFolder());
        Rows Result;
        for (Glyph* Row = View.GetDetailContainer()->GetClient()->GetFirstChild(); Row; Row = Row->GetNextSibling())
        {
            auto* Labelled = dynamic_cast<StoredAttributeClientLabelGlyph*>(Row);
            Result.Captions.push_back(Labelled->GetText().GetChars());
            // The match is exact, with a blank on both sides of the colon. If no row matches,
            // StateText stays empty.
            if (Result.Captions.back() == "Slot State : ")
            {
                // The state text is the second child of the label's first child. The cast to a
                // reference throws std::bad_cast if another kind of glyph stands there, so a
                // changed row layout fails the test instead of comparing wrong text.
                Glyph* Text = Labelled->GetFirstChild()->GetFirstChild()->GetNextSibling();
                Result.StateText = dynamic_cast<StandardReadOnlyTextEditGlyph&>(*Text).GetText().GetChars();
            }
        }
        return Result;
    }

    TAMObjectHandle Part;
};

TEST_F(SlotDetailTest, ASlotWithoutHelpShowsFourRowsAndItsStateFollowsTheSlot)
{
    SlotClassMemberInfo* Size = Part.GetSlotMember("Size");
    TAMGUI_DetailedClassMemberViewGlyph View(nullptr, Size, Part);
    // Owned here and declared after View, so it is destroyed before the view that made it.
    const std::unique_ptr<Glyph> Client(View.Cust_CreateClientGlyph());
    EXPECT_EQ(View.Cust_GetTitle(), HVString("Detailed Information for Slot Size"));

    const Rows Before = Rebuild(View);
    EXPECT_EQ(Before.Captions,
              (std::vector<std::string>{"Slot Label : ", "Slot Name : ", "Object Name : ", "Slot State : "}));
    EXPECT_EQ(Before.StateText, TAMGUI_GetSlotStateText(Part, Size).GetChars());

    // Set between the two rebuilds. Comparing each text with TAMGUI_GetSlotStateText alone would
    // also pass if the state never changed, hence the last check that the two texts differ.
    Part.SetSlotFromText(Size, "4", false);
    const Rows After = Rebuild(View);
    EXPECT_EQ(After.StateText, TAMGUI_GetSlotStateText(Part, Size).GetChars());
    EXPECT_NE(After.StateText, Before.StateText);
}

TEST_F(SlotDetailTest, ASlotWithHelpAddsItsDescription)
{
    TAMGUI_DetailedClassMemberViewGlyph View(nullptr, Part.GetSlotMember("Count"), Part);
    const std::unique_ptr<Glyph> Client(View.Cust_CreateClientGlyph());
    const Rows Shown = Rebuild(View);
    // Four rows as for a slot without help, plus one. An assertion that stops the test is needed
    // because back() on an empty vector is undefined.
    ASSERT_EQ(Shown.Captions.size(), 5u);
    EXPECT_EQ(Shown.Captions.back(), "Description : ");
}

} // namespace
