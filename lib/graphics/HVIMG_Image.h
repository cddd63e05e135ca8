// HVIMG_Image: the raster image of the whole system (page images, document images, bitmap symbols, the pictures of
// dialogs and glyphs). A counted handle over a body that holds one image of the image kit: a device-independent
// bitmap of 1, 8 or 24 bits per pixel kept as a DIB section. Rows are stored bottom-up (row 0 is the bottom row),
// each padded to a multiple of 4 bytes; 24-bit pixels are blue, green, red; 1- and 8-bit images have a palette,
// which starts as the grey ramp. Copies share the body; the pixels and palette are copied before this class
// changes them. Kit failures are thrown as HVException titled "Error processing bitmap image".
#pragma once

#include "lib/graphics/HVIMG_Kit.h"

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <cstdint>

class HVRBitmap;
class HVIMG_ImageReference;

class HVIMG_Image
{
public:
    // A new image whose pixels the creator fills. Width and height at least 1; 1, 8 or 24 bits per pixel.
    HVIMG_Image(int Width, int Height, int BitsPerPixel);
    HVIMG_Image(const HVIMG_Image& Other);
    HVIMG_Image& operator=(const HVIMG_Image& Other);
    ~HVIMG_Image();

    // True when both share one body; pixels are not compared.
    bool operator==(const HVIMG_Image& Other) const { return Ref == Other.Ref; }
    bool operator!=(const HVIMG_Image& Other) const { return Ref != Other.Ref; }
    // CRC-32 of the body's address, consistent with ==.
    uint32_t Hash() const;

    int GetWidth() const;
    int GetHeight() const;
    HVPoint2DInt32 GetSize() const;
    int GetBitsPerPixel() const;
    // Row Y, counted from the bottom.
    const unsigned char* GetRow(int Y) const;
    // Row Y of a 24-bit image, counted from the bottom, after the body is made unique.
    unsigned char* GetWritableRow(int Y);
    // The DIB section, to select into a memory DC and draw on the image. Drawing this way changes every handle
    // sharing the body: it is meant for images the caller has just created.
    HBITMAP GetBitmapHandle() const;
    // The kit descriptor, for a kit call; the writable form makes the body unique first.
    const HVIMG_KitImage& GetDescriptor() const;
    HVIMG_KitImage& GetWritableDescriptor();
    // When the body is shared, replaces it by a private copy of the pixels and palette.
    void MakeUnique();
    // True when another handle shares the body.
    bool IsShared() const;
    // Sets every byte of the pixels to 0, as in a new image, in this handle's body and every handle sharing it.
    void ClearPixels();

    // Copies the image into the rectangle of the DC, with BitBlt at its natural size and StretchBlt (in the DC's
    // stretch mode) at another; a Width or Height of 0 means the natural size.
    void Draw(HDC DC, int X, int Y, int Width, int Height) const;
    // A device-dependent bitmap compatible with the DC holding a copy of the image.
    HVRBitmap CreateDeviceDependentBitmap(HDC DC) const;

    // Conversions return a new image, or this one's body when nothing has to change; the source stays unchanged.
    // Method 0 picks the nearest pixel and keeps the depth; methods 1 and 2 smooth at 24 bits.
    HVIMG_Image Resize(int Width, int Height, int Method) const;
    // Method 0: a palette of up to 256 colours chosen for the image; 1: the 216-colour cube; 2: the cube with
    // error diffusion; 3: the fixed palette of the Windows static colours and the cube with error diffusion;
    // 4: grey levels. 1-bit images convert as HVIMG_KitConvert1To8 describes, whatever the method.
    HVIMG_Image ConvertTo8Bits(int Method) const;
    HVIMG_Image ConvertTo24Bits() const;
    // A 1-bit image converted to 8 bits; any other image is returned shared.
    HVIMG_Image ConvertFrom1Bit() const;

private:
    friend HVIMG_Image HVIMG_CreateImageFromBitmap(const HVRBitmap& Bitmap, int ResultBitsPerPixel);
    // Adopts a body that a kit operation has just filled.
    explicit HVIMG_Image(HVIMG_ImageReference* Filled);
    void Release();

    HVIMG_ImageReference* Ref;
};

inline uint32_t HVHash(const HVIMG_Image& Image)
{
    return Image.Hash();
}

// A copy of a device-dependent bitmap (which must not be selected into a DC) at 1, 8 or 24 bits per pixel, or at the
// bitmap's own depth (raised to 8 or 24) when ResultBitsPerPixel is 0.
HVIMG_Image HVIMG_CreateImageFromBitmap(const HVRBitmap& Bitmap, int ResultBitsPerPixel);

// Nothing when Code is 0; otherwise throws HVException "Error processing bitmap image" with the code's message.
void HVIMG_ThrowIfKitError(int Code);

// The initialization-stage callback, registered at static initialisation: stage 0 attaches the kit with the
// progress hooks below, stage 12 detaches it.
void HVIMG_OnInitializationStage(unsigned Stage);

// The kit's progress hooks: each long kit operation opens a progress task, steps it and closes it.
void HVIMG_KitProgressBegin(const char* Text, int Total);
void HVIMG_KitProgressStep();
void HVIMG_KitProgressEnd();
