// HVR_DeviceContext: a counted handle on a device context that gives the context back with its last handle:
// DeleteDC for a context the program created, ReleaseDC for a window's context.
#pragma once

#include "lib/gdi/HVR_CountedHandle.h"

#include "lib/core/HV_Win32.h"

class HVR_DeviceContextReference : public HVRCountedBody
{
public:
    HVR_DeviceContextReference(HDC aDC, int aReleaseMode, HWND aWindow);
    ~HVR_DeviceContextReference();

    HDC GetHDC() const { return DC; }

private:
    HDC DC;           // null for an empty handle
    HWND Window;      // the window the context belongs to, for ReleaseDC
    int ReleaseMode;
};

class HVR_DeviceContext
{
public:
    // How the context is given back.
    enum ReleaseModeType
    {
        rmDeleteDC = 0,    // a created context
        rmReleaseDC = 1    // a window's context
    };

    // An empty handle: it holds no context and releases nothing.
    HVR_DeviceContext();
    // Holds the context; the release mode must be one of the above.
    HVR_DeviceContext(HDC aDC, int ReleaseMode, HWND Window);

    HDC GetHDC() const { return Ref->GetHDC(); }

private:
    HVRCountedHandle<HVR_DeviceContextReference> Ref;
};
