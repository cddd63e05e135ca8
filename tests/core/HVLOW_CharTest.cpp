/*
 * Compares the character helpers with plain searches in literal ASCII strings, over the whole byte
 * range, and then checks hex digits in both directions. The expected classes come from the strings
 * through In, so no locale or C classification function has a say in them. Values outside the hex
 * range must fail an assertion, whose condition text FailedAssertion hands back.
 */
#include "lib/core/HVLOW_Char.h"
#include "tests/core/FailedAssertion.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Without the test for 0, strchr would find the terminating zero and byte 0 would belong to every
// set.
bool In(const char* Set, int Byte)
{
    return Byte != 0 and std::strchr(Set, Byte) != nullptr;
}

// Upper and Lower must keep the same order: the case conversions below use an index found in one
// to read the other.
const char* const Upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char* const Lower = "abcdefghijklmnopqrstuvwxyz";
const char* const Digits = "0123456789";

} // namespace

// Every byte value, the ones above 127 included, against the ASCII classes.
TEST(HVLOW_Char, ClassesOfEveryByte)
{
    for (int Byte = 0; Byte < 256; ++Byte)
    {
        // Where char is signed, bytes 128 to 255 turn negative here, so the helpers are also tried
        // with negative arguments.
        const char Ch = static_cast<char>(Byte);
        const bool Letter = In(Upper, Byte) or In(Lower, Byte);
        const bool Digit = In(Digits, Byte);
        EXPECT_EQ(HVLOW_IsAlphabetic(Ch), Letter) << Byte;
        EXPECT_EQ(HVLOW_IsDigit(Ch), Digit) << Byte;
        EXPECT_EQ(HVLOW_IsAlphanumeric(Ch), Letter or Digit) << Byte;
        EXPECT_EQ(HVLOW_IsIdentifierChar(Ch), Letter or Digit or Byte == '_') << Byte;
        EXPECT_EQ(HVLOW_IsIdentifierStartChar(Ch), Letter or Byte == '_') << Byte;
        EXPECT_EQ(HVLOW_IsNumberChar(Ch), Digit or In("+-.Ee", Byte)) << Byte;
        EXPECT_EQ(HVLOW_IsPrintable(Ch), Byte >= 32 and Byte <= 126) << Byte;
        EXPECT_EQ(HVLOW_IsWhitespace(Ch), In(" \t\n\r\v\f", Byte)) << Byte;
        EXPECT_EQ(HVLOW_IsUpperCase(Ch), In(Upper, Byte)) << Byte;
        EXPECT_EQ(HVLOW_IsHexDigit(Ch), Digit or In("ABCDEFabcdef", Byte)) << Byte;

        const char* InUpper = In(Upper, Byte) ? std::strchr(Upper, Byte) : nullptr;
        const char* InLower = In(Lower, Byte) ? std::strchr(Lower, Byte) : nullptr;
        // For 'C', InUpper - Upper is 2 and Lower[2] is 'c'. A byte that is no capital must come
        // back unchanged.
        EXPECT_EQ(HVLOW_ToLowerCase(Ch), InUpper ? Lower[InUpper - Upper] : Ch) << Byte;
        EXPECT_EQ(HVLOW_ToUpperCase(Ch), InLower ? Upper[InLower - Lower] : Ch) << Byte;
    }
}

TEST(HVLOW_Char, HexDigits)
{
    const char* const Cases = "0123456789ABCDEFabcdef";
    // Parallel to Cases: 'A' at index 10 and 'a' at index 16 both stand for 10.
    const int Values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (int i = 0; Cases[i] != '\0'; ++i)
        EXPECT_EQ(HVLOW_GetHexDigitValue(Cases[i]), Values[i]) << Cases[i];
    // A character that is no hex digit gives 0, just as '0' does, so the result alone cannot tell
    // them apart.
    EXPECT_EQ(HVLOW_GetHexDigitValue('G'), 0);
    // 0xC1 is 'A' (0x41) with the top bit set; a lookup that dropped that bit would give 10.
    EXPECT_EQ(HVLOW_GetHexDigitValue(static_cast<char>(0xC1)), 0);

    for (int Value = 0; Value < 16; ++Value)
        EXPECT_EQ(HVLOW_GetHexDigitChar(Value), "0123456789ABCDEF"[Value]);
    // 16 and -1 are the nearest values outside the accepted range on either side.
    EXPECT_EQ(FailedAssertion([] { HVLOW_GetHexDigitChar(16); }), "(0 <= Value) and (Value < 16)");
    EXPECT_EQ(FailedAssertion([] { HVLOW_GetHexDigitChar(-1); }), "(0 <= Value) and (Value < 16)");
}
