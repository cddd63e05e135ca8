/*
 * Checks that copies of a device context object share one HDC and that the last of them gives it
 * up in the way its release mode says, by deletion or by release. The raw handle is asked
 * afterwards whether it is still alive.
 */
#include "lib/gdi/HVR_DeviceContext.h"

#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(HVRDeviceContextTest, CreatedContextIsDeletedOnceWithTheLastHandle)
{
    const HDC DC = CreateCompatibleDC(nullptr);
    std::optional<HVR_DeviceContext> First(HVR_DeviceContext(DC, HVR_DeviceContext::rmDeleteDC, nullptr));
    std::optional<HVR_DeviceContext> Copy(*First);
    HVR_DeviceContext Assigned;
    Assigned = *Copy;
    EXPECT_EQ(Assigned.GetHDC(), DC);
    First.reset();
    Copy.reset();
    EXPECT_EQ(GetObjectType(DC), static_cast<DWORD>(OBJ_MEMDC));
    // Assigning an empty context drops the last handle, which deletes the DC.
    Assigned = HVR_DeviceContext();
    EXPECT_EQ(GetObjectType(DC), 0u);
    EXPECT_EQ(Assigned.GetHDC(), nullptr);
}

TEST(HVRDeviceContextTest, WindowContextIsReleased)
{
    // The screen's context: its release fails when it was not got.
    const HDC Screen = GetDC(nullptr);
    {
        const HVR_DeviceContext Held(Screen, HVR_DeviceContext::rmReleaseDC, nullptr);
        EXPECT_EQ(Held.GetHDC(), Screen);
    }
    EXPECT_EQ(ReleaseDC(nullptr, Screen), 0);
}

TEST(HVRDeviceContextTest, UnknownReleaseModeIsRefused)
{
    // 2 is neither of the two modes.
    EXPECT_EQ(FailedAssertion([] { HVR_DeviceContext(nullptr, 2, nullptr); }),
              "ReleaseMode == HVR_DeviceContext::rmDeleteDC or ReleaseMode == HVR_DeviceContext::rmReleaseDC");
}

} // namespace
