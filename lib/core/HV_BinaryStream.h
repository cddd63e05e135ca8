// Binary streams: the byte conventions of every binary file and buffer of the system (the configuration file,
// object export files, the results of code fragments).
//
// Values are written little-endian, with no alignment, padding, tags or header between them; a stream is only the
// concatenation of the values written, and the reader must know the sequence. Widths:
//   short, unsigned short 2 bytes; int, long, unsigned int, unsigned long 4 bytes (two's complement when signed);
//   float 4 bytes (IEEE single); double 8 bytes (IEEE double); bool 1 byte (0 false, 1 true);
//   HVString an int32 byte count N, then the N bytes as they are (no terminator, no character-set conversion).
// Composite values (dates, points, file names, registry folders, object ids) write themselves as sequences of
// these.
#pragma once

#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_TextStreamFormatter.h"

class HVBinaryStreamFormatter : public HVStreamFormatter
{
public:
    explicit HVBinaryStreamFormatter(const HVStreamSink& aSink) : HVStreamFormatter(aSink) {}

    // Each value is one Write on the sink; a string is two (the count, then the bytes).
    HVBinaryStreamFormatter& operator<<(const HVString& Text);
    HVBinaryStreamFormatter& operator<<(short Value);
    HVBinaryStreamFormatter& operator<<(int Value);
    HVBinaryStreamFormatter& operator<<(long Value);
    HVBinaryStreamFormatter& operator<<(unsigned short Value);
    HVBinaryStreamFormatter& operator<<(unsigned int Value);
    HVBinaryStreamFormatter& operator<<(unsigned long Value);
    HVBinaryStreamFormatter& operator<<(float Value);
    HVBinaryStreamFormatter& operator<<(double Value);
    HVBinaryStreamFormatter& operator<<(bool Value);
    // A pointer would silently become a bool: write a text as HVString.
    template <typename T> HVBinaryStreamFormatter& operator<<(const T*) = delete;
};

// The base of the parsers: the source they read from.
class HVStreamParser
{
public:
    explicit HVStreamParser(const HVStreamSource& aSource) : Source(aSource) {}
    const HVStreamSource& GetSource() const { return Source; }

protected:
    HVStreamSource Source;
};

// Reads what HVBinaryStreamFormatter wrote. Running out of data fails with the source's own error ("Error reading
// file" for a mapped file); a damaged string count never makes the parser allocate more than the source holds.
class HVBinaryStreamParser : public HVStreamParser
{
public:
    explicit HVBinaryStreamParser(const HVStreamSource& aSource) : HVStreamParser(aSource) {}

    HVBinaryStreamParser& operator>>(HVString& Text);
    HVBinaryStreamParser& operator>>(short& Value);
    HVBinaryStreamParser& operator>>(int& Value);
    HVBinaryStreamParser& operator>>(long& Value);
    HVBinaryStreamParser& operator>>(unsigned short& Value);
    HVBinaryStreamParser& operator>>(unsigned int& Value);
    HVBinaryStreamParser& operator>>(unsigned long& Value);
    HVBinaryStreamParser& operator>>(float& Value);
    HVBinaryStreamParser& operator>>(double& Value);
    // Any byte other than 0 reads as true.
    HVBinaryStreamParser& operator>>(bool& Value);

private:
    void ReadBytes(void* Buffer, long NumBytes) { Source->Read(Buffer, NumBytes); }
    // The bytes left in a source that knows its size, or -1 when it does not.
    long BytesLeft() const;
};
