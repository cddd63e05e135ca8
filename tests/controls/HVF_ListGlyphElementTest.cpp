// The row kinds: their sizes from their texts and bitmaps, their keys, the tooltips that show a cut-off text
// exactly over it, and children made once on demand.
#include "lib/controls/HVF_ListGlyphElement.h"

#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_TooltipsMessage.h"

#include "tests/controls/ListTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Check-box bitmaps: 14 x 14.
class BitmapRow : public HVFBitmapAndStringListGlyphElement
{
public:
    explicit BitmapRow(const char* aText) : Text(aText) {}
    HVString GetText() override { return Text; }
    HVRBitmap Cust_GetBitmap(const ElementDrawState*) override { return HVFGetBitmapMetric(bmCheckBoxUp); }

private:
    HVString Text;
};

class TwoTextRow : public HVFBitmapAndTwoStringsListGlyphElement
{
public:
    TwoTextRow(const char* aFirst, const char* aSecond) : First(aFirst), Second(aSecond) {}
    HVString GetText() override { return First; }
    HVString GetSecondText() override { return Second; }
    HVRBitmap Cust_GetBitmap(const ElementDrawState*) override { return HVFGetBitmapMetric(bmCheckBoxUp); }

private:
    HVString First;
    HVString Second;
};

HVFPoint Measure(const char* Text)
{
    return HVFMeasureTextOnScreen(HVFGetFontMetric(fmField), Text);
}

class ListElementTest : public ListTest
{
protected:
    // The tooltip query as the list hands it to a row of the given rectangle; true when answered.
    bool Ask(HVFListGlyphElement& Row, int CursorX, int CursorY, const HVFRectangle& R)
    {
        Tooltip.Reset();
        Row.HandleTooltipsMessage(Tooltip, CursorX, CursorY, static_cast<int>(R.Origin.X),
                                  static_cast<int>(R.Origin.Y), static_cast<int>(R.Extent.X),
                                  static_cast<int>(R.Extent.Y), *List);
        return Tooltip.IsHandled();
    }

    HVFTooltipsMessage Tooltip;
};

TEST_F(ListElementTest, SizesFollowTheTextsAndTheBitmap)
{
    HVFStoredStringListGlyphElement Empty("");
    HVFStoredStringListGlyphElement Text("Text");
    BitmapRow EmptyBitmapRow("");
    TwoTextRow EmptyTwo("", "");
    TwoTextRow Two("Short", "A longer second text");
    const long M = Measure("M").Y;
    EXPECT_EQ(Empty.GetWidth(), 0);
    EXPECT_EQ(Text.GetWidth(), Measure("Text").X);
    EXPECT_EQ(Text.GetHeight(), M + 2);
    EXPECT_EQ(EmptyBitmapRow.GetWidth(), 8 + 14 + 8);
    EXPECT_EQ(EmptyBitmapRow.GetHeight(), std::max(14L, M + 2) + 2);
    EXPECT_EQ(EmptyTwo.GetWidth(), 8 + 14 + 8);
    EXPECT_EQ(Two.GetWidth(), 8 + 14 + 8 + Measure("A longer second text").X);
    EXPECT_GE(Two.GetHeight(), 2 * M + 4);
}

TEST_F(ListElementTest, KeysComeFromTheTexts)
{
    HVFStoredStringListGlyphElement A("Pollutant"), B("Pollutant"), C("pollutant");
    EXPECT_EQ(A.GetElementKey(), B.GetElementKey());
    EXPECT_NE(A.GetElementKey(), C.GetElementKey());
    EXPECT_EQ(TwoTextRow("Stream", "Gas").GetElementKey(), TwoTextRow("Gas", "Stream").GetElementKey());
    // Elements without texts go by their addresses.
    TestElement Plain("X");
    EXPECT_NE(Plain.HVFListGlyphElement::GetElementKey(), TestElement("X").HVFListGlyphElement::GetElementKey());
}

TEST_F(ListElementTest, ATextRowShowsItsTextOnlyWhenCutOff)
{
    ShowList(0, "");
    HVFStoredStringListGlyphElement Row("Emission source");
    const long Width = Measure("Emission source").X;
    // The text starts two pixels in and one down.
    EXPECT_FALSE(Ask(Row, 0, 0, HVFRectangle(10, 20, Width + 2, 16)));
    ASSERT_TRUE(Ask(Row, 0, 0, HVFRectangle(10, 20, Width + 1, 16)));
    EXPECT_EQ(Tooltip.GetText(), "Emission source");
    EXPECT_EQ(Tooltip.GetPosition(), HVFPoint(12, 21));
    EXPECT_EQ(Tooltip.GetDelay(), HVFGetTimeMetric(tmShortTooltipDelay));
    EXPECT_EQ(Tooltip.GetFont(), HVFGetFontMetric(fmField));
    // Scrolled so that its start lies left of the list: shown whole, though the rest would fit.
    ASSERT_TRUE(Ask(Row, 0, 0, HVFRectangle(-8, 20, 500, 16)));
    EXPECT_EQ(Tooltip.GetPosition(), HVFPoint(-6, 21));
}

TEST_F(ListElementTest, ABitmapRowAnswersOnlyOverItsText)
{
    ShowList(0, "");
    BitmapRow Row("Control technology");
    const HVFRectangle R(0, 0, 60, Row.GetHeight());
    // Over the bitmap: nothing, though the text is cut off.
    EXPECT_FALSE(Ask(Row, 12, R.Extent.Y / 2, R));
    ASSERT_TRUE(Ask(Row, 40, R.Extent.Y / 2, R));
    const long TextTop = 1 + std::max(0L, (R.Extent.Y - 2 - Measure("Control technology").Y) / 2);
    EXPECT_EQ(Tooltip.GetPosition(), HVFPoint(8 + 14 + 8, TextTop));
    // Wide enough: nothing.
    EXPECT_FALSE(Ask(Row, 40, R.Extent.Y / 2, HVFRectangle(0, 0, 500, R.Extent.Y)));

    // Two texts: each line answers for itself.
    TwoTextRow Two("Stream", "A rather long description of the stream");
    const HVFRectangle T(0, 0, 120, Two.GetHeight());
    EXPECT_FALSE(Ask(Two, 40, T.Extent.Y / 4, T));
    ASSERT_TRUE(Ask(Two, 40, T.Extent.Y * 3 / 4, T));
    EXPECT_EQ(Tooltip.GetText(), "A rather long description of the stream");
}

TEST_F(ListElementTest, ChildrenOnDemandAreMadeOnce)
{
    TestElement Lazy("L", 2);
    Lazy.EnsureChildrenCreated();
    Lazy.EnsureChildrenCreated();
    EXPECT_EQ(Lazy.CreateCalls, 1);
    EXPECT_EQ(NameOf(Lazy.GetLastChild()), "L.2");
    // Nothing is asked of an element that has children, or that made none when it was asked.
    TestElement Parent("P", 3);
    Parent.AddChild(new TestElement("given"));
    Parent.EnsureChildrenCreated();
    EXPECT_EQ(Parent.CreateCalls, 0);
    TestElement Leaf("F", 0);
    Leaf.EnsureChildrenCreated();
    Leaf.EnsureChildrenCreated();
    EXPECT_EQ(Leaf.CreateCalls, 1);
    EXPECT_EQ(Leaf.GetFirstChild(), nullptr);
}

} // namespace
