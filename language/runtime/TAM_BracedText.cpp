#include "language/runtime/TAM_BracedText.h"

#include <cstring>
#include <string>

namespace
{
constexpr int EscapeLength = 4;

// The character an escape at Text stands for, or 0 when none starts there.
char EscapedCharacter(const char* Text, const char* End)
{
    if (End - Text < EscapeLength or Text[0] != '\\' or Text[1] != 'x')
        return 0;
    if (Text[2] == '7' and Text[3] == 'b')
        return '{';
    if (Text[2] == '7' and Text[3] == 'd')
        return '}';
    if (Text[2] == '5' and Text[3] == 'c')
        return '\\';
    return 0;
}

bool HasBrace(const char* Text, const char* End)
{
    for (; Text != End; ++Text)
        if (*Text == '{' or *Text == '}')
            return true;
    return false;
}

// Whether the braces of the text balance: no "}" without an open "{" before it, none left open at the end.
bool BracesBalance(const char* Text, const char* End)
{
    long Depth = 0;
    for (; Text != End; ++Text)
        if (*Text == '{')
            ++Depth;
        else if (*Text == '}' and --Depth < 0)
            return false;
    return Depth == 0;
}
}

HVString TAMEscapeBracedText(const HVString& Text)
{
    const char* Begin = Text.GetChars();
    const char* End = Begin + Text.GetLength();
    const bool EscapeBraces = HasBrace(Begin, End);
    if (EscapeBraces and BracesBalance(Begin, End))
        return Text;
    if (not EscapeBraces and std::memchr(Begin, '\\', static_cast<size_t>(End - Begin)) == nullptr)
        return Text;
    std::string Escaped;
    Escaped.reserve(static_cast<size_t>(End - Begin));
    for (const char* At = Begin; At != End; ++At)
        if (*At == '\\' and EscapedCharacter(At, End))
            Escaped += "\\x5c";
        else if (EscapeBraces and *At == '{')
            Escaped += "\\x7b";
        else if (EscapeBraces and *At == '}')
            Escaped += "\\x7d";
        else
            Escaped += *At;
    return HVString(Escaped.data(), static_cast<int>(Escaped.size()));
}

HVString TAMUnescapeBracedText(const HVString& Text)
{
    const char* Begin = Text.GetChars();
    const char* End = Begin + Text.GetLength();
    if (std::memchr(Begin, '\\', static_cast<size_t>(End - Begin)) == nullptr or HasBrace(Begin, End))
        return Text;
    std::string Plain;
    Plain.reserve(static_cast<size_t>(End - Begin));
    for (const char* At = Begin; At != End; ++At)
        if (const char Ch = EscapedCharacter(At, End))
        {
            Plain += Ch;
            At += EscapeLength - 1;
        }
        else
            Plain += *At;
    return HVString(Plain.data(), static_cast<int>(Plain.size()));
}
