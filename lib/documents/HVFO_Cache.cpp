/*
 * Keeps pictures in one map, keyed by URI and size, and takes each natural-size entry through two
 * stages. Identification reads the file and stores its announced size with the raw bytes; the
 * first request for pixels decodes those bytes and replaces the entry. Resized copies are made
 * from the decoded natural image and stored under their own keys. Failures are stored as finished
 * entries too, so they are not tried again.
 */
#include "lib/documents/HVFO_Cache.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/documents/HVFO_ErrorDocument.h"
#include "lib/graphics/HVIMGIO_Utils.h"

#include <algorithm>
#include <exception>
#include <new>

namespace
{
// Method 2 of HVIMG_Image::Resize converts to 24 bits and smooths.
const int SmoothResize = 2;
} // namespace

uint32_t HVHash(const HVFO_Cache_ImageKeyType& Key)
{
    HVCRCHasher Hasher;
    AddToCRC(Hasher, Key.URI);
    Hasher.Add(int(Key.Size.X));
    Hasher.Add(int(Key.Size.Y));
    return Hasher.GetCRC();
}

void HVFO_Cache::SetErrorImage(HVFO_Cache_ImageValueType& Value)
{
    Value.Img = HVFO_GetErrorImage();
    Value.Size = Value.Img.GetSize();
    Value.ErrorLoadingImage = true;
    // Marking the entry decoded keeps GetImage from trying to decode it; dropping the bytes
    // satisfies the assertion at its end.
    Value.ImageDecoded = true;
    Value.RawImageData = HVString();
}

HVFO_Cache_ImageValueType HVFO_Cache::Identify(const HVAbsoluteURI& URI)
{
    HVFO_Cache_ImageValueType Value;
    try
    {
        HVString Bytes;
        if (HVReadURIText(URI, Bytes))
        {
            const HVIMGIO_ImageInfo Info = HVIMGIO_GetImageInfo(Bytes);
            if (Info.Recognised)
            {
                Value.Size = HVPoint2DInt32(Info.Width, Info.Height);
                Value.RawImageData = Bytes;
                // Img is still the placeholder here and ImageDecoded false, which tells GetImage
                // that the bytes await decoding.
                return Value;
            }
        }
    }
    catch (const HVException&)
    {
    }
    catch (const std::bad_alloc&)
    {
        // A picture that there was not the memory to read is no broken picture: the caller fails.
        throw;
    }
    catch (const std::exception&)
    {
    }
    // Reached when the file cannot be read, is not recognised, or raised an exception swallowed
    // above.
    SetErrorImage(Value);
    return Value;
}

void HVFO_Cache::GetImageInfo(const HVAbsoluteURI& URI, HVPoint2DInt32& Size, bool& ErrorLoadingImage)
{
    const HVFO_Cache_ImageKeyType Key{URI, HVPoint2DInt32(0, 0)};
    HVFO_Cache_ImageValueType Value;
    if (not Images.Lookup(Key, Value))
    {
        // If memory runs out here, nothing is inserted and a later call reads the file again.
        Value = Identify(URI);
        Images.Insert(Key, Value);
    }
    Size = Value.Size;
    ErrorLoadingImage = Value.ErrorLoadingImage;
}

HVIMG_Image HVFO_Cache::GetImage(const HVAbsoluteURI& URI, HVPoint2DInt32 ImageSize)
{
    // Layout may ask for an image less than a pixel wide or high: it still gets one pixel, not its natural size.
    if (ImageSize.X > 0 or ImageSize.Y > 0)
    {
        // A request for 300 x 0 becomes 300 x 1. From here on X is 0 only for the natural size, so
        // the tests below look at X alone.
        ImageSize.X = std::max<decltype(ImageSize.X)>(ImageSize.X, 1);
        ImageSize.Y = std::max<decltype(ImageSize.Y)>(ImageSize.Y, 1);
    }
    else
        ImageSize = HVPoint2DInt32(0, 0);

    const HVFO_Cache_ImageKeyType Key{URI, ImageSize};
    HVFO_Cache_ImageValueType Value;
    if (not Images.Lookup(Key, Value))
    {
        if (ImageSize.X == 0)
        {
            HVPoint2DInt32 Size;
            bool Error;
            GetImageInfo(URI, Size, Error);
            // Recurses once: GetImageInfo has stored the natural entry, so the lookup now
            // succeeds.
            return GetImage(URI, ImageSize);
        }
        const HVIMG_Image Natural = GetImage(URI, HVPoint2DInt32(0, 0));
        // The error image is not stretched: it keeps its own size, though stored under the
        // requested one.
        Value.ErrorLoadingImage = Natural == HVFO_GetErrorImage();
        Value.Img = Natural;
        if (not Value.ErrorLoadingImage)
        {
            try
            {
                Value.Img = Natural.Resize(ImageSize.X, ImageSize.Y, SmoothResize);
            }
            catch (const HVException&)
            {
                SetErrorImage(Value);
            }
        }
        Value.Size = Value.Img.GetSize();
        Value.ImageDecoded = true;
        Images.Insert(Key, Value);
    }
    else if (not Value.ImageDecoded)
    {
        // Only Identify leaves entries undecoded, and those are always natural-size and usable.
        HVAssert(not Value.ErrorLoadingImage);
        HVAssert(ImageSize.X == 0);
        try
        {
            Value.Img = HVIMGIO_LoadImage(Value.RawImageData, 0);
            // A header that announced another size than the pixels have makes the file as unusable as one that
            // does not decode: layout has already reserved the announced size.
            if (Value.Size == Value.Img.GetSize())
            {
                Value.RawImageData = HVString();
                Value.ImageDecoded = true;
            }
            else
                SetErrorImage(Value);
        }
        catch (const HVException&)
        {
            SetErrorImage(Value);
        }
        catch (const std::bad_alloc&)
        {
            // Leaves before the replacement below, so the stored entry keeps its bytes and
            // decoding can be tried again.
            throw;
        }
        catch (const std::exception&)
        {
            SetErrorImage(Value);
        }
        // Value is a local copy; without storing it back, every call would decode again.
        Images.InsertOrReplace(Key, Value);
    }
    HVAssert(Value.RawImageData.IsNull());
    HVAssert(Value.ImageDecoded);
    return Value.Img;
}
