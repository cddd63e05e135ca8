// Text written to files: a text formatter over a newly created file, and writing a whole text to a file at once.
#pragma once

#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <functional>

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
// disk is full), naming the file as the caller gave it; the new file is removed.
void HVWriteFileContents(const HVString& Text, const HVFileName& Name);
void HVWriteFileContents(const HVString& Text, const HVString& NameText);
// The same, writing the new file through the sink that CreateSink opens on it (the plain file sink when it is
// empty); a writer's tests pass one that fails part-way or plays a full disk.
using HVFileSinkFactory = std::function<HVStreamSink(const HVFileName& NewFile)>;
void HVWriteFileContents(const HVString& Text, const HVFileName& Name, const HVFileSinkFactory& CreateSink);
