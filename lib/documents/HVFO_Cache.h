// HVFO_Cache: the images of one renderer or export and its layouts. Each image file is read and identified once,
// decoded once, and resized once per requested size; a file that cannot be used becomes the error image once
// instead of failing every time. Laying out needs only natural sizes, so it decodes nothing; drawing decodes.
#pragma once

#include "lib/core/HV_Map.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_URI.h"
#include "lib/graphics/HVIMG_Image.h"

#include <cstdint>

// An image at a size: (0, 0) is the natural size.
struct HVFO_Cache_ImageKeyType
{
    HVAbsoluteURI URI;
    HVPoint2DInt32 Size;

    // Equal URIs are those whose unescaped texts are equal.
    bool operator==(const HVFO_Cache_ImageKeyType& Other) const { return URI == Other.URI and Size == Other.Size; }
};
uint32_t HVHash(const HVFO_Cache_ImageKeyType& Key);

struct HVFO_Cache_ImageValueType
{
    // Until decoded, a placeholder of 2 x 2 pixels.
    HVIMG_Image Img = HVIMG_Image(2, 2, 24);
    HVPoint2DInt32 Size;
    // Img is the error image: the file was not readable, not identified or not decodable.
    bool ErrorLoadingImage = false;
    bool ImageDecoded = false;
    // The file's bytes between identification and decoding.
    HVString RawImageData;
};

class HVFO_Cache
{
public:
    HVFO_Cache() : Images(251) {}
    HVFO_Cache(const HVFO_Cache&) = delete;
    HVFO_Cache& operator=(const HVFO_Cache&) = delete;

    // The image's natural size in pixels and whether it is unusable (its size is then the error image's).
    void GetImageInfo(const HVAbsoluteURI& URI, HVPoint2DInt32& Size, bool& ErrorLoadingImage);
    // The image at its natural size for (0, 0), else resized to ImageSize; the error image when the file cannot be
    // used. Nothing is thrown for a bad file.
    HVIMG_Image GetImage(const HVAbsoluteURI& URI, HVPoint2DInt32 ImageSize);

private:
    static void SetErrorImage(HVFO_Cache_ImageValueType& Value);
    HVFO_Cache_ImageValueType Identify(const HVAbsoluteURI& URI);

    HVMap<HVFO_Cache_ImageKeyType, HVFO_Cache_ImageValueType> Images;
};
