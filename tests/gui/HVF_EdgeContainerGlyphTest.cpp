// The edge container: docking outermost first, docked glyphs at their natural thickness, the client taking what
// is left, and the desired size adding up the docked glyphs.
#include "lib/gui/HVF_EdgeContainerGlyph.h"

#include "tests/gui/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr long U = HVFUnboundedLength;

SizedGlyph* Stretchable(HVFPoint Natural)
{
    return new SizedGlyph(Natural, {0, 0}, {U, U});
}

TEST(EdgeContainerGlyph, TopAndBottomTakeTheirHeightAndTheClientTheRest)
{
    auto* Client = Stretchable({200, 100});
    auto* Top = Stretchable({300, 30});
    auto* Bottom = Stretchable({100, 20});
    auto* Edge = new EdgeContainerGlyph(Client);
    Edge->AddEdgeGlyph(Top, EdgeContainerGlyph::etTop);
    Edge->AddEdgeGlyph(Bottom, EdgeContainerGlyph::etBottom);
    LayoutHost Host(Edge);
    Host.LayOut(400, 300);
    EXPECT_EQ(HVFRectangle(0, 0, 400, 30), Top->GetBoundingBox());
    EXPECT_EQ(HVFRectangle(0, 280, 400, 20), Bottom->GetBoundingBox());
    EXPECT_EQ(HVFRectangle(0, 30, 400, 250), Client->GetBoundingBox());
    EXPECT_EQ(Client, Edge->GetLastChild());
}

TEST(EdgeContainerGlyph, GlyphsDockedEarlierAreOutside)
{
    auto* Client = Stretchable({50, 50});
    auto* Left = Stretchable({40, 10});
    auto* Top = Stretchable({10, 25});
    auto* Right = Stretchable({15, 10});
    auto* Edge = new EdgeContainerGlyph(Client);
    Edge->AddEdgeGlyph(Left, EdgeContainerGlyph::etLeft);
    Edge->AddEdgeGlyph(Top, EdgeContainerGlyph::etTop);
    Edge->AddEdgeGlyph(Right, EdgeContainerGlyph::etRight);
    LayoutHost Host(Edge);
    Host.LayOut(200, 100);
    EXPECT_EQ(HVFRectangle(0, 0, 40, 100), Left->GetBoundingBox());
    EXPECT_EQ(HVFRectangle(40, 0, 160, 25), Top->GetBoundingBox());
    EXPECT_EQ(HVFRectangle(185, 25, 15, 75), Right->GetBoundingBox());
    EXPECT_EQ(HVFRectangle(40, 25, 145, 75), Client->GetBoundingBox());
}

TEST(EdgeContainerGlyph, DockedGlyphsTallerThanTheBoxLeaveNothingForTheRest)
{
    auto* Client = Stretchable({10, 10});
    auto* First = Stretchable({10, 80});
    auto* Second = Stretchable({10, 30});
    auto* Edge = new EdgeContainerGlyph(Client);
    Edge->AddEdgeGlyph(First, EdgeContainerGlyph::etTop);
    Edge->AddEdgeGlyph(Second, EdgeContainerGlyph::etBottom);
    LayoutHost Host(Edge);
    Host.LayOut(50, 60);
    EXPECT_EQ(HVFRectangle(0, 0, 50, 60), First->GetBoundingBox());
    EXPECT_EQ(0, Second->GetBoundingBox().Extent.Y);
    EXPECT_EQ(0, Client->GetBoundingBox().Extent.Y);
}

TEST(EdgeContainerGlyph, DesiredSizeAddsUpAlongTheDockingAxis)
{
    auto* Client = new SizedGlyph({200, 100}, {50, 40}, {U, U});
    auto* Toolbar = new SizedGlyph({300, 28}, {20, 28}, {U, 28});
    auto* Edge = new EdgeContainerGlyph(Client);
    Edge->AddEdgeGlyph(Toolbar, EdgeContainerGlyph::etTop);
    LayoutHost Host(Edge);
    Host.LayOut(400, 300);
    EXPECT_EQ(HVFDesiredSize({300, 128}, {50, 68}, {U, U}), Edge->GetDesiredSize());

    // Several unbounded glyphs on one axis stay unbounded instead of overflowing.
    for (int i = 0; i < 4; ++i)
        Edge->AddEdgeGlyph(Stretchable({10, 10}), EdgeContainerGlyph::etLeft);
    Edge->MarkDesiredSizeInvalid();
    Host.LayOut(400, 300);
    EXPECT_EQ(U, Edge->GetDesiredSize().Maximum.X);
    EXPECT_EQ(340, Edge->GetDesiredSize().Natural.X);
}

} // namespace
