#include "lib/gdi/HVR_MemoryDCCache.h"

#include "lib/core/HVLOW_WINGDI.h"

#include <algorithm>
#include <vector>

namespace {

// Enough for the contexts that one drawing step holds at once (a blit holds two).
constexpr size_t MostKept = 4;

struct KeptDC
{
    HDC DC;
    HGDIOBJ FirstBitmap;   // the bitmap a new context comes with, selected back when the context is given back
    bool InUse;
};

// Each thread its own contexts: the page encoder draws on threads of its own.
class Cache
{
public:
    Cache() = default;
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;
    ~Cache()
    {
        for (const KeptDC& Kept : Contexts)
            ::DeleteDC(Kept.DC);
    }

    HDC Take()
    {
        for (KeptDC& Kept : Contexts)
            if (not Kept.InUse)
            {
                Kept.InUse = true;
                return Kept.DC;
            }
        const HDC DC = HVLOW_WINGDI::CreateCompatibleDC(nullptr);
        if (Contexts.size() < MostKept)
            Contexts.push_back(KeptDC{DC, ::GetCurrentObject(DC, OBJ_BITMAP), true});
        return DC;
    }

    // False for a context that is not kept here.
    bool GiveBack(HDC DC)
    {
        const auto Found = std::find_if(Contexts.begin(), Contexts.end(),
                                        [DC](const KeptDC& Kept) { return Kept.DC == DC; });
        if (Found == Contexts.end())
            return false;
        ::SelectObject(DC, Found->FirstBitmap);
        ::SelectObject(DC, ::GetStockObject(WHITE_BRUSH));
        ::SetTextColor(DC, RGB(0, 0, 0));
        ::SetBkColor(DC, RGB(255, 255, 255));
        Found->InUse = false;
        return true;
    }

private:
    std::vector<KeptDC> Contexts;
};

Cache& ThreadCache()
{
    thread_local Cache Contexts;
    return Contexts;
}

bool DrawsOnScreen(HDC ModelDC)
{
    return ModelDC == nullptr or ::GetDeviceCaps(ModelDC, TECHNOLOGY) == DT_RASDISPLAY;
}

} // namespace

HDC HVRTakeMemoryDC(HDC ModelDC)
{
    if (DrawsOnScreen(ModelDC))
        return ThreadCache().Take();
    return HVLOW_WINGDI::CreateCompatibleDC(ModelDC);
}

void HVRGiveBackMemoryDC(HDC DC)
{
    if (not ThreadCache().GiveBack(DC))
        HVLOW_WINGDI::DeleteDC(DC);
}
