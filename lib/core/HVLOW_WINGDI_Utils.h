// Saving and restoring the clipping region of a device context around drawing that changes it: the printing
// module keeps one per page, and drawing code keeps a stack of them for nested clipping.
#pragma once

#include "lib/core/HV_Win32.h"

class HVLOW_WINGDI_Utils_DeviceContextClippingRegionState
{
public:
    HVLOW_WINGDI_Utils_DeviceContextClippingRegionState() = default;
    HVLOW_WINGDI_Utils_DeviceContextClippingRegionState(const HVLOW_WINGDI_Utils_DeviceContextClippingRegionState&) =
        delete;
    HVLOW_WINGDI_Utils_DeviceContextClippingRegionState& operator=(
        const HVLOW_WINGDI_Utils_DeviceContextClippingRegionState&) = delete;
    ~HVLOW_WINGDI_Utils_DeviceContextClippingRegionState();

    // Copies the context's clipping region; a context without one is remembered as unclipped.
    void Save(HDC aDC);
    // Selects the saved region back into the context (none removes clipping) and gives the copy up. Asserts that
    // a state was saved. Returns the region type that SelectClipRgn reports.
    int Restore(HDC aDC);

private:
    bool StateSaved = false;
    HRGN SavedRegion = nullptr;   // owned; null when the context had no clipping region
};
