/*
 * Exercises the journal that lets a save of one or more files end whole after being cut short. The
 * plan test reads journal texts in memory; the others lay out files in temporary folders, most of
 * them with hand-made journals, then start recovery directly with HVSaveJournal::Recover or
 * through an ordinary save. They compare complete folder listings, so a leftover journal or a
 * wrongly touched file fails the same check as a wrong result. The header and the set's line come
 * from HVSaveJournalPlan, which keeps the hand-made journals in step with the code under test.
 */
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_SaveJournal.h"
#include "lib/core/HV_SaveJournalPlan.h"
#include "lib/core/HV_TextOutputFile.h"
#include "tests/core/HV_IOTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string Header = HVSaveJournalPlan::Header();
// Sixteen hexadecimal digits in capitals; a case below shows that small letters make the journal
// foreign.
const std::string SetNumber = "0123456789ABCDEF";
const std::string Set = HVSaveJournalPlan::SetRecord(SetNumber);

// The warnings reported while it lives, each as its title and message.
class ReportedWarnings
{
public:
    // Setting the report function hands back the one it replaces, which the destructor puts back,
    // so tests that run later report as before.
    ReportedWarnings() { Previous = HVSetReportErrorFunction(&Record); }
    ~ReportedWarnings() { HVSetReportErrorFunction(Previous); }

    // The report function is a plain function without an object, so the list it fills is static.
    // It therefore outlives each ReportedWarnings, and a test has to clear it before counting.
    static std::vector<std::string>& Get()
    {
        static std::vector<std::string> Reports;
        return Reports;
    }

private:
    static void Record(const HVException& E, ReportErrorLevelType Level)
    {
        EXPECT_EQ(Level, rlWarning);
        Get().push_back(std::string(E.GetTitle().GetChars()) + ": " + E.GetMessage().GetChars());
    }

    HVReportErrorFunction Previous;
};

// A failed assertion returns from Write only; the calling test is marked as failed but goes on. An
// existing file is replaced.
void Write(const std::string& Path, const std::string& Bytes)
{
    HANDLE File = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(File, INVALID_HANDLE_VALUE) << Path;
    DWORD Written = 0;
    WriteFile(File, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Written, nullptr);
    // The handle is closed before the count is checked, so a failed check cannot leave the file
    // open and in the way of the recovery or of the deletion.
    CloseHandle(File);
    ASSERT_EQ(Written, Bytes.size());
}

// Every file of the folder with its bytes and whether it is read-only.
std::map<std::string, std::string> Listing(const HVTemporaryFolder& Folder)
{
    // The map orders the files by name, so two listings compare equal whatever order the folder
    // gives them in.
    std::map<std::string, std::string> Files;
    for (const std::string& Name : Folder.GetFileNames())
    {
        const std::string Path = Folder / Name.c_str();
        const bool ReadOnly = GetFileAttributesA(Path.c_str()) & FILE_ATTRIBUTE_READONLY;
        // The attribute becomes part of the value, as in "read-only: the user's read-only file".
        // One comparison of two listings thus also notices a file that lost its protection.
        Files[Name] = (ReadOnly ? "read-only: " : "") + HVTestFileContents(Path);
    }
    return Files;
}

} // namespace

// A journal is read only as a save of this program writes it: its names are of its own naming and in its own
// folder, its records known and in their order. Anything else is not this program's, and nothing of it is kept.
TEST(HVSaveJournalPlan, ReadsOnlyWhatASaveWrites)
{
    using Reading = HVSaveJournalPlan::Reading;
    // The record in which a follower gives the full path of its lead's journal. The names in new
    // and aside records, by contrast, are bare names in the journal's own folder.
    const std::string Follows = "follows\tC:\\cases\\hv00AA.journal\n";
    struct Case
    {
        const char* What;
        std::string Text;
        Reading Expected;
    };
    // Where the text breaks off decides between the first two results. Cut short before the set's
    // line is complete, a journal is Unbegun. After that line, a last record without its line end
    // is dropped and the rest is Ours, so "new\thv12" at the end does no harm. A complete line
    // that breaks a rule makes the whole journal Foreign, however good the lines before it are.
    const std::vector<Case> Cases{
        {"nothing yet", "", Reading::Unbegun},
        {"the header cut short", Header.substr(0, 7), Reading::Unbegun},
        {"the header alone", Header, Reading::Unbegun},
        {"the set's number cut short", Header + "set\t0123", Reading::Unbegun},
        {"a new file and its target", Header + Set + "new\thv1234-1.tmp\treport.yam\n", Reading::Ours},
        {"the last record cut short", Header + Set + "new\thv1234-1.tmp\treport.yam\nnew\thv12", Reading::Ours},
        {"a set decided and undone",
         Header + Set + "new\thv1234-1.tmp\tp.jpg\naside\thv1234-2.tmp\tp.jpg\ncommit\nrollback\n", Reading::Ours},
        {"a follower", Header + Set + Follows + "new\thv1234-1.tmp\tp.jpg\n", Reading::Ours},
        {"a lead", Header + Set + "leads\t\\\\server\\share\\hv0001.journal\ncommit\n", Reading::Ours},
        {"the earlier format", "HV save journal 1\r\nnew\tC:\\d\\hv1234-1.tmp\tC:\\d\\report.yam\n", Reading::Foreign},
        {"another header", "HV save journal 3\r\n" + Set, Reading::Foreign},
        {"no set's number", Header + "new\thv1234-1.tmp\treport.yam\n", Reading::Foreign},
        {"a set's number in small letters", Header + "set\t0123456789abcdef\n", Reading::Foreign},
        {"a full path as the new file", Header + Set + "new\tC:\\d\\report.yam\tC:\\d\\x\n", Reading::Foreign},
        {"a full path as the target", Header + Set + "new\thv1234-1.tmp\tC:\\d\\report.yam\n", Reading::Foreign},
        {"a target in the folder above", Header + Set + "new\thv1234-1.tmp\t..\\other\\x\n", Reading::Foreign},
        {"a target of a Unix path", Header + Set + "new\thv1234-1.tmp\t/home/user/x\n", Reading::Foreign},
        {"a target with a forward slash", Header + Set + "new\thv1234-1.tmp\tsub/x\n", Reading::Foreign},
        {"a target on a drive", Header + Set + "new\thv1234-1.tmp\tC:x\n", Reading::Foreign},
        {"a target's stream", Header + Set + "new\thv1234-1.tmp\tx:stream\n", Reading::Foreign},
        {"a user's file as the new file", Header + Set + "new\tLibrary.nam\tx\n", Reading::Foreign},
        {"a user's file aside", Header + Set + "aside\treport.yam\tx\ncommit\n", Reading::Foreign},
        {"another journal's file", Header + Set + "new\thv9999-1.tmp\tx\n", Reading::Foreign},
        {"a file numbered with a leading zero", Header + Set + "new\thv1234-01.tmp\tx\n", Reading::Foreign},
        {"a file numbered beyond the count", Header + Set + "new\thv1234-4294967296.tmp\tx\n", Reading::Foreign},
        {"a journal as the target", Header + Set + "new\thv1234-1.tmp\thv5678.journal\n", Reading::Foreign},
        {"its own file as the target", Header + Set + "new\thv1234-1.tmp\thv1234-2.tmp\n", Reading::Foreign},
        {"a device as the target", Header + Set + "new\thv1234-1.tmp\tnul.txt\n", Reading::Foreign},
        {"a target ending in a dot", Header + Set + "new\thv1234-1.tmp\treport.\n", Reading::Foreign},
        {"a line ended by CR LF", Header + Set + "new\thv1234-1.tmp\treport.yam\r\n", Reading::Foreign},
        {"a NUL in a name", Header + Set + std::string("new\thv1234-1.tmp\treport\0.yam\n", 31), Reading::Foreign},
        {"a field too many", Header + Set + "new\thv1234-1.tmp\treport.yam\tmore\n", Reading::Foreign},
        {"an unknown record", Header + Set + "remove\treport.yam\n", Reading::Foreign},
        {"an empty line", Header + Set + "\n", Reading::Foreign},
        {"a file named twice", Header + Set + "new\thv1234-1.tmp\ta\nnew\thv1234-1.tmp\tb\n", Reading::Foreign},
        {"two old files for one target", Header + Set + "aside\thv1234-1.tmp\ta\naside\thv1234-2.tmp\ta\n",
         Reading::Foreign},
        {"a file after the decision", Header + Set + "commit\nnew\thv1234-1.tmp\ta\n", Reading::Foreign},
        {"a rollback before the decision", Header + Set + "rollback\n", Reading::Foreign},
        {"a record after the rollback", Header + Set + "commit\nrollback\ncommit\n", Reading::Foreign},
        {"a follower that decides", Header + Set + Follows + "commit\n", Reading::Foreign},
        {"a lead of a relative path", Header + Set + "leads\tother\\hv0001.journal\n", Reading::Foreign},
        {"a lead of a file not a journal", Header + Set + "leads\tC:\\d\\report.yam\n", Reading::Foreign},
        {"a follower named twice", Header + Set + "leads\tC:\\d\\hv0001.journal\nleads\tC:\\D\\HV0001.journal\n",
         Reading::Foreign},
        {"a lead that follows", Header + Set + Follows + "leads\tC:\\d\\hv0001.journal\n", Reading::Foreign},
        {"larger than any save writes", Header + Set + std::string(HVLargestSaveJournal, 'x') + "\n",
         Reading::Foreign},
    };
    for (const Case& Each : Cases)
    {
        HVSaveJournalPlan Plan;
        // The journal's name is passed along because it fixes which files the journal may claim:
        // hv1234.journal may name hv1234-1.tmp but not hv9999-1.tmp.
        EXPECT_EQ(Plan.Read(Each.Text, "hv1234.journal"), Each.Expected) << Each.What;
        // Many of the foreign texts begin with valid records. The plan has to be empty all the
        // same, or a caller could carry out the part read before the fault was found.
        if (Each.Expected != Reading::Ours)
        {
            EXPECT_TRUE(Plan.Targets.empty() and Plan.Followers.empty() and Plan.Lead.empty()) << Each.What;
        }
    }

    HVSaveJournalPlan Plan;
    // P.jpg, p.JPG and p.jpg have to fall together under one target. Kept apart, the old file set
    // aside under one spelling would not be connected with the new files of the others.
    ASSERT_EQ(Plan.Read(Header + Set + "new\thv1234-1.tmp\tP.jpg\nnew\thv1234-3.tmp\tp.JPG\naside\thv1234-2.tmp\tp.jpg\n"
                                       "commit\n",
                        "hv1234.journal"),
              Reading::Ours);
    ASSERT_EQ(Plan.Targets.size(), 1u) << "one file, whatever the letter case of its name";
    EXPECT_EQ(Plan.Targets.begin()->second.NewFiles, (std::vector<std::string>{"hv1234-1.tmp", "hv1234-3.tmp"}));
    EXPECT_EQ(Plan.Targets.begin()->second.Aside, "hv1234-2.tmp");
    EXPECT_TRUE(Plan.Committed);
    EXPECT_FALSE(Plan.RollingBack);
    EXPECT_EQ(Plan.SetNumber, SetNumber);
    // The same kind of text is Ours under the name hv1234.journal, so only the name passed in
    // makes the difference. The plan is the one filled above, which shows that it can be read into
    // again.
    EXPECT_EQ(Plan.Read(Header + Set + "new\thv1234-1.tmp\tx\n", "hv5678.journal"), Reading::Foreign)
        << "the files of another journal's naming";
}

// A journal that is not this program's stays as it is, and no file it names, in its folder or anywhere else, is
// touched, whatever it says; the save into its folder goes on, and says once that it left the journal.
TEST(HVSaveJournal, AJournalNotOfThisProgramIsLeftAndNothingItNamesIsTouched)
{
    HVTemporaryFolder Folder("journal_foreign");
    HVTemporaryFolder Other("journal_foreign_other");
    const std::string Here = Folder / "";
    const std::string There = Other / "";
    // The names a hand-made journal may give: a full path here and in another folder, the way up and over, a Unix
    // path, a name relative to the working folder.
    const std::string Up = "..\\" + There.substr(HVSaveJournal::FolderOf(There.substr(0, There.size() - 1)).size());
    struct Hostile
    {
        const char* What;
        std::string Records;
    };
    // The header of the earlier format, whose records held full paths. The cases below that start
    // with it have to be refused for the header alone, whatever files they name.
    const std::string V1 = "HV save journal 1\r\n";
    const std::vector<Hostile> Journals{
        {"a new file by full path", V1 + "new\t" + Here + "report.yam\t" + Here + "x\n"},
        {"a new file in another folder", V1 + "new\t" + There + "theirs.txt\t" + There + "x\n"},
        {"a new file the way up", V1 + "new\t" + Up + "theirs.txt\t" + Here + "x\n"},
        {"a new file of a Unix path", V1 + "new\t/tmp/theirs.txt\t" + Here + "x\n"},
        {"a relative name", V1 + "new\tLibrary.nam\tx\n"},
        {"a read-only file", V1 + "new\t" + Here + "read-only.txt\t" + Here + "x\n"},
        {"a line ended by CR LF", V1 + "new\t" + Here + "report.yam\t" + Here + "x\r\n"},
        {"removals decided", V1 + "remove\t" + Here + "report.yam\nremove\t" + There + "theirs.txt\ncommit\n"},
        {"a file aside decided", V1 + "aside\t" + Here + "report.yam\t" + Here + "y\ncommit\n"},
        {"a file moved over another", V1 + "new\t" + Here + "report.yam\t" + Here + "Library.nam\ncommit\n"},
        {"a file put back", V1 + "aside\t" + Here + "report.yam\t" + Here + "Library.nam\ncommit\nrollback\n"},
        {"this format with a user's file", Header + Set + "new\treport.yam\tx\n"},
        {"this format's names elsewhere", Header + Set + "new\thv1234-1.tmp\t" + There + "theirs.txt\ncommit\n"},
        {"this format with the way up", Header + Set + "aside\thv1234-1.tmp\t" + Up + "theirs.txt\ncommit\n"},
        {"this format with an unknown record", Header + Set + "new\thv1234-1.tmp\treport.yam\ncommit\nremove\tx\n"},
        {"larger than any save writes",
         Header + Set + "new\thv1234-1.tmp\treport.yam\n" + std::string(HVLargestSaveJournal, 'x') + "\n"},
    };
    // Lays out every file that the journals try to reach, so that each of them has something to
    // lose. It runs anew for each case, because the end of the loop empties Folder.
    const auto UserFiles = [&](const std::string& Stem) {
        Write(Folder / "report.yam", "the user's report");
        Write(Folder / "Library.nam", "the user's case");
        Write(Folder / "read-only.txt", "the user's read-only file");
        SetFileAttributesA((Folder / "read-only.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        Write(Folder / "x", "the user's x");
        // This name is one that the journal could rightly claim. It has to survive too, since a
        // foreign journal gives no proof that a save made the file.
        Write(Folder / (Stem + "-1.tmp").c_str(), "a file of the journal's naming, not made by a save");
        Write(Other / "theirs.txt", "another folder's file");
    };
    char WorkingFolder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, WorkingFolder);
    // With Folder as the working folder, the relative name Library.nam in a journal would lead
    // straight to the user's file if it were opened as it stands.
    SetCurrentDirectoryA(Here.c_str());
    // A journal is said to be left once for each of its names: each case's journal has a name of its own.
    int Case = 0;
    for (const Hostile& Each : Journals)
    {
        SCOPED_TRACE(Each.What);
        char Stem[8];
        // The sixteen cases get hv1000 to hv100F: six characters and the terminating zero, which
        // fit into the eight of Stem.
        std::snprintf(Stem, sizeof Stem, "hv%04X", 0x1000 + Case++);
        UserFiles(Stem);
        std::string Records = Each.Records;
        // Gives the records the stem of this case's journal, so that they are not refused merely
        // for naming another journal's files. The stem is as long as hv1234 and never equal to it,
        // so searching again from the same place moves on and ends.
        for (size_t At = Records.find("hv1234"); At != std::string::npos; At = Records.find("hv1234", At))
            Records.replace(At, 6, Stem);
        const std::string JournalName = std::string(Stem) + ".journal";
        Write(Folder / JournalName.c_str(), Records);
        // Taken after the journal is written, so the comparisons below also require the journal
        // itself to stay, byte for byte.
        const auto Before = Listing(Folder);
        const auto TheirsBefore = Listing(Other);
        ReportedWarnings Warnings;
        // The list still holds the warning of the previous case.
        Warnings.Get().clear();
        // The second save meets the same journal again: it has to leave everything alone once
        // more, but without a second warning. Deleting saved.txt in between gives both saves the
        // same start.
        for (int Save = 1; Save <= 2; ++Save)
        {
            HVWriteFileContents("saved", (Folder / "saved.txt").c_str());
            auto Expected = Before;
            Expected["saved.txt"] = "saved";
            EXPECT_EQ(Listing(Folder), Expected);
            EXPECT_EQ(Listing(Other), TheirsBefore);
            DeleteFileA((Folder / "saved.txt").c_str());
        }
        ASSERT_EQ(Warnings.Get().size(), 1u) << "said once for both saves";
        EXPECT_NE(Warnings.Get().front().find(JournalName), std::string::npos) << Warnings.Get().front();
        // rfind with position 0 can only find the text at the very beginning, so this checks how
        // the message starts.
        EXPECT_EQ(Warnings.Get().front().rfind("Save journal left as it is: The folder ", 0), 0u);
        for (const std::string& Name : Folder.GetFileNames())
        {
            // Windows refuses to delete a read-only file, and read-only.txt would otherwise stay
            // for the next case.
            SetFileAttributesA((Folder / Name.c_str()).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA((Folder / Name.c_str()).c_str());
        }
    }
    // Windows does not remove a folder that is the working folder of a process, so it is left
    // before Folder goes out of scope.
    SetCurrentDirectoryA(WorkingFolder);
}

namespace {

// A folder as a save of the page set a, b (new) over a, c (old) leaves it at each point where it can be cut short:
// its journal holds Records, and the files are there as those records say.
struct CutSet
{
    const char* What;
    // Only the records after the header and the set's line, which the test puts in front.
    std::string Records;
    // The files beside the journal, by name.
    std::map<std::string, std::string> Files;
    // Whether recovery has to end with the new set. That is so exactly when the records hold a
    // commit that no rollback follows.
    bool EndsNew;
};

std::vector<CutSet> CutSets()
{
    const std::string New = "new\thv00C5-1.tmp\ta\nnew\thv00C5-2.tmp\tb\n";
    const std::string Aside = "aside\thv00C5-3.tmp\ta\naside\thv00C5-4.tmp\tc\n";
    // Nothing has been moved yet: the old files have their own names and the new ones wait under
    // the journal's.
    const std::map<std::string, std::string> Written{
        {"a", "old a"}, {"c", "old c"}, {"hv00C5-1.tmp", "new a"}, {"hv00C5-2.tmp", "new b"}};
    // Used both with and without the commit record. The files are the same in both cases, so the
    // record alone decides whether the new or the old set comes out.
    const std::map<std::string, std::string> MovedAside{
        {"hv00C5-1.tmp", "new a"}, {"hv00C5-2.tmp", "new b"}, {"hv00C5-3.tmp", "old a"}, {"hv00C5-4.tmp", "old c"}};
    // One move after the decision: hv00C5-1.tmp has become a, while b is still waiting as
    // hv00C5-2.tmp. Finishing has to accept that the first file is already in place. Undoing has
    // to replace the new a by hv00C5-3.tmp, bring back c from hv00C5-4.tmp and drop the file meant
    // for b.
    std::map<std::string, std::string> HalfInPlace{
        {"a", "new a"}, {"hv00C5-2.tmp", "new b"}, {"hv00C5-3.tmp", "old a"}, {"hv00C5-4.tmp", "old c"}};
    return {
        {"the new files written", New, Written, false},
        {"the old files half aside", New + "aside\thv00C5-3.tmp\ta\n",
         {{"c", "old c"}, {"hv00C5-1.tmp", "new a"}, {"hv00C5-2.tmp", "new b"}, {"hv00C5-3.tmp", "old a"}}, false},
        {"the old files aside", New + Aside, MovedAside, false},
        {"decided", New + Aside + "commit\n", MovedAside, true},
        {"half in place", New + Aside + "commit\n", HalfInPlace, true},
        {"undoing half in place", New + Aside + "commit\nrollback\n", HalfInPlace, false},
    };
}

// Neither result holds a journal or an hv00C5 file, so comparing with them also checks that
// recovery tidies up. The new set has no c, which was moved aside without a successor.
const std::map<std::string, std::string> OldSet{{"a", "old a"}, {"c", "old c"}};
const std::map<std::string, std::string> NewSet{{"a", "new a"}, {"b", "new b"}};

} // namespace

// A save cut short is finished or undone by the next save into its folder, and a copy of its folder made meanwhile
// is carried out on the copy: the original stays as it was, for a save into it to carry out.
TEST(HVSaveJournal, ASaveCutShortEndsWholeAndACopiedFoldersJournalActsOnTheCopy)
{
    for (const CutSet& Cut : CutSets())
    {
        SCOPED_TRACE(Cut.What);
        HVTemporaryFolder Folder("journal_cut");
        HVTemporaryFolder Copy("journal_cut_copy");
        // Both folders get the same bytes, as copying a folder would give. The records hold bare
        // names, so each journal can only mean the files beside it.
        for (const HVTemporaryFolder* Each : {&Folder, &Copy})
        {
            for (const auto& [Name, Bytes] : Cut.Files)
                Write(*Each / Name.c_str(), Bytes);
            Write(*Each / "hv00C5.journal", Header + Set + Cut.Records);
        }
        const auto Original = Listing(Folder);
        // The copy is recovered first, while the original still waits. If the journal led back to
        // the folder it was made in, the original would change here.
        HVSaveJournal::Recover(Copy / "");
        EXPECT_EQ(Listing(Copy), Cut.EndsNew ? NewSet : OldSet);
        EXPECT_EQ(Listing(Folder), Original) << "the copy's journal acted on the original";
        // An ordinary save of an unrelated file is enough to settle the original's journal,
        // without an explicit call of Recover.
        HVWriteFileContents("other", (Folder / "other.txt").c_str());
        auto Expected = Cut.EndsNew ? NewSet : OldSet;
        Expected["other.txt"] = "other";
        EXPECT_EQ(Listing(Folder), Expected);
    }
}

// A set whose files are in two folders has a journal in each, and the lead's decision holds for both: a follower
// whose lead decided is finished, one whose lead is gone or names another follower (its copy's) is undone, and a
// lead carried out carries out the followers that name it.
TEST(HVSaveJournal, ASetInTwoFoldersEndsWholeInBoth)
{
    {
        // First an undisturbed save into two folders. The exact listings show that both journals
        // and all working files are gone after Commit.
        HVTemporaryFolder Pages("journal_two_pages");
        HVTemporaryFolder Pictures("journal_two_pictures");
        Write(Pages / "page.txt", "old page");
        Write(Pictures / "picture.txt", "old picture");
        HVFileSetWriter Set;
        Set.Write("new page", HVFileName((Pages / "page.txt").c_str()));
        Set.Write("new picture", HVFileName((Pictures / "picture.txt").c_str()));
        Set.Commit();
        EXPECT_EQ(Listing(Pages), (std::map<std::string, std::string>{{"page.txt", "new page"}}));
        EXPECT_EQ(Listing(Pictures), (std::map<std::string, std::string>{{"picture.txt", "new picture"}}));
    }

    // The states in which a follower can find its lead. Only Decided lets the follower finish; in
    // the other three it goes back to the old file.
    enum class LeadIs
    {
        Decided,
        Undecided,
        Gone,
        NamingAnother
    };
    struct Case
    {
        const char* What;
        LeadIs Lead;
        // Which of the two folders is passed to Recover. With the lead's folder, the follower has
        // to be reached through the path in the lead's record.
        bool RecoverLeadFolder;
        bool EndsNew;
    };
    const std::vector<Case> Cases{
        {"follower alone, lead decided", LeadIs::Decided, false, true},
        {"follower alone, lead undecided", LeadIs::Undecided, false, false},
        {"follower alone, lead gone", LeadIs::Gone, false, false},
        {"follower alone, lead naming another", LeadIs::NamingAnother, false, false},
        {"lead and follower, decided", LeadIs::Decided, true, true},
        {"lead and follower, undecided", LeadIs::Undecided, true, false},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(Each.What);
        HVTemporaryFolder LeadFolder("journal_lead");
        HVTemporaryFolder FollowerFolder("journal_follower");
        const std::string LeadPath = LeadFolder / "hv0A01.journal";
        const std::string FollowerPath = FollowerFolder / "hv0B02.journal";
        // For NamingAnother the lead names hv0C03.journal, which does not exist, while the
        // follower still names this lead. The link has to hold in both directions, or a copied
        // follower would act on a decision made for the original.
        const std::string Named = Each.Lead == LeadIs::NamingAnother ? LeadFolder / "hv0C03.journal" : FollowerPath;
        if (Each.Lead != LeadIs::Gone)
            Write(LeadPath, Header + Set + HVSaveJournalPlan::LeadsRecord(Named) +
                                (Each.Lead == LeadIs::Undecided ? "" : HVSaveJournalPlan::CommitRecord()));
        // The follower has no commit of its own, since the decision is the lead's. Its folder has
        // no q at first, only the new and the old one under the journal's names, so the q found
        // afterwards shows which way it went.
        Write(FollowerPath, Header + Set + HVSaveJournalPlan::FollowsRecord(LeadPath) +
                                "new\thv0B02-1.tmp\tq\naside\thv0B02-2.tmp\tq\n");
        Write(FollowerFolder / "hv0B02-1.tmp", "new q");
        Write(FollowerFolder / "hv0B02-2.tmp", "old q");
        HVSaveJournal::Recover((Each.RecoverLeadFolder ? LeadFolder : FollowerFolder) / "");
        EXPECT_EQ(Listing(FollowerFolder),
                  (std::map<std::string, std::string>{{"q", Each.EndsNew ? "new q" : "old q"}}));
        // Recovering the follower's folder only consults the lead's journal and must not remove
        // it, as other followers may still need the decision. It goes when its own folder is
        // recovered.
        const bool LeadStays = Each.Lead != LeadIs::Gone and not Each.RecoverLeadFolder;
        EXPECT_EQ(LeadFolder.GetFileNames(),
                  LeadStays ? std::vector<std::string>{"hv0A01.journal"} : std::vector<std::string>{});
    }
}

// A journal held by its save, which a save of any program takes only once it can lock it, is left alone; an empty
// journal, cut short as it was begun, goes.
TEST(HVSaveJournal, AJournalHeldByARunningSaveIsLeftAndAnUnbegunOneGoes)
{
    HVTemporaryFolder Folder("journal_held");
    Write(Folder / "hv0001.journal", "");
    Write(Folder / "hv0002.journal", Header.substr(0, 5));
    Write(Folder / "hv0003.journal", Header + Set + "new\thv0003-1.tmp\ta\n");
    Write(Folder / "hv0003-1.tmp", "new a of a running save");
    // Opened with all sharing allowed, so that recovery can open the journal as well and it is the
    // lock, not a sharing violation, that keeps it away.
    HANDLE Held = CreateFileA((Folder / "hv0003.journal").c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(Held, INVALID_HANDLE_VALUE);
    OVERLAPPED Place = {};
    // The locked byte lies at the offset of the largest size a journal may have, behind the
    // contents. Windows allows locks beyond the end of a file, and the bytes before it can still
    // be read through other handles.
    Place.Offset = static_cast<DWORD>(HVLargestSaveJournal);
    // Fails at once instead of waiting, so a lock held elsewhere cannot hang the test.
    ASSERT_TRUE(LockFileEx(Held, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &Place));
    HVSaveJournal::Recover(Folder / "");
    // The empty journal and the one with five bytes of its header are gone, while the held one
    // keeps its new file.
    EXPECT_EQ(Folder.GetFileNames(), (std::vector<std::string>{"hv0003-1.tmp", "hv0003.journal"}));
    // Closing the handle gives up the lock, as the end of the saving process would.
    CloseHandle(Held);
    // Now the journal counts as cut short. It has a new file but no commit, so the set is undone:
    // hv0003-1.tmp is deleted, no a appears, and the journal goes last or with it, leaving the
    // folder empty.
    HVSaveJournal::Recover(Folder / "");
    EXPECT_EQ(Folder.GetFileNames(), std::vector<std::string>{});
}
