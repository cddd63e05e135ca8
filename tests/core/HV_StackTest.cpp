/*
 * Checks a stack that keeps its elements in chunks whose size is a template argument, small here
 * so that a few pushes cross a boundary. The helpers turn the stack, read from the top down by its
 * read-only iterator, and the expected countdown into vectors, so one comparison covers content
 * and order. Popping or reading an empty stack is checked by the text of the assertion that fails.
 */
#include "lib/core/HV_Stack.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <class T, int ChunkSize>
std::vector<T> TopDown(const HVStack<T, ChunkSize>& Stack)
{
    std::vector<T> V;
    for (HVReadOnlyIterator<T> It = Stack.GetReadOnlyIterator(); It.IsValid(); It.Advance())
        V.push_back(*It);
    return V;
}

std::vector<int> Countdown(int From)
{
    std::vector<int> V;
    for (int i = From; i >= 0; --i)
        V.push_back(i);
    return V;
}

} // namespace

TEST(HVStack, PushesAndPopsAcrossChunks)
{
    HVStack<int, 20> Stack;
    for (int i = 0; i <= 20; ++i)   // 21 pushes: the last one opens a second chunk
        Stack.Push(i);
    EXPECT_EQ(Stack.CountElements(), 21);
    EXPECT_EQ(Stack.Top(), 20);
    EXPECT_EQ(TopDown(Stack), Countdown(20));

    std::vector<int> Popped;
    while (!Stack.IsEmpty())
        Popped.push_back(Stack.Pop());
    EXPECT_EQ(Popped, Countdown(20));
    EXPECT_EQ(FailedAssertion([&] { Stack.Pop(); }), "N > 0");
    EXPECT_EQ(FailedAssertion([&] { Stack.Top(); }), "N > 0");

    Stack.Push(7);   // the first chunk is in use again
    EXPECT_EQ(Stack.Top(), 7);
    EXPECT_EQ(TopDown(Stack), (std::vector<int>{7}));
}

TEST(HVStack, ClearCopyAndIterators)
{
    HVStack<HVString, 2> Stack;
    HVIterator<HVString> Empty = Stack.GetIterator();
    EXPECT_FALSE(Empty.IsValid());
    EXPECT_EQ(FailedAssertion([&] { (void)*Empty; }), "IsValid()");
    EXPECT_EQ(FailedAssertion([&] { Empty.Advance(); }), "IsValid()");

    for (const char* Text : {"a", "b", "c", "d", "e"})
        Stack.Push(Text);
    HVStack<HVString, 2> Copy(Stack);
    // Top returns a reference into the stack. Copy was made before this write, so it must still
    // have "e" on top.
    Stack.Top() = "E";
    EXPECT_EQ(TopDown(Copy), (std::vector<HVString>{"e", "d", "c", "b", "a"}));
    HVIterator<HVString> It = Stack.GetIterator();
    *It = "top";
    EXPECT_EQ(Stack.Pop(), "top");

    Stack.Clear();
    EXPECT_TRUE(Stack.IsEmpty());
    EXPECT_EQ(FailedAssertion([&] { Stack.Pop(); }), "N > 0");
    // Three pushes at two elements a chunk cross a boundary, so a cleared stack must be able to
    // grow again.
    Stack.Push("x");
    Stack.Push("y");
    Stack.Push("z");
    EXPECT_EQ(TopDown(Stack), (std::vector<HVString>{"z", "y", "x"}));
    Stack = Copy;
    EXPECT_EQ(Stack.CountElements(), 5);
    EXPECT_EQ(Stack.Pop(), "e");
}
