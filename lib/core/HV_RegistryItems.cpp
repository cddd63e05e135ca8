/*
 * Stores file names and opaque byte items, feeds them to the CRC, and tabulates the class
 * library's item classes for registration. WriteBinary puts the class id before the value but
 * ReadBinary takes the value alone, so the id must already be consumed when it is called.
 */
#include "lib/core/HV_RegistryItems.h"

// ---- File names ----------------------------------------------------------------------------------------------------

void HVRegistryValueEncoding<HVFileName>::Write(HVBinaryStreamFormatter& Formatter, const HVFileName& Value)
{
    Formatter << Value.GetName();
}

void HVRegistryValueEncoding<HVFileName>::Read(HVBinaryStreamParser& Parser, HVFileName& Value)
{
    HVString Text;
    Parser >> Text;
    // Assigned only after the whole string is read, so a read that throws leaves the former name
    // in place.
    Value = Text;
}

void HVRegistryValueEncoding<HVFileName>::AddToCRC(HVCRCHasher& Hasher, const HVFileName& Value)
{
    Hasher.Add(Value.Hash());
}

// ---- Binary data ---------------------------------------------------------------------------------------------------

HVBinaryStreamFormatter HVBinaryDataRegistryItem::GetFormatter()
{
    // Without this, a second filling would follow the bytes of the first.
    Data = HVString();
    return HVBinaryStreamFormatter(HVCreateStringStreamSink(Data));
}

HVBinaryStreamParser HVBinaryDataRegistryItem::GetParser() const
{
    return HVBinaryStreamParser(HVCreateStringStreamSource(Data));
}

void HVBinaryDataRegistryItem::WriteBinary(HVBinaryStreamFormatter& Formatter) const
{
    // Three bytes of data take 11 here: int32 class id 2, int32 length 3, then the bytes.
    Formatter << ClassId << Data;
}

void HVBinaryDataRegistryItem::ReadBinary(HVBinaryStreamParser& Parser)
{
    Parser >> Data;
}

void HVBinaryDataRegistryItem::AddToCRC(HVCRCHasher& Hasher) const
{
    // The id keeps these bytes from giving the CRC of an HVRegString with the same content.
    Hasher.Add(ClassId);
    Hasher.Add(Data);
}

// ---- Registration --------------------------------------------------------------------------------------------------

namespace {

// Taking both fields from one class keeps an id from being paired with another class's Create.
template <class ItemClass>
constexpr HVRegistryItemType TypeOf()
{
    return {ItemClass::ClassId, &ItemClass::Create};
}

} // namespace

// Constant data: ready before any static initialiser asks for the registry's class map.
const HVRegistryItemType HVClassLibraryRegistryItemTypes[] = {
    TypeOf<HVRegInt32>(),
    TypeOf<HVRegInt16>(),
    TypeOf<HVRegUInt32>(),
    TypeOf<HVRegUInt16>(),
    TypeOf<HVRegBool>(),
    TypeOf<HVRegFloat>(),
    TypeOf<HVRegDouble>(),
    TypeOf<HVRegString>(),
    TypeOf<HVRegElapsedTime>(),
    TypeOf<HVRegDate>(),
    TypeOf<HVRegTime>(),
    TypeOf<HVRegPointInTime>(),
    TypeOf<HVRegHVHashInt>(),
    TypeOf<HVRegHVPoint2DDouble>(),
    TypeOf<HVRegHVRectangleDouble>(),
    TypeOf<HVRegHVPoint2DInt32>(),
    TypeOf<HVRegHVRectangleInt32>(),
    TypeOf<HVRegistryFolder>(),
    TypeOf<HVBinaryDataRegistryItem>(),
    TypeOf<HVRegHVFileName>(),
};
// The header declares the array without a bound, so its size, now 20, can only be computed here.
const int HVNumClassLibraryRegistryItemTypes =
    static_cast<int>(sizeof HVClassLibraryRegistryItemTypes / sizeof HVClassLibraryRegistryItemTypes[0]);
