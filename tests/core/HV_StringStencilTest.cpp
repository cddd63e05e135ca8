/*
 * Checks a stencil that marks characters of a text as removed and returns those left, while the
 * text and its length stay as they were. Ranges are given as start and length.
 */
#include "lib/core/HV_StringStencil.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(HVStringStencil, MasksCharactersOut)
{
    HVStringStencil Fresh("abcdef");
    EXPECT_EQ(Fresh.GetLength(), 6);
    EXPECT_EQ(Fresh.GetMaskedText(), "abcdef");

    HVStringStencil Removed("abcdef");
    Removed.RemoveRange(1, 2);
    EXPECT_EQ(Removed.GetMaskedText(), "adef");
    // Unlike KeepRange, KeepCharacter restores: "c" comes back, and removing index 5 then drops
    // "f".
    Removed.KeepCharacter(2);
    Removed.RemoveCharacter(5);
    EXPECT_EQ(Removed.GetMaskedText(), "acde");
    EXPECT_EQ(Removed.GetLength(), 6);

    HVStringStencil Kept("abcdef");
    Kept.KeepRange(2, 3);
    EXPECT_EQ(Kept.GetMaskedText(), "cde");
    Kept.RemoveRange(0, 6);
    EXPECT_EQ(Kept.GetMaskedText(), "");
    Kept.KeepRange(0, 6);   // keeping clears outside the range only; it restores nothing inside
    EXPECT_EQ(Kept.GetMaskedText(), "");
}

TEST(HVStringStencil, LeavesTheTextItWasGiven)
{
    const HVString Source("source text");
    HVStringStencil Stencil(Source);
    Stencil.RemoveRange(0, 7);
    EXPECT_EQ(Stencil.GetMaskedText(), "text");
    EXPECT_EQ(Source, "source text");
    EXPECT_EQ(Source.GetNumReferences(), 2);   // still shared with the stencil, never copied
}

TEST(HVStringStencil, RangesAndIndexesAreChecked)
{
    HVStringStencil Stencil("abc");
    // Start plus length may not exceed 3: here 2 + 2 and 1 + 3 both give 4.
    EXPECT_NE(FailedAssertion([&] { Stencil.RemoveRange(2, 2); }), "");
    EXPECT_NE(FailedAssertion([&] { Stencil.KeepRange(1, 3); }), "");
    EXPECT_NE(FailedAssertion([&] { Stencil.RemoveCharacter(3); }), "");
    EXPECT_NE(FailedAssertion([&] { Stencil.KeepCharacter(-1); }), "");
    // An empty range at the very end is valid, and since everything lies outside it, the whole
    // text is removed.
    EXPECT_EQ(FailedAssertion([&] { Stencil.KeepRange(3, 0); }), "");
    EXPECT_EQ(Stencil.GetMaskedText(), "");
}
