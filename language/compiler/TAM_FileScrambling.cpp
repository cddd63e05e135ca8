#include "language/compiler/TAM_FileScrambling.h"

#include "lib/core/HV_CommandLine.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_TextOutputFile.h"

#include <cstring>

namespace {

// Part of the format of scrambled files: changing it makes every existing scrambled file unreadable. The escape
// character keeps it from ever starting a plain text file.
const char Marker[] = "\x1B" "TAMSCRMBL";
constexpr int MarkerLength = sizeof(Marker) - 1;
static_assert(MarkerLength == 10, "the marker is 10 characters long");

HVSimpleFlagCommandLineElement ScrambleFlag("e", false);
HVSimpleFlagCommandLineElement UnscrambleFlag("u", false);

// The whole file; an empty file is read as empty text, not refused as a memory-mapped read would refuse it.
HVString ReadWholeFile(const HVString& FileName)
{
    return HVReadStreamContents(HVCreateFileStreamSource(FileName, HVFileSourceNotMapped));
}

void ConvertFile(const HVString& FileName, void (*Convert)(HVString&))
{
    HVString Text = ReadWholeFile(FileName);
    Convert(Text);
    HVWriteFileContents(Text, FileName);
}

} // namespace

bool IsScrambled(const HVString& Text)
{
    return Text.GetLength() >= MarkerLength and std::memcmp(Text.GetChars(), Marker, MarkerLength) == 0;
}

void ScrambleText(HVString& Text)
{
    if (IsScrambled(Text))
        return;
    if (Text.GetLength() > 1)
    {
        char* Bytes = &Text[0];
        for (int i = 1; i < Text.GetLength(); ++i)
            Bytes[i] = static_cast<char>(Bytes[i] ^ Bytes[i - 1]);
    }
    Text.Prepend(Marker);
}

void UnscrambleText(HVString& Text)
{
    if (not IsScrambled(Text))
        return;
    Text.Replace(0, MarkerLength, nullptr, 0);
    if (Text.GetLength() > 1)
    {
        char* Bytes = &Text[0];
        for (int i = Text.GetLength() - 1; i >= 1; --i)
            Bytes[i] = static_cast<char>(Bytes[i] ^ Bytes[i - 1]);
    }
}

bool TAMApplyFileScramblingFlags(const HVString& FileName)
{
    if (ScrambleFlag.GetValue())
        ConvertFile(FileName, &ScrambleText);
    else if (UnscrambleFlag.GetValue())
        ConvertFile(FileName, &UnscrambleText);
    else
        return false;
    return true;
}
