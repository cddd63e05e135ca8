/*
 * Scales images by working out, once per axis, which source pixels feed a target column or row,
 * then filling the target row by row. The nearest scaler maps indices; the smooth one builds lists
 * of weighted source pixels and applies them in two passes, rows first and columns after. Both
 * refuse unsuitable depths before touching a pixel, then call GdiFlush so that pending GDI drawing
 * is finished before the pixels are read directly.
 */
#include "lib/graphics/HVIMG_KitResize.h"

#include <algorithm>
#include <vector>

namespace
{

// The source index whose centre is nearest to the centre of target index I.
int NearestSource(int I, int SourceSize, int TargetSize)
{
    // Counting in half pixels keeps this in integers, and 2LL makes the product 64-bit so that
    // large sizes do not overflow. Reducing 4 pixels to 2 gives 1 * 4 / 4 = 1 and 3 * 4 / 4 = 3;
    // the result stays below SourceSize.
    return static_cast<int>((2LL * I + 1) * SourceSize / (2LL * TargetSize));
}

// The source pixels that make up each target pixel along one axis, with their weights (summing to 1).
struct Contribution
{
    // Weights[k] belongs to source pixel First + k.
    int First = 0;
    std::vector<float> Weights;
};

// Enlarging: linear interpolation between the two source pixels whose centres lie around the target pixel's centre.
Contribution Interpolate(int I, int SourceSize, double Scale)
{
    double Centre = (I + 0.5) / Scale - 0.5;
    // Border pixels can map beyond the outermost source centres (pixel 0 at Scale 2 gives -0.25)
    // and then take the edge pixel's value.
    Centre = Centre < 0 ? 0 : Centre > SourceSize - 1 ? SourceSize - 1 : Centre;
    Contribution C;
    C.First = static_cast<int>(Centre);
    const double Fraction = Centre - C.First;
    C.Weights.push_back(static_cast<float>(1 - Fraction));
    // The last source pixel has no right neighbour; Fraction is 0 there, so its single weight is
    // already 1.
    if (C.First + 1 < SourceSize)
        C.Weights.push_back(static_cast<float>(Fraction));
    return C;
}

// Reducing: the mean of the source pixels under the target pixel, each weighted by how much of it lies there.
Contribution Average(int I, int SourceSize, double Scale)
{
    // Reducing 5 pixels to 2, target pixel 0 covers 0 to 2.5 and gets the weights 0.4, 0.4 and
    // 0.2. The cap on End keeps a rounding error from adding a pixel past the end of the source.
    const double Start = I / Scale, End = std::min((I + 1) / Scale, static_cast<double>(SourceSize));
    Contribution C;
    C.First = static_cast<int>(Start);
    for (int S = C.First; S < End; ++S)
    {
        const double Covered = std::min(End, S + 1.0) - std::max(Start, static_cast<double>(S));
        C.Weights.push_back(static_cast<float>(Covered / (End - Start)));
    }
    return C;
}

std::vector<Contribution> GetContributions(int SourceSize, int TargetSize)
{
    const double Scale = static_cast<double>(TargetSize) / SourceSize;
    std::vector<Contribution> Result;
    Result.reserve(TargetSize);
    // An unchanged size goes through Interpolate, whose centres then fall on the source pixels
    // themselves.
    for (int I = 0; I < TargetSize; ++I)
        Result.push_back(Scale >= 1 ? Interpolate(I, SourceSize, Scale) : Average(I, SourceSize, Scale));
    return Result;
}

} // namespace

int HVIMG_KitResizeNearest(const HVIMG_KitImage& Source, HVIMG_KitImage& Target)
{
    const int Depth = Source.GetBitsPerPixel();
    if (Target.GetBitsPerPixel() != Depth or (Depth != 1 and Depth != 8 and Depth != 24))
        return kitBitsPerPixel;
    ::GdiFlush();
    const int W = Target.GetWidth(), H = Target.GetHeight();
    std::vector<int> Columns(W);
    for (int X = 0; X < W; ++X)
        Columns[X] = NearestSource(X, Source.GetWidth(), W);
    HVIMG_KitProgressTask Task("Resizing Image", H);
    for (int Y = 0; Y < H; ++Y)
    {
        const unsigned char* Row = Source.GetRow(NearestSource(Y, Source.GetHeight(), H));
        unsigned char* Out = Target.GetRow(Y);
        for (int X = 0; X < W; ++X)
        {
            if (Depth == 1)
                HVIMG_KitSetBit(Out, X, HVIMG_KitGetBit(Row, Columns[X]));
            else if (Depth == 8)
                Out[X] = Row[Columns[X]];
            else
            {
                for (int k = 0; k < 3; ++k)
                    Out[3 * X + k] = Row[3 * Columns[X] + k];
            }
        }
        Task.Step();
    }
    return kitOK;
}

int HVIMG_KitResizeSmooth(const HVIMG_KitImage& Source, HVIMG_KitImage& Target)
{
    if (Source.GetBitsPerPixel() != 24 or Target.GetBitsPerPixel() != 24)
        return kitBitsPerPixel;
    ::GdiFlush();
    const int SW = Source.GetWidth(), W = Target.GetWidth(), H = Target.GetHeight();
    const std::vector<Contribution> Columns = GetContributions(SW, W);
    const std::vector<Contribution> Rows = GetContributions(Source.GetHeight(), H);
    // One row at source width, three floats per pixel: it holds the vertical blend unrounded until
    // the columns are summed.
    std::vector<float> Blend(3 * static_cast<size_t>(SW));
    HVIMG_KitProgressTask Task("Resizing Image", H);
    for (int Y = 0; Y < H; ++Y)
    {
        // First the source rows blended into one row, then that row's columns into the target's.
        std::fill(Blend.begin(), Blend.end(), 0.0f);
        const Contribution& R = Rows[Y];
        for (size_t k = 0; k < R.Weights.size(); ++k)
        {
            const unsigned char* Row = Source.GetRow(R.First + static_cast<int>(k));
            const float Weight = R.Weights[k];
            for (size_t i = 0; i < Blend.size(); ++i)
                Blend[i] += Weight * Row[i];
        }
        unsigned char* Out = Target.GetRow(Y);
        for (int X = 0; X < W; ++X)
        {
            const Contribution& C = Columns[X];
            float Sum[3] = {0, 0, 0};
            for (size_t k = 0; k < C.Weights.size(); ++k)
            {
                const float* P = &Blend[3 * (C.First + k)];
                Sum[0] += C.Weights[k] * P[0], Sum[1] += C.Weights[k] * P[1], Sum[2] += C.Weights[k] * P[2];
            }
            for (int c = 0; c < 3; ++c)
            {
                // The cast truncates, so 0.5 is added first: 127.6 becomes 128. The clamp keeps
                // rounding errors in the weights from leaving the byte range.
                const float V = Sum[c] + 0.5f;
                Out[3 * X + c] = static_cast<unsigned char>(V < 0 ? 0 : V > 255 ? 255 : V);
            }
        }
        Task.Step();
    }
    return kitOK;
}
