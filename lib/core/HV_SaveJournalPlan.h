// The text of a save journal (HV_SaveJournal.h) and what it says, read back strictly: the names of a journal and of
// its files, the records a save appends, and the reading of a journal found on the disk into the steps it calls for.
//
// A journal names files only by their names in its own folder, never by a path: the files the save makes there,
// of the journal's own naming ("hvXXXX-N.tmp" beside "hvXXXX.journal"), and the files they replace. The one
// exception is the tie between the journals of a set that spans folders, which name each other by full path:
// the lead, whose "commit" decides for the whole set, lists its followers, and each follower names its lead; both
// carry the set's number. Reading accepts only what a save of this program writes, in the order it writes it; a
// journal with anything else in it is not this program's, and nothing it names is touched.
//
// The records, each a line ending in LF after the header line:
//   set     NUMBER               the set's number, 16 hexadecimal digits; always the first record
//   follows LEAD                 a follower: the full path of its lead; always the second record
//   leads   FOLLOWER             a lead: the full path of a follower, before the follower has files
//   new     OWN-NAME  TARGET     a new file is made under OWN-NAME, to be put in place at TARGET
//   aside   OWN-NAME  TARGET     the old file at TARGET is moved aside to OWN-NAME
//   commit                       (a lead) every new file is complete and the old ones aside: the renames begin
//   rollback                     (a lead, after commit) the set undoes its renames
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Reading stops short of a journal larger than this, which no save of this program writes: a page set of a hundred
// thousand pages takes half of it. A save whose journal would grow beyond it is refused.
constexpr std::size_t HVLargestSaveJournal = 16u << 20;

// "hvXXXX.journal", XXXX four capital hexadecimal digits: the stem of the journal's own names is "hvXXXX".
bool HVIsSaveJournalName(const std::string& Name);
// The file numbered Number of the journal of that stem: "hvXXXX-N.tmp".
std::string HVSaveJournalOwnName(const std::string& Stem, unsigned Number);

struct HVSaveJournalPlan
{
    // Names of files in one folder compared as the system compares them, whatever the letter case.
    struct NameOrder
    {
        bool operator()(const std::string& Left, const std::string& Right) const;
    };
    struct Target
    {
        // The new files made for it, each of the journal's own naming; the last is the one to put in place.
        std::vector<std::string> NewFiles;
        // Where the old file went, of the journal's own naming; empty when there was none.
        std::string Aside;
    };

    std::string SetNumber;
    // A follower's lead, by full path.
    std::string Lead;
    // A lead's followers, by full path.
    std::vector<std::string> Followers;
    // By the target's name in the journal's folder.
    std::map<std::string, Target, NameOrder> Targets;
    bool Committed = false;
    bool RollingBack = false;

    enum class Reading
    {
        // The journal of a save of this program, read whole.
        Ours,
        // Nothing but the start of the header, or not even that: a journal cut short as it was begun.
        Unbegun,
        // Anything else: not this program's.
        Foreign
    };
    // Reads the text of the journal named JournalName (its name in its folder), keeping what it says when it is a
    // journal of this program's. A last record without its line end, cut short as it was written, was never acted
    // on and is left out.
    Reading Read(const std::string& Text, const std::string& JournalName);

    // The header and the records, as a save appends them.
    static const char* Header();
    static std::string SetRecord(const std::string& Number);
    static std::string FollowsRecord(const std::string& LeadPath);
    static std::string LeadsRecord(const std::string& FollowerPath);
    static std::string NewRecord(const std::string& OwnName, const std::string& TargetName);
    static std::string AsideRecord(const std::string& OwnName, const std::string& TargetName);
    static const char* CommitRecord();
    static const char* RollBackRecord();
};
