// Text written to files: a text formatter over a newly created file, and writing whole texts to files at once, one
// file or a set of files that replace their old ones together.
#pragma once

#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <functional>
#include <string>
#include <vector>

class HVFileName;
class HVString;

// A text formatter whose sink is a file sink: the file is created, or truncated when it exists, at construction
// (Options as for the file sink). The file is closed when the formatter and every copy of its sink are gone.
class HVTextOutputFileStream : public HVTextStreamFormatter
{
public:
    explicit HVTextOutputFileStream(const HVFileName& Name, int Options = 0);
    explicit HVTextOutputFileStream(const HVString& NameText, int Options = 0);
};

// Writes the bytes of Text, unchanged, as the whole contents of the file. The text goes to a new file beside the
// old one, which is replaced only once the new one is complete, so a failed write never costs the old contents.
// Throws HVException "Could not open file" or "Error writing to file" (an HVDiskFullException that says so when the
// disk is full), naming the file as the caller gave it; the new file is removed. A name that stands for a device
// is refused before anything is written (HV_DeviceNames.h).
void HVWriteFileContents(const HVString& Text, const HVFileName& Name);
void HVWriteFileContents(const HVString& Text, const HVString& NameText);
// The same, writing the new file through the sink that CreateSink opens on it (the plain file sink when it is
// empty); a writer's tests pass one that fails part-way or plays a full disk.
using HVFileSinkFactory = std::function<HVStreamSink(const HVFileName& NewFile)>;
void HVWriteFileContents(const HVString& Text, const HVFileName& Name, const HVFileSinkFactory& CreateSink);

// Files saved as one, such as the page images of a document or a web page with its pictures: each is written to a
// new file beside the one it replaces as it comes, and Commit puts every new file in place once the last is
// complete. Until then the old files stay as they were; a failure, or a set given up before Commit, removes the new
// files. Write and Commit throw as HVWriteFileContents does, naming the file as the caller gave it.
class HVFileSetWriter
{
public:
    explicit HVFileSetWriter(HVFileSinkFactory aCreateSink = HVFileSinkFactory());
    ~HVFileSetWriter();
    HVFileSetWriter(const HVFileSetWriter&) = delete;
    HVFileSetWriter& operator=(const HVFileSetWriter&) = delete;

    // Writes the bytes of Text, unchanged, as the whole contents of the new file for Name.
    void Write(const HVString& Text, const HVFileName& Name);
    // Replaces the old files by the new ones in the order they were written.
    void Commit();

private:
    struct NewFile;

    HVFileSinkFactory CreateSink;
    std::vector<NewFile> Written;
};
