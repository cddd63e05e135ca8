// The memory of the syntax-tree nodes one parse makes. While a parser runs, every node made on its thread is carved
// from the parse's arena by bumping a pointer, and deleting such a node only counts it off; the arena's memory goes
// back at once when the last of its nodes is deleted and the parse has ended. A tree thus costs one allocation per
// few thousand nodes instead of one per node, and deleting it frees a handful of blocks.
//
// Nodes made outside a parse, or on another thread while one runs, come from the heap as before. A node carries
// the arena it came from (or none) in a word before it, so that any node may be deleted anywhere, in any order,
// after the parse or long after it; the nodes of one parse are not deleted on two threads at the same time (a
// tree is deleted on one thread). Memory freed by deleting single nodes of a tree is reused only when the whole
// arena goes, so a kept tree holds at most what its parse made.
#pragma once

#include <atomic>
#include <cstddef>

class ASTNodeArena
{
public:
    // Makes the arena its thread's current one while it lives, unless another thread's parse holds the place; a
    // nested parse on the same thread takes the place and gives it back to the outer one.
    ASTNodeArena();
    ~ASTNodeArena();
    ASTNodeArena(const ASTNodeArena&) = delete;
    ASTNodeArena& operator=(const ASTNodeArena&) = delete;

    // The memory of a node of Size bytes (or of a part of one made with it), from the current arena of the
    // running thread if it has one, else from the heap; aligned to 16 bytes.
    static void* AllocateNode(std::size_t Size)
    {
        if (CurrentOwner.load(std::memory_order_relaxed) == ThisThread())
            return CurrentArena->Allocate(Size);
        return AllocateOnHeap(Size);
    }
    // Gives back the memory of a node that AllocateNode gave.
    static void FreeNode(void* Node) noexcept
    {
        if (Node == nullptr)
            return;
        Pool* const Owner = static_cast<Header*>(Node)[-1].Owner;
        if (Owner == nullptr)
            FreeOnHeap(Node);
        else if (--Owner->Live == 0)
            Owner->FreeBlocks();
    }

private:
    // The shared part of an arena, in its first block: the count of its live nodes, plus one while the arena
    // object lives, and its blocks.
    struct Block;
    struct Pool
    {
        long Live = 1;
        Block* Newest = nullptr;
        void FreeBlocks();
    };
    // What stands before every node: the pool of the arena it came from, or null for the heap.
    struct alignas(16) Header
    {
        Pool* Owner;
    };

    // An identity of the running thread that costs one instruction: the address of its thread information block.
    static const void* ThisThread()
    {
#if defined(_WIN64) and defined(__x86_64__)
        const void* Block;
        __asm__("movq %%gs:0x30, %0" : "=r"(Block));
        return Block;
#else
        static thread_local char Marker;
        return &Marker;
#endif
    }

    // The one place for a current arena: the thread whose parse holds it, and that parse's arena, which only that
    // thread reads.
    static std::atomic<const void*> CurrentOwner;
    static ASTNodeArena* CurrentArena;

    static void* AllocateOnHeap(std::size_t Size);
    static void FreeOnHeap(void* Node) noexcept;

    void* Allocate(std::size_t Size)
    {
        const std::size_t Needed = sizeof(Header) + RoundUp(Size);
        if (static_cast<std::size_t>(End - Next) < Needed)
            return AllocateInNewBlock(Size);
        auto* const H = reinterpret_cast<Header*>(Next);
        Next += Needed;
        H->Owner = Shared;
        ++Shared->Live;
        return H + 1;
    }
    void* AllocateInNewBlock(std::size_t Size);
    static std::size_t RoundUp(std::size_t Size) { return (Size + sizeof(Header) - 1) & ~(sizeof(Header) - 1); }

    Pool* Shared = nullptr;          // made with the first node; outlives the arena while nodes of it live
    char* Next = nullptr;            // the free room of the newest block
    char* End = nullptr;
    ASTNodeArena* Outer = nullptr;   // the arena of the enclosing parse on the same thread
    bool Holds = false;              // whether this arena is its thread's current one
};
