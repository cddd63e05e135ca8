#include "lib/core/HV_MemoryPool.h"

#include "lib/core/HV_Debug.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Chunk headers and free blocks hold one link each, read and written by value so that no block needs more
// alignment than its size gives it.
void* ReadLink(const void* At)
{
    void* Link;
    std::memcpy(&Link, At, sizeof Link);
    return Link;
}

void WriteLink(void* At, void* Link)
{
    std::memcpy(At, &Link, sizeof Link);
}

constexpr size_t LinkSize = sizeof(void*);

// At least one link, rounded up to whole links so that every block starts pointer-aligned.
int EffectiveBlockSize(int RequestedSize)
{
    size_t Size = RequestedSize < static_cast<int>(LinkSize) ? LinkSize : static_cast<size_t>(RequestedSize);
    return static_cast<int>((Size + LinkSize - 1) / LinkSize * LinkSize);
}

} // namespace

HVMemoryPool::HVMemoryPool(int aBlockSize, int aBlocksPerChunk, bool aZeroOnAllocate)
    : BlockSize(0), BlocksPerChunk(aBlocksPerChunk), ZeroOnAllocate(aZeroOnAllocate)
{
    HVAssert(aBlockSize > 0);
    HVAssert(aBlocksPerChunk > 0);
    BlockSize = EffectiveBlockSize(aBlockSize);
}

HVMemoryPool::~HVMemoryPool()
{
    ReleaseAll();
}

void HVMemoryPool::Free(void* Block)
{
    WriteLink(Block, FirstFreeBlock);
    FirstFreeBlock = Block;
}

// Blocks are carved only when asked for, so a chunk costs nothing for the blocks a run never uses.
void* HVMemoryPool::CarveFromNewChunk()
{
    const size_t ChunkSize = LinkSize + static_cast<size_t>(BlockSize) * static_cast<size_t>(BlocksPerChunk);
    char* Chunk = static_cast<char*>(std::malloc(ChunkSize));
    if (!Chunk)
        throw std::bad_alloc();
    WriteLink(Chunk, MostRecentChunk);
    MostRecentChunk = Chunk;
    CarveBegin = Chunk + LinkSize;
    CarveEnd = Chunk + ChunkSize - BlockSize;
    return CarveEnd;
}

void HVMemoryPool::ReleaseAll()
{
    while (MostRecentChunk)
    {
        void* Previous = ReadLink(MostRecentChunk);
        std::free(MostRecentChunk);
        MostRecentChunk = Previous;
    }
    FirstFreeBlock = nullptr;
    CarveBegin = CarveEnd = nullptr;
}

void HVMemoryPool::RecycleAll()
{
    if (!MostRecentChunk)
        return;
    for (void* Previous = ReadLink(MostRecentChunk); Previous; Previous = ReadLink(MostRecentChunk))
    {
        std::free(MostRecentChunk);
        MostRecentChunk = Previous;
    }
    FirstFreeBlock = nullptr;
    CarveBegin = static_cast<char*>(MostRecentChunk) + LinkSize;
    CarveEnd = CarveBegin + static_cast<size_t>(BlockSize) * static_cast<size_t>(BlocksPerChunk);
}
