/*
 * Provides memory for syntax tree nodes from large blocks that are released together once the
 * pool's Live count reaches zero. One thread at a time holds the current arena, claimed through an
 * atomic owner, and arenas nested on that thread are linked through Outer.
 */
#include "language/compiler/TAM_ASTNodeArena.h"

#include <algorithm>
#include <new>

std::atomic<const void*> ASTNodeArena::CurrentOwner{nullptr};
ASTNodeArena* ASTNodeArena::CurrentArena = nullptr;

struct ASTNodeArena::Block
{
    Block* Previous;
};

namespace
{
// The memory manager keeps freed blocks of a size for the next that asks, so the blocks of a tree that is gone serve
// the next parse without going back to the system.
constexpr std::size_t BlockSize = 16 * 1024;
constexpr std::size_t BlockHeaderSize = 16;
}

void ASTNodeArena::Pool::FreeBlocks()
{
    // The pool lies in the oldest block, which goes last.
    for (Block* B = Newest; B != nullptr;)
    {
        // The link lies inside the block, so it is read before the block is deleted.
        Block* const Previous = B->Previous;
        ::operator delete(B);
        B = Previous;
    }
}

ASTNodeArena::ASTNodeArena()
{
    const void* const Me = ThisThread();
    const void* Owner = CurrentOwner.load(std::memory_order_relaxed);
    // The owning thread nests its arenas; if another thread owns or wins the claim, Holds keeps
    // its initial value and CurrentArena is left alone.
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
        // Written before the release store, so the next thread to claim ownership sees it.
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
    // The caller's memory starts after the header; FreeOnHeap steps back by one Header to reach
    // the allocation.
    return H + 1;
}

void ASTNodeArena::FreeOnHeap(void* Node) noexcept { ::operator delete(static_cast<Header*>(Node) - 1); }

void* ASTNodeArena::AllocateInNewBlock(std::size_t Size)
{
    static_assert(sizeof(Block) <= BlockHeaderSize and sizeof(Pool) <= sizeof(Header) * 2);
    const std::size_t Needed = sizeof(Header) + RoundUp(Size);
    const std::size_t PoolSize = Shared == nullptr ? RoundUp(sizeof(Pool)) : 0;
    // An oversized request enlarges its block: with Needed at 20000 and the pool already made,
    // 20016 bytes are taken.
    const std::size_t WholeSize = std::max(BlockSize, BlockHeaderSize + PoolSize + Needed);
    char* const Memory = static_cast<char*>(::operator new(WholeSize));
    auto* const B = reinterpret_cast<Block*>(Memory);
    if (Shared == nullptr)
        Shared = new (Memory + BlockHeaderSize) Pool;
    B->Previous = Shared->Newest;
    Shared->Newest = B;
    Next = Memory + BlockHeaderSize + PoolSize;
    End = Memory + WholeSize;
    return Allocate(Size);
}
