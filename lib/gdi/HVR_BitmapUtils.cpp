#include "lib/gdi/HVR_BitmapUtils.h"

#include "lib/core/HV_Debug.h"

namespace {

// The top-left corner of a W x H source placed at Position in the destination.
HVRBitmap::PointType AlignedOrigin(const HVRBitmap::PointType& DestinationSize,
                                   const HVRBitmap::PointType& SourceSize, int Position)
{
    if (Position < 0 or Position > 8)
    {
        HVAssert(false);
        Position = 0;
    }
    const long FreeX = DestinationSize.X - SourceSize.X;
    const long FreeY = DestinationSize.Y - SourceSize.Y;
    const long Offsets[3][2] = {{0, 0}, {FreeX / 2, FreeY / 2}, {FreeX, FreeY}};
    return HVRBitmap::PointType(Offsets[Position % 3][0], Offsets[Position / 3][1]);
}

void BlitAt(HVRBitmap& Destination, const HVRBitmap& Source, DWORD RasterOperation,
            const HVRBitmap::PointType& Origin, const HVRBitmap::PointType& Size)
{
    Destination.BlitFrom(Source, RasterOperation, HVRColor::Black, HVRColor::White, HVRBrush(), Origin.X, Origin.Y,
                         Size.X, Size.Y);
}

// Destination = pattern where the source is black, unchanged where it is white (PSDPxax).
constexpr DWORD PaintWhereSourceIsBlack = 0xB8074A;

} // namespace

void HVRCopyBitmapAligned(HVRBitmap& Destination, const HVRBitmap& Source, int Position)
{
    const HVRBitmap::PointType Size = Source.GetSize();
    BlitAt(Destination, Source, SRCCOPY, AlignedOrigin(Destination.GetSize(), Size, Position), Size);
}

void HVRCopyBitmapAlignedTransparent(HVRBitmap& Destination, const HVRBitmap& Source, int Position,
                                     HVRColor TransparentColor)
{
    const HVRBitmap::PointType Size = Source.GetSize();
    const HVRBitmap::PointType Origin = AlignedOrigin(Destination.GetSize(), Size, Position);
    // The mask clears the destination under the opaque pixels; the image, black where transparent, is ORed in.
    const HVRBitmap Mask = Source.CreateMask(TransparentColor);
    HVRBitmap Image = Source;
    Image.ReplaceColor(TransparentColor, HVRColor::Black);
    BlitAt(Destination, Mask, SRCAND, Origin, Size);
    BlitAt(Destination, Image, SRCPAINT, Origin, Size);
}

HVRBitmap HVRFrameBitmap(const HVRBitmap& Image)
{
    const HVRBitmap::PointType Size = Image.GetSize();
    HVRBitmap Framed = HVRBitmap::CreateFilled(Size.X + 2, Size.Y + 2, HVRColor::Black);
    HVRCopyBitmapAligned(Framed, Image, 4);
    return Framed;
}

HVRBitmap HVRCreateDisabledBitmap(const HVRBitmap& Source, HVRColor Background)
{
    const HVRBitmap::PointType Size = Source.GetSize();
    const int W = Size.X;
    const int H = Size.Y;
    const HVRBrush Unused;

    // Monochrome views of the source are white on background pixels and black on the shape. A: black on the
    // background pixels whose lower-right neighbour belongs to the shape.
    HVRBitmap UpperLeftEdges = HVRBitmap::CreateMonochrome(W, H);
    UpperLeftEdges.PatternBlt(WHITENESS, Unused);
    UpperLeftEdges.BlitFrom(Source, SRCCOPY, HVRColor::Black, Background, Unused, 0, 0, W - 1, H - 1, 1, 1);
    UpperLeftEdges.BlitFrom(Source, MERGEPAINT, HVRColor::Black, Background);

    // B: black on the shape's pixels whose lower-right neighbour is background, and on its last row and column.
    HVRBitmap LowerRightEdges = HVRBitmap::CreateMonochrome(W, H);
    LowerRightEdges.BlitFrom(Source, SRCCOPY, HVRColor::Black, Background);
    LowerRightEdges.BlitFrom(Source, MERGEPAINT, HVRColor::Black, Background, Unused, 0, 0, W - 1, H - 1, 1, 1);

    HVRBitmap Result = HVRBitmap::CreateScreenCompatible(W, H);
    Result.PatternBlt(PATCOPY, HVRBrush(HVRColor::LightGray));
    Result.BlitFrom(LowerRightEdges, PaintWhereSourceIsBlack, HVRColor::Black, HVRColor::White,
                    HVRBrush(HVRColor::White));
    Result.BlitFrom(UpperLeftEdges, PaintWhereSourceIsBlack, HVRColor::Black, HVRColor::White,
                    HVRBrush(HVRColor::DarkGray));
    return Result;
}
