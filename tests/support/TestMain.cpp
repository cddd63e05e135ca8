// The main of every test program: no message box may ever block a run, so failed assertions throw.
#include "lib/core/HV_Debug.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    HVSetBadAssertMode(3);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
