/*
 * Builds names around a number, reads the number back out of a name, and searches a folder for
 * such names. GetName defines the spelling, and GetNumber accepts a name only if GetName would
 * give it again. FindIn lets a wildcard search propose candidates and GetNumber decide on each;
 * FindLargestNumberIn runs over its result.
 */
#include "lib/core/HV_NumberedFileNames.h"

#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/core/HV_Win32.h"

#include <algorithm>

namespace
{
// More digits than a number of a set can have: no int overflows on the way.
constexpr int MaxDigits = 9;
} // namespace

HVNumberedFileNames::HVNumberedFileNames(const HVString& aPrefix, const HVString& aSuffix, int aMinDigits)
    : Prefix(aPrefix), Suffix(aSuffix), MinDigits(aMinDigits)
{
}

HVString HVNumberedFileNames::GetName(int Number) const
{
    HVString Digits = HVToString(static_cast<long>(Number), HVString());
    while (Digits.GetLength() < MinDigits)
        Digits = "0" + Digits;
    return Prefix + Digits + Suffix;
}

int HVNumberedFileNames::GetNumber(const HVString& Name) const
{
    // What the prefix and suffix leave over must be the digits: with "page-" and ".jpg",
    // "page-012.jpg" leaves 12 - 5 - 4 = 3.
    const int NumDigits = Name.GetLength() - Prefix.GetLength() - Suffix.GetLength();
    if (NumDigits < 1 or NumDigits > MaxDigits)
        return 0;
    int Number = 0;
    for (int i = Prefix.GetLength(); i < Prefix.GetLength() + NumDigits; ++i)
    {
        if (Name[i] < '0' or Name[i] > '9')
            return 0;
        Number = Number * 10 + (Name[i] - '0');
    }
    // The loop looked at the digits only; this comparison checks the prefix, the suffix and the
    // zero padding too.
    return Number > 0 and GetName(Number) == Name ? Number : 0;
}

std::vector<HVNumberedFileNames::NumberedFile> HVNumberedFileNames::FindIn(const HVString& Folder) const
{
    std::vector<NumberedFile> Found;
    HVFileName Pattern(Prefix + "*" + Suffix);
    if (Folder.GetLength() > 0)
        Pattern.SetDirectory(Folder);
    WIN32_FIND_DATAA Entry;
    const HANDLE Search = ::FindFirstFileA(Pattern.GetName().GetChars(), &Entry);
    // A search that fails and one that matches nothing both give an empty list.
    if (Search == INVALID_HANDLE_VALUE)
        return Found;
    const auto EndSearch = HVOnScopeExit([&] { ::FindClose(Search); });
    // FindFirstFileA has already filled Entry, so the body runs before the next entry is fetched.
    do
    {
        const HVString Name(Entry.cFileName);
        const int Number = GetNumber(Name);
        if (Number > 0 and not(Entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            // Copying Pattern keeps its folder; only the wildcard name is replaced.
            HVFileName File(Pattern);
            File.SetBaseNameAndExtension(Name);
            Found.push_back(NumberedFile{Number, File});
        }
    } while (::FindNextFileA(Search, &Entry));
    return Found;
}

int HVNumberedFileNames::FindLargestNumberIn(const HVString& Folder) const
{
    int Largest = 0;
    for (const NumberedFile& Each : FindIn(Folder))
        Largest = std::max(Largest, Each.Number);
    return Largest;
}
