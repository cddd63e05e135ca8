#include "tools/support/ToolArguments.h"

#include "lib/core/HVLOW_SHELLAPI.h"
#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_CodePageNames.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct LocalBlock
{
    void operator()(LPWSTR* Block) const { LocalFree(Block); }
};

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

} // namespace

HVTOOL_Arguments::HVTOOL_Arguments(const char* ToolName)
{
    int Count = 0;
    const std::unique_ptr<LPWSTR, LocalBlock> Words(
        HVLOW_SHELLAPI::CommandLineToArgvW(HVLOW_WINBASE::GetCommandLineW(), &Count));
    for (int i = 0; Words and i < Count; ++i)
    {
        const std::wstring Word(Words.get()[i]);
        HVString Text;
        if (not HVCodePageFromWide(Word, Text))
        {
            // The first refused argument is named; the program's own path is never used as a name.
            if (i > 0 and not Refused)
            {
                WriteRefusal(ToolName, Word);
                Refused = true;
            }
            Text = HVDescribeInCodePage(Word);
        }
        Texts.push_back(Text);
    }
    for (HVString& Text : Texts)
        Values.push_back(const_cast<char*>(Text.GetChars()));
    Values.push_back(nullptr);
}
