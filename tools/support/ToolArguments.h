// The arguments of a command-line tool, read from the system's wide command line by the C run-time's rules, each
// converted exactly to the code page the libraries keep names in (HV_CodePageNames.h). The argv that main gets
// would carry, for a character the code page lacks, a "best fit" in its place (Ωmega.nam as Omega.nam), which
// names another file: such an argument is refused instead.
#pragma once

#include "lib/core/HV_String.h"

#include <vector>

class HVTOOL_Arguments
{
public:
    // Reads them. An argument the code page cannot hold exactly is refused: it is named on standard error in UTF-8,
    // as typed, after ToolName, with the characters the code page lacks; WereRefused is then true.
    explicit HVTOOL_Arguments(const char* ToolName);
    HVTOOL_Arguments(const HVTOOL_Arguments&) = delete;
    HVTOOL_Arguments& operator=(const HVTOOL_Arguments&) = delete;

    bool WereRefused() const { return Refused; }
    // As main's argc and argv: the program first, a null pointer after the last argument.
    int GetCount() const { return static_cast<int>(Texts.size()); }
    char** GetValues() { return Values.data(); }

private:
    std::vector<HVString> Texts;
    std::vector<char*> Values;
    bool Refused = false;
};
