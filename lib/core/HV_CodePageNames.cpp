#include "lib/core/HV_CodePageNames.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Win32.h"

#include <climits>
#include <cstdio>

namespace {

// UTF-8 and UTF-7 take neither the no-best-fit flag nor the question whether a stand-in was used: the round trip
// alone tells whether they lost a character.
bool IsUnicodeCodePage(UINT CodePage)
{
    return CodePage == CP_UTF8 or CodePage == CP_UTF7;
}

bool IsHighSurrogate(wchar_t Ch)
{
    return Ch >= 0xD800 and Ch <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t Ch)
{
    return Ch >= 0xDC00 and Ch <= 0xDFFF;
}

// The number of UTF-16 units of the character at Index: two for a surrogate pair.
size_t CharacterLength(const std::wstring& Wide, size_t Index)
{
    return IsHighSurrogate(Wide[Index]) and Index + 1 < Wide.size() and IsLowSurrogate(Wide[Index + 1]) ? 2 : 1;
}

unsigned CodePoint(const std::wstring& Wide, size_t Index, size_t Length)
{
    if (Length == 1)
        return Wide[Index];
    return 0x10000 + ((static_cast<unsigned>(Wide[Index]) - 0xD800) << 10) +
           (static_cast<unsigned>(Wide[Index + 1]) - 0xDC00);
}

HVString CodePointText(unsigned Point)
{
    char Text[16];
    std::snprintf(Text, sizeof Text, "U+%04X", Point);
    return Text;
}

} // namespace

unsigned HVGetCodePage()
{
    return GetACP();
}

std::wstring HVWideFromCodePage(const char* Text, int Length)
{
    if (Length <= 0)
        return std::wstring();
    const int Size = MultiByteToWideChar(CP_ACP, 0, Text, Length, nullptr, 0);
    if (Size <= 0)
        return std::wstring();
    std::wstring Wide(static_cast<size_t>(Size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, Text, Length, &Wide[0], Size);
    return Wide;
}

std::wstring HVWideFromCodePage(const HVString& Text)
{
    return HVWideFromCodePage(Text.GetChars(), Text.GetLength());
}

bool HVCodePageFromWide(const std::wstring& Wide, HVString& Text)
{
    if (Wide.empty())
    {
        Text = HVString();
        return true;
    }
    if (Wide.size() > static_cast<size_t>(INT_MAX))
        return false;
    const int Length = static_cast<int>(Wide.size());
    const bool Unicode = IsUnicodeCodePage(GetACP());
    const DWORD Flags = Unicode ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL UsedDefaultChar = FALSE;
    BOOL* AskUsedDefaultChar = Unicode ? nullptr : &UsedDefaultChar;
    const int Size = WideCharToMultiByte(CP_ACP, Flags, Wide.data(), Length, nullptr, 0, nullptr, AskUsedDefaultChar);
    if (Size <= 0 or UsedDefaultChar)
        return false;
    std::string Bytes(static_cast<size_t>(Size), '\0');
    if (WideCharToMultiByte(CP_ACP, Flags, Wide.data(), Length, &Bytes[0], Size, nullptr, AskUsedDefaultChar) != Size or
        UsedDefaultChar)
        return false;
    // A character the code page writes with another's bytes would come back as that other one.
    if (HVWideFromCodePage(Bytes.data(), Size) != Wide)
        return false;
    Text = HVString(Bytes.data(), Size);
    return true;
}

namespace {

// Calls Visit(Bytes, Point) for each character of the text: its bytes in the code page, null when the code page
// has none for it, and its code point.
template <typename Visitor> void VisitCharacters(const std::wstring& Wide, Visitor Visit)
{
    for (size_t i = 0; i < Wide.size();)
    {
        const size_t Length = CharacterLength(Wide, i);
        HVString Character;
        Visit(HVCodePageFromWide(Wide.substr(i, Length), Character) ? &Character : nullptr,
              CodePoint(Wide, i, Length));
        i += Length;
    }
}

} // namespace

HVString HVDescribeInCodePage(const std::wstring& Wide)
{
    HVString Text;
    VisitCharacters(Wide, [&](const HVString* Bytes, unsigned Point) {
        Text += Bytes ? *Bytes : "<" + CodePointText(Point) + ">";
    });
    return Text;
}

HVString HVListCharactersOutsideCodePage(const std::wstring& Wide)
{
    HVString List;
    VisitCharacters(Wide, [&](const HVString* Bytes, unsigned Point) {
        const HVString Text = CodePointText(Point);
        // Each character once, however often the name holds it.
        if (not Bytes and not(", " + List + ", ").Contains((", " + Text + ", ").GetChars()))
            List += (List.IsNull() ? "" : ", ") + Text;
    });
    return List;
}

std::string HVUTF8FromWide(const std::wstring& Wide)
{
    if (Wide.empty() or Wide.size() > static_cast<size_t>(INT_MAX))
        return std::string();
    const int Length = static_cast<int>(Wide.size());
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Wide.data(), Length, nullptr, 0, nullptr, nullptr);
    if (Size <= 0)
        return std::string();
    std::string Text(static_cast<size_t>(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Wide.data(), Length, &Text[0], Size, nullptr, nullptr);
    return Text;
}

HVString HVExplainNameOutsideCodePage(const std::wstring& Name)
{
    char CodePage[16];
    std::snprintf(CodePage, sizeof CodePage, "%u", HVGetCodePage());
    return "The name '" + HVDescribeInCodePage(Name) + "' holds characters that this system's code page (" +
           CodePage + ") does not have: " + HVListCharactersOutsideCodePage(Name) +
           ".  Such a name cannot be used as a file name on this system.";
}

HVString HVCodePageNameFromWide(const std::wstring& Name)
{
    HVString Text;
    if (not HVCodePageFromWide(Name, Text))
        throw HVException("Name outside the code page", HVExplainNameOutsideCodePage(Name));
    return Text;
}
