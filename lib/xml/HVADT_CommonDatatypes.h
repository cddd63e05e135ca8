// The fourteen predefined datatypes of ordinary value types, each a process-wide body made on first use:
// characters, integers of 8 to 32 bits, floats, doubles, booleans, strings, times, dates, points in time and
// elapsed times.
#pragma once

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_String.h"
#include "lib/xml/HVADT_DatatypeRef.h"

#include <cstdint>
#include <cstring>
#include <new>

// What a value type contributes to its datatype: the display name, the text form and the CRC bytes.
template <class T>
struct HVADTValueTraits;

#define HVADT_DECLARE_VALUE_TRAITS(Type)                                                                               \
    template <>                                                                                                        \
    struct HVADTValueTraits<Type>                                                                                      \
    {                                                                                                                  \
        static const char* GetName();                                                                                  \
        static HVString Format(const Type& Value);                                                                     \
        static void AddToCRC(HVCRCHasher& Hasher, const Type& Value);                                                  \
        static bool IsLess(const Type& A, const Type& B);                                                              \
    }

HVADT_DECLARE_VALUE_TRAITS(char);
HVADT_DECLARE_VALUE_TRAITS(uint8_t);
HVADT_DECLARE_VALUE_TRAITS(int16_t);
HVADT_DECLARE_VALUE_TRAITS(uint16_t);
HVADT_DECLARE_VALUE_TRAITS(int32_t);
HVADT_DECLARE_VALUE_TRAITS(uint32_t);
HVADT_DECLARE_VALUE_TRAITS(float);
HVADT_DECLARE_VALUE_TRAITS(double);
HVADT_DECLARE_VALUE_TRAITS(bool);
HVADT_DECLARE_VALUE_TRAITS(HVString);
HVADT_DECLARE_VALUE_TRAITS(HVTime);
HVADT_DECLARE_VALUE_TRAITS(HVDate);
HVADT_DECLARE_VALUE_TRAITS(HVPointInTime);
HVADT_DECLARE_VALUE_TRAITS(HVElapsedTime);

#undef HVADT_DECLARE_VALUE_TRAITS

// The datatype of an ordinary value type T, using T's own construction, copying, assignment, == and <.
//
// Record fields may start at any byte, so every operation works on an aligned copy of the value's bytes and moves
// the bytes back and forth with memcpy. That holds for every predefined T: each is a plain value or, like
// HVString, one pointer that may be moved bytewise.
template <class T>
class HVADTTypicalDatatypeRef : public HVADTDatatypeRef
{
public:
    explicit HVADTTypicalDatatypeRef(const HVString& aName) : Name(aName) {}

    HVString GetName() const override { return Name; }
    long GetSize() const override { return sizeof(T); }

    void ConstructAt(void* Location) const override
    {
        Aligned Value;
        new (Value.Bytes) T();
        std::memcpy(Location, Value.Bytes, sizeof(T));
    }
    void CopyConstructAt(void* Location, const void* Source) const override
    {
        const Aligned From(Source);
        Aligned Value;
        new (Value.Bytes) T(From.Get());
        std::memcpy(Location, Value.Bytes, sizeof(T));
    }
    void DestroyAt(void* Location) const override
    {
        Aligned Value(Location);
        Value.Get().~T();
    }
    void Assign(void* Target, const void* Source) const override
    {
        const Aligned From(Source);
        Aligned To(Target);
        To.Get() = From.Get();
        std::memcpy(Target, To.Bytes, sizeof(T));
    }
    bool IsEqual(const void* A, const void* B) const override { return Aligned(A).Get() == Aligned(B).Get(); }
    bool IsLess(const void* A, const void* B) const override
    {
        return HVADTValueTraits<T>::IsLess(Aligned(A).Get(), Aligned(B).Get());
    }
    HVString FormatValue(const void* Location) const override
    {
        return HVADTValueTraits<T>::Format(Aligned(Location).Get());
    }
    void AddToCRC(HVCRCHasher& Hasher, const void* Location) const override
    {
        HVADTValueTraits<T>::AddToCRC(Hasher, Aligned(Location).Get());
    }

private:
    // An aligned view of a value's bytes; reading and writing it does not construct or destroy anything.
    struct Aligned
    {
        Aligned() = default;
        explicit Aligned(const void* Location) { std::memcpy(Bytes, Location, sizeof(T)); }
        T& Get() { return *std::launder(reinterpret_cast<T*>(Bytes)); }
        const T& Get() const { return *std::launder(reinterpret_cast<const T*>(Bytes)); }
        alignas(T) unsigned char Bytes[sizeof(T)];
    };

    HVString Name;
};

// The handle class of one predefined datatype. Instance makes the body on its first call and keeps it until the
// program ends.
template <class T>
class HVADTPredefinedDatatype : public HVADTDatatype
{
public:
    static const HVADTPredefinedDatatype& Instance()
    {
        static const HVADTPredefinedDatatype Handle(new HVADTTypicalDatatypeRef<T>(HVADTValueTraits<T>::GetName()));
        return Handle;
    }

private:
    using HVADTDatatype::HVADTDatatype;
};

using HVADTCharDatatype = HVADTPredefinedDatatype<char>;
using HVADTUInt8Datatype = HVADTPredefinedDatatype<uint8_t>;
using HVADTInt16Datatype = HVADTPredefinedDatatype<int16_t>;
using HVADTUInt16Datatype = HVADTPredefinedDatatype<uint16_t>;
using HVADTInt32Datatype = HVADTPredefinedDatatype<int32_t>;
using HVADTUInt32Datatype = HVADTPredefinedDatatype<uint32_t>;
using HVADTFloatDatatype = HVADTPredefinedDatatype<float>;
using HVADTDoubleDatatype = HVADTPredefinedDatatype<double>;
using HVADTBoolDatatype = HVADTPredefinedDatatype<bool>;
using HVADTStringDatatype = HVADTPredefinedDatatype<HVString>;
using HVADTTimeDatatype = HVADTPredefinedDatatype<HVTime>;
using HVADTDateDatatype = HVADTPredefinedDatatype<HVDate>;
using HVADTPointInTimeDatatype = HVADTPredefinedDatatype<HVPointInTime>;
using HVADTElapsedTimeDatatype = HVADTPredefinedDatatype<HVElapsedTime>;

// The fourteen datatypes as handles, made in this order when the program starts. Code that may run during static
// initialisation uses the Instance accessors instead.
extern const HVADTDatatype HVADTChar;
extern const HVADTDatatype HVADTUInt8;
extern const HVADTDatatype HVADTInt16;
extern const HVADTDatatype HVADTUInt16;
extern const HVADTDatatype HVADTInt32;
extern const HVADTDatatype HVADTUInt32;
extern const HVADTDatatype HVADTFloat;
extern const HVADTDatatype HVADTDouble;
extern const HVADTDatatype HVADTBool;
extern const HVADTDatatype HVADTString;
extern const HVADTDatatype HVADTTime;
extern const HVADTDatatype HVADTDate;
extern const HVADTDatatype HVADTPointInTime;
extern const HVADTDatatype HVADTElapsedTime;
