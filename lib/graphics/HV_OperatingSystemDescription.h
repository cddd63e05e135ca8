// Which Windows the program runs on, asked of the system once per run: a platform code, which drawing code reads to
// know whether it runs on the Windows 95/98 family, and a one-line description for diagnostics.
#pragma once

#include "lib/core/HV_String.h"

enum HVOperatingSystemPlatform
{
    osWin32s = 0,
    osWindows9x = 1,
    osWindowsNT = 2,
    osOtherPlatform = 3
};

// The platform code (HVOperatingSystemPlatform), worked out on the first query.
int HVGetOperatingSystemPlatform();
// A copy of the description, such as "Windows NT 4.0, build 1381", worked out on the first query.
HVString HVGetOperatingSystemDescription();

// What a version report says: the platform code and the description of the platform identifier, major and minor
// version and build number that GetVersionEx reports. Only the low 16 bits of the build number are shown.
struct HVOperatingSystemDescription
{
    int Platform;
    HVString Description;
};
HVOperatingSystemDescription HVDescribeOperatingSystem(unsigned long PlatformId, unsigned long MajorVersion,
                                                       unsigned long MinorVersion, unsigned long BuildNumber);
