/*
 * Reads the process's command line as wide text, converts each word to the system's code page, and
 * checks the words against the options and operands a tool declares. The constructor does the
 * conversion and remembers whether a word could not be represented; Read then parses, and the
 * getters answer from what it stored. Stored values point into the converted texts, so they are
 * valid only while the object lives. Each refusal writes one message to standard error.
 */
#include "tools/support/ToolArguments.h"

#include "lib/core/HVLOW_SHELLAPI.h"
#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_CodePageNames.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// CommandLineToArgvW returns the pointers and the words in one block, so a single LocalFree
// releases them all. A null result is never passed here, because unique_ptr skips its deleter
// then.
struct LocalBlock
{
    void operator()(LPWSTR* Block) const { LocalFree(Block); }
};

// The argument is written as UTF-8, since the code page lacks some of its characters.
void WriteRefusal(const char* ToolName, const std::wstring& Argument)
{
    const std::string Text = std::string(ToolName) + ": the argument \"" + HVUTF8FromWide(Argument) +
                             "\" holds characters that this system's code page (" +
                             std::to_string(HVGetCodePage()) + ") does not have (" +
                             HVListCharactersOutsideCodePage(Argument).GetChars() +
                             "): it cannot be used as a file name here\n";
    std::fwrite(Text.data(), 1, Text.size(), stderr);
    std::fflush(stderr);
}

// Empty, or empty once the double quotes that every file name loses are gone.
bool IsEmptyName(const std::string& Word)
{
    return Word.find_first_not_of('"') == std::string::npos;
}

} // namespace

HVTOOL_Arguments::HVTOOL_Arguments(const char* aToolName) : ToolName(aToolName)
{
    int Count = 0;
    const std::unique_ptr<LPWSTR, LocalBlock> Words(
        HVLOW_SHELLAPI::CommandLineToArgvW(HVLOW_WINBASE::GetCommandLineW(), &Count));
    // A null result leaves Texts empty, and Read then sees no arguments.
    for (int i = 0; Words and i < Count; ++i)
    {
        const std::wstring Word(Words.get()[i]);
        HVString Text;
        if (not HVCodePageFromWide(Word, Text))
        {
            // The first refused argument is named; the program's own path is never used as a name.
            if (i > 0 and not Refused)
            {
                WriteRefusal(ToolName.c_str(), Word);
                Refused = true;
            }
            // A described form takes the word's place, so positions in Texts still match the
            // command line. Read stops before using it when the word was an argument.
            Text = HVDescribeInCodePage(Word);
        }
        Texts.push_back(Text);
    }
}

// Always returns false, so that Read can report and leave in one statement.
bool HVTOOL_Arguments::Refuse(const std::string& What) const
{
    const std::string Text = ToolName + ": " + What + "\n";
    std::fwrite(Text.data(), 1, Text.size(), stderr);
    std::fflush(stderr);
    return false;
}

bool HVTOOL_Arguments::Read(std::initializer_list<HVTOOL_Option> Options, std::initializer_list<const char*> Operands)
{
    // The constructor has already written the reason, so no second message follows.
    if (Refused)
        return false;
    // Results of an earlier call are dropped, so Read can be called again with other declarations.
    Given.clear();
    OperandValues.clear();
    const std::vector<const char*> OperandNames(Operands);
    const int Count = static_cast<int>(Texts.size());
    // Word 0 is the program's own path and is skipped. For "gallery --snapshot out.bmp" Count is
    // 3: the option is found at 1, its value is taken from 2, and the loop ends.
    for (int i = 1; i < Count; ++i)
    {
        const std::string Word = Texts[i].GetChars();
        if (Word.empty() or Word[0] != '-')
        {
            // The number of operands read so far is also the index of the next one's name, so an
            // equal count means that no further operand is expected.
            if (OperandValues.size() == OperandNames.size())
                return Refuse("unexpected argument \"" + Word + "\"");
            if (IsEmptyName(Word))
                return Refuse(std::string("the name of the ") + OperandNames[OperandValues.size()] + " is empty");
            OperandValues.push_back(Texts[i].GetChars());
            continue;
        }
        const HVTOOL_Option* Option = nullptr;
        for (const HVTOOL_Option& Candidate : Options)
            if (Word == Candidate.Name)
                Option = &Candidate;
        if (not Option)
            return Refuse("unknown option \"" + Word + "\"");
        if (Given.count(Word))
            return Refuse("the option " + Word + " is given more than once");
        if (not Option->ValueName)
        {
            // An empty string, not null, so that GetValue still tells a given option without a
            // value from one that is absent.
            Given[Word] = "";
            continue;
        }
        const std::string Needs = Word + " needs " + Option->ValueName;
        if (i + 1 == Count)
            return Refuse(Needs);
        const std::string Value = Texts[i + 1].GetChars();
        if (IsEmptyName(Value))
            return Refuse(Needs + ", and the one given is empty");
        // Only two dashes are refused: "-x" is accepted as a value, while "--x" is taken for a
        // forgotten value followed by an option.
        if (Value.compare(0, 2, "--") == 0)
            return Refuse(Needs + ", not \"" + Value + "\", which begins with \"--\" as an option does" +
                          (Option->ValueNamesFile ? " (write .\\" + Value + " for a file of that name)" : ""));
        // Advancing i here keeps the loop from reading the value again as an operand or option.
        Given[Word] = Texts[++i].GetChars();
    }
    if (OperandValues.size() < OperandNames.size())
        return Refuse(std::string("no ") + OperandNames[OperandValues.size()] + " named");
    return true;
}

// Null means that the option was not given.
const char* HVTOOL_Arguments::GetValue(const char* OptionName) const
{
    const auto Found = Given.find(OptionName);
    return Found == Given.end() ? nullptr : Found->second;
}

bool HVTOOL_Arguments::IsGiven(const char* OptionName) const
{
    return Given.count(OptionName) != 0;
}

// An index outside the operands read, negative ones included, makes at() throw std::out_of_range.
const char* HVTOOL_Arguments::GetOperand(int Index) const
{
    return OperandValues.at(static_cast<size_t>(Index));
}
