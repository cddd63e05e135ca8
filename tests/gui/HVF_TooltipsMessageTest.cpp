/*
 * Checks that a tooltip message starts from the library's metrics and that Reset brings it back to
 * that state after text, delay, position, font and the handled mark were set.
 */
#include "lib/gui/HVF_TooltipsMessage.h"

#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_MessageRouter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TooltipsMessageTest, StartsWithTheStandardsAndResetForgetsTheAnswer)
{
    // The metrics are refreshed before the message is built, since its delay and font are compared
    // with them.
    HVFRefreshMetrics();
    HVFTooltipsMessage Message;
    EXPECT_EQ(&Message.GetDefaultRouter(), static_cast<HVFMessageRouter*>(&HVFGetMouseMessageRouter()));
    EXPECT_TRUE(Message.GetText().IsNull());
    EXPECT_EQ(Message.GetDelay(), HVFGetTimeMetric(tmTooltipDelay));
    EXPECT_FALSE(Message.HasPosition());
    EXPECT_FALSE(Message.HasFont());
    EXPECT_EQ(Message.GetFont(), HVFGetFontMetric(fmTooltip));

    Message.SetText("Whole text");
    Message.SetDelay(100);
    Message.SetPosition(HVFPoint(3, 4));
    Message.SetFont(HVFGetFontMetric(fmLabel));
    // Marked handled as well, so that Reset has to clear the mark along with the answer.
    Message.SetHandled();
    EXPECT_EQ(Message.GetPosition(), HVFPoint(3, 4));
    EXPECT_EQ(Message.GetFont(), HVFGetFontMetric(fmLabel));

    Message.Reset();
    EXPECT_FALSE(Message.IsHandled());
    EXPECT_TRUE(Message.GetText().IsNull());
    EXPECT_EQ(Message.GetDelay(), HVFGetTimeMetric(tmTooltipDelay));
    EXPECT_FALSE(Message.HasPosition());
    EXPECT_FALSE(Message.HasFont());
}

} // namespace
