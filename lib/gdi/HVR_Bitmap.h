// HVRBitmap: a counted, copy-on-write handle on a Win32 device-dependent bitmap. Bitmaps come from the
// executable's bitmap resources or are created compatible with a device context (the screen when none is given),
// monochrome or filled with a colour. Every operation that changes pixels first makes the body private to its
// handle, so other handles that shared it keep their pixels.
//
// Model DC: the operations that need memory device contexts make them compatible with the model DC given, or
// with the screen when it is null.
#pragma once

#include "lib/gdi/HVR_Brush.h"
#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_CountedHandle.h"

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

// The shared body of bitmap handles: what a kind of bitmap must provide.
class HVRBitmapReference : public HVRCountedBody
{
public:
    // (width, height).
    using PointType = HVPoint2DInt32;

    virtual ~HVRBitmapReference();

    // The bitmap's handle; a body kind without one does not provide it.
    virtual HBITMAP GetHandle() const;
    // A new body holding an independent copy of the pixels.
    virtual HVRBitmapReference* Clone(HDC ModelDC) const = 0;
    virtual PointType GetSize() const = 0;
    virtual bool IsMonochrome() const = 0;
    virtual bool IsColor() const = 0;
    virtual int GetNumPlanes() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    // A memory device context compatible with ModelDC (the screen when null) with the bitmap selected in it (a kept
    // one of the screen, see HVR_MemoryDCCache). It must go back through DeleteSelectionDC, which frees the bitmap.
    virtual HDC SelectIntoDC(HDC ModelDC) const;
    virtual void DeleteSelectionDC(HDC MemoryDC) const = 0;
    // Copies the bitmap into the rectangle of Target with the raster operation. A width or height of 0 means the
    // bitmap's own size; a size other than the bitmap's stretches it.
    virtual void Draw(HDC Target, int X, int Y, int Width, int Height, DWORD RasterOperation) const;
};

// A body that owns an HBITMAP and deletes it with the last handle.
class HVRRegularBitmapReference : public HVRBitmapReference
{
public:
    // A 1 x 1 monochrome bitmap.
    HVRRegularBitmapReference();
    // The executable's bitmap resource of that name; a missing resource is reported.
    explicit HVRRegularBitmapReference(const HVString& ResourceName);
    // Adopts the handle.
    explicit HVRRegularBitmapReference(HBITMAP aBitmap);
    // CreateBitmap of that format; the pixels are undefined.
    HVRRegularBitmapReference(int Width, int Height, int NumPlanes, int BitsPerPixel);
    ~HVRRegularBitmapReference() override;

    HBITMAP GetHandle() const override { return Bitmap; }
    HVRBitmapReference* Clone(HDC ModelDC) const override;
    PointType GetSize() const override;
    bool IsMonochrome() const override;
    bool IsColor() const override;
    int GetNumPlanes() const override;
    int GetBitsPerPixel() const override;
    HDC SelectIntoDC(HDC ModelDC) const override;
    void DeleteSelectionDC(HDC MemoryDC) const override;

private:
    BITMAP GetDescription() const;

    HBITMAP Bitmap;
};

class HVRBitmap
{
public:
    using PointType = HVRBitmapReference::PointType;

    // A new 1 x 1 monochrome bitmap: the empty bitmap.
    HVRBitmap();
    // The executable's bitmap resource of that name; a missing resource is reported as a failed LoadBitmap.
    explicit HVRBitmap(const HVString& ResourceName);
    // Adopts a new body.
    explicit HVRBitmap(HVRBitmapReference* aBody);
    // Adopts the handle: it is deleted with the last handle on it.
    explicit HVRBitmap(HBITMAP aBitmap);

    // The resource of that name when it exists (Found true), else the empty bitmap (Found false). Nothing is
    // reported.
    static HVRBitmap TryLoad(const HVString& ResourceName, bool& Found);

    // New bitmaps whose pixels are undefined.
    static HVRBitmap CreateMonochrome(int Width, int Height);
    static HVRBitmap CreateScreenCompatible(int Width, int Height);
    // Compatible with ModelDC, or with the screen when it is null.
    static HVRBitmap CreateCompatible(HDC ModelDC, int Width, int Height);
    // A screen-compatible bitmap filled with the colour.
    static HVRBitmap CreateFilled(int Width, int Height, HVRColor Color);
    // Source itself when it has that size already; otherwise a new bitmap of that size, compatible with ModelDC,
    // into which the whole source is stretched.
    static HVRBitmap CreateResized(const HVRBitmap& Source, int Width, int Height, HDC ModelDC);

    // Handles on the same body.
    bool operator==(const HVRBitmap& Other) const { return Ref.Get() == Other.Ref.Get(); }
    bool operator!=(const HVRBitmap& Other) const { return not(*this == Other); }

    HBITMAP GetHandle() const { return Ref->GetHandle(); }
    PointType GetSize() const { return Ref->GetSize(); }
    int GetWidth() const { return GetSize().X; }
    int GetBitsPerPixel() const { return Ref->GetBitsPerPixel(); }
    bool IsMonochrome() const { return Ref->IsMonochrome(); }
    const HVRBitmapReference* GetReference() const { return Ref.Get(); }

    // See HVRBitmapReference::Draw.
    void Draw(HDC Target, int X, int Y, int Width, int Height, DWORD RasterOperation) const
    {
        Ref->Draw(Target, X, Y, Width, Height, RasterOperation);
    }

    // Copy-on-write: a shared body is replaced by a private copy.
    void MakeUnique(HDC ModelDC);

    // Copies a rectangle of Source into a rectangle of this bitmap with the raster operation, BitBlt when the two
    // sizes are equal, StretchBlt otherwise. A destination width of -1 means this whole bitmap; a source width of
    // -1 means the destination's size. The brush is the pattern of the operation. The colours govern conversions
    // between monochrome and colour: a monochrome source's 0 bits become TextColor and its 1 bits
    // BackgroundColor; a colour source copied into a monochrome bitmap gives white where it equals
    // BackgroundColor and black elsewhere.
    void BlitFrom(const HVRBitmap& Source, DWORD RasterOperation = SRCCOPY, HVRColor TextColor = HVRColor::Black,
                  HVRColor BackgroundColor = HVRColor::White, const HVRBrush& Brush = HVRBrush(), int DestX = 0,
                  int DestY = 0, int DestWidth = -1, int DestHeight = -1, int SourceX = 0, int SourceY = 0,
                  int SourceWidth = -1, int SourceHeight = -1, HDC ModelDC = nullptr);
    // PatBlt of the brush over a rectangle; a width of -1 means the whole bitmap.
    void PatternBlt(DWORD RasterOperation, const HVRBrush& Brush, int X = 0, int Y = 0, int Width = -1,
                    int Height = -1, HDC ModelDC = nullptr);

    // A new monochrome bitmap of this size: white where this bitmap has exactly the colour, black elsewhere.
    HVRBitmap CreateMask(HVRColor Color, HDC ModelDC = nullptr) const;
    // Pixels of OldColor become NewColor; all others stay.
    void ReplaceColor(HVRColor OldColor, HVRColor NewColor, HDC ModelDC = nullptr);

private:
    HVRCountedHandle<HVRBitmapReference> Ref;
};

// Reads the bitmap's pixels top-down, 32 bits each, into Pixels (Width x Height of them); false when not every row
// could be read.
bool HVRRead32BitPixels(HBITMAP Bitmap, int Width, int Height, void* Pixels);
