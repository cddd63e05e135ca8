/*
 * Holds the drag service in one unowned pointer shared by the whole program, null until an
 * install; each install swaps it.
 */
#include "lib/gui/HVF_WindowDragService.h"

namespace {

HVFWindowDragService* InstalledService = nullptr;

} // namespace

HVFWindowDragService::~HVFWindowDragService() = default;

HVFWindowDragService* HVFInstallWindowDragService(HVFWindowDragService* Service)
{
    HVFWindowDragService* Previous = InstalledService;
    InstalledService = Service;
    return Previous;
}

HVFWindowDragService* HVFGetWindowDragService()
{
    return InstalledService;
}
