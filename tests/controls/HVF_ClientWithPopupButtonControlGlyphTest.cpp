// The client with a popup button: the button, a double click on the client and Alt+Space start the operation and
// a change notification follows unless it was cancelled; the areas when the control is narrow; the focus modes;
// and the client's own changes passed on as the control's.
#include "lib/controls/HVF_ClientWithPopupButtonControlGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"

#include "lib/core/HV_CancelCurrentOperationException.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Gives the control a concrete client, operation and tooltip. Popups counts how often the
// operation ran, and Cancel makes it end by the cancel exception.
class TestPopupControl : public ClientWithPopupButtonControlGlyph
{
public:
    using ClientWithPopupButtonControlGlyph::ClientWithPopupButtonControlGlyph;
    int Popups = 0;
    bool Cancel = false;

    Glyph* CreateClient() override
    {
        auto* Field = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        // A size given in characters fixes the client's natural width, which the narrow layout
        // test reads back and adds up.
        Field->SetDesiredSizeInCharacters(10, 1, true, true);
        return Field;
    }
    void PerformPopup() override
    {
        // Counted before the throw, so a cancelled run still shows: after the cancelled click
        // Popups is 4 while the host has seen only 3 changes.
        ++Popups;
        if (Cancel)
            throw HVCancelCurrentOperationException();
    }
    HVString GetPopupButtonTooltip() override { return "Choose"; }
};

class ClientWithPopupButtonTest : public ControlTest
{
protected:
    void ShowControl(int FocusMode, int Width = 200)
    {
        Control = new TestPopupControl(FocusMode);
        Show(Control, Width, 30);
    }
    HVFPoint Center(Glyph* G) const { return G->GetBoundingBox().GetCenter(); }
    template <class MouseMessage>
    bool At(const HVFPoint& P)
    {
        // Mouse takes whole coordinates, and the result tells whether the message was handled.
        return Mouse<MouseMessage>(static_cast<int>(P.X), static_cast<int>(P.Y));
    }
    // The change notifications the host saw.
    size_t Changes() const { return Host->Notifications.size(); }

    TestPopupControl* Control = nullptr;
};

TEST_F(ClientWithPopupButtonTest, TheButtonADoubleClickOnTheClientAndAltSpaceStartTheOperation)
{
    ShowControl(0);
    Glyph* Button = Control->GetPopupButton();
    Click(static_cast<int>(Center(Button).X), static_cast<int>(Center(Button).Y));
    EXPECT_EQ(Control->Popups, 1);
    EXPECT_TRUE(At<HVFLeftDoubleClickMouseMessage>(Center(Control->GetClient())));
    EXPECT_EQ(Control->Popups, 2);
    // A double click inside the button's area is the button's.
    At<HVFLeftDoubleClickMouseMessage>(Center(Button));
    EXPECT_EQ(Control->Popups, 2);
    // The two key messages differ only in the second modifier flag. The first is handled and
    // raises Popups to 3; with the extra modifier the key is refused and the count stays there.
    EXPECT_TRUE(Key<HVFDownKeyMessage>(' ', false, false, true));
    EXPECT_FALSE(Key<HVFDownKeyMessage>(' ', false, true, true));
    EXPECT_EQ(Control->Popups, 3);
    // One notification for each completed operation: the click, the double click on the client and
    // Alt+Space.
    EXPECT_EQ(Host->Notifications, (std::vector<std::string>{"other", "other", "other"}));

    // A cancelled operation ends quietly.
    Control->Cancel = true;
    Click(static_cast<int>(Center(Button).X), static_cast<int>(Center(Button).Y));
    EXPECT_EQ(Control->Popups, 4);
    EXPECT_EQ(Changes(), 3u);
}

TEST_F(ClientWithPopupButtonTest, ANarrowControlGivesTheButtonItsWidthFirst)
{
    ShowControl(0);
    const long ButtonWidth = Control->GetPopupButton()->GetDesiredSize().Natural.X;
    const long ClientWidth = Control->GetClient()->GetDesiredSize().Natural.X;
    // The 4 is the space the control needs beyond its two children. It comes off the client when
    // the width is short.
    EXPECT_EQ(Control->GetDesiredSize().Natural.X, ClientWidth + ButtonWidth + 4);
    struct Case
    {
        long Width;
        long Button;
        long Client;
    } Cases[] = {
        {ButtonWidth + 10, ButtonWidth, 6}, {ButtonWidth + 3, ButtonWidth, 0}, {ButtonWidth - 2, ButtonWidth - 2, 0}};
    // The button is served first and the client gets what is left after the 4 pixels. Ten spare
    // pixels leave 10 - 4 = 6, three would leave -1 and give 0, and a control 2 narrower than the
    // button cuts the button itself by 2.
    for (const Case& Each : Cases)
    {
        Host->LayOut(static_cast<int>(Each.Width), 30);
        EXPECT_EQ(Control->GetPopupButton()->GetBoundingBox().Extent.X, Each.Button) << Each.Width;
        // At each width the button ends at the control's right edge.
        EXPECT_EQ(Control->GetPopupButton()->GetBoundingBox().GetBottomRight().X, Each.Width) << Each.Width;
        EXPECT_EQ(Control->GetClient()->GetBoundingBox().Extent.X, Each.Client) << Each.Width;
    }
}

TEST_F(ClientWithPopupButtonTest, TheFocusModeDecidesWhoTakesTheFocus)
{
    ShowControl(0);
    EXPECT_EQ(Control->GetFocusChild(), Control->GetClient());
    // The first host goes before the second control is shown, and the pointer is cleared so that
    // it doesn't dangle in between.
    delete Host;
    Host = nullptr;
    ShowControl(1);
    EXPECT_EQ(Control->GetFocusChild(), Control->GetPopupButton());
    EXPECT_FALSE(static_cast<ControlGlyph*>(Control->GetClient())->GetFocusOnClickMode());
    EXPECT_TRUE(static_cast<ControlGlyph*>(Control->GetPopupButton())->GetFocusOnClickMode());

    // The modes shown here are 0 and 1. With 2 the control can still be constructed, and the
    // assertion comes from EnsureInitialized. This control is never handed to a host, so the test
    // deletes it itself.
    auto* Wrong = new TestPopupControl(2);
    EXPECT_EQ(FailedAssertion([&] { Wrong->EnsureInitialized(); }), "false");
    delete Wrong;
}

TEST_F(ClientWithPopupButtonTest, TheClientsChangesAreTheControls)
{
    ShowControl(0);
    auto* Field = static_cast<TextEditGlyph*>(Control->GetClient());
    Field->SetFocus();
    // One typed character gives one notification at the host, of the same kind as a finished popup
    // operation gives.
    Key<HVFDownKeyMessage>('x');
    ASSERT_EQ(Host->Notifications, std::vector<std::string>{"other"});
    EXPECT_EQ(Field->GetText(), "x");
}

} // namespace
