/*
 * Checks two ways of making names: a generator that appends a running count to a base name, and
 * stateless-looking lookups that turn a zero-based index into a label. The first depends on call
 * order, as each call moves its count on. The second is driven by a table of index and expected
 * text, read through a common base class.
 */
#include "lib/core/HV_NameGenerators.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(HVUniqueNameGenerator, CountsFromOne)
{
    HVUniqueNameGenerator Generator("id");
    EXPECT_EQ(Generator.GetNextName(), "id1");
    EXPECT_EQ(Generator.GetNextName(), "id2");
    EXPECT_EQ(Generator.GetNextName(), "id3");

    // A second generator starts at 1 although the first has reached 3, so the count belongs to the
    // object.
    HVUniqueNameGenerator Other("hvxtr");
    EXPECT_EQ(Other.GetNextName(), "hvxtr1");
}

TEST(HVUniqueNameGenerator, EmptyBaseNameFails)
{
    EXPECT_EQ(FailedAssertion([] { HVUniqueNameGenerator Generator(""); }), "BaseName.IsNotNull()");
}

TEST(HVSequenceNameGenerators, Labels)
{
    struct Case
    {
        const HVAbstractSequenceNameGenerator& Generator;
        int N;
        const char* Expected;
    };
    // Labels stand for N + 1, so 1993 gives MCMXCIV, which is 1994. Letters repeat instead of
    // counting in base 26: 27 is one past a full alphabet, so its letter b appears 27 / 26 + 1 = 2
    // times. Negative indexes give an empty label for the letter and Roman generators tried here.
    const Case Cases[] = {
        {HVNumberSequenceNames, 0, "1"},
        {HVNumberSequenceNames, 9, "10"},
        {HVLowerCaseLetterSequenceNames, 0, "a"},
        {HVLowerCaseLetterSequenceNames, 25, "z"},
        {HVLowerCaseLetterSequenceNames, 26, "aa"},
        {HVLowerCaseLetterSequenceNames, 27, "bb"},
        {HVLowerCaseLetterSequenceNames, 51, "zz"},
        {HVLowerCaseLetterSequenceNames, 52, "aaa"},
        {HVLowerCaseLetterSequenceNames, -1, ""},
        {HVUpperCaseLetterSequenceNames, 0, "A"},
        {HVUpperCaseLetterSequenceNames, 25, "Z"},
        {HVUpperCaseLetterSequenceNames, 26, "AA"},
        {HVUpperCaseRomanNumberSequenceNames, 0, "I"},
        {HVUpperCaseRomanNumberSequenceNames, 3, "IV"},
        {HVUpperCaseRomanNumberSequenceNames, 8, "IX"},
        {HVUpperCaseRomanNumberSequenceNames, 13, "XIV"},
        {HVUpperCaseRomanNumberSequenceNames, 1993, "MCMXCIV"},
        {HVUpperCaseRomanNumberSequenceNames, 3999, "MMMM"},
        {HVUpperCaseRomanNumberSequenceNames, -1, ""},
        {HVUpperCaseRomanNumberSequenceNames, -5, ""},
        {HVLowerCaseRomanNumberSequenceNames, 3, "iv"},
        {HVLowerCaseRomanNumberSequenceNames, 1993, "mcmxciv"},
    };
    for (const Case& Each : Cases)
        EXPECT_EQ(Each.Generator.GetName(Each.N), Each.Expected) << "item " << Each.N;
}
