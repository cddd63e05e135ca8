/*
 * Checks the wildcard patterns of HVRegularExpression by what they match, how they fail and how
 * they are shared. A table of cases feeds one parameterised test, which compiles each pattern
 * afresh and compares a single yes or no. The other tests cover what the table cannot express:
 * matching a section of a text, the exception for a malformed set, and the reference count behind
 * copies.
 */
#include "lib/core/HV_RegularExpression.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct MatchCase
{
    const char* Pattern;
    bool IgnoreCase;
    const char* Text;
    bool Expected;
};

// googletest finds this by the type of its argument, so it has to stay in the namespace of
// MatchCase. Without it a failed case would be shown as raw bytes instead of its pattern and text.
void PrintTo(const MatchCase& Case, std::ostream* Out)
{
    *Out << "'" << Case.Pattern << "' " << (Case.IgnoreCase ? "ignoring case " : "") << "on '" << Case.Text << "'";
}

class HVRegularExpression_Matches : public ::testing::TestWithParam<MatchCase>
{
};

} // namespace

TEST_P(HVRegularExpression_Matches, WholeText)
{
    const MatchCase& Case = GetParam();
    EXPECT_EQ(HVRegularExpression(Case.Pattern, Case.IgnoreCase).Matches(Case.Text), Case.Expected);
}

// The set cases pin down the corners of the syntax. In [a-c-e] the range a-c is complete, so the
// next '-' stands for itself and d is not in the set. An empty set matches no character, and its
// negation [^] matches any one, also the byte E9, which is negative where char is signed. In [ab]]
// the first bracket closes the set and the second is a literal.
INSTANTIATE_TEST_SUITE_P(
    Patterns, HVRegularExpression_Matches,
    ::testing::Values(
        // '*' and the empty pattern
        MatchCase{"*", false, "", true}, MatchCase{"*", false, "anything at all", true},
        MatchCase{"", false, "", true}, MatchCase{"", false, "a", false},
        MatchCase{"**", false, "abc", true},
        // stars around literals
        MatchCase{"a*", false, "a", true}, MatchCase{"a*", false, "abc", true}, MatchCase{"a*", false, "ba", false},
        MatchCase{"*c", false, "abc", true}, MatchCase{"*c", false, "abcd", false},
        MatchCase{"*a*", false, "xxaxx", true}, MatchCase{"*a*", false, "a", true},
        MatchCase{"*a*", false, "xyz", false}, MatchCase{"*.txt", false, "notes.txt.bak", false},
        MatchCase{"a*b*c", false, "aXbYbZc", true}, MatchCase{"a*b*c", false, "aXcYb", false},
        // '?'
        MatchCase{"??", false, "ab", true}, MatchCase{"??", false, "a", false}, MatchCase{"??", false, "abc", false},
        MatchCase{"a?c", false, "abc", true}, MatchCase{"*a?", false, "aXbY", false},
        MatchCase{"*a?", false, "aXaY", true},
        // sets
        MatchCase{"[a-c]x", false, "bx", true}, MatchCase{"[c-a]x", false, "bx", true},
        MatchCase{"[a-c]x", false, "dx", false}, MatchCase{"[^a-c]x", false, "dx", true},
        MatchCase{"[^a-c]x", false, "ax", false}, MatchCase{"[-a]", false, "-", true},
        MatchCase{"[-a]", false, "a", true}, MatchCase{"[-a]", false, "b", false}, MatchCase{"[a-]", false, "-", true},
        MatchCase{"[a-]", false, "a", true}, MatchCase{"[a-c-e]", false, "-", true},
        MatchCase{"[a-c-e]", false, "d", false}, MatchCase{"[]", false, "", false}, MatchCase{"[]", false, "a", false},
        MatchCase{"[^]", false, "a", true}, MatchCase{"[^]", false, "\xe9", true}, MatchCase{"[^]", false, "", false},
        MatchCase{"[ab]]", false, "a]", true}, MatchCase{"x[0-9][0-9]", false, "x42", true},
        // alternatives: blanks around them are stripped; an empty one matches the empty text
        MatchCase{"abc, *.txt", false, "abc", true}, MatchCase{"abc, *.txt", false, "notes.txt", true},
        MatchCase{"abc, *.txt", false, "notes.doc", false}, MatchCase{"a,", false, "a", true},
        MatchCase{"a,", false, "", true}, MatchCase{"a,", false, "b", false}, MatchCase{"ab,abc", false, "abc", true},
        MatchCase{" a b ,c", false, "a b", true},
        // letter case
        MatchCase{"ABC", true, "abc", true}, MatchCase{"ABC", false, "abc", false},
        MatchCase{"abc", true, "AbC", true}, MatchCase{"[A-C]", true, "b", true},
        MatchCase{"[A-C]", false, "b", false}, MatchCase{"[^A-C]", true, "b", false},
        MatchCase{"*.TXT", true, "Notes.txt", true}));

TEST(HVRegularExpression, Section)
{
    HVRegularExpression Pattern("b*", false);
    // Section 1, 2 of "abc" is "bc", which b* matches, while section 0, 2 is "ab", which it does
    // not.
    EXPECT_TRUE(Pattern.Matches("abc", 1, 2));
    EXPECT_TRUE(Pattern.Matches("abc", 1));
    EXPECT_FALSE(Pattern.Matches("abc", 0, 2));
    // A start equal to the length is allowed and gives an empty section.
    EXPECT_TRUE(HVRegularExpression("", false).Matches("abc", 3));
    EXPECT_TRUE(HVRegularExpression("?", false).Matches("abc", 1, 1));

    // This is the text of the asserted condition itself, so rewording the condition in Matches
    // means changing it here too. The first call breaks it with 2 + 2 = 4 against a length of 3.
    const std::string SectionCheck = "0 <= SectionStart and (SectionStart + SectionLength) <= S.GetLength()";
    EXPECT_EQ(FailedAssertion([&] { Pattern.Matches("abc", 2, 2); }), SectionCheck);
    EXPECT_EQ(FailedAssertion([&] { Pattern.Matches("abc", -1, 1); }), SectionCheck);
    EXPECT_EQ(FailedAssertion([&] { Pattern.Matches("abc", 5); }), SectionCheck);
}

TEST(HVRegularExpression, UnclosedSetIsAnError)
{
    std::optional<HVException> Error;
    try
    {
        // The faulty set is in the second alternative, so the error has to come from compiling the
        // whole pattern, before anything is matched.
        HVRegularExpression("x, [ab", false);
    }
    catch (const HVException& E)
    {
        Error = E;
    }
    // Stops the test when nothing was thrown, as the lines below dereference Error.
    ASSERT_TRUE(Error);
    EXPECT_EQ(Error->GetTitle(), "No closing square bracket character in regular expression");
    EXPECT_EQ(Error->GetMessage(), "The regular expression 'x, [ab' contains an opening square bracket character [ "
                                   "that does not have a matching closing square bracket character ].");
    EXPECT_EQ(Error->GetFileName(), "HV_RegularExpression");
}

TEST(HVRegularExpression, CopiesShareTheCompiledPattern)
{
    HVRegularExpression Original("*.nam", false);
    EXPECT_EQ(Original.GetNumReferences(), 1);
    {
        HVRegularExpression Copy(Original);
        EXPECT_EQ(Original.GetNumReferences(), 2);
        HVRegularExpression Other("x", false);
        // The assignment gives up the reference compiled from "x" and joins the one of Original,
        // which brings the count to 3. That x no longer matches shows that the old pattern is
        // gone.
        Other = Copy;
        EXPECT_EQ(Original.GetNumReferences(), 3);
        EXPECT_TRUE(Other.Matches("case.nam"));
        EXPECT_FALSE(Other.Matches("x"));
    }
    // Copy and Other have left their scope, and each has given back its share.
    EXPECT_EQ(Original.GetNumReferences(), 1);

    // A reference without elements matches only an empty section.
    HVRegularExpression Empty(new HVRegularExpressionReference(nullptr));
    EXPECT_TRUE(Empty.Matches(""));
    EXPECT_FALSE(Empty.Matches("a"));
}
