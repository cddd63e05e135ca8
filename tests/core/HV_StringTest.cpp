/*
 * Tests HVString, whose copies share one reference-counted block of text until one of them is
 * changed. GetReference gives the block's address, which lets the tests tell sharing, moving and
 * editing in place apart, while GetCapacity shows how blocks grow and shrink. Edits are checked
 * against literal results or against std::string doing the same replacement. Searches, comparison,
 * hashing and fragments follow, and the last test checks what a failed assertion throws.
 */
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(HVString, DefaultSharesTheEmptyBlock)
{
    // An empty string owns no block: it points to the common one, which still gives a valid C
    // string.
    HVString s;
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_TRUE(s.IsNull());
    EXPECT_EQ(s.GetReference(), HVString::GetNullStringRef());
    EXPECT_STREQ(s.GetChars(), "");
}

TEST(HVString, ConstructorCapacities)
{
    // A string made from one character gets a rounded capacity, but one made from a text or a
    // repeated character gets exactly its length.
    EXPECT_EQ(HVString('x').GetCapacity(), 7);
    HVString abc("abc");
    EXPECT_EQ(abc.GetCapacity(), 3);
    // The fourth character does not fit a capacity of 3, so the text moves to a new block.
    abc.Append('d', 1);
    EXPECT_EQ(abc.GetCapacity(), 7);   // rounded, as every grown block
    EXPECT_EQ(abc, "abcd");
    EXPECT_EQ(HVString('z', 5).GetCapacity(), 5);
    EXPECT_EQ(HVString("a\0b", 3).GetLength(), 3);
}

TEST(HVString, RoundCapacity)
{
    // Up to 255 the capacity is the next multiple of 8 less one, so 8 gives 15. Above that it is
    // the next power of two less one: 256 gives 511 and 600 gives 1023.
    const int Cases[][2] = {{0, 7}, {7, 7}, {8, 15}, {15, 15}, {16, 23}, {255, 255}, {256, 511}, {600, 1023}};
    for (auto& c : Cases)
        EXPECT_EQ(HVStringReference::RoundCapacity(c[0]), c[1]) << c[0];
}

// Appending a character at a time must not copy the text at every step: past the linear steps of short strings the
// block doubles, so 100,000 appends move it 41 times.
TEST(HVString, AppendingCharactersGrowsTheBlockGeometrically)
{
    HVString s;
    int NumBlocks = 0;
    // Starts as the shared empty block, so the first append, which leaves it, is counted too.
    const HVStringReference* Block = s.GetReference();
    for (int i = 0; i < 100000; ++i)
    {
        s.Append(static_cast<char>('a' + i % 26));
        if (s.GetReference() != Block)
        {
            ++NumBlocks;
            Block = s.GetReference();
        }
    }
    // The first block holds 7, and (255 - 7) / 8 = 31 steps lead to 255. Nine doublings then reach
    // 131071, the first capacity that holds 100,000 characters.
    EXPECT_EQ(NumBlocks, 31 + 1 + 9);   // 7 to 255 by 8, then 511 to 131071
    EXPECT_EQ(s.GetLength(), 100000);
    EXPECT_EQ(s[99999], 'a' + 99999 % 26);
}

TEST(HVString, ReplaceKeepsOrShrinksTheBlock)
{
    HVString s('a', 300);
    // The constructor gave exactly 300; the larger block is what makes room for the shrinking rule
    // to show.
    s.SetCapacity(511);
    ASSERT_EQ(s.GetCapacity(), 511);
    s.Replace(0, 5, "b", 1);   // 296 is not below 511 / 2
    EXPECT_EQ(s.GetCapacity(), 511);
    EXPECT_EQ(s.GetLength(), 296);

    HVString t('a', 300);
    t.SetCapacity(511);
    // 100 characters are left, fewer than 511 / 2 = 255, so the text moves to a block of
    // RoundCapacity(100) = 103.
    t.Replace(10, 200, nullptr, 0);
    EXPECT_EQ(t.GetLength(), 100);
    EXPECT_EQ(t.GetCapacity(), HVStringReference::RoundCapacity(100));

    HVString u('a', 300);
    u.SetCapacity(511);
    // Only 50 characters are left, which Replace would move to a smaller block; this variant keeps
    // the room for later growth.
    u.ReplaceWithoutShrinking(0, 250, nullptr, 0);
    EXPECT_EQ(u.GetCapacity(), 511);
}

TEST(HVString, ReplaceWithTextFromItself)
{
    HVString s("hello world");
    // The new text lies in the block being changed, so it must be read before the move overwrites
    // it or the block is released.
    s.Replace(0, 5, s.GetChars() + 6, 5);
    EXPECT_EQ(s, "world world");
    HVString t("ab");
    // Here the text also has to grow, from 2 to 4 characters, while its source is its own old
    // block.
    t += t;
    EXPECT_EQ(t, "abab");
}

// Texts of up to a few hundred bytes are copied without the C library, in steps by their length, a word at a time
// in the direction the move needs: every short length at every place, and lengths around the word and copy limits
// at some, in place (the text moved within its block, which has room) and into a new block (a shared text).
TEST(HVString, ReplaceMovesEveryTextWhole)
{
    // The pattern repeats after 46 characters, which is no multiple of a word, so text misplaced
    // by a word or two does not match by chance.
    std::string Pattern;
    while (Pattern.size() < 640)
        Pattern += "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";
    std::vector<int> Lengths;
    for (int Length = 0; Length <= 40; ++Length)
        Lengths.push_back(Length);
    for (const int Length : {63, 64, 65, 71, 255, 256, 257, 258, 300})
        Lengths.push_back(Length);
    for (const int Length : Lengths)
        for (int Start = 0; Start <= Length; Start += (Length <= 40 ? 1 : 7))
            for (const int Removed : {0, 1, 5, 17, 250})
                for (const int Inserted : {0, 1, 3, 9, 20, 31, 260})
                    for (const bool Shared : {false, true})
                    {
                        const std::string Text = Pattern.substr(0, static_cast<size_t>(Length));
                        // Taken from the end of the pattern, while the text comes from its start,
                        // so that the two can be told apart in the result.
                        const std::string Insert = Pattern.substr(Pattern.size() - static_cast<size_t>(Inserted));
                        HVString s(Text.c_str());
                        // The longest result is 300 + 260 = 560 characters, so an unshared string
                        // has room to change in place.
                        s.SetCapacity(640);
                        // Holding a second reference forces the replacement into a new block;
                        // otherwise this is just an empty string.
                        const HVString Sharer = Shared ? s : HVString();
                        s.ReplaceWithoutShrinking(Start, Removed, Insert.c_str(), Inserted);
                        std::string Expected = Text;
                        // std::string cuts the count off at the end of the text: removing 250 at
                        // place 30 of 40 takes 10. ReplaceWithoutShrinking must do the same.
                        Expected.replace(static_cast<size_t>(Start), static_cast<size_t>(Removed), Insert);
                        ASSERT_EQ(std::string(s.GetChars(), static_cast<size_t>(s.GetLength())), Expected)
                            << "length " << Length << ", at " << Start << ", " << Removed << " removed, " << Inserted
                            << " inserted" << (Shared ? ", shared" : "");
                        // The terminating NUL is outside the compared length, so a move that loses
                        // it would pass the check above.
                        EXPECT_EQ(s.GetChars()[s.GetLength()], '\0');
                        if (Shared)
                        {
                            EXPECT_EQ(Sharer, Text.c_str());
                        }
                    }
}

// Equal lengths that differ at one place, on either side of the length up to which texts are compared in place.
TEST(HVString, EqualityFindsADifferenceAnywhere)
{
    for (const int Length : {1, 2, 8, 15, 16, 17, 40})
        for (int At = 0; At < Length; ++At)
        {
            const std::string Text(static_cast<size_t>(Length), 'a');
            std::string Other = Text;
            // One differing byte at each place in turn, the last included, catches a comparison
            // that skips the bytes left after whole words.
            Other[static_cast<size_t>(At)] = 'b';
            EXPECT_FALSE(HVString(Text.c_str()) == HVString(Other.c_str())) << Length << " at " << At;
            // The two strings are built separately, so equality has to come from their characters
            // and not from a shared block.
            EXPECT_TRUE(HVString(Text.c_str()) == HVString(Text.c_str())) << Length;
        }
}

TEST(HVString, CopyOnWrite)
{
    HVString a("shared text");
    HVString b(a);
    EXPECT_EQ(a.GetReference(), b.GetReference());
    EXPECT_EQ(a.GetNumReferences(), 2);
    // Writing through the index first gives b its own block, which leaves a as the only owner of
    // the old one.
    b[0] = 'S';
    EXPECT_EQ(a, "shared text");
    EXPECT_EQ(b, "Shared text");
    EXPECT_EQ(a.GetNumReferences(), 1);
}

TEST(HVString, Searches)
{
    HVString s("abcabc");
    EXPECT_EQ(s.FindIndexOfFirstOccurence('c'), 2);
    EXPECT_EQ(s.FindIndexOfLastOccurence('c'), 5);
    EXPECT_EQ(s.FindIndexOfFirstOccurence('z'), HV_NoMatch);
    EXPECT_EQ(s.FindIndexOfFirstOccurence("ca"), 2);
    EXPECT_EQ(s.FindIndexOfLastOccurence("bc"), 4);
    EXPECT_EQ(s.FindIndexOfLastOccurence(""), -9999);
    // The arguments after the text are its length and the index to start from. An empty text is
    // found at the start index itself, here 3, but a start past the end, as in "ab", finds
    // nothing.
    EXPECT_EQ(HVString("abcde").FindIndexOfFirstOccurence("", 0, 3, false), 3);
    EXPECT_EQ(HVString("ab").FindIndexOfFirstOccurence("", 0, 3, false), -9999);
    EXPECT_EQ(s.FindIndexOfFirstOccurence("BCA", 3, 0, true), 1);
    EXPECT_TRUE(s.Contains("CAB", true));
    EXPECT_FALSE(s.Contains("CAB", false));
}

TEST(HVString, Compare)
{
    EXPECT_LT(HVString("abc").Compare(HVString("abd")), 0);
    // When one text begins with the other, the shorter comes first and the result is exactly -1 or
    // 1. For differing characters only the sign is checked.
    EXPECT_EQ(HVString("ab").Compare(HVString("abc")), -1);
    EXPECT_EQ(HVString("abc").Compare(HVString("ab")), 1);
    EXPECT_EQ(HVString("ABC").Compare(HVString("abc"), true), 0);
    EXPECT_EQ(HVString("ABC").Compare("abc", true), 0);
    EXPECT_EQ(HVString("ab").Compare("abc"), -1);
    EXPECT_EQ(HVString("abc").Compare("ab"), 1);
    // Without ignoring case the character codes decide: 'B' is 66 and 'a' is 97.
    EXPECT_LT(HVString("B").Compare(HVString("a")), 0);
}

TEST(HVString, Hash)
{
    EXPECT_EQ(HVString().GetHashValue(), 0u);
    // The hash starts from the length: 1 rotated left by 5 is 32, and 32 ^ 97 is 65.
    EXPECT_EQ(HVString("a").GetHashValue(), 65u);
    // Texts that are equal when case is ignored must have equal hashes, or a table keyed that way
    // would miss them.
    EXPECT_EQ(HVString("ab").GetHashValue(true), HVString("AB").GetHashValue(true));
    EXPECT_EQ(HVString("ab").GetHashValue(true), 98u);
    // One whole word then a remainder: rotl(5, 5) ^ 'abcd' little-endian, then rotl ^ 'e'.
    uint32_t h = 5;
    h = ((h << 5) | (h >> 27)) ^ 0x64636261u;
    h = ((h << 5) | (h >> 27)) ^ 0x65u;
    EXPECT_EQ(HVString("abcde").GetHashValue(), h);
    // Remaining bytes are sign-extended before they are combined.
    EXPECT_EQ(HVString("\xff").GetHashValue(), (1u << 5) ^ 0xFFFFFFFFu);
    HVCaseInsensitiveString k("Key");
    EXPECT_TRUE(k == HVCaseInsensitiveString("KEY"));
}

TEST(HVString, PadStripAndCase)
{
    HVString s("ab");
    // Three pad characters are needed to reach 5. Centred text gets the odd one on its left; mode
    // 1 puts them all on the left.
    s.Pad(5, 2, '*');
    EXPECT_EQ(s, "**ab*");
    HVString t("ab");
    t.Pad(4, 1, '-');
    EXPECT_EQ(t, "--ab");
    // 1 strips the start, 2 the end and 3 both.
    EXPECT_EQ(HVString("   ").Strip(3, ' '), "");
    EXPECT_EQ(HVString("  a b  ").Strip(1, ' '), "a b  ");
    EXPECT_EQ(HVString("  a b  ").Strip(2, ' '), "  a b");
    EXPECT_EQ(HVString("  a b  ").GetStrippedFragment(3, ' '), "a b");
    EXPECT_EQ(HVString("MiXeD").GetLowerCase(), "mixed");
    EXPECT_EQ(HVString("MiXeD").GetUpperCase(), "MIXED");
    HVString p("tail");
    p.Prepend('>', 2);
    p.Prepend("<<");
    EXPECT_EQ(p, "<<>>tail");
}

TEST(HVString, FragmentsAndConcatenation)
{
    HVString s("hello world");
    EXPECT_TRUE(s(6, 5) == "world");
    EXPECT_EQ(HVString(s(0, 5)), "hello");
    HVString Other(s);
    // The assigned text is two characters longer than the fragment, so the rest of s shifts, and s
    // must part from the block it shares with Other.
    s(0, 5) = HVString("goodbye");
    EXPECT_EQ(s, "goodbye world");
    EXPECT_EQ(Other, "hello world");
    EXPECT_EQ(HVString("a") + "b" + HVString("c"), "abc");
    EXPECT_EQ("x" + HVString("y"), "xy");
    EXPECT_EQ(s.GetLeft(4), "good");
    EXPECT_EQ(s.GetRight(5), "world");
    // A count beyond the length gives the whole string.
    EXPECT_EQ(s.GetRight(100), s);
    EXPECT_TRUE(s.StartsWith("good"));
    // The string is shorter than the prefix, which must give false and not a comparison past its
    // end.
    EXPECT_FALSE(HVString("go").StartsWith("good"));
}

TEST(HVString, AssertionsThrowInTestMode)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVString s("ab");
    // Caught by hand because the fields of the exception are examined; index 2 equals the length
    // and is the first one refused.
    try
    {
        (void)s[2];
        FAIL() << "no assertion";
    }
    catch (const HVException& e)
    {
        // The line is taken from the exception itself, so the test holds when the assertion moves
        // within its source.
        EXPECT_EQ(e.GetTitle(), HVString("Assertion failed: (i != HV_NoMatch) and (i < GetLength()), file HV_String, line ")
                                    + std::to_string(e.GetFileLineNumber()).c_str());
        EXPECT_EQ(e.GetFileName(), "HV_String");
        EXPECT_EQ(e.GetMessage(), e.GetTitle());
    }
    // An empty string has no first character to return, so asking for it must fail as well.
    EXPECT_THROW(HVString().GetFirstChar(), HVException);
}
