// Files told apart by a number in their names, between a fixed beginning and end: the members of a set, such as the
// page images "page-001.jpg", "page-002.jpg" or the pictures of a web page "Plant_Image_1.jpg", and copies kept one
// beside the other, such as "TAMGUI.cfg.bad-2". Only a name that spells its number exactly as GetName does counts:
// "page-01.jpg" and "page-0001.jpg" are of another naming, so a search never takes a file the scheme did not name.
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

#include <vector>

class HVNumberedFileNames
{
public:
    // Names of Prefix, the number in decimal with at least MinDigits digits (zeros in front), and Suffix.
    HVNumberedFileNames(const HVString& aPrefix, const HVString& aSuffix, int aMinDigits = 1);

    // Number counts from 1.
    HVString GetName(int Number) const;
    // The number that Name (without a folder) is the name of; 0 for any other name. Letter case counts.
    int GetNumber(const HVString& Name) const;

    struct NumberedFile
    {
        int Number;
        HVFileName Name;
    };
    // The files of Folder (no folders; the current one when it is empty) named so, in no particular order, each
    // with its number and its name in the folder.
    std::vector<NumberedFile> FindIn(const HVString& Folder) const;
    // The largest number of such a file in Folder; 0 when there is none.
    int FindLargestNumberIn(const HVString& Folder) const;

private:
    HVString Prefix;
    HVString Suffix;
    int MinDigits;
};
