#include "lib/gui/HVF_Geometry.h"
#include "lib/gui/HVF_GeometryRegistryItems.h"

#include "tests/core/FailedAssertion.h"
#include "tests/core/HV_RegistryTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_CRC.h"

#include <gtest/gtest.h>

namespace {

TEST(DesiredSizeTest, SettersChangeOneAxis)
{
    HVFDesiredSize Size;
    Size.SetX(10, 5, 20);
    Size.SetY(7, 7, 9);
    EXPECT_EQ(Size, HVFDesiredSize(HVFPoint(10, 7), HVFPoint(5, 7), HVFPoint(20, 9)));
    Size.SetFixedY(3);
    EXPECT_EQ(Size, HVFDesiredSize(HVFPoint(10, 3), HVFPoint(5, 3), HVFPoint(20, 3)));
    Size.SetFixedX(4);
    Size.MakeShrinkableX();
    EXPECT_EQ(Size, HVFDesiredSize(HVFPoint(4, 3), HVFPoint(0, 3), HVFPoint(4, 3)));
}

TEST(DesiredSizeTest, MakeStretchableRaisesOnlySmallerMaxima)
{
    HVFDesiredSize Size(HVFPoint(50, 50), HVFPoint(0, 0), HVFPoint(100, HVFUnboundedLength));
    Size.MakeStretchableX();
    Size.MakeStretchableY();
    EXPECT_EQ(Size.Maximum, HVFPoint(0x10000000, 0x20000000));
    EXPECT_EQ(HVFStretchableLength, 268435456);
    EXPECT_EQ(HVFUnboundedLength, 536870912);
}

TEST(DesiredSizeTest, OffsetCopyAddsToEveryLengthAndChecksTheInvariant)
{
    const HVFDesiredSize Child(HVFPoint(10, 20), HVFPoint(5, 6), HVFPoint(30, 40));
    EXPECT_EQ(HVFDesiredSize(Child, 4, 2), HVFDesiredSize(HVFPoint(14, 22), HVFPoint(9, 8), HVFPoint(34, 42)));
    EXPECT_EQ(FailedAssertion([&] { HVFDesiredSize(Child, -6, 0); }), "0 <= Minimum.X");
}

TEST(DesiredSizeTest, InvariantIsCheckedInOrderThenValidity)
{
    struct Case
    {
        HVFDesiredSize Size;
        const char* Failure;
    };
    const Case Cases[] = {
        {HVFDesiredSize(HVFPoint(1, 1), HVFPoint(0, -1), HVFPoint(1, 1)), "0 <= Minimum.Y"},
        {HVFDesiredSize(HVFPoint(1, 1), HVFPoint(2, 0), HVFPoint(3, 1)), "Minimum.X <= Natural.X"},
        {HVFDesiredSize(HVFPoint(1, 1), HVFPoint(0, 2), HVFPoint(1, 3)), "Minimum.Y <= Natural.Y"},
        {HVFDesiredSize(HVFPoint(5, 1), HVFPoint(0, 0), HVFPoint(4, 1)), "Natural.X <= Maximum.X"},
        {HVFDesiredSize(HVFPoint(1, 5), HVFPoint(0, 0), HVFPoint(1, 4)), "Natural.Y <= Maximum.Y"},
        {HVFDesiredSize(HVFPoint(0, 0), HVFPoint(0, 0), HVFPoint(0, 0)), ""},
    };
    for (const Case& Each : Cases)
        EXPECT_EQ(FailedAssertion([&] { Each.Size.AssertInvariant(); }), Each.Failure);

    const HVFDesiredSize NotComputed(HVFPoint(-2, 1), HVFPoint(0, 1), HVFPoint(1, 1));
    EXPECT_FALSE(NotComputed.IsValid());
    EXPECT_EQ(FailedAssertion([&] { NotComputed.AssertValid(); }), "IsValid ()");
}

TEST(GeometryRegistryTest, ItemsStoreTheirClassIdAndLittleEndianNumbers)
{
    EXPECT_EQ(AsHex(StoredBytes(HVRegHVFCoordinate(-2))), "08 00 00 00 FE FF FF FF");
    EXPECT_EQ(AsHex(StoredBytes(HVRegHVFPoint(HVFPoint(1, 258)))), "09 00 00 00 01 00 00 00 02 01 00 00");
    EXPECT_EQ(AsHex(StoredBytes(HVRegHVFRectangle(HVFRectangle(-5, 6, 7, 8)))),
              "0A 00 00 00 FB FF FF FF 06 00 00 00 07 00 00 00 08 00 00 00");
}

TEST(GeometryRegistryTest, CRCFeedsTheClassIdThenTheNumbers)
{
    HVCRCHasher Expected;
    for (long Value : {10L, -5L, 6L, 7L, 8L})
        Expected.Add(Value);
    HVCRCHasher Fed;
    HVRegHVFRectangle(HVFRectangle(-5, 6, 7, 8)).AddToCRC(Fed);
    EXPECT_EQ(Fed.GetCRC(), Expected.GetCRC());
}

TEST(GeometryRegistryTest, AStoredFolderReadsBackEveryValue)
{
    HVFRegisterGeometryRegistryItemTypes();
    HVRegistryFolder Folder;
    HVFRegSetCoordinate(&Folder, "Width", -17);
    HVFRegSetPoint(&Folder, "Corner", HVFPoint(-3, 4));
    HVFRegSetRectangle(&Folder, "Placement", HVFRectangle(-100, -200, 640, 480));

    HVRegistryFolder Read;
    ReadStoredFolder(Read, StoredBytes(Folder));
    EXPECT_EQ(HVFRegGetCoordinate(&Read, "Width", 0), -17);
    EXPECT_EQ(HVFRegGetPoint(&Read, "Corner", HVFPoint()), HVFPoint(-3, 4));
    EXPECT_EQ(HVFRegGetRectangle(&Read, "Placement", HVFRectangle()), HVFRectangle(-100, -200, 640, 480));

    // A stored rectangle cut short fails the read.
    std::string Bytes = StoredBytes(Folder);
    Bytes.resize(Bytes.size() - 2);
    HVRegistryFolder Damaged;
    EXPECT_THROW(ReadStoredFolder(Damaged, Bytes), HVException);
}

TEST(GeometryRegistryTest, SettersReplaceOtherTypesAndGettersNeverStore)
{
    HVRegistryFolder Folder;
    HVFRegSetPoint(&Folder, "Key", HVFPoint(1, 2));
    HVFRegSetRectangle(&Folder, "Key", HVFRectangle(1, 2, 3, 4));
    EXPECT_NE(dynamic_cast<HVRegHVFRectangle*>(Folder.GetItem("Key")), nullptr);
    EXPECT_EQ(HVFRegGetPoint(&Folder, "Key", HVFPoint(9, 9)), HVFPoint(9, 9));
    EXPECT_EQ(HVFRegGetRectangle(&Folder, "Key", HVFRectangle()), HVFRectangle(1, 2, 3, 4));

    // An integer item of the class library is not a coordinate.
    Folder.SetInt32("Number", 5);
    EXPECT_EQ(HVFRegGetCoordinate(&Folder, "Number", -1), -1);
    HVFRegSetCoordinate(&Folder, "Number", 6);
    EXPECT_EQ(Folder.GetInt32("Number", -1), -1);
    EXPECT_EQ(HVFRegGetCoordinate(&Folder, "Number", -1), 6);

    // The same type is assigned in place.
    HVRegistryItem* Before = Folder.GetItem("Number");
    HVFRegSetCoordinate(&Folder, "Number", 7);
    EXPECT_EQ(Folder.GetItem("Number"), Before);

    EXPECT_EQ(HVFRegGetRectangle(&Folder, "Missing", HVFRectangle(1, 1, 1, 1)), HVFRectangle(1, 1, 1, 1));
    EXPECT_FALSE(Folder.DoesExist("Missing"));
}

} // namespace
