// The results buffer: how an internal code fragment that the host runs hands values back to it. While the
// fragment runs, the results buffer is a binary formatter over a string; the fragment sends values with
// the built-ins __SendString, __SendFloat and __SendInteger, and the host reads them back in the same order. The
// buffer holds only the values, untagged and little-endian (a String as an int32 byte count and its bytes, a Float
// as an IEEE single, an Integer as 4 bytes): both sides agree on the sequence.
#pragma once

#include "language/runtime/TAM_HostNodes.h"
#include "lib/core/HV_BinaryStream.h"

// Installs an empty results buffer for the life of the object (asserting that none is installed) and removes it
// on every way out. The fragment runner keeps one alive around the run and then reads the results.
class TAMResultsBuffer
{
public:
    TAMResultsBuffer();
    ~TAMResultsBuffer();
    TAMResultsBuffer(const TAMResultsBuffer&) = delete;
    TAMResultsBuffer& operator=(const TAMResultsBuffer&) = delete;

    // The bytes sent so far.
    const HVString& GetBytes() const { return Bytes; }
    // A parser over the bytes sent so far.
    HVBinaryStreamParser GetResults() const;
    // Whether a code fragment's buffer is installed now.
    static bool IsInstalled();

private:
    HVString Bytes;
    HVBinaryStreamFormatter Formatter;
};

// The three send nodes pop their value and append it to the installed buffer. Outside a code fragment there is no
// buffer: the value is dropped with a note in the debug log, so that a program calling them by mistake goes on.
class __SendStringEXENode : public OneChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

class __SendFloatEXENode : public OneChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

class __SendIntegerEXENode : public OneChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};
