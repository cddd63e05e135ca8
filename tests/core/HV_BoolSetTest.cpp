/*
 * Checks that single flags and ranges of flags change just the places named, and that an index or
 * range outside the set fails an assertion.
 */
#include "lib/core/HV_BoolSet.h"
#include "tests/core/FailedAssertion.h"

#include <gtest/gtest.h>

TEST(HVBoolSet, GetAndSet)
{
    HVBoolSet Set(5, false);
    EXPECT_EQ(Set.GetLength(), 5);
    Set.SetTrue(0);
    Set.Set(4, true);
    Set.SetTrue(2);
    // Takes back the line before, so place 2 must read false again while its neighbours keep their
    // values.
    Set.SetFalse(2);
    const bool Expected[] = {true, false, false, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Set.Get(i), Expected[i]) << i;
    EXPECT_TRUE(HVBoolSet(3, true).Get(2));
}

TEST(HVBoolSet, Ranges)
{
    HVBoolSet Set(6, false);
    // The arguments are a start and a count: places 1 to 4 become true, then 2 and 3 are cleared,
    // which leaves 1 and 4.
    Set.SetRange(1, 4, true);
    Set.ClearRange(2, 2);
    const bool Expected[] = {false, true, false, false, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Set.Get(i), Expected[i]) << i;
    Set.SetRange(0, 6, true);
    EXPECT_TRUE(Set.Get(0) && Set.Get(5));
}

TEST(HVBoolSet, IndexesAreChecked)
{
    HVBoolSet Empty(0, true);
    EXPECT_EQ(Empty.GetLength(), 0);
    EXPECT_EQ(FailedAssertion([&] { Empty.Get(0); }), "0 <= Index and Index < N");
    EXPECT_EQ(FailedAssertion([] { HVBoolSet(-1, false); }), "InitialSize >= 0");

    HVBoolSet Set(3, false);
    EXPECT_EQ(FailedAssertion([&] { Set.Get(-1); }), "0 <= Index and Index < N");
    EXPECT_EQ(FailedAssertion([&] { Set.SetTrue(3); }), "0 <= Index and Index < N");

    // An empty range at the end is fine and changes nothing; one that runs past the end is not.
    EXPECT_EQ(FailedAssertion([&] { Set.SetRange(3, 0, true); }), "");
    // Place 2 exists, but 2 + 2 = 4 is past the length 3.
    EXPECT_EQ(FailedAssertion([&] { Set.SetRange(2, 2, true); }),
              "0 <= Index and 0 <= Length and LastIndexPlusOne <= N");
    EXPECT_EQ(FailedAssertion([&] { Set.SetRange(1, -1, true); }),
              "0 <= Index and 0 <= Length and LastIndexPlusOne <= N");
    // The refused ranges must not have set the part that did fit, such as place 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Set.Get(i)) << i;
}
