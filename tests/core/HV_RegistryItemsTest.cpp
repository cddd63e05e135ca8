/*
 * Checks the binary stored form and the CRC of the registry item classes against bytes written out
 * by hand. A value is put into an item, stored, compared with its expected bytes, read back
 * through the factory registered for its class id, and stored again, so that writer, reader and
 * registration have to agree. The last test does the same for a whole tree of folders that passes
 * through a file. The helpers at the top build the byte strings, the CRCs and the tree that the
 * tests share.
 */
#include "lib/core/HV_RegistryItems.h"
#include "lib/core/HV_AutoPtr.h"

#include "lib/core/HV_TextOutputFile.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/core/HV_RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Gives the low 32 bits with the lowest byte first, the order the stored form uses: -2 becomes FE
// FF FF FF. The cast to unsigned comes before the shift so that a negative value does not depend
// on how signed shifts behave.
std::string Int32Bytes(long Value)
{
    std::string Bytes;
    for (int i = 0; i < 4; ++i)
        Bytes += static_cast<char>((static_cast<unsigned long>(Value) >> (8 * i)) & 0xFF);
    return Bytes;
}

uint32_t CRCOfBytes(const std::string& Bytes)
{
    HVCRCHasher Hasher;
    Hasher.AddBytes(Bytes.data(), static_cast<int>(Bytes.size()));
    return Hasher.GetCRC();
}

uint32_t CRCOf(const HVRegistryItem& Item)
{
    HVCRCHasher Hasher;
    Item.AddToCRC(Hasher);
    return Hasher.GetCRC();
}

// The formatter writes straight into the item it came from, so the item is filled by the time it
// is returned. Two input bytes make four stored ones.
std::unique_ptr<HVBinaryDataRegistryItem> BinaryData(const std::string& Bytes)
{
    auto Item = std::make_unique<HVBinaryDataRegistryItem>();
    HVBinaryStreamFormatter Formatter = Item->GetFormatter();
    for (char Byte : Bytes)
        Formatter << static_cast<short>(Byte);   // two bytes each: the byte and its sign
    return Item;
}

// One item of every class of the class library, under the key of its class id, and again one level down.
void FillWithEveryClass(HVRegistryFolder& Folder, int Levels)
{
    // The length is passed explicitly because the literal holds a zero byte, at which a plain C
    // string would end. The same goes for the 10 characters of the string under "7".
    Folder.Insert("2", BinaryData(std::string("\0\xFFraw", 5)));
    Folder.Insert("3", std::make_unique<HVRegInt32>(-123456));
    Folder.Insert("4", std::make_unique<HVRegBool>(true));
    Folder.Insert("5", std::make_unique<HVRegFloat>(0.1f));
    Folder.Insert("6", std::make_unique<HVRegDouble>(-1e300));
    Folder.Insert("7", std::make_unique<HVRegString>(HVString("line\r\n\0end", 10)));
    Folder.Insert("11", std::make_unique<HVRegInt16>(-32768));
    // Days and milliseconds carry the same sign, since reading refuses a stored duration with
    // mixed signs. 86399999 is one millisecond short of a day.
    Folder.Insert("12", std::make_unique<HVRegElapsedTime>(HVElapsedTime(-3, -86399999)));
    Folder.Insert("13", std::make_unique<HVRegDate>(HVDate(31, 12, 2999)));
    Folder.Insert("14", std::make_unique<HVRegTime>(HVTime(23, 59, 59, 999)));
    Folder.Insert("15", std::make_unique<HVRegPointInTime>(HVPointInTime(HVTime(12, 0, 0, 0), HVDate(1, 1, 1583))));
    Folder.Insert("16", std::make_unique<HVRegUInt16>(65535));
    Folder.Insert("17", std::make_unique<HVRegUInt32>(4294967295UL));
    Folder.Insert("19", std::make_unique<HVRegHVFileName>(HVFileName("c:\\models\\plant.tam")));
    Folder.Insert("38", std::make_unique<HVRegHVHashInt>(0xCAFEF00D));
    Folder.Insert("39", std::make_unique<HVRegHVPoint2DDouble>(HVPoint2DDouble(0.5, -2.25)));
    Folder.Insert("40", std::make_unique<HVRegHVRectangleDouble>(HVRectangleDouble(1.5, 2.5, 100.0, 0.0)));
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit a 32-bit
    // long, so a minus sign in front of it would not do.
    Folder.Insert("41", std::make_unique<HVRegHVPoint2DInt32>(HVPoint2DInt32(-2147483647L - 1, 2147483647L)));
    Folder.Insert("42", std::make_unique<HVRegHVRectangleInt32>(HVRectangleInt32(-1, 2, 30, 40)));
    // The sub-folder is created even at the last level, where it stays empty. With Levels = 3
    // there are three filled folders and an empty fourth, and the round-trip test relies on that
    // fourth one when it steps down after its last pass.
    HVRegistryFolder* Sub = Folder.CreateSubFolder(std::to_string(HVRegistryFolder::ClassId).c_str());
    if (Levels > 1)
        FillWithEveryClass(*Sub, Levels - 1);
}

} // namespace

TEST(HVRegistryItems, EveryClassStoresItsIdAndValueAndFeedsTheCRCWithoutLengths)
{
    struct Case
    {
        std::shared_ptr<HVRegistryItem> Item;
        const char* Value;      // stored after the class id
        const char* CRCValue;   // fed after the class id; the stored value when null
    };
    // Kept as a plain pointer because a later row of the table needs the same date again. The
    // shared pointer in the table takes ownership, so nothing else may delete it.
    HVRegDate* Date = new HVRegDate;
    Date->SetValue([] { HVDate D; D.SetDayNumber(59000); return D; }());
    // Multi-byte values are stored lowest byte first. Day 59000 is 0xE678 and gives 78 E6 00 00;
    // one second and two milliseconds are 1002, or 0x3EA, and give EA 03 00 00. Strings, binary
    // data and file names have a four-byte length in front, which the separate CRC column leaves
    // out.
    const Case Cases[] = {
        {std::make_shared<HVRegInt32>(-2), "FE FF FF FF", nullptr},
        {std::make_shared<HVRegBool>(true), "01", nullptr},
        {std::make_shared<HVRegBool>(false), "00", nullptr},
        {std::make_shared<HVRegFloat>(1.5f), "00 00 C0 3F", nullptr},
        {std::make_shared<HVRegDouble>(-2.0), "00 00 00 00 00 00 00 C0", nullptr},
        {std::make_shared<HVRegString>("Hi"), "02 00 00 00 48 69", "48 69"},
        {std::make_shared<HVRegString>(""), "00 00 00 00", ""},
        {std::make_shared<HVRegInt16>(static_cast<short>(-2)), "FE FF", nullptr},
        {std::make_shared<HVRegElapsedTime>(HVElapsedTime(2, 3)), "02 00 00 00 03 00 00 00", nullptr},
        {std::shared_ptr<HVRegistryItem>(Date), "78 E6 00 00", nullptr},
        {std::make_shared<HVRegTime>(HVTime(0, 0, 1, 2)), "EA 03 00 00", nullptr},
        // The time of day before the date.
        {std::make_shared<HVRegPointInTime>(HVPointInTime(HVTime(0, 0, 1, 2), Date->GetValue())),
         "EA 03 00 00 78 E6 00 00", nullptr},
        {std::make_shared<HVRegUInt16>(static_cast<unsigned short>(65535)), "FF FF", nullptr},
        {std::make_shared<HVRegUInt32>(0x89ABCDEFUL), "EF CD AB 89", nullptr},
        {std::make_shared<HVRegHVHashInt>(0x01020304u), "04 03 02 01", nullptr},
        {std::make_shared<HVRegHVPoint2DDouble>(HVPoint2DDouble(1.0, -1.0)),
         "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 F0 BF", nullptr},
        {std::make_shared<HVRegHVRectangleDouble>(HVRectangleDouble(0.5, 0.0, 2.0, 4.0)),
         "00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 40 00 00 00 00 00 00 10 40", nullptr},
        {std::make_shared<HVRegHVPoint2DInt32>(HVPoint2DInt32(1, -1)), "01 00 00 00 FF FF FF FF", nullptr},
        {std::make_shared<HVRegHVRectangleInt32>(HVRectangleInt32(1, 2, 3, 4)),
         "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00", nullptr},
        {std::shared_ptr<HVRegistryItem>(BinaryData(std::string("\0\xFF", 2))), "04 00 00 00 00 00 FF FF", "00 00 FF FF"},
        {std::make_shared<HVRegHVFileName>(HVFileName("a\\b.tam")), "07 00 00 00 61 5C 62 2E 74 61 6D", nullptr},
    };
    for (const Case& C : Cases)
    {
        const std::string Stored = StoredBytes(*C.Item);
        // The first four bytes are the class id. Without them the substr calls below would cut
        // wrongly or throw, so the test stops here.
        ASSERT_GE(Stored.size(), 4u);
        const std::string Id = Stored.substr(0, 4);
        EXPECT_EQ(AsHex(Stored.substr(4)), AsHex(HexBytes(C.Value))) << AsHex(Id);

        // Read back through the class registered for the id, and written again.
        HVAutoPtr<HVRegistryItem> Read(HVCreateRegistryItem(static_cast<unsigned char>(Id[0])));
        // The factory yields null for an id that is not registered, and Read is dereferenced next.
        // One byte of the id is enough to look it up because the ids in this table are all below
        // 256.
        ASSERT_FALSE(Read.IsNull()) << AsHex(Id);
        const std::string Value = Stored.substr(4);
        const HVString ValueText(Value.data(), static_cast<int>(Value.size()));
        HVBinaryStreamParser Parser(HVCreateStringStreamSource(ValueText));
        Read->ReadBinary(Parser);
        // A reader that takes fewer bytes than the writer stored would shift whatever follows it
        // in a folder, so nothing may be left over.
        EXPECT_FALSE(Parser.GetSource()->IsDataAvailable()) << AsHex(Id);
        EXPECT_EQ(AsHex(StoredBytes(*Read)), AsHex(Stored));

        // File names feed a hash instead of their stored text, so they have a test of their own
        // below.
        if (typeid(*C.Item) != typeid(HVRegHVFileName))
        {
            EXPECT_EQ(CRCOf(*C.Item), CRCOfBytes(Id + HexBytes(C.CRCValue ? C.CRCValue : C.Value))) << AsHex(Id);
        }
    }
}

TEST(HVRegistryItems, AnyNonZeroByteReadsAsTrue)
{
    for (const char* Byte : {"01", "02", "FF"})
    {
        HVRegistryFolder Folder;
        // The bytes are the folder's class id, one entry, key length 1, the key 'B' (42) and class
        // id 4 for a bool; the loop supplies the value byte.
        ReadStoredFolder(Folder, HexBytes("37 D4 8F 12 01 00 00 00 01 00 00 00 42 04 00 00 00") + HexBytes(Byte));
        EXPECT_TRUE(Folder.GetBool("B", false)) << Byte;
    }
}

TEST(HVRegistryItems, FileNamesStoreTheirTextAndFeedTheCRCWithTheFilesHash)
{
    HVRegHVFileName Relative(HVFileName("Plant.TAM"));
    // Differs from Relative in letter case and in having a full path, yet names the same file. The
    // stored texts may differ, but the CRCs have to match.
    HVRegHVFileName Absolute(HVFileName(HVFileName("plant.tam").GetAbsoluteName()));
    EXPECT_EQ(AsHex(StoredBytes(Relative)), AsHex(HexBytes("13 00 00 00 09 00 00 00") + "Plant.TAM"));
    EXPECT_EQ(CRCOf(Relative), CRCOf(Absolute));
    EXPECT_EQ(CRCOf(Relative),
              CRCOfBytes(HexBytes("13 00 00 00") + Int32Bytes(static_cast<long>(Relative.GetValue().Hash()))));
    EXPECT_NE(CRCOf(Relative), CRCOf(HVRegHVFileName(HVFileName("other.tam"))));

    // Reading takes the text as a name: quotes are removed and the name is split.
    HVRegistryFolder Folder;
    // 0B is the length 11, which counts both quotes; the name that remains has 9 characters.
    ReadStoredFolder(Folder, HexBytes("37 D4 8F 12 01 00 00 00 01 00 00 00 46 13 00 00 00 0B 00 00 00") +
                                 "\"dir\\a.tam\"");
    const HVFileName Read = Folder.GetValue<HVRegHVFileName>("F", HVFileName());
    EXPECT_EQ(Read.GetName(), "dir\\a.tam");
    EXPECT_EQ(Read.GetBaseName(), "a");
    EXPECT_EQ(Read.GetExtension(), ".tam");
}

TEST(HVRegistryItems, ATreeOfEveryClassRoundTripsThroughAConfigurationFile)
{
    HVRegistryFolder Original;
    FillWithEveryClass(Original, 3);
    const std::string Stored = StoredBytes(Original);

    HVTemporaryFile File("every-class.cfg");
    HVWriteFileContents(HVString(Stored.data(), static_cast<int>(Stored.size())), File.GetName());
    HVRegistryFolder Read;
    {
        HVBinaryStreamParser Parser(HVCreateFileStreamSource(File.GetName()));
        Parser >> Read;
        EXPECT_FALSE(Parser.GetSource()->IsDataAvailable());
    }

    // Every item of the class library is there, one and two levels down too, with its value intact.
    const HVRegistryFolder* OriginalLevel = &Original;
    const HVRegistryFolder* ReadLevel = &Read;
    for (int Level = 0; Level < 3; ++Level)
    {
        // Walks the library's own table of types rather than a list kept here, so a class that is
        // added to the table but not to FillWithEveryClass fails at the null check.
        for (int i = 0; i < HVNumClassLibraryRegistryItemTypes; ++i)
        {
            const HVString Key(std::to_string(HVClassLibraryRegistryItemTypes[i].ClassId).c_str());
            const HVRegistryItem* Item = ReadLevel->GetItem(Key);
            ASSERT_NE(Item, nullptr) << Key.GetChars();
            EXPECT_TRUE(typeid(*Item) == typeid(*OriginalLevel->GetItem(Key))) << Key.GetChars();
            // A folder's CRC follows its entry order, which a read may change; its entries are compared below.
            if (typeid(*Item) != typeid(HVRegistryFolder))
            {
                EXPECT_EQ(CRCOf(*Item), CRCOf(*OriginalLevel->GetItem(Key))) << Key.GetChars();
            }
        }
        // The key is the folder's own class id in decimal. GetExistingSubFolder asserts that its
        // key exists, so both trees need a sub-folder even after the third pass.
        OriginalLevel = OriginalLevel->GetExistingSubFolder("311415863");
        ReadLevel = ReadLevel->GetExistingSubFolder("311415863");
    }
    EXPECT_EQ(Read.GetValue<HVRegHVRectangleInt32>("42", HVRectangleInt32()), HVRectangleInt32(-1, 2, 30, 40));
    EXPECT_EQ(Read.GetString("7", ""), HVString("line\r\n\0end", 10));

    // A read reverses the entries that share a bucket, so a second round trip gives the original bytes.
    HVRegistryFolder ReadAgain;
    // Comparing bytes after a single read would fail for buckets with several entries, which is
    // why the tree is read twice before it is compared.
    ReadStoredFolder(ReadAgain, StoredBytes(Read));
    EXPECT_EQ(StoredBytes(ReadAgain), Stored);
}
