#include "lib/core/HV_DeviceNames.h"

#include "lib/core/HV_CodePageNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"

#include <string>

namespace {

bool IsSeparator(char Ch)
{
    return Ch == '\\' or Ch == '/';
}

bool IsAsciiLetter(char Ch)
{
    return (Ch >= 'a' and Ch <= 'z') or (Ch >= 'A' and Ch <= 'Z');
}

// "\\.\" and "\\?\" in either separator: the rest is no file name of a folder but a name of the system's own.
bool IsInDeviceNamespace(const HVString& Text)
{
    return Text.GetLength() >= 4 and IsSeparator(Text[0]) and IsSeparator(Text[1]) and
           (Text[2] == '.' or Text[2] == '?') and IsSeparator(Text[3]);
}

// Text equals Device (upper-case ASCII) without regard to case. Case is compared in ASCII only: the code page's
// other letters never fold onto these.
bool IsNamed(const HVString& Text, const char* Device)
{
    int i = 0;
    for (; Device[i] != '\0'; ++i)
    {
        if (i >= Text.GetLength())
            return false;
        char Ch = Text[i];
        if (Ch >= 'a' and Ch <= 'z')
            Ch = static_cast<char>(Ch - 'a' + 'A');
        if (Ch != Device[i])
            return false;
    }
    return i == Text.GetLength();
}

// A port's number: a digit, or a superscript 1, 2 or 3 where the code page has them (the system compares the
// name's wide form, in which they are U+00B9, U+00B2 and U+00B3).
bool IsPortDigit(char Ch)
{
    if (Ch >= '0' and Ch <= '9')
        return true;
    if (static_cast<unsigned char>(Ch) < 0x80)
        return false;
    const std::wstring Wide = HVWideFromCodePage(&Ch, 1);
    return Wide.size() == 1 and (Wide[0] == L'\u00B9' or Wide[0] == L'\u00B2' or Wide[0] == L'\u00B3');
}

bool IsDeviceName(const HVString& Text)
{
    for (const char* Device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (IsNamed(Text, Device))
            return true;
    return Text.GetLength() == 4 and (IsNamed(Text.GetLeft(3), "COM") or IsNamed(Text.GetLeft(3), "LPT")) and
           IsPortDigit(Text[3]);
}

} // namespace

HVString HVGetDeviceOfFileName(const HVFileName& Name)
{
    const HVString& Text = Name.GetName();
    if (IsInDeviceNamespace(Text))
        return Text;
    // The last part of the name, after the folders and after a drive ("c:nul" is the drive's nul); the last part
    // of a folder's name may end in a separator ("out\nul\")...
    int Length = Text.GetLength();
    while (Length > 0 and IsSeparator(Text[Length - 1]))
        --Length;
    int Start = Length >= 2 and IsAsciiLetter(Text[0]) and Text[1] == ':' ? 2 : 0;
    for (int i = Start; i < Length; ++i)
        if (IsSeparator(Text[i]))
            Start = i + 1;
    // ... up to its first dot or colon, without the blanks before them: the system drops the rest.
    int End = Start;
    while (End < Length and Text[End] != '.' and Text[End] != ':')
        ++End;
    while (End > Start and Text[End - 1] == ' ')
        --End;
    const HVString Candidate = Text(Start, End - Start);
    return IsDeviceName(Candidate) ? Candidate : HVString();
}

void HVRefuseDeviceName(const HVFileName& Name)
{
    const HVString Device = HVGetDeviceOfFileName(Name);
    if (Device.IsNull())
        return;
    if (IsInDeviceNamespace(Name.GetName()))
        throw HVException("Name of a device",
                          "The name " + Name.GetName() +
                              " lies in the system's device namespace: it names no file, and cannot be used here.");
    throw HVException("Name of a device",
                      "The name " + Name.GetName() + " stands for the device " + Device.GetUpperCase() +
                          ", not for a file: in every folder and with any extension, Windows keeps the names CON, "
                          "PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CONIN$ and CONOUT$ for its devices. Choose "
                          "another name.");
}
