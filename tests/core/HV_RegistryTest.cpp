#include "lib/core/HV_Registry.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_RegistryItems.h"
#include "tests/core/FailedAssertion.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// An item that counts the live instances of its class, to show what a folder deletes.
class CountedItem : public HVRegistryData
{
public:
    CountedItem() { ++Live; }
    ~CountedItem() override { --Live; }
    void WriteBinary(HVBinaryStreamFormatter&) const override {}
    void ReadBinary(HVBinaryStreamParser&) override {}
    void AddToCRC(HVCRCHasher&) const override {}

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
        EXPECT_EQ(Folder.GetInt32(Key, -7), -7);
    }
    Folder.Clear();
    Folder.Clear();
    EXPECT_FALSE(Folder.DoesExist("A"));
}

TEST(HVRegistryFolder, KeysAreCaseSensitiveAndMayBeEmpty)
{
    HVRegistryFolder Folder;
    Folder.SetInt32("Width", 1);
    Folder.SetInt32("width", 2);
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
    HVRegistryFolder Folder;
    Folder.SetInt32("Int", 5);
    Folder.SetString("Text", "5");
    Folder.CreateSubFolder("Sub");
    Folder.SetUInt32("Unsigned", 5);

    EXPECT_EQ(Folder.GetDouble("Int", 1.5), 1.5);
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
    EXPECT_EQ(Folder.GetItem("K"), First);
    EXPECT_EQ(Folder.GetInt32("K", 0), 2);

    Folder.SetString("S", "text");
    EXPECT_EQ(Folder.GetInt32("S", -1), -1);
    Folder.SetInt32("S", 3);
    EXPECT_EQ(Folder.GetInt32("S", -1), 3);
    EXPECT_EQ(Folder.GetString("S", "gone"), "gone");

    // A sub-folder under the key is deleted with everything in it.
    HVRegistryFolder* Sub = Folder.CreateSubFolder("F");
    Sub->Insert("Counted", new CountedItem);
    Sub->CreateSubFolder("Deeper")->Insert("Counted", new CountedItem);
    EXPECT_EQ(CountedItem::Live, 2);
    Folder.SetBool("F", false);
    EXPECT_EQ(CountedItem::Live, 0);
    EXPECT_FALSE(Folder.IsSubFolder("F"));
}

TEST(HVRegistryFolder, RemoveClearAndDestructionDeleteTheItems)
{
    {
        HVRegistryFolder Folder;
        Folder.Insert("A", new CountedItem);
        Folder.Insert("B", new CountedItem);
        Folder.CreateSubFolder("Sub")->Insert("C", new CountedItem);
        EXPECT_EQ(CountedItem::Live, 3);
        Folder.Remove("A");
        EXPECT_EQ(CountedItem::Live, 2);
        EXPECT_FALSE(Folder.DoesExist("A"));
        Folder.Clear();
        EXPECT_EQ(CountedItem::Live, 0);
        EXPECT_FALSE(Folder.DoesExist("B"));
        Folder.CreateSubFolder("Again")->Insert("D", new CountedItem);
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
    EXPECT_EQ(Folder.GetOrCreateSubFolder("Layout"), Created);
    EXPECT_EQ(Folder.GetExistingSubFolder("Layout"), Created);
    EXPECT_EQ(Created->GetInt32("X", 0), 10);

    // A value under the key gives way to a new, empty folder.
    Folder.SetDouble("Value", 1.0);
    HVRegistryFolder* Replacing = Folder.GetOrCreateSubFolder("Value");
    EXPECT_TRUE(Folder.IsSubFolder("Value"));
    EXPECT_FALSE(Replacing->DoesExist("X"));
    EXPECT_EQ(Folder.GetDouble("Value", -1.0), -1.0);
}

TEST(HVRegistryFolder, MisuseFailsItsAssertion)
{
    HVRegistryFolder Folder;
    Folder.SetInt32("Value", 1);
    Folder.CreateSubFolder("Sub");

    EXPECT_EQ(FailedAssertion([&] { Folder.Remove("Missing"); }), "DoesExist (Key)");
    EXPECT_EQ(FailedAssertion([&] { Folder.GetExistingSubFolder("Missing"); }), "DoesExist (Key)");
    EXPECT_EQ(FailedAssertion([&] { Folder.GetExistingSubFolder("Value"); }), "RF");
    EXPECT_EQ(FailedAssertion([&] { Folder.CreateSubFolder("Sub"); }), "not AlreadyExisted");
    EXPECT_EQ(FailedAssertion([&] { Folder.Insert("Value", new HVRegInt32(2)); }), "not AlreadyExisted");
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
    Folder.GetBinaryDataFormatter("State") << static_cast<short>(1);
    EXPECT_EQ(Item->GetData().GetLength(), 2);
    Folder.SetInt32("Other", 5);
    Folder.GetBinaryDataFormatter("Other") << 1L;
    EXPECT_EQ(Folder.GetInt32("Other", -1), -1);
}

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
    EXPECT_TRUE(HVCreateRegistryItem(1) == nullptr);
    EXPECT_TRUE(HVCreateRegistryItem(8) == nullptr);   // a GUI class, not registered in this program

    EXPECT_EQ(FailedAssertion([] { HVRegisterRegistryItemType(HVRegInt32::ClassId, HVRegInt32::Create); }),
              "not AlreadyExisted");
    HVRegisterRegistryItemType(1000001, [] { return static_cast<HVRegistryItem*>(new CountedItem); });
    HVAutoPtr<HVRegistryItem> Item(HVCreateRegistryItem(1000001));
    EXPECT_TRUE(dynamic_cast<CountedItem*>(Item.Get()) != nullptr);
}

TEST(HVApplicationConfigurationRegistry, TheRootLivesFromStageZeroToStageTwelve)
{
    EXPECT_EQ(FailedAssertion([] { HVGetApplicationConfigurationRegistry(); }), "ApplicationConfigurationRegistry");

    HVApplicationConfigurationRegistryStage(0);
    HVRegistryFolder* Root = HVGetApplicationConfigurationRegistry();
    ASSERT_NE(Root, nullptr);
    EXPECT_EQ(FailedAssertion([] { HVApplicationConfigurationRegistryStage(0); }),
              "ApplicationConfigurationRegistry == NULL");
    EXPECT_EQ(HVGetApplicationConfigurationRegistry(), Root);

    HVRegistryFolder* Options = HVGetNamedTopicsRegistryFolder("User Options");
    Options->SetInt32("Precision", 6);
    EXPECT_EQ(HVGetNamedTopicsRegistryFolder("User Options"), Options);
    EXPECT_EQ(Root->GetExistingSubFolder("Named Topics")->GetExistingSubFolder("User Options"), Options);

    // Other stages leave the root alone.
    for (unsigned Stage = 1; Stage < 12; ++Stage)
        HVApplicationConfigurationRegistryStage(Stage);
    EXPECT_EQ(HVGetApplicationConfigurationRegistry(), Root);

    HVApplicationConfigurationRegistryStage(12);
    EXPECT_EQ(FailedAssertion([] { HVGetApplicationConfigurationRegistry(); }), "ApplicationConfigurationRegistry");
}
