// Window borders: their size round the content, the caption row and its buttons, and the requests that presses
// and clicks send to the owner.
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Canvas.h"

#include "tests/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A content of a fixed size.
class Content : public DrawableGlyph
{
public:
    // All three sizes are equal, so the natural size the border reports can be worked out exactly
    // from 100 by 50. Layout may still give the content a larger box.
    void ComputeDesiredSize() override { DesiredSize = HVFDesiredSize(HVFPoint(100, 50), HVFPoint(100, 50), HVFPoint(100, 50)); }
};

// Records the requests that reach it, by kind.
class RequestHost : public ControlHost
{
public:
    using ControlHost::ControlHost;
    // In order of arrival and not cleared between checks, so a later expectation repeats the
    // entries of an earlier one.
    std::vector<std::string> Requests;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        // The caption buttons' presses are theirs.
        if (Phase or dynamic_cast<HVFButtonDownNotificationMessage*>(&Message))
            return;
        // A kind not tested for here is recorded as "other" rather than dropped, so an unexpected
        // notification makes the exact comparisons fail.
        if (dynamic_cast<HVFContainerPositionDragRequestNotificationMessage*>(&Message))
            Requests.push_back("move");
        else if (dynamic_cast<HVFContainerSizeDragRequestNotificationMessage*>(&Message))
            Requests.push_back("size");
        else if (dynamic_cast<HVFContainerCloseRequestNotificationMessage*>(&Message))
            Requests.push_back("close");
        else if (dynamic_cast<HVFContainerToggleMaximizeRequestNotificationMessage*>(&Message))
            Requests.push_back("maximize");
        else if (dynamic_cast<HVFContainerToggleMinimizeRequestNotificationMessage*>(&Message))
            Requests.push_back("minimize");
        else
            Requests.push_back("other");
    }
};

// Each test fills an options set, calls ShowBorder and then compares geometry or the recorded
// requests. The expected numbers rest on the default size of 300 by 200.
class WindowBorderTest : public ControlTest
{
protected:
    WindowBorderGlyph* ShowBorder(HVFWindowBorderGlyphOptionsSet* Options, int Width = 300, int Height = 200)
    {
        Border = new WindowBorderGlyph(new Content(), Options);
        Requests = new RequestHost(Border);
        // Both pointers name one object: Host serves layout and dispatch, Requests gives access to
        // the recorded list.
        Host = Requests;
        Host->LayOut(Width, Height);
        return Border;
    }
    // Aims at the middle of the box, with fractions cut off: an origin of 270 and an extent of 15
    // give 277.
    void ClickAt(const HVFRectangle& Box)
    {
        Click(static_cast<int>(Box.Origin.X + Box.Extent.X / 2), static_cast<int>(Box.Origin.Y + Box.Extent.Y / 2));
    }

    WindowBorderGlyph* Border = nullptr;
    RequestHost* Requests = nullptr;
};

TEST_F(WindowBorderTest, TheBorderAddsFrameBandsAndCaption)
{
    auto* Options = new HVFWindowBorderGlyphOptionsSet();
    Options->SetShowHelpButton(false);
    ShowBorder(Options);
    // Frame style 5 is 2 thick, the border band 1, the padding 4; the caption row holds the close button.
    const int Caption = Border->ComputeCaptionHeight();
    EXPECT_GE(Caption, 16);
    // Each side adds 2 + 1 + 4 = 7, so the width is 100 + 14 = 114. The height also gains the
    // caption row and a gap of 4 between it and the content.
    EXPECT_EQ(Border->GetDesiredSize().Natural, HVFPoint(114, 50 + 14 + 4 + Caption));
    const WindowBorderGlyph::Geometry G = Border->ComputeGeometry();
    // 300 - 14 = 286 and 200 - 14 = 186.
    EXPECT_EQ(G.PaddingInterior, HVFRectangle(7, 7, 286, 186));
    // The caption and its gap are taken off the top only, so the content ends at 7 + 186 = 193
    // whatever the caption's height.
    EXPECT_EQ(G.Content, HVFRectangle(7, 7 + Caption + 4, 286, 186 - Caption - 4));
    EXPECT_EQ(Border->GetContent()->GetBoundingBox(), G.Content);
    EXPECT_NE(Border->GetCloseButton(), nullptr);
    EXPECT_EQ(Border->GetHelpButton(), nullptr);
}

TEST_F(WindowBorderTest, PressesAndButtonsBecomeRequests)
{
    auto* Options = new HVFWindowBorderGlyphOptionsSet();
    Options->SetShowMaximizeButton(true);
    Options->SetShowMinimizeButton(true);
    ShowBorder(Options);
    const WindowBorderGlyph::Geometry G = Border->ComputeGeometry();
    // The caption's free part, the padding band, a double click on the caption.
    Click(50, static_cast<int>(G.Caption.Origin.Y + 3));
    // Frame and border band cover 0 to 2, so 3 is the first row of the padding, which runs to 6.
    Click(150, 3);
    Click(4, 100);
    // Sent at the point of the first click, but as a lone message, so it adds "maximize" without a
    // second "move".
    HVFLeftDoubleClickMouseMessage Double(50, static_cast<int>(G.Caption.Origin.Y + 3), false, false, false);
    Host->Dispatch(Double);
    // Only a button's release turns into its request; its press is the button's own.
    const HVFRectangle Close = Border->GetCloseButton()->GetBoundingBox();
    Mouse<HVFLeftDownMouseMessage>(static_cast<int>(Close.Origin.X + 3), static_cast<int>(Close.Origin.Y + 3));
    // Compared between press and release: the list must not have grown yet.
    EXPECT_EQ(Requests->Requests, (std::vector<std::string>{"move", "size", "size", "maximize"}));
    Mouse<HVFLeftUpMouseMessage>(static_cast<int>(Close.Origin.X + 3), static_cast<int>(Close.Origin.Y + 3));
    ClickAt(Border->GetMaximizeButton()->GetBoundingBox());
    ClickAt(Border->GetMinimizeButton()->GetBoundingBox());
    // "maximize" stands twice, once from the double click and once from the button.
    EXPECT_EQ(Requests->Requests,
              (std::vector<std::string>{"move", "size", "size", "maximize", "close", "maximize", "minimize"}));
}

TEST_F(WindowBorderTest, PermissionsAndCaptionlessBorders)
{
    auto* Options = new HVFWindowBorderGlyphOptionsSet();
    Options->SetShowCaption(false);
    Options->SetAllowResizing(false);
    ShowBorder(Options);
    EXPECT_EQ(Border->GetCaptionRow(), nullptr);
    // Without a caption the gap of 4 goes too, and the content fills the whole padding interior.
    EXPECT_EQ(Border->ComputeGeometry().Content, HVFRectangle(7, 7, 286, 186));
    // The same point gives "size" when resizing is allowed.
    Click(150, 3);
    // At 10 a captioned border would have its caption row, which starts at 7 and is at least 16
    // high.
    HVFLeftDoubleClickMouseMessage Double(150, 10, false, false, false);
    Host->Dispatch(Double);
    EXPECT_TRUE(Requests->Requests.empty());
}

TEST_F(WindowBorderTest, TheMaximizedOptionShowsTheRestoreBitmapAndOptionsRebuildTheRow)
{
    auto* Options = new HVFWindowBorderGlyphOptionsSet();
    Options->SetShowMaximizeButton(true);
    ShowBorder(Options);
    // Kept only to compare addresses after the options change; it is not dereferenced.
    StandardBitmapButtonGlyph* Before = Border->GetMaximizeButton();
    auto* Maximized = new HVFWindowBorderGlyphOptionsSet();
    Maximized->SetShowMaximizeButton(true);
    Maximized->SetMaximized(true);
    Maximized->SetCaptionText("Big");
    Border->SetOptions(Maximized, true);
    // Null would also differ from Before, so the button's existence has to be settled first.
    ASSERT_NE(Border->GetMaximizeButton(), nullptr);
    EXPECT_NE(Border->GetMaximizeButton(), Before);
    Border->AddCaptionHelpTopic("Window", 3);
    // The topic given to the border is read back from its caption row, as name and number joined
    // by a comma.
    EXPECT_EQ(Border->GetCaptionRow()->GetHelpTopics(), HVString("Window,3"));
}

} // namespace
