/*
 * Turns counters and list positions into names. The unique generator keeps state, a counter and
 * the set of numbers used, so each call changes it; the sequence generators work a label out from
 * N alone and can be asked in any order. N counts from 0, so the decimal and Roman forms add 1
 * first.
 */
#include "lib/core/HV_NameGenerators.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StringSubroutines.h"

namespace {

constexpr int NumUsedNumberBuckets = 401;

} // namespace

// The set grows: the transformation of a long report names every section, tens of thousands of names.
HVUniqueNameGenerator::HVUniqueNameGenerator(const HVString& aBaseName)
    : BaseName(aBaseName), UsedNumbers(NumUsedNumberBuckets, hmGrowing)
{
    HVAssert(BaseName.IsNotNull());
}

HVString HVUniqueNameGenerator::GetNextName()
{
    // Counter starts at 0 and is raised before the test, so the first name ends in 1.
    do
        ++Counter;
    while (UsedNumbers.ContainsKey(Counter));
    UsedNumbers.Insert(Counter);
    return BaseName + HVToString(Counter, HVString());
}

HVString HVNumberSequenceNameGenerator::GetName(int N) const
{
    return HVToString(static_cast<long>(N) + 1, HVString());
}

HVString HVLetterSequenceNameGenerator::GetName(int N) const
{
    if (N < 0)
        return HVString();
    // For N = 27, 27 % 26 = 1 picks b and 27 / 26 + 1 = 2 gives bb.
    const char Letter = static_cast<char>((LowerCase ? 'a' : 'A') + N % 26);
    return HVString(Letter, N / 26 + 1);
}

HVString HVRomanNumberSequenceNameGenerator::GetName(int N) const
{
    struct Numeral
    {
        int Value;
        const char* Text;
    };
    // Values must stay in falling order, pairs such as CM included: taking the largest that fits
    // turns 1994 into M, CM, XC, IV.
    static const Numeral Numerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                       {90, "XC"},  {50, "L"},   {40, "XL"},  {10, "X"},   {9, "IX"},
                                       {5, "V"},    {4, "IV"},   {1, "I"}};
    HVString Result;
    // Widened before adding, so the largest int does not overflow.
    long long Rest = static_cast<long long>(N) + 1;
    for (const Numeral& Each : Numerals)
        while (Rest >= Each.Value)
        {
            Result += Each.Text;
            Rest -= Each.Value;
        }
    if (LowerCase)
        Result.ConvertToLowerCase();
    return Result;
}

HVNumberSequenceNameGenerator HVNumberSequenceNames;
HVLetterSequenceNameGenerator HVLowerCaseLetterSequenceNames(true);
HVLetterSequenceNameGenerator HVUpperCaseLetterSequenceNames(false);
HVRomanNumberSequenceNameGenerator HVLowerCaseRomanNumberSequenceNames(true);
HVRomanNumberSequenceNameGenerator HVUpperCaseRomanNumberSequenceNames(false);
