// HVFO_BlockStream: the ordered blocks (paragraphs and tables) that fill one flow: a section's body, a page frame
// or a table cell. A counted handle: copies share the blocks, and blocks appended through any handle are seen by
// all. The stream owns its blocks.
#pragma once

#include "lib/documents/HVFO_Range.h"

#include <cstdint>
#include <memory>
#include <vector>

class HVFO_Block;
class HVFO_DistributionContext;
class HVFO_TextFixupDictionary;

class HVFO_BlockStream
{
public:
    explicit HVFO_BlockStream(HVFO_DistributionContext* aContext);

    int GetNumBlocks() const;
    // Null for a block released.
    HVFO_Block* GetBlock(int BlockIndex) const;
    void AppendBlock(std::unique_ptr<HVFO_Block> Block);
    // Deletes one of the stream's blocks, for a distribution that has placed it and will not ask for it again; its
    // place in the stream holds null from then on, and the stream is not to be measured any more. Blocks are
    // released in their order: the search for each starts after the one released before.
    void ReleaseBlock(HVFO_Block* Block) const;

    // The largest minimum and the largest maximum of the blocks' widths: the widest block decides.
    HVFO_Range GetWidthRange() const;
    // The height at Width: the blocks' heights and the spaces between them, which add up; the space before the
    // first and after the last block only when asked for. Each block as wide as it is where text wraps at
    // WrapWidth (HVFO_Block::GetWrappedWidth).
    HVFO_Range GetHeightRange(double Width, bool IncludeFirstSpaceBefore, bool IncludeLastSpaceAfter,
                              double WrapWidth = 0) const;
    void ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary) const;

    HVFO_DistributionContext* GetContext() const;

private:
    struct HVFO_BlockStreamImp;

    std::shared_ptr<HVFO_BlockStreamImp> Ref;
};
