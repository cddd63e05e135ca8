/*
 * Keeps a copy of a device context's clipping region between Save and Restore, with null standing
 * for no clipping.
 */
#include "lib/core/HVLOW_WINGDI_Utils.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HV_Debug.h"

HVLOW_WINGDI_Utils_DeviceContextClippingRegionState::~HVLOW_WINGDI_Utils_DeviceContextClippingRegionState()
{
    // Unchecked: a destructor must not throw.
    if (SavedRegion != nullptr)
        ::DeleteObject(SavedRegion);
}

void HVLOW_WINGDI_Utils_DeviceContextClippingRegionState::Save(HDC aDC)
{
    StateSaved = true;
    // GetClipRgn copies into a region that must already exist, so an empty one is made first.
    if (SavedRegion == nullptr)
        SavedRegion = HVLOW_WINGDI::CreateRectRgn(0, 0, 0, 0);
    if (HVLOW_WINGDI::GetClipRgn(aDC, SavedRegion) == 0)
    {
        HVLOW_WINGDI::DeleteObject(SavedRegion);
        SavedRegion = nullptr;
    }
}

int HVLOW_WINGDI_Utils_DeviceContextClippingRegionState::Restore(HDC aDC)
{
    HVAssert(StateSaved);
    int Result = HVLOW_WINGDI::SelectClipRgn(aDC, SavedRegion);
    if (SavedRegion != nullptr)
    {
        HRGN Region = SavedRegion;
        // Cleared before the delete, which can throw, so that the destructor does not delete it
        // again.
        SavedRegion = nullptr;
        HVLOW_WINGDI::DeleteObject(Region);
    }
    return Result;
}
