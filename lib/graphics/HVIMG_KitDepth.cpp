/*
 * Converts images between 1, 8 and 24 bits per pixel, writing into a target of equal size that the
 * caller has allocated. Each conversion first checks both shapes and flushes GDI, so that batched
 * drawing reaches the source pixels before they are read; it then fills the target rows and, for
 * 8-bit targets, sets the palette. The reduction from 24 bits picks its colours by exact
 * collection, median cut, a colour cube, a fixed palette or grey levels. Median cut and
 * nearest-colour search both work on coarse histogram cells, which bounds their memory whatever
 * the image's size.
 */
#include "lib/graphics/HVIMG_KitDepth.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{

constexpr int CubeLevels = 6;
constexpr int CubeSize = CubeLevels * CubeLevels * CubeLevels;
// Six levels 51 apart span a channel exactly: 5 x 51 = 255.
constexpr int CubeStep = 51;
// Five bits per channel give 32768 cells, each 8 values wide per channel. The shifts by 3 in
// Quantise and GetCellCentre and the limits 31 and 32 in MedianCut depend on this number and must
// change with it.
constexpr int HistogramBits = 5;
constexpr int HistogramSize = 1 << (3 * HistogramBits);

// Signed integers rather than bytes, because Dither also keeps error sums here, which can be
// negative or far above 255.
struct Colour
{
    int R, G, B;
};

// The row loops take their bounds from Source and write to Target with them, so a smaller target
// would be overrun without this check.
bool HaveSameShape(const HVIMG_KitImage& Source, const HVIMG_KitImage& Target, int SourceDepth, int TargetDepth)
{
    return Source.GetBitsPerPixel() == SourceDepth and Target.GetBitsPerPixel() == TargetDepth and
           Source.GetWidth() == Target.GetWidth() and Source.GetHeight() == Target.GetHeight();
}

Colour GetPixel24(const unsigned char* Row, int X)
{
    return Colour{Row[3 * X + 2], Row[3 * X + 1], Row[3 * X]};
}

// Drops the low three bits of each channel and packs red, green, blue. (200, 100, 50) gives 25,
// 12, 6 and so cell 25 x 1024 + 12 x 32 + 6 = 25990. Channels must lie in 0 to 255, or the result
// falls outside the histogram.
int Quantise(const Colour& C)
{
    return (C.R >> 3) << (2 * HistogramBits) | (C.G >> 3) << HistogramBits | (C.B >> 3);
}

// The centre of a histogram cell.
Colour GetCellCentre(int Cell)
{
    const int Mask = (1 << HistogramBits) - 1;
    // Setting bit 2 moves from the cell's lowest value to its middle: red 200 is in slice 25,
    // which covers 200 to 207 and yields 204.
    return Colour{(Cell >> (2 * HistogramBits) & Mask) << 3 | 4, (Cell >> HistogramBits & Mask) << 3 | 4,
                  (Cell & Mask) << 3 | 4};
}

// The squared distance orders colours as the true one would and is at most 3 x 255 x 255 = 195075,
// well within an int.
int Distance(const Colour& C, const RGBQUAD& P)
{
    const int DR = C.R - P.rgbRed, DG = C.G - P.rgbGreen, DB = C.B - P.rgbBlue;
    return DR * DR + DG * DG + DB * DB;
}

// Nearest-colour search over a palette (or a part of it), remembered per histogram cell.
class NearestColourFinder
{
public:
    // The palette is kept by pointer and must outlive the finder. The candidates must not be
    // empty, since Find starts from the first one.
    NearestColourFinder(const RGBQUAD* aPalette, std::vector<int> aCandidates)
        : Palette(aPalette), Candidates(std::move(aCandidates)), Cache(HistogramSize, -1)
    {
    }
    int Find(const Colour& C)
    {
        int& Cached = Cache[Quantise(C)];
        if (Cached < 0)
        {
            // Measuring from the cell's centre, not from C, makes the answer for a cell
            // independent of which of its colours is asked for first.
            const Colour Centre = GetCellCentre(Quantise(C));
            int Best = Candidates[0], BestDistance = Distance(Centre, Palette[Best]);
            for (int Index : Candidates)
            {
                const int D = Distance(Centre, Palette[Index]);
                // The strict comparison lets the earliest candidate win a tie.
                if (D < BestDistance)
                    Best = Index, BestDistance = D;
            }
            Cached = Best;
        }
        return Cached;
    }

private:
    const RGBQUAD* Palette;
    std::vector<int> Candidates;
    std::vector<int> Cache;
};

std::vector<int> GetIndexRange(int First, int Count)
{
    std::vector<int> Indices(Count);
    for (int i = 0; i < Count; ++i)
        Indices[i] = First + i;
    return Indices;
}

// Entry k of the cube: blue 51 x (k mod 6), green 51 x ((k div 6) mod 6), red 51 x (k div 36).
void FillCube(RGBQUAD* Palette)
{
    for (int k = 0; k < CubeSize; ++k)
    {
        Palette[k] = RGBQUAD{BYTE(CubeStep * (k % CubeLevels)), BYTE(CubeStep * (k / CubeLevels % CubeLevels)),
                             BYTE(CubeStep * (k / (CubeLevels * CubeLevels))), 0};
    }
}

// Rounds to the nearest level: 25 gives 0, 26 gives 1 and 255 gives 5.
int CubeLevel(int Value)
{
    return (Value + CubeStep / 2) / CubeStep;
}

// The inverse of FillCube's numbering. Rounding each channel separately already finds the nearest
// cube colour, so no search is needed: (200, 100, 50) has levels 4, 2, 1 and index 4 x 36 + 2 x 6
// + 1 = 157.
int GetCubeIndex(const Colour& C)
{
    return CubeLevel(C.R) * CubeLevels * CubeLevels + CubeLevel(C.G) * CubeLevels + CubeLevel(C.B);
}

// The fixed palette: the ten low and ten high static colours of the Windows default palette at its ends, the
// colour cube from entry 10; entries 226 to 245 are unused.
constexpr int FixedCubeStart = 10;
constexpr int FixedHighStart = 246;

// Used receives the indices that hold real colours, 0 to 225 and 246 to 255, so that a search
// never picks one of the zeroed entries between them.
void FillFixedPalette(RGBQUAD* Palette, std::vector<int>& Used)
{
    const Colour Low[10] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                            {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
    const Colour High[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                             {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
    std::memset(Palette, 0, 256 * sizeof(RGBQUAD));
    for (int i = 0; i < 10; ++i)
    {
        Palette[i] = RGBQUAD{BYTE(Low[i].B), BYTE(Low[i].G), BYTE(Low[i].R), 0};
        Palette[FixedHighStart + i] = RGBQUAD{BYTE(High[i].B), BYTE(High[i].G), BYTE(High[i].R), 0};
    }
    FillCube(Palette + FixedCubeStart);
    Used = GetIndexRange(0, FixedCubeStart + CubeSize);
    for (int i = 0; i < 10; ++i)
        Used.push_back(FixedHighStart + i);
}

// Median cut over the colour histogram: boxes of cells, the fullest box split at the median of its longest side.
class MedianCut
{
public:
    // Sums adds up the full 8-bit channel values, so the palette averages are finer than the cells
    // the boxes are made of.
    explicit MedianCut(const HVIMG_KitImage& Source) : Counts(HistogramSize, 0), Sums(HistogramSize, Sum{0, 0, 0})
    {
        for (int Y = 0; Y < Source.GetHeight(); ++Y)
        {
            const unsigned char* Row = Source.GetRow(Y);
            for (int X = 0; X < Source.GetWidth(); ++X)
            {
                const Colour C = GetPixel24(Row, X);
                const int Cell = Quantise(C);
                ++Counts[Cell];
                Sums[Cell].R += C.R, Sums[Cell].G += C.G, Sums[Cell].B += C.B;
            }
        }
    }

    // Returns the number of entries written, which is below MaxColours when no box can be split
    // further: 300 colours lying in 100 cells give 100 entries.
    int ChoosePalette(RGBQUAD* Palette, int MaxColours)
    {
        std::vector<Box> Boxes{Shrink(Box{{0, 0, 0}, {31, 31, 31}, 0})};
        while (static_cast<int>(Boxes.size()) < MaxColours)
        {
            int Fullest = -1;
            for (size_t i = 0; i < Boxes.size(); ++i)
            {
                // A box of a single cell is passed over however many pixels it holds, because it
                // has no side to cut.
                if (Boxes[i].IsSplittable() and (Fullest < 0 or Boxes[i].Pixels > Boxes[Fullest].Pixels))
                    Fullest = static_cast<int>(i);
            }
            if (Fullest < 0)
                break;
            // Upper is a separate object because push_back may move the boxes, one of which Split
            // is working on by reference.
            Box Upper;
            Split(Boxes[Fullest], Upper);
            Boxes.push_back(Upper);
        }
        for (size_t i = 0; i < Boxes.size(); ++i)
            Palette[i] = GetAverage(Boxes[i]);
        return static_cast<int>(Boxes.size());
    }

private:
    struct Sum
    {
        unsigned long long R, G, B;
    };
    // Bounds are inclusive cell coordinates. After Shrink, the first and last slice along each
    // axis hold pixels, which Split relies on to get two non-empty halves.
    struct Box
    {
        int Low[3], High[3];
        unsigned long long Pixels;
        bool IsSplittable() const { return Low[0] < High[0] or Low[1] < High[1] or Low[2] < High[2]; }
    };

    static int Cell(int R, int G, int B) { return R << (2 * HistogramBits) | G << HistogramBits | B; }

    template <typename Visit>
    void ForEachCell(const Box& B, Visit V) const
    {
        for (int R = B.Low[0]; R <= B.High[0]; ++R)
            for (int G = B.Low[1]; G <= B.High[1]; ++G)
                for (int Bl = B.Low[2]; Bl <= B.High[2]; ++Bl)
                    V(Cell(R, G, Bl), R, G, Bl);
    }

    // The box reduced to the cells that hold pixels, with their count.
    Box Shrink(const Box& B) const
    {
        // Starts with inverted bounds so that the first occupied cell sets both ends. Without any
        // such cell they stay inverted, and the box visits no cells and is not splittable.
        Box Result{{31, 31, 31}, {0, 0, 0}, 0};
        ForEachCell(B, [&](int C, int R, int G, int Bl) {
            if (Counts[C] == 0)
                return;
            const int P[3] = {R, G, Bl};
            for (int k = 0; k < 3; ++k)
                Result.Low[k] = std::min(Result.Low[k], P[k]), Result.High[k] = std::max(Result.High[k], P[k]);
            Result.Pixels += Counts[C];
        });
        return Result;
    }

    void Split(Box& Lower, Box& Upper) const
    {
        int Axis = 0;
        for (int k = 1; k < 3; ++k)
        {
            // Equal sides favour red, then green, because only a strictly longer side replaces the
            // current one.
            if (Lower.High[k] - Lower.Low[k] > Lower.High[Axis] - Lower.Low[Axis])
                Axis = k;
        }
        std::vector<unsigned long long> Slices(32, 0);
        ForEachCell(Lower, [&](int C, int R, int G, int Bl) {
            const int P[3] = {R, G, Bl};
            Slices[P[Axis]] += Counts[C];
        });
        // The last slice of the lower half: where half the pixels are reached, leaving the upper half non-empty.
        unsigned long long Running = 0;
        int Cut = Lower.Low[Axis];
        // Stopping short of the last slice keeps it for the upper half even when it holds most
        // pixels: counts 4, 1, 1, 10 reach only 6 of 16 before it, so the cut falls after the
        // third slice.
        for (int s = Lower.Low[Axis]; s < Lower.High[Axis]; ++s)
        {
            Running += Slices[s];
            Cut = s;
            if (2 * Running >= Lower.Pixels)
                break;
        }
        Upper = Lower;
        Lower.High[Axis] = Cut;
        Upper.Low[Axis] = Cut + 1;
        // Both halves still carry the whole box's pixel count here; shrinking recounts them and
        // tightens their bounds for the next choice.
        Lower = Shrink(Lower);
        Upper = Shrink(Upper);
    }

    RGBQUAD GetAverage(const Box& B) const
    {
        Sum Total{0, 0, 0};
        ForEachCell(B, [&](int C, int, int, int) {
            Total.R += Sums[C].R, Total.G += Sums[C].G, Total.B += Sums[C].B;
        });
        // Avoids a division by zero for an empty box. Adding N / 2 rounds to nearest: a sum of 305
        // over 2 pixels gives 153.
        const unsigned long long N = B.Pixels > 0 ? B.Pixels : 1;
        return RGBQUAD{BYTE((Total.B + N / 2) / N), BYTE((Total.G + N / 2) / N), BYTE((Total.R + N / 2) / N), 0};
    }

    std::vector<unsigned long long> Counts;
    std::vector<Sum> Sums;
};

// Red occupies bits 16 to 23, green 8 to 15 and blue 0 to 7; ConvertByChosenPalette unpacks the
// palette entries in the same layout.
uint32_t Pack(const Colour& C)
{
    return uint32_t(C.R) << 16 | uint32_t(C.G) << 8 | uint32_t(C.B);
}

// The image's own colours when there are no more than 256 of them, sorted; false when there are more.
bool CollectExactColours(const HVIMG_KitImage& Source, std::vector<uint32_t>& Colours)
{
    std::unordered_map<uint32_t, bool> Seen;
    for (int Y = 0; Y < Source.GetHeight(); ++Y)
    {
        const unsigned char* Row = Source.GetRow(Y);
        for (int X = 0; X < Source.GetWidth(); ++X)
        {
            // Only a newly inserted colour can trigger the exit, so the scan ends at the 257th
            // distinct colour and Colours is left empty.
            if (Seen.emplace(Pack(GetPixel24(Row, X)), true).second and Seen.size() > 256)
                return false;
        }
    }
    for (const auto& Entry : Seen)
        Colours.push_back(Entry.first);
    std::sort(Colours.begin(), Colours.end());
    return true;
}

int ConvertByChosenPalette(const HVIMG_KitImage& Source, HVIMG_KitImage& Target)
{
    RGBQUAD Palette[256] = {};
    std::vector<uint32_t> Exact;
    if (CollectExactColours(Source, Exact))
    {
        for (size_t i = 0; i < Exact.size(); ++i)
            Palette[i] = RGBQUAD{BYTE(Exact[i]), BYTE(Exact[i] >> 8), BYTE(Exact[i] >> 16), 0};
        for (int Y = 0; Y < Source.GetHeight(); ++Y)
        {
            const unsigned char* Row = Source.GetRow(Y);
            unsigned char* Out = Target.GetRow(Y);
            // A colour's position in the sorted list is also its palette index. Every pixel's
            // colour is in the list, so the search finds it exactly and the conversion loses
            // nothing.
            for (int X = 0; X < Source.GetWidth(); ++X)
                Out[X] = static_cast<unsigned char>(
                    std::lower_bound(Exact.begin(), Exact.end(), Pack(GetPixel24(Row, X))) - Exact.begin());
        }
        return HVIMG_KitSetPalette(Target, Palette, static_cast<int>(Exact.size()));
    }
    const int NumColours = MedianCut(Source).ChoosePalette(Palette, 256);
    // Pixels go to the nearest palette entry, which need not be the average of the box their cell
    // ended up in.
    NearestColourFinder Finder(Palette, GetIndexRange(0, NumColours));
    for (int Y = 0; Y < Source.GetHeight(); ++Y)
    {
        const unsigned char* Row = Source.GetRow(Y);
        unsigned char* Out = Target.GetRow(Y);
        for (int X = 0; X < Source.GetWidth(); ++X)
            Out[X] = static_cast<unsigned char>(Finder.Find(GetPixel24(Row, X)));
    }
    return HVIMG_KitSetPalette(Target, Palette, NumColours);
}

// Floyd-Steinberg error diffusion from the top row of the picture down: 7/16 of each pixel's error to the right,
// 3/16 below left, 5/16 below and 1/16 below right.
template <typename Chooser>
void Dither(const HVIMG_KitImage& Source, HVIMG_KitImage& Target, const RGBQUAD* Palette, Chooser Choose)
{
    const int W = Source.GetWidth();
    // Errors are kept in sixteenths, and pixel X uses entry X + 1. The extra entry at each end
    // takes what spreads past the row's edges, so the inner loop needs no edge tests.
    std::vector<Colour> ThisRow(W + 2, Colour{0, 0, 0}), NextRow(W + 2, Colour{0, 0, 0});
    auto Clamp = [](int V) { return V < 0 ? 0 : V > 255 ? 255 : V; };
    // Row 0 is the bottom of the picture, so going from the top down means counting backwards.
    for (int Y = Source.GetHeight() - 1; Y >= 0; --Y)
    {
        const unsigned char* Row = Source.GetRow(Y);
        unsigned char* Out = Target.GetRow(Y);
        std::fill(NextRow.begin(), NextRow.end(), Colour{0, 0, 0});
        for (int X = 0; X < W; ++X)
        {
            const Colour P = GetPixel24(Row, X);
            const Colour& E = ThisRow[X + 1];
            // A pixel of 100 with a stored error of 112 becomes 100 + 112 / 16 = 107. Clamping
            // keeps the channels in the range that the choosers' index arithmetic requires.
            const Colour Wanted{Clamp(P.R + E.R / 16), Clamp(P.G + E.G / 16), Clamp(P.B + E.B / 16)};
            const int Index = Choose(Wanted);
            Out[X] = static_cast<unsigned char>(Index);
            // The error is taken from the clamped colour, so an excess beyond 0 or 255 is dropped
            // instead of building up across the picture.
            const Colour Error{Wanted.R - Palette[Index].rgbRed, Wanted.G - Palette[Index].rgbGreen,
                               Wanted.B - Palette[Index].rgbBlue};
            auto Spread = [&](Colour& C, int Weight) {
                C.R += Error.R * Weight, C.G += Error.G * Weight, C.B += Error.B * Weight;
            };
            // The weights add up to 16, so the whole error is passed on: an error of 16 adds 112,
            // 48, 80 and 16 to the four neighbours.
            Spread(ThisRow[X + 2], 7);
            Spread(NextRow[X], 3);
            Spread(NextRow[X + 1], 5);
            Spread(NextRow[X + 2], 1);
        }
        // The errors gathered for the row below become the current ones; the old row is cleared at
        // the top of the next pass.
        ThisRow.swap(NextRow);
    }
}

int ConvertToGrey(const HVIMG_KitImage& Source, HVIMG_KitImage& Target)
{
    HVIMG_KitProgressTask Task("Converting Image to Grayscale", Source.GetHeight());
    for (int Y = 0; Y < Source.GetHeight(); ++Y)
    {
        const unsigned char* Row = Source.GetRow(Y);
        unsigned char* Out = Target.GetRow(Y);
        for (int X = 0; X < Source.GetWidth(); ++X)
        {
            const Colour C = GetPixel24(Row, X);
            // The weights add up to 100, so white stays 255 and no result leaves the byte range.
            // The division truncates: (200, 100, 50) gives 12450 / 100 = 124.
            Out[X] = static_cast<unsigned char>((30 * C.R + 59 * C.G + 11 * C.B) / 100);
        }
        Task.Step();
    }
    return HVIMG_KitSetGreyPalette(Target);
}

} // namespace

int HVIMG_KitConvert1To8(const HVIMG_KitImage& Source, HVIMG_KitImage& Target)
{
    if (not HaveSameShape(Source, Target, 1, 8))
        return kitBitsPerPixel;
    ::GdiFlush();
    const RGBQUAD* P = Source.Palette;
    const bool GreyPalette = P[0].rgbRed == P[0].rgbGreen and P[0].rgbGreen == P[0].rgbBlue and
                             P[1].rgbRed == P[1].rgbGreen and P[1].rgbGreen == P[1].rgbBlue;
    // With a grey palette of 0 and 255 the bits become the values 0 and 255 themselves; with red
    // and blue they become indices 0 and 1 into the copied palette.
    const unsigned char Values[2] = {GreyPalette ? P[0].rgbRed : BYTE(0), GreyPalette ? P[1].rgbRed : BYTE(1)};
    for (int Y = 0; Y < Source.GetHeight(); ++Y)
    {
        const unsigned char* Row = Source.GetRow(Y);
        unsigned char* Out = Target.GetRow(Y);
        for (int X = 0; X < Source.GetWidth(); ++X)
            Out[X] = Values[HVIMG_KitGetBit(Row, X) ? 1 : 0];
    }
    return GreyPalette ? HVIMG_KitSetGreyPalette(Target) : HVIMG_KitSetPalette(Target, P, 2);
}

int HVIMG_KitConvert8To24(const HVIMG_KitImage& Source, HVIMG_KitImage& Target)
{
    if (not HaveSameShape(Source, Target, 8, 24))
        return kitBitsPerPixel;
    ::GdiFlush();
    for (int Y = 0; Y < Source.GetHeight(); ++Y)
    {
        const unsigned char* Row = Source.GetRow(Y);
        unsigned char* Out = Target.GetRow(Y);
        for (int X = 0; X < Source.GetWidth(); ++X)
        {
            const RGBQUAD& C = Source.Palette[Row[X]];
            Out[3 * X] = C.rgbBlue, Out[3 * X + 1] = C.rgbGreen, Out[3 * X + 2] = C.rgbRed;
        }
    }
    // A 24-bit target has its colours in the pixels, so no palette is set.
    return kitOK;
}

int HVIMG_KitConvert24To8(const HVIMG_KitImage& Source, HVIMG_KitImage& Target, HVIMG_KitReduction Method)
{
    if (not HaveSameShape(Source, Target, 24, 8))
        return kitBitsPerPixel;
    ::GdiFlush();
    RGBQUAD Palette[256] = {};
    switch (Method)
    {
    case krChosenPalette:
        return ConvertByChosenPalette(Source, Target);
    case krColourCube:
        FillCube(Palette);
        for (int Y = 0; Y < Source.GetHeight(); ++Y)
        {
            const unsigned char* Row = Source.GetRow(Y);
            unsigned char* Out = Target.GetRow(Y);
            for (int X = 0; X < Source.GetWidth(); ++X)
                Out[X] = static_cast<unsigned char>(GetCubeIndex(GetPixel24(Row, X)));
        }
        // Only the 216 cube entries are passed on, since GetCubeIndex gives no higher index.
        return HVIMG_KitSetPalette(Target, Palette, CubeSize);
    case krDitheredCube:
        FillCube(Palette);
        Dither(Source, Target, Palette, GetCubeIndex);
        return HVIMG_KitSetPalette(Target, Palette, CubeSize);
    case krDitheredFixed:
    {
        std::vector<int> Used;
        FillFixedPalette(Palette, Used);
        NearestColourFinder Finder(Palette, Used);
        // The finder is captured by reference, so its cache fills up over the whole picture.
        // Dither asks for clamped colours, which the cells need.
        Dither(Source, Target, Palette, [&](const Colour& C) { return Finder.Find(C); });
        // All 256 entries are passed, because the ten high static colours sit at the very end.
        return HVIMG_KitSetPalette(Target, Palette, 256);
    }
    case krGrey:
        return ConvertToGrey(Source, Target);
    }
    // Reached only by a value outside the enumeration; the target has not been written to.
    return kitRangeError;
}
