/*
 * Turns the version numbers the system reports into a platform code and a line of text, and keeps
 * the result for the rest of the run. Both public getters go through one cached state, so the
 * system is asked once and they agree. The translation itself reads no state and depends only on
 * its four arguments.
 */
#include "lib/graphics/HV_OperatingSystemDescription.h"

#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_Win32.h"

namespace
{

struct OperatingSystemState
{
    bool Computed = false;
    HVOperatingSystemDescription Answer{osOtherPlatform, "Unknown"};
};

OperatingSystemState& GetState()
{
    // Built on the first call, so a query made during static initialisation elsewhere still finds
    // it constructed.
    static OperatingSystemState State;
    return State;
}

// Asks the system on the first query only.
const HVOperatingSystemDescription& HVComputeOperatingSystemDescription()
{
    OperatingSystemState& State = GetState();
    if (not State.Computed)
    {
        // Set before the work: if a later step throws, further queries return the initial
        // "Unknown" answer instead of asking again.
        State.Computed = true;
        OSVERSIONINFOA Version = {};
        Version.dwOSVersionInfoSize = sizeof Version;
        ::GetVersionExA(&Version);   // cannot fail with a correct size; the table covers every platform identifier
        State.Answer = HVDescribeOperatingSystem(Version.dwPlatformId, Version.dwMajorVersion,
                                                 Version.dwMinorVersion, Version.dwBuildNumber);
    }
    return State.Answer;
}

} // namespace

HVOperatingSystemDescription HVDescribeOperatingSystem(unsigned long PlatformId, unsigned long MajorVersion,
                                                       unsigned long MinorVersion, unsigned long BuildNumber)
{
    // Windows 95 and 98 put the version in the high word: 0x040003B6 becomes 0x03B6, shown as
    // build 950.
    const unsigned long Build = BuildNumber & 0xFFFF;
    HVStringStream Text;
    int Platform;
    switch (PlatformId)
    {
    case VER_PLATFORM_WIN32s:
        Platform = osWin32s;
        Text << "Win32s, build " << Build;
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        Platform = osWindows9x;
        Text << (MajorVersion < 4 or (MajorVersion == 4 and MinorVersion == 0) ? "Windows 95" : "Windows 98")
             << ", build " << Build;
        break;
    case VER_PLATFORM_WIN32_NT:
    {
        Platform = osWindowsNT;
        // Stays for every major version other than 3 and 4.
        const char* Name = "5.0";
        if (MajorVersion == 3)
            Name = MinorVersion == 0 ? "3.0" : MinorVersion == 5 ? "3.5" : "3.51";
        else if (MajorVersion == 4)
            Name = "4.0";
        Text << "Windows NT " << Name << ", build " << Build;
        break;
    }
    default:
        Platform = osOtherPlatform;
        Text << "Unknown Windows Operating System";
    }
    return HVOperatingSystemDescription{Platform, Text};
}

int HVGetOperatingSystemPlatform()
{
    return HVComputeOperatingSystemDescription().Platform;
}

HVString HVGetOperatingSystemDescription()
{
    return HVComputeOperatingSystemDescription().Description;
}
