/*
 * Turns text into its escaped URI form and back, one byte at a time. Escaping sorts each byte
 * through a chain of tests, from characters that stay to those that depend on a flag, and the
 * UTF-8 variant only converts the text before using the same chain. Unescaping is no full inverse:
 * a "+" made from a space stays "+".
 */
#include "lib/core/HV_URIEscape.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_CodePageNames.h"

#include <cstring>

namespace {

void AppendEscape(HVString& Text, char Ch)
{
    // A plain char may be signed: without the cast, byte 0xE9 would be negative and Byte >> 4
    // would not give 14.
    const unsigned char Byte = static_cast<unsigned char>(Ch);
    Text += '%';
    Text += HVLOW_GetHexDigitChar(Byte >> 4);
    Text += HVLOW_GetHexDigitChar(Byte & 0xF);
}

// The flag that makes Ch escaped, or 0 when Ch has none.
int FlagOf(char Ch)
{
    switch (Ch)
    {
    case '!': return ueExclamation;
    case '#': return ueHash;
    case '%': return uePercent;
    case '*': return ueAsterisk;
    case '+': return uePlus;
    case '/': return ueSlash;
    case ':': return ueColon;
    case '?': return ueQuestionMark;
    default: return 0;
    }
}

} // namespace

HVString HVEscapeURIText(const HVString& Text, int EscapeFlags)
{
    HVString Escaped(3 * Text.GetLength());   // room for the worst case: every byte escaped
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        const char Ch = Text[i];
        const unsigned char Byte = static_cast<unsigned char>(Ch);
        // The order matters: bytes below 0x20 are gone before strchr, which would otherwise find a
        // zero byte at its string's terminator.
        if (HVLOW_IsAlphanumeric(Ch))
            Escaped += Ch;
        else if (Byte < 0x20 or Byte > 'z')
            AppendEscape(Escaped, Ch);
        else if (Ch == '\\')
        {
            if (EscapeFlags & ueBackslash)
                AppendEscape(Escaped, Ch);
            else
                Escaped += (EscapeFlags & ueBackslashToSlash) ? '/' : '\\';
        }
        else if (Ch == ' ')
        {
            if (EscapeFlags & ueSpaceToPlus)
                Escaped += '+';
            else
                AppendEscape(Escaped, Ch);
        }
        else if (std::strchr(";<=>[]^`", Ch) != nullptr)
            AppendEscape(Escaped, Ch);
        else if (EscapeFlags & FlagOf(Ch))
            AppendEscape(Escaped, Ch);
        else
            Escaped += Ch;
    }
    return Escaped;
}

HVString HVEscapeURITextInUTF8(const HVString& Text, int EscapeFlags)
{
    // The bytes of a character outside ASCII are 0x80 or more, so they are escaped whatever the
    // flags: U+00E9 becomes %C3%A9.
    const std::string UTF8 = HVUTF8FromWide(HVWideFromCodePage(Text));
    return HVEscapeURIText(HVString(UTF8.data(), static_cast<int>(UTF8.size())), EscapeFlags);
}

HVString HVUnescapeURIText(const HVString& Text)
{
    HVString Unescaped(Text.GetLength());
    const int Length = Text.GetLength();
    for (int i = 0; i < Length; ++i)
    {
        // Both digits must lie inside the text: "a%20" has i + 2 = 3 < 4 and gives "a ", while the
        // "%" of "a%2" is copied.
        if (Text[i] == '%' and i + 2 < Length)
        {
            Unescaped += static_cast<char>(16 * HVLOW_GetHexDigitValue(Text[i + 1]) +
                                           HVLOW_GetHexDigitValue(Text[i + 2]));
            i += 2;
        }
        else
            Unescaped += Text[i];
    }
    return Unescaped;
}
