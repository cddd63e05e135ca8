// The memory manager. Small blocks (up to SmallLimit) are carved from spans: runs of 64 KB granules in address
// ranges (regions) reserved as they fill, the first at the first allocation, each span serving one size class. A
// page map of each region from granule to span finds a block's span and class. Each thread keeps free lists of
// each class (its cache), used without a lock; a cache takes blocks from and gives them back to the central lists
// of its class in batches, under that class's lock. A freed block goes to the freeing thread's cache whichever
// thread allocated it, so frees across threads need nothing special. A thread's cache goes back to the central
// lists when the thread ends.
//
// Large blocks are mapped on their own (VirtualAlloc) and released when freed; a table of them, under a lock,
// tells them apart from blocks of the C runtime's heap, which free and realloc pass on to the runtime. A large block
// that realloc makes grow gets address space to grow on, and grows there without a copy.
//
// Nothing of the manager has a constructor that runs at start-up: the C runtime allocates before any static
// initialiser, so the manager sets itself up at its first call and all its state is zero-initialised. (One static
// initialiser starts the C++ runtime's lazy parts; see the end.)
#include "lib/core/HV_MemoryManager.h"

#include "lib/core/HV_Win32.h"

#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <exception>
#include <new>

#define HV_LIKELY(Condition) __builtin_expect(static_cast<bool>(Condition), 1)
#define HV_UNLIKELY(Condition) __builtin_expect(static_cast<bool>(Condition), 0)

namespace
{

// ---- Size classes ----

constexpr size_t Alignment = 16;
// Blocks up to half a megabyte come from size classes: mapping memory from the system and faulting its pages in
// costs far more under wine than reusing a block, and the runtime's heap too keeps blocks of this size.
constexpr size_t SmallLimit = 512 * 1024;
// 16 classes 16 bytes apart up to 256, then four classes per doubling up to SmallLimit.
constexpr unsigned ClassCount = 16 + 4 * 11;

constexpr unsigned HighestBit(size_t Value)
{
    return static_cast<unsigned>(8 * sizeof(unsigned long long) - 1 - __builtin_clzll(Value));
}

constexpr unsigned ClassOf(size_t Size)
{
    if (Size <= 256)
        return Size == 0 ? 0 : static_cast<unsigned>((Size - 1) >> 4);
    const size_t Last = Size - 1;
    const unsigned Exponent = HighestBit(Last);
    return 16 + (Exponent - 8) * 4 + static_cast<unsigned>((Last >> (Exponent - 2)) & 3);
}

constexpr size_t ClassSize(unsigned Class)
{
    if (Class < 16)
        return (Class + 1) * 16;
    const unsigned Exponent = 8 + (Class - 16) / 4;
    return (size_t(1) << Exponent) + ((Class - 16) % 4 + 1) * (size_t(1) << (Exponent - 2));
}

static_assert(ClassOf(SmallLimit) == ClassCount - 1 and ClassSize(ClassCount - 1) == SmallLimit);
static_assert(ClassOf(257) == 16 and ClassSize(16) == 320 and ClassOf(513) == 20 and ClassSize(20) == 640);

// A span holds at least eight blocks.
constexpr unsigned GranuleShift = 16;
constexpr size_t GranuleBytes = size_t(1) << GranuleShift;
constexpr unsigned SpanKinds = 7;   // spans of 64 KB to 4 MB

constexpr unsigned SpanKindOf(unsigned Class)
{
    unsigned Kind = 0;
    while ((GranuleBytes << Kind) < 8 * ClassSize(Class))
        ++Kind;
    return Kind;
}

static_assert(SpanKindOf(ClassCount - 1) == SpanKinds - 1);

// A cache moves blocks to and from the central lists this many at a time, and holds at most twice as many, or
// one block of a class above 64 KB.
constexpr unsigned BatchOf(unsigned Class)
{
    const size_t Blocks = 32 * 1024 / ClassSize(Class);
    return Blocks < 1 ? 1 : Blocks > 128 ? 128 : static_cast<unsigned>(Blocks);
}

constexpr unsigned LimitOf(unsigned Class) { return ClassSize(Class) > 64 * 1024 ? 1 : 2 * BatchOf(Class); }

// ---- Small helpers ----

class ExclusiveLock
{
public:
    explicit ExclusiveLock(SRWLOCK& aLock) : Lock(aLock) { AcquireSRWLockExclusive(&Lock); }
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&Lock); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    SRWLOCK& Lock;
};

// The system calls made on the slow paths must not change what GetLastError tells the caller of malloc.
class LastErrorKeeper
{
public:
    LastErrorKeeper() : Saved(GetLastError()) {}
    ~LastErrorKeeper() { SetLastError(Saved); }
    LastErrorKeeper(const LastErrorKeeper&) = delete;
    LastErrorKeeper& operator=(const LastErrorKeeper&) = delete;

private:
    DWORD Saved;
};

void*& NextOf(void* Block) { return *static_cast<void**>(Block); }

// ---- State ----

struct Span
{
    char* Start;
    size_t Bytes;
    size_t BlockSize;
    char* Unused;         // blocks from here on have never been handed out
    void* FreeBlocks;     // blocks handed out and given back
    uint32_t Used;        // blocks handed out (to caches or callers) and not given back
    uint32_t Class;
    uint32_t Kind;
    uint32_t Region;      // the index of the region it lies in
    bool InPartialList;
    Span* Previous;       // in the class's partial list
    Span* Next;           // in the class's partial list, or the arena's list of free spans
};

// The spans of a class that have blocks to hand out.
struct alignas(64) CentralClass
{
    SRWLOCK Lock;
    Span* Partial;
    unsigned PartialCount;
};

struct Bin
{
    void* Head;
    uint32_t Count;
    uint32_t Limit;
};

struct ThreadCache
{
    Bin Bins[ClassCount];
    ThreadCache* NextFree;
};

// Threads whose cache has been given back use this one: it holds nothing and takes nothing, so their blocks go
// straight to and from the central lists. Never written.
ThreadCache RetiredCache;

SRWLOCK InitializeLock;
std::atomic<bool> Initialized;

// The address ranges of the spans. Wine keeps a record of every page reserved, so a reservation costs time in
// proportion to its size, committed or not (about 20 ms a gigabyte on a loaded machine; 4 GB at once cost every
// start of every program 7 to 50 ms, 64 GB a second): the first region, which every program reserves, is small,
// and each later one, reserved when the last is full, twice the one before. A region is written once, under
// ArenaLock, before any span lies in it, its size last, and RegionCount publishes it; the first region is looked
// at before the others.
struct Region
{
    std::atomic<uintptr_t> Base;
    std::atomic<size_t> Size;
    std::atomic<Span**> PageMap;   // the span of each granule; null for granules no span has been carved from
};

constexpr unsigned MaxRegions = 24;
constexpr size_t FirstRegionBytes = size_t(256) << 20;
constexpr size_t LargestRegionBytes = sizeof(void*) == 8 ? size_t(4) << 30 : size_t(512) << 20;
// Where a region of the wanted size cannot be had, one of half the size is tried, down to this.
constexpr size_t SmallestRegionBytes = size_t(16) << 20;
Region Regions[MaxRegions];
std::atomic<unsigned> RegionCount;

// Under ArenaLock. Free spans stay committed, for quick reuse, until there are more of them than a large cache
// holds; then, once they have stayed that many for a while, most go back to the system at once, in as few calls
// as their addresses allow. Each call to map or unmap memory costs far more under wine than the work of a span,
// and freeing a large structure must not stop to give its memory back span by span, only to take it again when
// the next one is built.
SRWLOCK ArenaLock;
char* ArenaTop;         // spans are carved from here on, in the last region
char* CommittedTop;     // the last region is committed up to here, ahead of ArenaTop
bool RegionsExhausted;  // no further region could be reserved: small blocks come from the runtime's heap
constexpr size_t CommitAhead = 4 * 1024 * 1024;
Span* CommittedSpans[SpanKinds];
Span* DecommittedSpans[SpanKinds];
size_t CommittedFreeBytes;
constexpr size_t CommittedFreeLimit = 64 * 1024 * 1024;
constexpr size_t CommittedFreeKept = 16 * 1024 * 1024;
constexpr ULONGLONG DecommitDelay = 500;   // milliseconds
ULONGLONG DecommitDue;                      // GetTickCount64's time for it, 0 when none is due

CentralClass Central[ClassCount];

// Memory for spans' and caches' records, under MetaLock; it is never given back.
SRWLOCK MetaLock;
char* MetaNext;
char* MetaEnd;
ThreadCache* FreeCaches;
size_t LiveCaches;

// The cache of each thread: a TLS slot read straight from the thread's TEB when it has one of the first 64 slots.
DWORD CacheSlot = TLS_OUT_OF_INDEXES;
std::atomic<unsigned> FastCacheSlot {64};
// An FLS slot whose callback gives a thread's cache back when the thread ends.
DWORD ExitSlot = FLS_OUT_OF_INDEXES;

// The C runtime's own heap, for its blocks and for small blocks once the arena is full.
void* (*SystemMalloc)(size_t);
void (*SystemFree)(void*);
size_t (*SystemMsize)(void*);

void WINAPI GiveBackThreadCache(void* Cache);

// ---- The memory held ----

// What the manager holds for blocks: the spans it has handed out of the arena and the large blocks. It may be
// limited, so that tests can make allocation fail where a real shortage of memory would; 0 is no limit.
std::atomic<size_t> HeldBytes;
std::atomic<size_t> PeakHeldBytes;
std::atomic<size_t> HeldLimit;

// False, holding nothing, when Bytes more would pass the limit.
bool Hold(size_t Bytes)
{
    const size_t Limit = HeldLimit.load(std::memory_order_relaxed);
    const size_t Held = HeldBytes.fetch_add(Bytes, std::memory_order_relaxed) + Bytes;
    if (Limit != 0 and Held > Limit)
    {
        HeldBytes.fetch_sub(Bytes, std::memory_order_relaxed);
        return false;
    }
    size_t Peak = PeakHeldBytes.load(std::memory_order_relaxed);
    while (Held > Peak and not PeakHeldBytes.compare_exchange_weak(Peak, Held, std::memory_order_relaxed))
    {
    }
    return true;
}

void Unhold(size_t Bytes) { HeldBytes.fetch_sub(Bytes, std::memory_order_relaxed); }

// Memory held back, and given up when an allocation fails, so that what handles the failure finds some: the runtime
// that throws std::bad_alloc needs a little the first time a thread throws, and a message needs a little. It is
// taken again, on the paths that take memory from the system or give it back, once there is room for it and as much
// again: taken back as soon as it fits, it would be taken by the very allocations that handle the failure, before
// the ones it was given up for.
constexpr size_t CushionBytes = size_t(1) << 20;
std::atomic<void*> Cushion;

void TakeCushion()
{
    if (Cushion.load(std::memory_order_relaxed))
        return;
    const size_t Limit = HeldLimit.load(std::memory_order_relaxed);
    if (Limit != 0 and Limit - std::min(Limit, HeldBytes.load(std::memory_order_relaxed)) < 2 * CushionBytes)
        return;
    if (not Hold(CushionBytes))
        return;
    LastErrorKeeper KeepError;
    void* Block = VirtualAlloc(nullptr, CushionBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    void* None = nullptr;
    if (not Block or not Cushion.compare_exchange_strong(None, Block))
    {
        if (Block)
            VirtualFree(Block, 0, MEM_RELEASE);
        Unhold(CushionBytes);
    }
}

void GiveUpCushion()
{
    if (void* Block = Cushion.exchange(nullptr))
    {
        LastErrorKeeper KeepError;
        VirtualFree(Block, 0, MEM_RELEASE);
        Unhold(CushionBytes);
    }
}

void InitializeSlowly()
{
    LastErrorKeeper KeepError;
    ExclusiveLock Guard(InitializeLock);
    if (Initialized.load(std::memory_order_relaxed))
        return;
    HMODULE Runtime = GetModuleHandleW(L"msvcrt.dll");
    if (not Runtime)
        Runtime = GetModuleHandleW(L"ucrtbase.dll");
    SystemMalloc = reinterpret_cast<void* (*)(size_t)>(reinterpret_cast<void*>(GetProcAddress(Runtime, "malloc")));
    SystemFree = reinterpret_cast<void (*)(void*)>(reinterpret_cast<void*>(GetProcAddress(Runtime, "free")));
    SystemMsize = reinterpret_cast<size_t (*)(void*)>(reinterpret_cast<void*>(GetProcAddress(Runtime, "_msize")));

    CacheSlot = TlsAlloc();
    ExitSlot = FlsAlloc(GiveBackThreadCache);
    if (CacheSlot < 64)
        FastCacheSlot.store(CacheSlot, std::memory_order_relaxed);
    TakeCushion();
    Initialized.store(true, std::memory_order_release);
}

void Initialize()
{
    if (HV_UNLIKELY(not Initialized.load(std::memory_order_acquire)))
        InitializeSlowly();
}

// ---- Records ----

void* AllocateRecord(size_t Bytes)
{
    constexpr size_t Chunk = 256 * 1024;
    Bytes = (Bytes + 63) & ~size_t(63);
    if (MetaNext == nullptr or static_cast<size_t>(MetaEnd - MetaNext) < Bytes)
    {
        char* Memory = static_cast<char*>(VirtualAlloc(nullptr, Chunk, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (not Memory)
            return nullptr;
        MetaNext = Memory;
        MetaEnd = Memory + Chunk;
    }
    void* Record = MetaNext;
    MetaNext += Bytes;
    return Record;
}

// ---- Spans ----

// The span at Address when it lies in region R, else null; Found tells whether it lies there.
inline Span* SpanInRegion(const Region& R, uintptr_t Address, bool& Found)
{
    const size_t Size = R.Size.load(std::memory_order_acquire);
    const uintptr_t Offset = Address - R.Base.load(std::memory_order_relaxed);
    Found = Offset < Size;
    return Found ? R.PageMap.load(std::memory_order_relaxed)[Offset >> GranuleShift] : nullptr;
}

__attribute__((noinline)) Span* SpanInLaterRegion(uintptr_t Address)
{
    const unsigned Count = RegionCount.load(std::memory_order_acquire);
    for (unsigned Index = 1; Index < Count; ++Index)
    {
        bool Found;
        Span* S = SpanInRegion(Regions[Index], Address, Found);
        if (Found)
            return S;
    }
    return nullptr;
}

// The span of a block of the manager's; null for any other address (a large block, one of the runtime's heap).
inline Span* SpanOf(const void* Block)
{
    const uintptr_t Address = reinterpret_cast<uintptr_t>(Block);
    bool Found;
    Span* S = SpanInRegion(Regions[0], Address, Found);
    return HV_LIKELY(Found) ? S : SpanInLaterRegion(Address);
}

bool Commit(char* Start, size_t Bytes)
{
    return VirtualAlloc(Start, Bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

Span* PopSpan(Span*& List)
{
    Span* S = List;
    if (S)
        List = S->Next;
    return S;
}

void PushSpan(Span*& List, Span* S)
{
    S->Next = List;
    List = S;
}

// Reserves the next region, twice the size of the last one (or less, when that cannot be had), and carves from it
// from now on; false when no region can be had.
bool ReserveRegion()
{
    const unsigned Count = RegionCount.load(std::memory_order_relaxed);
    if (Count == MaxRegions or RegionsExhausted)
        return false;
    size_t Wanted = Count == 0 ? FirstRegionBytes : 2 * Regions[Count - 1].Size.load(std::memory_order_relaxed);
    if (Wanted > LargestRegionBytes)
        Wanted = LargestRegionBytes;
    for (size_t Size = Wanted; Size >= SmallestRegionBytes; Size /= 2)
    {
        void* Base = VirtualAlloc(nullptr, Size, MEM_RESERVE, PAGE_NOACCESS);
        if (not Base)
            continue;
        auto* PageMap = static_cast<Span**>(
            VirtualAlloc(nullptr, (Size >> GranuleShift) * sizeof(Span*), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (not PageMap)
        {
            VirtualFree(Base, 0, MEM_RELEASE);
            continue;
        }
        Region& R = Regions[Count];
        R.Base.store(reinterpret_cast<uintptr_t>(Base), std::memory_order_relaxed);
        R.PageMap.store(PageMap, std::memory_order_relaxed);
        R.Size.store(Size, std::memory_order_release);
        RegionCount.store(Count + 1, std::memory_order_release);
        ArenaTop = CommittedTop = static_cast<char*>(Base);
        return true;
    }
    RegionsExhausted = true;
    return false;
}

// A new span from the last region, which is committed ahead in large steps, or from a new region when the last
// has no room for it; null when no region has room.
Span* CarveSpan(unsigned Kind)
{
    const size_t Bytes = GranuleBytes << Kind;
    const auto EndOfLast = [] {
        const Region& Last = Regions[RegionCount.load(std::memory_order_relaxed) - 1];
        return Last.Base.load(std::memory_order_relaxed) + Last.Size.load(std::memory_order_relaxed);
    };
    const bool HasRoom = RegionCount.load(std::memory_order_relaxed) > 0 and
                      EndOfLast() - reinterpret_cast<uintptr_t>(ArenaTop) >= Bytes;
    if (not HasRoom and not ReserveRegion())
        return nullptr;
    const unsigned RegionIndex = RegionCount.load(std::memory_order_relaxed) - 1;
    const Region& R = Regions[RegionIndex];
    const uintptr_t End = EndOfLast();
    if (static_cast<size_t>(CommittedTop - ArenaTop) < Bytes)
    {
        const size_t Room = End - reinterpret_cast<uintptr_t>(CommittedTop);
        const size_t Step = Bytes > CommitAhead ? Bytes : CommitAhead;
        if (not Commit(CommittedTop, Step < Room ? Step : Room))
            return nullptr;
        CommittedTop += Step < Room ? Step : Room;
    }
    void* Record;
    {
        ExclusiveLock MetaGuard(MetaLock);
        Record = AllocateRecord(sizeof(Span));
    }
    if (not Record)
        return nullptr;
    auto* S = static_cast<Span*>(Record);
    S->Start = ArenaTop;
    S->Bytes = Bytes;
    S->Kind = Kind;
    S->Region = RegionIndex;
    ArenaTop += Bytes;
    Span** PageMap = R.PageMap.load(std::memory_order_relaxed);
    const size_t First =
        (reinterpret_cast<uintptr_t>(S->Start) - R.Base.load(std::memory_order_relaxed)) >> GranuleShift;
    for (size_t Granule = 0; Granule < (Bytes >> GranuleShift); ++Granule)
        PageMap[First + Granule] = S;
    return S;
}

// Sorts a list of spans by address (a merge sort, which needs no memory).
Span* SortedByAddress(Span* List)
{
    if (not List or not List->Next)
        return List;
    Span* Half = List;
    for (Span* Fast = List->Next; Fast and Fast->Next; Fast = Fast->Next->Next)
        Half = Half->Next;
    Span* Second = SortedByAddress(Half->Next);
    Half->Next = nullptr;
    Span* First = SortedByAddress(List);
    Span* Head = nullptr;
    Span** Tail = &Head;
    while (First and Second)
    {
        Span*& Lower = First->Start < Second->Start ? First : Second;
        *Tail = Lower;
        Tail = &Lower->Next;
        Lower = Lower->Next;
    }
    *Tail = First ? First : Second;
    return Head;
}

// Decommits free spans until Kept bytes of them are left, each run of adjacent spans of one region in one call.
void DecommitFreeSpans(size_t Kept)
{
    Span* Chosen = nullptr;
    for (unsigned Kind = SpanKinds; Kind-- > 0 and CommittedFreeBytes > Kept;)
        while (CommittedFreeBytes > Kept and CommittedSpans[Kind])
        {
            Span* S = PopSpan(CommittedSpans[Kind]);
            CommittedFreeBytes -= S->Bytes;
            PushSpan(Chosen, S);
        }
    Chosen = SortedByAddress(Chosen);
    while (Chosen)
    {
        char* RunStart = Chosen->Start;
        char* RunEnd = RunStart;
        const uint32_t RunRegion = Chosen->Region;
        while (Chosen and Chosen->Start == RunEnd and Chosen->Region == RunRegion)
        {
            Span* S = PopSpan(Chosen);
            RunEnd += S->Bytes;
            PushSpan(DecommittedSpans[S->Kind], S);
        }
        VirtualFree(RunStart, static_cast<size_t>(RunEnd - RunStart), MEM_DECOMMIT);
    }
}

// Decommits free spans when there have been too many for DecommitDelay; called as spans come and go.
void DecommitFreeSpansWhenDue()
{
    if (CommittedFreeBytes <= CommittedFreeLimit)
        DecommitDue = 0;
    else if (DecommitDue == 0)
        DecommitDue = GetTickCount64() + DecommitDelay;
    else if (GetTickCount64() >= DecommitDue)
    {
        DecommitFreeSpans(CommittedFreeKept);
        DecommitDue = 0;
    }
}

// A span for Class: a free one that is still committed, else one to commit again, else a new one; null when
// the arena is full or the span would pass the limit.
Span* TakeSpan(unsigned Class)
{
    LastErrorKeeper KeepError;
    const unsigned Kind = SpanKindOf(Class);
    if (not Hold(GranuleBytes << Kind))
        return nullptr;
    ExclusiveLock Guard(ArenaLock);
    Span* S = PopSpan(CommittedSpans[Kind]);
    if (S)
        CommittedFreeBytes -= S->Bytes;
    else if ((S = PopSpan(DecommittedSpans[Kind])) != nullptr)
    {
        if (not Commit(S->Start, S->Bytes))
        {
            PushSpan(DecommittedSpans[Kind], S);
            Unhold(GranuleBytes << Kind);
            return nullptr;
        }
    }
    else if ((S = CarveSpan(Kind)) == nullptr)
    {
        Unhold(GranuleBytes << Kind);
        return nullptr;
    }
    DecommitFreeSpansWhenDue();
    S->Class = Class;
    S->BlockSize = ClassSize(Class);
    S->Unused = S->Start;
    S->FreeBlocks = nullptr;
    S->Used = 0;
    S->InPartialList = false;
    S->Previous = S->Next = nullptr;
    TakeCushion();
    return S;
}

// Gives an empty span back to the arena.
void GiveBackSpan(Span* S)
{
    LastErrorKeeper KeepError;
    Unhold(S->Bytes);
    TakeCushion();
    ExclusiveLock Guard(ArenaLock);
    PushSpan(CommittedSpans[S->Kind], S);
    CommittedFreeBytes += S->Bytes;
    DecommitFreeSpansWhenDue();
}

void LinkPartial(CentralClass& C, Span* S)
{
    S->Previous = nullptr;
    S->Next = C.Partial;
    if (C.Partial)
        C.Partial->Previous = S;
    C.Partial = S;
    S->InPartialList = true;
    ++C.PartialCount;
}

void UnlinkPartial(CentralClass& C, Span* S)
{
    (S->Previous ? S->Previous->Next : C.Partial) = S->Next;
    if (S->Next)
        S->Next->Previous = S->Previous;
    S->InPartialList = false;
    --C.PartialCount;
}

// Takes up to Wanted blocks of Class from the central lists into a chain, in address order; returns how many.
unsigned TakeBlocks(unsigned Class, unsigned Wanted, void*& Chain)
{
    CentralClass& C = Central[Class];
    ExclusiveLock Guard(C.Lock);
    void* Head = nullptr;
    void** Tail = &Head;
    unsigned Taken = 0;
    while (Taken < Wanted)
    {
        Span* S = C.Partial;
        if (not S)
        {
            S = TakeSpan(Class);
            if (not S)
                break;
            LinkPartial(C, S);
        }
        const char* End = S->Start + S->Bytes;
        for (; Taken < Wanted; ++Taken, ++S->Used)
        {
            void* Block;
            if (S->FreeBlocks)
            {
                Block = S->FreeBlocks;
                S->FreeBlocks = NextOf(Block);
            }
            else if (static_cast<size_t>(End - S->Unused) >= S->BlockSize)
            {
                Block = S->Unused;
                S->Unused += S->BlockSize;
            }
            else
                break;
            *Tail = Block;
            Tail = &NextOf(Block);
        }
        if (not S->FreeBlocks and static_cast<size_t>(End - S->Unused) < S->BlockSize)
            UnlinkPartial(C, S);
    }
    *Tail = nullptr;
    Chain = Head;
    return Taken;
}

// Gives a null-terminated chain of blocks of Class back to their spans; a span left empty goes back to the arena
// unless it is the class's last one with room.
void GiveBackBlocks(unsigned Class, void* Chain)
{
    CentralClass& C = Central[Class];
    ExclusiveLock Guard(C.Lock);
    while (Chain)
    {
        void* Block = Chain;
        Chain = NextOf(Block);
        Span* S = SpanOf(Block);
        NextOf(Block) = S->FreeBlocks;
        S->FreeBlocks = Block;
        --S->Used;
        if (not S->InPartialList)
            LinkPartial(C, S);
        if (S->Used == 0 and C.PartialCount > 1)
        {
            UnlinkPartial(C, S);
            GiveBackSpan(S);
        }
    }
}

// ---- Thread caches ----

ThreadCache* NewThreadCache()
{
    ExclusiveLock Guard(MetaLock);
    ThreadCache* Cache = FreeCaches;
    if (Cache)
        FreeCaches = Cache->NextFree;
    else
    {
        Cache = static_cast<ThreadCache*>(AllocateRecord(sizeof(ThreadCache)));
        if (not Cache)
            return &RetiredCache;
    }
    for (unsigned Class = 0; Class < ClassCount; ++Class)
        Cache->Bins[Class] = Bin {nullptr, 0, LimitOf(Class)};
    ++LiveCaches;
    return Cache;
}

void WINAPI GiveBackThreadCache(void* Data)
{
    auto* Cache = static_cast<ThreadCache*>(Data);
    if (not Cache or Cache == &RetiredCache)
        return;
    LastErrorKeeper KeepError;
    // Whatever the thread frees from now on, in later exit callbacks, goes straight to the central lists.
    if (TlsGetValue(CacheSlot) == Cache)
        TlsSetValue(CacheSlot, &RetiredCache);
    for (unsigned Class = 0; Class < ClassCount; ++Class)
        if (Cache->Bins[Class].Head)
            GiveBackBlocks(Class, Cache->Bins[Class].Head);
    ExclusiveLock Guard(MetaLock);
    Cache->NextFree = FreeCaches;
    FreeCaches = Cache;
    --LiveCaches;
}

__attribute__((noinline)) ThreadCache* ThisThreadsCacheSlowly()
{
    Initialize();
    if (CacheSlot == TLS_OUT_OF_INDEXES)
        return &RetiredCache;
    LastErrorKeeper KeepError;
    auto* Cache = static_cast<ThreadCache*>(TlsGetValue(CacheSlot));
    if (Cache)
        return Cache;
    Cache = NewThreadCache();
    TlsSetValue(CacheSlot, Cache);
    if (Cache != &RetiredCache and ExitSlot != FLS_OUT_OF_INDEXES)
        FlsSetValue(ExitSlot, Cache);
    return Cache;
}

// TlsGetValue without the call: the first 64 slots are an array in the thread's TEB, addressed through GS (FS in a
// 32-bit program).
inline void* ReadTlsSlot(unsigned Slot)
{
    const uintptr_t Offset = offsetof(TEB, TlsSlots) + Slot * sizeof(void*);
    void* Value;
#if defined(__x86_64__)
    __asm__("movq %%gs:(%1), %0" : "=r"(Value) : "r"(Offset));
#elif defined(__i386__)
    __asm__("movl %%fs:(%1), %0" : "=r"(Value) : "r"(Offset));
#else
    Value = TlsGetValue(Slot);
#endif
    return Value;
}

inline ThreadCache* ThisThreadsCache()
{
    const unsigned Slot = FastCacheSlot.load(std::memory_order_relaxed);
    if (HV_LIKELY(Slot < 64))
    {
        auto* Cache = static_cast<ThreadCache*>(ReadTlsSlot(Slot));
        if (HV_LIKELY(Cache != nullptr))
            return Cache;
    }
    return ThisThreadsCacheSlowly();
}

// ---- Large blocks ----

// Each large block starts this far into its own mapping, behind a header with the bytes committed for it and the
// bytes of address space reserved for it.
constexpr size_t LargeHeader = Alignment;
static_assert(LargeHeader >= 2 * sizeof(size_t));
constexpr size_t Page = 4096;

// The large blocks, by address: open addressing with linear probing, under LargeLock.
class LargeBlockTable
{
public:
    bool Insert(uintptr_t Block)
    {
        if (2 * (Count + 1) > Capacity and not Grow())
            return false;
        size_t Index = Home(Block);
        while (Slots[Index])
            Index = (Index + 1) & (Capacity - 1);
        Slots[Index] = Block;
        ++Count;
        return true;
    }

    bool Contains(uintptr_t Block) const { return Capacity and Slots[Find(Block)] == Block; }

    bool Remove(uintptr_t Block)
    {
        if (not Capacity)
            return false;
        size_t Hole = Find(Block);
        if (Slots[Hole] != Block)
            return false;
        // Moves later entries of the probe run into the hole, so lookups need no tombstones.
        for (size_t Index = (Hole + 1) & (Capacity - 1); Slots[Index]; Index = (Index + 1) & (Capacity - 1))
        {
            const size_t Wanted = Home(Slots[Index]);
            if (((Index - Wanted) & (Capacity - 1)) >= ((Index - Hole) & (Capacity - 1)))
            {
                Slots[Hole] = Slots[Index];
                Hole = Index;
            }
        }
        Slots[Hole] = 0;
        --Count;
        return true;
    }

private:
    size_t Home(uintptr_t Block) const
    {
        uint64_t Hash = static_cast<uint64_t>(Block >> 16) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(Hash >> 32) & (Capacity - 1);
    }

    // The slot of Block, or the empty slot where its probe run ends.
    size_t Find(uintptr_t Block) const
    {
        size_t Index = Home(Block);
        while (Slots[Index] and Slots[Index] != Block)
            Index = (Index + 1) & (Capacity - 1);
        return Index;
    }

    bool Grow()
    {
        const size_t NewCapacity = Capacity ? 2 * Capacity : 512;
        auto* NewSlots = static_cast<uintptr_t*>(
            VirtualAlloc(nullptr, NewCapacity * sizeof(uintptr_t), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (not NewSlots)
            return false;
        uintptr_t* OldSlots = Slots;
        const size_t OldCapacity = Capacity;
        Slots = NewSlots;
        Capacity = NewCapacity;
        Count = 0;
        for (size_t Index = 0; Index < OldCapacity; ++Index)
            if (OldSlots[Index])
                Insert(OldSlots[Index]);
        if (OldSlots)
            VirtualFree(OldSlots, 0, MEM_RELEASE);
        return true;
    }

    uintptr_t* Slots = nullptr;
    size_t Capacity = 0;
    size_t Count = 0;
};

SRWLOCK LargeLock;
LargeBlockTable LargeBlocks;
size_t LargeBlockCount;
size_t LargeBlockBytes;

size_t& MappedBytesOf(void* Block) { return *reinterpret_cast<size_t*>(static_cast<char*>(Block) - LargeHeader); }
size_t& ReservedBytesOf(void* Block) { return reinterpret_cast<size_t*>(static_cast<char*>(Block) - LargeHeader)[1]; }

// The bytes of the mapping of a large block of Size; 0 when that cannot be.
size_t LargeMappingBytes(size_t Size)
{
    return Size > SIZE_MAX - LargeHeader - Page ? 0 : (Size + LargeHeader + Page - 1) & ~(Page - 1);
}

// A block that grows is given room to grow further where it lies, GrowthHeadroom times its size in address space,
// of which only what it holds is committed: a text built by appending to it is then never copied again, nor the fresh
// memory of each copy touched, which under wine costs far more than the copy. Address space is scarce in a 32-bit
// program, which gets none.
constexpr size_t GrowthHeadroom = sizeof(void*) == 8 ? 4 : 1;

// A mapping of Bytes committed within ReservedBytes of address space; null when it cannot be had.
char* MapCommitted(size_t Bytes, size_t ReservedBytes)
{
    if (ReservedBytes == Bytes)
        return static_cast<char*>(VirtualAlloc(nullptr, Bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    char* Mapping = static_cast<char*>(VirtualAlloc(nullptr, ReservedBytes, MEM_RESERVE, PAGE_READWRITE));
    if (Mapping and not Commit(Mapping, Bytes))
    {
        VirtualFree(Mapping, 0, MEM_RELEASE);
        Mapping = nullptr;
    }
    return Mapping;
}

// A new large block of Size, in a mapping of ReservedBytes of address space when that can be had (and no less than
// Size needs).
void* MapLarge(size_t Size, size_t ReservedBytes = 0)
{
    const size_t Bytes = LargeMappingBytes(Size);
    if (Bytes == 0)
        return nullptr;
    ReservedBytes = ReservedBytes > Bytes ? ReservedBytes : Bytes;
    LastErrorKeeper KeepError;
    if (not Hold(Bytes))
        return nullptr;
    char* Mapping = MapCommitted(Bytes, ReservedBytes);
    if (not Mapping and ReservedBytes != Bytes)
        Mapping = MapCommitted(Bytes, ReservedBytes = Bytes);
    if (not Mapping)
    {
        Unhold(Bytes);
        return nullptr;
    }
    void* Block = Mapping + LargeHeader;
    MappedBytesOf(Block) = Bytes;
    ReservedBytesOf(Block) = ReservedBytes;
    {
        ExclusiveLock Guard(LargeLock);
        if (LargeBlocks.Insert(reinterpret_cast<uintptr_t>(Block)))
        {
            ++LargeBlockCount;
            LargeBlockBytes += Bytes;
            return Block;
        }
    }
    VirtualFree(Mapping, 0, MEM_RELEASE);
    Unhold(Bytes);
    return nullptr;
}

__attribute__((noinline)) void* AllocateLarge(size_t Size, size_t ReservedBytes = 0)
{
    Initialize();
    void* Block = MapLarge(Size, ReservedBytes);
    if (not Block)
        GiveUpCushion();
    return Block;
}

// The bytes a large block can hold; 0 when Block is no large block of ours.
size_t LargeBlockSize(const void* Block)
{
    Initialize();
    ExclusiveLock Guard(LargeLock);
    return LargeBlocks.Contains(reinterpret_cast<uintptr_t>(Block))
               ? MappedBytesOf(const_cast<void*>(Block)) - LargeHeader
               : 0;
}

// Grows a large block to hold Size where it lies, within the address space reserved for it; false when it has
// no room there or the memory cannot be had.
bool GrowLargeInPlace(void* Block, size_t Size)
{
    const size_t Bytes = LargeMappingBytes(Size);
    const size_t Mapped = MappedBytesOf(Block);
    if (Bytes == 0 or Bytes > ReservedBytesOf(Block))
        return false;
    LastErrorKeeper KeepError;
    if (not Hold(Bytes - Mapped))
        return false;
    if (not Commit(static_cast<char*>(Block) - LargeHeader + Mapped, Bytes - Mapped))
    {
        Unhold(Bytes - Mapped);
        return false;
    }
    ExclusiveLock Guard(LargeLock);
    MappedBytesOf(Block) = Bytes;
    LargeBlockBytes += Bytes - Mapped;
    return true;
}

// Frees a block from outside the arena: a large block of ours, or one of the runtime's heap.
__attribute__((noinline)) void FreeOutsideArena(void* Block)
{
    if (not Block)
        return;
    Initialize();
    bool Large;
    size_t Bytes = 0;
    {
        ExclusiveLock Guard(LargeLock);
        Large = LargeBlocks.Remove(reinterpret_cast<uintptr_t>(Block));
        if (Large)
        {
            Bytes = MappedBytesOf(Block);
            --LargeBlockCount;
            LargeBlockBytes -= Bytes;
        }
    }
    if (not Large)
    {
        SystemFree(Block);
        return;
    }
    LastErrorKeeper KeepError;
    VirtualFree(static_cast<char*>(Block) - LargeHeader, 0, MEM_RELEASE);
    Unhold(Bytes);
    TakeCushion();
}

// ---- The allocation paths ----

__attribute__((noinline)) void* RefillAndAllocate(ThreadCache* Cache, unsigned Class)
{
    const unsigned Wanted = Cache == &RetiredCache ? 1 : BatchOf(Class);
    void* Chain = nullptr;
    const unsigned Taken = TakeBlocks(Class, Wanted, Chain);
    if (Taken == 0)
    {
        // The arena is full (or could not be reserved): the runtime's heap serves, and free knows its blocks. Under
        // a limit the allocation fails, as it would if the system had no more memory.
        Initialize();
        void* Block = HeldLimit.load(std::memory_order_relaxed) == 0 and SystemMalloc ? SystemMalloc(ClassSize(Class))
                                                                                       : nullptr;
        if (not Block)
            GiveUpCushion();
        return Block;
    }
    if (Cache != &RetiredCache)
    {
        Cache->Bins[Class].Head = NextOf(Chain);
        Cache->Bins[Class].Count = Taken - 1;
    }
    return Chain;
}

inline void* Allocate(size_t Size)
{
    if (HV_LIKELY(Size <= SmallLimit))
    {
        const unsigned Class = ClassOf(Size);
        ThreadCache* Cache = ThisThreadsCache();
        Bin& B = Cache->Bins[Class];
        void* Block = B.Head;
        if (HV_LIKELY(Block != nullptr))
        {
            B.Head = NextOf(Block);
            --B.Count;
            return Block;
        }
        return RefillAndAllocate(Cache, Class);
    }
    return AllocateLarge(Size);
}

// Frees into a full bin: a batch of it goes back to the central lists.
__attribute__((noinline)) void FreeIntoFullBin(ThreadCache* Cache, unsigned Class, void* Block)
{
    if (Cache == &RetiredCache)
    {
        NextOf(Block) = nullptr;
        GiveBackBlocks(Class, Block);
        return;
    }
    Bin& B = Cache->Bins[Class];
    NextOf(Block) = B.Head;
    void* Last = Block;
    for (unsigned Index = 1; Index < BatchOf(Class); ++Index)
        Last = NextOf(Last);
    B.Head = NextOf(Last);
    B.Count = B.Count + 1 - BatchOf(Class);
    NextOf(Last) = nullptr;
    GiveBackBlocks(Class, Block);
}

inline void Free(void* Block)
{
    const Span* S = SpanOf(Block);
    if (HV_LIKELY(S != nullptr))
    {
        const unsigned Class = S->Class;
        ThreadCache* Cache = ThisThreadsCache();
        Bin& B = Cache->Bins[Class];
        if (HV_LIKELY(B.Count < B.Limit))
        {
            NextOf(Block) = B.Head;
            B.Head = Block;
            ++B.Count;
            return;
        }
        FreeIntoFullBin(Cache, Class, Block);
        return;
    }
    FreeOutsideArena(Block);
}

// The bytes Block can hold, whoever allocated it.
size_t BlockSize(const void* Block)
{
    if (not Block)
        return 0;
    if (const Span* S = SpanOf(Block))
        return S->BlockSize;
    if (const size_t Large = LargeBlockSize(Block))
        return Large;
    return SystemMsize ? SystemMsize(const_cast<void*>(Block)) : 0;
}

void* Reallocate(void* Block, size_t Size)
{
    if (not Block)
        return Allocate(Size);
    if (Size == 0)
    {
        // As the runtime's realloc does.
        Free(Block);
        return nullptr;
    }
    size_t Large = 0;
    if (const Span* S = SpanOf(Block))
    {
        if (Size <= SmallLimit and ClassOf(Size) == S->Class)
            return Block;
    }
    else if (Large = LargeBlockSize(Block); Large and Size > SmallLimit and Size <= Large and Size >= Large / 2)
        return Block;
    else if (Large and Size > Large and GrowLargeInPlace(Block, Size))
        return Block;
    const size_t OldSize = BlockSize(Block);
    // A block that grows past the small ones gets room to grow on.
    const size_t Bytes = LargeMappingBytes(Size);
    void* Moved = Size > SmallLimit and Size > OldSize and Bytes <= SIZE_MAX / GrowthHeadroom
                      ? AllocateLarge(Size, GrowthHeadroom * Bytes)
                      : Allocate(Size);
    if (Moved)
    {
        std::memcpy(Moved, Block, OldSize < Size ? OldSize : Size);
        Free(Block);
    }
    return Moved;
}

void* AllocateOrSetErrno(size_t Size)
{
    void* Block = Allocate(Size);
    if (HV_UNLIKELY(not Block))
        errno = ENOMEM;
    return Block;
}

// ---- operator new ----

__attribute__((noinline)) void* NewAfterFailure(size_t Size)
{
    for (;;)
    {
        const std::new_handler Handler = std::get_new_handler();
        if (not Handler)
            throw std::bad_alloc();
        Handler();
        if (void* Block = Allocate(Size))
            return Block;
    }
}

inline void* New(size_t Size)
{
    void* Block = Allocate(Size);
    return HV_LIKELY(Block != nullptr) ? Block : NewAfterFailure(Size);
}

void* NewNoThrow(size_t Size) noexcept
{
    try
    {
        return New(Size);
    }
    catch (...)
    {
        return nullptr;
    }
}

// Over-aligned blocks: a larger block, the address of which is kept just below the aligned one.
void* NewAligned(size_t Size, std::align_val_t Alignment_)
{
    const size_t Wanted = static_cast<size_t>(Alignment_);
    if (Wanted <= Alignment)
        return New(Size);
    if (Size > SIZE_MAX - Wanted)
        throw std::bad_alloc();
    char* Raw = static_cast<char*>(New(Size + Wanted));
    char* Aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(Raw) + sizeof(void*) + Wanted - 1) &
                                            ~(static_cast<uintptr_t>(Wanted) - 1));
    reinterpret_cast<void**>(Aligned)[-1] = Raw;
    return Aligned;
}

void* NewAlignedNoThrow(size_t Size, std::align_val_t Alignment_) noexcept
{
    try
    {
        return NewAligned(Size, Alignment_);
    }
    catch (...)
    {
        return nullptr;
    }
}

void DeleteAligned(void* Block, std::align_val_t Alignment_) noexcept
{
    if (Block and static_cast<size_t>(Alignment_) > Alignment)
        Block = static_cast<void**>(Block)[-1];
    Free(Block);
}

// ---- The runtime's lazy start ----

// Parts of the C++ runtime start the first time they are used and end the program when that start finds no memory:
// the lock that guards the initialisation of function-local statics, and the main thread's exception state (a
// thread-local, allocated on first use). Started before main, they never meet a shortage later. (Another thread's
// exception state is allocated at its first exception, from the cushion when memory ran out.)
struct RuntimeStarter
{
    RuntimeStarter()
    {
        // A guarded static, and the exception state; volatile, as the runtime's query is pure and would be dropped.
        static volatile int Guarded = std::uncaught_exceptions();
        (void)Guarded;
    }
};

const RuntimeStarter StartRuntime;

} // namespace

// ---- The replaced functions ----

void* operator new(size_t Size) { return New(Size); }
void* operator new[](size_t Size) { return New(Size); }
void* operator new(size_t Size, const std::nothrow_t&) noexcept { return NewNoThrow(Size); }
void* operator new[](size_t Size, const std::nothrow_t&) noexcept { return NewNoThrow(Size); }
void* operator new(size_t Size, std::align_val_t A) { return NewAligned(Size, A); }
void* operator new[](size_t Size, std::align_val_t A) { return NewAligned(Size, A); }
void* operator new(size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept { return NewAlignedNoThrow(Size, A); }
void* operator new[](size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept { return NewAlignedNoThrow(Size, A); }

void operator delete(void* Block) noexcept { Free(Block); }
void operator delete[](void* Block) noexcept { Free(Block); }
void operator delete(void* Block, const std::nothrow_t&) noexcept { Free(Block); }
void operator delete[](void* Block, const std::nothrow_t&) noexcept { Free(Block); }
void operator delete(void* Block, size_t) noexcept { Free(Block); }
void operator delete[](void* Block, size_t) noexcept { Free(Block); }
void operator delete(void* Block, std::align_val_t A) noexcept { DeleteAligned(Block, A); }
void operator delete[](void* Block, std::align_val_t A) noexcept { DeleteAligned(Block, A); }
void operator delete(void* Block, std::align_val_t A, const std::nothrow_t&) noexcept { DeleteAligned(Block, A); }
void operator delete[](void* Block, std::align_val_t A, const std::nothrow_t&) noexcept { DeleteAligned(Block, A); }
void operator delete(void* Block, size_t, std::align_val_t A) noexcept { DeleteAligned(Block, A); }
void operator delete[](void* Block, size_t, std::align_val_t A) noexcept { DeleteAligned(Block, A); }

extern "C" {

void* malloc(size_t Size) { return AllocateOrSetErrno(Size); }

void free(void* Block) { Free(Block); }

void* calloc(size_t Count, size_t Size)
{
    size_t Bytes;
    if (__builtin_mul_overflow(Count, Size, &Bytes))
    {
        errno = ENOMEM;
        return nullptr;
    }
    void* Block = AllocateOrSetErrno(Bytes);
    // Large blocks are fresh mappings, zero already.
    if (Block and Bytes <= SmallLimit)
        std::memset(Block, 0, Bytes);
    return Block;
}

void* realloc(void* Block, size_t Size)
{
    void* Result = Reallocate(Block, Size);
    if (not Result and Size)
        errno = ENOMEM;
    return Result;
}

char* strdup(const char* Text)
{
    const size_t Bytes = std::strlen(Text) + 1;
    void* Copy = AllocateOrSetErrno(Bytes);
    return Copy ? static_cast<char*>(std::memcpy(Copy, Text, Bytes)) : nullptr;
}

wchar_t* wcsdup(const wchar_t* Text)
{
    const size_t Bytes = (std::wcslen(Text) + 1) * sizeof(wchar_t);
    void* Copy = AllocateOrSetErrno(Bytes);
    return Copy ? static_cast<wchar_t*>(std::memcpy(Copy, Text, Bytes)) : nullptr;
}

} // extern "C"

// ---- Queries ----

bool HVMemoryIsManaged(const void* Block)
{
    return Block and (SpanOf(Block) != nullptr or LargeBlockSize(Block) != 0);
}

size_t HVMemoryBlockSize(const void* Block) { return BlockSize(Block); }

void HVMemoryReleaseFreeMemory()
{
    Initialize();
    LastErrorKeeper KeepError;
    ExclusiveLock Guard(ArenaLock);
    DecommitFreeSpans(0);
    DecommitDue = 0;
}

void HVMemoryResetPeak()
{
    PeakHeldBytes.store(HeldBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void HVMemorySetLimit(size_t Bytes)
{
    Initialize();
    HeldLimit.store(Bytes, std::memory_order_relaxed);
}

void HVMemorySetLimitFromEnvironment()
{
    char Text[32];
    const DWORD Length = GetEnvironmentVariableA("WORKBENCH_MEMORY_LIMIT", Text, sizeof Text);
    if (Length == 0 or Length >= sizeof Text)
        return;
    size_t Limit = 0;
    for (DWORD Index = 0; Index < Length; ++Index)
    {
        if (Text[Index] < '0' or Text[Index] > '9' or Limit > (SIZE_MAX - 9) / 10)
            return;
        Limit = 10 * Limit + static_cast<size_t>(Text[Index] - '0');
    }
    HVMemorySetLimit(Limit);
}

HVMemoryStatistics HVMemoryGetStatistics()
{
    Initialize();
    HVMemoryStatistics Statistics;
    Statistics.HeldBytes = HeldBytes.load(std::memory_order_relaxed);
    Statistics.PeakHeldBytes = PeakHeldBytes.load(std::memory_order_relaxed);
    Statistics.LimitBytes = HeldLimit.load(std::memory_order_relaxed);
    {
        ExclusiveLock Guard(LargeLock);
        Statistics.LargeBlocks = LargeBlockCount;
        Statistics.LargeBlockBytes = LargeBlockBytes;
    }
    {
        ExclusiveLock Guard(ArenaLock);
        for (unsigned Index = 0; Index < RegionCount.load(std::memory_order_relaxed); ++Index)
            Statistics.ReservedBytes += Regions[Index].Size.load(std::memory_order_relaxed);
    }
    ExclusiveLock Guard(MetaLock);
    Statistics.ThreadCaches = LiveCaches;
    return Statistics;
}
