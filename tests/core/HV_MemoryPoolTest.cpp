/*
 * Checks the order in which a pool of fixed-size blocks hands out memory, and what survives
 * freeing, recycling and releasing. A pool is built from a block size, a number of blocks per
 * chunk and a flag that asks for cleared blocks. Tests build their own pools and share nothing,
 * but within a test the order of calls matters, since each expected address depends on the calls
 * before it.
 */
#include "lib/core/HV_MemoryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

TEST(HVMemoryPool, ChunksAreCarvedHighestAddressFirst)
{
    HVMemoryPool Pool(16, 4, false);
    char* First[4];
    for (auto& Block : First)
        Block = static_cast<char*>(Pool.Allocate());
    // One chunk: four adjacent blocks, handed out from the highest address down.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(First[i - 1] - First[i], 16) << i;

    // The fifth block comes from a second chunk, outside the first one.
    char* Fifth = static_cast<char*>(Pool.Allocate());
    // First[3] is the lowest block of the first chunk and First[0] the highest; the second chunk
    // may lie on either side.
    EXPECT_TRUE(Fifth < First[3] || Fifth > First[0]);
    char* Sixth = static_cast<char*>(Pool.Allocate());
    EXPECT_EQ(Fifth - Sixth, 16);
}

TEST(HVMemoryPool, AFreedBlockIsHandedOutAgain)
{
    HVMemoryPool Pool(16, 4, false);
    void* A = Pool.Allocate();
    void* B = Pool.Allocate();
    Pool.Free(A);
    // Two blocks of the chunk are still unused here, so getting A back shows that freed blocks go
    // out before new ones are carved.
    EXPECT_EQ(Pool.Allocate(), A);
    Pool.Free(B);
    Pool.Free(A);
    EXPECT_EQ(Pool.Allocate(), A);   // last freed, first reused
    EXPECT_EQ(Pool.Allocate(), B);
}

TEST(HVMemoryPool, ZeroOnAllocate)
{
    HVMemoryPool Pool(24, 2, true);
    auto* Block = static_cast<unsigned char*>(Pool.Allocate());
    std::memset(Block, 0xAB, 24);
    Pool.Free(Block);
    auto* Again = static_cast<unsigned char*>(Pool.Allocate());
    // The zero check means something only on the block that was filled with 0xAB, so a different
    // block ends the test here.
    ASSERT_EQ(Again, Block);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(Again[i], 0) << i;
}

TEST(HVMemoryPool, ReleaseAllStartsAfresh)
{
    HVMemoryPool Pool(16, 8, false);
    std::set<void*> Blocks;
    for (int i = 0; i < 100; ++i)
        Blocks.insert(Pool.Allocate());
    // The set drops duplicates, so 100 entries mean that no block was handed out twice across the
    // 13 chunks of 8.
    EXPECT_EQ(Blocks.size(), 100u);
    Pool.ReleaseAll();
    Pool.ReleaseAll();
    void* Block = Pool.Allocate();
    std::memset(Block, 1, 16);
}

TEST(HVMemoryPool, RecycleAllHandsOutTheFirstChunkAgain)
{
    HVMemoryPool Pool(16, 4, false);
    HVMemoryPool Empty(16, 4, false);
    Empty.RecycleAll();
    for (int Run = 0; Run < 3; ++Run)
    {
        char* First[4];
        for (auto& Block : First)
            Block = static_cast<char*>(Pool.Allocate());
        void* Later = nullptr;
        for (int i = 0; i < 10; ++i)
            Later = Pool.Allocate();
        // Puts a block from a later chunk up for reuse; if RecycleAll kept it, the next Allocate
        // would return it instead of First[0].
        Pool.Free(Later);
        Pool.RecycleAll();
        // Neither the freed block nor the later chunks come back: the first chunk again, in the same order.
        for (char* Block : First)
            EXPECT_EQ(Pool.Allocate(), Block) << Run;
        char* Fifth = static_cast<char*>(Pool.Allocate());
        EXPECT_TRUE(Fifth < First[3] || Fifth > First[0]) << Run;
        Pool.RecycleAll();
    }
    Pool.ReleaseAll();
    // After ReleaseAll there is no first chunk to go back to, and the next Allocate must still
    // give writable memory.
    Pool.RecycleAll();
    std::memset(Pool.Allocate(), 1, 16);
}

TEST(HVMemoryPool, BlocksSmallerThanALinkStillWork)
{
    HVMemoryPool Pool(1, 3, true);
    std::set<uintptr_t> Blocks;
    for (int i = 0; i < 7; ++i)
    {
        auto* Block = static_cast<char*>(Pool.Allocate());
        EXPECT_EQ(*Block, 0);
        *Block = 'x';
        // A one-byte block must still be aligned for a pointer, and seven blocks at three per
        // chunk check this across three chunks.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(Block) % alignof(void*), 0u);
        Blocks.insert(reinterpret_cast<uintptr_t>(Block));
    }
    EXPECT_EQ(Blocks.size(), 7u);
}

TEST(HVTypedMemoryPool, HandsOutRecords)
{
    struct Edge
    {
        double X, Y;
        Edge* Next;
    };
    HVTypedMemoryPool<Edge> Pool(64, true);
    Edge* Previous = nullptr;
    for (int i = 0; i < 200; ++i)
    {
        Edge* E = Pool.Allocate();
        EXPECT_EQ(E->Next, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(E) % alignof(Edge), 0u);
        E->X = i;
        E->Next = Previous;
        Previous = E;
    }
    int Count = 0;
    for (Edge* E = Previous; E; E = E->Next)
        EXPECT_EQ(E->X, 199 - Count++);
    EXPECT_EQ(Count, 200);
}
