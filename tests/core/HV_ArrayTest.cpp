/*
 * Checks how the array templates bound, grow, shift, copy, iterate and sort their elements.
 * Letters makes an array of one-character strings, and Joined and Elements turn a whole array back
 * into a text or a vector, so one comparison covers both the contents and the order. Refused calls
 * are checked by the text of the condition that failed, so a reworded assertion in the library
 * breaks these tests too.
 */
#include "lib/core/HV_Array.h"
#include "lib/core/HV_Exception.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives one element per character, so "abcx" becomes an array of length 4. Tests can then follow a
// shift of elements as a change in a word.
HVArray<HVString> Letters(const char* Text)
{
    HVArray<HVString> A(static_cast<int>(std::string(Text).size()));
    for (int i = 0; i < A.GetLength(); ++i)
        A[i] = HVString(Text[i]);
    return A;
}

std::string Joined(const HVArray<HVString>& A)
{
    std::string Text;
    for (int i = 0; i < A.GetLength(); ++i)
        Text += A[i].GetChars();
    return Text;
}

template <class T>
std::vector<T> Elements(const HVArray<T>& A)
{
    std::vector<T> V;
    for (int i = 0; i < A.GetLength(); ++i)
        V.push_back(A[i]);
    return V;
}

} // namespace

TEST(HVArray, EveryIndexIsChecked)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVArray<int> A(5);
    // A new int array starts out zeroed; the later growth and resize tests count on the same for
    // added places.
    EXPECT_EQ(Elements(A), std::vector<int>(5, 0));
    // The nearest bad index on either side: one below the first place, and 5, which equals the
    // length.
    for (int Bad : {-1, 5})
        EXPECT_EQ(FailedAssertion([&] { A[Bad] = 1; }), "Index >= 0 and Index < N") << Bad;
    try
    {
        A[5];
        FAIL();
    }
    catch (const HVException& E)
    {
        // The title goes on with a line number, so just its beginning is compared.
        EXPECT_TRUE(E.GetTitle().StartsWith("Assertion failed: Index >= 0 and Index < N, file HV_Array, line "));
    }
    HVArray<int*> Pointers(2);
    EXPECT_EQ(Pointers[1], nullptr);
    HVArray<HVString> Filled(3, "x");
    EXPECT_EQ(Joined(Filled), "xxx");
}

TEST(HVAutosizeArray, GrowsToIncludeTheIndexWritten)
{
    struct Case
    {
        int Length, Index, Grown;
    };
    // Writing at or past the end grows the array to twice the index plus one: index 7 gives 2 * (7
    // + 1) = 16, and index 0 in an empty array gives 2. Index 4 in a length of 5 already fits, so
    // the length stays 5.
    for (const Case& c : {Case{5, 7, 16}, Case{5, 5, 12}, Case{0, 0, 2}, Case{8, 9, 20}, Case{5, 4, 5}})
    {
        HVAutosizeArray<int> A(c.Length);
        // Skipped for length 0, where this write would itself grow the array before the index
        // under test is used.
        if (c.Length)
            A[0] = 42;
        A[c.Index] = 7;
        EXPECT_EQ(A.GetLength(), c.Grown) << c.Length << " at " << c.Index;
        EXPECT_EQ(A[c.Index], 7);
        if (c.Length)
        {
            EXPECT_EQ(A[0], 42);
        }
        // Growth works upwards only. The index is negative for each length, -6 for 5 and -1 for 0,
        // and still fails the check.
        EXPECT_EQ(FailedAssertion([&] { A[-c.Length - 1] = 0; }), "Index >= 0 and Index < N");
    }
}

TEST(HVArray, InsertAssignsFromTheTopDown)
{
    HVArray<HVString> A = Letters("abcx");
    // The arguments are the place, the number of elements in use and the number to insert. With
    // "abc" in use, b and c move up by two, to places 3 and 4; that takes five places, so x is
    // overwritten and the array grows by one.
    A.Insert(1, 3, 2);
    EXPECT_EQ(Joined(A), "abcbc");   // places 1 and 2 keep b and c

    HVArray<HVString> B = Letters("ab");
    // The top element must move first: b goes to place 2, then a to place 1. The other way round,
    // a would overwrite b before b was moved.
    B.Insert(0, 1);   // over the whole array: grows by one
    EXPECT_EQ(Joined(B), "aab");

    EXPECT_EQ(FailedAssertion([&] { A.Insert(-1, 1); }), "0 <= InsertLocationIndex and 0 <= NumElementsToInsert");
    EXPECT_EQ(FailedAssertion([&] { A.Insert(0, 6, 1); }),
              "InsertLocationIndex <= NumLogicalElementsInArray and NumLogicalElementsInArray <= N");
    EXPECT_EQ(FailedAssertion([&] { A.Insert(3, 2, 1); }),
              "InsertLocationIndex <= NumLogicalElementsInArray and NumLogicalElementsInArray <= N");
}

TEST(HVArray, RemoveAssignsFromTheBottomUp)
{
    HVArray<HVString> A = Letters("abc");
    // Here b moves to place 0, then c to place 1. The length stays 3, so the last place keeps its
    // old c.
    A.Remove(0, 1);
    EXPECT_EQ(Joined(A), "bcc");

    HVArray<HVString> B = Letters("abcde");
    // Two elements leave from place 1 with four in use, so d moves from place 3 to 1. The unused e
    // is not shifted.
    B.Remove(1, 4, 2);   // only the first four are in use
    EXPECT_EQ(Joined(B), "adcde");

    EXPECT_EQ(FailedAssertion([&] { B.Remove(0, -1); }), "0 <= RemoveLocationIndex and 0 <= NumElementsToRemove");
    EXPECT_EQ(FailedAssertion([&] { B.Remove(2, 3, 2); }),
              "(RemoveLocationIndex + NumElementsToRemove) <= NumLogicalElementsInArray");
    EXPECT_EQ(FailedAssertion([&] { B.Remove(0, 6, 1); }), "NumLogicalElementsInArray <= N");
}

TEST(HVArray, AppendDoublesAFullArray)
{
    HVArray<int> A(2);
    int Count = 0;
    // Count is the number of places in use, and Append raises it. The third value finds both
    // places full, so the length goes from 2 to 4 and the spare place reads 0.
    A.Append(Count, 1);
    A.Append(Count, 2);
    EXPECT_EQ(A.GetLength(), 2);
    A.Append(Count, 3);
    EXPECT_EQ(A.GetLength(), 4);
    EXPECT_EQ(Count, 3);
    EXPECT_EQ(Elements(A), (std::vector<int>{1, 2, 3, 0}));
}

TEST(HVArray, ResizeKeepsTheCommonPrefix)
{
    HVArray<HVString> A = Letters("abcd");
    A.Resize(6);
    EXPECT_EQ(A.GetLength(), 6);
    // The two added strings are null and add nothing to the joined text.
    EXPECT_EQ(Joined(A), "abcd");
    EXPECT_TRUE(A[5].IsNull());
    A.Resize(2);
    EXPECT_EQ(Joined(A), "ab");
    A.Resize(0);
    EXPECT_EQ(A.GetLength(), 0);
}

TEST(HVArray, CopiesAreIndependent)
{
    HVArray<HVString> A = Letters("abc");
    HVArray<HVString> B(A);
    B[0] = "z";
    HVArray<HVString> C(1);
    // Assignment also takes over the length: C had one element and now has three.
    C = A;
    C[1] = "y";
    A = A;
    EXPECT_EQ(Joined(A), "abc");
    EXPECT_EQ(Joined(B), "zbc");
    EXPECT_EQ(Joined(C), "ayc");
}

TEST(HVArray, IteratorsWalkARange)
{
    HVArray<int> A(5);
    for (int i = 0; i < 5; ++i)
        A[i] = i;
    std::vector<int> Seen;
    // Starts at place 1 and covers three elements; writes through the iterator land in the array
    // itself.
    for (HVIterator<int> It = A.GetIterator(1, 3); It.IsValid(); It.Advance())
    {
        Seen.push_back(*It);
        *It *= 10;
    }
    EXPECT_EQ(Seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Elements(A), (std::vector<int>{0, 10, 20, 30, 4}));

    const HVArray<int>& Const = A;
    // A single argument is the number of elements, counted from the start: a walk from place 2 to
    // the end would count three.
    HVReadOnlyIterator<int> It = Const.GetReadOnlyIterator(2);
    EXPECT_EQ(HVCountElements(It), 2);
    EXPECT_FALSE(It.Advance(2));
    EXPECT_EQ(FailedAssertion([&] { (void)*It; }), "Index < NumElements");

    EXPECT_FALSE(HVArray<int>().GetIterator(0).IsValid());
    EXPECT_EQ(FailedAssertion([&] { A.GetIterator(-1, 2); }), "(StartIndex >= 0) and (NumElements >= 0)");
    // Places 3 to 5 are asked for, and 3 + 3 - 1 = 5 is not below the length 5.
    EXPECT_EQ(FailedAssertion([&] { A.GetIterator(3, 3); }), "(StartIndex + NumElements - 1) < N");
}

TEST(HVArray, SortOrdersTheFirstElements)
{
    struct Case
    {
        int NumElements, Direction;
        std::vector<int> Sorted;
    };
    // A count of -1 sorts the whole array. A positive direction sorts upwards, zero or a negative
    // one downwards. With a count of 3 just 5, 9, 2 are ordered, and 1, 8, 3 stay put.
    const Case Cases[] = {
        {-1, 1, {1, 2, 3, 5, 8, 9}},
        {-1, 0, {9, 8, 5, 3, 2, 1}},
        {-1, -1, {9, 8, 5, 3, 2, 1}},
        {3, 1, {2, 5, 9, 1, 8, 3}},
        {1, 0, {5, 9, 2, 1, 8, 3}},
    };
    for (const Case& c : Cases)
    {
        HVArray<int> A(6);
        int i = 0;
        for (int v : {5, 9, 2, 1, 8, 3})
            A[i++] = v;
        A.Sort(c.NumElements, c.Direction);
        EXPECT_EQ(Elements(A), c.Sorted) << c.NumElements << " " << c.Direction;
    }
}

TEST(HVArray2D, ChecksEachCoordinateAndResizesInPlace)
{
    // The value 10 * i + j spells out its own coordinates, so a misplaced element shows at once.
    HVArray2D<int> A(2, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            A(i, j) = 10 * i + j;
    EXPECT_EQ(FailedAssertion([&] { A(2, 0); }), "i < NI");
    EXPECT_EQ(FailedAssertion([&] { A(0, 3); }), "j < NJ");
    EXPECT_EQ(FailedAssertion([&] { A(-1, 0); }), "i >= 0");
    EXPECT_EQ(FailedAssertion([&] { A(0, -1); }), "j >= 0");

    // Elements keep their coordinates, not their place in memory: 10 is still at (1, 0) although
    // the rows are now shorter. The new row reads 0.
    A.Resize(3, 2);
    EXPECT_EQ(A.GetNI(), 3);
    EXPECT_EQ(A.GetNJ(), 2);
    EXPECT_EQ(A(0, 1), 1);
    EXPECT_EQ(A(1, 0), 10);
    EXPECT_EQ(A(1, 1), 11);
    EXPECT_EQ(A(2, 1), 0);
}
