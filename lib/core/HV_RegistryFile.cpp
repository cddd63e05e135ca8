#include "lib/core/HV_RegistryFile.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace {

constexpr std::string_view CheckRecordMark("HVRegChk", 8);
constexpr long PartRecordLength = 12;   // length, depth, CRC
// Entries of the root are at depth 1, and folders nest as deep as the registry's own reader takes them.
constexpr long MaxPartDepth = HVRegistryFolder::MaxReadNestingDepth + 1;

// One part of the folder's bytes, as the check record tells it.
struct Part
{
    long Offset = 0;
    long Length = 0;
    long Depth = 0;
    uint32_t CRC = 0;
};

uint32_t CRCOf(const char* Bytes, long Length)
{
    HVCRCHasher Hasher;
    Hasher.AddBytes(Bytes, static_cast<int>(Length));
    return Hasher.GetCRC();
}

uint32_t UInt32At(const HVString& Bytes, long At)
{
    uint32_t Value = 0;
    for (int i = 3; i >= 0; --i)
        Value = (Value << 8) | static_cast<unsigned char>(Bytes.GetChars()[At + i]);
    return Value;
}

long Int32At(const HVString& Bytes, long At)
{
    return static_cast<long>(static_cast<int32_t>(UInt32At(Bytes, At)));
}

void AppendUInt32(std::string& Bytes, uint32_t Value)
{
    for (int i = 0; i < 4; ++i)
        Bytes += static_cast<char>((Value >> (8 * i)) & 0xFF);
}

HVString Number(long long Value)
{
    return HVString(std::to_string(Value).c_str());
}

// A key as a person can read it in a message: control characters shown by their codes, a long one shortened.
HVString Readable(const HVString& Key)
{
    constexpr int MaxShown = 80;
    HVString Text;
    for (int i = 0; i < Key.GetLength() and i < MaxShown; ++i)
    {
        const unsigned char Ch = static_cast<unsigned char>(Key.GetChars()[i]);
        if (Ch < 0x20 or Ch == 0x7F)
        {
            static const char Digits[] = "0123456789ABCDEF";
            Text += "<";
            Text += Digits[Ch >> 4];
            Text += Digits[Ch & 15];
            Text += ">";
        }
        else
            Text += static_cast<char>(Ch);
    }
    if (Key.GetLength() > MaxShown)
        Text += "...";
    return Text;
}

HVString PathOf(const HVString& FolderPath, const HVString& Key)
{
    return FolderPath.GetLength() == 0 ? Readable(Key) : FolderPath + "/" + Readable(Key);
}

HVString NameOfFolder(const HVString& Path)
{
    return Path.GetLength() == 0 ? HVString("the top folder") : "'" + Path + "'";
}

HVString Entries(long Count)
{
    return Number(Count) + (Count == 1 ? " entry" : " entries");
}

bool IsSubFolder(const HVRegistryItem& Item)
{
    return typeid(Item) == typeid(HVRegistryFolder);
}

// ---- In stored order ----------------------------------------------------------------------------------------------

// Reads a stored root folder entry by entry. Every entry read whole stays; at the first one that cannot be read the
// read stops, since nothing tells where the next one begins. It also tells the parts of the bytes it read.
class StoredOrderReader
{
public:
    StoredOrderReader(const HVString& Bytes, HVRegistryFileReadReport& aReport)
        : Source(HVCreateStringStreamSource(Bytes)), Parser(Source), Report(aReport)
    {
    }

    // True when the whole root folder was read; else the report says what was lost.
    bool ReadRoot(HVRegistryFolder& Root)
    {
        try
        {
            long ClassId;
            Parser >> ClassId;
            if (ClassId != HVRegistryFolder::ClassId)
                return LoseWholeFile("it does not begin with a registry folder");
            const long Count = HVReadRegistryEntryCount(Parser);
            Parts.push_back(Part{0, GetPosition(), 0, 0});
            if (ReadEntries(Root, Count, 0, ""))
                return true;
        }
        catch (const HVException&)
        {
            return LoseWholeFile("its first bytes are damaged or missing");
        }
        HVString Lost = "everything stored from " + FailedEntry + " on";
        HVString Left;
        for (size_t Level = 0; Level < EntriesLeft.size(); ++Level)
            if (EntriesLeft[Level].second > 0)
                Left += HVString(Left.GetLength() ? ", " : "") + Number(EntriesLeft[Level].second) + " more in " +
                        NameOfFolder(EntriesLeft[Level].first);
        if (Left.GetLength())
            Lost += ": that entry, " + Left;
        Report.Unread.push_back(Lost);
        Report.SettingsLost = true;
        return false;
    }

    long GetPosition() const { return Source->GetPosition(); }
    const std::vector<Part>& GetParts() const { return Parts; }

private:
    bool LoseWholeFile(const char* Why)
    {
        Report.Unread.push_back(HVString("the whole file: ") + Why);
        Report.SettingsLost = true;
        return false;
    }

    // Reads Count entries into Folder, which lies at Depth; false when one could not be read.
    bool ReadEntries(HVRegistryFolder& Folder, long Count, long Depth, const HVString& Path)
    {
        for (long i = 0; i < Count; ++i)
        {
            const long Start = GetPosition();
            HVString Key;
            bool KeyRead = false;
            std::unique_ptr<HVRegistryItem> Item;
            long SubCount = 0;
            try
            {
                Parser >> Key;
                KeyRead = true;
                Item = HVReadRegistryItem(Parser, Key);
                if (IsSubFolder(*Item))
                {
                    if (Depth + 1 > HVRegistryFolder::MaxReadNestingDepth)
                        HVThrowRegistryReadError("The stored registry folders are nested too deep.");
                    SubCount = HVReadRegistryEntryCount(Parser);
                }
            }
            catch (const HVException&)
            {
                FailedEntry = KeyRead ? "'" + PathOf(Path, Key) + "'"
                                      : "entry " + Number(i + 1) + " of " + Number(Count) + " in " + NameOfFolder(Path);
                EntriesLeft.emplace_back(Path, Count - i - 1);
                return false;
            }
            Parts.push_back(Part{Start, GetPosition() - Start, Depth + 1, 0});
            HVRegistryItem* Read = Item.get();
            // A key stored twice: the first stays, and a second folder is read aside so that the read goes on.
            if (Folder.DoesExist(Key))
            {
                Report.Unread.push_back("a second entry '" + PathOf(Path, Key) + "'");
                Report.SettingsLost = true;
            }
            else
                Folder.Insert(Key, std::move(Item));
            if (IsSubFolder(*Read) and
                not ReadEntries(static_cast<HVRegistryFolder&>(*Read), SubCount, Depth + 1, PathOf(Path, Key)))
            {
                EntriesLeft.emplace_back(Path, Count - i - 1);
                return false;
            }
        }
        return true;
    }

    HVSeekableStreamSource Source;
    HVBinaryStreamParser Parser;
    HVRegistryFileReadReport& Report;
    std::vector<Part> Parts;
    // After a failed read: the entry it stopped at, and the entries stored after it, innermost folder first.
    HVString FailedEntry;
    std::vector<std::pair<HVString, long>> EntriesLeft;
};

// The bytes after the settings of a file without a usable check record: a damaged record, when they begin with its
// mark or are as long as the count in them says, else bytes that belong to nothing.
void DescribeBytesLeftOver(const HVString& Bytes, long From, HVRegistryFileReadReport& Report)
{
    const long Left = Bytes.GetLength() - From;
    if (Left <= 0)
        return;
    const long Mark = static_cast<long>(CheckRecordMark.size());
    const bool Marked =
        std::string_view(Bytes.GetChars() + From, static_cast<size_t>(Left)).substr(0, CheckRecordMark.size()) ==
        CheckRecordMark;
    const bool SizedAsRecord =
        Left >= Mark + 8 and Left == Mark + 8 + static_cast<long long>(Int32At(Bytes, From + Mark)) * PartRecordLength;
    if (Marked or SizedAsRecord)
        Report.Unread.push_back("the file's check record, which is damaged (the settings were read without it)");
    else
        Report.Unread.push_back(Number(Left) + (Left == 1 ? " byte" : " bytes") + " after the end of the settings");
}

void ReadInStoredOrder(const HVString& Bytes, HVRegistryFolder& Root, HVRegistryFileReadReport& Report)
{
    StoredOrderReader Reader(Bytes, Report);
    if (Reader.ReadRoot(Root))
        DescribeBytesLeftOver(Bytes, Reader.GetPosition(), Report);
}

// ---- By the check record ------------------------------------------------------------------------------------------

struct CheckRecord
{
    long Start = 0;   // where the mark is, after the folder's bytes
    std::vector<Part> Parts;
    long BytesAfter = 0;      // bytes beyond the record's end
    bool CRCMissing = false;  // the file ends within the record's own CRC
    bool AddsUp = false;      // the parts' lengths add up to the bytes before the record
};

// The record that starts at At, when it holds together: its own CRC matches, or the file ends within that CRC and
// the parts add up to exactly the bytes before the record.
bool ReadCheckRecordAt(const HVString& Bytes, long At, CheckRecord& Record)
{
    const long Size = Bytes.GetLength();
    const long Head = static_cast<long>(CheckRecordMark.size()) + 4;
    if (Size - At < Head)
        return false;
    const long Count = Int32At(Bytes, At + static_cast<long>(CheckRecordMark.size()));
    if (Count < 1 or Count > (Size - At - Head) / PartRecordLength)
        return false;
    const long PartsEnd = At + Head + Count * PartRecordLength;
    Record = CheckRecord();
    Record.Start = At;
    long long Sum = 0;
    for (long i = 0; i < Count; ++i)
    {
        const long R = At + Head + i * PartRecordLength;
        Part P;
        P.Length = Int32At(Bytes, R);
        P.Depth = Int32At(Bytes, R + 4);
        P.CRC = UInt32At(Bytes, R + 8);
        Sum += P.Length;
        Record.Parts.push_back(P);
    }
    Record.AddsUp = Sum == At;
    if (Size - PartsEnd >= 4)
    {
        if (UInt32At(Bytes, PartsEnd) != CRCOf(Bytes.GetChars() + At, PartsEnd - At))
            return false;
        Record.BytesAfter = Size - PartsEnd - 4;
        return true;
    }
    Record.CRCMissing = true;
    return Record.AddsUp;
}

// The record of the file: the first one that holds together and whose parts add up to the bytes before it (bytes
// added after it, even a whole second file, are only left over); failing that, the last one that holds together
// (bytes were lost or added among the settings).
bool FindCheckRecord(const HVString& Bytes, CheckRecord& Record)
{
    const std::string_view All(Bytes.GetChars(), static_cast<size_t>(Bytes.GetLength()));
    bool Found = false;
    CheckRecord Candidate;
    for (size_t At = All.find(CheckRecordMark); At != std::string_view::npos; At = All.find(CheckRecordMark, At + 1))
        if (ReadCheckRecordAt(Bytes, static_cast<long>(At), Candidate))
        {
            Found = true;
            Record = Candidate;
            if (Candidate.AddsUp)
                return true;
        }
    return Found;
}

// Where the part's bytes are: counted from the start of the file, or, when bytes before it were lost or added,
// from the end of the folder's bytes; null when its CRC matches at neither place.
const char* FindPart(const HVString& Bytes, const Part& P, long FromStart, long FromEnd)
{
    if (P.Length < 1)
        return nullptr;
    for (long Offset : {FromStart, FromEnd})
        if (Offset >= 0 and Offset <= Bytes.GetLength() - P.Length and
            CRCOf(Bytes.GetChars() + Offset, P.Length) == P.CRC)
            return Bytes.GetChars() + Offset;
    return nullptr;
}

// The key at the start of a damaged entry, when it fits the bytes there: a person can tell what was lost by it, and
// a damaged letter in it does not hide that.
bool GuessKey(const HVString& Bytes, long Offset, long Length, HVString& Key)
{
    if (Offset < 0 or Length < 4 or Offset > Bytes.GetLength() - Length)
        return false;
    const long KeyLength = Int32At(Bytes, Offset);
    if (KeyLength < 0 or KeyLength > Length - 4)
        return false;
    Key = HVString(Bytes.GetChars() + Offset + 4, static_cast<int>(KeyLength));
    return true;
}

class CheckedReader
{
public:
    CheckedReader(const HVString& aBytes, const CheckRecord& aRecord, HVRegistryFileReadReport& aReport)
        : Bytes(aBytes), Record(aRecord), Report(aReport)
    {
    }

    void Read(HVRegistryFolder& Root)
    {
        Levels.push_back(Level{&Root, "", NoLostFolder});
        const std::vector<Part>& Parts = Record.Parts;
        long long FromStart = 0;
        long long Total = 0;
        for (const Part& P : Parts)
            Total += P.Length;
        long long FromEnd = Record.Start - Total;
        for (size_t i = 0; i < Parts.size(); ++i)
        {
            const Part& P = Parts[i];
            const bool HeadOfFolder = i + 1 < Parts.size() and Parts[i + 1].Depth == P.Depth + 1;
            const char* Data = FindPart(Bytes, P, static_cast<long>(FromStart), static_cast<long>(FromEnd));
            if (i == 0 and P.Depth == 0)
            {
                // The root's head holds only its class id and count, which the parts make good for.
                if (not Data)
                    Report.Unread.push_back("the top folder's entry count");
            }
            else
                ReadEntryPart(P, Data, HeadOfFolder, static_cast<long>(FromStart));
            FromStart += P.Length;
            FromEnd += P.Length;
        }
        for (const LostFolder& Folder : LostFolders)
            Report.Unread.push_back(Folder.Description +
                                    (Folder.EntriesInside > 0 ? " and the " + Entries(Folder.EntriesInside) + " in it"
                                                              : HVString()));
        if (Record.Start > Total and Report.Unread.empty())
            Report.Unread.push_back(Number(Record.Start - Total) + " bytes among the settings that belong to none");
        if (Record.CRCMissing)
            Report.Unread.push_back("the end of the file's check record, which is missing (the settings were "
                                    "checked without it)");
        if (Record.BytesAfter > 0)
            Report.Unread.push_back(Number(Record.BytesAfter) + (Record.BytesAfter == 1 ? " byte" : " bytes") +
                                    " after the end of the file's check record");
    }

private:
    static constexpr size_t NoLostFolder = static_cast<size_t>(-1);

    // An open folder at each depth; a null one stands for a folder that was lost, or for a value, under which
    // nothing can be.
    struct Level
    {
        HVRegistryFolder* Folder;
        HVString Path;
        size_t LostFolderIndex;
    };
    struct LostFolder
    {
        HVString Description;
        long EntriesInside;
    };

    void ReadEntryPart(const Part& P, const char* Data, bool HeadOfFolder, long FromStart)
    {
        // A depth that does not follow from the parts before it cannot be placed.
        if (P.Depth < 1 or P.Depth > MaxPartDepth or static_cast<size_t>(P.Depth) > Levels.size())
        {
            LoseUnplaced();
            return;
        }
        Levels.resize(static_cast<size_t>(P.Depth));
        const Level Parent = Levels.back();
        if (not Parent.Folder)
        {
            if (Parent.LostFolderIndex != NoLostFolder)
                ++LostFolders[Parent.LostFolderIndex].EntriesInside;
            else
                LoseUnplaced();
            Levels.push_back(Level{nullptr, "", Parent.LostFolderIndex});
            return;
        }
        HVString Key;
        std::unique_ptr<HVRegistryItem> Item;
        if (Data and ReadEntry(Data, P.Length, Key, Item))
        {
            if (Parent.Folder->DoesExist(Key))
            {
                Lose(HeadOfFolder, "a second entry '" + PathOf(Parent.Path, Key) + "'");
                return;
            }
            HVRegistryItem* Read = Item.get();
            Parent.Folder->Insert(Key, std::move(Item));
            Levels.push_back(Level{IsSubFolder(*Read) ? static_cast<HVRegistryFolder*>(Read) : nullptr,
                                   PathOf(Parent.Path, Key), NoLostFolder});
            return;
        }
        // A part that checks but does not read (an item class this program does not know) still names itself.
        HVString Guessed;
        const bool KeyKnown = Data ? GuessKey(HVString(Data, static_cast<int>(P.Length)), 0, P.Length, Guessed)
                                   : GuessKey(Bytes, FromStart, P.Length, Guessed);
        const HVString What = HeadOfFolder ? "the folder" : "the setting";
        Lose(HeadOfFolder, KeyKnown ? What + " '" + PathOf(Parent.Path, Guessed) + "'"
                                    : "an entry of " + NameOfFolder(Parent.Path) + " whose name could not be read");
    }

    // Reads the entry that the part holds: exactly the part's bytes, no fewer and no more.
    static bool ReadEntry(const char* Data, long Length, HVString& Key, std::unique_ptr<HVRegistryItem>& Item)
    {
        try
        {
            HVSeekableStreamSource Source = HVCreateStringStreamSource(HVString(Data, static_cast<int>(Length)));
            HVBinaryStreamParser Parser(Source);
            Parser >> Key;
            Item = HVReadRegistryItem(Parser, Key);
            if (IsSubFolder(*Item))
                HVReadRegistryEntryCount(Parser);
            return not Source->IsDataAvailable();
        }
        catch (const HVException&)
        {
            return false;
        }
    }

    void Lose(bool HeadOfFolder, const HVString& Description)
    {
        Report.SettingsLost = true;
        if (HeadOfFolder)
        {
            LostFolders.push_back(LostFolder{Description, 0});
            Levels.push_back(Level{nullptr, "", LostFolders.size() - 1});
        }
        else
        {
            Report.Unread.push_back(Description);
            Levels.push_back(Level{nullptr, "", NoLostFolder});
        }
    }

    void LoseUnplaced()
    {
        Report.SettingsLost = true;
        ++UnplacedParts;
        if (UnplacedParts == 1)
            Report.Unread.push_back("entries whose place among the folders could not be told");
    }

    const HVString& Bytes;
    const CheckRecord& Record;
    HVRegistryFileReadReport& Report;
    std::vector<Level> Levels;
    std::vector<LostFolder> LostFolders;
    long UnplacedParts = 0;
};

} // namespace

HVString HVStoreRegistryFile(const HVRegistryFolder& Root)
{
    HVString Folder;
    {
        HVBinaryStreamFormatter Formatter(HVCreateStringStreamSink(Folder));
        Formatter << Root;
        Formatter.Flush();
    }
    // The parts are where a reader finds the entries, so they come from reading the bytes back.
    HVRegistryFolder Copy;
    HVRegistryFileReadReport Ignored;
    StoredOrderReader Reader(Folder, Ignored);
    if (not Reader.ReadRoot(Copy) or Reader.GetPosition() != Folder.GetLength())
        return Folder;   // an item that does not read back as written: readers take the file in stored order
    std::string Record(CheckRecordMark);
    AppendUInt32(Record, static_cast<uint32_t>(Reader.GetParts().size()));
    for (const Part& P : Reader.GetParts())
    {
        AppendUInt32(Record, static_cast<uint32_t>(P.Length));
        AppendUInt32(Record, static_cast<uint32_t>(P.Depth));
        AppendUInt32(Record, CRCOf(Folder.GetChars() + P.Offset, P.Length));
    }
    AppendUInt32(Record, CRCOf(Record.data(), static_cast<long>(Record.size())));
    return Folder + HVString(Record.data(), static_cast<int>(Record.size()));
}

HVRegistryFileReadReport HVReadRegistryFile(const HVString& Bytes, HVRegistryFolder& Root)
{
    HVRegistryFileReadReport Report;
    Root.Clear();
    CheckRecord Record;
    if (FindCheckRecord(Bytes, Record))
        CheckedReader(Bytes, Record, Report).Read(Root);
    else
        ReadInStoredOrder(Bytes, Root, Report);
    return Report;
}
