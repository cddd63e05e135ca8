#include "lib/gui/HVF_SizeDistribution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

HVFCoordinate HVFCappedSum(HVFCoordinate A, HVFCoordinate B)
{
    const int64_t Sum = int64_t(A) + int64_t(B);
    return Sum >= HVFUnboundedLength ? HVFUnboundedLength : HVFCoordinate(Sum);
}

namespace {

// A position that no real layout reaches, kept inside the coordinate type.
HVFCoordinate ClampedPosition(int64_t P)
{
    return HVFCoordinate(std::clamp<int64_t>(P, std::numeric_limits<HVFCoordinate>::min(),
                                             std::numeric_limits<HVFCoordinate>::max()));
}

// Hands Amount out in proportion to the slacks (Direction +1 stretches from Natural towards Maximum, -1 shrinks
// towards Minimum). Shares are rounded to the nearest pixel, halves down; the pixels that rounding missed or added
// are then settled on the first children whose share was rounded the other way, so that no child leaves its
// range.
void ShareOut(int N, int Direction, int64_t Amount, const HVArray<long>& Natural, const HVArray<long>& Limit,
              HVArray<long>& Length)
{
    HVArray<long> Slack(N);
    // Several unbounded slacks exceed 32 bits.
    int64_t TotalSlack = 0;
    for (int j = 0; j < N; ++j)
    {
        Slack[j] = std::max<long>(0, Direction > 0 ? Limit[j] - Natural[j] : Natural[j] - Limit[j]);
        TotalSlack += Slack[j];
    }
    // No child can move: they keep their naturals (and leave the box unfilled, or overflow it).
    if (TotalSlack == 0)
        return;

    const int64_t Handed = std::min(TotalSlack, Amount);
    auto ExactShare = [&](int j) { return double(Slack[j]) * double(Handed) / double(TotalSlack); };

    int64_t Missing = Handed;
    for (int j = 0; j < N; ++j)
    {
        const long Rounded = long(std::ceil(ExactShare(j) - 0.5));
        Length[j] = Natural[j] + Direction * Rounded;
        Missing -= Rounded;
    }
    for (int j = 0; j < N and Missing != 0; ++j)
    {
        const long Rounded = Direction * (Length[j] - Natural[j]);
        const double Exact = ExactShare(j);
        if (Missing > 0 and Rounded < Exact)
        {
            Length[j] += Direction;
            --Missing;
        }
        else if (Missing < 0 and Rounded > Exact)
        {
            Length[j] -= Direction;
            ++Missing;
        }
    }
}

} // namespace

void HVFDistributeLengths(int Available, int CrossAvailable, int N, int Alignment, int Separation,
                          const HVArray<long>& Natural, const HVArray<long>& Minimum, const HVArray<long>& Maximum,
                          const HVArray<long>& CrossMaximum, HVArray<long>& Position, HVArray<long>& Length,
                          HVArray<long>& CrossOffset, HVArray<long>& CrossLength)
{
    N = std::max(N, 0);
    Position.Resize(N);
    Length.Resize(N);
    CrossOffset.Resize(N);
    CrossLength.Resize(N);

    // Only children with a length of their own are separated.
    int64_t Gaps = 0;
    if (Separation > 0)
    {
        int Visible = 0;
        for (int j = 0; j < N; ++j)
            Visible += Natural[j] > 0;
        Gaps = int64_t(Separation) * std::max(Visible - 1, 0);
    }
    const int64_t Room = std::max<int64_t>(int64_t(Available) - Gaps, 0);

    int64_t Total = 0;
    for (int j = 0; j < N; ++j)
    {
        Total += Natural[j];
        Length[j] = Natural[j];
    }
    if (Total < Room)
        ShareOut(N, +1, Room - Total, Natural, Maximum, Length);
    else if (Total > Room)
        ShareOut(N, -1, Total - Room, Natural, Minimum, Length);

    int64_t P = 0;
    bool PlacedVisible = false;
    for (int j = 0; j < N; ++j)
    {
        if (Natural[j] > 0)
        {
            if (PlacedVisible)
                P += Separation;
            PlacedVisible = true;
        }
        CrossLength[j] = std::min<long>(CrossMaximum[j], CrossAvailable);
        switch (Alignment)
        {
        case HVFAlignCenter:
            CrossOffset[j] = (CrossAvailable - CrossLength[j]) / 2;
            break;
        case HVFAlignEnd:
            CrossOffset[j] = CrossAvailable - CrossLength[j];
            break;
        default:
            CrossOffset[j] = 0;
            break;
        }
        Position[j] = ClampedPosition(P);
        P += Length[j];
    }
}
