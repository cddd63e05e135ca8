// TAMGUI_CaseFileStamp: the case's file as the workbench last read or wrote it, its size, its time and a digest of
// its bytes. Another program that writes the file, another workbench saving the same case above all, changes at
// least one of them; a save compares them first, so that it does not throw away unseen what the other wrote.
#pragma once

#include "lib/core/HV_FileName.h"

#include <cstdint>

class TAMGUI_CaseFileStamp
{
public:
    // The stamp of no file: a case never read from a file nor written to one, or a file that is gone.
    TAMGUI_CaseFileStamp() = default;

    // The file as it is now: the stamp of no file when there is none or it cannot be read, as then nothing in it
    // can be lost. The file is shared with every other program while it is read.
    static TAMGUI_CaseFileStamp Take(const HVFileName& Name);

    bool IsOfAFile() const { return OfAFile; }
    bool operator==(const TAMGUI_CaseFileStamp& Other) const;
    bool operator!=(const TAMGUI_CaseFileStamp& Other) const { return not(*this == Other); }

private:
    bool OfAFile = false;
    std::uint64_t Size = 0;
    std::uint64_t LastWriteTime = 0;
    std::uint32_t Digest = 0;
};
