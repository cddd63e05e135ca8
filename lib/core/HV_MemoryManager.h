// The memory manager behind every allocation of the program: operator new and delete in all their forms and the C
// runtime's malloc, calloc, realloc, free, strdup and wcsdup are replaced by it at link time, in every program
// that links the core library. Blocks of up to 512 KB come from size classes with free lists, cached per thread
// without a lock; larger blocks are mapped from the system on their own and given back to it when freed (one that
// grows through realloc grows where it lies, without a copy, while its room lasts). Every
// block is aligned to 16 bytes. A block may be freed on any thread.
//
// The C runtime's own functions that hand out blocks (_strdup, _wcsdup, _fullpath and the like) still use the
// runtime's heap; free and realloc recognise such blocks and pass them to the runtime. The runtime's functions
// that take a block (_msize, _expand, _recalloc) must not be given ours.
#pragma once

#include <cstddef>

// Whether the block came from the memory manager rather than from the runtime's heap. False for null.
bool HVMemoryIsManaged(const void* Block);

// The bytes a block from malloc or operator new can hold: at least what was asked for. 0 for null.
size_t HVMemoryBlockSize(const void* Block);

// Gives the memory of the free spans of small blocks back to the system now. They go back by themselves, but only
// once there have been many of them for a while.
void HVMemoryReleaseFreeMemory();

struct HVMemoryStatistics
{
    size_t LargeBlocks = 0;       // blocks mapped from the system on their own
    size_t LargeBlockBytes = 0;   // the memory they occupy
    size_t ThreadCaches = 0;      // threads that keep a cache of free blocks; a thread's goes when it ends
    size_t ReservedBytes = 0;     // address space reserved for small blocks; more is reserved as it fills
    // The memory held for blocks: the spans of small blocks in use (free blocks in them included) and the large
    // blocks; the most it has been since the program started; its limit, 0 for none.
    size_t HeldBytes = 0;
    size_t PeakHeldBytes = 0;
    size_t LimitBytes = 0;
};

HVMemoryStatistics HVMemoryGetStatistics();
// The peak starts again from what is held now, so that a benchmark can measure the peak of each stage of its work.
void HVMemoryResetPeak();

// Limits the memory held for blocks to Bytes (0: no limit). An allocation that would need more fails as it does
// when the system has no more memory to give: malloc returns null, operator new throws std::bad_alloc. Tests use it
// to make allocation fail where a real shortage would.
void HVMemorySetLimit(size_t Bytes);
// Sets the limit the environment's WORKBENCH_MEMORY_LIMIT gives (in bytes), if it has one, so that a program's runs
// can be tested the same way. Programs call it as their main begins: what runs before main (the runtime's start,
// the static initialisers) has no way to tell the user of a shortage.
void HVMemorySetLimitFromEnvironment();
