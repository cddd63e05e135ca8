/*
 * Keeps a table from class id to creation function and, on top of it, implements the in-memory
 * folder tree with its binary form and checksum. Setters, sub-folder creation and reading all
 * store through Insert, and look-ups go through GetItem, both of which rest on the folder's
 * private entry table. Writing and checksumming walk that table in stored order and let each item
 * add its own part, so sub-folders recurse by virtual call. Reading runs the other way: a class id
 * from the stream picks the creation function, the new item reads its value, and the folder takes
 * ownership of it. Damaged input ends in an exception.
 */
#include "lib/core/HV_Registry.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_RegistryItems.h"

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// ---- Item classes --------------------------------------------------------------------------------------------------

HVRegistryItem::~HVRegistryItem() = default;

namespace {

using ClassIDToCreationFunctionMap = HVMap<long, HVRegistryItemCreationFunction>;

void AddCreationFunction(ClassIDToCreationFunctionMap& Map, long ClassId,
                         HVRegistryItemCreationFunction CreateFunction)
{
    // When execution continues past a failed assertion, the function registered first stays in
    // force and the newcomer is dropped.
    const bool AlreadyExisted = Map.ContainsKey(ClassId);
    HVAssert(not AlreadyExisted);
    if (not AlreadyExisted)
        Map.Insert(ClassId, CreateFunction);
}

// Built on first use, whichever static initialiser comes first; the class library's own classes go in before
// anything else is registered or looked up.
ClassIDToCreationFunctionMap& ClassIDToCreationFunctionMapping()
{
    static ClassIDToCreationFunctionMap Map(37);
    // Initialising this flag fills the map exactly once. The lambda adds to Map directly because
    // going through HVRegisterRegistryItemType would re-enter this function while its statics are
    // still being initialised.
    static const bool ClassLibraryTypesRegistered = [] {
        for (int i = 0; i < HVNumClassLibraryRegistryItemTypes; ++i)
            AddCreationFunction(Map, HVClassLibraryRegistryItemTypes[i].ClassId,
                                HVClassLibraryRegistryItemTypes[i].CreateFunction);
        return true;
    }();
    (void)ClassLibraryTypesRegistered;
    return Map;
}

} // namespace

void HVRegisterRegistryItemType(long ClassId, HVRegistryItemCreationFunction CreateFunction)
{
    AddCreationFunction(ClassIDToCreationFunctionMapping(), ClassId, CreateFunction);
}

HVRegistryItem* HVCreateRegistryItem(long ClassId)
{
    HVRegistryItemCreationFunction CreateFunction = nullptr;
    if (not ClassIDToCreationFunctionMapping().Lookup(ClassId, CreateFunction))
        return nullptr;
    // The new item comes back as a raw pointer that the caller must own; HVReadRegistryItem wraps
    // it in a unique_ptr at once.
    return CreateFunction();
}

void HVThrowRegistryReadError(const HVString& Message)
{
    // The line number passed is the same for every read error, so Message alone tells the failures
    // apart.
    throw HVException("Error reading binary stream", Message, "HV_Registry", __LINE__);
}

// ---- Folder structure ----------------------------------------------------------------------------------------------

// The entries in their stored order, chains by key hash modulo NumBuckets with the newest first, and an index by key
// that grows with the folder (hashed on its own, since its order shows nowhere).
class HVRegistryFolder::EntryTable
{
public:
    HVRegistryItem* Find(const HVString& Key) const
    {
        const auto Found = Index.find(Key);
        return Found == Index.end() ? nullptr : Found->second->Item.get();
    }

    // Key must be new.
    void Insert(const HVString& Key, std::unique_ptr<HVRegistryItem> Item)
    {
        Chain& Bucket = ChainOf(Key);
        // The front of the chain is what makes the order newest first. The index can keep the
        // iterator because std::list iterators survive insertions and the removal of other
        // entries.
        Bucket.push_front(Entry{Key, std::move(Item)});
        Index.emplace(Key, Bucket.begin());
    }

    // Key must be there.
    void Remove(const HVString& Key)
    {
        // The index entry is erased through Found, not by looking Key up again, so Key is no
        // longer needed once the list entry is gone.
        const auto Found = Index.find(Key);
        ChainOf(Key).erase(Found->second);
        Index.erase(Found);
    }

    long GetCount() const { return static_cast<long>(Index.size()); }

    // Visit(Key, Item) for every entry in stored order.
    template <class Visitor>
    void ForEach(Visitor Visit) const
    {
        // Visit must not insert into or remove from this table, since the loops hold iterators
        // into the chains.
        for (const Chain& Bucket : Chains)
            for (const Entry& E : Bucket)
                Visit(E.Key, *E.Item);
    }

private:
    struct Entry
    {
        HVString Key;
        // Sole owner of the item: erasing the entry deletes it, and for a folder everything below
        // it.
        std::unique_ptr<HVRegistryItem> Item;
    };
    using Chain = std::list<Entry>;
    struct KeyHash
    {
        size_t operator()(const HVString& Key) const
        {
            return std::hash<std::string_view>()(std::string_view(Key.GetChars(), Key.GetLength()));
        }
    };

    // A hash of 40 selects chain 3 (40 modulo 37). This choice fixes the order of stored entries
    // and of the checksum, so another hash or modulus would change both for the same contents.
    Chain& ChainOf(const HVString& Key) { return Chains[Key.GetHashValue(false) % static_cast<uint32_t>(NumBuckets)]; }

    Chain Chains[NumBuckets];
    std::unordered_map<HVString, Chain::iterator, KeyHash> Index;
};

HVRegistryFolder::HVRegistryFolder() = default;

// Defined here, not in the header, because the unique_ptr can delete an EntryTable only where that
// class is complete.
HVRegistryFolder::~HVRegistryFolder() = default;

bool HVRegistryFolder::DoesExist(const HVString& Key) const
{
    return GetItem(Key) != nullptr;
}

HVRegistryItem* HVRegistryFolder::GetItem(const HVString& Key) const
{
    // A null table means an empty folder, so looking something up never allocates one.
    return Entries ? Entries->Find(Key) : nullptr;
}

bool HVRegistryFolder::IsSubFolder(const HVString& Key) const
{
    const HVRegistryItem* Item = GetItem(Key);
    // The null test must come first, as typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    return Item and typeid(*Item) == typeid(HVRegistryFolder);
}

void HVRegistryFolder::Insert(const HVString& Key, std::unique_ptr<HVRegistryItem> Item)
{
    const bool AlreadyExisted = DoesExist(Key);
    HVAssert(not AlreadyExisted);
    if (AlreadyExisted)
        Remove(Key);   // the newer item takes the key, as a map would store it
    if (not Entries)
        Entries = std::make_unique<EntryTable>();
    Entries->Insert(Key, std::move(Item));
}

void HVRegistryFolder::Remove(const HVString& Key)
{
    const bool Exists = DoesExist(Key);
    HVAssertText(Exists, "DoesExist (Key)");
    if (Exists)
        Entries->Remove(Key);
}

void HVRegistryFolder::Clear()
{
    Entries.reset();
}

HVRegistryFolder* HVRegistryFolder::CreateSubFolder(const HVString& Key)
{
    auto Folder = std::make_unique<HVRegistryFolder>();
    // Taken before the move empties Folder. The pointer stays valid until the entry is removed,
    // because the table moves only the owning pointer, not the folder itself.
    HVRegistryFolder* Created = Folder.get();
    Insert(Key, std::move(Folder));
    return Created;
}

HVRegistryFolder* HVRegistryFolder::GetOrCreateSubFolder(const HVString& Key)
{
    if (HVRegistryItem* Item = GetItem(Key))
    {
        if (typeid(*Item) == typeid(HVRegistryFolder))
            return static_cast<HVRegistryFolder*>(Item);
        // The other item has to go first, since Insert asserts that the key is new.
        Remove(Key);
    }
    return CreateSubFolder(Key);
}

HVRegistryFolder* HVRegistryFolder::GetExistingSubFolder(const HVString& Key) const
{
    HVAssertText(DoesExist(Key), "DoesExist (Key)");
    HVRegistryItem* Item = GetItem(Key);
    // If execution continues past the assertions, a key that is absent or holds another class
    // yields null.
    auto* RF = Item and typeid(*Item) == typeid(HVRegistryFolder) ? static_cast<HVRegistryFolder*>(Item) : nullptr;
    HVAssert(RF);
    return RF;
}

// ---- Typed access --------------------------------------------------------------------------------------------------

void HVRegistryFolder::SetInt32(const HVString& Key, long Value) { SetValue<HVRegInt32>(Key, Value); }
// With a string stored under Key, GetInt32(Key, 7) gives 7 and leaves the string in place.
long HVRegistryFolder::GetInt32(const HVString& Key, long Default) const { return GetValue<HVRegInt32>(Key, Default); }

void HVRegistryFolder::SetUInt32(const HVString& Key, unsigned long Value) { SetValue<HVRegUInt32>(Key, Value); }
unsigned long HVRegistryFolder::GetUInt32(const HVString& Key, unsigned long Default) const
{
    return GetValue<HVRegUInt32>(Key, Default);
}

void HVRegistryFolder::SetBool(const HVString& Key, bool Value) { SetValue<HVRegBool>(Key, Value); }
bool HVRegistryFolder::GetBool(const HVString& Key, bool Default) const { return GetValue<HVRegBool>(Key, Default); }

void HVRegistryFolder::SetDouble(const HVString& Key, double Value) { SetValue<HVRegDouble>(Key, Value); }
double HVRegistryFolder::GetDouble(const HVString& Key, double Default) const
{
    return GetValue<HVRegDouble>(Key, Default);
}

void HVRegistryFolder::SetString(const HVString& Key, const HVString& Value) { SetValue<HVRegString>(Key, Value); }
HVString HVRegistryFolder::GetString(const HVString& Key, const HVString& Default) const
{
    return GetValue<HVRegString>(Key, Default);
}

void HVRegistryFolder::SetHashInt(const HVString& Key, HVHashInt Value) { SetValue<HVRegHVHashInt>(Key, Value); }
HVHashInt HVRegistryFolder::GetHashInt(const HVString& Key, HVHashInt Default) const
{
    return GetValue<HVRegHVHashInt>(Key, Default);
}

void HVRegistryFolder::SetPointInTime(const HVString& Key, const HVPointInTime& Value)
{
    SetValue<HVRegPointInTime>(Key, Value);
}

// ---- Binary data ---------------------------------------------------------------------------------------------------

namespace {

// The binary-data item under Key; any item of another class there is replaced by an empty one.
HVBinaryDataRegistryItem& BinaryDataItem(HVRegistryFolder& Folder, const HVString& Key)
{
    if (HVRegistryItem* Item = Folder.GetItem(Key))
    {
        if (typeid(*Item) == typeid(HVBinaryDataRegistryItem))
            return *static_cast<HVBinaryDataRegistryItem*>(Item);
        Folder.Remove(Key);
    }
    auto Item = std::make_unique<HVBinaryDataRegistryItem>();
    // The reference is taken before ownership moves into the folder and remains good while the
    // entry exists.
    HVBinaryDataRegistryItem& Created = *Item;
    Folder.Insert(Key, std::move(Item));
    return Created;
}

} // namespace

HVBinaryStreamFormatter HVRegistryFolder::GetBinaryDataFormatter(const HVString& Key)
{
    return BinaryDataItem(*this, Key).GetFormatter();
}

// Not const, unlike the typed getters, because BinaryDataItem may insert or replace the item under
// Key.
HVBinaryStreamParser HVRegistryFolder::GetBinaryDataParser(const HVString& Key)
{
    return BinaryDataItem(*this, Key).GetParser();
}

// ---- Stored form ---------------------------------------------------------------------------------------------------

void HVRegistryFolder::WriteBinary(HVBinaryStreamFormatter& Formatter) const
{
    Formatter << ClassId;
    if (not Entries)
    {
        // The L suffix matches the long that GetCount returns, so both branches write the count
        // through the same overload. A table emptied by Remove also writes 0.
        Formatter << 0L;
        return;
    }
    Formatter << Entries->GetCount();
    // Each item writes its own class id after the key. A folder holding just one empty sub-folder
    // therefore becomes id, 1, key, id, 0.
    Entries->ForEach([&](const HVString& Key, const HVRegistryItem& Item) {
        Formatter << Key;
        Item.WriteBinary(Formatter);
    });
}

void HVRegistryFolder::ReadBinary(HVBinaryStreamParser& Parser)
{
    // The caller has consumed the class id; depth 0 marks this folder as the root of the nesting
    // count.
    ReadEntries(Parser, 0);
}

namespace {

HVString Quoted(const HVString& Key)
{
    return "'" + Key + "'";
}

} // namespace

void HVRegistryFolder::ReadEntries(HVBinaryStreamParser& Parser, int Depth)
{
    // Clearing comes before any check, so a failure at the first step leaves the folder empty. The
    // root is depth 0, so a folder at depth 1000 is still read and one at 1001 is refused before
    // its count is read.
    Clear();
    if (Depth > MaxReadNestingDepth)
        HVThrowRegistryReadError("The stored registry folders are nested more than " +
                                 HVString(std::to_string(MaxReadNestingDepth).c_str()) + " levels deep.");
    // Every entry takes bytes of the stream, so a damaged count ends with the data, never with a huge loop or
    // allocation.
    const long Count = HVReadRegistryEntryCount(Parser);
    for (long i = 0; i < Count; ++i)
    {
        HVString Key;
        Parser >> Key;
        // Checked before the item is read, so the first entry with the key stays and Insert never
        // meets a duplicate.
        if (DoesExist(Key))
            HVThrowRegistryReadError("The stored registry folder holds the key " + Quoted(Key) + " twice.");
        std::unique_ptr<HVRegistryItem> Item = HVReadRegistryItem(Parser, Key);
        // Sub-folders arrive here still empty. Calling ReadEntries instead of ReadBinary carries
        // the depth down; ReadBinary would start again at 0 and the limit would never be reached.
        if (typeid(*Item) == typeid(HVRegistryFolder))
            static_cast<HVRegistryFolder&>(*Item).ReadEntries(Parser, Depth + 1);
        // Insertion waits until the item is complete. If the third of five entries fails, even
        // deep inside a sub-folder, the first two stay and the half-read third is destroyed.
        Insert(Key, std::move(Item));
    }
}

std::unique_ptr<HVRegistryItem> HVReadRegistryItem(HVBinaryStreamParser& Parser, const HVString& Key)
{
    long ItemClassId;
    Parser >> ItemClassId;
    std::unique_ptr<HVRegistryItem> Item(HVCreateRegistryItem(ItemClassId));
    if (not Item)
        HVThrowRegistryReadError("The stored registry entry " + Quoted(Key) + " has the unknown item class " +
                                 HVString(std::to_string(ItemClassId).c_str()) + ".");
    // A folder is returned with its count and entries still in the stream, so that the caller
    // controls the descent.
    if (typeid(*Item) == typeid(HVRegistryFolder))
        return Item;
    try
    {
        Item->ReadBinary(Parser);
    }
    catch (HVException& E)
    {
        // E is caught by reference and rethrown with a bare throw, so the added text travels with
        // the original exception. Only value items pass through here, so the message names the
        // failing entry but not the folders above it.
        E.AppendMessage("This error occurred while reading the registry entry " + Quoted(Key) + ".");
        throw;
    }
    return Item;
}

long HVReadRegistryEntryCount(HVBinaryStreamParser& Parser)
{
    long Count;
    Parser >> Count;
    // Zero is valid and gives an empty folder.
    if (Count < 0)
        HVThrowRegistryReadError("A stored registry folder has the entry count " +
                                 HVString(std::to_string(Count).c_str()) + ".");
    return Count;
}

void HVRegistryFolder::AddToCRC(HVCRCHasher& Hasher) const
{
    Hasher.Add(ClassId);
    // A folder that never had entries and one whose entries were all removed both feed the class
    // id alone.
    if (not Entries)
        return;
    Entries->ForEach([&](const HVString& Key, const HVRegistryItem& Item) {
        Hasher.Add(Key);
        Item.AddToCRC(Hasher);
    });
}

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVRegistryItem& Item)
{
    Item.WriteBinary(Formatter);
    return Formatter;
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRegistryFolder& Folder)
{
    long StoredClassId;
    Parser >> StoredClassId;
    // Tested before Folder is touched, which is what keeps its old contents on a wrong id.
    if (StoredClassId != HVRegistryFolder::ClassId)
        HVThrowRegistryReadError("An error occured while reading a registry folder from a binary stream.");
    Folder.ReadBinary(Parser);
    // Applies to the outermost folder only; after a sub-folder, further entries are normal. When
    // this throws, Folder already holds the complete tree.
    if (Parser.GetSource()->IsDataAvailable())
        HVThrowRegistryReadError("The stored registry folder is followed by data that is not part of it.");
    return Parser;
}
