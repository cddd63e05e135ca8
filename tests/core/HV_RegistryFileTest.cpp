#include "lib/core/HV_RegistryFile.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_RegistryItems.h"
#include "tests/core/HV_RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Settings as a configuration file holds them: values at several depths, a folder beside them, binary data.
void FillSettings(HVRegistryFolder& Root)
{
    HVRegistryFolder* Statistics = Root.CreateSubFolder("Last Run Statistics");
    Statistics->SetInt32("Execution Count", 41);
    Statistics->SetPointInTime("Execution Began", HVPointInTime(HVTime(8, 30, 0, 0), HVDate(3, 4, 2026)));
    HVRegistryFolder* Wizard = Root.CreateSubFolder("Wizard Configuration")->CreateSubFolder("Control Stream Wizard");
    Wizard->SetString("CaseStudyTitle", "Kiln 4");
    Wizard->SetInt32("DutyCycle", 1);
    Wizard->SetDouble("Temperature", 350.0);
    HVRegistryFolder* Find = Root.CreateSubFolder("Dialog Box Configuration")->CreateSubFolder("Find");
    Find->SetString("Last Text", "stream");
    Find->SetBool("Match Case", true);
    Root.SetInt32("Width", 640);
    Root.GetBinaryDataFormatter("List State") << 3L << HVString("abc");
}

// Every path of the sample, folders before what they hold.
const char* const SamplePaths[] = {
    "Last Run Statistics",
    "Last Run Statistics/Execution Count",
    "Last Run Statistics/Execution Began",
    "Wizard Configuration",
    "Wizard Configuration/Control Stream Wizard",
    "Wizard Configuration/Control Stream Wizard/CaseStudyTitle",
    "Wizard Configuration/Control Stream Wizard/DutyCycle",
    "Wizard Configuration/Control Stream Wizard/Temperature",
    "Dialog Box Configuration",
    "Dialog Box Configuration/Find",
    "Dialog Box Configuration/Find/Last Text",
    "Dialog Box Configuration/Find/Match Case",
    "Width",
    "List State",
};

std::string AsStd(const HVString& Text)
{
    return std::string(Text.GetChars(), static_cast<size_t>(Text.GetLength()));
}

HVString AsHV(const std::string& Bytes)
{
    return HVString(Bytes.data(), static_cast<int>(Bytes.size()));
}

// The folder that holds Path's last name, and that name; null when a folder on the way is missing.
HVRegistryFolder* ParentOf(HVRegistryFolder& Root, const std::string& Path, std::string& Name)
{
    HVRegistryFolder* Folder = &Root;
    size_t Start = 0;
    for (size_t Slash = Path.find('/'); Slash != std::string::npos; Slash = Path.find('/', Start))
    {
        const HVString Key = AsHV(Path.substr(Start, Slash - Start));
        if (not Folder->IsSubFolder(Key))
            return nullptr;
        Folder = Folder->GetExistingSubFolder(Key);
        Start = Slash + 1;
    }
    Name = Path.substr(Start);
    return Folder;
}

bool Holds(HVRegistryFolder& Root, const std::string& Path)
{
    std::string Name;
    HVRegistryFolder* Parent = ParentOf(Root, Path, Name);
    return Parent and Parent->DoesExist(AsHV(Name));
}

void RemovePath(HVRegistryFolder& Root, const std::string& Path)
{
    std::string Name;
    HVRegistryFolder* Parent = ParentOf(Root, Path, Name);
    if (Parent and Parent->DoesExist(AsHV(Name)))
        Parent->Remove(AsHV(Name));
}

uint32_t Fingerprint(const HVRegistryFolder& Folder)
{
    HVCRCHasher Hasher;
    Folder.AddToCRC(Hasher);
    return Hasher.GetCRC();
}

HVRegistryFileReadReport Read(const std::string& Bytes, HVRegistryFolder& Root)
{
    return HVReadRegistryFile(AsHV(Bytes), Root);
}

std::string Joined(const std::vector<HVString>& Lines)
{
    std::string Text;
    for (const HVString& Line : Lines)
        Text += AsStd(Line) + "\n";
    return Text;
}

// The whole file read back, less the paths given: what a damaged read must give, entry for entry and in the same
// order, so that the CRCs agree exactly when nothing was read short, misread or lost beyond them.
uint32_t ExpectedFingerprint(const std::string& Whole, const std::vector<std::string>& Lost)
{
    HVRegistryFolder Expected;
    EXPECT_TRUE(Read(Whole, Expected).IsWhole());
    for (const std::string& Path : Lost)
        RemovePath(Expected, Path);
    return Fingerprint(Expected);
}

size_t Find(const std::string& Bytes, const std::string& Text)
{
    const size_t At = Bytes.find(Text);
    EXPECT_NE(At, std::string::npos) << Text;
    return At;
}

std::string Flipped(std::string Bytes, size_t At, char Mask = 0x40)
{
    Bytes[At] = static_cast<char>(Bytes[At] ^ Mask);
    return Bytes;
}

std::string Int32Bytes(long Value)
{
    std::string Bytes;
    for (int i = 0; i < 4; ++i)
        Bytes += static_cast<char>((static_cast<unsigned long>(Value) >> (8 * i)) & 0xFF);
    return Bytes;
}

// Where the entry of Path is stored: the offset of its key's length.
size_t StoredAt(const std::string& Bytes, const std::string& Path)
{
    const std::string Name = Path.substr(Path.rfind('/') == std::string::npos ? 0 : Path.rfind('/') + 1);
    return Find(Bytes, Int32Bytes(static_cast<long>(Name.size())) + Name);
}

class RegistryFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillSettings(Root);
        Whole = AsStd(HVStoreRegistryFile(Root));
        Folder = StoredBytes(Root);
        Mark = Find(Whole, "HVRegChk");
    }

    HVRegistryFolder Root;
    std::string Whole;    // with its check record
    std::string Folder;   // the folder alone, as earlier programs wrote the file
    size_t Mark = 0;      // where the check record starts
};

TEST_F(RegistryFileTest, TheFileIsTheStoredFolderFollowedByItsCheckRecordAndReadsBackWhole)
{
    EXPECT_EQ(Whole.substr(0, Mark), Folder);
    // Mark, count, then length, depth and CRC for the root's head and each of the 14 entries, then the CRC.
    EXPECT_EQ(Whole.size() - Mark, 8 + 4 + 15 * 12 + 4u);
    for (const std::string& Bytes : {Whole, Folder})
    {
        HVRegistryFolder Loaded;
        Loaded.SetInt32("Stale", 1);
        const HVRegistryFileReadReport Report = Read(Bytes, Loaded);
        EXPECT_TRUE(Report.IsWhole()) << Joined(Report.Unread);
        EXPECT_FALSE(Report.SettingsLost);
        EXPECT_EQ(Fingerprint(Loaded), Fingerprint(Root));
    }

    HVRegistryFolder Empty;
    const std::string EmptyFile = AsStd(HVStoreRegistryFile(Empty));
    EXPECT_EQ(EmptyFile.substr(0, 8), HexBytes("37 D4 8F 12 00 00 00 00"));
    EXPECT_TRUE(Read(EmptyFile, Root).IsWhole());
    EXPECT_EQ(Fingerprint(Root), Fingerprint(Empty));
}

// Each damage loses the part it lies in and nothing else; what is read equals what was written.
TEST_F(RegistryFileTest, EachDamageLosesOnlyThePartItLiesIn)
{
    const std::string Duty = "Wizard Configuration/Control Stream Wizard/DutyCycle";
    const size_t DutyKey = Find(Whole, "DutyCycle");
    const size_t FindKey = Find(Whole, "Find");
    struct Case
    {
        const char* Damage;
        std::string Bytes;
        std::vector<std::string> Lost;
        const char* Says;
    };
    const Case Cases[] = {
        {"cut by one", Whole.substr(0, Whole.size() - 1), {}, "the end of the file's check record, which is missing"},
        {"cut by four", Whole.substr(0, Whole.size() - 4), {}, "the end of the file's check record, which is missing"},
        {"two bytes appended", Whole + "\r\n", {}, "2 bytes after the end of the file's check record"},
        {"a copy appended", Whole + Whole, {}, "bytes after the end of the file's check record"},
        {"a flipped byte in a name", Flipped(Whole, DutyKey + 8, 0x20), {Duty},
         "the setting 'Wizard Configuration/Control Stream Wizard/DutyCyclE'"},
        {"a flipped byte in a name's length", Flipped(Whole, DutyKey - 4), {Duty},
         "an entry of 'Wizard Configuration/Control Stream Wizard' whose name could not be read"},
        {"a flipped byte in a value", Flipped(Whole, DutyKey + 9 + 4), {Duty},
         "the setting 'Wizard Configuration/Control Stream Wizard/DutyCycle'"},
        {"a flipped byte in a class id", Flipped(Whole, DutyKey + 9), {Duty},
         "the setting 'Wizard Configuration/Control Stream Wizard/DutyCycle'"},
        {"a flipped byte in a folder's fingerprint", Flipped(Whole, FindKey + 4 + 1),
         {"Dialog Box Configuration/Find"},
         "the folder 'Dialog Box Configuration/Find' and the 2 entries in it"},
        {"a huge entry count", Whole.substr(0, 4) + Int32Bytes(0x7FFFFFFF) + Whole.substr(8), {},
         "the top folder's entry count"},
        {"a byte lost inside a value", Whole.substr(0, DutyKey + 14) + Whole.substr(DutyKey + 15), {Duty},
         "the setting 'Wizard Configuration/Control Stream Wizard/DutyCycle'"},
        {"a byte added inside a value", Whole.substr(0, DutyKey + 14) + "x" + Whole.substr(DutyKey + 14), {Duty},
         "the setting 'Wizard Configuration/Control Stream Wizard/DutyCycle'"},
        {"a flipped byte in a part's CRC", Flipped(Whole, Mark + 12 + 5 * 12 + 8), {},
         "the file's check record, which is damaged"},
        {"a flipped byte in the check record's mark", Flipped(Whole, Mark), {},
         "the file's check record, which is damaged"},
        {"a flipped byte in the check record's count", Flipped(Whole, Mark + 8), {},
         "the file's check record, which is damaged"},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Damage);
        HVRegistryFolder Loaded;
        const HVRegistryFileReadReport Report = Read(C.Bytes, Loaded);
        EXPECT_FALSE(Report.IsWhole());
        EXPECT_EQ(Report.SettingsLost, not C.Lost.empty());
        EXPECT_NE(Joined(Report.Unread).find(C.Says), std::string::npos) << Joined(Report.Unread);
        EXPECT_EQ(Fingerprint(Loaded), ExpectedFingerprint(Whole, C.Lost)) << Joined(Report.Unread);
    }
}

// A file as earlier programs wrote it has no check record: what comes before the first damaged entry stays.
TEST_F(RegistryFileTest, AFileWithoutCheckRecordIsReadUpToTheFirstDamage)
{
    const size_t WidthKey = Find(Folder, "Width");
    struct Case
    {
        const char* Damage;
        std::string Bytes;
        std::vector<std::string> Lost;
        const char* Says;
    };
    HVRegistryFolder Complete;
    ASSERT_TRUE(Read(Folder, Complete).IsWhole());
    // The read stops at 'Width': it and the entries stored after it are lost.
    std::vector<std::string> FromWidth;
    for (const char* Path : SamplePaths)
        if (StoredAt(Folder, Path) >= StoredAt(Folder, "Width"))
            FromWidth.push_back(Path);
    const Case Cases[] = {
        {"two bytes appended", Folder + "\r\n", {}, "2 bytes after the end of the settings"},
        {"a flipped class id", Flipped(Folder, WidthKey + 5 + 1), FromWidth, "everything stored from 'Width' on"},
        {"a huge name length", Flipped(Folder, WidthKey - 1, static_cast<char>(0x80)), FromWidth,
         "everything stored from entry"},
        {"not a folder", "XXXX" + Folder.substr(4), {"Last Run Statistics", "Wizard Configuration",
                                                      "Dialog Box Configuration", "Width", "List State"},
         "the whole file: it does not begin with a registry folder"},
        {"empty", "", {"Last Run Statistics", "Wizard Configuration", "Dialog Box Configuration", "Width", "List State"},
         "the whole file"},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Damage);
        HVRegistryFolder Loaded;
        const HVRegistryFileReadReport Report = Read(C.Bytes, Loaded);
        EXPECT_EQ(Report.SettingsLost, not C.Lost.empty());
        EXPECT_NE(Joined(Report.Unread).find(C.Says), std::string::npos) << Joined(Report.Unread);
        EXPECT_EQ(Fingerprint(Loaded), ExpectedFingerprint(Folder, C.Lost)) << Joined(Report.Unread);
    }

    // Cut by one: every entry but the cut one stays, and the report counts what followed it.
    for (size_t Cut = 1; Cut < Folder.size(); ++Cut)
    {
        HVRegistryFolder Loaded;
        const HVRegistryFileReadReport Report = Read(Folder.substr(0, Folder.size() - Cut), Loaded);
        EXPECT_TRUE(Report.SettingsLost);
        ASSERT_EQ(Report.Unread.size(), 1u) << Joined(Report.Unread);
        for (const char* Path : SamplePaths)
        {
            std::string Name;
            HVRegistryFolder* Parent = ParentOf(Loaded, Path, Name);
            // Whatever was read is the value written.
            if (Parent and Parent->DoesExist(AsHV(Name)) and not Parent->IsSubFolder(AsHV(Name)))
            {
                std::string OriginalName;
                HVRegistryFolder* Original = ParentOf(Complete, Path, OriginalName);
                HVCRCHasher Read, Written;
                Parent->GetItem(AsHV(Name))->AddToCRC(Read);
                Original->GetItem(AsHV(OriginalName))->AddToCRC(Written);
                EXPECT_EQ(Read.GetCRC(), Written.GetCRC()) << Path << " cut by " << Cut;
            }
        }
    }
    HVRegistryFolder Loaded;
    Read(Folder.substr(0, Folder.size() - 1), Loaded);
    std::string Last = SamplePaths[0];
    for (const char* Path : SamplePaths)
        if (StoredAt(Folder, Path) > StoredAt(Folder, Last))
            Last = Path;
    EXPECT_EQ(Fingerprint(Loaded), ExpectedFingerprint(Folder, {Last}));
}

// Nesting beyond the registry's limit, in a file that says so in its check record or in one without one, is read
// down to the limit; nothing deeper is kept.
TEST_F(RegistryFileTest, NestingBeyondTheLimitIsReadDownToTheLimit)
{
    const int Limit = HVRegistryFolder::MaxReadNestingDepth;
    HVRegistryFolder Deep;
    HVRegistryFolder* Bottom = &Deep;
    for (int Level = 0; Level < Limit + 50; ++Level)
        Bottom = Bottom->CreateSubFolder("N");
    Bottom->SetInt32("Bottom", 1);
    // A tree that no reader takes whole is stored without a check record.
    const std::string Bytes = AsStd(HVStoreRegistryFile(Deep));
    EXPECT_EQ(Bytes, StoredBytes(Deep));
    {
        HVRegistryFolder Loaded;
        const HVRegistryFileReadReport Report = Read(Bytes, Loaded);
        EXPECT_TRUE(Report.SettingsLost);
        int Levels = 0;
        for (HVRegistryFolder* F = &Loaded; F->IsSubFolder("N"); F = F->GetExistingSubFolder("N"))
            ++Levels;
        EXPECT_EQ(Levels, Limit);
    }

    // A check record whose parts claim a depth that no folder before them opens.
    HVRegistryFolder Flat;
    Flat.SetInt32("A", 1);
    Flat.SetInt32("B", 2);
    std::string Lying = AsStd(HVStoreRegistryFile(Flat));
    const size_t At = Find(Lying, "HVRegChk");
    const std::string SecondDepth = Int32Bytes(5000);
    Lying.replace(At + 12 + 12 + 4, 4, SecondDepth);
    HVCRCHasher Hasher;
    Hasher.AddBytes(Lying.data() + At, static_cast<int>(Lying.size() - At - 4));
    Lying.replace(Lying.size() - 4, 4, Int32Bytes(static_cast<long>(Hasher.GetCRC())));
    HVRegistryFolder Loaded;
    const HVRegistryFileReadReport Report = Read(Lying, Loaded);
    EXPECT_TRUE(Report.SettingsLost);
    EXPECT_NE(Joined(Report.Unread).find("entries whose place among the folders could not be told"), std::string::npos);
    EXPECT_EQ(Holds(Loaded, "A") + Holds(Loaded, "B"), 1);
}

// Whatever one damage leaves of a file with its check record is exactly what was written: the read tree is the
// written one less what it lacks. Damage upon damage never ends in an assertion.
TEST_F(RegistryFileTest, RandomDamageReadsOnlyWhatWasWritten)
{
    std::mt19937 Random(20261216);
    const auto Damage = [&](std::string& Bytes) {
        switch (Random() % 4)
        {
        case 0:
            Bytes.resize(Random() % Bytes.size());
            break;
        case 1:
            Bytes.insert(Random() % (Bytes.size() + 1), std::string(1 + Random() % 3, static_cast<char>(Random())));
            break;
        default:
            Bytes[Random() % Bytes.size()] ^= static_cast<char>(1 + Random() % 255);
        }
    };
    for (int Round = 0; Round < 3000; ++Round)
    {
        std::string Damaged = Whole;
        Damage(Damaged);
        HVRegistryFolder Loaded;
        const HVRegistryFileReadReport Report = Read(Damaged, Loaded);
        std::vector<std::string> Missing;
        for (const char* Path : SamplePaths)
            if (not Holds(Loaded, Path))
                Missing.push_back(Path);
        EXPECT_EQ(Fingerprint(Loaded), ExpectedFingerprint(Whole, Missing)) << "round " << Round << "\n"
                                                                            << Joined(Report.Unread);
        // Cut just before its check record, the file is one as earlier programs wrote it.
        EXPECT_EQ(Report.IsWhole(), Damaged == Folder) << "round " << Round;
    }
    for (int Round = 0; Round < 1000; ++Round)
    {
        std::string Damaged = Whole;
        for (int Times = 2 + static_cast<int>(Random() % 4); Times > 0 and not Damaged.empty(); --Times)
            Damage(Damaged);
        HVRegistryFolder Loaded;
        Read(Damaged, Loaded);
    }
}

} // namespace
