/*
 * Supplies what the predefined datatypes need to know about each value type: its display name,
 * text form, CRC bytes and ordering. HVADTTypicalDatatypeRef copies a value to aligned storage and
 * then calls these functions on it. Two macros produce them for numbers and for times, while
 * strings have theirs written out. The handles at the end share their bodies with the Instance
 * accessors, so a datatype is the same one whichever way it is reached.
 */
#include "lib/xml/HVADT_CommonDatatypes.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_StringStream.h"

namespace {

// The value's text by the default attributes of a new string stream.
template <class Printable>
HVString Print(const Printable& Value)
{
    // A stream of its own for each call keeps formatting state from passing between values; the
    // return converts the stream to a string.
    HVStringStream Stream;
    Stream << Value;
    return Stream;
}

} // namespace

// Numbers: the character itself for char, decimal numbers for the integers, the default precision for reals.
// Bytes widen to 4 bytes for the CRC (char with its sign, uint8_t with zeros); other numbers add their own bytes.
#define HVADT_NUMBER_TRAITS(Type, DisplayName, Printed, Hashed)                                                        \
    const char* HVADTValueTraits<Type>::GetName() { return DisplayName; }                                              \
    HVString HVADTValueTraits<Type>::Format(const Type& Value) { return Print(static_cast<Printed>(Value)); }           \
    void HVADTValueTraits<Type>::AddToCRC(HVCRCHasher& Hasher, const Type& Value)                                      \
    {                                                                                                                  \
        Hasher.Add(static_cast<Hashed>(Value));                                                                        \
    }                                                                                                                  \
    bool HVADTValueTraits<Type>::IsLess(const Type& A, const Type& B) { return A < B; }

// The third argument is the type sent to the stream, the fourth the type fed to the CRC. A uint8_t
// of 65 is printed as an unsigned int, giving the number 65. A char of -1 enters the CRC as the
// int -1, four bytes of FF, while a uint8_t of 255 gives one byte of FF and three zeros. Changing
// a fourth argument therefore changes the CRC of values that are themselves unchanged.
HVADT_NUMBER_TRAITS(char, "Single Character", char, int)
HVADT_NUMBER_TRAITS(uint8_t, "8-bit Unsigned Integer", unsigned int, unsigned int)
HVADT_NUMBER_TRAITS(int16_t, "16-bit Integer", short, short)
HVADT_NUMBER_TRAITS(uint16_t, "16-bit Unsigned Integer", unsigned short, unsigned short)
HVADT_NUMBER_TRAITS(int32_t, "32-bit Integer", int, int)
HVADT_NUMBER_TRAITS(uint32_t, "32-bit Unsigned Integer", unsigned int, unsigned int)
HVADT_NUMBER_TRAITS(float, "Single-Precision Floating Point Number", double, float)
HVADT_NUMBER_TRAITS(double, "Double-Precision Floating Point Number", double, double)
HVADT_NUMBER_TRAITS(bool, "Boolean", bool, bool)

#undef HVADT_NUMBER_TRAITS

const char* HVADTValueTraits<HVString>::GetName() { return "Text String"; }
// A string is its own text, so it comes back without quotes or escapes.
HVString HVADTValueTraits<HVString>::Format(const HVString& Value) { return Value; }
void HVADTValueTraits<HVString>::AddToCRC(HVCRCHasher& Hasher, const HVString& Value) { Hasher.Add(Value); }
// Compare is three-way and a negative result puts A first, so equal strings are not less in either
// direction.
bool HVADTValueTraits<HVString>::IsLess(const HVString& A, const HVString& B) { return A.Compare(B) < 0; }

// Times and dates: the formatter's formats; their own CRC feeds.
#define HVADT_TIME_TRAITS(Type, DisplayName)                                                                           \
    const char* HVADTValueTraits<Type>::GetName() { return DisplayName; }                                              \
    HVString HVADTValueTraits<Type>::Format(const Type& Value) { return Print(Value); }                                \
    void HVADTValueTraits<Type>::AddToCRC(HVCRCHasher& Hasher, const Type& Value) { Value.AddToCRC(Hasher); }          \
    bool HVADTValueTraits<Type>::IsLess(const Type& A, const Type& B) { return A < B; }

// A type listed here must offer stream output, a const AddToCRC member and operator<.
HVADT_TIME_TRAITS(HVTime, "Time")
HVADT_TIME_TRAITS(HVDate, "Date")
HVADT_TIME_TRAITS(HVPointInTime, "Point In Time")
HVADT_TIME_TRAITS(HVElapsedTime, "Elapsed Time")

#undef HVADT_TIME_TRAITS

// Made in this order; destroyed in the reverse order at exit, each before its Instance handle.
const HVADTDatatype HVADTChar = HVADTCharDatatype::Instance();
// Copying to the base class loses nothing, since the derived handle adds no fields. Instance's
// handle brings the count to 1 and this one to 2; at exit they fall to 1 and then 0, which deletes
// the body.
const HVADTDatatype HVADTUInt8 = HVADTUInt8Datatype::Instance();
const HVADTDatatype HVADTInt16 = HVADTInt16Datatype::Instance();
const HVADTDatatype HVADTUInt16 = HVADTUInt16Datatype::Instance();
const HVADTDatatype HVADTInt32 = HVADTInt32Datatype::Instance();
const HVADTDatatype HVADTUInt32 = HVADTUInt32Datatype::Instance();
const HVADTDatatype HVADTFloat = HVADTFloatDatatype::Instance();
const HVADTDatatype HVADTDouble = HVADTDoubleDatatype::Instance();
const HVADTDatatype HVADTBool = HVADTBoolDatatype::Instance();
const HVADTDatatype HVADTString = HVADTStringDatatype::Instance();
const HVADTDatatype HVADTTime = HVADTTimeDatatype::Instance();
const HVADTDatatype HVADTDate = HVADTDateDatatype::Instance();
const HVADTDatatype HVADTPointInTime = HVADTPointInTimeDatatype::Instance();
const HVADTDatatype HVADTElapsedTime = HVADTElapsedTimeDatatype::Instance();
