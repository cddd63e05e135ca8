/*
 * Turns a line into the pieces of a dash pattern, or adds short ticks across it, and stores such
 * patterns as registry items. Pattern objects share a counted reference, and a change first makes
 * the reference unique. Lengths are given between BeginSegments and EndSegments, and alternate
 * between drawn and gap. ApplyToLine then picks the dash or the tick method by the pattern's kind.
 * The registry item writes, reads and hashes a pattern through the same public calls.
 */
#include "lib/graphics/HVPIC_DashLinePattern.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Numeric.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

const double ShortDashLength = 0.58;
const double TickSpacing = 3.5001;
// Half of a tick, which reaches this far to either side of the line and is 1.5002 long in all.
const double TickHalfLength = 0.7501;
const double NegligibleEdge = 0.00001;
const int32_t TickMarksCRCCode = 312145092;
// Shorter lengths are ignored: a cycle of them would cut a line into an unbounded number of pieces.
const double MinimumLength = 1e-6;

} // namespace

HVPICDashLinePatternReference::~HVPICDashLinePatternReference()
{
    HVAssert(ReferenceCount == 0);
}

HVPICDashLinePattern::HVPICDashLinePattern(int StockPattern) : Ref(new HVPICDashLinePatternReference)
{
    ++Ref->ReferenceCount;
    // Lengths alternate from a drawn one: the last entry is a dot of 0.2, a gap of 2, a dash of 5
    // and a gap of 2. The first entry has a single length and so gives a solid line. A number
    // outside 0 to 4 falls back to it.
    static const std::vector<double> StockLengths[5] = {{9.9e99}, {5, 5}, {10, 10}, {0.2, 2}, {0.2, 2, 5, 2}};
    if (StockPattern < 0 || StockPattern > 4)
    {
        HVAssert(false);
        StockPattern = 0;
    }
    BeginSegments();
    for (double Length : StockLengths[StockPattern])
        AddSegment(Length);
    EndSegments();
}

HVPICDashLinePattern::HVPICDashLinePattern(const HVPICDashLinePattern& Other) : Ref(Other.Ref)
{
    ++Ref->ReferenceCount;
}

HVPICDashLinePattern& HVPICDashLinePattern::operator=(const HVPICDashLinePattern& Other)
{
    // The other count is raised before the own one is released, so that assigning a pattern to
    // itself goes from 1 to 2 and back and does not delete the reference.
    ++Other.Ref->ReferenceCount;
    Release();
    Ref = Other.Ref;
    return *this;
}

HVPICDashLinePattern::~HVPICDashLinePattern()
{
    Release();
}

// Ref may point to a deleted object afterwards, so a caller that lives on must set it anew at
// once.
void HVPICDashLinePattern::Release()
{
    HVAssertText(Ref->ReferenceCount > 0, "ReferenceCount > 0");
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}

// Must run before a shared reference is written to, or the change would show in all copies.
// AddSegment and EndSegments rely on the call in BeginSegments, so a pattern must not be copied
// until EndSegments has run.
void HVPICDashLinePattern::MakeUnique()
{
    if (Ref->ReferenceCount <= 1)
        return;
    HVAssert(Ref->GetReferenceCount() > 1);
    HVAssertText(not Ref->CurrentlyAddingSegments, "not Ref.CurrentlyAddingSegments");
    HVPICDashLinePatternReference* Copy = new HVPICDashLinePatternReference;
    Copy->Segments = Ref->Segments;
    Copy->NumSegments = Ref->NumSegments;
    Copy->PatternKind = Ref->PatternKind;
    Copy->StartsWithDash = Ref->StartsWithDash;
    Copy->HasShortDashes = Ref->HasShortDashes;
    Release();
    Ref = Copy;
    ++Ref->ReferenceCount;
}

bool HVPICDashLinePattern::IsSolid() const
{
    return Ref->PatternKind == 0 && Ref->StartsWithDash && Ref->NumSegments == 1;
}

void HVPICDashLinePattern::SetStartsWithDash(bool StartsWithDash)
{
    MakeUnique();
    Ref->StartsWithDash = StartsWithDash;
}

// The lengths stay stored but unused. The short-dash flag is cleared because it describes dashes
// only.
void HVPICDashLinePattern::SetTickMarks()
{
    MakeUnique();
    Ref->PatternKind = 1;
    Ref->HasShortDashes = false;
}

void HVPICDashLinePattern::BeginSegments()
{
    MakeUnique();
    HVAssertText(not Ref->CurrentlyAddingSegments, "not CurrentlyAddingSegments");
    Ref->PatternKind = 0;
    Ref->NumSegments = 0;
    Ref->CurrentlyAddingSegments = true;
}

void HVPICDashLinePattern::AddSegment(double Length)
{
    HVAssertText(Ref->CurrentlyAddingSegments, "CurrentlyAddingSegments");
    // The negated comparison also turns away NaN, for which every comparison is false.
    if (!(Length >= MinimumLength) || !std::isfinite(Length))
        return;
    if (Ref->NumSegments == Ref->Segments.GetLength())
        Ref->Segments.Resize(2 * Ref->Segments.GetLength());
    Ref->Segments[Ref->NumSegments++] = Length;
}

void HVPICDashLinePattern::EndSegments()
{
    HVAssertText(Ref->CurrentlyAddingSegments, "CurrentlyAddingSegments");
    Ref->CurrentlyAddingSegments = false;
    HVAssertText(Ref->NumSegments > 0, "NumSegments > 0");
    bool Drawn = Ref->StartsWithDash;
    Ref->HasShortDashes = false;
    // Only drawn lengths count: starting with a dash, 0.2 and 2 set the flag, while 5 and 0.2 do
    // not, because there 0.2 is the gap.
    for (int i = 0; i < Ref->NumSegments; ++i, Drawn = !Drawn)
        if (Drawn && Ref->Segments[i] < ShortDashLength)
            Ref->HasShortDashes = true;
}

HVReadOnlyIterator<double> HVPICDashLinePattern::GetSegmentIterator() const
{
    // The iterator points into the pattern's own array, so the pattern must neither change nor go
    // away while it is in use.
    return HVReadOnlyIterator<double>(
        new HVArrayIteratorReference<double>(Ref->NumSegments > 0 ? &Ref->Segments[0] : nullptr, Ref->NumSegments));
}

HVCGLine HVPICDashLinePattern::ApplyToLine(const HVCGLine& Line) const
{
    switch (Ref->PatternKind)
    {
    case 0:
        return ApplyDashesToLine(Line);
    case 1:
        return ApplyTickMarksToLine(Line);
    default:
        HVAssert(false);
        return Line;
    }
}

HVCGLine HVPICDashLinePattern::ApplyDashesToLine(const HVCGLine& Line) const
{
    HVAssertText(Ref->NumSegments > 0, "NumSegments > 0");
    // A single length never alternates: the line is drawn whole or not at all.
    if (Ref->NumSegments <= 1)
        return Ref->StartsWithDash ? Line : HVCGLine(HVCGLine::DefaultInitialCapacity);

    // An odd cycle repeats with its last and first lengths in the same state: they form one piece.
    std::vector<double> Lengths(&Ref->Segments[0], &Ref->Segments[0] + Ref->NumSegments);
    // Lengths 5, 2, 1 become 6, 2. The count is even from here on, so an index always has the same
    // drawn or gap state in every cycle.
    if (Lengths.size() % 2 == 1)
    {
        Lengths.front() += Lengths.back();
        Lengths.pop_back();
    }
    const int N = static_cast<int>(Lengths.size());

    HVCGLine Result(HVCGLine::DefaultInitialCapacity);
    HVCGLineIterator Iter(Line);
    while (Iter.IsAnotherSegment())
    {
        if (Iter.GetNumPointsInCurrentSegment() < 2)
        {
            Iter.NextSegment();
            continue;
        }
        // The phase restarts at every segment and runs on across its vertices.
        int I = 0;
        double Remaining = Lengths[0];
        bool Drawn = Ref->StartsWithDash;
        HVAssert(Iter.IsAnotherPoint());
        double PX = Iter.GetX(), PY = Iter.GetY();
        if (Drawn)
        {
            Result.BeginSegment();
            Result.AddPoint(PX, PY);
        }
        for (Iter.NextPoint(); Iter.IsAnotherPoint(); Iter.NextPoint())
        {
            const double QX = Iter.GetX(), QY = Iter.GetY();
            // Cuts are placed by the distance T travelled along the edge, so every cut moves on even where a
            // length is small against the coordinates.
            const double D = std::hypot(QX - PX, QY - PY);
            double T = 0;
            // With lengths 5, 5 and a path 0, 8, 18, the first edge is cut at 5 and uses up 3 of
            // the gap. Remaining is then 2, so the second edge starts a dash at 10 and ends it at
            // 15. The result is 0 to 5 and 10 to 15.
            while (D - T >= Remaining)
            {
                const double NewT = T + Remaining;
                // If T is so large that adding Remaining is lost in rounding, as with 1e-6 on
                // 1e11, T would stand still and the loop would not end.
                if (!(NewT > T))
                    break;
                T = NewT;
                const double CX = PX + T / D * (QX - PX), CY = PY + T / D * (QY - PY);
                if (Drawn)
                {
                    Result.AddPoint(CX, CY);
                    Result.EndSegment();
                }
                I = (I + 1) % N;
                Drawn = !Drawn;
                if (Drawn)
                {
                    Result.BeginSegment();
                    Result.AddPoint(CX, CY);
                }
                Remaining = Lengths[I];
            }
            Remaining -= D - T;
            // A dash that is still open takes the vertex in, so it bends round the corner as one
            // piece.
            if (Drawn)
                Result.AddPoint(QX, QY);
            PX = QX;
            PY = QY;
        }
        if (Drawn)
            Result.EndSegment();
        Iter.NextSegment();
    }
    return Result;
}

HVCGLine HVPICDashLinePattern::ApplyTickMarksToLine(const HVCGLine& Line) const
{
    // The result starts as the line itself, so the ticks are added to an unbroken line.
    HVCGLine Result = Line;
    const bool WithInfo = Line.HasInfo();
    // The ticks are collected first: adding them unshares Result, which the iterator over Line must not see.
    std::vector<double> Ticks;
    HVCGLineIterator Iter(Line);
    while (Iter.IsAnotherSegment())
    {
        double Carry = 0;
        double AX = 0, AY = 0;
        for (bool First = true; Iter.IsAnotherPoint(); Iter.NextPoint(), First = false)
        {
            const double BX = Iter.GetX(), BY = Iter.GetY();
            if (!First)
            {
                const double DX = BX - AX, DY = BY - AY;
                // Avoids dividing by a length near zero. As A does not move, a run of tiny edges
                // adds up until it is long enough to count.
                if (Abs(DX) >= NegligibleEdge || Abs(DY) >= NegligibleEdge)
                {
                    const double L = std::hypot(DX, DY);
                    double Rest = L;
                    // Carry is the distance to the next tick and starts at 0, so the first tick
                    // sits on the segment's start. An edge of 8 gets ticks at 0, 3.5001 and
                    // 7.0002; the remaining 0.9998 leaves a Carry of 2.5003 for the next edge.
                    while (Rest > Carry)
                    {
                        Rest -= Carry;
                        Carry = TickSpacing;
                        const double MX = BX - Rest / L * DX, MY = BY - Rest / L * DY;
                        // The edge turned by a right angle and scaled to half a tick. The flip
                        // below makes the first end point to positive X on steep edges and to
                        // positive Y on flat ones, whichever way the line runs.
                        double OX = -DY / L * TickHalfLength, OY = DX / L * TickHalfLength;
                        if ((Abs(DY) >= Abs(DX) && OX < 0) || (Abs(DY) < Abs(DX) && OY < 0))
                        {
                            OX = -OX;
                            OY = -OY;
                        }
                        Ticks.insert(Ticks.end(), {MX + OX, MY + OY, MX - OX, MY - OY});
                    }
                    Carry -= Rest;
                }
                else
                    continue;   // the edge is skipped: A stays where it was
            }
            AX = BX;
            AY = BY;
        }
        Iter.NextSegment();
    }
    for (size_t i = 0; i < Ticks.size(); i += 4)
    {
        Result.BeginSegment(3);
        // The offsets pick the first end, the second end and the first again, so a tick runs
        // across and back.
        for (int k : {0, 2, 0})
        {
            if (WithInfo)
                Result.AddPoint(Ticks[i + k], Ticks[i + k + 1], 0);
            else
                Result.AddPoint(Ticks[i + k], Ticks[i + k + 1]);
        }
        Result.EndSegment();
    }
    return Result;
}

// ---- Registry item --------------------------------------------------------------------------------------------

namespace
{

const bool DashLinePatternItemRegistered = []
{
    HVRegisterRegistryItemType(HVRegHVPICDashLinePattern::ClassId, &HVRegHVPICDashLinePattern::Create);
    return true;
}();

} // namespace

HVRegHVPICDashLinePattern::~HVRegHVPICDashLinePattern() = default;

// A length count of -1 marks tick marks, since no real count is negative. The order and types must
// match ReadBinary, which starts after the ClassId.
void HVRegHVPICDashLinePattern::WriteBinary(HVBinaryStreamFormatter& Formatter) const
{
    Formatter << ClassId;
    Formatter << Value.GetStartsWithDash();
    if (Value.IsTickMarks())
    {
        Formatter << static_cast<long>(-1);
        return;
    }
    Formatter << static_cast<long>(Value.GetNumSegments());
    for (HVReadOnlyIterator<double> It = Value.GetSegmentIterator(); It.IsValid(); It.Advance())
        Formatter << *It;
}

void HVRegHVPICDashLinePattern::ReadBinary(HVBinaryStreamParser& Parser)
{
    bool StartsWithDash = true;
    long Count = 0;
    Parser >> StartsWithDash >> Count;
    HVPICDashLinePattern Pattern;
    // Set before the lengths, because EndSegments uses it to tell which of them are drawn.
    Pattern.SetStartsWithDash(StartsWithDash);
    if (Count == -1)
        Pattern.SetTickMarks();
    else
    {
        if (Count < 0)
            HVThrowRegistryReadError("A stored dash pattern has the length count " +
                                     HVString(std::to_string(Count).c_str()) + ".");
        // Each length is read before it is stored, so a damaged count cannot make the pattern grow past the data.
        Pattern.BeginSegments();
        for (long i = 0; i < Count; ++i)
        {
            double Length = 0;
            Parser >> Length;
            Pattern.AddSegment(Length);
        }
        // AddSegment ignores lengths that are too short, so even a positive count can leave none.
        // This is tested before EndSegments, which asserts that there is one.
        if (Pattern.GetNumSegments() == 0)
            HVThrowRegistryReadError("A stored dash pattern has no length greater than zero.");
        Pattern.EndSegments();
    }
    // Assigned only at the end, so a failed read leaves the old value in place.
    Value = Pattern;
}

void HVRegHVPICDashLinePattern::AddToCRC(HVCRCHasher& Hasher) const
{
    Hasher.Add(ClassId);
    // The starting state is left out for tick marks, as it has no effect on them; two such
    // patterns get the same hash whatever it is.
    if (Value.IsTickMarks())
    {
        Hasher.Add(static_cast<long>(TickMarksCRCCode));
        return;
    }
    Hasher.Add(Value.GetStartsWithDash());
    for (HVReadOnlyIterator<double> It = Value.GetSegmentIterator(); It.IsValid(); It.Advance())
        Hasher.Add(*It);
}
