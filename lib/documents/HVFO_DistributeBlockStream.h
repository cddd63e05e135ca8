// Distribution pours a block stream into a content area and the areas that follow it: it keeps together the
// blocks that must stay on one page, honours column and page breaks between blocks, splits the last block of a
// group when only part of it fits, shares out spare height, and justifies the content vertically and each block
// horizontally. When the areas run out, the area chain makes new pages.
//
// A block that fits no area whole, even an empty one, is still placed: split across areas when it can be, else
// cut off at the area's edge, so that neither it nor the rest of the stream is lost.
#pragma once

#include "lib/documents/HVFO_BlockStream.h"

#include <cstdint>

class HVFO_ContentArea;
class HVFO_DistributionContext;

class HVFO_DistributeBlockStream_Options
{
public:
    enum VerticalAllocationType
    {
        // Every block gets its minimum height.
        VerticalAllocation_Minimize = 0,
        // Spare height in an area is shared out among the blocks that can grow.
        VerticalAllocation_Maximize = 1
    };

    int GetVerticalAllocation() const { return VerticalAllocation; }
    void SetVerticalAllocation(int Value) { VerticalAllocation = Value; }
    // Where the content of an area sits when it leaves height over: 0 top, 1 center, 2 bottom.
    int GetVerticalJustification() const { return VerticalJustification; }
    void SetVerticalJustification(int Value) { VerticalJustification = Value; }
    // Whether the first block's space before is taken from the first area.
    bool GetIncludeFirstSpaceBefore() const { return IncludeFirstSpaceBefore; }
    void SetIncludeFirstSpaceBefore(bool Value) { IncludeFirstSpaceBefore = Value; }
    // Whether a block that is wider, at its narrowest, than the areas is divided into parts that fit, placed one
    // after the other (a table by its columns): on paper nothing may run past the edge.
    bool GetDivideWideBlocks() const { return DivideWideBlocks; }
    void SetDivideWideBlocks(bool Value) { DivideWideBlocks = Value; }
    // A width (blocks' indents included) above 0 at which blocks wrap on an area wider than that: only a block
    // that cannot be laid out so narrow takes more, up to the whole area. A view narrower than a wide table keeps
    // its text within the view while the table runs on to the right.
    double GetWrapWidth() const { return WrapWidth; }
    void SetWrapWidth(double Value) { WrapWidth = Value; }
    // Whether each of the stream's blocks is deleted as soon as it has been placed whole (HVFO_BlockStream::
    // ReleaseBlock), for a caller that lays the stream out once and keeps only the areas: the memory of the blocks
    // placed serves those that follow. A block split or divided stays until the distribution ends, with its parts.
    bool GetReleasePlacedBlocks() const { return ReleasePlacedBlocks; }
    void SetReleasePlacedBlocks(bool Value) { ReleasePlacedBlocks = Value; }

private:
    int32_t VerticalAllocation = VerticalAllocation_Maximize;
    int32_t VerticalJustification = 0;
    bool IncludeFirstSpaceBefore = false;
    bool DivideWideBlocks = false;
    bool ReleasePlacedBlocks = false;
    double WrapWidth = 0;
};

// Distributes the whole stream, starting in Area. True when every block was placed; false when the areas ran out
// (no next area and no new page allowed) or a break could not be honoured.
bool HVFO_DistributeBlockStream(HVFO_DistributionContext* Context, const HVFO_BlockStream& Stream,
                                HVFO_ContentArea* Area, const HVFO_DistributeBlockStream_Options& Options);
