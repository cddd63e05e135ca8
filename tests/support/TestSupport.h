// Helpers shared by the test programs.
#pragma once

#include "lib/core/HV_String.h"

#include <cstdlib>
#include <ostream>

// Lets GoogleTest show HVString values in failure messages.
inline void PrintTo(const HVString& S, std::ostream* Out)
{
    *Out << '"' << S.GetChars() << '"';
}

// Windows need a display: the test command runs the suite under Xvfb. Run without one, window tests are skipped.
#define SKIP_WITHOUT_DISPLAY()                                                                                     \
    do                                                                                                             \
    {                                                                                                              \
        if (std::getenv("DISPLAY") == nullptr)                                                                     \
            GTEST_SKIP() << "no display: window tests run under Xvfb";                                            \
    } while (0)
