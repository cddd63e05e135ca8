// HVFileName: a file name as text, with the indices that split it into directory, base name and extension.
// Both '/' and '\' separate directories; double quotes are removed whenever a name is taken from text, so that
// names quoted on a command line or in a file work as written.
#pragma once

#include "lib/core/HV_String.h"

class HVTextStreamFormatter;

class HVFileName
{
public:
    HVFileName() = default;
    HVFileName(const HVString& Text);
    // Explicit, so that a literal passed where both an HVString and an HVFileName form exist takes the
    // HVString form instead of being ambiguous.
    explicit HVFileName(const char* Text);
    HVFileName& operator=(const HVString& Text);
    HVFileName& operator=(const char* Text);

    bool IsNull() const { return Name.IsNull(); }
    // The whole text as held.
    const HVString& GetName() const { return Name; }
    // The directory with its trailing separator; empty when there is none.
    HVString GetDirectory() const;
    HVString GetBaseName() const;
    // The extension with its '.'; empty when there is none.
    HVString GetExtension() const;
    // Everything after the directory.
    HVString GetBaseNameAndExtension() const;
    // Compares without regard to case; "tam" and ".tam" both match "plant.TAM"; an empty Extension matches a
    // name without extension.
    bool HasExtension(const HVString& Extension) const;
    // True when the directory starts with a separator or contains ':'.
    bool IsPathAbsolute() const;
    // The full path the system gives for the name; empty for an empty name.
    HVString GetAbsoluteName() const;
    HVString GetAbsoluteDirectory() const;
    // Alike for differently written names of one file: the case-insensitive hash of the absolute name.
    unsigned Hash() const;

    // Mode of the changes: ReplaceAlways, or ReplaceIfEmpty (only when the part is empty).
    static constexpr int ReplaceAlways = 0;
    static constexpr int ReplaceIfEmpty = 1;
    // A '\' is added after a Directory that does not end in a separator.
    void SetDirectory(const HVString& Directory, int Mode = ReplaceAlways);
    // BaseName is taken as a plain base name; the name is not split again.
    void SetBaseName(const HVString& BaseName, int Mode = ReplaceAlways);
    // A '.' is put in front of an Extension that lacks one; an empty Extension removes the extension.
    void SetExtension(const HVString& Extension, int Mode = ReplaceAlways);
    // Replaces everything after the directory and splits the name again.
    void SetBaseNameAndExtension(const HVString& Text, int Mode = ReplaceAlways);

private:
    void Split();
    void CheckInvariants() const;

    HVString Name;
    int Bindex = 0;   // start of the base name
    int Eindex = 0;   // start of the extension, or the length when there is none
};

// The program's own executable file.
HVFileName HVGetExecutableFileName();

// Writes the absolute name, padded.
HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVFileName& Name);
