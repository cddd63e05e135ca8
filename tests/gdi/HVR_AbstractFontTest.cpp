/*
 * Drives font descriptions out of HVRAbstractFont and back in through three forms, a LOGFONT, a
 * binary stream and a registry item, and compares the results with expected fields or bytes.
 * LogFontOf gives the GDI side, while BinaryForm and ReadFont are the two halves of the stream
 * round trip; the registry and CRC tests build on the same field order. Wrong arguments are
 * expected to fail an assertion, whose text is compared, and damaged stream data to throw
 * HVException. Each test builds its own fonts, so their order does not matter.
 */
#include "lib/gdi/HVR_AbstractFont.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Map.h"
#include "tests/core/FailedAssertion.h"
#include "tests/core/HV_RegistryTestSupport.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The default of 96 dots per inch makes the arithmetic easy: a height is points * 96 / 72, so 12
// points become 16 units.
LOGFONTA LogFontOf(const HVRAbstractFont& Font, int Resolution = 96)
{
    // One pixel is enough: the canvas is here only for its device context, because ToLOGFONT
    // asserts on a null one.
    MemoryCanvas Canvas(1, 1, HVRColor::White);
    // Left uninitialised, so ToLOGFONT has to set each field that a test reads.
    LOGFONTA LogFont;
    Font.ToLOGFONT(LogFont, Canvas.Get(), Resolution);
    return LogFont;
}

std::string BinaryForm(const HVRAbstractFont& Font)
{
    HVString Out;
    {
        // The block ends the formatter's life before Out is read, so the result does not depend on
        // when the formatter passes its bytes on.
        HVBinaryStreamFormatter Formatter(HVCreateStringStreamSink(Out));
        Formatter << Font;
    }
    // The length is given explicitly because the form contains zero bytes, at which a string made
    // from the pointer alone would end.
    return std::string(Out.GetChars(), static_cast<size_t>(Out.GetLength()));
}

HVRAbstractFont ReadFont(const std::string& Bytes)
{
    HVBinaryStreamParser Parser(HVCreateStringStreamSource(HVString(Bytes.data(), static_cast<int>(Bytes.size()))));
    // Name, size and weight differ from those of the font the stream test writes, so a field the
    // parser left alone would show up in the comparison.
    HVRAbstractFont Font("unread", 1, 1, false, 0);
    Parser >> Font;
    return Font;
}

// A generic code must settle face, pitch, family and character set together, while a font made
// from a face name leaves pitch and family open.
TEST(HVRAbstractFontTest, GenericFamiliesGiveTheirFacesPitchesAndCharacterSets)
{
    struct Case
    {
        int Code;
        const char* Face;
        BYTE PitchAndFamily;
        BYTE CharSet;
    };
    const Case Cases[] = {
        {0, "Times New Roman", FF_ROMAN | VARIABLE_PITCH, ANSI_CHARSET},
        {1, "Arial", FF_SWISS | VARIABLE_PITCH, ANSI_CHARSET},
        {2, "Courier New", FF_MODERN | FIXED_PITCH, ANSI_CHARSET},
        {3, "Symbol", FF_ROMAN | VARIABLE_PITCH, SYMBOL_CHARSET},
    };
    for (const Case& C : Cases)
    {
        const LOGFONTA LogFont = LogFontOf(HVRAbstractFont(C.Code, 12, FW_BOLD, true, 0));
        EXPECT_STREQ(LogFont.lfFaceName, C.Face);
        EXPECT_EQ(LogFont.lfPitchAndFamily, C.PitchAndFamily) << C.Face;
        EXPECT_EQ(LogFont.lfCharSet, C.CharSet) << C.Face;
        EXPECT_EQ(LogFont.lfWeight, FW_BOLD);
        // Exactly 1 is expected, not merely a nonzero value.
        EXPECT_EQ(LogFont.lfItalic, 1);
        EXPECT_EQ(LogFont.lfUnderline, 0);
        EXPECT_EQ(LogFont.lfOutPrecision, OUT_TT_PRECIS);
        EXPECT_EQ(LogFont.lfQuality, PROOF_QUALITY);
    }
    // Code 4 is the first one past the table above; the constructor already refuses it, before any
    // conversion to a LOGFONT.
    EXPECT_EQ(FailedAssertion([] { HVRAbstractFont(4, 12, FW_NORMAL, false, 0); }), "false");

    const LOGFONTA ByFace = LogFontOf(HVRAbstractFont("Tahoma", 9, FW_NORMAL, false, 0));
    EXPECT_STREQ(ByFace.lfFaceName, "Tahoma");
    EXPECT_EQ(ByFace.lfPitchAndFamily, FF_DONTCARE | DEFAULT_PITCH);
    EXPECT_EQ(ByFace.lfCharSet, ANSI_CHARSET);
}

TEST(HVRAbstractFontTest, LogFontSizeKeepsFractionsOfPointsAndEscapementIsRoundedTenths)
{
    HVRAbstractFont Font(1, 12, FW_NORMAL, false, 0);
    // Negative heights ask GDI for a character height rather than a cell height. 12 * 96 / 72 =
    // 16, and at 300 dots per inch 12 * 300 / 72 = 50.
    EXPECT_EQ(LogFontOf(Font).lfHeight, -16);
    EXPECT_EQ(LogFontOf(Font, 300).lfHeight, -50);
    Font.SetPoints(10.5f);
    EXPECT_EQ(LogFontOf(Font).lfHeight, -14);
    // 10.5 * 300 / 72 = 43.75, rounded to 44. Had the points been cut to 10 or raised to 11 first,
    // the result would be 42 or 46.
    EXPECT_EQ(LogFontOf(Font, 300).lfHeight, -44);
    // A half device unit rounds away from zero, as for whole points.
    Font.SetPoints(9);
    EXPECT_EQ(LogFontOf(Font, 300).lfHeight, -38);

    struct Case
    {
        float Degrees;
        LONG Tenths;
    };
    // 30.25 is exact in a float, so 302.5 tenths is a true tie and goes to 302, while 302.6 goes
    // to 303. Heights treat a tie differently: 37.5 became 38 above.
    for (const Case& C : {Case{30.25f, 302}, Case{30.26f, 303}, Case{-4.5f, -45}, Case{0.0f, 0}})
    {
        const LOGFONTA LogFont = LogFontOf(HVRAbstractFont(1, 12, FW_NORMAL, false, C.Degrees));
        EXPECT_EQ(LogFont.lfEscapement, C.Tenths) << C.Degrees;
        EXPECT_EQ(LogFont.lfOrientation, C.Tenths) << C.Degrees;
    }

    // The face name is cut to what a LOGFONT holds.
    const std::string Long(40, 'F');
    // LF_FACESIZE is 32 and includes the terminating zero, so 31 of the 40 characters remain.
    EXPECT_EQ(std::string(LogFontOf(HVRAbstractFont(Long.c_str(), 12, FW_NORMAL, false, 0)).lfFaceName),
              Long.substr(0, LF_FACESIZE - 1));

    EXPECT_EQ(FailedAssertion([&] {
                  LOGFONTA LogFont;
                  Font.ToLOGFONT(LogFont, nullptr, 96);
              }),
              "hDC");
}

TEST(HVRAbstractFontTest, FromLogFontReadsSizeStyleFamilyAndPitch)
{
    LOGFONTA LogFont{};
    // The reverse of the height rule: 16 * 72 / 96 = 12 points.
    LogFont.lfHeight = -16;
    LogFont.lfEscapement = 302;
    LogFont.lfWeight = FW_BOLD;
    // Any nonzero byte means italic in a LOGFONT; 255 shows that the value is not compared with 1.
    LogFont.lfItalic = 255;
    LogFont.lfUnderline = 1;
    LogFont.lfCharSet = SYMBOL_CHARSET;
    std::strcpy(LogFont.lfFaceName, "Courier New");

    struct Case
    {
        BYTE PitchAndFamily;
        long Family;
        long Pitch;
    };
    // The high four bits hold the family and the low two the pitch. 0x22 is FF_SWISS with
    // VARIABLE_PITCH and gives codes 2 and 1; 0x31 is FF_MODERN with FIXED_PITCH and gives 0 and
    // 0. 255 stands for unspecified, which is also the answer to pitch bits 3 in 0x13.
    const Case Cases[] = {
        {0x22, 2, 1}, {0x00, 255, 255}, {0x31, 0, 0}, {0x13, 1, 255}, {0x40, 3, 255}, {0x52, 4, 1},
    };
    for (const Case& C : Cases)
    {
        // A new font for each case, so that no code from the case before can pass for a result.
        HVRAbstractFont Font;
        LogFont.lfPitchAndFamily = C.PitchAndFamily;
        Font.FromLOGFONT(LogFont, nullptr, 96);
        EXPECT_EQ(Font.GetFields().FamilyCode, C.Family) << int(C.PitchAndFamily);
        EXPECT_EQ(Font.GetFields().PitchCode, C.Pitch) << int(C.PitchAndFamily);
        EXPECT_DOUBLE_EQ(Font.GetPoints(), 12.0);
        // 302 tenths are 30.2 degrees, which a float cannot hold exactly, hence the tolerance.
        EXPECT_NEAR(Font.GetEscapement(), 30.2, 1e-5);
        EXPECT_EQ(Font.GetWeight(), FW_BOLD);
        EXPECT_TRUE(Font.GetItalic());
        EXPECT_EQ(Font.GetFields().Underline, 1);
        EXPECT_EQ(Font.GetFields().CharacterSet, SYMBOL_CHARSET);
        EXPECT_EQ(Font.GetFaceName(), "Courier New");
    }

    HVRAbstractFont Font;
    // 0x60 lies one step above FF_DECORATIVE (0x50), the last family GDI defines, so there is no
    // code to map it to.
    LogFont.lfPitchAndFamily = 0x60;
    EXPECT_EQ(FailedAssertion([&] { Font.FromLOGFONT(LogFont, nullptr, 96); }), "false");
}

TEST(HVRAbstractFontTest, CopiesShareUntilASetterChangesOne)
{
    const HVRAbstractFont First("Arial", 10, FW_NORMAL, false, 0);
    HVRAbstractFont Second = First;
    // The first setter has to separate Second from First; the two further down then work on data
    // that is already its own.
    Second.SetWeight(FW_BOLD);
    EXPECT_EQ(First.GetWeight(), FW_NORMAL);
    EXPECT_EQ(Second.GetWeight(), FW_BOLD);
    Second.SetItalic(true);
    Second.SetFaceName("Tahoma");
    EXPECT_FALSE(First.GetItalic());
    EXPECT_EQ(First.GetFaceName(), "Arial");
}

TEST(HVRAbstractFontTest, EqualityAndHashCoverEveryField)
{
    const HVRAbstractFont Base("Arial", 10, FW_NORMAL, false, 15.0f);
    const HVRAbstractFont Same("Arial", 10, FW_NORMAL, false, 15.0f);
    EXPECT_EQ(Base, Same);
    EXPECT_EQ(HVHash(Base), HVHash(Same));

    // The last entry starts from generic family 2 to get a different pitch and family. Renaming it
    // to Arial below leaves those as the difference from Base, which works only because
    // SetFaceName does not touch them.
    HVRAbstractFont Changed[5] = {Base, Base, Base, Base, HVRAbstractFont(2, 10, FW_NORMAL, false, 15.0f)};
    Changed[0].SetFaceName("arial");   // letter case counts
    Changed[1].SetPoints(10.5f);
    Changed[2].SetWeight(FW_BOLD);
    Changed[3].SetItalic(true);
    Changed[4].SetFaceName("Arial");   // pitch and family differ
    for (const HVRAbstractFont& Other : Changed)
        EXPECT_NE(Base, Other) << Other.GetFaceName().GetChars();

    // Zero and minus zero points compare equal, so they must hash alike.
    HVRAbstractFont Zero = Base;
    Zero.SetPoints(0.0f);
    HVRAbstractFont MinusZero = Base;
    // Minus zero has another bit pattern than zero, so a hash taken from the raw bytes of the
    // float would tell them apart.
    MinusZero.SetPoints(-0.0f);
    EXPECT_EQ(Zero, MinusZero);
    EXPECT_EQ(HVHash(Zero), HVHash(MinusZero));

    // Descriptions key a map, as the canvas's font cache does.
    HVMap<HVRAbstractFont, int> Cache(37);
    Cache.Insert(Base, 1);
    Cache.Insert(Changed[2], 2);
    int Found = 0;
    // Same was built separately from Base, so the entry is found by value and not by shared data.
    EXPECT_TRUE(Cache.Lookup(Same, Found));
    EXPECT_EQ(Found, 1);
    EXPECT_FALSE(Cache.Lookup(Changed[3], Found));
}

TEST(HVRAbstractFontTest, BinaryFormRoundTripsWithTheStyleWord)
{
    HVRAbstractFont Font(3, 14, FW_SEMIBOLD, true, 12.5f);
    const std::string Bytes = BinaryForm(Font);
    // "Symbol": count 6 and the characters, points, weight, then the style word.
    EXPECT_EQ(AsHex(Bytes.substr(0, 10)), "06 00 00 00 53 79 6D 62 6F 6C");
    // Offset 18 is 10 bytes of name, 4 of points and 4 of weight. Italic is the lowest bit of the
    // style word.
    EXPECT_EQ(AsHex(Bytes.substr(18, 4)), "01 00 00 00");
    // After the name come seven values of four bytes each, 38 bytes in all.
    EXPECT_EQ(Bytes.size(), 10u + 4 * 7);
    EXPECT_EQ(ReadFont(Bytes), Font);

    // The underline bit is bit 16.
    std::string Underlined = Bytes;
    // The style word starts at byte 18 with its low byte first, so byte 20 holds bits 16 to 23 and
    // a 1 there sets bit 16.
    Underlined[20] = 1;
    const HVRAbstractFont Read = ReadFont(Underlined);
    EXPECT_EQ(Read.GetFields().Underline, 1);
    EXPECT_EQ(LogFontOf(Read).lfUnderline, 1);

    // Codes outside the tables would fail only when the font is realised: refuse them when reading.
    for (size_t CodeOffset : {Bytes.size() - 8, Bytes.size() - 4})
    {
        std::string Damaged = Bytes;
        Damaged[CodeOffset] = 7;
        EXPECT_THROW(ReadFont(Damaged), HVException) << CodeOffset;
    }
}

TEST(HVRAbstractFontTest, CRCFeedsTheFieldsInItsOrder)
{
    const HVRAbstractFont Font("Arial", 10, FW_BOLD, true, 2.5f);
    HVCRCHasher Expected;
    // The argument types are part of what is checked: an int or a double in place of a long or a
    // float could feed other bytes to the hasher. Changing the order or a type changes the
    // checksum of every font.
    Expected.Add(10.0f);
    Expected.Add(static_cast<long>(FW_BOLD));
    Expected.Add(1L);
    Expected.Add(0L);
    Expected.Add(2.5f);
    // A font made from a face name has no family or pitch of its own, so both codes are 255; one
    // goes in before the name and one after it.
    Expected.Add(255L);
    Expected.Add(HVString("Arial"));
    Expected.Add(255L);
    Expected.Add(static_cast<long>(ANSI_CHARSET));
    EXPECT_EQ(Font.GetCRC(), Expected.GetCRC());
}

TEST(HVRAbstractFontTest, RegistryItemHoldsADescription)
{
    std::unique_ptr<HVRegistryItem> Created(HVCreateRegistryItem(20));
    auto* Item = dynamic_cast<HVRegHVRAbstractFont*>(Created.get());
    // ASSERT rather than EXPECT, since the next line would dereference a null pointer.
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->GetValue(), HVRAbstractFont(0, 12, FW_NORMAL, false, 0));

    const HVRAbstractFont Font("Courier New", 8, FW_NORMAL, true, 0);
    const HVRegHVRAbstractFont Stored(Font);
    // A stored item begins with its type number, 20 or 0x14, as four bytes with the low one first;
    // the font's own binary form follows unchanged.
    EXPECT_EQ(StoredBytes(Stored).substr(0, 4), std::string("\x14\0\0\0", 4));
    EXPECT_EQ(StoredBytes(Stored).substr(4), BinaryForm(Font));

    HVCRCHasher Expected;
    // The type number goes into the checksum ahead of the font, as it does in the stored bytes.
    Expected.Add(20L);
    Font.AddToCRC(Expected);
    HVCRCHasher Actual;
    Stored.AddToCRC(Actual);
    EXPECT_EQ(Actual.GetCRC(), Expected.GetCRC());

    HVRegistryFolder Folder;
    Folder.SetValue<HVRegHVRAbstractFont>("Font", Font);
    // Reading into a second, empty folder makes sure the font comes from the stored bytes.
    HVRegistryFolder ReadBack;
    ReadStoredFolder(ReadBack, StoredBytes(Folder));
    EXPECT_EQ(ReadBack.GetValue<HVRegHVRAbstractFont>("Font", HVRAbstractFont()), Font);
}

} // namespace
