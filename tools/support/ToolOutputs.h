// The files a command-line tool writes, checked against the files it reads: an output that is one of its inputs,
// however either name is written (letter case, a relative or a short name, a link), would replace what the tool
// reads, and is refused before it is written. So is every file of an output written as a set (page images, a web
// page with its pictures), and every file such a set would remove.
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_TextOutputFile.h"

#include <vector>

// Throws HVException "Output is an input", naming both files, when Output and Input lead to one file; What says
// what the input is ("the report"), Change whether the output writes the file or removes it.
void HVTOOL_RefuseOutputOverInput(const HVFileName& Output, const HVFileName& Input, const HVString& What,
                                  HVFileSetChange Change = HVFileSetChange::Write);

// The same for every file the compiled program was read from: its program list and its source files.
void HVTOOL_RefuseOutputOverProgram(const HVFileName& Output);

// The files a tool reads, each with what it is, which none of its outputs may write or remove.
class HVTOOL_Inputs
{
public:
    void Add(const HVFileName& File, const HVString& What);
    // HVTOOL_RefuseOutputOverInput against each of them.
    void RefuseOutput(const HVFileName& Output, HVFileSetChange Change = HVFileSetChange::Write) const;
    // RefuseOutput as the check of a set's files; it refers to this object, which must outlive it.
    HVFileSetCheck GetFileSetCheck() const;

private:
    struct Input
    {
        HVFileName File;
        HVString What;
    };
    std::vector<Input> Files;
};
