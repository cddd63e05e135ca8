// TAMGUI_CaseFileStamp: the case's file as the workbench last read or wrote it, its size and a digest of its bytes.
// Another program that writes the file, another workbench saving the same case above all, changes at least one of
// them; a save compares them first, so that it does not throw away unseen what the other wrote. The file's time is
// no part of it: a program that only touches the file, or puts a copy of it in its place (backup and sync tools
// do), has changed nothing that a save would lose, and a question then would teach the user to answer Yes.
#pragma once

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_TextOutputFile.h"

#include <cstdint>
#include <functional>
#include <memory>

class TAMGUI_CaseFileStamp
{
public:
    // The stamp of no file: a case never read from a file nor written to one, or a file that is gone.
    TAMGUI_CaseFileStamp() = default;

    // The file as it is now: the stamp of no file when there is none or it cannot be read, as then nothing in it
    // can be lost. The file is shared with every other program while it is read.
    static TAMGUI_CaseFileStamp Take(const HVFileName& Name);
    // Reads the file whole into Bytes, once, and stamps what it read; a file that cannot be read to its end is an
    // HVException naming it. A case is opened so: its load needs no second read of a large file.
    static TAMGUI_CaseFileStamp Read(const HVFileName& Name, HVString& Bytes);

    // Stamps the file that a save writes from the bytes as they go to it, so that the stamp needs no second read of
    // a large file. Its sinks are the plain file sinks of HVWriteFileContents.
    class Recorder
    {
    public:
        Recorder();
        // The sink factory for the write; the bytes of the last sink it made are the ones stamped.
        HVFileSinkFactory GetSinkFactory() const;
        // The stamp of the file Name once the write has put it in place. A file that is not as long as what was
        // written to it is another one by now, and stamped as it is.
        TAMGUI_CaseFileStamp GetStamp(const HVFileName& Name) const;

        struct Written
        {
            std::uint64_t Size = 0;
            HVCRCHasher Digest;
        };

    private:
        std::shared_ptr<Written> Bytes;
    };

    bool IsOfAFile() const { return OfAFile; }
    bool operator==(const TAMGUI_CaseFileStamp& Other) const;
    bool operator!=(const TAMGUI_CaseFileStamp& Other) const { return not(*this == Other); }

private:
    static TAMGUI_CaseFileStamp StampWhileReading(const HVFileName& Name,
                                                  const std::function<void(const char*, int)>& Use, bool& Whole);

    bool OfAFile = false;
    std::uint64_t Size = 0;
    std::uint32_t Digest = 0;
};
