// What a list paints: node bitmaps of the three sets centred on the connector column, the tree lines, the
// selection highlight reaching the right edge, the plain set's focus fill only on the focus element of a focused
// list, and nothing of the tree without node bitmaps. The sets are shared and made once.
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ListGlyphNodeBitmapSet.h"

#include "lib/gui/HVF_Metrics.h"

#include "tests/controls/ListTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Yellow = RGB(255, 255, 0);

// The tree "A(B C) D" with A open and D selected, in a 200 x 100 list at (0, 0): rows 16 high from Y = 2; A's row
// starts at X = 26, B's and C's at 42; the connector column of B and C is X = 30 and A's is X = 14.
class ListDrawingTest : public ListTest
{
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ShowList(1, "A(B C) D", 200, 100);
        List->OpenElement(Find(*List, "A"));
        List->SelectElement(Find(*List, "D"), true);
    }
};

TEST_F(ListDrawingTest, Win95BoxesTreeLinesAndTheSelection)
{
    PaintedTree Picture(Host, 200, 100, false);
    const COLORREF Lines = Metric(cmFieldText);
    const COLORREF Background = Metric(cmDefaultBackground);
    // A's box: 9 x 9 at (10, 5), black edge, field background inside, a black minus.
    EXPECT_EQ(Picture.At(10, 5), Black);
    EXPECT_EQ(Picture.At(18, 13), Black);
    EXPECT_EQ(Picture.At(11, 6), Metric(cmFieldBackground));
    EXPECT_EQ(Picture.At(14, 9), Black);
    EXPECT_EQ(Picture.At(14, 7), Metric(cmFieldBackground));
    // A's line from the box towards its text, ending a margin before it.
    EXPECT_EQ(Picture.At(20, 10), Lines);
    EXPECT_EQ(Picture.At(22, 10), Background);
    // B continues down to C; C ends in an L. Their leaf bitmaps are see-through.
    EXPECT_EQ(Picture.At(30, 19), Lines);
    EXPECT_EQ(Picture.At(33, 26), Lines);
    EXPECT_EQ(Picture.At(30, 40), Lines);
    EXPECT_EQ(Picture.At(30, 45), Background);
    EXPECT_EQ(Picture.At(35, 42), Lines);
    // Top-level elements are not joined: nothing between A and D.
    EXPECT_EQ(Picture.At(14, 30), Background);
    // D's highlight reaches the right edge of the element area; unselected rows keep the list background.
    EXPECT_EQ(Picture.At(196, 58), Metric(cmSelectionBackground));
    EXPECT_EQ(Picture.At(196, 26), Background);
    // The frame is outside the element area.
    EXPECT_NE(Picture.At(0, 50), Background);
}

TEST_F(ListDrawingTest, ThePlainSetFillsOnlyTheFocusElementOfAFocusedList)
{
    List->SetNodeBitmapStyle(1);
    // Plain bitmaps are 10 x 10: A's at (9, 5), D's at (9, 53); the fill is in their middle.
    {
        PaintedTree Focused(Host, 200, 100, true);
        EXPECT_EQ(Focused.At(13, 9), Yellow);
        EXPECT_EQ(Focused.At(9, 8), Black);
        EXPECT_NE(Focused.At(13, 57), Yellow);
        EXPECT_EQ(Focused.At(13, 56), Black);
    }
    PaintedTree Unfocused(Host, 200, 100, false);
    EXPECT_NE(Unfocused.At(13, 9), Yellow);
    List->SetFocusIndex(3);
    PaintedTree FocusOnD(Host, 200, 100, true);
    EXPECT_EQ(FocusOnD.At(13, 57), Yellow);
}

TEST_F(ListDrawingTest, WithoutNodeBitmapsThereAreNoLines)
{
    List->SetNodeBitmapStyle(0);
    PaintedTree Picture(Host, 200, 100, false);
    const COLORREF Background = Metric(cmDefaultBackground);
    for (int Y = 3; Y < 50; ++Y)
        for (int X = 3; X < 10; ++X)
            ASSERT_EQ(Picture.At(X, Y), Background) << X << ", " << Y;
    // The subtle set draws grey outlines, and nothing for a leaf.
    List->SetNodeBitmapStyle(3);
    PaintedTree Subtle(Host, 200, 100, false);
    EXPECT_EQ(Subtle.At(11, 8), RGB(128, 128, 128));
    EXPECT_EQ(Subtle.At(13, 9), Background);
}

// A window paints in bands, and the list draws only the rows that reach into the band being painted: every row,
// cut by bands at any height, comes out as a paint in one go draws it, on a list scrolled down too.
TEST_F(ListDrawingTest, APaintInBandsDrawsEveryRowAsAPaintInOneGo)
{
    List->AddElement(new TestElement("E"));
    List->AddElement(new TestElement("F"));
    List->AddElement(new TestElement("G"));
    List->SetFocusIndex(4);
    for (int Top : {0, 1})
    {
        List->SetTopIndex(Top);
        PaintedTree Whole(Host, 200, 100, true);
        for (int BandHeight : {5, 16, 23})
        {
            PaintedTree Banded(Host, 200, 100, true, BandHeight);
            for (int Y = 0; Y < 100; ++Y)
                for (int X = 0; X < 200; ++X)
                    ASSERT_EQ(Banded.At(X, Y), Whole.At(X, Y))
                        << "top row " << Top << ", bands of " << BandHeight << ", at " << X << ", " << Y;
        }
    }
}

TEST(ListNodeBitmapSetTest, SetsAreSharedAndFitTheRows)
{
    HVFRefreshMetrics();
    HVFListGlyphNodeBitmapSet* Win95 = HVFGetSharedListGlyphNodeBitmapSet(2);
    EXPECT_EQ(HVFGetSharedListGlyphNodeBitmapSet(2), Win95);
    EXPECT_EQ(HVFGetSharedListGlyphNodeBitmapSet(4), nullptr);
    EXPECT_EQ(HVFGetSharedListGlyphNodeBitmapSet(0), nullptr);
    ListGlyph List(1);
    EXPECT_EQ(List.GetNodeBitmapSet(), Win95);
    List.SetNodeBitmapStyle(7);
    EXPECT_EQ(List.GetNodeBitmapSet(), Win95);
    for (int Style : {1, 2, 3})
    {
        HVFListGlyphNodeBitmapSet* Set = HVFGetSharedListGlyphNodeBitmapSet(Style);
        for (int Focus : {0, 1, 2})
            for (int Node : {0, 1, 2})
            {
                ElementDrawState State;
                State.FocusState = Focus;
                State.NodeState = Node;
                const HVFPoint Size = Set->GetNodeBitmap(State).GetSize();
                EXPECT_EQ(Size.X, Style == 1 ? 10 : 9);
                EXPECT_EQ(Size.Y, Size.X);
            }
    }
    // The plain set tells the focus apart; the others do not.
    ElementDrawState Focus, Other;
    Focus.FocusState = 0;
    Other.FocusState = 1;
    EXPECT_NE(&HVFGetSharedListGlyphNodeBitmapSet(1)->GetNodeBitmap(Focus),
              &HVFGetSharedListGlyphNodeBitmapSet(1)->GetNodeBitmap(Other));
    EXPECT_EQ(&Win95->GetNodeBitmap(Focus), &Win95->GetNodeBitmap(Other));
}

} // namespace
