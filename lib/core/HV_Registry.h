// The configuration registry: trees of named, typed settings held in memory. A folder's entries are sub-folders
// or typed values, keyed by case-sensitive strings. Every item class has a 32-bit class id under which its
// creation function is registered, so that a stored tree can be read back; the item classes of the class library
// are in HV_RegistryItems.h, other subsystems register theirs with HVRegisterRegistryItemType.
//
// Stored form (little-endian, binary stream conventions): a folder is its class id 0x128FD437, an int32 count N
// and N entries, each the key as a string, the item's class id and the item's value; a sub-folder's value is its
// own count and entries. Entries are written in the folder's bucket order (by key hash modulo 37, newest first
// within a bucket); a reader accepts them in any order.
#pragma once

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

#include <cstdint>
#include <memory>
#include <typeinfo>

class HVCRCHasher;
class HVPointInTime;

// Abstract base of everything a folder can hold.
class HVRegistryItem
{
public:
    HVRegistryItem() = default;
    HVRegistryItem(const HVRegistryItem&) = delete;
    HVRegistryItem& operator=(const HVRegistryItem&) = delete;
    virtual ~HVRegistryItem();

    // The item's class id (4 bytes), then its value.
    virtual void WriteBinary(HVBinaryStreamFormatter& Formatter) const = 0;
    // The value only: whoever chose which item to create has read the class id.
    virtual void ReadBinary(HVBinaryStreamParser& Parser) = 0;
    // The class id as 4 little-endian bytes, then the value.
    virtual void AddToCRC(HVCRCHasher& Hasher) const = 0;
};

// Base of the typed values: each concrete class holds exactly one value of its type.
class HVRegistryData : public HVRegistryItem
{
};

// Creates a new, empty item of one class.
using HVRegistryItemCreationFunction = HVRegistryItem* (*)();

// Records the creation function of a class id; a class id may be registered once ("not AlreadyExisted"). The
// class library's own classes are registered before the first registration or look-up is served.
void HVRegisterRegistryItemType(long ClassId, HVRegistryItemCreationFunction CreateFunction);
// A new, empty item of a registered class, or null when no class has that id.
HVRegistryItem* HVCreateRegistryItem(long ClassId);

// Throws the registry's read error, "Error reading binary stream" with Message, for stored data that cannot make
// a valid item.
[[noreturn]] void HVThrowRegistryReadError(const HVString& Message);

// An unsigned 32-bit hash value, as stored by SetHashInt.
using HVHashInt = uint32_t;

// A folder: its entries are owned; removing one, clearing the folder or destroying it deletes the items, sub-folders
// recursively. A key occurs at most once; any text is a legal key, the empty text included.
class HVRegistryFolder final : public HVRegistryItem
{
public:
    static constexpr long ClassId = 311415863;   // 0x128FD437
    // The entries' order, in the stored form and in CRCs: by key hash modulo this, newest first within a bucket.
    // Finding a key costs the same in a folder of any size.
    static constexpr int NumBuckets = 37;
    // Stored trees nested deeper than this are refused, so that a damaged file cannot exhaust the stack.
    static constexpr int MaxReadNestingDepth = 1000;

    HVRegistryFolder();
    ~HVRegistryFolder() override;

    bool DoesExist(const HVString& Key) const;
    // The item under Key, or null; the folder keeps ownership.
    HVRegistryItem* GetItem(const HVString& Key) const;
    // An item exists under Key and is a folder.
    bool IsSubFolder(const HVString& Key) const;
    // Stores Item under Key, which must be new ("not AlreadyExisted").
    void Insert(const HVString& Key, std::unique_ptr<HVRegistryItem> Item);
    // Deletes the item under Key, which must exist ("DoesExist (Key)").
    void Remove(const HVString& Key);
    // Deletes every item; the folder is empty afterwards.
    void Clear();

    // A new empty folder under Key, which must be new ("not AlreadyExisted").
    HVRegistryFolder* CreateSubFolder(const HVString& Key);
    // The folder under Key; an item of another class there is deleted and an empty folder takes its place. The
    // usual way to reach a sub-folder.
    HVRegistryFolder* GetOrCreateSubFolder(const HVString& Key);
    // The folder under Key, which must exist ("DoesExist (Key)") and be a folder ("RF").
    HVRegistryFolder* GetExistingSubFolder(const HVString& Key) const;

    // Typed access. A setter assigns the value in place when Key holds an item of exactly the matching class;
    // otherwise any item under Key is deleted and a new item holding Value is inserted. A getter yields the value
    // when Key holds an item of exactly the matching class, else Default, and never changes the folder. No value is
    // ever converted from another type.
    void SetInt32(const HVString& Key, long Value);
    long GetInt32(const HVString& Key, long Default) const;
    void SetUInt32(const HVString& Key, unsigned long Value);
    unsigned long GetUInt32(const HVString& Key, unsigned long Default) const;
    void SetBool(const HVString& Key, bool Value);
    bool GetBool(const HVString& Key, bool Default) const;
    void SetDouble(const HVString& Key, double Value);
    double GetDouble(const HVString& Key, double Default) const;
    void SetString(const HVString& Key, const HVString& Value);
    HVString GetString(const HVString& Key, const HVString& Default) const;
    void SetHashInt(const HVString& Key, HVHashInt Value);
    HVHashInt GetHashInt(const HVString& Key, HVHashInt Default) const;
    void SetPointInTime(const HVString& Key, const HVPointInTime& Value);

    // The same pattern for any value item class (one with ValueType, GetValue, SetValue and a constructor from a
    // value), for the accessors that subsystems define next to their own item classes.
    template <class ItemClass>
    void SetValue(const HVString& Key, const typename ItemClass::ValueType& Value);
    template <class ItemClass>
    typename ItemClass::ValueType GetValue(const HVString& Key, const typename ItemClass::ValueType& Default) const;

    // Binary data: a formatter that appends to the binary-data item under Key, emptied first (an item of another
    // class there is replaced). The item must outlive the formatter.
    HVBinaryStreamFormatter GetBinaryDataFormatter(const HVString& Key);
    // A parser over the bytes of the binary-data item under Key; when Key holds none, any other item there is
    // deleted and an empty binary-data item is left behind, so a missing key reads as an empty stream.
    HVBinaryStreamParser GetBinaryDataParser(const HVString& Key);

    void WriteBinary(HVBinaryStreamFormatter& Formatter) const override;
    // Replaces the contents with the stored entries; on a failure the entries read so far stay.
    void ReadBinary(HVBinaryStreamParser& Parser) override;
    // The class id, then each entry's key bytes and the entry's own feed, in stored order; the count is not fed.
    void AddToCRC(HVCRCHasher& Hasher) const override;

    static HVRegistryItem* Create() { return new HVRegistryFolder; }

private:
    class EntryTable;

    void ReadEntries(HVBinaryStreamParser& Parser, int Depth);

    std::unique_ptr<EntryTable> Entries;   // created by the first insertion
};

// Writes the item's class id and value; for a folder, the whole tree below it.
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVRegistryItem& Item);
// Reading a stored tree one entry at a time, for readers that find their own way through one (the registry file's,
// HV_RegistryFile.h); failures are those of operator>>.
// The entry's class id after its key, and a new item of that class; a value item's value is read too, while a
// sub-folder's count and entries are left to the caller. Key only names the entry in errors.
std::unique_ptr<HVRegistryItem> HVReadRegistryItem(HVBinaryStreamParser& Parser, const HVString& Key);
// A stored folder's entry count; a negative one is refused.
long HVReadRegistryEntryCount(HVBinaryStreamParser& Parser);

// Reads a stored folder, which must fill the rest of the stream, into Folder, replacing its contents. A stream that
// does not start with the folder's class id throws "Error reading binary stream" and leaves Folder untouched. An
// unknown item class, a key stored twice, a negative count, nesting beyond MaxReadNestingDepth and bytes after the
// folder throw the same error, and a stream that ends early or holds a damaged value throws its source's or the
// value's error; Folder then keeps the entries read before the failure. Callers that must not work with a partial
// tree clear it.
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRegistryFolder& Folder);

template <class ItemClass>
void HVRegistryFolder::SetValue(const HVString& Key, const typename ItemClass::ValueType& Value)
{
    if (HVRegistryItem* Existing = GetItem(Key))
    {
        if (typeid(*Existing) == typeid(ItemClass))
        {
            static_cast<ItemClass*>(Existing)->SetValue(Value);
            return;
        }
        Remove(Key);
    }
    Insert(Key, std::make_unique<ItemClass>(Value));
}

template <class ItemClass>
typename ItemClass::ValueType HVRegistryFolder::GetValue(const HVString& Key,
                                                         const typename ItemClass::ValueType& Default) const
{
    const HVRegistryItem* Existing = GetItem(Key);
    if (Existing and typeid(*Existing) == typeid(ItemClass))
        return static_cast<const ItemClass*>(Existing)->GetValue();
    return Default;
}
