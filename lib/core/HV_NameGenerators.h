// Name generators. HVUniqueNameGenerator hands out names made of a base name and a number it has not handed out
// before (generated identifiers). The sequence name generators give the label of the n-th item of a numbered
// list in one of five styles: 1, 2, 3; a, b, c; A, B, C; i, ii, iii; I, II, III.
#pragma once

#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

class HVUniqueNameGenerator
{
public:
    // BaseName must not be empty.
    explicit HVUniqueNameGenerator(const HVString& aBaseName);

    // BaseName followed by the next unused number in decimal: "id1", "id2", ...
    HVString GetNextName();

private:
    long Counter = 0;
    HVString BaseName;
    HVSet<long> UsedNumbers;
};

class HVAbstractSequenceNameGenerator
{
public:
    constexpr HVAbstractSequenceNameGenerator() = default;
    virtual ~HVAbstractSequenceNameGenerator() = default;

    // The label of item N, counted from 0.
    virtual HVString GetName(int N) const = 0;
};

// 1, 2, 3, ...
class HVNumberSequenceNameGenerator : public HVAbstractSequenceNameGenerator
{
public:
    constexpr HVNumberSequenceNameGenerator() = default;
    HVString GetName(int N) const override;
};

// a .. z, aa .. zz, aaa, ... (or upper case): the letter of N mod 26, repeated N / 26 + 1 times.
class HVLetterSequenceNameGenerator : public HVAbstractSequenceNameGenerator
{
public:
    constexpr explicit HVLetterSequenceNameGenerator(bool aLowerCase) : LowerCase(aLowerCase) {}
    // A negative N has no label: the empty text.
    HVString GetName(int N) const override;

private:
    bool LowerCase;
};

// I, II, III, IV, ... (or lower case). 4000 and more repeat M; N + 1 <= 0 gives the empty text.
class HVRomanNumberSequenceNameGenerator : public HVAbstractSequenceNameGenerator
{
public:
    constexpr explicit HVRomanNumberSequenceNameGenerator(bool aLowerCase) : LowerCase(aLowerCase) {}
    HVString GetName(int N) const override;

private:
    bool LowerCase;
};

// The program-wide generators. Their constructors are constant expressions, so they are ready before any static
// initialiser runs.
extern HVNumberSequenceNameGenerator HVNumberSequenceNames;
extern HVLetterSequenceNameGenerator HVLowerCaseLetterSequenceNames;
extern HVLetterSequenceNameGenerator HVUpperCaseLetterSequenceNames;
extern HVRomanNumberSequenceNameGenerator HVLowerCaseRomanNumberSequenceNames;
extern HVRomanNumberSequenceNameGenerator HVUpperCaseRomanNumberSequenceNames;
