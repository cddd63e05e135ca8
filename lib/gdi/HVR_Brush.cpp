/*
 * Wraps an HBRUSH in a new counted body and tells it whether to delete the brush: yes for solid
 * and pattern brushes, no for stock objects. Library stock codes are first turned into Windows
 * ids. The body's destructor is the one place here where a brush is deleted.
 */
#include "lib/gdi/HVR_Brush.h"

#include "lib/gdi/HVR_Bitmap.h"

#include "lib/core/HVLOW_WINGDI.h"

HVRBrushReference::~HVRBrushReference()
{
    // A brush still selected into a device context is deleted all the same: whoever selected it puts a stock
    // brush back before the context goes.
    if (Owned)
        HVRReleaseInDestructor([this] { HVLOW_WINGDI::DeleteObject(Brush); });
}

HVRBrush::HVRBrush() : HVRBrush(WHITE_BRUSH)
{
}

HVRBrush::HVRBrush(HVRColor Color)
    : Ref(new HVRBrushReference(HVLOW_WINGDI::CreateSolidBrush(Color.GetCOLORREF()), true))
{
}

HVRBrush::HVRBrush(int WindowsStockObjectId) : Ref(new HVRBrushReference(GetStockBrush(WindowsStockObjectId), false))
{
}

namespace {

int WindowsStockBrush(HVRBrush::StockBrushCode StockBrushCode)
{
    // Indexed by StockBrushCode, so the order must follow the enumerators: sbLightGray is 3 and
    // gives LTGRAY_BRUSH.
    static const int StockObjectIds[HVRBrush::sbNumberOfStockBrushes] = {BLACK_BRUSH, DKGRAY_BRUSH, GRAY_BRUSH,
                                                                        LTGRAY_BRUSH, NULL_BRUSH,   WHITE_BRUSH};
    HVAssert(StockBrushCode >= 0);
    HVAssert(StockBrushCode < HVRBrush::sbNumberOfStockBrushes);
    return StockObjectIds[StockBrushCode];
}

} // namespace

// The int result selects the Windows-id constructor; passing the code itself would call this one
// again.
HVRBrush::HVRBrush(StockBrushCode StockBrushCode) : HVRBrush(WindowsStockBrush(StockBrushCode))
{
}

namespace {

HBITMAP PatternOf(const HVRBitmap& aBitmap)
{
    // Runs inside the initialiser list, so the size is checked before the brush is created.
    HVAssertText(aBitmap.GetSize() == HVRBitmap::PointType(8, 8), "aBitmap.GetSize() == HVRBitmap::PointType (8, 8)");
    return aBitmap.GetHandle();
}

} // namespace

HVRBrush::HVRBrush(const HVRBitmap& aBitmap)
    : Ref(new HVRBrushReference(HVLOW_WINGDI::CreatePatternBrush(PatternOf(aBitmap)), true))
{
}

HBRUSH HVRBrush::GetStockBrush(int WindowsStockObjectId)
{
    HBRUSH hBrush = static_cast<HBRUSH>(HVLOW_WINGDI::GetStockObject(WindowsStockObjectId));
    HVAssert(hBrush);
    return hBrush;
}
