/*
 * Writes and strictly reads back the text of a save journal. The static functions each return the
 * header or one record, tab-separated and ended by LF, and Read turns a whole text into a plan:
 * the set's number, its lead or followers, its targets, and whether it was decided or being
 * undone. Read checks each record against those before it and each name against the helpers above
 * it, and one refused record discards the whole plan. Writers and reader share one grammar, so a
 * changed record needs both sides changed.
 */
#include "lib/core/HV_SaveJournalPlan.h"

#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Win32.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

const char JournalExtension[] = ".journal";
const char OwnExtension[] = ".tmp";
// The longest name of a file in a folder, and the longest path that the system's calls take, its NUL aside.
constexpr std::size_t LongestName = 255;
constexpr std::size_t LongestPath = MAX_PATH - 1;

bool IsCapitalHexDigit(char Character)
{
    return (Character >= '0' and Character <= '9') or (Character >= 'A' and Character <= 'F');
}

// At ten digits, text order equals number order, so a plain string comparison finds the limit
// without overflow: "4294967295" passes, "4294967296" does not.
bool IsDecimalNumber(const std::string& Text)
{
    // Up to 4294967295, without leading zeros, as a save numbers its files.
    if (Text.empty() or Text.size() > 10 or Text[0] == '0')
        return false;
    for (const char Character : Text)
        if (Character < '0' or Character > '9')
            return false;
    return Text.size() < 10 or Text <= "4294967295";
}

// A name of a file in a folder that leads to that file and no other: no separator, drive or stream, no character
// the system refuses in names, not "." or "..", no blank or dot at the end (the system drops them, and the name
// would lead to another file), and no device.
bool IsPlainName(const std::string& Name)
{
    if (Name.empty() or Name.size() > LongestName or Name == "." or Name == "..")
        return false;
    // The bytes are taken as unsigned because a signed char of 0x80 or above would be negative,
    // count as below 0x20, and get every accented name refused.
    for (const unsigned char Character : Name)
        if (Character < 0x20 or std::strchr("\\/:*?\"<>|", Character))
            return false;
    if (Name.back() == ' ' or Name.back() == '.')
        return false;
    return HVGetDeviceOfFileName(HVFileName(Name.c_str())).IsNull();
}

// "hvXXXX-N.tmp" of the journal whose stem is Stem.
bool IsOwnName(const std::string& Name, const std::string& Stem)
{
    // For the stem "hv12AB" and the name "hv12AB-7.tmp", NumberStart is 7 and ExtensionLength 4;
    // the length 12 exceeds 11, so at least one digit lies between, and the substring taken is
    // "7".
    const std::size_t NumberStart = Stem.size() + 1;
    const std::size_t ExtensionLength = sizeof OwnExtension - 1;
    return Name.size() > NumberStart + ExtensionLength and Name.compare(0, Stem.size(), Stem) == 0 and
           Name[Stem.size()] == '-' and
           Name.compare(Name.size() - ExtensionLength, ExtensionLength, OwnExtension) == 0 and
           IsDecimalNumber(Name.substr(NumberStart, Name.size() - ExtensionLength - NumberStart));
}

// The full path of another journal of the set: a drive ("C:\") or network path ("\\server\share\") of plain names
// whose last is a journal's.
bool IsJournalPath(const std::string& Path)
{
    if (Path.size() > LongestPath)
        return false;
    std::size_t Start;
    if (Path.size() > 3 and ((Path[0] >= 'A' and Path[0] <= 'Z') or (Path[0] >= 'a' and Path[0] <= 'z')) and
        Path[1] == ':' and Path[2] == '\\')
        Start = 3;
    else if (Path.compare(0, 2, "\\\\") == 0)
        Start = 2;
    else
        return false;
    for (;;)
    {
        // Each part between separators has to be a plain name. A doubled or trailing backslash
        // gives an empty part, which IsPlainName refuses, as it does "..", so the path cannot
        // climb out of a folder.
        const std::size_t End = Path.find('\\', Start);
        const std::string Name = Path.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
        if (not IsPlainName(Name))
            return false;
        if (End == std::string::npos)
            return HVIsSaveJournalName(Name);
        Start = End + 1;
    }
}

// Gives at least one field even for an empty line, so Read may look at the first without a check.
// Empty fields are kept: "new", a tab, a name and a tab make three fields, the last empty, which
// is then refused as a name.
std::vector<std::string> SplitFields(const std::string& Line)
{
    std::vector<std::string> Fields;
    for (std::size_t Start = 0;;)
    {
        const std::size_t End = Line.find('\t', Start);
        Fields.push_back(Line.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
        if (End == std::string::npos)
            return Fields;
        Start = End + 1;
    }
}

} // namespace

bool HVIsSaveJournalName(const std::string& Name)
{
    // The length, 14 characters, is tested first, which makes the indexing of characters 2 to 5
    // valid. Small letters are refused: "hv12ab.journal" is not a journal name.
    return Name.size() == 6 + sizeof JournalExtension - 1 and Name.compare(0, 2, "hv") == 0 and
           IsCapitalHexDigit(Name[2]) and IsCapitalHexDigit(Name[3]) and IsCapitalHexDigit(Name[4]) and
           IsCapitalHexDigit(Name[5]) and Name.compare(6, std::string::npos, JournalExtension) == 0;
}

// Number has to start from 1: a name numbered 0 is one that IsOwnName refuses on reading.
std::string HVSaveJournalOwnName(const std::string& Stem, unsigned Number)
{
    return Stem + "-" + std::to_string(Number) + OwnExtension;
}

bool HVSaveJournalPlan::NameOrder::operator()(const std::string& Left, const std::string& Right) const
{
    // Names that differ only in letter case are equal here, so "Page.hv" and "PAGE.HV" share one
    // entry in Targets, under the spelling recorded first.
    return lstrcmpiA(Left.c_str(), Right.c_str()) < 0;
}

const char* HVSaveJournalPlan::Header()
{
    return "HV save journal 2\r\n";
}

std::string HVSaveJournalPlan::SetRecord(const std::string& Number)
{
    return "set\t" + Number + "\n";
}

std::string HVSaveJournalPlan::FollowsRecord(const std::string& LeadPath)
{
    return "follows\t" + LeadPath + "\n";
}

std::string HVSaveJournalPlan::LeadsRecord(const std::string& FollowerPath)
{
    return "leads\t" + FollowerPath + "\n";
}

std::string HVSaveJournalPlan::NewRecord(const std::string& OwnName, const std::string& TargetName)
{
    // The names go in unescaped, so neither may hold a tab or a line end, which would split the
    // record differently on reading.
    return "new\t" + OwnName + "\t" + TargetName + "\n";
}

std::string HVSaveJournalPlan::AsideRecord(const std::string& OwnName, const std::string& TargetName)
{
    return "aside\t" + OwnName + "\t" + TargetName + "\n";
}

const char* HVSaveJournalPlan::CommitRecord()
{
    return "commit\n";
}

const char* HVSaveJournalPlan::RollBackRecord()
{
    return "rollback\n";
}

HVSaveJournalPlan::Reading HVSaveJournalPlan::Read(const std::string& Text, const std::string& JournalName)
{
    *this = HVSaveJournalPlan();
    const std::string HeaderText = Header();
    // A text no longer than the header can hold no record. An empty file, a part of the header or
    // exactly the header counts as Unbegun; one differing byte makes it Foreign.
    if (Text.size() <= HeaderText.size())
        return HeaderText.compare(0, Text.size(), Text) == 0 ? Reading::Unbegun : Reading::Foreign;
    if (Text.compare(0, HeaderText.size(), HeaderText) != 0 or not HVIsSaveJournalName(JournalName) or
        Text.size() > HVLargestSaveJournal)
        return Reading::Foreign;
    const std::string Stem = JournalName.substr(0, 6);

    // Both sets exist only to refuse duplicates: insert(...).second is false for a name already
    // present, whatever its letter case.
    std::set<std::string, NameOrder> OwnNames;
    std::set<std::string, NameOrder> FollowerPaths;
    // A target may be neither a journal nor a file of this journal's own naming, so a record
    // cannot have one of the journal's working files replaced as if it were a user's.
    const auto IsTargetName = [&](const std::string& Name) {
        return IsPlainName(Name) and not HVIsSaveJournalName(Name) and not IsOwnName(Name, Stem);
    };
    std::size_t Records = 0;
    for (std::size_t Start = HeaderText.size();; ++Records)
    {
        const std::size_t End = Text.find('\n', Start);
        // Leaves before Records is raised, so an unfinished last line is not counted; when it is
        // the very first record, the result is Unbegun.
        if (End == std::string::npos)
            break;
        const std::vector<std::string> Fields = SplitFields(Text.substr(Start, End - Start));
        Start = End + 1;
        const std::string& Kind = Fields[0];
        const bool BeforeCommit = not Committed;
        bool Known;
        // Nothing follows a rollback.
        if (RollingBack)
            Known = false;
        else if (Records == 0)
        {
            Known = Kind == "set" and Fields.size() == 2 and Fields[1].size() == 16 and
                    std::all_of(Fields[1].begin(), Fields[1].end(), IsCapitalHexDigit);
            if (Known)
                SetNumber = Fields[1];
        }
        else if (Kind == "follows")
        {
            // Only the second record may name a lead. Once Lead is set, "leads" and "commit" are
            // refused, and so is "rollback", which needs a commit: a follower's journal can never
            // carry a decision of its own.
            Known = Records == 1 and Fields.size() == 2 and IsJournalPath(Fields[1]);
            if (Known)
                Lead = Fields[1];
        }
        else if (Kind == "leads")
        {
            Known = Lead.empty() and BeforeCommit and Fields.size() == 2 and IsJournalPath(Fields[1]) and
                    FollowerPaths.insert(Fields[1]).second;
            if (Known)
                Followers.push_back(Fields[1]);
        }
        else if (Kind == "new" or Kind == "aside")
        {
            // The insertion stands last so that it runs only when the fields are valid; the count
            // of fields has to be tested before Fields[1] and Fields[2] are used.
            Known = BeforeCommit and Fields.size() == 3 and IsOwnName(Fields[1], Stem) and IsTargetName(Fields[2]) and
                    OwnNames.insert(Fields[1]).second;
            // A target may have several new files, kept in the order recorded: "hv12AB-1.tmp" and
            // then "hv12AB-3.tmp" for one target leave the latter as last, the one to put in
            // place.
            if (Known and Kind == "new")
                Targets[Fields[2]].NewFiles.push_back(Fields[1]);
            else if (Known)
            {
                std::string& Aside = Targets[Fields[2]].Aside;
                // A second "aside" for the same target is refused, since the plan has room for
                // only one old file. The overwriting after the test does no harm, because a
                // refused record clears the plan.
                Known = Aside.empty();
                Aside = Fields[1];
            }
        }
        else if (Kind == "commit")
        {
            Known = Lead.empty() and BeforeCommit and Fields.size() == 1;
            Committed = true;
        }
        else if (Kind == "rollback")
        {
            // Valid only after a commit, and so only in a lead's journal. A save that ends before
            // its decision needs no such record, as the missing commit already says that it is to
            // be undone.
            Known = Committed and not RollingBack and Fields.size() == 1;
            RollingBack = true;
        }
        else
            Known = false;
        // Clearing everything keeps a caller from acting on the records accepted before the bad
        // one.
        if (not Known)
        {
            *this = HVSaveJournalPlan();
            return Reading::Foreign;
        }
    }
    return Records == 0 ? Reading::Unbegun : Reading::Ours;
}
