#include "lib/core/HV_MemoryManager.h"

#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

bool IsAligned(const void* Block, size_t Alignment) { return reinterpret_cast<uintptr_t>(Block) % Alignment == 0; }

// A pattern that differs from block to block (it starts from the block's address), so a block that overlaps
// another or was handed out twice shows.
uintptr_t SeedOf(const void* Block) { return reinterpret_cast<uintptr_t>(Block); }

unsigned char PatternByte(uintptr_t Seed, size_t Index)
{
    return static_cast<unsigned char>((Seed >> 4) * 31 + Index * 7);
}

void Fill(void* Block, size_t Bytes)
{
    auto* Bytes_ = static_cast<unsigned char*>(Block);
    for (size_t Index = 0; Index < Bytes; ++Index)
        Bytes_[Index] = PatternByte(SeedOf(Block), Index);
}

// Whether the first Bytes of Block hold the pattern that Fill wrote into a block with that seed.
bool HoldsPattern(const void* Block, size_t Bytes, uintptr_t Seed)
{
    const auto* Bytes_ = static_cast<const unsigned char*>(Block);
    for (size_t Index = 0; Index < Bytes; ++Index)
        if (Bytes_[Index] != PatternByte(Seed, Index))
            return false;
    return true;
}

bool HoldsPattern(const void* Block, size_t Bytes) { return HoldsPattern(Block, Bytes, SeedOf(Block)); }

constexpr size_t LargestClass = 512 * 1024;

// Sizes at and around the class boundaries, then blocks mapped on their own.
const size_t Sizes[] = {0,     1,     15,     16,     17,     100,          255,              256,    257, 1000,
                        4096,  8193,  65535,  65536,  65537,  300000, LargestClass, LargestClass + 1, 3 << 20};

} // namespace

TEST(HVMemoryManager, EveryKindOfAllocationGoesThroughIt)
{
    std::unique_ptr<int> Object(new int(5));
    std::unique_ptr<int[]> Array(new int[7]);
    std::vector<double> Vector(100);
    std::string Text(1000, 'x');   // allocated inside the C++ runtime library
    void* Malloc = std::malloc(24);
    void* Calloc = std::calloc(3, 8);
    void* Realloc = std::realloc(nullptr, 40);
    char* Copy = strdup("text");
    wchar_t* WideCopy = wcsdup(L"text");
    int Status = 0;
    char* Demangled = abi::__cxa_demangle("_ZN3Foo3BarEv", nullptr, nullptr, &Status);   // malloc inside the runtime
    ASSERT_EQ(Status, 0);
    EXPECT_STREQ(Demangled, "Foo::Bar()");

    const void* const Blocks[] = {Object.get(), Array.get(), Vector.data(), Text.data(), Malloc,  Calloc,
                                  Realloc,      Copy,        WideCopy,      Demangled};
    for (const void* Block : Blocks)
        EXPECT_TRUE(HVMemoryIsManaged(Block));
    EXPECT_STREQ(Copy, "text");
    EXPECT_STREQ(WideCopy, L"text");

    for (void* Block : {Malloc, Calloc, Realloc, static_cast<void*>(Copy), static_cast<void*>(WideCopy),
                        static_cast<void*>(Demangled)})
        std::free(Block);
    EXPECT_FALSE(HVMemoryIsManaged(nullptr));
}

TEST(HVMemoryManager, BlocksOfTheRuntimesOwnHeapAreFreedAndReallocatedThroughIt)
{
    char* Foreign = _strdup("from the runtime");   // the C runtime allocates this one itself
    ASSERT_NE(Foreign, nullptr);
    EXPECT_FALSE(HVMemoryIsManaged(Foreign));
    EXPECT_GE(HVMemoryBlockSize(Foreign), std::strlen(Foreign) + 1);

    char* Moved = static_cast<char*>(std::realloc(Foreign, 5000));
    ASSERT_NE(Moved, nullptr);
    EXPECT_TRUE(HVMemoryIsManaged(Moved));
    EXPECT_STREQ(Moved, "from the runtime");
    std::free(Moved);

    std::free(_strdup("freed at once"));
}

TEST(HVMemoryManager, BlocksAreAlignedAndHoldWhatWasAskedFor)
{
    for (size_t Size : Sizes)
    {
        SCOPED_TRACE(Size);
        void* FromMalloc = std::malloc(Size);
        char* FromNew = new char[Size];
        for (void* Block : {FromMalloc, static_cast<void*>(FromNew)})
        {
            ASSERT_NE(Block, nullptr);
            EXPECT_TRUE(IsAligned(Block, 16));
            EXPECT_TRUE(HVMemoryIsManaged(Block));
            const size_t Usable = HVMemoryBlockSize(Block);
            EXPECT_GE(Usable, Size);
            // Size classes waste at most a quarter, mapped blocks less than a page.
            EXPECT_LE(Usable, Size + (Size <= LargestClass ? Size / 4 + 16 : 4096));
            Fill(Block, Usable);
        }
        EXPECT_TRUE(HoldsPattern(FromMalloc, HVMemoryBlockSize(FromMalloc)));
        EXPECT_TRUE(HoldsPattern(FromNew, HVMemoryBlockSize(FromNew)));
        std::free(FromMalloc);
        delete[] FromNew;
    }
}

TEST(HVMemoryManager, ManyBlocksAtOnceNeitherOverlapNorMove)
{
    std::mt19937 Random(7);
    std::vector<std::pair<void*, size_t>> Blocks;
    for (int Index = 0; Index < 5000; ++Index)
    {
        const size_t Size = Random() % 64 == 0 ? Random() % 100000 : Random() % 600;
        Blocks.emplace_back(std::malloc(Size), Size);
        ASSERT_NE(Blocks.back().first, nullptr);
        Fill(Blocks.back().first, Size);
    }
    std::shuffle(Blocks.begin(), Blocks.end(), Random);
    for (const auto& [Block, Size] : Blocks)
    {
        ASSERT_TRUE(HoldsPattern(Block, Size)) << Size;
        std::free(Block);
    }
}

TEST(HVMemoryManager, AFreedBlockIsReusedForItsSizeClass)
{
    void* Block = std::malloc(100);
    std::free(Block);
    EXPECT_EQ(std::malloc(100), Block);
    std::free(Block);

    // operator new and malloc share the classes: 100 and 110 bytes are both served by 112-byte blocks.
    char* Chars = new char[100];
    delete[] Chars;
    void* Again = std::malloc(110);
    EXPECT_EQ(Again, static_cast<void*>(Chars));
    std::free(Again);
}

TEST(HVMemoryManager, ReallocKeepsTheContents)
{
    const struct
    {
        size_t From, To;
    } Cases[] = {
        {10, 12},           {10, 200},      {200, 10},      {1000, 70000},  {70000, 5000000},
        {5000000, 4000000}, {5000000, 100}, {600000, 300},  {65536, 65537}, {3000, 3000},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.From << " to " << Case.To);
        void* Block = std::malloc(Case.From);
        Fill(Block, Case.From);
        const uintptr_t Seed = SeedOf(Block);
        void* Moved = std::realloc(Block, Case.To);
        ASSERT_NE(Moved, nullptr);
        EXPECT_TRUE(IsAligned(Moved, 16));
        EXPECT_GE(HVMemoryBlockSize(Moved), Case.To);
        EXPECT_TRUE(HoldsPattern(Moved, std::min(Case.From, Case.To), Seed));
        std::free(Moved);
    }

    // A change within the block's room leaves it where it is.
    void* Block = std::malloc(10);
    EXPECT_EQ(std::realloc(Block, 12), Block);
    std::free(Block);

    void* Fresh = std::realloc(nullptr, 50);
    ASSERT_NE(Fresh, nullptr);
    EXPECT_EQ(std::realloc(Fresh, 0), nullptr);   // frees it, as the runtime's realloc does
}

// A block that grows past the small ones, as a long text built by appending does, gets room to grow on where it
// lies: later growth neither moves it nor copies it, and it all goes back to the system when freed.
TEST(HVMemoryManager, AGrowingLargeBlockGrowsWhereItLies)
{
    if (sizeof(void*) < 8)
        GTEST_SKIP() << "a 32-bit program keeps its address space";
    const HVMemoryStatistics Before = HVMemoryGetStatistics();
    size_t Size = LargestClass;
    char* Block = static_cast<char*>(std::malloc(Size));
    Fill(Block, Size);
    const uintptr_t Seed = SeedOf(Block);
    Size *= 2;
    char* Grown = static_cast<char*>(std::realloc(Block, Size));
    ASSERT_NE(Grown, nullptr);
    for (int Step = 0; Step < 2; ++Step)
    {
        SCOPED_TRACE(Size);
        Size *= 2;
        EXPECT_EQ(std::realloc(Grown, Size), Grown);
        EXPECT_GE(HVMemoryBlockSize(Grown), Size);
        EXPECT_GE(HVMemoryGetStatistics().LargeBlockBytes, Before.LargeBlockBytes + Size);
        std::memset(Grown + Size / 2, 1, Size / 2);   // the new part is there to be written
    }
    EXPECT_TRUE(HoldsPattern(Grown, LargestClass, Seed));
    // Past its room it moves, contents and all.
    char* Moved = static_cast<char*>(std::realloc(Grown, 2 * Size));
    ASSERT_NE(Moved, nullptr);
    EXPECT_TRUE(HoldsPattern(Moved, LargestClass, Seed));
    std::free(Moved);
    MEMORY_BASIC_INFORMATION Region {};
    ASSERT_NE(VirtualQuery(Grown, &Region, sizeof Region), 0u);
    EXPECT_EQ(Region.State, static_cast<DWORD>(MEM_FREE));
    EXPECT_EQ(HVMemoryGetStatistics().LargeBlockBytes, Before.LargeBlockBytes);
}

// Growing where it lies counts against the limit as any allocation does: refused, the block stays as it was.
TEST(HVMemoryManager, GrowthBeyondTheLimitLeavesTheBlock)
{
    if (sizeof(void*) < 8)
        GTEST_SKIP() << "a 32-bit program keeps its address space";
    char* Block = static_cast<char*>(std::malloc(LargestClass));
    Fill(Block, LargestClass);
    const uintptr_t Seed = SeedOf(Block);
    char* Grown = static_cast<char*>(std::realloc(Block, 2 * LargestClass));
    ASSERT_NE(Grown, nullptr);
    HVMemorySetLimit(HVMemoryGetStatistics().HeldBytes + LargestClass);
    struct LiftLimit
    {
        ~LiftLimit() { HVMemorySetLimit(0); }
    } Lift;
    EXPECT_EQ(std::realloc(Grown, 4 * LargestClass), nullptr);
    EXPECT_TRUE(HoldsPattern(Grown, LargestClass, Seed));
    HVMemorySetLimit(0);
    EXPECT_EQ(std::realloc(Grown, 4 * LargestClass), Grown);
    std::free(Grown);
}

TEST(HVMemoryManager, CallocZeroesEvenAReusedBlock)
{
    for (size_t Size : {size_t(24), size_t(4000), size_t(60000), size_t(300000), size_t(3) << 20})
    {
        SCOPED_TRACE(Size);
        void* Dirty = std::malloc(Size);
        std::memset(Dirty, 0xAB, Size);
        std::free(Dirty);
        auto* Zeroed = static_cast<unsigned char*>(std::calloc(Size / 4, 4));
        ASSERT_NE(Zeroed, nullptr);
        EXPECT_EQ(std::count(Zeroed, Zeroed + Size, 0), static_cast<long>(Size));
        std::free(Zeroed);
    }
}

TEST(HVMemoryManager, ImpossibleRequestsFailCleanly)
{
    volatile size_t Huge = SIZE_MAX / 2;
    errno = 0;
    EXPECT_EQ(std::malloc(Huge), nullptr);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(std::calloc(Huge, 4), nullptr);   // the product overflows
    void* volatile Block = std::malloc(100);   // volatile: the compiler takes the failed realloc for a free
    EXPECT_EQ(std::realloc(Block, Huge), nullptr);
    std::free(Block);   // still there after the failed realloc
    EXPECT_THROW(static_cast<void>(::operator new(Huge)), std::bad_alloc);
    EXPECT_EQ(::operator new(Huge, std::nothrow), nullptr);
}

// Under a limit, small and large blocks alike fail once the memory held would pass it, as they fail when the system
// has no more memory; after a failure there is still some memory for what handles it, what is freed can be had
// again, and the program goes on after the limit is lifted.
TEST(HVMemoryManager, AllocationBeyondTheLimitFailsAsOnAShortage)
{
    constexpr size_t Room = 32 << 20;
    const HVMemoryStatistics Before = HVMemoryGetStatistics();
    EXPECT_GE(Before.PeakHeldBytes, Before.HeldBytes);
    HVMemorySetLimit(Before.HeldBytes + Room);
    struct LiftLimit
    {
        ~LiftLimit() { HVMemorySetLimit(0); }
    } Lift;

    for (const size_t Size : {size_t(1000), size_t(100000), size_t(1) << 20})
    {
        SCOPED_TRACE(Size);
        std::vector<void*> Blocks;
        Blocks.reserve(2 * Room / Size);
        std::vector<void*> Handling;
        Handling.reserve(16);
        while (Blocks.size() < 2 * Room / Size)
        {
            void* Block = std::malloc(Size);
            if (not Block)
                break;
            Blocks.push_back(Block);
        }
        EXPECT_LT(Blocks.size(), 2 * Room / Size) << "the limit never refused a block";
        EXPECT_GT(Blocks.size(), Room / Size / 2) << "the limit refused long before it was reached";
        EXPECT_LE(HVMemoryGetStatistics().HeldBytes, Before.HeldBytes + Room);
        // A span of a class not used before, as the first exception of a thread and a message need.
        for (int Index = 0; Index < 16; ++Index)
            Handling.push_back(std::malloc(20000));
        EXPECT_EQ(std::count(Handling.begin(), Handling.end(), nullptr), 0) << "no memory to handle the failure";
        for (void* Block : Handling)
            std::free(Block);
        for (void* Block : Blocks)
            std::free(Block);
        HVMemoryReleaseFreeMemory();
        void* Again = std::malloc(Size);
        EXPECT_NE(Again, nullptr) << "what was freed cannot be had again";
        std::free(Again);
    }
    errno = 0;
    EXPECT_EQ(std::malloc(2 * Room), nullptr);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_THROW(static_cast<void>(::operator new(2 * Room)), std::bad_alloc);
    HVMemorySetLimit(0);
    void* Beyond = std::malloc(2 * Room);
    EXPECT_NE(Beyond, nullptr);
    std::free(Beyond);
    EXPECT_GE(HVMemoryGetStatistics().PeakHeldBytes, Before.HeldBytes + Room / 2);
}

TEST(HVMemoryManager, LargeBlocksGoBackToTheSystemWhenFreed)
{
    const HVMemoryStatistics Before = HVMemoryGetStatistics();
    constexpr size_t Size = 8 << 20;
    char* Block = static_cast<char*>(std::malloc(Size));
    ASSERT_NE(Block, nullptr);
    std::memset(Block, 1, Size);
    EXPECT_EQ(HVMemoryGetStatistics().LargeBlocks, Before.LargeBlocks + 1);
    EXPECT_GE(HVMemoryGetStatistics().LargeBlockBytes, Before.LargeBlockBytes + Size);

    std::free(Block);
    MEMORY_BASIC_INFORMATION Region {};
    ASSERT_NE(VirtualQuery(Block, &Region, sizeof Region), 0u);
    EXPECT_EQ(Region.State, static_cast<DWORD>(MEM_FREE));
    EXPECT_EQ(HVMemoryGetStatistics().LargeBlocks, Before.LargeBlocks);
}

TEST(HVMemoryManager, FreeSmallBlocksGoBackToTheSystemAndCanBeHadAgain)
{
    constexpr int Count = 20000;
    constexpr size_t Size = 2000;
    std::vector<char*> Blocks;
    for (int Pass = 0; Pass < 2; ++Pass)
    {
        SCOPED_TRACE(Pass);
        for (int Index = 0; Index < Count; ++Index)
        {
            Blocks.push_back(static_cast<char*>(std::malloc(Size)));
            std::memset(Blocks.back(), Index & 0xFF, Size);
        }
        int Intact = 0;
        for (int Index = 0; Index < Count; ++Index)
            Intact += Blocks[Index][0] == static_cast<char>(Index & 0xFF) and
                      Blocks[Index][Size - 1] == static_cast<char>(Index & 0xFF);
        EXPECT_EQ(Intact, Count);
        std::vector<uintptr_t> Addresses;
        for (char* Block : Blocks)
        {
            Addresses.push_back(reinterpret_cast<uintptr_t>(Block));
            std::free(Block);
        }
        Blocks.clear();

        HVMemoryReleaseFreeMemory();
        // All but the few blocks the thread and its class keep at hand are decommitted.
        int Decommitted = 0;
        for (uintptr_t Address : Addresses)
        {
            MEMORY_BASIC_INFORMATION Region {};
            VirtualQuery(reinterpret_cast<void*>(Address), &Region, sizeof Region);
            Decommitted += Region.State != MEM_COMMIT;
        }
        EXPECT_GT(Decommitted, Count * 9 / 10);
    }
}

// Small blocks fill the first reservation of address space and go on in further ones: every block stays valid and
// the manager's own, whichever reservation holds it, and the free ones of every reservation go back to the system.
TEST(HVMemoryManager, SmallBlocksGoOnBeyondTheFirstReservation)
{
    const size_t ReservedBefore = HVMemoryGetStatistics().ReservedBytes;
    ASSERT_GT(ReservedBefore, 0u);
    // Blocks of the largest class touch a page apiece only where they are written, so that this stays quick.
    std::vector<char*> Largest;
    while (HVMemoryGetStatistics().ReservedBytes == ReservedBefore)
    {
        ASSERT_LT(Largest.size(), ReservedBefore / LargestClass + 100) << "no further reservation";
        char* Block = static_cast<char*>(std::malloc(LargestClass));
        ASSERT_NE(Block, nullptr);
        Fill(Block, 64);
        Fill(Block + LargestClass - 64, 64);
        Largest.push_back(Block);
    }
    for (int Index = 0; Index < 20; ++Index)
        Largest.push_back(static_cast<char*>(std::malloc(LargestClass)));
    // Blocks of other sizes, from whichever reservation has room for them.
    std::vector<char*> Others;
    for (const size_t Size : {size_t(100), size_t(5000)})
        for (int Index = 0; Index < 20; ++Index)
        {
            Others.push_back(static_cast<char*>(std::malloc(Size)));
            Fill(Others.back(), 64);
        }
    int Intact = 0;
    for (size_t Index = 0; Index + 20 < Largest.size(); ++Index)
        Intact += HVMemoryIsManaged(Largest[Index]) and HVMemoryBlockSize(Largest[Index]) == LargestClass and
                  HoldsPattern(Largest[Index], 64) and HoldsPattern(Largest[Index] + LargestClass - 64, 64);
    EXPECT_EQ(Intact, static_cast<int>(Largest.size()) - 20);
    for (char* Block : Others)
        EXPECT_TRUE(HVMemoryIsManaged(Block) and HoldsPattern(Block, 64));
    // A block of the newest reservation keeps its place while its class does not change, and moves whole when it
    // does.
    char* Newest = Largest.back();
    Fill(Newest, 64);
    EXPECT_EQ(std::realloc(Newest, LargestClass - 1), Newest);
    Largest.back() = static_cast<char*>(std::realloc(Newest, 100));
    EXPECT_TRUE(HoldsPattern(Largest.back(), 64, SeedOf(Newest)));
    std::free(Largest.back());
    Largest.pop_back();

    for (char* Block : Others)
        std::free(Block);
    for (char* Block : Largest)
        std::free(Block);
    HVMemoryReleaseFreeMemory();
    int Decommitted = 0;
    for (char* Block : Largest)
    {
        MEMORY_BASIC_INFORMATION Region {};
        VirtualQuery(Block, &Region, sizeof Region);
        Decommitted += Region.State != MEM_COMMIT;
    }
    EXPECT_GT(Decommitted, static_cast<int>(Largest.size()) * 9 / 10);
}

TEST(HVMemoryManager, OverAlignedObjects)
{
    struct alignas(64) Line
    {
        char Bytes[64];
    };
    struct alignas(4096) Page
    {
        char Bytes[100];
    };
    for (int Index = 0; Index < 50; ++Index)
    {
        std::unique_ptr<Line> L(new Line);
        std::unique_ptr<Line[]> Lines(new Line[3]);
        std::unique_ptr<Page> P(new Page);
        std::unique_ptr<Page> Q(new (std::nothrow) Page);
        EXPECT_TRUE(IsAligned(L.get(), 64));
        EXPECT_TRUE(IsAligned(Lines.get(), 64));
        EXPECT_TRUE(IsAligned(P.get(), 4096));
        EXPECT_TRUE(IsAligned(Q.get(), 4096));
        std::memset(P->Bytes, 1, sizeof P->Bytes);
    }
}

// Threads allocate blocks and hand each to the next thread, which checks and frees it: every block is freed on
// another thread than its own. A thread's cache goes when the thread ends.
TEST(HVMemoryManager, ThreadsFreeEachOthersBlocks)
{
    constexpr int ThreadCount = 8;
    constexpr int BlocksPerThread = 6000;
    struct Mailbox
    {
        std::mutex Lock;
        std::vector<std::pair<void*, size_t>> Blocks;
    };
    std::vector<Mailbox> Mailboxes(ThreadCount);
    std::atomic<int> Producing {ThreadCount};
    std::atomic<int> Freed {0};
    std::atomic<int> Damaged {0};

    auto CheckAndFree = [&](Mailbox& Box) {
        std::vector<std::pair<void*, size_t>> Taken;
        {
            std::lock_guard<std::mutex> Guard(Box.Lock);
            Taken.swap(Box.Blocks);
        }
        for (const auto& [Block, Size] : Taken)
        {
            Damaged += not HoldsPattern(Block, Size);
            if (Size % 2)
                std::free(Block);
            else
                delete[] static_cast<char*>(Block);
            ++Freed;
        }
    };

    const size_t CachesBefore = HVMemoryGetStatistics().ThreadCaches;
    std::vector<std::thread> Threads;
    for (int Thread = 0; Thread < ThreadCount; ++Thread)
        Threads.emplace_back([&, Thread] {
            std::mt19937 Random(Thread);
            Mailbox& Next = Mailboxes[(Thread + 1) % ThreadCount];
            for (int Index = 0; Index < BlocksPerThread; ++Index)
            {
                const size_t Size = Random() % 1024 == 0 ? Random() % 1000000 : Random() % 1000;
                void* Block = Size % 2 ? std::malloc(Size) : new char[Size];
                Fill(Block, Size);
                {
                    std::lock_guard<std::mutex> Guard(Next.Lock);
                    Next.Blocks.emplace_back(Block, Size);
                }
                if (Index % 100 == 0)
                    CheckAndFree(Mailboxes[Thread]);
            }
            --Producing;
            while (Producing > 0)
                std::this_thread::yield();
            CheckAndFree(Mailboxes[Thread]);
        });
    for (std::thread& Thread : Threads)
        Thread.join();

    EXPECT_EQ(Freed, ThreadCount * BlocksPerThread);
    EXPECT_EQ(Damaged, 0);
    EXPECT_EQ(HVMemoryGetStatistics().ThreadCaches, CachesBefore);
}

// Destructors of thread-local objects run as the thread ends, before or after its cache has gone back.
TEST(HVMemoryManager, AThreadAllocatesWhileItEnds)
{
    struct AllocatesWhenDestroyed
    {
        std::string Text = std::string(100, 'x');
        ~AllocatesWhenDestroyed()
        {
            std::vector<std::string> Copies(50, Text);
            void* Block = std::malloc(300);
            std::free(Block);
            Text.clear();
        }
    };
    const size_t CachesBefore = HVMemoryGetStatistics().ThreadCaches;
    for (int Round = 0; Round < 4; ++Round)
    {
        std::thread Thread([] {
            thread_local AllocatesWhenDestroyed Local;
            EXPECT_TRUE(HVMemoryIsManaged(Local.Text.data()));
        });
        Thread.join();
    }
    EXPECT_EQ(HVMemoryGetStatistics().ThreadCaches, CachesBefore);
}
