// The registry item classes of the class library: one typed value each, with its class id, its stored form and
// its CRC feed. Every width and order here is part of the configuration file's format.
//
//   id  class                        stored value
//    2  HVBinaryDataRegistryItem     opaque bytes, as a string
//    3  HVRegInt32                   int32
//    4  HVRegBool                    1 byte (any non-zero byte reads as true)
//    5  HVRegFloat                   IEEE single
//    6  HVRegDouble                  IEEE double
//    7  HVRegString                  string
//   11  HVRegInt16                   int16
//   12  HVRegElapsedTime             int32 days, then int32 milliseconds
//   13  HVRegDate                    int32 day number
//   14  HVRegTime                    int32 milliseconds since midnight
//   15  HVRegPointInTime             int32 milliseconds since midnight, then int32 day number
//   16  HVRegUInt16                  uint16
//   17  HVRegUInt32                  uint32
//   19  HVRegHVFileName              the name's text as a string
//   38  HVRegHVHashInt               uint32
//   39  HVRegHVPoint2DDouble         double X, Y
//   40  HVRegHVRectangleDouble       double X, Y, width, height
//   41  HVRegHVPoint2DInt32          int32 X, Y
//   42  HVRegHVRectangleInt32        int32 X, Y, width, height
// Other subsystems register 8, 9, 10, 18, 20 (GUI values), 24 and 25 (pictures). Every item feeds the CRC with its
// class id, then its value as stored without any length; a file name feeds the hash of its absolute name instead,
// so that two texts naming one file give the same CRC.
#pragma once

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_String.h"

#include <type_traits>
#include <utility>

// How a value type is stored and fed to a CRC: through the binary stream operators of the type, and through the
// type's own AddToCRC when it has one, else the CRC hasher's Add. Times, dates, points in time and durations are
// written as int32 values (a time of day first, then the date) and read as stored without a range test; a stored
// duration whose parts break its invariant fails the read. Points and rectangles are their fields in storage
// order (X, Y; then the extent's width and height), int32 or double each.
template <class T, class = void>
struct HVHasAddToCRC : std::false_type
{
};
template <class T>
struct HVHasAddToCRC<T, std::void_t<decltype(std::declval<const T&>().AddToCRC(std::declval<HVCRCHasher&>()))>>
    : std::true_type
{
};

template <class T>
struct HVRegistryValueEncoding
{
    static void Write(HVBinaryStreamFormatter& Formatter, const T& Value) { Formatter << Value; }
    static void Read(HVBinaryStreamParser& Parser, T& Value) { Parser >> Value; }
    static void AddToCRC(HVCRCHasher& Hasher, const T& Value)
    {
        if constexpr (HVHasAddToCRC<T>::value)
            Value.AddToCRC(Hasher);
        else
            Hasher.Add(Value);
    }
};

// The name's text as held; reading takes the text as a new name (quotes removed, split again).
template <>
struct HVRegistryValueEncoding<HVFileName>
{
    static void Write(HVBinaryStreamFormatter& Formatter, const HVFileName& Value);
    static void Read(HVBinaryStreamParser& Parser, HVFileName& Value);
    // The hash of the absolute name, not the text.
    static void AddToCRC(HVCRCHasher& Hasher, const HVFileName& Value);
};

// An item holding one value of type T under class id Id; a new item holds the value-initialised T.
template <class T, long Id>
class HVRegValueItem final : public HVRegistryData
{
public:
    using ValueType = T;
    static constexpr long ClassId = Id;

    HVRegValueItem() = default;
    explicit HVRegValueItem(const T& aValue) : Value(aValue) {}

    const T& GetValue() const { return Value; }
    void SetValue(const T& aValue) { Value = aValue; }

    void WriteBinary(HVBinaryStreamFormatter& Formatter) const override
    {
        Formatter << ClassId;
        HVRegistryValueEncoding<T>::Write(Formatter, Value);
    }
    void ReadBinary(HVBinaryStreamParser& Parser) override { HVRegistryValueEncoding<T>::Read(Parser, Value); }
    void AddToCRC(HVCRCHasher& Hasher) const override
    {
        Hasher.Add(ClassId);
        HVRegistryValueEncoding<T>::AddToCRC(Hasher, Value);
    }

    static HVRegistryItem* Create() { return new HVRegValueItem; }

private:
    T Value{};
};

using HVRegInt32 = HVRegValueItem<long, 3>;
using HVRegBool = HVRegValueItem<bool, 4>;
using HVRegFloat = HVRegValueItem<float, 5>;
using HVRegDouble = HVRegValueItem<double, 6>;
using HVRegString = HVRegValueItem<HVString, 7>;
using HVRegInt16 = HVRegValueItem<short, 11>;
using HVRegElapsedTime = HVRegValueItem<HVElapsedTime, 12>;
using HVRegDate = HVRegValueItem<HVDate, 13>;
using HVRegTime = HVRegValueItem<HVTime, 14>;
using HVRegPointInTime = HVRegValueItem<HVPointInTime, 15>;
using HVRegUInt16 = HVRegValueItem<unsigned short, 16>;
using HVRegUInt32 = HVRegValueItem<unsigned long, 17>;
using HVRegHVFileName = HVRegValueItem<HVFileName, 19>;
using HVRegHVHashInt = HVRegValueItem<HVHashInt, 38>;
using HVRegHVPoint2DDouble = HVRegValueItem<HVPoint2DDouble, 39>;
using HVRegHVRectangleDouble = HVRegValueItem<HVRectangleDouble, 40>;
using HVRegHVPoint2DInt32 = HVRegValueItem<HVPoint2DInt32, 41>;
using HVRegHVRectangleInt32 = HVRegValueItem<HVRectangleInt32, 42>;

// Opaque bytes filled and read through binary streams. Derives from HVRegistryItem directly: it is no typed
// value for the folder's accessors.
class HVBinaryDataRegistryItem final : public HVRegistryItem
{
public:
    static constexpr long ClassId = 2;

    const HVString& GetData() const { return Data; }
    // Empties the bytes and returns a formatter that appends to them. The item must outlive the formatter.
    HVBinaryStreamFormatter GetFormatter();
    // A parser over the bytes from the first one; reading past them fails with the string source's error.
    HVBinaryStreamParser GetParser() const;

    void WriteBinary(HVBinaryStreamFormatter& Formatter) const override;
    void ReadBinary(HVBinaryStreamParser& Parser) override;
    void AddToCRC(HVCRCHasher& Hasher) const override;

    static HVRegistryItem* Create() { return new HVBinaryDataRegistryItem; }

private:
    HVString Data;
};

// A registered item class.
struct HVRegistryItemType
{
    long ClassId;
    HVRegistryItemCreationFunction CreateFunction;
};

// The class library's item classes, in the order in which they are registered before any other.
extern const HVRegistryItemType HVClassLibraryRegistryItemTypes[];
extern const int HVNumClassLibraryRegistryItemTypes;
