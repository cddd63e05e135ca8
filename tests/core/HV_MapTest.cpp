/*
 * Checks a hash map with chained buckets and a set with the same interface. The order of iteration
 * is treated as part of the behaviour: buckets in turn, and within a bucket the newest key first,
 * so changing the hash, the bucket count or the place where links are inserted breaks these
 * checks. Other checks cover ownership of the values, growth, and an insertion that runs out of
 * memory. The last of these sets a limit for the whole memory manager and has to lift it again.
 */
#include "lib/core/HV_AutoPtr.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_MemoryManager.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

// Gives the keys in the map's own order, unsorted, since that order is what the callers compare.
template <class K, class V>
std::vector<K> Keys(const HVMap<K, V>& Map)
{
    std::vector<K> Seen;
    for (HVReadOnlyIterator<K> It = Map.GetKeyIterator(); It.IsValid(); It.Advance())
        Seen.push_back(*It);
    return Seen;
}

// Keys 0 and 38 share bucket 0 of 19, keys 1 and 20 bucket 1.
HVMap<long, int> Sample()
{
    HVMap<long, int> Map(19);
    // Each new link goes to the front of its chain: bucket 0 takes 38 and then 0 and reads 0, 38,
    // while bucket 1 takes 1 and then 20 and reads 20, 1.
    for (long Key : {1L, 38L, 20L, 2L, 0L})
        Map.Insert(Key, static_cast<int>(Key) * 10);
    return Map;
}

} // namespace

TEST(HVMap, IteratesBucketByBucketNewestFirst)
{
    HVMap<long, int> Map = Sample();
    EXPECT_EQ(Keys(Map), (std::vector<long>{0, 38, 20, 1, 2}));

    std::vector<int> Values;
    for (HVIterator<int> It = Map.GetValueIterator(); It.IsValid(); It.Advance())
    {
        Values.push_back(*It);
        *It += 1;   // values may change while iterating
    }
    EXPECT_EQ(Values, (std::vector<int>{0, 380, 200, 10, 20}));

    HVIterator<HVMapKeyValuePair<long, int>> It = Map.GetIterator();
    EXPECT_EQ(It->Key, 0);
    // The value was 0 and was raised by the loop above, which shows that the loop wrote into the
    // map itself.
    EXPECT_EQ(It->Value, 1);
    EXPECT_EQ(HVCountElements(It), 5);
    EXPECT_FALSE(It.Advance(5));
    EXPECT_EQ(FailedAssertion([&] { It.Advance(); }), "Link != NULL");
    EXPECT_EQ(FailedAssertion([&] { (void)*It; }), "Link != NULL");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_FALSE((HVMap<long, int>(7).GetIterator().IsValid()));
}

TEST(HVMap, CopiesReverseEachBucket)
{
    const HVMap<long, int> Source = Sample();
    HVMap<long, int> Copy(Source);
    // The copy reads each chain from the front and inserts at the front, so 0, 38 becomes 38, 0.
    // Code that relies on the order must not assume that a copy keeps it.
    EXPECT_EQ(Keys(Copy), (std::vector<long>{38, 0, 1, 20, 2}));
    EXPECT_EQ(Copy.GetBucketCount(), 19);

    HVMap<long, int> Assigned(3);
    Assigned.Insert(5, 5);
    Assigned = Source;
    // Assignment takes over the source's bucket count as well, so the 3 buckets and the key 5 are
    // gone.
    EXPECT_EQ(Assigned.GetBucketCount(), 19);
    EXPECT_EQ(Keys(Assigned), (std::vector<long>{38, 0, 1, 20, 2}));
    Assigned = Assigned;
    EXPECT_EQ(Keys(Assigned), (std::vector<long>{38, 0, 1, 20, 2}));
    Copy[38] = -1;
    EXPECT_EQ(Source.ContainsKey(38), true);
    int Value = 0;
    Source.GetValue(38, Value);
    EXPECT_EQ(Value, 380);
}

TEST(HVMap, InsertLookupAndDefaults)
{
    HVMap<long, int> Map = Sample();
    // True means that the key was there already and its value was replaced; false means that it
    // was added.
    EXPECT_TRUE(Map.InsertOrReplace(20, 7));
    EXPECT_FALSE(Map.InsertOrReplace(21, 8));
    EXPECT_EQ(FailedAssertion([&] { Map.Insert(1, 99); }), "not AlreadyExisted");
    EXPECT_EQ(Map[1], 99);   // replaced before the assertion failed

    int Value = -5;
    EXPECT_FALSE(Map.Lookup(3, Value));
    // A failed lookup leaves the caller's variable alone, so a default set beforehand survives.
    EXPECT_EQ(Value, -5);
    EXPECT_TRUE(Map.Lookup(20, Value));
    EXPECT_EQ(Value, 7);
    EXPECT_EQ(FailedAssertion([&] { Map.GetValue(3, Value); }), "MatchingLink");

    const int Count = Map.CountElements();
    // Reading a missing key through the brackets inserts it with the value 0, so the count goes
    // from 6 to 7. Lookup and ContainsKey ask without adding anything.
    EXPECT_EQ(Map[4], 0);
    EXPECT_EQ(Map.CountElements(), Count + 1);
    EXPECT_TRUE(Map.ContainsKey(4));
}

TEST(HVMap, RemoveAndClear)
{
    HVMap<long, int> Map = Sample();
    Map.Remove(38);   // the second link of its chain
    Map.Remove(20);   // the first
    EXPECT_EQ(Keys(Map), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(FailedAssertion([&] { Map.Remove(5); }), "Link != NULL");    // empty bucket
    EXPECT_EQ(FailedAssertion([&] { Map.Remove(19); }), "Link != NULL");   // not in its chain
    Map.Clear();
    EXPECT_TRUE(Map.IsEmpty());
    EXPECT_EQ(Map.CountElements(), 0);
    EXPECT_EQ(Map.GetBucketCount(), 19);
    Map.Insert(3, 3);
    EXPECT_FALSE(Map.IsEmpty());
}

TEST(HVMap, KeyHashes)
{
    // A negative key hashes as its unsigned 32-bit value, so the remainder that picks the bucket
    // is never negative.
    EXPECT_EQ(HVHash(-1L), 4294967295u);
    HVMap<long, int> Map(19);
    Map.Insert(5, 0);
    Map.Insert(-1, 0);   // 4294967295 % 19 = 5: the same bucket as 5, and newer
    Map.Insert(4, 0);
    EXPECT_EQ(Keys(Map), (std::vector<long>{4, -1, 5}));

    // 65 is the code of "A", not of "a": the hash ignores case even for the case-sensitive string.
    // "File" and "FILE" are then told apart by the comparison of the keys alone.
    EXPECT_EQ(HVHash(HVString("a")), 65u);
    HVMap<HVString, int> Exact(37);
    Exact.Insert("File", 1);
    EXPECT_FALSE(Exact.ContainsKey("FILE"));
    HVMap<HVCaseInsensitiveString, int> Names(37);
    Names.Insert(HVCaseInsensitiveString("File"), 1);
    int Value = 0;
    EXPECT_TRUE(Names.Lookup(HVCaseInsensitiveString("FILE"), Value));
    EXPECT_EQ(Value, 1);
    EXPECT_EQ(Keys(Names), (std::vector<HVCaseInsensitiveString>{"File"}));

    int Object = 0;
    HVSet<const int*> Pointers(13);
    Pointers.Insert(&Object);
    EXPECT_TRUE(Pointers.ContainsKey(&Object));
    EXPECT_FALSE(Pointers.ContainsKey(nullptr));
}

TEST(HVSet, KeysWithoutValues)
{
    HVSet<HVString> Set(13);
    Set.Insert("a");
    EXPECT_FALSE(Set.InsertOrReplace("b"));
    EXPECT_TRUE(Set.InsertOrReplace("b"));
    EXPECT_EQ(FailedAssertion([&] { Set.Insert("a"); }), "not AlreadyExisted");
    EXPECT_EQ(Set.CountElements(), 2);
    // Starts as true so that the false stored with each key of a set is seen to arrive.
    bool Stored = true;
    Set.GetValue("a", Stored);
    EXPECT_FALSE(Stored);
    Set.Remove("a");
    EXPECT_FALSE(Set.ContainsKey("a"));
}

namespace {

// Counts its living objects in a variable of the caller, which must outlive them. The implicit
// copy constructor would not count, so the objects are handled through pointers only.
struct Tracked
{
    explicit Tracked(int& aLive) : Live(aLive) { ++Live; }
    ~Tracked() { --Live; }
    int& Live;
};

} // namespace

TEST(HVMap, OwnsAutoPtrValues)
{
    int Live = 0;
    {
        HVMap<int, HVAutoPtr<Tracked>> Map(13);
        Map.Insert(1, HVAutoPtr<Tracked>(new Tracked(Live)));
        Map.Insert(2, HVAutoPtr<Tracked>(new Tracked(Live)));
        HVAutoPtr<Tracked> Third(new Tracked(Live));
        Map.Insert(3, Third);   // ownership passes to the map
        EXPECT_TRUE(Third.IsNull());
        EXPECT_EQ(Live, 3);
        // The count passes through 4 here, since the new object exists before the old one is
        // deleted.
        Map[1] = HVAutoPtr<Tracked>(new Tracked(Live));   // the replaced value is deleted
        EXPECT_EQ(Live, 3);
        Map.Remove(2);
        EXPECT_EQ(Live, 2);
        EXPECT_FALSE(Map[3].IsNull());
        Map.Clear();
        EXPECT_EQ(Live, 0);
        // Left in the map so that its destructor has a value to delete at the end of the block.
        Map.Insert(4, HVAutoPtr<Tracked>(new Tracked(Live)));
    }
    EXPECT_EQ(Live, 0);
}

TEST(HVMap, AGrowingMapGrowsWithWhatItHolds)
{
    // A fixed map keeps its buckets, and so its order of iteration, however full it is; a growing one keeps them
    // within its owner's sizing.
    HVMap<int, int> Fixed(7);
    HVMap<int, int> Small(7, hmGrowing);
    for (int Key = 0; Key < 100; ++Key)
        Fixed.Insert(Key, Key);
    // 13 keys are one short of two for each of the 7 buckets, and the map must not have grown yet.
    for (int Key = 0; Key < 2 * 7 - 1; ++Key)
        Small.Insert(Key, Key);
    EXPECT_EQ(Fixed.GetBucketCount(), 7);
    EXPECT_EQ(Small.GetBucketCount(), 7);

    // Filled far beyond it, the growing map grows with what it holds, and every key stays found with its value.
    HVMap<int, int> Map(7, hmGrowing);
    // Each value is its key divided by 7, so a key that ends up with another one's value shows.
    const int Count = 10000;
    for (int Key = 0; Key < Count; ++Key)
        Map.Insert(Key * 7, Key);
    EXPECT_EQ(Map.CountElements(), Count);
    // The bounds leave the exact steps of growth open: at most one bucket for each key, and at
    // least half of what MaxLoad keys to a bucket would need.
    EXPECT_GE(Map.GetBucketCount(), Count / HVMapBase::MaxLoad / 2);
    EXPECT_LE(Map.GetBucketCount(), Count);
    for (int Key = 0; Key < Count; ++Key)
    {
        int Value = -1;
        ASSERT_TRUE(Map.Lookup(Key * 7, Value));
        EXPECT_EQ(Value, Key);
    }
    int Visited = 0;
    // A link lost or doubled while the buckets were rebuilt would change the number of pairs
    // visited.
    for (auto Pair = Map.GetReadOnlyIterator(); Pair.IsValid(); Pair.Advance())
        ++Visited;
    EXPECT_EQ(Visited, Count);
    // Removes the keys 0, 14, 28 and so on, so 7 stays.
    for (int Key = 0; Key < Count; Key += 2)
        Map.Remove(Key * 7);
    EXPECT_EQ(Map.CountElements(), Count / 2);
    EXPECT_FALSE(Map.ContainsKey(0));
    EXPECT_TRUE(Map.ContainsKey(7));
    Map.Clear();
    EXPECT_TRUE(Map.IsEmpty());
}

// An insertion that runs out of memory as the map grows fails and leaves the map as it was: no key half inserted,
// none lost.
TEST(HVMap, AnInsertionThatCannotGrowTheMapLeavesItAsItWas)
{
    HVMap<int, int> Map(7, hmGrowing);
    int Count = 0;
    // Up to one key short of growing to a bucket array of more than a megabyte.
    while (Map.GetBucketCount() < 100000 or Count + 1 < HVMapBase::MaxLoad * Map.GetBucketCount())
    {
        // The keys run from 0 without gaps, so Count is also the next key not yet in the map.
        Map.Insert(Count, Count);
        ++Count;
    }
    const int Buckets = Map.GetBucketCount();
    // Leaves 256 KB above what is held now: too little for the larger bucket array, which the next
    // insertion needs.
    HVMemorySetLimit(HVMemoryGetStatistics().HeldBytes + (256 << 10));
    // Lifts the limit even if the test is left early; otherwise it would stay in force for the
    // tests that follow.
    struct LiftLimit
    {
        ~LiftLimit() { HVMemorySetLimit(0); }
    } Lift;
    EXPECT_THROW(Map.Insert(Count, Count), std::bad_alloc);
    HVMemorySetLimit(0);

    EXPECT_EQ(Map.CountElements(), Count);
    EXPECT_EQ(Map.GetBucketCount(), Buckets);
    EXPECT_FALSE(Map.ContainsKey(Count));
    int Found = 0;
    for (int Key = 0; Key < Count; ++Key)
    {
        int Value = -1;
        // Lookup runs first and fills Value before it is compared, and each key found with its own
        // value adds 1.
        Found += Map.Lookup(Key, Value) and Value == Key;
    }
    EXPECT_EQ(Found, Count);
    // The same insertion succeeds once the limit is gone, and now the map grows.
    Map.Insert(Count, Count);
    EXPECT_GT(Map.GetBucketCount(), Buckets);
    EXPECT_TRUE(Map.ContainsKey(Count));
}
