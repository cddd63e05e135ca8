/*
 * Checks how Windows version numbers become a platform code and a readable description. A table
 * feeds made-up versions to HVDescribeOperatingSystem, which takes them as arguments, so old
 * systems can be tested on a current machine. A second test asks about the system it runs on.
 */
#include "lib/graphics/HV_OperatingSystemDescription.h"

#include "lib/core/HV_Win32.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

TEST(OperatingSystemDescription, NamesEveryPlatformAndVersion)
{
    struct Case
    {
        // In the order in which HVDescribeOperatingSystem takes them.
        unsigned long PlatformId, Major, Minor, Build;
        int Platform;
        const char* Description;
    };
    // On Win32s and Windows 9x only the low 16 bits are the build: 0x040003B6 gives 0x03B6 = 950.
    // Versions 5.1 and 10.0 are both described as NT 5.0, so the build tells them apart. An
    // unknown platform gets a fixed text without a build.
    const Case Cases[] = {
        {VER_PLATFORM_WIN32s, 3, 1, 0x12340101, osWin32s, "Win32s, build 257"},
        {VER_PLATFORM_WIN32_WINDOWS, 3, 95, 950, osWindows9x, "Windows 95, build 950"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 0x040003B6, osWindows9x, "Windows 95, build 950"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1998, osWindows9x, "Windows 98, build 1998"},
        {VER_PLATFORM_WIN32_NT, 3, 0, 528, osWindowsNT, "Windows NT 3.0, build 528"},
        {VER_PLATFORM_WIN32_NT, 3, 5, 807, osWindowsNT, "Windows NT 3.5, build 807"},
        {VER_PLATFORM_WIN32_NT, 3, 51, 1057, osWindowsNT, "Windows NT 3.51, build 1057"},
        {VER_PLATFORM_WIN32_NT, 4, 0, 1381, osWindowsNT, "Windows NT 4.0, build 1381"},
        {VER_PLATFORM_WIN32_NT, 5, 1, 2600, osWindowsNT, "Windows NT 5.0, build 2600"},
        {VER_PLATFORM_WIN32_NT, 10, 0, 19045, osWindowsNT, "Windows NT 5.0, build 19045"},
        {7, 1, 0, 1, osOtherPlatform, "Unknown Windows Operating System"},
    };
    for (const Case& C : Cases)
    {
        const HVOperatingSystemDescription D = HVDescribeOperatingSystem(C.PlatformId, C.Major, C.Minor, C.Build);
        EXPECT_EQ(C.Platform, D.Platform) << C.Description;
        EXPECT_EQ(HVString(C.Description), D.Description);
    }
}

TEST(OperatingSystemDescription, TheRunningSystemIsAskedOnce)
{
    const HVString Description = HVGetOperatingSystemDescription();
    EXPECT_NE(HVString("Unknown"), Description);
    EXPECT_EQ(Description, HVGetOperatingSystemDescription());
    // The test machine is of the NT family.
    EXPECT_EQ(osWindowsNT, HVGetOperatingSystemPlatform());
    // Stricter than the check against "Unknown", which the text for an unknown platform would
    // pass.
    EXPECT_TRUE(Description.StartsWith("Windows NT ")) << Description.GetChars();
}

} // namespace
