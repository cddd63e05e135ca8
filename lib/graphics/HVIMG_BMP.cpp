#include "lib/graphics/HVIMG_BMP.h"

#include "lib/graphics/HVIMG_KitBMP.h"

#include "lib/core/HV_ProgressReportService.h"
#include "lib/core/HV_StreamSource.h"

namespace
{

constexpr int InfoHeaderSize = 40;
constexpr uint32_t CompressionBitFields = 3;

const unsigned char* GetBytes(const HVString& Data)
{
    return reinterpret_cast<const unsigned char*>(Data.GetChars());
}

int ReadInfo(const HVString& Data, HVIMG_KitFileInfo& Info)
{
    return HVIMG_KitReadBMPInfo(GetBytes(Data), Data.GetLength(), Info);
}

void AppendU32(HVString& Text, uint64_t Value)
{
    const uint32_t V = Value > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(Value);
    for (int i = 0; i < 4; ++i)
        Text += static_cast<char>(V >> (8 * i) & 0xFF);
}

// Reads the BMP header of Data, or of Data completed to a file when Data is a bare DIB: 0, or the code of the
// first failure. Bytes is what was read.
int ReadInfoCompleting(const HVString& Data, HVIMG_KitFileInfo& Info, HVString& Bytes)
{
    const int Code = ReadInfo(Data, Info);
    if (Code == kitOK)
    {
        Bytes = Data;
        return kitOK;
    }
    const HVString Completed = HVIMG_AddBMPFileHeader(Data);
    if (ReadInfo(Completed, Info) != kitOK)
        return Code;
    Bytes = Completed;
    return kitOK;
}

} // namespace

HVString HVIMG_AddBMPFileHeader(const HVString& Data)
{
    if (Data.GetLength() < InfoHeaderSize)
        return Data;
    const HVIMG_KitBytes In(GetBytes(Data), Data.GetLength(), false);
    const int Bits = In.U16(14);
    if (In.U32(0) != InfoHeaderSize or Bits < 1 or Bits > 32)
        return Data;
    // The pixels follow the header, the colour masks of a BI_BITFIELDS bitmap and the colour table: the colours in
    // use when the header counts them, else the full table of an image of up to 8 bits.
    const uint32_t Used = In.U32(32);
    uint64_t Entries = Used;
    if (Bits <= 8 and (Used == 0 or Used > (1u << Bits)))
        Entries = 1u << Bits;
    const uint64_t Masks = In.U32(16) == CompressionBitFields ? 12 : 0;
    HVString Result(Data.GetLength() + 14);
    Result += "BM";
    AppendU32(Result, static_cast<uint64_t>(Data.GetLength()) + 14);
    AppendU32(Result, 0);
    AppendU32(Result, 14 + InfoHeaderSize + Masks + 4 * Entries);
    Result += Data;
    return Result;
}

bool HVIMG_IsBMPImage(const HVString& Data)
{
    return HVIMG_GetBMPImageInfo(Data).Recognised;
}

HVIMGIO_ImageInfo HVIMG_GetBMPImageInfo(const HVString& Data)
{
    HVIMG_KitFileInfo Info;
    HVString Bytes;
    const int Code = Data.GetLength() < InfoHeaderSize ? kitBadBMP : ReadInfoCompleting(Data, Info, Bytes);
    return HVIMGIO_MakeImageInfo(Code, Info);
}

HVIMG_Image HVIMG_LoadBMPImage(const HVString& Data)
{
    HV_ProgressReportService_Task Task("Loading BMP Format Image", 0);
    HVIMG_KitFileInfo Info;
    HVString Bytes;
    HVIMG_ThrowIfKitError(ReadInfoCompleting(Data, Info, Bytes));
    HVIMG_Image Image(Info.Width, Info.Height, HVIMG_KitGetImageDepth(Info.BitsPerPixel));
    HVIMG_ThrowIfKitError(HVIMG_KitDecodeBMP(GetBytes(Bytes), Bytes.GetLength(), Image.GetWritableDescriptor()));
    return Image;
}

HVIMG_Image HVIMG_LoadBMPImageFromResource(const HVString& ResourceName)
{
    return HVIMG_LoadBMPImage(HVLoadResourceText(ResourceName, ""));
}
