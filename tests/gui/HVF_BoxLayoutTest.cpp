// Rows and columns: desired sizes summed with separations and capped, the cross-axis size limited by the least
// stretchable child, children placed by the size distribution and aligned, and columns painting only the children
// that reach into the clip.
#include "lib/gui/HVF_BoxLayout.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

#include "tests/gdi/GdiTestSupport.h"
#include "tests/gui/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Short name for a maximum without limit; the expected sizes below compare with exactly this
// value.
constexpr long U = HVFUnboundedLength;

// Lets the expectations use braced points, which could not be passed through the EXPECT_EQ macro
// directly as a braced HVFDesiredSize.
HVFDesiredSize Size(HVFPoint Natural, HVFPoint Minimum, HVFPoint Maximum)
{
    return HVFDesiredSize(Natural, Minimum, Maximum);
}

TEST(BoxLayout, EmptyBoxesStretchOnlyAcross)
{
    LayoutHost RowHost(new RowGlyph());
    RowHost.LayOut(10, 10);
    // Along the row there is nothing to stretch, so the maximum is 0. Across it no child sets a
    // limit, so the maximum stays unbounded.
    EXPECT_EQ(Size({0, 0}, {0, 0}, {0, U}), RowHost.GetFirstChild()->GetDesiredSize());
    LayoutHost ColumnHost(new ColumnGlyph());
    ColumnHost.LayOut(10, 10);
    EXPECT_EQ(Size({0, 0}, {0, 0}, {U, 0}), ColumnHost.GetFirstChild()->GetDesiredSize());
}

TEST(BoxLayout, RowSumsWidthsAndTakesTheTallestChild)
{
    // Natural width is 50 + 0 + 50 plus two separations of 6, giving 112; minimum width is 10 + 0
    // + 20 + 12 = 42. One unbounded child makes the whole width unbounded. The minimum height is
    // the largest child minimum, 10.
    auto* Row = new RowGlyph();
    Row->SetSeparation(6);
    Row->Append(new SizedGlyph({50, 20}, {10, 5}, {100, 30}));
    Row->Append(new SizedGlyph({0, 40}, {0, 10}, {U, 50}));
    Row->Append(new SizedGlyph({50, 10}, {20, 10}, {U, U}));
    LayoutHost Host(Row);
    Host.LayOut(200, 50);
    // A separation after every child but the last, whatever its width; the smallest cross maximum (30) is below
    // the largest natural (40), which wins.
    EXPECT_EQ(Size({112, 40}, {42, 10}, {U, 40}), Row->GetDesiredSize());
}

TEST(BoxLayout, CrossMaximumIsTheSmallestChildMaximum)
{
    auto* Row = new RowGlyph();
    Row->Append(new SizedGlyph({10, 20}, {0, 0}, {10, 60}));
    Row->Append(new SizedGlyph({10, 40}, {0, 0}, {10, U}));
    LayoutHost Host(Row);
    Host.LayOut(20, 60);
    // The smaller of 60 and unbounded; it is above the largest natural height of 40, so nothing
    // raises it.
    EXPECT_EQ(60, Row->GetDesiredSize().Maximum.Y);
}

TEST(BoxLayout, UnboundedSumsAreCappedNotWrapped)
{
    auto* Row = new RowGlyph();
    for (int k = 0; k < 4; ++k)
        Row->Append(new SizedGlyph({10, 10}, {0, 0}, {U, U}));
    auto* Column = new ColumnGlyph();
    for (int k = 0; k < 4; ++k)
        Column->Append(new SizedGlyph({10, 10}, {0, 0}, {U, U}));
    LayoutHost RowHost(Row), ColumnHost(Column);
    RowHost.LayOut(100, 10);
    ColumnHost.LayOut(10, 100);
    // A capped sum still compares equal to the unbounded value, so a parent can recognise it as
    // such.
    EXPECT_EQ(U, Row->GetDesiredSize().Maximum.X);
    EXPECT_EQ(U, Column->GetDesiredSize().Maximum.Y);
}

TEST(BoxLayout, RowPlacesChildrenAlongAndAlignsThemAcross)
{
    // The fixed child is 5 high in a row of 20, leaving 15 spare: none above it at the start, 15 /
    // 2 = 7 in the centre after integer division, and all 15 at the end.
    struct
    {
        int Alignment;
        long FixedChildY;
    } Cases[] = {{HVFAlignStart, 0}, {HVFAlignCenter, 7}, {HVFAlignEnd, 15}};
    for (const auto& C : Cases)
    {
        auto* Row = new RowGlyph(C.Alignment);
        auto* Fixed = new SizedGlyph({10, 5});
        auto* Stretchy = new SizedGlyph({20, 5}, {0, 0}, {U, U});
        Row->Append(Fixed);
        Row->Append(Stretchy);
        LayoutHost Host(Row);
        // The natural widths add up to 30, and the other 70 go to the one child that can grow: 20
        // + 70 = 90.
        Host.LayOut(100, 20);
        EXPECT_EQ(HVFRectangle(0, C.FixedChildY, 10, 5), Fixed->GetBoundingBox());
        // Unbounded across: the whole height.
        EXPECT_EQ(HVFRectangle(10, 0, 90, 20), Stretchy->GetBoundingBox());
    }
}

TEST(BoxLayout, ColumnStacksTopToBottomWithSeparation)
{
    auto* Column = new ColumnGlyph(HVFAlignEnd);
    Column->SetSeparation(4);
    auto* Top = new SizedGlyph({30, 10});
    auto* Middle = new SizedGlyph({20, 10}, {0, 0}, {U, U});
    auto* Bottom = new SizedGlyph({10, 10});
    // Appending, prepending and inserting after are mixed on purpose; the resulting order is Top,
    // Middle, Bottom.
    Column->Append(Middle);
    Column->Prepend(Top);
    Column->InsertAfter(Bottom, Middle);
    LayoutHost Host(Column);
    Host.LayOut(40, 60);
    // Height is 3 * 10 plus two separations of 4; the minimum drops Middle's 10 to 0, giving 28.
    // The smallest maximum width is Bottom's 10, raised to the natural 30.
    EXPECT_EQ(Size({30, 38}, {30, 28}, {30, U}), Column->GetDesiredSize());
    EXPECT_EQ(HVFRectangle(10, 0, 30, 10), Top->GetBoundingBox());
    // The column has 60 - 38 = 22 to spare and Middle takes it, growing from 10 to 32. It starts
    // at 10 + 4, and Bottom follows at 14 + 32 + 4 = 50. End alignment puts the fixed children
    // against the right edge at 40.
    EXPECT_EQ(HVFRectangle(0, 14, 40, 32), Middle->GetBoundingBox());
    EXPECT_EQ(HVFRectangle(30, 50, 10, 10), Bottom->GetBoundingBox());
}

TEST(BoxLayout, ChildIsLaidOutAgainOnlyWhenItsBoxChanges)
{
    auto* Column = new ColumnGlyph();
    auto* Child = new SizedGlyph({10, 10}, {0, 0}, {U, U});
    Column->Append(Child);
    LayoutHost Host(Column);
    Host.LayOut(40, 60);
    // The same size again must not reach the child, whose counter stays at 1.
    Host.LayOut(40, 60);
    EXPECT_EQ(1, Child->Layouts);
    // Ten more rows make the stretchable child taller, so this time its box does change.
    Host.LayOut(40, 70);
    EXPECT_EQ(2, Child->Layouts);
}

TEST(BoxLayout, ColumnPaintsOnlyChildrenInTheClipAndPassesTheFocusPath)
{
    // Needed before the canvas is created, since its constructor selects the system font metric.
    HVFRefreshMetrics();
    auto* Column = new ColumnGlyph();
    SizedGlyph* Children[5];
    // A reference to the array element, so that the assignment fills Children itself.
    for (SizedGlyph*& Child : Children)
    {
        Child = new SizedGlyph({20, 10});
        Column->Append(Child);
    }
    Column->SetFocusChild(Children[2]);
    LayoutHost Host(Column);
    Host.LayOut(20, 50);

    MemoryCanvas Target(20, 50, HVRColor::White);
    // The clip covers rows 15 to 34. Children are 10 rows high, so 1 (10 to 19) and 3 (30 to 39)
    // are cut but still drawn, while 0 and 4 lie wholly outside.
    HVFCanvas Canvas(Target.Get(), CreateRectRgn(0, 15, 20, 35), true);
    Column->Paint(Canvas);
    const int ExpectedDraws[5] = {0, 1, 1, 1, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(ExpectedDraws[k], Children[k]->Draws) << k;
    EXPECT_FALSE(Children[1]->DrawnOnFocusPath);
    EXPECT_TRUE(Children[2]->DrawnOnFocusPath);
    // The flag is turned off for children beside the focus path, so the column has to put it back
    // before returning.
    EXPECT_TRUE(Canvas.IsOnFocusPath());
}

} // namespace
