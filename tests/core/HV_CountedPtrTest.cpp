/*
 * Checks shared and transferring ownership with objects that count themselves: each Base raises
 * the caller's Live on construction and lowers it on destruction, so Live shows when a pointer
 * really deletes.
 */
#include "lib/core/HV_AutoPtr.h"
#include "lib/core/HV_CountedPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

struct Base
{
    explicit Base(int& aLive) : Live(aLive) { ++Live; }
    virtual ~Base() { --Live; }
    int& Live;
};

struct Derived : Base
{
    using Base::Base;
};

} // namespace

TEST(HV_CountedPtr, TheLastHolderDeletes)
{
    int Live = 0;
    HV_CountedPtr<const Base> Shared;
    EXPECT_TRUE(Shared.IsNull());
    EXPECT_EQ(Shared.GetNumReferences(), 0);
    {
        HV_CountedPtr<Derived> First(new Derived(Live));
        Shared = First;   // to a const base
        EXPECT_EQ(First.GetNumReferences(), 2);
        EXPECT_TRUE(Shared == First);
        HV_CountedPtr<const Base> Third(Shared);
        // Assigning a holder to itself must neither drop nor add a reference: First, Shared and
        // Third still make 3.
        Third = Third;
        EXPECT_EQ(Shared.GetNumReferences(), 3);
    }
    EXPECT_EQ(Live, 1);
    EXPECT_EQ(Shared.GetNumReferences(), 1);
    HV_CountedPtr<const Base> Moved(std::move(Shared));
    EXPECT_TRUE(Shared.IsNull());
    // Live climbs to 2 while both objects exist and falls back to 1 once the old one is deleted.
    Moved = HV_CountedPtr<const Base>(new Base(Live));   // releases the first object
    EXPECT_EQ(Live, 1);
    Moved = HV_CountedPtr<const Base>();
    EXPECT_EQ(Live, 0);
}

TEST(HVAutoPtr, CopyingTransfersOwnership)
{
    int Live = 0;
    HVAutoPtr<Derived> A(new Derived(Live));
    Derived* Object = A.Get();
    HVAutoPtr<Base> B(A);
    EXPECT_TRUE(A.IsNull());
    EXPECT_EQ(B.Get(), Object);
    HVAutoPtr<Base> C;
    C = B;
    EXPECT_TRUE(B.IsNull());
    C = C;
    EXPECT_EQ(C.Get(), Object);
    C.Reset(new Base(Live));
    EXPECT_EQ(Live, 1);
    delete C.Release();
    EXPECT_EQ(Live, 0);
}
