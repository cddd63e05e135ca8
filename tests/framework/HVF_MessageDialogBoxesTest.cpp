// Message, yes/no and error boxes on the display, answered by posted keys: their titles, the button Return chooses,
// Escape, and an error box that tints its glyph and keeps clear of it.
#include "lib/framework/HVF_MessageDialogBoxes.h"

#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_RedTintContainerGlyph.h"
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"

#include "lib/core/HV_Exception.h"

#include "tests/framework/DialogTestSupport.h"
#include "tests/framework/WindowPixels.h"

#include <functional>

namespace {

using MessageDialogBoxesTest = DialogTest;

// An empty title is replaced by the application's name in the message box, while the yes/no box
// keeps it empty.
TEST_F(MessageDialogBoxesTest, AnEmptyTitleIsTheApplicationsNameInAMessageBoxOnly)
{
    HVFMessageDialogBox Message("Saved.", HVString(), HVFSimpleMessageDialogBox::itInformation);
    HVString Shown;
    // The steps are queued first, because Open does not return until the box has been answered.
    // The title is read before the key that closes the box.
    Play({[&] {
        Shown = TopDialog()->GetTitle();
        Key(VK_RETURN);
    }});
    Message.Open();
    EXPECT_EQ(Shown, "Generic Application");
    EXPECT_EQ(Message.GetResult(), HVFMessageDialogBox::sbOK);

    HVFYesOrNoDialogBox Question("Replace it?", HVString());
    Play({[&] {
        Shown = TopDialog()->GetTitle();
        Key(VK_RETURN);
    }});
    Question.Open();
    EXPECT_EQ(Shown, "");
    // No initial button was named for this box, so Return choosing Yes shows that Yes is the
    // default.
    EXPECT_TRUE(Question.IsYes());
}

TEST_F(MessageDialogBoxesTest, ReturnChoosesTheInitiallySelectedButtonAndTheFocusedOneAfterTab)
{
    // The last argument adds a Cancel button, which the Tab step below relies on.
    HVFYesOrNoDialogBox Question("Replace it?", "Replace", HVFYesOrNoDialogBox::sbNo, true);
    Play({[] { Key(VK_RETURN); }});
    Question.Open();
    EXPECT_EQ(Question.GetResult(), HVFYesOrNoDialogBox::sbNo);
    // From No, Tab goes to Cancel, and Return presses it.
    Play({[] { Key(VK_TAB); }, [] { Key(VK_RETURN); }});
    // Cancel leaves Open by an exception and sets no result, which is why the No of the first
    // opening can still be read afterwards.
    EXPECT_THROW(Question.Open(), HVCancelCurrentOperationException);
    // The result is not reset between openings.
    EXPECT_EQ(Question.GetResult(), HVFYesOrNoDialogBox::sbNo);
    Play({[] { Type("y"); }});
    Question.Open();
    EXPECT_TRUE(Question.IsYes());
}

TEST_F(MessageDialogBoxesTest, EscapeCancelsAnOKOnlyBoxWithoutAResult)
{
    HVFMessageDialogBox Message("Saved.", "Save", HVFSimpleMessageDialogBox::itWarning);
    Play({[] { Key(VK_ESCAPE); }});
    EXPECT_THROW(Message.Open(), HVCancelCurrentOperationException);
    // The value -1 is what a box holds before any button was chosen.
    EXPECT_EQ(Message.GetResult(), -1);
    EXPECT_TRUE(StepsDone());
}

TEST_F(MessageDialogBoxesTest, AnErrorBoxTintsItsGlyphKeepsClearOfItAndNeverThrows)
{
    // A field in the middle of the work area.
    const HVFRectangle& W = HVFGetAreaMetric(amWorkArea);
    auto* Field = new TextEditGlyph(TextEditGlyph::esmSingleLine);
    Field->SetDesiredSizeInCharacters(30, 1, true, true);
    auto* Column = new ColumnGlyph(HVFAlignStart);
    Column->Append(Field);
    const HVFPoint Centre = W.GetCenter();
    // The window is 300 by 40 and is centred by going back half of each, 150 and 20, from the
    // centre of the work area.
    auto* Host = OpenPlainWindow(HVFRectangle(Centre.X - 150, Centre.Y - 20, 300, 40), Column);
    Host->Show(SW_SHOWNOACTIVATE);
    // Measured before the box opens, since the field is moved into a tinting container while the
    // box shows.
    const HVFRectangle FieldOnScreen = Field->GlyphToScreenCoords(Field->GetLocalBoundingBox());

    HVFErrorMessageDialogBox Error("Invalid Input", "Not a name.", Field);
    bool Tinted = false;
    HVFRectangle Placement;
    Play({[&] {
        // While the box is open the tint container stands between the field and its column. After
        // Open the parent must be the column again.
        Tinted = dynamic_cast<RedTintContainerGlyph*>(Field->GetParent()) != nullptr;
        Placement = TopDialog()->GetWindow()->GetWindowRectangle();
        // Escape: the box swallows its cancel.
        Key(VK_ESCAPE);
    }});
    Error.Open();
    EXPECT_TRUE(Tinted);
    EXPECT_EQ(Field->GetParent(), Column);
    // Widens the field by 16 on each side: the origin moves back by 16 and the extent grows by 32,
    // so a field 200 wide gives a margin 232 wide.
    HVFRectangle Margin = FieldOnScreen;
    Margin.Origin = HVFPoint(Margin.Origin.X - 16, Margin.Origin.Y - 16);
    Margin.Extent = HVFPoint(Margin.Extent.X + 32, Margin.Extent.Y + 32);
    EXPECT_FALSE(Placement.Overlaps(Margin));
    EXPECT_TRUE(W.ContainsRectangle(Placement));
    Host->Destroy();
}

// An exception without a message still says something: its title, in the box's text as on its caption.
TEST_F(MessageDialogBoxesTest, AnErrorBoxOfAnExceptionWithoutAMessageShowsItsTitle)
{
    // Where the box's text drew something other than its background.
    auto TextPixels = [] {
        HVFDialogBox* Box = TopDialog();
        // Searches depth first for the text glyph. It is a std::function because a lambda cannot
        // call itself by its own name.
        const std::function<Glyph*(Glyph*)> FindText = [&](Glyph* G) -> Glyph* {
            if (dynamic_cast<SimpleBreakingTextDisplayGlyph*>(G))
                return G;
            for (Glyph* Child = G->GetFirstChild(); Child; Child = Child->GetNextSibling())
                if (Glyph* Found = FindText(Child))
                    return Found;
            return nullptr;
        };
        Glyph* Text = FindText(Box->GetContentGlyph());
        if (Text == nullptr)
            return HVFRectangle(0, 0, 0, 0);
        const HVFRectangle& Area = Text->GetBoundingBox();
        const WindowPixels Pixels(*Box->GetWindow());
        // The top left pixel of the text area serves as the background colour, so the check relies
        // on no letter covering that corner.
        const uint32_t Background = Pixels.At(static_cast<int>(Area.Origin.X), static_cast<int>(Area.Origin.Y));
        return Pixels.BoundsOfPixelsOtherThan(Background, Area);
    };
    HVFRectangle Shown(0, 0, 0, 0);
    HVString Title;
    HVFErrorMessageDialogBox Error(HVException("Disk full", ""));
    Play({[&] {
        Title = TopDialog()->GetTitle();
        // The pixels have to be read while the box is still on the display, before Return closes
        // it.
        Shown = TextPixels();
        Key(VK_RETURN);
    }});
    Error.Open();
    EXPECT_EQ(Title, "Generic Application: Disk full");
    // The width stays 0 both when no text glyph is found and when the glyph drew nothing, so
    // either case fails here.
    EXPECT_GT(Shown.Extent.X, 0);
}

// No steps are queued, so the call has to return by itself. Its result is the 1 passed as the
// initial button.
TEST_F(MessageDialogBoxesTest, UnattendedTheBoxesAreLoggedAndAnsweredWithTheInitialButton)
{
    HVFSetUnattendedMode(true);
    EXPECT_EQ(HVFShowMessageBox("Nobody reads this.", "Test", 2, 1, true), 1);
    // The mode outlasts the call, and boxes in later tests would be answered without being shown
    // if it stayed on.
    HVFSetUnattendedMode(false);
}

} // namespace
