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
    // Most texts need no escape, and are handed back as they are, without a copy.
    const char* Chars = Text.GetChars();
    int First = 0;
    while (First < Text.GetLength() and not ReplacementFor(Chars[First], EscapeFlags))
        ++First;
    if (First == Text.GetLength())
        return Text;

    HVString Result;
    Result.SetEmptyWithCapacity(2 * Text.GetLength());
    int RunStart = 0;
    for (int i = First; i < Text.GetLength(); ++i)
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
