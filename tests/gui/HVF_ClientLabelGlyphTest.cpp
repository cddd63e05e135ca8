#include "lib/gui/HVF_ClientLabelGlyph.h"

#include "lib/core/HV_Exception.h"
#include "lib/gui/HVF_Mnemonic.h"
#include "lib/gui/HVF_TooltipsMessage.h"
#include "tests/gui/CaptionTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace {

// A stored-text client label that may show a bitmap, and whose tooltip answer can be asked for at any point.
class ProbedClientLabel : public StoredTextClientLabelGlyph
{
public:
    ProbedClientLabel(Glyph* Client, const HVString& Text, int Placement)
        : StoredTextClientLabelGlyph(Client, Text, Placement)
    {
    }
    bool IsBitmapShown() override { return BitmapShown; }
    HVRBitmap GetBitmap() override { return Shown; }
    HVString GetBitmapTooltipText() override { return BitmapTooltip; }

    bool Probe(HVFTooltipsMessage& Message, HVFPoint MouseLocal)
    {
        AnswerTooltipQuery(Message, MouseLocal);
        return Message.IsHandled();
    }

    bool BitmapShown = false;
    HVRBitmap Shown;
    HVString BitmapTooltip;
};

struct LabelRectangles
{
    HVFRectangle Text, Bitmap, Client;
};

LabelRectangles RectanglesOf(ClientLabelGlyph& Label)
{
    LabelRectangles R;
    Label.ComputeRectangles(R.Text, R.Bitmap, R.Client);
    return R;
}

class ClientLabelTest : public ::testing::Test
{
protected:
    ClientLabelTest()
    {
        HVFRefreshMetrics();
        L = LabelTextExtent(Caption);
    }

    const HVString Caption = "&Name:";
    // The caption's extent.
    HVFPoint L;
};

TEST_F(ClientLabelTest, CaptionAboveAddsItsHeightAndIndentsTheClient)
{
    SizedGlyph* Client = new SizedGlyph(HVFPoint(100, 20));
    StoredTextClientLabelGlyph* Label = new StoredTextClientLabelGlyph(Client, Caption, 0);
    LayoutHost Host(Label);
    Host.LayOut(400, 100);

    EXPECT_EQ(Label->GetDesiredSize().Natural, HVFPoint(std::max(124L, L.X), 20 + 4 + L.Y));
    // A client that cannot stretch keeps its width, at the left.
    EXPECT_EQ(Client->GetBoundingBox(), HVFRectangle(24, L.Y + 4, 100, 100 - L.Y - 4));
    EXPECT_EQ(RectanglesOf(*Label).Text, HVFRectangle(0, 0, 400, L.Y));
}

TEST_F(ClientLabelTest, PlacementsSplitTheBoxBetweenCaptionAndClient)
{
    struct Case
    {
        int Placement;
        HVFPoint Natural;
        HVFRectangle Text;
        HVFRectangle Client;
    };
    const long W = 400, H = 100;
    const HVFPoint Wide(HVFUnboundedLength, HVFUnboundedLength);
    const Case Cases[] = {
        // Centred above: the separation counts in the width although the client is not indented.
        {1, HVFPoint(std::max(124L, L.X), 20 + 4 + L.Y), HVFRectangle(0, 0, W, L.Y),
         HVFRectangle(0, L.Y + 4, W, H - L.Y - 4)},
        {2, HVFPoint(L.X + 12 + 100, std::max(20L, L.Y)), HVFRectangle(0, 0, L.X, H),
         HVFRectangle(L.X + 12, 0, W - L.X - 12, H)},
        {3, HVFPoint(L.X + 12 + 100, std::max(20L, L.Y)), HVFRectangle(0, 0, L.X, H),
         HVFRectangle(L.X + 12, 0, W - L.X - 12, H)},
        {5, HVFPoint(std::max(124L, L.X), 20 + 4 + L.Y), HVFRectangle(0, H - L.Y, W, L.Y),
         HVFRectangle(24, 0, W - 24, H - L.Y - 4)},
        {6, HVFPoint(std::max(124L, L.X), 20 + 4 + L.Y), HVFRectangle(0, H - L.Y, W, L.Y),
         HVFRectangle(0, 0, W, H - L.Y - 4)},
    };
    for (const Case& C : Cases)
    {
        SizedGlyph* Client = new SizedGlyph(HVFPoint(100, 20), HVFPoint(100, 20), Wide);
        StoredTextClientLabelGlyph* Label = new StoredTextClientLabelGlyph(Client, Caption, C.Placement);
        LayoutHost Host(Label);
        Host.LayOut(W, H);
        EXPECT_EQ(Label->GetDesiredSize().Natural, C.Natural) << C.Placement;
        EXPECT_EQ(RectanglesOf(*Label).Text, C.Text) << C.Placement;
        EXPECT_EQ(Client->GetBoundingBox(), C.Client) << C.Placement;
    }
}

TEST_F(ClientLabelTest, BoxNarrowerThanTheCaptionLeavesTheClientNothing)
{
    SizedGlyph* Client = new SizedGlyph(HVFPoint(100, 20));
    StoredTextClientLabelGlyph* Label = new StoredTextClientLabelGlyph(Client, Caption, 2);
    LayoutHost Host(Label);
    Host.LayOut(L.X / 2, 30);
    EXPECT_EQ(RectanglesOf(*Label).Text, HVFRectangle(0, 0, L.X / 2, 30));
    EXPECT_EQ(Client->GetBoundingBox().Extent.X, 0);
}

TEST_F(ClientLabelTest, BitmapStandsLeftOfTheTextCentredInATallerCaption)
{
    HVR_DeviceContext Screen = HVFGetScreenDC();
    const long BitmapHeight = L.Y + 10;
    ProbedClientLabel* Label = new ProbedClientLabel(new SizedGlyph(HVFPoint(100, 20)), Caption, 3);
    Label->BitmapShown = true;
    Label->Shown = HVRBitmap(CreateCompatibleBitmap(Screen.GetHDC(), 16, BitmapHeight));
    Label->BitmapTooltip = "Required";
    LayoutHost Host(Label);
    Host.LayOut(400, 60);

    const long CaptionWidth = L.X + 16 + 8;
    EXPECT_EQ(Label->GetDesiredSize().Natural, HVFPoint(CaptionWidth + 12 + 100, std::max(20L, BitmapHeight)));
    const LabelRectangles R = RectanglesOf(*Label);
    EXPECT_EQ(R.Bitmap, HVFRectangle(0, (60 - BitmapHeight) / 2, 16, BitmapHeight));
    EXPECT_EQ(R.Text, HVFRectangle(24, 0, L.X, 60));

    HVFTooltipsMessage OverBitmap;
    ASSERT_TRUE(Label->Probe(OverBitmap, HVFPoint(5, 30)));
    EXPECT_EQ(OverBitmap.GetText(), HVString("Required"));
    EXPECT_EQ(OverBitmap.GetDelay(), HVFGetTimeMetric(tmShortTooltipDelay));
    EXPECT_FALSE(OverBitmap.HasPosition());
    // The caption is not cut, so the text answers nothing.
    HVFTooltipsMessage OverText;
    EXPECT_FALSE(Label->Probe(OverText, HVFPoint(30, 30)));
}

TEST_F(ClientLabelTest, CutCaptionShowsItsWholeTextExactlyOverTheCaption)
{
    struct Case
    {
        int Placement;
        long TextY;  // of the tooltip corner, in a box 40 high
    };
    for (const Case& C : {Case{2, 0}, Case{3, (40 - L.Y) / 2}, Case{4, 40 - L.Y}})
    {
        ProbedClientLabel* Label = new ProbedClientLabel(new SizedGlyph(HVFPoint(10, 10)), Caption, C.Placement);
        LayoutHost Host(AtOffset(Label, 7, 9));
        Host.LayOut(L.X / 2 + 7, 40 + 9);
        HVFTooltipsMessage Message;
        ASSERT_TRUE(Label->Probe(Message, HVFPoint(2, 20))) << C.Placement;
        EXPECT_EQ(Message.GetText(), Caption);
        ASSERT_TRUE(Message.HasPosition());
        EXPECT_EQ(Message.GetPosition(), HVFPoint(7, 9 + C.TextY)) << C.Placement;
        EXPECT_TRUE(Message.HasFont());
    }
}

TEST_F(ClientLabelTest, CaptionMnemonicMovesTheFocusIntoTheClient)
{
    SizedGlyph* Client = new SizedGlyph(HVFPoint(10, 10));
    StoredTextClientLabelGlyph* Label = new StoredTextClientLabelGlyph(Client, Caption, 0);
    LayoutHost Host(Label);
    Host.LayOut(100, 100);
    HVFMnemonicQueryMessage Query('N');
    Host.Dispatch(Query);
    ASSERT_TRUE(Query.IsHandled());
    EXPECT_EQ(Query.GetHandlingGlyph(), Label);
    EXPECT_EQ(Label->GetFocusChild(), Client);
}

TEST_F(ClientLabelTest, StoredAttributesKeepTheSeparationOfTheFirstPlacement)
{
    const ExpectedAssertions AssertionsUnderTest;
    StoredAttributeClientLabelGlyph Label(new SizedGlyph(HVFPoint(100, 20)), Caption, 2);
    EXPECT_EQ(Label.GetHorizontalSeparation(), 12);
    EXPECT_EQ(Label.GetTooltipText(), Caption);
    Label.SetPlacement(0);
    EXPECT_EQ(Label.GetHorizontalSeparation(), 12);
    Label.SetHorizontalSeparation(30);
    Label.ComputeDesiredSizes();
    EXPECT_EQ(Label.GetDesiredSize().Natural.X, std::max(130L, L.X));

    ClientLabelGlyph Default(nullptr, 0);
    EXPECT_EQ(Default.GetHorizontalSeparation(), 24);
    EXPECT_THROW(Default.ComputeDesiredSizes(), HVException);
}

TEST_F(ClientLabelTest, BackgroundIsPaintedRoundTheClientNeverOverIt)
{
    const HVRColor Paper(0x12, 0x34, 0x56);
    SizedGlyph* Client = new SizedGlyph(HVFPoint(50, 20));
    LayoutHost Host(new StoredTextClientLabelGlyph(Client, Caption, 0));
    Host.LayOut(120, 60);
    MemoryCanvas Target(120, 60, Paper);
    PaintTree(Host, Target);
    const HVFRectangle& Box = Client->GetBoundingBox();
    EXPECT_EQ(Target.Pixel(Box.Origin.X + 1, Box.Origin.Y + 1), Paper);
    EXPECT_EQ(Target.Pixel(2, 58), HVFGetColorMetric(cmDefaultBackground));
    EXPECT_EQ(Target.Pixel(Box.Origin.X + Box.Extent.X + 2, Box.Origin.Y + 1),
              HVFGetColorMetric(cmDefaultBackground));
}

} // namespace
