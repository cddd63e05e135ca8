// The separator: its height from the rule and the spaces, and the rule moving up when the box is squeezed.
#include "lib/gui/HVF_HorizontalSeparatorLineGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

#include "tests/gdi/GdiTestSupport.h"
#include "tests/gui/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const HVRColor Background(10, 20, 30);
const HVRColor Untouched(1, 2, 3);

// The first row, from the top, that is neither background nor untouched: where the rule is drawn.
int RuleRow(HorizontalSeparatorLineGlyph* Separator, LayoutHost& Host, int Height)
{
    Host.LayOut(20, Height);
    MemoryCanvas Target(20, 20, Untouched);
    HVFCanvas Canvas(Target.Get(), nullptr, false);
    Separator->Paint(Canvas);
    for (int Y = 0; Y < Height; ++Y)
        if (Target.Pixel(5, Y) != Background)
            return Y;
    return -1;
}

TEST(HorizontalSeparatorLineGlyph, IsRuleAndSpacesHighAndDrawsTheRuleBelowTheSpace)
{
    HVFRefreshMetrics();
    ASSERT_EQ(2, HVFCanvas::GetRuleThickness(3));
    auto* Separator = new HorizontalSeparatorLineGlyph(3, 4, 6, Background);
    auto* Column = new ColumnGlyph();
    Column->Append(Separator);
    LayoutHost Host(Column);
    Host.LayOut(20, 12);
    EXPECT_EQ(HVFPoint(0, 12), Separator->GetDesiredSize().Natural);
    EXPECT_EQ(HVFRectangle(0, 0, 20, 12), Separator->GetBoundingBox());
    LayoutHost Direct(new HorizontalSeparatorLineGlyph(3, 4, 6, Background));
    auto* Alone = static_cast<HorizontalSeparatorLineGlyph*>(Direct.GetFirstChild());
    EXPECT_EQ(4, RuleRow(Alone, Direct, 12));
    // Squeezed to 3 pixels the rule moves up to stay inside.
    EXPECT_EQ(1, RuleRow(Alone, Direct, 3));
}

} // namespace
