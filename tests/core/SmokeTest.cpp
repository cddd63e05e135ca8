/*
 * Checks that the test program links, runs and reaches Windows.
 */
#include <gtest/gtest.h>
#include <windows.h>
int HVPlaceholder();
TEST(Smoke, Runs) { EXPECT_EQ(HVPlaceholder(), 1); EXPECT_NE(GetModuleHandleA(nullptr), nullptr); }
