/*
 * Checks colours in each form they take: the COLORREF value, the named table with its lookup, the
 * text and the registry item. The registry test goes from the bare bytes through a folder and
 * back, then makes an item from its type number.
 */
#include "lib/gdi/HVR_Color.h"

#include "lib/core/HV_CRC.h"
#include "tests/core/HV_RegistryTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(HVRColorTest, HoldsACOLORREFWithRedInTheLowByte)
{
    EXPECT_EQ(HVRColor::Red.GetCOLORREF(), 0x000000FFu);
    EXPECT_EQ(HVRColor(10, 11, 12).GetCOLORREF(), static_cast<COLORREF>(RGB(10, 11, 12)));
    EXPECT_EQ(HVRColor(), HVRColor::Black);
    EXPECT_EQ(HVRColor::TransparentKey, HVRColor(0xFF, 0x00, 0xFF));
    // Win32's palette flags in the high byte are not colour.
    EXPECT_EQ(HVRColor::FromCOLORREF(0x02123456), HVRColor::FromCOLORREF(0x00123456));
}

TEST(HVRColorTest, NamedColorTableKeepsItsOrderNamesAndValues)
{
    const HVRNamedColorInfoType* Table = HVRGetNamedColorTable();
    struct Entry
    {
        int Index;
        const char* Name;
        HVRColor Color;
    };
    const Entry Expected[] = {
        {0, "Black", HVRColor(0x00, 0x00, 0x00)},
        {2, "Cream", HVRColor(0xFF, 0xFB, 0xF0)},
        {3, "Light Gray", HVRColor(0xC0, 0xC0, 0xC0)},
        {13, "Sky Blue", HVRColor(0xA6, 0xCA, 0xF0)},
        {24, "Very Light Grey", HVRColor(0xCC, 0xCC, 0xCC)},
        {28, "Turquoise", HVRColor(0x00, 0x99, 0xCC)},
        {36, "Battleship Gray", HVRColor(0x99, 0x99, 0x99)},
    };
    for (const Entry& E : Expected)
    {
        EXPECT_EQ(Table[E.Index].Name, E.Name) << E.Index;
        EXPECT_EQ(Table[E.Index].Color, E.Color) << E.Name;
    }
    // Each name must lead back to its own entry's colour, so two entries may share a name only if
    // they share the colour.
    for (int i = 0; i < HVRNumberOfNamedColors; ++i)
        EXPECT_EQ(HVRColor::FromName(Table[i].Name, HVRColor(1, 2, 3)), Table[i].Color) << Table[i].Name.GetChars();
}

TEST(HVRColorTest, FromNameIgnoresCaseAndKeepsEachSpelling)
{
    const HVRColor Default(1, 2, 3);
    EXPECT_EQ(HVRColor::FromName("light GRAY", Default), HVRColor::LightGray);
    EXPECT_EQ(HVRColor::FromName("very light grey", Default), HVRColor::VeryLightGrey);
    // The table has Light Gray and Very Light Grey; the other spelling of the first is not found
    // and yields the default.
    EXPECT_EQ(HVRColor::FromName("Light Grey", Default), Default);
    EXPECT_EQ(HVRColor::FromName("", Default), Default);
}

TEST(HVRColorTest, TextIsANumberSignAndSixLowerCaseDigits)
{
    // Red comes first in the text, though it is the lowest byte of the COLORREF.
    EXPECT_EQ(HVRColor::ToText(HVRColor(0x05, 0xA0, 0xFF)), "#05a0ff");
    EXPECT_EQ(HVRColor::ToText(HVRColor::Red), "#ff0000");
    EXPECT_EQ(HVRColor::ToText(HVRColor(10, 11, 12)), "#0a0b0c");
    EXPECT_EQ(HVRColor::ToText(HVRColor::Black), "#000000");
}

TEST(HVRColorTest, RegistryItemStoresTheCOLORREFAndFeedsTheCRCComponentWise)
{
    const HVRegHVRColor Item(HVRColor(0x12, 0x34, 0x56));
    // The first four bytes are the type number 18, hex 12, low byte first; the next four are the
    // COLORREF, whose low byte, red, happens to be 12 as well.
    EXPECT_EQ(AsHex(StoredBytes(Item)), "12 00 00 00 12 34 56 00");

    HVCRCHasher Expected;
    // The CRC takes the type number and then red, green and blue as separate longs, not the
    // COLORREF as one value.
    for (long Value : {18L, 0x12L, 0x34L, 0x56L})
        Expected.Add(Value);
    HVCRCHasher Actual;
    Item.AddToCRC(Actual);
    EXPECT_EQ(Actual.GetCRC(), Expected.GetCRC());

    // Through a folder, as the configuration file holds it.
    HVRegistryFolder Folder;
    Folder.SetValue<HVRegHVRColor>("Background", HVRColor::SkyBlue);
    HVRegistryFolder ReadBack;
    ReadStoredFolder(ReadBack, StoredBytes(Folder));
    // The default differs from the stored colour, so a lost value cannot pass.
    EXPECT_EQ(ReadBack.GetValue<HVRegHVRColor>("Background", HVRColor::Black), HVRColor::SkyBlue);

    std::unique_ptr<HVRegistryItem> Created(HVCreateRegistryItem(18));
    ASSERT_NE(dynamic_cast<HVRegHVRColor*>(Created.get()), nullptr);
    EXPECT_EQ(static_cast<HVRegHVRColor*>(Created.get())->GetValue(), HVRColor::Black);
}

} // namespace
