#include "language/compiler/TAM_ASTNodeArena.h"

#include <algorithm>
#include <new>

namespace
{
// Blocks are of one size, so that those of a tree that is gone serve the next parse as they are.
constexpr std::size_t BlockSize = 16 * 1024;

// Blocks of trees that are gone, kept for the next parses: a parse then takes no memory from the heap.
constexpr int NumSpareBlocks = 8;
std::atomic<void*> SpareBlocks[NumSpareBlocks];

void* NewBlock(std::size_t Size)
{
    if (Size == BlockSize)
        for (std::atomic<void*>& Spare : SpareBlocks)
            if (Spare.load(std::memory_order_relaxed) != nullptr)
                if (void* Block = Spare.exchange(nullptr, std::memory_order_acquire))
                    return Block;
    return ::operator new(Size);
}

void DeleteBlock(void* Block, std::size_t Size)
{
    if (Size == BlockSize)
        for (std::atomic<void*>& Spare : SpareBlocks)
        {
            void* Free = nullptr;
            if (Spare.load(std::memory_order_relaxed) == nullptr and
                Spare.compare_exchange_strong(Free, Block, std::memory_order_release))
                return;
        }
    ::operator delete(Block);
}
}

std::atomic<const void*> ASTNodeArena::CurrentOwner{nullptr};
ASTNodeArena* ASTNodeArena::CurrentArena = nullptr;

struct ASTNodeArena::Block
{
    Block* Previous;
    std::size_t Size;
};

namespace
{
constexpr std::size_t BlockHeaderSize = 16;
}

void ASTNodeArena::Pool::FreeBlocks()
{
    // The pool lies in the oldest block, which goes last.
    for (Block* B = Newest; B != nullptr;)
    {
        Block* const Previous = B->Previous;
        DeleteBlock(B, B->Size);
        B = Previous;
    }
}

ASTNodeArena::ASTNodeArena()
{
    const void* const Me = ThisThread();
    const void* Owner = CurrentOwner.load(std::memory_order_relaxed);
    if (Owner == Me)
        Outer = CurrentArena;
    else if (Owner != nullptr or not CurrentOwner.compare_exchange_strong(Owner, Me, std::memory_order_acquire))
        return;
    CurrentArena = this;
    Holds = true;
}

ASTNodeArena::~ASTNodeArena()
{
    if (Holds)
    {
        CurrentArena = Outer;
        if (Outer == nullptr)
            CurrentOwner.store(nullptr, std::memory_order_release);
    }
    if (Shared != nullptr and --Shared->Live == 0)
        Shared->FreeBlocks();
}

void* ASTNodeArena::AllocateOnHeap(std::size_t Size)
{
    auto* const H = static_cast<Header*>(::operator new(sizeof(Header) + Size));
    H->Owner = nullptr;
    return H + 1;
}

void ASTNodeArena::FreeOnHeap(void* Node) noexcept { ::operator delete(static_cast<Header*>(Node) - 1); }

void* ASTNodeArena::AllocateInNewBlock(std::size_t Size)
{
    static_assert(sizeof(Block) <= BlockHeaderSize and sizeof(Pool) <= sizeof(Header) * 2);
    const std::size_t Needed = sizeof(Header) + RoundUp(Size);
    const std::size_t PoolSize = Shared == nullptr ? RoundUp(sizeof(Pool)) : 0;
    const std::size_t WholeSize = std::max(BlockSize, BlockHeaderSize + PoolSize + Needed);
    char* const Memory = static_cast<char*>(NewBlock(WholeSize));
    auto* const B = reinterpret_cast<Block*>(Memory);
    B->Size = WholeSize;
    if (Shared == nullptr)
        Shared = new (Memory + BlockHeaderSize) Pool;
    B->Previous = Shared->Newest;
    Shared->Newest = B;
    Next = Memory + BlockHeaderSize + PoolSize;
    End = Memory + WholeSize;
    return Allocate(Size);
}
