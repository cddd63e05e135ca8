// Object identifiers: 16 bytes that tell every object instance apart across runs, with their text, binary and
// CRC forms; and the conversions of the language's Time and Date values that share the module.
#pragma once

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_String.h"

#include <cstdint>

class HVBinaryStreamFormatter;
class HVBinaryStreamParser;
class HVCRCHasher;
class HVTextStreamFormatter;

// Four 32-bit words. The ids of one run share W1 (the day), W2 (the time of day) and W3 (process-specific
// address bits), and count up in W0 from a random start.
class TAMObjectID
{
public:
    // A new, unique id.
    TAMObjectID();
    // All four words 0: the id of the undefined instance.
    static TAMObjectID MakeZero();
    TAMObjectID(uint32_t aW0, uint32_t aW1, uint32_t aW2, uint32_t aW3) : W0(aW0), W1(aW1), W2(aW2), W3(aW3) {}

    bool operator==(const TAMObjectID& Other) const
    {
        return W0 == Other.W0 and W1 == Other.W1 and W2 == Other.W2 and W3 == Other.W3;
    }
    bool operator!=(const TAMObjectID& Other) const { return !(*this == Other); }

    // "<:" W1 ":" W2 ":" W3 ":" W0 ":>", each word as eight lower-case hexadecimal digits.
    HVString GetText() const;
    // Reads the whole text as an id: "<:", four fields of one to eight hexadecimal digits in either case, each
    // followed by ":", and ">", W1 first and W0 last. Nothing else is an id: no blanks, signs, "0x" or longer
    // fields, nothing before or after it. Failed, with the zero id returned, for any other text.
    static TAMObjectID ParseText(const HVString& Text, bool& Failed);
    // Reads an id, as ParseText does, from the start of the characters up to End, which may go on after it; the
    // end of the id, or null when none starts at Text.
    static const char* ReadText(const char* Text, const char* End, TAMObjectID& ID);
    // The longest text ReadText takes: "<:", four fields of eight digits with their colons, and ">".
    static constexpr int MaxTextLength = 39;

    // W0, W1, W2, W3 in that order, 4 bytes each.
    void AddToCRC(HVCRCHasher& Hasher) const;
    // All four words mixed: the ids of one run differ only in W0, but ids that other programs made (or that a
    // person wrote) may differ only in another word.
    unsigned long GetHashValue() const;

    uint32_t GetWord(int Index) const;

private:
    uint32_t W0 = 0;
    uint32_t W1 = 0;
    uint32_t W2 = 0;
    uint32_t W3 = 0;

    friend HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& F, const TAMObjectID& ID);
    friend HVBinaryStreamParser& operator>>(HVBinaryStreamParser& P, TAMObjectID& ID);
};

HVTextStreamFormatter& operator<<(HVTextStreamFormatter& F, const TAMObjectID& ID);
// W0, W1, W2, W3 as 4-byte unsigned little-endian values.
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& F, const TAMObjectID& ID);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& P, TAMObjectID& ID);

inline uint32_t HVHash(const TAMObjectID& ID) { return static_cast<uint32_t>(ID.GetHashValue()); }

// ---- Time and date text ----------------------------------------------------------------------------------------

// The text read as a time of day or a date; a text that is none raises error 63 "Illegal time format." or 64
// "Illegal date format." at (Line, Column).
HVTime TAMParseTimeText(const HVString& Text, long Line, long Column);
HVDate TAMParseDateText(const HVString& Text, long Line, long Column);

// (To - From) in seconds, negative when To is earlier.
float TAMElapsedSeconds(const HVTime& From, const HVTime& To);
