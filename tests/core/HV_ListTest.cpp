/*
 * Checks a singly linked list that keeps a head and a tail, and the queue with its first-in,
 * first-out order. Most checks build a short list, change it and compare its elements, read
 * through an iterator, with the expected sequence. The ends are checked apart from the sequence,
 * because a wrong tail does not show when the links are followed from the head. Calls that need an
 * element that is not there must fail an assertion, and the text of the condition tells which rule
 * was broken.
 */
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_Queue.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

template <class T>
std::vector<T> Elements(const HVList<T>& List)
{
    std::vector<T> V;
    for (HVReadOnlyIterator<T> It = List.GetReadOnlyIterator(); It.IsValid(); It.Advance())
        V.push_back(*It);
    return V;
}

// Appends in the order given, so the first value becomes the head and the last one the tail.
HVList<int> ListOf(std::initializer_list<int> Values)
{
    HVList<int> List;
    for (int v : Values)
        List.Append(v);
    return List;
}

} // namespace

TEST(HVList, AppendPrependAndTheEnds)
{
    HVList<int> List;
    EXPECT_TRUE(List.IsEmpty());
    EXPECT_EQ(FailedAssertion([&] { List.GetFirst(); }), "Head != NULL");
    EXPECT_EQ(FailedAssertion([&] { List.GetLast(); }), "Tail != NULL");
    List.Prepend(2);   // the first link is head and tail
    EXPECT_EQ(List.GetLast(), 2);
    EXPECT_FALSE(List.ContainsTwoOrMoreElements());
    EXPECT_EQ(List.Append(3)->Data, 3);
    List.Prepend(1);
    EXPECT_EQ(Elements(List), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(List.GetFirst(), 1);
    EXPECT_EQ(List.GetLast(), 3);
    EXPECT_EQ(List.CountElements(), 3);
    EXPECT_TRUE(List.ContainsTwoOrMoreElements());
}

TEST(HVList, RemovalKeepsHeadAndTailRight)
{
    HVList<int> List = ListOf({1, 2, 3, 2});
    List.Remove(2);   // the first equal one
    EXPECT_EQ(Elements(List), (std::vector<int>{1, 3, 2}));
    List.Remove(2);   // the tail: its predecessor becomes the tail
    EXPECT_EQ(List.GetLast(), 3);
    List.Append(4);
    EXPECT_EQ(Elements(List), (std::vector<int>{1, 3, 4}));
    // A missing element and an empty list fail on different conditions: here the search ran
    // through the links, while below there is no head to start from.
    EXPECT_EQ(FailedAssertion([&] { List.Remove(9); }), "LinkToDelete != NULL");

    List.RemoveFirst();
    List.RemoveFirst();
    List.RemoveFirst();
    EXPECT_TRUE(List.IsEmpty());
    EXPECT_EQ(FailedAssertion([&] { List.RemoveFirst(); }), "Head != NULL");
    EXPECT_EQ(FailedAssertion([&] { List.Remove(1); }), "Head != NULL");
    List.Append(5);   // the tail was cleared with the last link
    EXPECT_EQ(List.GetFirst(), 5);
    EXPECT_EQ(List.GetLast(), 5);
}

TEST(HVList, NeighboursPositionsAndSearch)
{
    HVList<int> List = ListOf({10, 20, 30, 20});
    EXPECT_EQ(List.GetNext(10), 20);
    // A search by value stops at the first equal element, so the 20 at index 1 counts, with 30
    // after it and 10 before it, and not the 20 at the end.
    EXPECT_EQ(List.GetNext(20), 30);
    EXPECT_EQ(List.GetPrevious(30), 20);
    EXPECT_EQ(List.GetPrevious(20), 10);
    EXPECT_EQ(FailedAssertion([&] { List.GetNext(99); }), "ThisLink != NULL");
    // The element is found here but is the last one, unlike 99 above, which is not in the list at
    // all.
    EXPECT_EQ(FailedAssertion([&] { ListOf({1}).GetNext(1); }), "NextLink != NULL");
    // GetPrevious tells three failures apart: the first element has no predecessor, 99 is not
    // found, and an empty list has nothing to search.
    EXPECT_EQ(FailedAssertion([&] { List.GetPrevious(10); }), "not (Head->Data == ExistingElement)");
    EXPECT_EQ(FailedAssertion([&] { List.GetPrevious(99); }), "CurrentLink != NULL");
    EXPECT_EQ(FailedAssertion([&] { HVList<int>().GetPrevious(1); }), "Head != NULL");

    EXPECT_EQ(List.GetIndexOf(20), 1);
    EXPECT_EQ(List.GetElement(3), 20);
    EXPECT_NE(FailedAssertion([&] { List.GetIndexOf(99); }), "");
    EXPECT_NE(FailedAssertion([&] { List.GetElement(4); }), "");
    EXPECT_TRUE(List.Contains(30));
    EXPECT_FALSE(List.Contains(99));
    HVList<int>::Link* Second = List.FindLink(20);
    // The second argument is the link where the search starts. Starting behind the first 20, it
    // finds the one at index 3, which has no successor.
    EXPECT_EQ(List.FindLink(20, Second->Next)->Next, nullptr);   // the last 20
}

TEST(HVList, IteratorsFollowTheLinks)
{
    HVList<int> List;
    // Made while the list is empty, the iterator stands on nothing, and unlike an exhausted line
    // iterator it may not be advanced.
    HVIterator<int> It = List.GetIterator();
    EXPECT_FALSE(It.IsValid());
    EXPECT_EQ(FailedAssertion([&] { (void)*It; }), "IsValid()");
    EXPECT_EQ(FailedAssertion([&] { It.Advance(); }), "IsValid()");

    List.Prepend(2);
    List.Prepend(1);
    It.Restart();   // a restart reads the head again
    EXPECT_EQ(*It, 1);
    *It = 7;
    EXPECT_EQ(List.GetFirst(), 7);
    // Two steps from the first of two links end behind the last one, which is a normal end. Three
    // steps fail, because the third would start from there.
    EXPECT_FALSE(It.Advance(2));
    It.Restart();
    EXPECT_EQ(FailedAssertion([&] { It.Advance(3); }), "IsValid()");
}

TEST(HVList, CopiesAreIndependent)
{
    HVList<HVString> A;
    A.Append("x");
    A.Append("y");
    HVList<HVString> B(A);
    B.Append("z");
    // GetFirst gives a reference into the list, so this writes to B's own link and must not reach
    // A.
    B.GetFirst() = "w";
    HVList<HVString> C;
    C.Append("old");
    // The element that C held before is dropped, not kept in front of the copied ones.
    C = A;
    A = A;
    EXPECT_EQ(Elements(A), (std::vector<HVString>{"x", "y"}));
    EXPECT_EQ(Elements(B), (std::vector<HVString>{"w", "y", "z"}));
    EXPECT_EQ(Elements(C), (std::vector<HVString>{"x", "y"}));
    HVList<HVString> D(std::move(C));
    EXPECT_EQ(Elements(D), (std::vector<HVString>{"x", "y"}));
    A.Clear();
    EXPECT_TRUE(A.IsEmpty());
    EXPECT_EQ(A.CountElements(), 0);
}

TEST(HVList, SortOrdersByTheElementsAndFixesTheTail)
{
    const std::initializer_list<int> Values = {5, 3, 9, 1, 7, 3, 8};
    HVList<int> Up = ListOf(Values);
    Up.Sort();
    EXPECT_EQ(Elements(Up), (std::vector<int>{1, 3, 3, 5, 7, 8, 9}));
    // Append links behind the tail, which the sort must have moved from 8, the last value given,
    // to 9, the largest.
    Up.Append(0);
    EXPECT_EQ(Up.GetLast(), 0);

    HVList<int> Down = ListOf(Values);
    // With true the order is descending.
    Down.Sort(true);
    EXPECT_EQ(Elements(Down), (std::vector<int>{9, 8, 7, 5, 3, 3, 1}));

    HVList<int> Empty;
    Empty.Sort();
    EXPECT_TRUE(Empty.IsEmpty());
    HVList<int> One = ListOf({4});
    One.Sort();
    EXPECT_EQ(One.GetLast(), 4);
}

TEST(HVList, SortReversesTheOrderOfEqualElements)
{
    using Tagged = std::pair<int, char>;   // sorted by the number only
    // Only the number is compared, so the letters show what happens to elements that compare
    // equal.
    auto ByNumber = [](const Tagged& A, const Tagged& B) { return A.first < B.first; };
    HVList<Tagged> List;
    for (Tagged t : {Tagged{2, 'a'}, Tagged{1, 'b'}, Tagged{2, 'c'}, Tagged{1, 'd'}, Tagged{2, 'e'}})
        List.Append(t);
    List.Sort(ByNumber);
    // The elements numbered 2 went in as a, c, e and come out as e, c, a. Code that needs a fixed
    // order among equals has to settle it in the comparison.
    EXPECT_EQ(Elements(List), (std::vector<Tagged>{{1, 'd'}, {1, 'b'}, {2, 'e'}, {2, 'c'}, {2, 'a'}}));
    List.Sort(ByNumber);   // sorting again reverses the ties again
    EXPECT_EQ(Elements(List), (std::vector<Tagged>{{1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}, {2, 'e'}}));
}

TEST(HVQueue, FirstInFirstOut)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVQueue<HVString> Queue;
    EXPECT_TRUE(Queue.IsEmpty());
    Queue.Enqueue("a");
    Queue.Enqueue("b");
    EXPECT_EQ(Queue.Dequeue(), "a");
    Queue.Enqueue("c");
    EXPECT_EQ(Queue.CountElements(), 2);
    EXPECT_EQ(Queue.Dequeue(), "b");
    EXPECT_EQ(Queue.Dequeue(), "c");
    try
    {
        // Caught here and not through FailedAssertion, so that the title of the exception can be
        // checked.
        Queue.Dequeue();
        FAIL();
    }
    catch (const HVException& E)
    {
        // Only the beginning is compared, as the line number that follows changes whenever the
        // header is edited.
        EXPECT_TRUE(E.GetTitle().StartsWith("Assertion failed: Head != NULL, file HV_List, line "));
    }
    // The queue is still usable after the failed Dequeue.
    Queue.Enqueue("d");
    Queue.Clear();
    EXPECT_TRUE(Queue.IsEmpty());
}
