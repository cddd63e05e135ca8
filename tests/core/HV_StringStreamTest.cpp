/*
 * Checks a string that is also an output stream: what is written is appended to its own text,
 * while copies, capacity and format settings behave as stated.
 */
#include "lib/core/HV_StringStream.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(HVStringStream, CollectsWhatIsWrittenIntoItsOwnText)
{
    HVStringStream S;
    S << "x = " << 42 << ", " << true;
    EXPECT_EQ(S, "x = 42, True");

    HVString Copy = S;
    EXPECT_EQ(Copy.GetReference(), S.GetReference());   // copying shares the text
    // The text is shared at this point, so appending must first give S its own.
    S << '!';
    EXPECT_EQ(Copy, "x = 42, True");
    EXPECT_EQ(S, "x = 42, True!");
}

TEST(HVStringStream, AppendingKeepsTheCapacity)
{
    HVStringStream S(1000);
    EXPECT_EQ(S.GetCapacity(), 1000);
    S << "short";
    EXPECT_EQ(S.GetCapacity(), 1000);
}

TEST(HVStringStream, AssigningReplacesTheTextButKeepsTheAttributes)
{
    HVStringStream S;
    S << SetWidth(4) << SetPrecision(3) << 1;
    S = "";
    // Width 4 pads the 2 with three blanks; 3.14 has three digits and already fills four places.
    S << 2 << ' ' << 3.14159;
    EXPECT_EQ(S, "   2 3.14");

    const HVString Start("start:");
    S = Start;
    S << "more";
    EXPECT_EQ(S, "start:more");
    EXPECT_EQ(Start, "start:");
}
