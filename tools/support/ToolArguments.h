// The arguments of a command-line tool, read from the system's wide command line by the C run-time's rules, each
// converted exactly to the code page the libraries keep names in (HV_CodePageNames.h). The argv that main gets
// would carry, for a character the code page lacks, a "best fit" in its place (Ωmega.nam as Omega.nam), which
// names another file: such an argument is refused instead.
//
// Read then takes them apart as the tools' usages have them: options ("--save FILE") and flags ("--png"), each at
// most once and anywhere, and the operands in order. A command line that could mean something else than what the
// tool would do is refused before anything is read or written: an option given twice (the first value would be
// dropped without a word), an option whose value is missing, empty or begins with "--" (an option written where
// the value belongs: "--save --state p.gam" would save to a file named --state), an empty operand, a word that
// begins with "-" and is no option of the tool, and a missing or extra operand. A name of nothing but double quotes
// is empty too: file names lose their quotes.
#pragma once

#include "lib/core/HV_String.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// One option of a tool: its word ("--save") and what its value is, as a refusal names it ("a file name"); no value
// name for a flag, which takes no value. A value that names a file or folder gets, when it begins with "--", the
// hint how to name a file that does.
struct HVTOOL_Option
{
    const char* Name;
    const char* ValueName = nullptr;
    bool ValueNamesFile = false;
};

class HVTOOL_Arguments
{
public:
    // Reads them. An argument the code page cannot hold exactly is refused: it is named on standard error in UTF-8,
    // as typed, after ToolName, with the characters the code page lacks; WereRefused is then true.
    explicit HVTOOL_Arguments(const char* ToolName);
    HVTOOL_Arguments(const HVTOOL_Arguments&) = delete;
    HVTOOL_Arguments& operator=(const HVTOOL_Arguments&) = delete;

    // Takes the arguments apart into Options and the operands, which Operands names in order ("program list",
    // "action"). False when an argument was refused at construction, or after saying on standard error, after the
    // tool's name, what is wrong with the command line (see above); true otherwise.
    bool Read(std::initializer_list<HVTOOL_Option> Options, std::initializer_list<const char*> Operands);

    // After Read: the value of an option, or null when it was not given; whether an option or flag was given; the
    // operand at Index in the order of Operands.
    const char* GetValue(const char* OptionName) const;
    bool IsGiven(const char* OptionName) const;
    const char* GetOperand(int Index) const;

private:
    // Says what is wrong after the tool's name, on standard error; returns false.
    bool Refuse(const std::string& What) const;

    std::string ToolName;
    std::vector<HVString> Texts;   // the program first
    bool Refused = false;
    std::map<std::string, const char*> Given;   // option word to its value ("" for a flag)
    std::vector<const char*> OperandValues;
};
