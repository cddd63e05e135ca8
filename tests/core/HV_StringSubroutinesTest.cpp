/*
 * Checks conversions of text to numbers, the formatting of an integer, and text edits such as
 * stripping, capitalizing and translating characters. Expected results stand mostly in tables of
 * input and output, which a loop runs through one subroutine. A conversion comes in a throwing
 * form, tested through ThrownBy, and a form that reports failure in a bool; both must refuse the
 * same texts. Where an edit has nothing to do, tests compare GetReference before and after, so
 * that a needless copy of the text fails them.
 */
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringSubroutines.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{

// The exception a conversion throws, or an empty title when it throws none.
template <class Action>
HVException ThrownBy(Action&& Run)
{
    try
    {
        // Only an HVException is caught; an exception of another type passes on to the test
        // framework and fails the test.
        Run();
    }
    catch (const HVException& E)
    {
        // Returned by value, so the title, message and line can still be examined after the
        // handler has ended.
        return E;
    }
    return HVException("", "");
}

} // namespace

TEST(HVTextToLong, WholeTextIsTheNumber)
{
    struct Case
    {
        const char* Text;
        int Base;
        long Value;
    };
    // Base 0 takes the base from the prefix: "0x1A" is hexadecimal and "017" octal, 1 * 8 + 7 =
    // 15. In base 36 a 'z' counts 35, so "zz" is 35 * 36 + 35 = 1295.
    const Case Cases[] = {
        {"42", 10, 42},       {" 42", 10, 42},   {"\t-17", 10, -17},  {"+5", 10, 5},
        {"0x1A", 16, 26},     {"1a", 16, 26},    {"0x1A", 0, 26},     {"017", 0, 15},
        {"101", 2, 5},        {"zz", 36, 1295},  {"2147483647", 10, 2147483647L},
        {"99999999999", 10, 2147483647L},       {"-99999999999", 10, -2147483647L - 1},   // clamped
    };
    for (const Case& c : Cases)
    {
        EXPECT_EQ(HVTextToLong(HVString(c.Text), c.Base), c.Value) << c.Text;
        // The overload with a length must agree with the one for an HVString on every case.
        EXPECT_EQ(HVTextToLong(c.Text, static_cast<int>(std::strlen(c.Text)), c.Base), c.Value) << c.Text;
    }

    // Blanks may come before a number but not after it, and a sign or the prefix "0x" without
    // digits is no number.
    const char* const NotNumbers[] = {"", " ", "42 ", "4 2", "abc", "+", "12x", "0x", "19"};
    for (const char* Text : NotNumbers)
    {
        // "19" would be a number in base 10; in base 8 the 9 is no digit, so the text is not used
        // up and must be refused.
        const int Base = std::string(Text) == "19" ? 8 : 10;
        EXPECT_EQ(ThrownBy([&] { HVTextToLong(HVString(Text), Base); }).GetTitle(), "Cannot recognize number")
            << Text;
    }
    // A NUL inside the text is not the end of the number.
    EXPECT_EQ(ThrownBy([] { HVTextToLong(HVString("12\0" "3", 4), 10); }).GetTitle(), "Cannot recognize number");
}

TEST(HVTextToLong, FailureNamesTheText)
{
    const HVException E = ThrownBy([] { HVTextToLong(HVString("42 "), 10); });
    EXPECT_EQ(E.GetTitle(), "Cannot recognize number");
    // The message quotes the text as given, so the blank at its end, the reason for the refusal,
    // can be seen.
    EXPECT_EQ(E.GetMessage(), "The text '42 ' cannot be recognized as an integer.");
    EXPECT_EQ(E.GetFileName(), "HV_StringSubroutines");
    // The expected line is a literal: a change to the number the conversion reports must be
    // matched here.
    EXPECT_EQ(E.GetFileLineNumber(), 550);

    const HVException Real = ThrownBy([] { HVTextToDouble(HVString("abc")); });
    EXPECT_EQ(Real.GetTitle(), "Cannot recognize number");
    EXPECT_EQ(Real.GetMessage(), "The text 'abc' cannot be recognized as a floating-point number.");
}

TEST(HVTextToLong, TextByPointerAndLength)
{
    // Only the given bytes count, and only 1 to 255 of them can be a number.
    EXPECT_EQ(HVTextToLong("123456", 3, 10), 123);
    // 254 blanks and a digit make 255 bytes, the longest text accepted. One more blank makes 256,
    // refused although it would otherwise read as 7.
    const std::string Longest = std::string(254, ' ') + "7";
    EXPECT_EQ(HVTextToLong(Longest.c_str(), 255, 10), 7);
    const std::string TooLong = std::string(255, ' ') + "7";
    EXPECT_EQ(ThrownBy([&] { HVTextToLong(TooLong.c_str(), 256, 10); }).GetTitle(), "Cannot recognize number");
    EXPECT_EQ(ThrownBy([] { HVTextToLong("5", 0, 10); }).GetMessage(),
              "The text '' cannot be recognized as an integer.");

    // The flag is used again by each call, so the checks show it both set and cleared. The result
    // -9999 alone proves no failure, since the text "-9999" has that value too; callers must look
    // at Error.
    bool Error = false;
    EXPECT_EQ(HVTextToLongWithoutThrowing("x", 1, Error, 10), -9999);
    EXPECT_TRUE(Error);
    EXPECT_EQ(HVTextToLongWithoutThrowing("ff", 2, Error, 16), 255);
    EXPECT_FALSE(Error);
    EXPECT_EQ(HVTextToLongWithoutThrowing(TooLong.c_str(), 256, Error, 10), -9999);
    EXPECT_TRUE(Error);
    // A null pointer is reported as an error even when the length claims 3 bytes.
    EXPECT_EQ(HVTextToLongWithoutThrowing(nullptr, 3, Error, 10), -9999);
    EXPECT_TRUE(Error);
}

TEST(HVTextToDouble, WholeTextIsTheNumber)
{
    // The results are compared exactly, without a tolerance: "1E-2" must give the same double as
    // the literal 0.01.
    const std::pair<const char*, double> Cases[] = {
        {"1e3", 1000}, {" -2.5", -2.5}, {".5", 0.5}, {"+7.", 7}, {"1E-2", 0.01}, {"0", 0},
    };
    for (const auto& c : Cases)
    {
        EXPECT_EQ(HVTextToDouble(HVString(c.first)), c.second) << c.first;
        EXPECT_EQ(HVTextToDouble(c.first, static_cast<int>(std::strlen(c.first))), c.second) << c.first;
    }
    EXPECT_EQ(HVTextToDouble(HVString("1e999")), HUGE_VAL);   // clamped, as the run time does
    EXPECT_EQ(HVTextToDouble("2.5xyz", 3), 2.5);

    // Only decimal numbers: not the run time's infinities, NaNs or hexadecimal forms.
    const char* const NotNumbers[] = {"", "abc", "1.5 ", "1e", "-", ".", "inf", "-INF", "nan", "0x10", " +0X1p3"};
    for (const char* Text : NotNumbers)
    {
        EXPECT_EQ(ThrownBy([&] { HVTextToDouble(HVString(Text)); }).GetMessage(),
                  "The text '" + HVString(Text) + "' cannot be recognized as a floating-point number.")
            << Text;
        bool Error = false;
        // The failure value here is 0, unlike the -9999 of the integer form, and 0 is also what
        // the text "0" gives.
        EXPECT_EQ(HVTextToDoubleWithoutThrowing(HVString(Text), Error), 0) << Text;
        EXPECT_TRUE(Error) << Text;
    }
    // Starts as true so that the check below proves the call clears it. A number too large for a
    // double is clamped to infinity with its sign and is not an error.
    bool Error = true;
    EXPECT_EQ(HVTextToDoubleWithoutThrowing(HVString("-1e400"), Error), -HUGE_VAL);
    EXPECT_FALSE(Error);
    // The literal holds only two bytes, so the length of 256 has to be refused before the text is
    // read.
    EXPECT_EQ(ThrownBy([] { HVTextToDouble("1", 256); }).GetTitle(), "Cannot recognize number");
}

TEST(HVToString, AppliesTheFormatSpecification)
{
    // "-1234567" has 8 characters, so a width of 10 adds two pad characters in front. "H" shows
    // the 32-bit two's complement in lower-case digits: 0x100000000 - 0x12D687 = 0xFFED2979.
    const std::pair<const char*, const char*> Cases[] = {
        {"", "-1234567"}, {",", "-1,234,567"}, {"[WIDTH=10][PADCHAR=*]", "**-1234567"}, {"H", "ffed2979"},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(HVToString(-1234567, c.first), c.second) << c.first;
    EXPECT_EQ(HVToString(42, ""), "42");
}

TEST(HVStripWhitespace, WholeText)
{
    struct Case
    {
        const char* Text;
        int Where;
        const char* Result;
    };
    const Case Cases[] = {
        {"  a b  ", HVStripBoth, "a b"},   {"  a b  ", HVStripLeading, "a b  "},
        {"  a b  ", HVStripTrailing, "  a b"}, {"   ", HVStripBoth, ""},
        {"\t\r\n\v\fx\n", HVStripBoth, "x"}, {" a\nb ", HVStripBoth, "a\nb"}, {"", HVStripBoth, ""},
    };
    for (const Case& c : Cases)
        EXPECT_EQ(HVStripWhitespace(c.Text, c.Where, smWholeText), c.Result) << c.Text << " " << c.Where;

    // Nothing to remove: the same block comes back.
    const HVString Clean("a b");
    // Compares the addresses of the text blocks, not the texts.
    EXPECT_EQ(HVStripWhitespace(Clean, HVStripBoth, smWholeText).GetReference(), Clean.GetReference());
}

TEST(HVStripWhitespace, LineByLine)
{
    struct Case
    {
        const char* Text;
        int Where;
        const char* Result;
    };
    // Each line is stripped by itself and the line feeds stay, even at the end of the text, where
    // stripping the whole text would remove them. The '\r' of a "\r\n" counts as whitespace at the
    // end of its line and goes.
    const Case Cases[] = {
        {" a \r\n b ", HVStripBoth, "a\nb"}, {"a\n", HVStripBoth, "a\n"}, {" a \n b \n", HVStripLeading, "a \nb \n"},
        {" a \n b ", HVStripTrailing, " a\n b"}, {"\n\n", HVStripBoth, "\n\n"}, {"", HVStripBoth, ""},
    };
    for (const Case& c : Cases)
        EXPECT_EQ(HVStripWhitespace(c.Text, c.Where, smMultiline), c.Result) << c.Text << " " << c.Where;

    const HVString Clean("a\nb");
    EXPECT_EQ(HVStripWhitespace(Clean, HVStripBoth, smMultiline).GetReference(), Clean.GetReference());
    // 2 is neither of the two modes; the assertion's condition is what FailedAssertion hands back.
    EXPECT_EQ(FailedAssertion([] { HVStripWhitespace("a", HVStripBoth, 2); }), "StripMode == smMultiline");
}

TEST(HVCapitalize, WordsAreSeparatedByWhitespaceAndQuotes)
{
    // The backquote starts a new word as a blank does. With false, only the first word is
    // capitalized.
    EXPECT_EQ(HVCapitalize("hello big`world", true), "Hello Big`World");
    EXPECT_EQ(HVCapitalize("hello big`world", false), "Hello big`world");
    EXPECT_EQ(HVCapitalize("  'quoted' \"x\"\ty", true), "  'Quoted' \"X\"\tY");
    EXPECT_EQ(HVCapitalize("  ab", false), "  Ab");
    // The digit is the first character of its word, so the 's' after it stays small.
    EXPECT_EQ(HVCapitalize("1st place", true), "1st Place");
    EXPECT_EQ(HVCapitalize("", true), "");

    // The caller's string is a copy and stays as it was.
    const HVString Original("abc");
    // Copy shares the block of Original, so an edit made in place without parting them would show
    // in both.
    const HVString Copy = Original;
    EXPECT_EQ(HVCapitalize(Copy, true), "Abc");
    EXPECT_EQ(Original, "abc");
}

TEST(HVStringSubroutines, TabsCharactersAndCounts)
{
    // A tab becomes a fixed number of blanks and is not aligned to a tab stop: the two tabs after
    // 'b' give 6. With 0 the tabs just vanish.
    EXPECT_EQ(HVExpandTabs("a\tb\t\tc", 3), "a   b      c");
    EXPECT_EQ(HVExpandTabs("\t", 0), "");

    const HVString Quoted("\"C:\\dir\\a b.txt\"");
    // Two characters can be removed in one pass; giving the same one twice removes only that one.
    EXPECT_EQ(HVRemoveCharacters(Quoted, '"', '"'), "C:\\dir\\a b.txt");
    EXPECT_EQ(HVRemoveCharacters("a-b_c", '-', '_'), "abc");
    const HVString Plain("abc");
    EXPECT_EQ(HVRemoveCharacters(Plain, 'x', 'y').GetReference(), Plain.GetReference());

    EXPECT_EQ(HVCountOccurrences("banana", 'a'), 3);
    EXPECT_EQ(HVCountNewLineCharacters("a\nb\r\nc\n"), 3);
    // Counting stops at the first NUL.
    EXPECT_EQ(HVCountNewLineCharacters(HVString("a\n\0\n\n", 5)), 1);
}

TEST(HVStringSubroutines, LineEnds)
{
    // A '\r' is added only where none stands before the '\n', so text already converted stays as
    // it is, and "\r\r\n" gains nothing.
    const std::pair<const char*, const char*> ToCRLF[] = {
        {"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"\nx", "\r\nx"}, {"\n\n", "\r\n\r\n"}, {"\r\r\n", "\r\r\n"},
    };
    for (const auto& c : ToCRLF)
        EXPECT_EQ(HVConvertNewLinesToCRLF(c.first), c.second) << c.first;

    EXPECT_EQ(HVRemoveCarriageReturns("a\r\nb\rc\r"), "a\nbc");

    // Each control character becomes one blank, so "\r\t" gives two. The excerpt ends after 256
    // characters.
    EXPECT_EQ(HVMakeSingleLineExcerpt("a\nb\r\tc"), "a b  c");
    const HVString Long = HVString('x', 300) + "\n";
    EXPECT_EQ(HVMakeSingleLineExcerpt(Long), HVString('x', 256));
}

TEST(HVCharacterTranslationTable, TranslatesAndDeletes)
{
    HVCharacterTranslationTable Table;
    EXPECT_EQ(Table.Translate("any text"), "any text");

    Table.SetTranslation('a', 'o');
    Table.SetDeletion('-');
    // Characters above 127 have entries of their own.
    Table.SetTranslation(static_cast<char>(0xE9), 'e');
    Table.SetTranslation('z', static_cast<char>(0xFF));
    Table.SetDeletion(static_cast<char>(0x80));
    // Both dashes and 0x80 are dropped, 'a' becomes 'o', 0xE9 becomes 'e' and 'z' becomes 0xFF.
    // Where char is signed these high codes are negative, so a lookup must use them as unsigned.
    EXPECT_EQ(Table.Translate("b-a-n\xE9z\x80"), "bone\xFF");
    EXPECT_EQ(Table.Translate("---"), "");
}
