#include "lib/xml/HVXML_EscapeText.h"

#include <cstring>

namespace {

// The entity reference of a character selected by Flags, or null when the character passes unchanged.
const char* ReplacementFor(char Ch, long Flags)
{
    switch (Ch)
    {
    case '<': return (Flags & esLessThan) ? "&lt;" : nullptr;
    case '>': return (Flags & esGreaterThan) ? "&gt;" : nullptr;
    case '&': return (Flags & esAmpersand) ? "&amp;" : nullptr;
    case '\'': return (Flags & esApostrophe) ? "&apos;" : nullptr;
    case '"': return (Flags & esQuote) ? "&quot;" : nullptr;
    default: return nullptr;
    }
}

void AppendChars(HVString& To, const char* Chars, int Length)
{
    if (Length > 0)
        To.Replace(To.GetLength(), 0, Chars, Length);
}

} // namespace

HVString HVXML_EscapeText(const HVString& Text, long EscapeFlags)
{
    HVString Result;
    Result.SetEmptyWithCapacity(2 * Text.GetLength());
    const char* Chars = Text.GetChars();
    int RunStart = 0;
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        const char* Replacement = ReplacementFor(Chars[i], EscapeFlags);
        if (not Replacement)
            continue;
        AppendChars(Result, Chars + RunStart, i - RunStart);
        AppendChars(Result, Replacement, static_cast<int>(std::strlen(Replacement)));
        RunStart = i + 1;
    }
    AppendChars(Result, Chars + RunStart, Text.GetLength() - RunStart);
    return Result;
}
