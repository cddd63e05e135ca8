/*
 * Ties a device context's lifetime to a counted body, whose destructor gives the context back in
 * the way chosen at construction.
 */
#include "lib/gdi/HVR_DeviceContext.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HVLOW_WINUSER.h"

HVR_DeviceContextReference::HVR_DeviceContextReference(HDC aDC, int aReleaseMode, HWND aWindow)
    : DC(aDC), Window(aWindow), ReleaseMode(aReleaseMode)
{
    // Checked here rather than when the context goes, where a failed assertion could not be passed on.
    HVAssert(ReleaseMode == HVR_DeviceContext::rmDeleteDC or ReleaseMode == HVR_DeviceContext::rmReleaseDC);
}

HVR_DeviceContextReference::~HVR_DeviceContextReference()
{
    // An empty handle has nothing to give back, whatever its release mode.
    if (DC == nullptr)
        return;
    if (ReleaseMode == HVR_DeviceContext::rmDeleteDC)
        HVRReleaseInDestructor([this] { HVLOW_WINGDI::DeleteDC(DC); });
    else if (ReleaseMode == HVR_DeviceContext::rmReleaseDC)
        HVRReleaseInDestructor([this] { HVLOW_WINUSER::ReleaseDC(Window, DC); });
}

// Even an empty handle needs a valid release mode, because the body's constructor checks it
// without looking at the context.
HVR_DeviceContext::HVR_DeviceContext() : HVR_DeviceContext(nullptr, rmDeleteDC, nullptr)
{
}

HVR_DeviceContext::HVR_DeviceContext(HDC aDC, int ReleaseMode, HWND Window)
    : Ref(new HVR_DeviceContextReference(aDC, ReleaseMode, Window))
{
}
