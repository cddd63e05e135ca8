// The files a command-line tool writes, checked against the files it reads: an output that is one of its inputs,
// however either name is written (letter case, a relative or a short name, a link), would replace what the tool
// reads, and is refused before it is written.
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

// Throws HVException "Output is an input", naming both files, when Output and Input lead to one file; What says
// what the input is ("the report").
void HVTOOL_RefuseOutputOverInput(const HVFileName& Output, const HVFileName& Input, const HVString& What);

// The same for every file the compiled program was read from: its program list and its source files.
void HVTOOL_RefuseOutputOverProgram(const HVFileName& Output);
