#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_StreamSink.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The timing test runs on a clock of its own, so that it ends at once: each call of the function being timed
// moves the clock on by one millisecond.
uint32_t ClockTicks = 0;
long NumCalls = 0;

uint32_t ReadClock()
{
    return ClockTicks;
}

void CheapFunction()
{
    ++ClockTicks;
    ++NumCalls;
}

std::vector<std::string> Lines(const HVString& Text)
{
    std::vector<std::string> Result;
    std::istringstream In(Text.GetChars());
    for (std::string Line; std::getline(In, Line);)
        Result.push_back(Line);
    return Result;
}

} // namespace

TEST(HVTimingTest, WritesItsStatisticsInTheirLayout)
{
    HVString Out;
    HVTextStreamFormatter F{HVCreateStringStreamSink(Out)};
    F.PushState();
    F.PushState();

    const HVTickCountFunction Saved = HVSetTickCountFunction(ReadClock);
    NumCalls = 0;
    HVTimingTest(F, Functor0(&CheapFunction));
    HVSetTickCountFunction(Saved);

    EXPECT_GT(NumCalls, 1);
    // The figures themselves are not checked, only that each line holds a number of its kind.
    const std::string Number = "-?[0-9]+(,[0-9]{3})*(\\.[0-9]+)?( x 10\\^-?[0-9]+)?";
    const std::vector<std::string> Expected = {
        "",
        "",
        "               Timing Test Statistics",
        "",
        "Total number of iterations : [0-9]{1,3}(,[0-9]{3})*",
        "",
        "Total test time : +[0-9]+\\.[0-9]{3} sec\\.",
        "Overhead time   : +[0-9]+\\.[0-9]{3} sec\\.",
        "Work time       : +[0-9]+\\.[0-9]{3} sec\\.",
        "",
        "Time per iteration : +" + Number + " sec\\.",
        "",
        "Frequency : " + Number + " Hz\\.",
        "",
    };
    const std::vector<std::string> Written = Lines(Out);
    ASSERT_EQ(Written.size(), Expected.size()) << Out.GetChars();
    for (size_t i = 0; i < Expected.size(); ++i)
        EXPECT_TRUE(std::regex_match(Written[i], std::regex(Expected[i]))) << "line " << i << ": " << Written[i];
    EXPECT_EQ(Out.GetLastChar(), '\n');
    // The caller's two states were popped; the test's own settings made one new state.
    F.PopState();
    EXPECT_TRUE(F.StateStackEmpty());
}
