/*
 * Checks functors that hold a plain function, or an object with one of its methods, and are called
 * like a function. A functor without a target is unset, and calling it fails an assertion. The
 * counters changed by the calls show which function ran and on which object.
 */
#include "lib/core/HV_Functor.h"
#include "lib/core/HV_String.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

// A plain function has no object to count in, so the count is global and the test resets it first.
int PlainCalls = 0;
void CountPlainCall()
{
    ++PlainCalls;
}

HVString Join(const HVString& A, int B)
{
    // Gives the right digit for B from 0 to 9 only.
    return A + "/" + HVString(static_cast<char>('0' + B));
}

class Counter
{
public:
    virtual ~Counter() = default;
    void Increment() { ++Count; }
    virtual void Add(int N) { Count += N; }
    int Get() const { return Count; }
    int Count = 0;
};

class Padding
{
public:
    virtual ~Padding() = default;
    long Unused[3] = {};
};

// The callee's method lives in a base that does not start the object, so the object pointer must be adjusted.
class Owner : public Padding, public Counter
{
public:
    // The factor tells this override from Counter::Add: Add(3) gives 30 here, and the increment
    // after it makes 31.
    void Add(int N) override { Count += 10 * N; }
};

} // namespace

TEST(Functor, UnboundByDefault)
{
    const Functor0 Empty;
    EXPECT_FALSE(Empty.IsSet());
    EXPECT_FALSE(static_cast<bool>(Empty));
    EXPECT_EQ(FailedAssertion([&] { Empty(); }), "IsSet()");

    Counter* NoObject = nullptr;
    EXPECT_FALSE(Functor0(NoObject, &Counter::Increment).IsSet());
    void (*NoFunction)() = nullptr;
    EXPECT_FALSE(Functor0(NoFunction).IsSet());
}

TEST(Functor, CallsPlainAndMemberFunctions)
{
    PlainCalls = 0;
    Functor0 Plain(&CountPlainCall);
    ASSERT_TRUE(Plain.IsSet());
    Plain();
    EXPECT_EQ(PlainCalls, 1);

    Counter C;
    Functor0 Member(&C, &Counter::Increment);
    // The copy calls the same object C, so the two calls together count to 2.
    const Functor0 Copy = Member;   // functors are values
    Member();
    Copy();
    EXPECT_EQ(C.Get(), 2);

    const HVFunctor<HVString(const HVString&, int)> WithArguments(&Join);
    EXPECT_EQ(WithArguments("a", 7), "a/7");

    const HVFunctor<int()> ConstMember(&C, &Counter::Get);
    EXPECT_EQ(ConstMember(), 2);
}

TEST(Functor, CallsThroughTheRightBaseAndVirtualFunctions)
{
    Owner O;
    HVFunctor<void(int)> AddToOwner(&O, &Counter::Add);
    AddToOwner(3);   // the override in Owner
    Functor0 IncrementOwner(&O, &Counter::Increment);
    IncrementOwner();
    EXPECT_EQ(O.Get(), 31);
}
