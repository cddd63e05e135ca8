/*
 * Checks iterators that are held in handles, where copying a handle clones the iterator behind it
 * together with its position. The sources are the lines of a text, values appended one by one, and
 * a snapshot of what another iterator still yields. Running off the end is a normal result for all
 * of them, but a further step differs: the line iterator just stays exhausted, while the two
 * others fail an assertion.
 */
#include "lib/core/HV_Array.h"
#include "lib/core/HV_Iterator.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The handle comes by value, so the walk moves a clone, and it begins where the handle stands, not
// at the first line.
std::vector<HVString> Collect(HVReadOnlyIterator<HVString> It)
{
    std::vector<HVString> Lines;
    for (; It.IsValid(); It.Advance())
        Lines.push_back(*It);
    return Lines;
}

} // namespace

TEST(HVIterateLines, SplitsAtTheSeparator)
{
    struct Case
    {
        HVString Text;
        char Separator;
        std::vector<HVString> Lines;
    };
    // A text with n separators gives n + 1 lines: the empty text gives one empty line, and
    // "a\nb\n" gives three, the last one empty.
    const Case Cases[] = {
        {"", '\n', {""}},
        {"a\nb\n", '\n', {"a", "b", ""}},
        {"a\r\nb", '\n', {"a", "b"}},
        {"\r", '\n', {""}},
        {"a\r\r\nb", '\n', {"a\r", "b"}},           // only one carriage return is dropped
        {"a\r,b\r", ',', {"a\r", "b\r"}},            // other separators keep them
        {HVString("a\0b\nc", 5), '\n', {HVString("a\0b", 3), "c"}},
    };
    for (const Case& c : Cases)
        EXPECT_EQ(Collect(HVIterateLines(c.Text, c.Separator)), c.Lines) << c.Text.GetChars();
}

TEST(HVIterateLines, AdvanceRestartAndExhaustion)
{
    HVReadOnlyIterator<HVString> It = HVIterateLines("a\nb\nc", '\n');
    // The result tells whether the iterator still stands on an element: two steps from "a" reach
    // "c", and the next one leaves the text.
    EXPECT_TRUE(It.Advance(2));
    EXPECT_EQ(*It, "c");
    EXPECT_FALSE(It.Advance());
    EXPECT_FALSE(It.Advance());   // stays exhausted
    It.Restart();
    EXPECT_EQ(*It, "a");
}

TEST(HVCountElements, CountsACloneAndLeavesTheCallerInPlace)
{
    HVReadOnlyIterator<HVString> It = HVIterateLines("x\ny", '\n');
    EXPECT_EQ(HVCountElements(It), 2);
    EXPECT_EQ(*It, "x");
    It.Advance();
    EXPECT_EQ(HVCountElements(It), 1);
}

TEST(HVIteratorHandle, CopiesCloneAndAssignmentTakesAClone)
{
    HVReadOnlyIterator<HVString> A = HVIterateLines("1\n2\n3", '\n');
    HVReadOnlyIterator<HVString> B(A);
    B.Advance();
    EXPECT_EQ(*A, "1");
    EXPECT_EQ(*B, "2");

    A = B;
    EXPECT_EQ(*A, "2");
    B.Advance();
    EXPECT_EQ(*A, "2");

    // Assignment replaces the held iterator with a clone, so a handle assigned to itself must not
    // lose the one it clones from.
    A = A;
    EXPECT_EQ(*A, "2");
    EXPECT_TRUE(A.IsValid());
}

TEST(HVIteratorHandle, AnEmptyHandleStandsOnNothing)
{
    HVReadOnlyIterator<HVString> Empty;
    EXPECT_FALSE(Empty.IsValid());
    Empty.Restart();
    // Restarting an empty handle is allowed, but moving or reading it fails.
    EXPECT_EQ(FailedAssertion([&] { Empty.Advance(); }), "false");
    EXPECT_EQ(FailedAssertion([&] { (void)*Empty; }), "false");

    HVIterator<int> Writable(nullptr);
    EXPECT_FALSE(Writable.IsValid());
    EXPECT_EQ(HVCountElements(Writable), 0);
}

TEST(HVAccumulatingIteratorReference, YieldsWhatWasAppendedInOrder)
{
    auto* Ref = new HVAccumulatingIteratorReference<HVString>;
    for (const char* Text : {"a", "b", "c"})
        Ref->Append(Text);
    HVIterator<HVString> It(Ref);
    HVIterator<HVString> Copy(It);   // the clone owns a copy of the values
    *It = "A";
    EXPECT_EQ(*Copy, "a");
    EXPECT_EQ(HVCountElements(Copy), 3);
    EXPECT_FALSE(It.Advance(3));
    EXPECT_EQ(FailedAssertion([&] { It.Advance(); }), "Index < N");
    It.Restart();
    EXPECT_EQ(*It, "A");
}

TEST(HVCopyIteratorReference, KeepsWhatTheSourceYieldedWhenMade)
{
    HVArray<int> Source(4);
    for (int i = 0; i < 4; ++i)
        Source[i] = i * 10;
    HVIterator<int> Start = Source.GetIterator(4);
    Start.Advance();   // the copy takes what the source still yields
    HVReadOnlyIterator<int> It(new HVCopyIteratorReference<int>(Start));
    // Changed after the copy was made, so the old 10 must still come out.
    Source[1] = -1;
    std::vector<int> Seen;
    for (; It.IsValid(); It.Advance())
        Seen.push_back(*It);
    EXPECT_EQ(Seen, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(FailedAssertion([&] { It.Advance(); }), "Index < A.GetLength()");
}
