/*
 * Turns numbers, flags and texts into little-endian bytes on a sink and reads them back from a
 * source. Each numeric operator<< casts its value to a fixed-width bit pattern, which Encode
 * splits into bytes for one Write; each numeric operator>> takes the same width from the source,
 * and Decode joins the bytes again. Texts build on this with a four-byte count followed by their
 * raw bytes. Nothing in the stream marks a value's type, so reads must follow the order and widths
 * of the writes.
 */
#include "lib/core/HV_BinaryStream.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Values are put together byte by byte, so the stream is little-endian whatever machine writes or reads it.
constexpr int MaxWidth = 8;

struct LittleEndianBytes
{
    unsigned char Bytes[MaxWidth];
};

// Width must be 1 to MaxWidth. Only the first Width bytes of the result are set, so callers must
// not use the others. Encode(0x1234, 2) gives 0x34, then 0x12.
LittleEndianBytes Encode(uint64_t Bits, int Width)
{
    LittleEndianBytes Result;
    for (int i = 0; i < Width; ++i)
        Result.Bytes[i] = static_cast<unsigned char>(Bits >> (8 * i));
    return Result;
}

uint64_t Decode(const LittleEndianBytes& In, int Width)
{
    uint64_t Bits = 0;
    // Each byte is widened to 64 bits before the shift: as a plain int it could not be shifted by
    // the 32 to 56 bits that the upper half of a double needs.
    for (int i = 0; i < Width; ++i)
        Bits |= static_cast<uint64_t>(In.Bytes[i]) << (8 * i);
    return Bits;
}

uint32_t FloatBits(float Value)
{
    static_assert(sizeof(float) == 4, "float is an IEEE single");
    uint32_t Bits;
    // Copies the bit pattern, where a cast would convert the number: 1.0f gives 0x3F800000, not 1.
    std::memcpy(&Bits, &Value, sizeof Bits);
    return Bits;
}

uint64_t DoubleBits(double Value)
{
    static_assert(sizeof(double) == 8, "double is an IEEE double");
    uint64_t Bits;
    std::memcpy(&Bits, &Value, sizeof Bits);
    return Bits;
}

// Strings are read through a buffer of this size, so a source without a known size never makes the parser hold
// more than it has really delivered.
constexpr long StringChunk = 16384;

[[noreturn]] void ThrowDamagedText(const std::string& What)
{
    throw HVException("Error reading data", HVString(("The data is damaged: " + What).c_str()));
}

} // namespace

// ---- Formatter -----------------------------------------------------------------------------------------------

namespace {

void WriteLittleEndian(HVStreamSinkReference* Sink, uint64_t Bits, int Width)
{
    LittleEndianBytes Bytes = Encode(Bits, Width);
    Sink->Write(Bytes.Bytes, Width);
}

} // namespace

// The cast selects the long overload, which fixes the count at four bytes. "AB" becomes 02 00 00
// 00 41 42.
HVBinaryStreamFormatter& HVBinaryStreamFormatter::operator<<(const HVString& Text)
{
    *this << static_cast<long>(Text.GetLength());
    WriteBytes(Text.GetChars(), Text.GetLength());
    return *this;
}

HVBinaryStreamFormatter& HVBinaryStreamFormatter::operator<<(short Value)
{
    // Negative values go out as two's complement: -2 becomes 0xFFFE and is written as FE FF.
    WriteLittleEndian(Sink.GetReference(), static_cast<uint16_t>(Value), 2);
    return *this;
}

HVBinaryStreamFormatter& HVBinaryStreamFormatter::operator<<(int Value)
{
    WriteLittleEndian(Sink.GetReference(), static_cast<uint32_t>(Value), 4);
    return *this;
}

HVBinaryStreamFormatter& HVBinaryStreamFormatter::operator<<(long Value)
{
    // A long is 4 bytes in every stream, whatever its width on the machine.
    WriteLittleEndian(Sink.GetReference(), static_cast<uint32_t>(Value), 4);
    return *this;
}

HVBinaryStreamFormatter& HVBinaryStreamFormatter::operator<<(unsigned short Value)
{
    WriteLittleEndian(Sink.GetReference(), Value, 2);
    return *this;
}

HVBinaryStreamFormatter& HVBinaryStreamFormatter::operator<<(unsigned int Value)
{
    WriteLittleEndian(Sink.GetReference(), static_cast<uint32_t>(Value), 4);
    return *this;
}

HVBinaryStreamFormatter& HVBinaryStreamFormatter::operator<<(unsigned long Value)
{
    // Where unsigned long has 8 bytes, only the low 32 bits are stored.
    WriteLittleEndian(Sink.GetReference(), static_cast<uint32_t>(Value), 4);
    return *this;
}

HVBinaryStreamFormatter& HVBinaryStreamFormatter::operator<<(float Value)
{
    WriteLittleEndian(Sink.GetReference(), FloatBits(Value), 4);
    return *this;
}

HVBinaryStreamFormatter& HVBinaryStreamFormatter::operator<<(double Value)
{
    WriteLittleEndian(Sink.GetReference(), DoubleBits(Value), 8);
    return *this;
}

HVBinaryStreamFormatter& HVBinaryStreamFormatter::operator<<(bool Value)
{
    WriteLittleEndian(Sink.GetReference(), Value ? 1 : 0, 1);
    return *this;
}

// ---- Parser --------------------------------------------------------------------------------------------------

namespace {

// Bytes starts uninitialized, so this relies on Read either filling all Width bytes or throwing.
// When it throws, the numeric operators have not yet assigned their target, which keeps its old
// value.
uint64_t ReadLittleEndian(HVStreamSourceReference* Source, int Width)
{
    LittleEndianBytes Bytes;
    Source->Read(Bytes.Bytes, Width);
    return Decode(Bytes, Width);
}

} // namespace

// Whether the source knows its size is found out at run time, by a cast to the seekable kind.
long HVBinaryStreamParser::BytesLeft() const
{
    auto* Seekable = dynamic_cast<HVSeekableStreamSourceReference*>(Source.GetReference());
    if (Seekable == nullptr)
        return -1;
    return Seekable->GetSize() - Seekable->GetPosition();
}

HVBinaryStreamParser& HVBinaryStreamParser::operator>>(HVString& Text)
{
    long Count = 0;
    *this >> Count;
    if (Count < 0)
        ThrowDamagedText("a stored text has the length " + std::to_string(Count) + ".");

    // A count that the source cannot satisfy fails the way the source fails when it runs out, before anything is
    // allocated for it.
    const long Left = BytesLeft();
    // Skipping to the end makes the one-byte read the one that runs out, so the source raises its
    // own error. The throw after it is reached only if that read returns. With Left at -1 the
    // check is passed over, and a short source fails in the loop below instead.
    if (Left >= 0 and Count > Left)
    {
        Source->Skip(Left);
        char Byte;
        ReadBytes(&Byte, 1);
        ThrowDamagedText("a stored text of " + std::to_string(Count) + " bytes runs past the end of the data.");
    }

    // With a known size, Count has already been checked against Left and is reserved whole.
    // Otherwise at most one chunk is reserved and the text grows as data arrives.
    Text.SetEmptyWithCapacity(Left >= 0 ? Count : std::min(Count, StringChunk));
    // No half-read text is left behind.
    const auto EmptyOnFailure = HVOnUnwinding([&Text] { Text.SetEmptyWithCapacity(0); });
    char Buffer[StringChunk];
    // A Count of 40000 is read as 16384, 16384 and 7232 bytes; a Count of 0 reads nothing and
    // leaves the text empty.
    for (long Done = 0; Done < Count;)
    {
        const long Chunk = std::min(StringChunk, Count - Done);
        ReadBytes(Buffer, Chunk);
        // Replacing zero characters at the end appends the chunk.
        Text.ReplaceWithoutShrinking(Text.GetLength(), 0, Buffer, static_cast<int>(Chunk));
        Done += Chunk;
    }
    return *this;
}

HVBinaryStreamParser& HVBinaryStreamParser::operator>>(short& Value)
{
    Value = static_cast<short>(static_cast<uint16_t>(ReadLittleEndian(Source.GetReference(), 2)));
    return *this;
}

HVBinaryStreamParser& HVBinaryStreamParser::operator>>(int& Value)
{
    Value = static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(Source.GetReference(), 4)));
    return *this;
}

HVBinaryStreamParser& HVBinaryStreamParser::operator>>(long& Value)
{
    // Going through int32_t extends the sign where long has 8 bytes: FE FF FF FF reads as -2, not
    // 4294967294.
    Value = static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(Source.GetReference(), 4)));
    return *this;
}

HVBinaryStreamParser& HVBinaryStreamParser::operator>>(unsigned short& Value)
{
    Value = static_cast<uint16_t>(ReadLittleEndian(Source.GetReference(), 2));
    return *this;
}

HVBinaryStreamParser& HVBinaryStreamParser::operator>>(unsigned int& Value)
{
    Value = static_cast<uint32_t>(ReadLittleEndian(Source.GetReference(), 4));
    return *this;
}

HVBinaryStreamParser& HVBinaryStreamParser::operator>>(unsigned long& Value)
{
    Value = static_cast<uint32_t>(ReadLittleEndian(Source.GetReference(), 4));
    return *this;
}

HVBinaryStreamParser& HVBinaryStreamParser::operator>>(float& Value)
{
    const uint32_t Bits = static_cast<uint32_t>(ReadLittleEndian(Source.GetReference(), 4));
    // The inverse of FloatBits: the bits are copied back, not converted.
    std::memcpy(&Value, &Bits, sizeof Value);
    return *this;
}

HVBinaryStreamParser& HVBinaryStreamParser::operator>>(double& Value)
{
    const uint64_t Bits = ReadLittleEndian(Source.GetReference(), 8);
    std::memcpy(&Value, &Bits, sizeof Value);
    return *this;
}

HVBinaryStreamParser& HVBinaryStreamParser::operator>>(bool& Value)
{
    Value = ReadLittleEndian(Source.GetReference(), 1) != 0;
    return *this;
}
