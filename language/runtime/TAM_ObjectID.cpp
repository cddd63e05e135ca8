/*
 * Makes object IDs and converts them to and from text and binary streams, and also parses time and
 * date text. An ID is four 32-bit words: three are fixed at the first generated ID of a run, and
 * W0 counts up from a random start. The text form puts W0 last while the stream and CRC forms put
 * it first, so each reader must keep its writer's order.
 */
#include "language/runtime/TAM_ObjectID.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_QuickRandom.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace
{
struct IDGenerationState
{
    uint32_t Words[4] = {0, 0, 0, 0};
    bool Initialized = false;
};

IDGenerationState& GetGenerationState()
{
    // A local static is built on the first call, so constructors of static objects in other files
    // can already make IDs.
    static IDGenerationState State;
    return State;
}

uint32_t FoldAddress(const void* Address)
{
    const auto Bits = reinterpret_cast<uintptr_t>(Address);
    if constexpr (sizeof(Bits) > sizeof(uint32_t))
        return static_cast<uint32_t>(Bits ^ (Bits >> 16 >> 16));
    else
        return static_cast<uint32_t>(Bits);
}

// The words that tell this run apart from every other: the start date and time to the millisecond, bits of the
// process's addresses, and a random start for the counting word.
void InitializeGeneration(IDGenerationState& State)
{
    HVPointInTime Now;
    Now.SetToNowUTC();
    State.Words[1] = static_cast<uint32_t>(Now.GetDate().GetDayNumber());
    State.Words[2] = static_cast<uint32_t>(Now.GetTime().GetMillisecondsSinceMidnight());

    uint32_t* Block = new uint32_t;   // its first bytes are whatever the allocator hands over
    uint32_t FirstBytes;
    std::memcpy(&FirstBytes, Block, sizeof(FirstBytes));
    State.Words[3] = FoldAddress(Block) ^ FoldAddress(&Block) ^ FirstBytes;
    delete Block;

    HVQuickUniformDistributionRandomGenerator Generator(0);
    Generator.SeedFromTickCount();
    for (int Draw = 0; Draw < 7; ++Draw)
        Generator.GetNextInteger(2);
    // The seed left after the draws, not a drawn number, becomes the counter's start.
    State.Words[0] = Generator.GetSeed();
    State.Initialized = true;
}
}

TAMObjectID::TAMObjectID()
{
    IDGenerationState& State = GetGenerationState();
    if (!State.Initialized)
        InitializeGeneration(State);
    // Within a run only this word changes, so IDs stay distinct until 2^32 of them have been made
    // and the counter wraps round.
    ++State.Words[0];
    W0 = State.Words[0];
    W1 = State.Words[1];
    W2 = State.Words[2];
    W3 = State.Words[3];
}

TAMObjectID TAMObjectID::MakeZero()
{
    return TAMObjectID(0, 0, 0, 0);
}

uint32_t TAMObjectID::GetWord(int Index) const
{
    const uint32_t Words[4] = {W0, W1, W2, W3};
    HVAssert(Index >= 0 and Index < 4);
    // The mask keeps the read inside the array even if execution gets past the assertion: index 4
    // would read word 0.
    return Words[Index & 3];
}

HVString TAMObjectID::GetText() const
{
    char Text[48];
    // The text takes 39 characters: 32 digits, 3 inner colons and 2 characters at each end. With
    // the closing zero it needs 40 of the 48 bytes.
    std::snprintf(Text, sizeof(Text), "<:%08x:%08x:%08x:%08x:>", static_cast<unsigned>(W1),
                  static_cast<unsigned>(W2), static_cast<unsigned>(W3), static_cast<unsigned>(W0));
    return Text;
}

// Reads one ID at Text and returns the position just after it, so it can be used inside longer
// text. On failure it returns null and leaves ID unchanged.
const char* TAMObjectID::ReadText(const char* Text, const char* End, TAMObjectID& ID)
{
    constexpr int MaxDigits = 8;
    if (End - Text < 2 or Text[0] != '<' or Text[1] != ':')
        return nullptr;
    const char* At = Text + 2;
    uint32_t Words[4] = {0, 0, 0, 0};
    for (uint32_t& Word : Words)
    {
        int Digits = 0;
        // Accepts up to nine digits on purpose: a ninth makes Digits 9, which the next test
        // rejects as too long. One to eight digits pass, so leading zeros may be left out.
        for (; At != End and Digits <= MaxDigits and HVLOW_IsHexDigit(*At); ++At, ++Digits)
            Word = Word << 4 | static_cast<uint32_t>(HVLOW_GetHexDigitValue(*At));
        if (Digits == 0 or Digits > MaxDigits or At == End or *At != ':')
            return nullptr;
        // The fourth word's colon is skipped here too, so only the closing bracket is left after
        // the loop.
        ++At;
    }
    if (At == End or *At != '>')
        return nullptr;
    // Text order is W1, W2, W3, W0, so the last word read goes first.
    ID = TAMObjectID(Words[3], Words[0], Words[1], Words[2]);
    return At + 1;
}

TAMObjectID TAMObjectID::ParseText(const HVString& Text, bool& Failed)
{
    const char* End = Text.GetChars() + Text.GetLength();
    TAMObjectID ID = MakeZero();
    const char* IDEnd = ReadText(Text.GetChars(), End, ID);
    // The ID must fill the whole text; anything after the closing bracket fails, and the zero ID
    // is returned.
    Failed = IDEnd == nullptr or IDEnd != End;
    return Failed ? MakeZero() : ID;
}

unsigned long TAMObjectID::GetHashValue() const
{
    // Each word through a multiplicative step, so that a difference in any word reaches the low bits that pick
    // the bucket.
    uint32_t Hash = W0;
    for (const uint32_t Word : {W1, W2, W3})
    {
        // Multiplying carries differences only upwards, so the shift first brings high bits down.
        // Both factors are odd, so no step loses information, and IDs differing in just one word
        // get different hashes.
        Hash = (Hash ^ (Hash >> 15)) * 0x2C1B3C6Du;
        Hash ^= Word * 0x9E3779B1u;
    }
    return Hash ^ (Hash >> 16);
}

void TAMObjectID::AddToCRC(HVCRCHasher& Hasher) const
{
    for (uint32_t Word : {W0, W1, W2, W3})
        Hasher.Add(static_cast<unsigned int>(Word));
}

HVTextStreamFormatter& operator<<(HVTextStreamFormatter& F, const TAMObjectID& ID)
{
    return F << ID.GetText();
}

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& F, const TAMObjectID& ID)
{
    for (uint32_t Word : {ID.W0, ID.W1, ID.W2, ID.W3})
        F << static_cast<unsigned int>(Word);
    return F;
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& P, TAMObjectID& ID)
{
    // Reads into unsigned int, the type the writer sends, and in its order W0 to W3.
    unsigned int Words[4];
    for (unsigned int& Word : Words)
        P >> Word;
    ID = TAMObjectID(Words[0], Words[1], Words[2], Words[3]);
    return P;
}

// ---- Time and date text ----------------------------------------------------------------------------------------

HVTime TAMParseTimeText(const HVString& Text, long Line, long Column)
{
    HVTime Time;
    if (!HVParseTime(Text, Time))
        TAMRaiseCompilerError(63, Line, Column);
    return Time;
}

HVDate TAMParseDateText(const HVString& Text, long Line, long Column)
{
    HVDate Date;
    if (!HVParseDate(Text, Date))
        TAMRaiseCompilerError(64, Line, Column);
    return Date;
}

float TAMElapsedSeconds(const HVTime& From, const HVTime& To)
{
    // Both times count from midnight and carry no day, so the result holds only within one day.
    // From 1000 ms to 2500 ms gives 1.5; the product is a double, narrowed at the end.
    return static_cast<float>((To.GetMillisecondsSinceMidnight() - From.GetMillisecondsSinceMidnight()) * 0.001);
}
