// Fixed-size blocks carved from larger chunks, for algorithms that make and drop many small records.
#pragma once

#include <cstddef>
#include <cstring>

class HVMemoryPool
{
public:
    // A block is at least as large as a pointer: a free block holds the link to the next free one.
    HVMemoryPool(int aBlockSize, int aBlocksPerChunk, bool aZeroOnAllocate);
    ~HVMemoryPool();
    HVMemoryPool(const HVMemoryPool&) = delete;
    HVMemoryPool& operator=(const HVMemoryPool&) = delete;

    // Constant time; one heap allocation serves a whole chunk of blocks, handed out from its highest address
    // down as they are asked for. Inline: the algorithms take records in their innermost loops.
    void* Allocate()
    {
        void* Block = FirstFreeBlock;
        if (Block)
            std::memcpy(&FirstFreeBlock, Block, sizeof FirstFreeBlock);
        else if (CarveEnd != CarveBegin)
            Block = CarveEnd -= BlockSize;
        else
            Block = CarveFromNewChunk();
        if (ZeroOnAllocate)
            std::memset(Block, 0, static_cast<size_t>(BlockSize));
        return Block;
    }
    // Puts the block back on the free list; it must have come from this pool.
    void Free(void* Block);
    // Gives every chunk back to the heap. Blocks handed out before become invalid.
    void ReleaseAll();
    // Gives every chunk but the first back to the heap and makes all of the first free again: for a pool that
    // is emptied after every run of an algorithm, so that small runs go to the heap only once. Blocks handed
    // out before become invalid.
    void RecycleAll();

private:
    void* CarveFromNewChunk();

    int BlockSize;
    int BlocksPerChunk;
    bool ZeroOnAllocate;
    void* MostRecentChunk = nullptr;   // each chunk begins with the link to the previous one
    void* FirstFreeBlock = nullptr;    // each free block begins with the link to the next free one
    // The blocks of the most recent chunk below CarveEnd have not been handed out yet.
    char* CarveBegin = nullptr;
    char* CarveEnd = nullptr;
};

// A pool of uninitialised storage for records of type T.
template <class T>
class HVTypedMemoryPool : public HVMemoryPool
{
public:
    HVTypedMemoryPool(int aBlocksPerChunk, bool aZeroOnAllocate)
        : HVMemoryPool(static_cast<int>(sizeof(T)), aBlocksPerChunk, aZeroOnAllocate)
    {
    }

    T* Allocate() { return static_cast<T*>(HVMemoryPool::Allocate()); }
    void Free(T* Block) { HVMemoryPool::Free(Block); }
};
