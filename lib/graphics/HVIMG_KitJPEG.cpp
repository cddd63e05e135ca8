#include "lib/graphics/HVIMG_KitJPEG.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

namespace
{
// stb says no alike to data it cannot read and when it could not get memory, and may say the one after the other;
// only the first is the file's fault. Its blocks come through these, which remember a refusal.
bool StbRanShort = false;

void* StbAllocate(size_t Size)
{
    void* Block = std::malloc(Size);
    StbRanShort |= Block == nullptr;
    return Block;
}

[[maybe_unused]] void* StbReallocate(void* Block, size_t Size)
{
    void* Moved = std::realloc(Block, Size);
    StbRanShort |= Moved == nullptr;
    return Moved;
}
} // namespace

// stb_image, reduced to its JPEG decoder and kept private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 65535
#define STBI_MALLOC(Size) StbAllocate(Size)
#define STBI_REALLOC(Block, Size) StbReallocate(Block, Size)
#define STBI_FREE(Block) std::free(Block)
#include <stb_image.h>

namespace
{

bool HasJPEGSignature(const unsigned char* Data, size_t Length)
{
    return Length >= 3 and Data[0] == 0xFF and Data[1] == 0xD8 and Data[2] == 0xFF and Length <= INT_MAX;
}

struct StbFree
{
    void operator()(stbi_uc* Pixels) const { stbi_image_free(Pixels); }
};

// Runs a call of stb; a refusal that a shortage of memory caused is thrown as one.
template <class Call>
auto CallStb(Call&& Run)
{
    StbRanShort = false;
    auto Result = Run();
    if (not Result and StbRanShort)
        throw std::bad_alloc();
    return Result;
}

} // namespace

int HVIMG_KitReadJPEGInfo(const unsigned char* Data, size_t Length, HVIMG_KitFileInfo& Info)
{
    if (not HasJPEGSignature(Data, Length))
        return kitBadJPEG;
    int Width = 0, Height = 0, Components = 0;
    const int Length32 = static_cast<int>(Length);
    if (not CallStb([&] { return stbi_info_from_memory(Data, Length32, &Width, &Height, &Components); }))
        return kitBadJPEG;
    if (const int Code = HVIMG_KitCheckFileImageSize(Width, Height))
        return Code;
    // Every 8 x 8 block of the fullest component codes at least a one-bit DC value, even in a progressive file, so
    // data too short for its blocks announces more pixels than it holds.
    const uint64_t Blocks = uint64_t(Width + 7) / 8 * (uint64_t(Height + 7) / 8);
    if (uint64_t(Length) * 8 < Blocks)
        return kitBadJPEG;
    Info = HVIMG_KitFileInfo();
    Info.Width = Width;
    Info.Height = Height;
    Info.BitsPerPixel = Components == 1 ? 8 : 24;
    return kitOK;
}

int HVIMG_KitDecodeJPEG(const unsigned char* Data, size_t Length, HVIMG_KitImage& Image)
{
    HVIMG_KitFileInfo Info;
    if (const int Code = HVIMG_KitReadJPEGInfo(Data, Length, Info))
        return Code;
    const int Depth = Image.GetBitsPerPixel();
    if (Image.GetWidth() != Info.Width or Image.GetHeight() != Info.Height or (Depth != 8 and Depth != 24))
        return kitRangeError;
    const int Components = Depth / 8;
    int Width = 0, Height = 0, FileComponents = 0;
    const int Length32 = static_cast<int>(Length);
    std::unique_ptr<stbi_uc, StbFree> Pixels(CallStb(
        [&] { return stbi_load_from_memory(Data, Length32, &Width, &Height, &FileComponents, Components); }));
    if (Pixels == nullptr)
        return kitBadJPEG;
    if (Width != Info.Width or Height != Info.Height)
        return kitBadJPEG;
    if (Depth == 8)
    {
        if (const int Code = HVIMG_KitSetGreyPalette(Image))
            return Code;
    }
    // stb gives rows top-down, colours red, green, blue.
    for (int Y = 0; Y < Height; ++Y)
    {
        const stbi_uc* Source = Pixels.get() + static_cast<size_t>(Y) * Width * Components;
        unsigned char* Target = Image.GetRow(Height - 1 - Y);
        if (Components == 1)
        {
            for (int X = 0; X < Width; ++X)
                Target[X] = Source[X];
        }
        else
        {
            for (int X = 0; X < Width; ++X)
            {
                Target[3 * X] = Source[3 * X + 2];
                Target[3 * X + 1] = Source[3 * X + 1];
                Target[3 * X + 2] = Source[3 * X];
            }
        }
    }
    return kitOK;
}
