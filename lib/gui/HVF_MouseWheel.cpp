/*
 * Decides the mouse-wheel message number once: the getter asks Windows for its version, leaves the
 * choice to the decision function and keeps the result.
 */
#include "lib/gui/HVF_MouseWheel.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_Exception.h"

namespace {

// Zero means undecided; WM_MOUSEWHEEL is not zero.
unsigned WheelMessageID = 0;

} // namespace

unsigned HVFChooseMouseWheelMessageID(const OSVERSIONINFOA* Version)
{
    if (Version == nullptr)
        return WM_MOUSEWHEEL;
    // NT 3.51 (major version 3) and Windows 95 (4.0, not NT) fail both tests and get the
    // registered message.
    const bool NT4OrLater = Version->dwPlatformId == VER_PLATFORM_WIN32_NT and Version->dwMajorVersion >= 4;
    if (NT4OrLater or Version->dwMajorVersion > 4)
        return WM_MOUSEWHEEL;
    return HVLOW_WINUSER::RegisterWindowMessage("MSWHEEL_ROLLMSG");
}

unsigned HVFGetMouseWheelMessageID()
{
    if (WheelMessageID != 0)
        return WheelMessageID;
    OSVERSIONINFOA Version = {};
    // GetVersionEx requires the structure size to be filled in beforehand.
    Version.dwOSVersionInfoSize = sizeof(Version);
    bool VersionKnown = false;
    try
    {
        VersionKnown = HVLOW_WINBASE::GetVersionEx(&Version) != FALSE;
    }
    catch (const HVException&)
    {
        // The checked wrapper has logged the failure; a system that cannot tell its version has WM_MOUSEWHEEL.
    }
    WheelMessageID = HVFChooseMouseWheelMessageID(VersionKnown ? &Version : nullptr);
    return WheelMessageID;
}
