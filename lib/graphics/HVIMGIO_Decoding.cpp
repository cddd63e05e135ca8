/*
 * Runs kit readers, decoders and encoders over the bytes of an HVString, with kit codes either
 * passed into the image information or thrown.
 */
#include "lib/graphics/HVIMGIO_Decoding.h"

#include <climits>

const unsigned char* HVIMGIO_GetBytes(const HVString& Data)
{
    return reinterpret_cast<const unsigned char*>(Data.GetChars());
}

HVIMGIO_ImageInfo HVIMGIO_ReadImageInfo(const HVString& Data, int MinimumLength, HVIMGIO_KitInfoReader Reader)
{
    HVIMG_KitFileInfo Info;
    // Checked before the call, so the reader never sees fewer than MinimumLength bytes.
    if (Data.GetLength() < MinimumLength)
        return HVIMGIO_ImageInfo();
    return HVIMGIO_MakeImageInfo(Reader(HVIMGIO_GetBytes(Data), Data.GetLength(), Info), Info);
}

HVIMG_Image HVIMGIO_DecodeImage(const HVString& Data, HVIMGIO_KitInfoReader Reader, HVIMGIO_KitDecoder Decoder)
{
    HVIMG_KitFileInfo Info;
    HVIMG_ThrowIfKitError(Reader(HVIMGIO_GetBytes(Data), Data.GetLength(), Info));
    // The header has to be read first, since Info supplies the size and depth of the buffer that
    // the decoder fills in place.
    HVIMG_Image Image(Info.Width, Info.Height, HVIMG_KitGetImageDepth(Info.BitsPerPixel));
    HVIMG_ThrowIfKitError(Decoder(HVIMGIO_GetBytes(Data), Data.GetLength(), Image.GetWritableDescriptor()));
    return Image;
}

HVString HVIMGIO_EncodeImage(const HVIMG_Image& Image, const HVIMGIO_KitEncoder& Encoder)
{
    const HVIMG_Image Source = Image.ConvertFrom1Bit();
    std::vector<unsigned char> Bytes;
    HVIMG_ThrowIfKitError(Encoder(Source.GetDescriptor(), Bytes));
    // HVString takes its length as an int, so a larger result is reported as lack of memory before
    // the cast could change it.
    if (Bytes.size() > INT_MAX)
        HVIMG_ThrowIfKitError(kitNoMemory);
    return HVString(reinterpret_cast<const char*>(Bytes.data()), static_cast<int>(Bytes.size()));
}
