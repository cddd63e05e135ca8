/*
 * Tests the registry folder, which maps text keys to items it owns, together with the item type
 * table, the application's root folder and the stored form. The first tests work on folders in
 * memory: typed access, replacement, deletion and the assertions that guard against misuse. The
 * next ones fix the stored bytes, the order of the entries and the CRC. The last group feeds cut,
 * altered and deeply nested bytes to the reader and expects an HVException where the damage is
 * certain, not an assertion or a crash. Misuse by calling code and damage in stored data are thus
 * kept apart throughout.
 */
#include "lib/core/HV_Registry.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_AutoPtr.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_RegistryItems.h"
#include "tests/core/FailedAssertion.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/core/HV_RegistryTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// An item that counts the live instances of its class, to show what a folder deletes.
class CountedItem : public HVRegistryData
{
public:
    // Constructor and destructor keep Live equal to the number of instances that exist, so a
    // leaked item leaves it too high and a double deletion too low.
    CountedItem() { ++Live; }
    ~CountedItem() override { --Live; }
    // The streaming and CRC functions do nothing because these items are only created and deleted
    // here, never stored.
    void WriteBinary(HVBinaryStreamFormatter&) const override {}
    void ReadBinary(HVBinaryStreamParser&) override {}
    void AddToCRC(HVCRCHasher&) const override {}

    // Shared by all tests in the program. They compare it with absolute numbers, so each test has
    // to leave it at zero.
    static int Live;
};
int CountedItem::Live = 0;

} // namespace

TEST(HVRegistryFolder, AnEmptyFolderFindsNothingAndClearsHarmlessly)
{
    HVRegistryFolder Folder;
    for (const char* Key : {"", "A", "Named Topics"})
    {
        EXPECT_FALSE(Folder.DoesExist(Key));
        EXPECT_EQ(Folder.GetItem(Key), nullptr);
        EXPECT_FALSE(Folder.IsSubFolder(Key));
        // A getter on a missing key hands back the caller's default, and it must not add an entry
        // while doing so.
        EXPECT_EQ(Folder.GetInt32(Key, -7), -7);
    }
    Folder.Clear();
    // The second call covers a folder that has already been cleared.
    Folder.Clear();
    EXPECT_FALSE(Folder.DoesExist("A"));
}

TEST(HVRegistryFolder, KeysAreCaseSensitiveAndMayBeEmpty)
{
    HVRegistryFolder Folder;
    Folder.SetInt32("Width", 1);
    Folder.SetInt32("width", 2);
    // The empty text is a key like the others and gets an entry of its own.
    Folder.SetInt32("", 3);
    EXPECT_EQ(Folder.GetInt32("Width", 0), 1);
    EXPECT_EQ(Folder.GetInt32("width", 0), 2);
    EXPECT_EQ(Folder.GetInt32("", 0), 3);
    EXPECT_FALSE(Folder.DoesExist("WIDTH"));
}

TEST(HVRegistryFolder, EveryTypedSetterAndGetterRoundTrips)
{
    HVRegistryFolder Folder;
    HVPointInTime When(HVTime(13, 45, 1, 2), HVDate(14, 12, 2026));
    Folder.SetInt32("Int32", -2147483647L - 1);
    Folder.SetUInt32("UInt32", 4294967295UL);
    Folder.SetBool("Bool", true);
    Folder.SetDouble("Double", -0.125);
    // The explicit length keeps the zero byte in the middle; without it the string would end after
    // "a" and the round trip would prove less.
    Folder.SetString("String", HVString("a\0b", 3));
    Folder.SetHashInt("Hash", 0xDEADBEEF);
    Folder.SetPointInTime("When", When);

    EXPECT_EQ(Folder.GetInt32("Int32", 0), -2147483647L - 1);
    EXPECT_EQ(Folder.GetUInt32("UInt32", 0), 4294967295UL);
    EXPECT_TRUE(Folder.GetBool("Bool", false));
    EXPECT_EQ(Folder.GetDouble("Double", 0), -0.125);
    EXPECT_EQ(Folder.GetString("String", ""), HVString("a\0b", 3));
    EXPECT_EQ(Folder.GetHashInt("Hash", 0), 0xDEADBEEFu);
    EXPECT_TRUE(Folder.GetValue<HVRegPointInTime>("When", HVPointInTime()) == When);
}

TEST(HVRegistryFolder, GettersYieldTheDefaultForAnotherClassAndNeverConvert)
{
    // Each default asked for below differs from what a conversion of the stored 5 would give, so a
    // getter that converted would be noticed.
    HVRegistryFolder Folder;
    Folder.SetInt32("Int", 5);
    Folder.SetString("Text", "5");
    Folder.CreateSubFolder("Sub");
    Folder.SetUInt32("Unsigned", 5);

    EXPECT_EQ(Folder.GetDouble("Int", 1.5), 1.5);
    // Even a value that would fit is not converted: the class of the item decides, not its range
    // or width.
    EXPECT_EQ(Folder.GetUInt32("Int", 9), 9u);
    EXPECT_EQ(Folder.GetHashInt("Unsigned", 9), 9u);   // the same width, another class
    EXPECT_EQ(Folder.GetInt32("Text", -1), -1);
    EXPECT_EQ(Folder.GetString("Int", "default"), "default");
    EXPECT_EQ(Folder.GetBool("Sub", true), true);
    EXPECT_EQ(Folder.GetInt32("Missing", 42), 42);
    // The getters left every item where it was.
    EXPECT_EQ(Folder.GetString("Text", ""), "5");
    EXPECT_TRUE(Folder.IsSubFolder("Sub"));
}

TEST(HVRegistryFolder, ASetterAssignsInPlaceOrReplacesAnItemOfAnotherClass)
{
    HVRegistryFolder Folder;
    Folder.SetInt32("K", 1);
    HVRegistryItem* First = Folder.GetItem("K");
    Folder.SetInt32("K", 2);
    // The same address shows that the existing item took the new value. Pointers to an item
    // therefore survive a setter of the same class, but not one of another class, which deletes
    // the item.
    EXPECT_EQ(Folder.GetItem("K"), First);
    EXPECT_EQ(Folder.GetInt32("K", 0), 2);

    Folder.SetString("S", "text");
    EXPECT_EQ(Folder.GetInt32("S", -1), -1);
    Folder.SetInt32("S", 3);
    EXPECT_EQ(Folder.GetInt32("S", -1), 3);
    EXPECT_EQ(Folder.GetString("S", "gone"), "gone");

    // A sub-folder under the key is deleted with everything in it.
    HVRegistryFolder* Sub = Folder.CreateSubFolder("F");
    // One counted item sits directly in the sub-folder and one a level deeper, so the count
    // reaches zero only if deletion goes all the way down.
    Sub->Insert("Counted", std::make_unique<CountedItem>());
    Sub->CreateSubFolder("Deeper")->Insert("Counted", std::make_unique<CountedItem>());
    EXPECT_EQ(CountedItem::Live, 2);
    Folder.SetBool("F", false);
    EXPECT_EQ(CountedItem::Live, 0);
    EXPECT_FALSE(Folder.IsSubFolder("F"));
}

TEST(HVRegistryFolder, RemoveClearAndDestructionDeleteTheItems)
{
    {
        HVRegistryFolder Folder;
        Folder.Insert("A", std::make_unique<CountedItem>());
        Folder.Insert("B", std::make_unique<CountedItem>());
        Folder.CreateSubFolder("Sub")->Insert("C", std::make_unique<CountedItem>());
        EXPECT_EQ(CountedItem::Live, 3);
        // Remove deletes the item as well as its entry: the count falls from 3 to 2.
        Folder.Remove("A");
        EXPECT_EQ(CountedItem::Live, 2);
        EXPECT_FALSE(Folder.DoesExist("A"));
        Folder.Clear();
        EXPECT_EQ(CountedItem::Live, 0);
        EXPECT_FALSE(Folder.DoesExist("B"));
        // A cleared folder can be filled again. This item is left in place on purpose, so that the
        // end of the block shows the destructor deleting it.
        Folder.CreateSubFolder("Again")->Insert("D", std::make_unique<CountedItem>());
        EXPECT_EQ(CountedItem::Live, 1);
    }
    EXPECT_EQ(CountedItem::Live, 0);
}

TEST(HVRegistryFolder, SubFolders)
{
    HVRegistryFolder Folder;
    HVRegistryFolder* Created = Folder.GetOrCreateSubFolder("Layout");
    Created->SetInt32("X", 10);
    EXPECT_TRUE(Folder.IsSubFolder("Layout"));
    // A second request returns the same folder with its contents, so callers may ask again instead
    // of keeping the pointer.
    EXPECT_EQ(Folder.GetOrCreateSubFolder("Layout"), Created);
    EXPECT_EQ(Folder.GetExistingSubFolder("Layout"), Created);
    EXPECT_EQ(Created->GetInt32("X", 0), 10);

    // A value under the key gives way to a new, empty folder.
    Folder.SetDouble("Value", 1.0);
    // Unlike GetExistingSubFolder, which asserts when the key holds a value, this call deletes the
    // value and puts a folder in its place.
    HVRegistryFolder* Replacing = Folder.GetOrCreateSubFolder("Value");
    EXPECT_TRUE(Folder.IsSubFolder("Value"));
    EXPECT_FALSE(Replacing->DoesExist("X"));
    EXPECT_EQ(Folder.GetDouble("Value", -1.0), -1.0);
}

// The expected texts are the conditions of the assertions as they are written in the library, so
// rewording a condition there means changing it here too.
TEST(HVRegistryFolder, MisuseFailsItsAssertion)
{
    HVRegistryFolder Folder;
    Folder.SetInt32("Value", 1);
    Folder.CreateSubFolder("Sub");

    EXPECT_EQ(FailedAssertion([&] { Folder.Remove("Missing"); }), "DoesExist (Key)");
    EXPECT_EQ(FailedAssertion([&] { Folder.GetExistingSubFolder("Missing"); }), "DoesExist (Key)");
    // The key exists but holds an int32, so the first check passes and the one on the item's class
    // fails.
    EXPECT_EQ(FailedAssertion([&] { Folder.GetExistingSubFolder("Value"); }), "RF");
    EXPECT_EQ(FailedAssertion([&] { Folder.CreateSubFolder("Sub"); }), "not AlreadyExisted");
    // Insert and CreateSubFolder demand a free key. To overwrite an entry, callers use the setters
    // or GetOrCreateSubFolder.
    EXPECT_EQ(FailedAssertion([&] { Folder.Insert("Value", std::make_unique<HVRegInt32>(2)); }), "not AlreadyExisted");
}

TEST(HVRegistryFolder, BinaryDataItemsAreWrittenAndReadThroughStreams)
{
    HVRegistryFolder Folder;
    {
        HVBinaryStreamFormatter Out = Folder.GetBinaryDataFormatter("State");
        Out << 7L << HVString("open") << true;
    }
    {
        HVBinaryStreamParser In = Folder.GetBinaryDataParser("State");
        long Number;
        HVString Text;
        bool Flag;
        // The bytes carry no field names or types, so values have to be read in the order and with
        // the types they were written: long, string, bool.
        In >> Number >> Text >> Flag;
        EXPECT_EQ(Number, 7);
        EXPECT_EQ(Text, "open");
        EXPECT_TRUE(Flag);
        EXPECT_FALSE(In.GetSource()->IsDataAvailable());
        // Data stored by an older or damaged run can end early: a clear error, not an assertion.
        ExpectHVException([&] { In >> Number; }, "Error reading text",
                          "An attempt was made to read past the end of the text.");
    }

    // A new formatter starts from empty bytes; an item of another class under the key is replaced.
    auto* Item = dynamic_cast<HVBinaryDataRegistryItem*>(Folder.GetItem("State"));
    ASSERT_NE(Item, nullptr);
    // Item was fetched before this call and is used after it, which works because the item is
    // emptied and reused, not replaced. The length is 2, the size of one short, rather than the
    // earlier bytes plus 2.
    Folder.GetBinaryDataFormatter("State") << static_cast<short>(1);
    EXPECT_EQ(Item->GetData().GetLength(), 2);
    Folder.SetInt32("Other", 5);
    Folder.GetBinaryDataFormatter("Other") << 1L;
    // The int32 5 has given way to binary data, so the getter falls back to its default.
    EXPECT_EQ(Folder.GetInt32("Other", -1), -1);
}

// Asking for a parser changes the folder: a missing key gains an item, and an item of another
// class is deleted in favour of an empty one. Callers who only want to look should test the key
// first.
TEST(HVRegistryFolder, AMissingBinaryDataKeyReadsAsAnEmptyStreamAndLeavesAnEmptyItem)
{
    HVRegistryFolder Folder;
    Folder.SetString("WasText", "x");
    for (const char* Key : {"Missing", "WasText"})
    {
        HVBinaryStreamParser In = Folder.GetBinaryDataParser(Key);
        EXPECT_FALSE(In.GetSource()->IsDataAvailable());
        auto* Item = dynamic_cast<HVBinaryDataRegistryItem*>(Folder.GetItem(Key));
        ASSERT_NE(Item, nullptr) << Key;
        EXPECT_EQ(Item->GetData(), "");
    }
}

TEST(HVRegistryItemTypes, TheClassLibrarysClassesAreRegisteredUnderTheirIds)
{
    for (int i = 0; i < HVNumClassLibraryRegistryItemTypes; ++i)
    {
        // The id in the table, the id the factory is registered under and the id the created item
        // writes must be the same number; otherwise stored items would come back as another class
        // or not at all.
        const long Id = HVClassLibraryRegistryItemTypes[i].ClassId;
        HVAutoPtr<HVRegistryItem> Item(HVCreateRegistryItem(Id));
        ASSERT_FALSE(Item.IsNull()) << Id;
        HVString Bytes;
        {
            HVBinaryStreamFormatter Out(HVCreateStringStreamSink(Bytes));
            Out << *Item;
        }
        // Every item writes its own class id first.
        HVBinaryStreamParser In(HVCreateStringStreamSource(Bytes));
        long Written;
        In >> Written;
        EXPECT_EQ(Written, Id);
    }
    // An id without a registered class yields null instead of an assertion, because ids also come
    // from stored data that may be damaged.
    EXPECT_TRUE(HVCreateRegistryItem(1) == nullptr);
    EXPECT_TRUE(HVCreateRegistryItem(8) == nullptr);   // a GUI class, not registered in this program

    // Each id can be registered once, so a clash between two classes shows up at registration.
    EXPECT_EQ(FailedAssertion([] { HVRegisterRegistryItemType(HVRegInt32::ClassId, HVRegInt32::Create); }),
              "not AlreadyExisted");
    // The number must not belong to another class. The cast makes the lambda return the base
    // pointer; without it the return type would be CountedItem*.
    HVRegisterRegistryItemType(1000001, [] { return static_cast<HVRegistryItem*>(new CountedItem); });
    HVAutoPtr<HVRegistryItem> Item(HVCreateRegistryItem(1000001));
    EXPECT_TRUE(dynamic_cast<CountedItem*>(Item.Get()) != nullptr);
}

TEST(HVApplicationConfigurationRegistry, TheRootLivesFromStageZeroToStageTwelve)
{
    // This holds only while no root exists, so other tests in the program must not leave one
    // behind.
    EXPECT_EQ(FailedAssertion([] { HVGetApplicationConfigurationRegistry(); }), "ApplicationConfigurationRegistry");

    HVApplicationConfigurationRegistryStage(0);
    HVRegistryFolder* Root = HVGetApplicationConfigurationRegistry();
    ASSERT_NE(Root, nullptr);
    // A repeated stage 0 would lose the existing root and all in it, so it asserts before touching
    // it; the next line checks that the root is still the same.
    EXPECT_EQ(FailedAssertion([] { HVApplicationConfigurationRegistryStage(0); }),
              "ApplicationConfigurationRegistry == NULL");
    EXPECT_EQ(HVGetApplicationConfigurationRegistry(), Root);

    // Creates the topic's folder on the first request and returns it on later ones. The path is
    // the root, then "Named Topics", then the topic itself.
    HVRegistryFolder* Options = HVGetNamedTopicsRegistryFolder("User Options");
    Options->SetInt32("Precision", 6);
    EXPECT_EQ(HVGetNamedTopicsRegistryFolder("User Options"), Options);
    EXPECT_EQ(Root->GetExistingSubFolder("Named Topics")->GetExistingSubFolder("User Options"), Options);

    // Other stages leave the root alone.
    for (unsigned Stage = 1; Stage < 12; ++Stage)
        HVApplicationConfigurationRegistryStage(Stage);
    EXPECT_EQ(HVGetApplicationConfigurationRegistry(), Root);

    // Stage 12 ends the root's life, so Root and Options point to deleted folders from here on and
    // must not be used.
    HVApplicationConfigurationRegistryStage(12);
    EXPECT_EQ(FailedAssertion([] { HVGetApplicationConfigurationRegistry(); }), "ApplicationConfigurationRegistry");
}

// ---- Stored form ----------------------------------------------------------------------------------------------

TEST(HVRegistryStoredForm, FoldersAreWrittenByteForByteAndReadBack)
{
    // A stored folder is its class id, the number of entries and then the entries, each made of
    // key length, key, item class id and value. A sub-folder is an entry whose value is again a
    // count with entries.
    struct Case
    {
        const char* Name;
        std::function<void(HVRegistryFolder&)> Fill;
        const char* Bytes;
    };
    // The folder's class id 311415863 is 0x128FD437, hence 37 D4 8F 12. In the int32 row follow
    // the count 1, the key length 1, 41 for 'A', class id 3 and the value 5. The commas only
    // separate the fields for the reader.
    const Case Cases[] = {
        {"empty folder", [](HVRegistryFolder&) {}, "37 D4 8F 12 00 00 00 00"},
        {"one int32", [](HVRegistryFolder& F) { F.SetInt32("A", 5); },
         "37 D4 8F 12, 01 00 00 00, 01 00 00 00, 41, 03 00 00 00, 05 00 00 00"},
        {"nested folders", [](HVRegistryFolder& F) { F.CreateSubFolder("S")->SetBool("B", true); },
         "37 D4 8F 12, 01 00 00 00, 01 00 00 00, 53, 37 D4 8F 12, 01 00 00 00, 01 00 00 00, 42, 04 00 00 00, 01"},
        // A folder whose entries were all removed has a map but no entries.
        {"emptied folder", [](HVRegistryFolder& F) { F.SetInt32("A", 5); F.Remove("A"); },
         "37 D4 8F 12 00 00 00 00"},
    };
    for (const Case& C : Cases)
    {
        HVRegistryFolder Folder;
        C.Fill(Folder);
        EXPECT_EQ(AsHex(StoredBytes(Folder)), AsHex(HexBytes(C.Bytes))) << C.Name;

        HVRegistryFolder Read;
        // Reading replaces the contents of a folder, it does not merge into them, so this entry
        // has to vanish.
        Read.SetString("Old", "discarded by the read");
        ReadStoredFolder(Read, HexBytes(C.Bytes));
        EXPECT_FALSE(Read.DoesExist("Old")) << C.Name;
        EXPECT_EQ(AsHex(StoredBytes(Read)), AsHex(HexBytes(C.Bytes))) << C.Name;
    }
}

TEST(HVRegistryStoredForm, EntriesGoInBucketOrderNewestFirstAndAReadReversesABucket)
{
    // Two keys that share one of the 37 buckets, and one in another bucket.
    auto Bucket = [](const std::string& Key) { return HVString(Key.c_str()).GetHashValue(false) % 37u; };
    std::string First = "K0", Second, Other;
    // Tries K1, K2 and so on until both kinds of key are found. Searching by hash instead of
    // naming fixed keys keeps the test free of assumptions about which texts collide.
    for (int i = 1; Second.empty() or Other.empty(); ++i)
    {
        const std::string Key = "K" + std::to_string(i);
        if (Bucket(Key) == Bucket(First) and Second.empty())
            Second = Key;
        else if (Bucket(Key) != Bucket(First) and Other.empty())
            Other = Key;
    }
    // Takes the bytes of a single entry from a folder that holds nothing else; the 8 bytes cut off
    // are the class id and the count, 4 each.
    auto EntryBytes = [](const std::string& Key, long Value) {
        HVRegistryFolder One;
        One.SetInt32(Key.c_str(), Value);
        return StoredBytes(One).substr(8);   // without the class id and count
    };

    HVRegistryFolder Folder;
    Folder.SetInt32(First.c_str(), 1);
    // Inserted between the two keys that share a bucket, to show that the order of insertion
    // matters only within a bucket.
    Folder.SetInt32(Other.c_str(), 3);
    Folder.SetInt32(Second.c_str(), 2);
    // Second was inserted after First, so it comes before it.
    const std::string SharedBucket = EntryBytes(Second, 2) + EntryBytes(First, 1);
    const std::string Head = HexBytes("37 D4 8F 12 03 00 00 00");
    // Buckets are written in ascending order, so the place of the other key depends on which
    // bucket number is lower.
    const std::string Expected = Bucket(Other) < Bucket(First) ? Head + EntryBytes(Other, 3) + SharedBucket
                                                               : Head + SharedBucket + EntryBytes(Other, 3);
    EXPECT_EQ(AsHex(StoredBytes(Folder)), AsHex(Expected));

    HVRegistryFolder Read;
    ReadStoredFolder(Read, Expected);
    // The reader inserts entries as they come. Second is stored first and so becomes the older
    // one, and the next write puts First ahead of it.
    const std::string Reversed = EntryBytes(First, 1) + EntryBytes(Second, 2);
    EXPECT_EQ(AsHex(StoredBytes(Read)), AsHex(Bucket(Other) < Bucket(First) ? Head + EntryBytes(Other, 3) + Reversed
                                                                            : Head + Reversed + EntryBytes(Other, 3)));
}

// A folder of 100,000 keys is built, written and read in time proportional to its size (fixed chains and a
// duplicate check per entry read made that minutes), and is still stored bucket by bucket, newest first.
TEST(HVRegistryStoredForm, AFolderOfAHundredThousandKeysKeepsTheBucketOrder)
{
    const long NumKeys = 100000;
    HVRegistryFolder Folder;
    for (long i = 0; i < NumKeys; ++i)
        Folder.SetInt32(("Key " + std::to_string(i)).c_str(), i);
    const std::string Stored = StoredBytes(Folder);

    // Each entry: length, key, class id 3, value (the key's number, which is also its place in insertion order).
    size_t At = 8;
    uint32_t PreviousBucket = 0;
    // Higher than any value in the folder, so the first entry passes the comparison even when it
    // lies in bucket 0.
    long PreviousValue = NumKeys;
    long NumEntries = 0;
    // Puts the number together from its highest byte, at Offset + 3, down to its lowest. The cast
    // to unsigned char stops bytes from 80 up from spreading their sign over the rest.
    auto Int32At = [&](size_t Offset) {
        uint32_t Value = 0;
        for (int i = 3; i >= 0; --i)
            Value = Value << 8 | static_cast<unsigned char>(Stored[Offset + i]);
        return Value;
    };
    while (At < Stored.size())
    {
        const uint32_t Length = Int32At(At);
        const HVString Key(Stored.data() + At + 4, static_cast<int>(Length));
        // The value follows the length field, the key and the class id. For "Key 5", with length
        // 5, it starts 13 bytes into the entry, and the next entry begins at 17.
        const long Value = static_cast<long>(Int32At(At + 8 + Length));
        // The stored order follows 37 buckets whatever the folder uses internally for its size, so
        // this number is part of the file format and must stay fixed.
        const uint32_t Bucket = Key.GetHashValue(false) % 37u;
        // An assertion that ends the test, so that one wrong order does not report thousands of
        // failures.
        ASSERT_GE(Bucket, PreviousBucket) << Key.GetChars();
        if (Bucket == PreviousBucket)
        {
            // Values rise in the order of insertion, so newest first means that they fall within a
            // bucket. Across buckets they may jump either way.
            ASSERT_LT(Value, PreviousValue) << Key.GetChars();
        }
        PreviousBucket = Bucket;
        PreviousValue = Value;
        At += 12 + Length;
        ++NumEntries;
    }
    EXPECT_EQ(NumEntries, NumKeys);

    HVRegistryFolder Read;
    ReadStoredFolder(Read, Stored);
    // Samples 101 keys spread over the whole range, from 0 to 99700, rather than looking up each
    // one.
    for (long i = 0; i < NumKeys; i += 997)
        EXPECT_EQ(Read.GetInt32(("Key " + std::to_string(i)).c_str(), -1), i);
    Read.Remove("Key 5");
    EXPECT_FALSE(Read.DoesExist("Key 5"));
    // The removed entry took 4 bytes for the length, 5 for "Key 5" and 8 for the class id and the
    // value, 17 in all.
    EXPECT_EQ(StoredBytes(Read).size(), Stored.size() - 4 - 5 - 8);
}

TEST(HVRegistryStoredForm, TheFolderCRCFeedsKeysAndEntriesButNoCount)
{
    HVRegistryFolder Folder;
    Folder.SetInt32("A", 5);
    Folder.CreateSubFolder("S")->SetBool("B", true);
    HVCRCHasher Expected;
    // The class id alone, without the count that follows it in the stored form.
    const std::string Fed = HexBytes("37 D4 8F 12");
    Expected.AddBytes(Fed.data(), 4);
    // Entries in stored order: both keys are one character, so their buckets are their codes modulo 37.
    const std::string EntryA = HexBytes("41 03 00 00 00 05 00 00 00");
    // The key 'S', the sub-folder's class id, then its one entry: the key 'B', class id 4 and the
    // value 1. Both key lengths and the inner count are left out as well.
    const std::string EntryS = HexBytes("53 37 D4 8F 12 42 04 00 00 00 01");
    // Flipping bit 32 turns 65 into 97 and 83 into 115. Modulo 37 these are 23 and 4, so the entry
    // of 'S' is fed before that of 'A'.
    const std::string Entries = ('A' ^ 32) % 37 < ('S' ^ 32) % 37 ? EntryA + EntryS : EntryS + EntryA;
    Expected.AddBytes(Entries.data(), static_cast<int>(Entries.size()));

    HVCRCHasher Actual;
    Folder.AddToCRC(Actual);
    EXPECT_EQ(Actual.GetCRC(), Expected.GetCRC());
}

// ---- Damaged stored folders -----------------------------------------------------------------------------------

namespace {

// A stored tree with nesting, strings, binary data and fixed-width values: every kind of field to cut through.
std::string SampleStoredTree()
{
    // Both the truncation test and the random damage test start from this tree, so a new kind of
    // field added here is covered by both.
    HVRegistryFolder Folder;
    Folder.SetInt32("Execution Count", 12);
    Folder.SetString("Title", "Plant model");
    Folder.SetDouble("Splitter", 0.3);
    HVRegistryFolder* Dialogs = Folder.CreateSubFolder("Dialog Box Configuration");
    Dialogs->CreateSubFolder("Options")->SetBool("Maximized", true);
    Dialogs->SetPointInTime("Seen", HVPointInTime(HVTime(1, 2, 3, 4), HVDate(1, 2, 2003)));
    Folder.GetBinaryDataFormatter("List State") << 3L << HVString("abc");
    // Both parts are negative, because a duration with mixed signs is refused on reading and would
    // spoil the intact tree.
    Folder.Insert("Elapsed", std::make_unique<HVRegElapsedTime>(HVElapsedTime(-1, -5)));
    return StoredBytes(Folder);
}

// The HVException that reading Bytes throws, or an empty title when the read succeeds.
HVException ReadError(HVRegistryFolder& Folder, const std::string& Bytes)
{
    // The folder belongs to the caller, who can look afterwards at what a failed read left in it.
    // Exceptions of other types pass through and fail the test.
    try
    {
        ReadStoredFolder(Folder, Bytes);
    }
    catch (const HVException& E)
    {
        return E;
    }
    return HVException("", "");
}

// For callers who need only the error; the partly read folder is dropped.
HVException ReadError(const std::string& Bytes)
{
    HVRegistryFolder Folder;
    return ReadError(Folder, Bytes);
}

// Lowest byte first, like the stored form. Negative numbers give their 32-bit pattern, so -8
// becomes F8 FF FF FF, which the tables below use for damaged lengths and counts.
std::string Int32Bytes(long Value)
{
    std::string Bytes;
    for (int i = 0; i < 4; ++i)
        Bytes += static_cast<char>((static_cast<unsigned long>(Value) >> (8 * i)) & 0xFF);
    return Bytes;
}

} // namespace

TEST(HVRegistryDamagedInput, AWrongFolderIdLeavesTheFolderUntouched)
{
    HVRegistryFolder Folder;
    Folder.SetInt32("Kept", 1);
    // The first id is off by one in its lowest byte; the second is a well-formed int32 item, which
    // is still not a folder.
    for (const char* Bytes : {"38 D4 8F 12 00 00 00 00", "03 00 00 00 05 00 00 00"})
    {
        const HVException E = ReadError(Folder, HexBytes(Bytes));
        EXPECT_EQ(E.GetTitle(), "Error reading binary stream");
        EXPECT_EQ(E.GetMessage(), "An error occured while reading a registry folder from a binary stream.");
        // The id is checked before the old contents are discarded, so stored data that is no
        // folder at all costs the caller nothing. After a correct id the old entries are gone,
        // even if the read fails later.
        EXPECT_EQ(Folder.GetInt32("Kept", 0), 1);
    }
}

TEST(HVRegistryDamagedInput, EveryTruncationFailsWithAnError)
{
    const std::string Whole = SampleStoredTree();
    HVRegistryFolder Complete;
    // A control: the whole tree has to read without an error, or the failures below would say
    // nothing about the cuts.
    ReadStoredFolder(Complete, Whole);
    EXPECT_EQ(Complete.GetString("Title", ""), "Plant model");

    // Covers each cut from no bytes up to one byte short. The counts and lengths announce what
    // follows, so a shorter text can never pass for a complete folder.
    for (size_t Length = 0; Length < Whole.size(); ++Length)
    {
        HVRegistryFolder Folder;
        const HVException E = ReadError(Folder, Whole.substr(0, Length));
        EXPECT_FALSE(E.GetTitle().IsNull()) << "cut after " << Length << " bytes";
    }
}

TEST(HVRegistryDamagedInput, ATruncatedConfigurationFileFailsWithTheFilesReadError)
{
    const std::string Whole = SampleStoredTree();
    HVTemporaryFile File("truncated.cfg");
    File.WriteAll(Whole.substr(0, Whole.size() / 2));
    HVRegistryFolder Folder;
    try
    {
        HVBinaryStreamParser Parser(HVCreateFileStreamSource(File.GetName()));
        Parser >> Folder;
        // Reached only if nothing was thrown, in which case the test would otherwise pass without
        // checking anything.
        ADD_FAILURE() << "a truncated file was read";
    }
    catch (const HVException& E)
    {
        // The same damage in a string gives "Error reading text"; here the file source reports it
        // under its own title.
        EXPECT_EQ(E.GetTitle(), "Error reading file");
    }
}

TEST(HVRegistryDamagedInput, DamagedFieldsGiveClearErrors)
{
    const std::string Head = HexBytes("37 D4 8F 12");
    // An intact entry of 13 bytes: key length 1, the key, class id 3 and the value. Placed before
    // a damaged entry, it shows that the error belongs to the second one.
    const std::string EntryA = Int32Bytes(1) + "A" + Int32Bytes(3) + Int32Bytes(5);   // 'A' = int32 5
    struct Case
    {
        const char* Damage;
        std::string Bytes;
        const char* Title;
        // Only the beginning is compared, because the reader may add more, such as the name of the
        // entry it was reading.
        const char* MessageStart;
    };
    // Huge lengths must fail for lack of bytes, without the reader trusting them for the size of a
    // buffer. The huge count promises 2147483647 entries but supplies one, so the read ends at the
    // missing second. The duration of 1 day and -1 milliseconds has mixed signs. Rows 0 and 9 are
    // used again by index below, so new rows belong at the end.
    const Case Cases[] = {
        {"unknown class id", Head + Int32Bytes(2) + EntryA + Int32Bytes(1) + "B" + Int32Bytes(99) + Int32Bytes(0),
         "Error reading binary stream", "The stored registry entry 'B' has the unknown item class 99."},
        {"negative class id", Head + Int32Bytes(1) + Int32Bytes(1) + "B" + Int32Bytes(-311415863),
         "Error reading binary stream", "The stored registry entry 'B' has the unknown item class -311415863."},
        {"duplicate key", Head + Int32Bytes(2) + EntryA + EntryA, "Error reading binary stream",
         "The stored registry folder holds the key 'A' twice."},
        {"huge key length", Head + Int32Bytes(1) + Int32Bytes(0x7FFFFFFF) + "A", "Error reading text", ""},
        {"negative key length", Head + Int32Bytes(1) + Int32Bytes(-1) + "A", "Error reading data",
         "The data is damaged: a stored text has the length -1."},
        {"huge string value", Head + Int32Bytes(1) + Int32Bytes(1) + "T" + Int32Bytes(7) + Int32Bytes(0x7FFFFFF0),
         "Error reading text", ""},
        {"negative string value", Head + Int32Bytes(1) + Int32Bytes(1) + "T" + Int32Bytes(7) + Int32Bytes(-8),
         "Error reading data", "The data is damaged: a stored text has the length -8."},
        {"huge binary data", Head + Int32Bytes(1) + Int32Bytes(1) + "D" + Int32Bytes(2) + Int32Bytes(0x40000000),
         "Error reading text", ""},
        {"huge entry count", Head + Int32Bytes(0x7FFFFFFF) + EntryA, "Error reading text", ""},
        {"broken duration", Head + Int32Bytes(1) + Int32Bytes(1) + "E" + Int32Bytes(12) + Int32Bytes(1) +
                                Int32Bytes(-1),
         "Error reading data", "The data is damaged: an elapsed time of 1 days and -1 milliseconds"},
    };
    for (const Case& C : Cases)
    {
        HVRegistryFolder Folder;
        const HVException E = ReadError(Folder, C.Bytes);
        EXPECT_EQ(E.GetTitle(), C.Title) << C.Damage;
        EXPECT_TRUE(E.GetMessage().StartsWith(C.MessageStart)) << C.Damage << ": " << E.GetMessage().GetChars();
    }

    // The entries read before the damage stay; a value that failed names its entry.
    HVRegistryFolder Folder;
    // Row 0 holds a good 'A' followed by a 'B' of unknown class. The read is not rolled back: 'A'
    // remains, and no entry is made for 'B'.
    ReadError(Folder, Cases[0].Bytes);
    EXPECT_EQ(Folder.GetInt32("A", 0), 5);
    EXPECT_FALSE(Folder.DoesExist("B"));
    const HVException Duration = ReadError(Cases[9].Bytes);
    EXPECT_TRUE(Duration.GetMessage().Contains("This error occurred while reading the registry entry 'E'."));
}

TEST(HVRegistryDamagedInput, ANegativeEntryCountAndBytesAfterTheFolderAreRefused)
{
    const std::string Head = HexBytes("37 D4 8F 12");
    // A complete, valid folder with no entries, so in the rows built on it only the bytes that
    // follow can be at fault.
    const std::string Empty = Head + Int32Bytes(0);
    // Applies even when the extra bytes form a valid folder themselves, as in the last row.
    const char* const Trailing = "The stored registry folder is followed by data that is not part of it.";
    // A negative count must not be taken for an empty folder or turned into a huge unsigned one.
    // The sub-folder row checks that the rule holds below the top level too.
    const struct
    {
        const char* Damage;
        std::string Bytes;
        const char* Message;
    } Cases[] = {
        {"count -1", Head + Int32Bytes(-1), "A stored registry folder has the entry count -1."},
        {"a sub-folder's count -1", Head + Int32Bytes(1) + Int32Bytes(1) + "S" + Head + Int32Bytes(-1),
         "A stored registry folder has the entry count -1."},
        {"the lowest count", Head + Int32Bytes(-2147483647L - 1),
         "A stored registry folder has the entry count -2147483648."},
        {"one byte more", Empty + "x", Trailing},
        {"a second folder", Empty + Empty, Trailing},
    };
    for (const auto& C : Cases)
    {
        HVRegistryFolder Folder;
        const HVException E = ReadError(Folder, C.Bytes);
        EXPECT_EQ(E.GetTitle(), "Error reading binary stream") << C.Damage;
        EXPECT_EQ(E.GetMessage(), C.Message) << C.Damage;
    }
}

TEST(HVRegistryDamagedInput, NestingIsReadUpToItsLimitAndRefusedBeyond)
{
    // Builds a top folder with the given number of folders inside one another. Each step adds a
    // count of 1, the key "N" and the class id of the next folder, 13 bytes in all, and the final
    // 0 is the count of the innermost.
    auto Nested = [](int Levels) {
        std::string Bytes = HexBytes("37 D4 8F 12");
        const std::string SubFolderEntry = Int32Bytes(1) + Int32Bytes(1) + "N" + HexBytes("37 D4 8F 12");
        for (int i = 0; i < Levels; ++i)
            Bytes += SubFolderEntry;
        return Bytes + Int32Bytes(0);
    };
    // The top folder does not count as a level: Limit folders below it are still read, one more is
    // refused.
    const int Limit = HVRegistryFolder::MaxReadNestingDepth;
    {
        HVRegistryFolder Folder;
        ReadStoredFolder(Folder, Nested(Limit));
        HVRegistryFolder* Deepest = &Folder;
        for (int i = 0; i < Limit; ++i)
            Deepest = Deepest->GetExistingSubFolder("N");
        EXPECT_FALSE(Deepest->DoesExist("N"));
        // With one entry per folder there is no order to reverse, so the bytes match after a
        // single read.
        EXPECT_EQ(StoredBytes(Folder), Nested(Limit));
    }
    // One level too many tests the exact limit; 200000 levels test that the reader gives up on the
    // way down, before the nesting can use up the stack.
    for (int Levels : {Limit + 1, 200000})
    {
        const HVException E = ReadError(Nested(Levels));
        EXPECT_EQ(E.GetTitle(), "Error reading binary stream") << Levels;
        // The message spells the limit out as 1000, so a change of MaxReadNestingDepth has to be
        // matched here.
        EXPECT_EQ(E.GetMessage(), "The stored registry folders are nested more than 1000 levels deep.") << Levels;
    }
}

TEST(HVRegistryDamagedInput, RandomDamageEndsInAReadOrAnError)
{
    const std::string Whole = SampleStoredTree();
    // A fixed seed makes each run damage the same bytes, so a failure can be repeated.
    std::mt19937 Random(20261214);
    for (int Round = 0; Round < 3000; ++Round)
    {
        std::string Damaged = Whole;
        // Between 1 and 4 bytes are overwritten; a change may hit the same place twice or happen
        // to write the old value.
        const int Changes = 1 + static_cast<int>(Random() % 4);
        for (int i = 0; i < Changes; ++i)
            Damaged[Random() % Damaged.size()] = static_cast<char>(Random() % 256);
        // About one round in four is also cut. The remainder is always shorter than the full size
        // and may be 0, so this comes after the changes, which need at least one byte to pick
        // from.
        if (Random() % 4 == 0)
            Damaged.resize(Random() % Damaged.size());
        HVRegistryFolder Folder;
        // Either outcome is accepted, because a changed byte inside a value still gives a readable
        // folder. What fails the test is a crash, an exception of another type or a read that
        // never ends.
        try
        {
            ReadStoredFolder(Folder, Damaged);
        }
        catch (const HVException&)
        {
        }
    }
}
