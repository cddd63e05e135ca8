// HVRBrush: a counted handle on a Win32 brush. Solid and pattern brushes are deleted with their last handle;
// stock brushes belong to Windows and are never deleted.
#pragma once

#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_CountedHandle.h"

#include "lib/core/HV_Win32.h"

class HVRBitmap;

class HVRBrushReference : public HVRCountedBody
{
public:
    HVRBrushReference(HBRUSH aBrush, bool aOwned) : Brush(aBrush), Owned(aOwned) {}
    ~HVRBrushReference();

    HBRUSH GetHandle() const { return Brush; }

private:
    HBRUSH Brush;
    bool Owned;   // created here, so deleted here; false for stock brushes
};

class HVRBrush
{
public:
    // The library's stock brushes, each one of Windows' stock brushes.
    enum StockBrushCode
    {
        sbBlack,       // BLACK_BRUSH
        sbDarkGray,    // DKGRAY_BRUSH
        sbGray,        // GRAY_BRUSH
        sbLightGray,   // LTGRAY_BRUSH
        sbNull,        // NULL_BRUSH: fills nothing
        sbWhite,       // WHITE_BRUSH
        sbNumberOfStockBrushes
    };

    // The stock white brush.
    HVRBrush();
    // A solid brush of the colour.
    explicit HVRBrush(HVRColor Color);
    // One of Windows' stock objects by its id (WHITE_BRUSH ...).
    explicit HVRBrush(int WindowsStockObjectId);
    // One of the library's stock brushes.
    explicit HVRBrush(StockBrushCode StockBrushCode);
    // A pattern brush of an 8 x 8 bitmap. The brush has its own copy of the pattern: the bitmap may go.
    explicit HVRBrush(const HVRBitmap& aBitmap);

    // Handles on the same Win32 brush. Two brushes made separately are different even in the same colour.
    bool operator==(const HVRBrush& Other) const { return GetHandle() == Other.GetHandle(); }
    bool operator!=(const HVRBrush& Other) const { return not(*this == Other); }

    HBRUSH GetHandle() const { return Ref->GetHandle(); }

private:
    static HBRUSH GetStockBrush(int WindowsStockObjectId);

    HVRCountedHandle<HVRBrushReference> Ref;
};
