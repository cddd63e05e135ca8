// The wheel message number by operating system version.
#include "lib/gui/HVF_MouseWheel.h"

#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

namespace {

// The braces zero the record, so a field that is not set below, such as the minor version, reads
// as 0. The size field is filled in because Win32 expects it in this structure.
OSVERSIONINFOA Version(DWORD Platform, DWORD Major)
{
    OSVERSIONINFOA V = {};
    V.dwOSVersionInfoSize = sizeof(V);
    V.dwPlatformId = Platform;
    V.dwMajorVersion = Major;
    return V;
}

TEST(HVFMouseWheel, ModernSystemsAndUnknownVersionsUseWmMouseWheel)
{
    // Major version 4 is used on both platforms with opposite answers: modern here on NT, old for
    // the Windows 95 record in the next test. The number alone does not decide; the platform id
    // has to be looked at first.
    const OSVERSIONINFOA NT4 = Version(VER_PLATFORM_WIN32_NT, 4);
    const OSVERSIONINFOA NT10 = Version(VER_PLATFORM_WIN32_NT, 10);
    const OSVERSIONINFOA Millennium5 = Version(VER_PLATFORM_WIN32_WINDOWS, 5);
    EXPECT_EQ(HVFChooseMouseWheelMessageID(&NT4), 522u);
    EXPECT_EQ(HVFChooseMouseWheelMessageID(&NT10), 522u);
    EXPECT_EQ(HVFChooseMouseWheelMessageID(&Millennium5), 522u);
    EXPECT_EQ(HVFChooseMouseWheelMessageID(nullptr), 522u);
}

TEST(HVFMouseWheel, OlderSystemsUseTheRegisteredMessage)
{
    const OSVERSIONINFOA Windows95 = Version(VER_PLATFORM_WIN32_WINDOWS, 4);
    const OSVERSIONINFOA NT3 = Version(VER_PLATFORM_WIN32_NT, 3);
    // Windows returns the same number for the same message name throughout a session, so
    // registering it here yields the value the library should get.
    const unsigned Registered = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    EXPECT_EQ(HVFChooseMouseWheelMessageID(&Windows95), Registered);
    EXPECT_EQ(HVFChooseMouseWheelMessageID(&Windows95), Registered);
    EXPECT_EQ(HVFChooseMouseWheelMessageID(&NT3), Registered);
}

TEST(HVFMouseWheel, ThisSystemUsesWmMouseWheelOnEveryCall)
{
    EXPECT_EQ(HVFGetMouseWheelMessageID(), static_cast<unsigned>(WM_MOUSEWHEEL));
    EXPECT_EQ(HVFGetMouseWheelMessageID(), static_cast<unsigned>(WM_MOUSEWHEEL));
}

} // namespace
