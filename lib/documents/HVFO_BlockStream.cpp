/*
 * Keeps an ordered list of owned block pointers in one shared implementation object and answers
 * for the whole flow by asking its blocks in turn. Blocks enter at the end and can be destroyed
 * early, one after another, which leaves a null slot so that the later blocks keep their indexes.
 * The measuring and fixup loops call through each slot without a null test, so they belong before
 * the first release.
 */
#include "lib/documents/HVFO_BlockStream.h"

#include "lib/core/HV_Debug.h"
#include "lib/documents/HVFO_Block.h"

#include <algorithm>

struct HVFO_BlockStream::HVFO_BlockStreamImp
{
    explicit HVFO_BlockStreamImp(HVFO_DistributionContext* aContext) : Context(aContext) {}
    HVFO_BlockStreamImp(const HVFO_BlockStreamImp&) = delete;
    HVFO_BlockStreamImp& operator=(const HVFO_BlockStreamImp&) = delete;
    ~HVFO_BlockStreamImp()
    {
        // Slots of released blocks hold null, which delete ignores.
        for (HVFO_Block* Block : Blocks)
            delete Block;
    }

    HVFO_DistributionContext* Context;
    std::vector<HVFO_Block*> Blocks;
    // Where the search for the next block to release starts.
    size_t NextRelease = 0;
};

HVFO_BlockStream::HVFO_BlockStream(HVFO_DistributionContext* aContext)
    : Ref(std::make_shared<HVFO_BlockStreamImp>(aContext))
{
}

int HVFO_BlockStream::GetNumBlocks() const
{
    return static_cast<int>(Ref->Blocks.size());
}

HVFO_Block* HVFO_BlockStream::GetBlock(int BlockIndex) const
{
    HVAssertText(BlockIndex >= 0 and BlockIndex < GetNumBlocks(), "BlockIndex < NumBlocks");
    return Ref->Blocks.at(static_cast<size_t>(BlockIndex));
}

void HVFO_BlockStream::AppendBlock(std::unique_ptr<HVFO_Block> Block)
{
    // The pointer is stored before the unique_ptr lets go of it: if push_back throws, the argument
    // still owns the block and frees it.
    Ref->Blocks.push_back(Block.get());
    Block.release();
}

void HVFO_BlockStream::ReleaseBlock(HVFO_Block* Block) const
{
    std::vector<HVFO_Block*>& Blocks = Ref->Blocks;
    // Blocks released in their order are found at the first slot looked at, so releasing a whole
    // stream takes linear time.
    const auto Found = std::find(Blocks.begin() + static_cast<std::ptrdiff_t>(Ref->NextRelease), Blocks.end(), Block);
    HVAssertText(Found != Blocks.end(), "Found != Blocks.end()");
    if (Found == Blocks.end())
        return;
    *Found = nullptr;
    Ref->NextRelease = static_cast<size_t>(Found - Blocks.begin()) + 1;
    delete Block;
}

HVFO_DistributionContext* HVFO_BlockStream::GetContext() const
{
    return Ref->Context;
}

HVFO_Range HVFO_BlockStream::GetWidthRange() const
{
    HVFO_Range Result(0, 0);
    for (HVFO_Block* Block : Ref->Blocks)
    {
        const HVFO_Range Width = Block->GetWidthRange();
        Result.Min = std::max(Result.Min, Width.Min);
        Result.Max = std::max(Result.Max, Width.Max);
    }
    return Result;
}

HVFO_Range HVFO_BlockStream::GetHeightRange(double Width, bool IncludeFirstSpaceBefore, bool IncludeLastSpaceAfter,
                                            double WrapWidth) const
{
    HVFO_Range Result(0, 0);
    const size_t N = Ref->Blocks.size();
    for (size_t i = 0; i < N; ++i)
    {
        HVFO_Block* Block = Ref->Blocks[i];
        double Spaces = 0;
        // Spaces add up and do not collapse: with 6 before and 4 after each of two blocks and both
        // flags false, the first block brings 4 and the second 6, which puts 10 between them.
        if (i > 0 or IncludeFirstSpaceBefore)
            Spaces += Block->GetStyle().BlockSpaceBefore;
        if (i + 1 < N or IncludeLastSpaceAfter)
            Spaces += Block->GetStyle().BlockSpaceAfter;
        const HVFO_Range Height = Block->GetHeightRange(Block->GetWrappedWidth(Width, WrapWidth));
        Result.Min += Height.Min + Spaces;
        Result.Max += Height.Max + Spaces;
    }
    return Result;
}

void HVFO_BlockStream::ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary) const
{
    for (HVFO_Block* Block : Ref->Blocks)
        Block->ResolveFixupText(Dictionary);
}
