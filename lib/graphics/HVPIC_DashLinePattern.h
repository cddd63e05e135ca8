// HVPICDashLinePattern: how a line is broken up before it is drawn. Either a cycle of lengths in millimetres
// that are alternately drawn and skipped, or the tick-mark pattern, which keeps the line and adds short cross
// ticks along it. A counted, copy-on-write handle; patterns are also stored in the configuration registry.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_Registry.h"
#include "lib/graphics/HVCG_Line.h"

#include <cstdint>

class HVPICDashLinePatternReference
{
public:
    HVPICDashLinePatternReference() : Segments(1) {}
    ~HVPICDashLinePatternReference();
    int32_t GetReferenceCount() const { return ReferenceCount; }

    int32_t ReferenceCount = 0;
    HVArray<double> Segments;          // its length is the capacity
    int32_t NumSegments = 0;
    int32_t PatternKind = 0;           // 0 dash pattern, 1 tick marks
    bool StartsWithDash = true;
    bool CurrentlyAddingSegments = false;
    bool HasShortDashes = false;       // some drawn length is below 0.58 mm
};

class HVPICDashLinePattern
{
public:
    // Stock patterns, all starting with a dash: 0 solid, 1 dashes and gaps of 5 mm, 2 of 10 mm, 3 dots 2 mm
    // apart, 4 dot and dash.
    explicit HVPICDashLinePattern(int StockPattern = 0);
    HVPICDashLinePattern(const HVPICDashLinePattern& Other);
    HVPICDashLinePattern& operator=(const HVPICDashLinePattern& Other);
    ~HVPICDashLinePattern();

    // One endless dash.
    bool IsSolid() const;
    bool IsTickMarks() const { return Ref->PatternKind == 1; }
    bool HasShortDashes() const { return Ref->HasShortDashes; }
    bool GetStartsWithDash() const { return Ref->StartsWithDash; }
    void SetStartsWithDash(bool StartsWithDash);
    void SetTickMarks();

    // Replace the lengths of a dash pattern. Lengths below 1e-6 mm, and values that are no numbers, are
    // ignored: a cycle of them would cut a line into an unbounded number of pieces.
    void BeginSegments();
    void AddSegment(double Length);
    void EndSegments();

    int GetNumSegments() const { return Ref->NumSegments; }
    // Over the lengths in order; valid while the pattern is not changed.
    HVReadOnlyIterator<double> GetSegmentIterator() const;

    // The line as drawn with this pattern: the drawn pieces each as a segment of its own (the line itself when
    // the pattern is solid), or the line followed by the tick segments.
    HVCGLine ApplyToLine(const HVCGLine& Line) const;

    bool SharesBodyWith(const HVPICDashLinePattern& Other) const { return Ref == Other.Ref; }

private:
    void MakeUnique();
    void Release();
    HVCGLine ApplyDashesToLine(const HVCGLine& Line) const;
    HVCGLine ApplyTickMarksToLine(const HVCGLine& Line) const;

    HVPICDashLinePatternReference* Ref;
};

// The registry item of a dash pattern, class id 24; a new item holds the solid pattern.
class HVRegHVPICDashLinePattern final : public HVRegistryData
{
public:
    static constexpr long ClassId = 24;

    HVRegHVPICDashLinePattern() = default;
    explicit HVRegHVPICDashLinePattern(const HVPICDashLinePattern& aValue) : Value(aValue) {}
    ~HVRegHVPICDashLinePattern() override;

    const HVPICDashLinePattern& GetValue() const { return Value; }
    void SetValue(const HVPICDashLinePattern& aValue) { Value = aValue; }

    // The class id, a byte for StartsWithDash, the count (-1 for tick marks) and the lengths as doubles.
    void WriteBinary(HVBinaryStreamFormatter& Formatter) const override;
    void ReadBinary(HVBinaryStreamParser& Parser) override;
    void AddToCRC(HVCRCHasher& Hasher) const override;

    static HVRegistryItem* Create() { return new HVRegHVPICDashLinePattern; }

private:
    HVPICDashLinePattern Value;
};
