// The number of the Win32 message that carries mouse-wheel rotation: WM_MOUSEWHEEL, or on systems that predate it
// the message registered as "MSWHEEL_ROLLMSG". The window procedure turns it into wheel messages; drags and
// drop-downs treat it as a cancelling message.
#pragma once

#include "lib/core/HV_Win32.h"

// Decided at the first call from the operating system's version, then the same for the rest of the run.
unsigned HVFGetMouseWheelMessageID();

// The decision itself: WM_MOUSEWHEEL when the version is unknown (Version null), on Windows NT 4 and later, and on
// any system whose major version is above 4; otherwise the registered "MSWHEEL_ROLLMSG" number.
unsigned HVFChooseMouseWheelMessageID(const OSVERSIONINFOA* Version);
