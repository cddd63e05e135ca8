// The save journal: a small file beside the files a save writes, "hvXXXX.journal", that tells before each step of
// the save what the step is: each new file made beside the file it replaces ("hvXXXX-N.tmp"), each old file moved
// aside (under a name of the same naming), the decision that the new files go in place, and the start of undoing
// them. A save cut short at any instant (the program killed, the machine stopped) leaves its journal; the next save
// into that folder reads it and finishes that save (when the decision was taken) or undoes it, so the files end as
// the old set or as the whole new one, and every file of the journal's naming is gone.
//
// A journal is input like any other file, and acts only on what it can prove its own. It names files only by their
// names in its own folder, wherever that folder is now (a copied folder's journal acts on the copy); it removes or
// moves only files of its own naming, and a file of any other name is only ever put back: a file of its own naming
// renamed onto that name. A journal that holds anything a save of this program does not write (HV_SaveJournalPlan.h
// says what that is), or that is larger than any save writes, is not this program's: it stays as it is, nothing it
// names is touched, and the save says so once (a warning through HVReportError) and goes on. A file of the
// journal's naming that no journal names is never touched either.
//
// A set of files in several folders (a link can lead a file into another folder) has a journal in each: the first
// leads, and its decision holds for all; each follower names its lead, and a follower whose lead is gone, or does
// not name it, is undone, having never been decided. A lead carried out carries out its followers first.
//
// A save holds its journals open and locked while it runs: an exclusive lock of one byte at HVLargestSaveJournal,
// beyond anything a journal holds. Another save takes up a journal only once it can take that lock itself. Under
// wine the lock is also a lock of the Unix file (fcntl), which every other wine server on the machine sees, and
// which goes with the process that held it however it ends: a save of another user's wine, or of a second prefix,
// never carries out a running save's journal. On a network folder this holds as far as the file system carries
// locks between machines: a Windows share and NFS with its lock service do; a share mounted without byte-range
// locks does not, and two machines saving into one folder at once are then not kept apart.
//
// Saves into one folder take turns (HVSaveTurn) for the steps that look for journals and rename files, within
// one wine server; the locks keep saves of other servers from each other's journals.
#pragma once

#include "lib/core/HV_FileHandle.h"

#include <memory>
#include <string>
#include <vector>

// The turn of the saves into some folders, held while the object lives: a mutex of this program's per folder,
// named after it, which every process of one wine server shares; taken in one order, so that saves over several
// folders never wait for each other in a circle. When the system will not make one, the save goes on without it.
class HVSaveTurn
{
public:
    explicit HVSaveTurn(const std::string& Folder);
    explicit HVSaveTurn(const std::vector<std::string>& Folders);
    ~HVSaveTurn();
    HVSaveTurn(const HVSaveTurn&) = delete;
    HVSaveTurn& operator=(const HVSaveTurn&) = delete;

private:
    std::vector<HANDLE> Mutexes;
};

// One journal file of a set (HV_SaveJournal.cpp).
class HVSaveJournalFile;

class HVSaveJournal
{
public:
    // Finishes or undoes what the journals of ended saves in Folder (a folder's path with its separator, as
    // FolderOf gives it; empty for the current folder) say, then starts the journal of a set there, which leads
    // the journals the set needs in other folders. Null when the system will not make the journal; GetLastError
    // then says why.
    static std::unique_ptr<HVSaveJournal> Begin(const std::string& Folder);
    // Finishes or undoes what the journals of ended saves in Folder say.
    static void Recover(const std::string& Folder);
    // The folder part of a file's path, with its separator: what Begin and Recover take.
    static std::string FolderOf(const std::string& Path);
    // The full path of the folder of the file at Path, with its separator.
    static std::string FullFolderOf(const std::string& Path);

    // Ends the journal as Close does.
    ~HVSaveJournal();
    HVSaveJournal(const HVSaveJournal&) = delete;
    HVSaveJournal& operator=(const HVSaveJournal&) = delete;

    // The folders of the set's journals so far, this one's first.
    std::vector<std::string> GetFolders() const;

    // Makes sure that the set has a journal in the folder of the file Target; false when it cannot be made
    // (GetLastError says why).
    bool Cover(const std::string& Target);
    // A free name for a new file beside Target, recorded in the journal of its folder before the caller makes the
    // file; empty when the record cannot be written (GetLastError says why).
    std::string NameNewFile(const std::string& Target);
    // The same for the old file at Target, before the caller moves it aside.
    std::string NameAside(const std::string& Target);
    // Records, and puts on the disk with every journal of the set, that every new file is complete and every old
    // file aside: from here on a save cut short is finished with the new files, not undone. False when the record
    // cannot be written, with the reason for GetLastError, or when another program has removed one of the set's
    // journals (GetRemovedJournal then names it).
    bool RecordCommit();
    // The journal that another program removed, when that refused RecordCommit; empty otherwise.
    const std::string& GetRemovedJournal() const { return RemovedJournal; }
    // Records that the set undoes its renames, once it has decided for them; a save cut short meanwhile is undone.
    void RecordRollBack();

    // Takes every step the journals still call for, as the next save would: after the decision, removes the old
    // files moved aside; without it, removes the new files; while undoing, puts the old files back first. Then
    // removes the journals, unless a step failed: those stay for the next save.
    void Close();

private:
    HVSaveJournal(std::unique_ptr<HVSaveJournalFile> aJournal, std::string aSetNumber);

    // This set's journal in Folder, made when there is none yet; null when it cannot be made.
    HVSaveJournalFile* JournalIn(const std::string& Folder);
    std::string NameBeside(const std::string& Target, bool Aside);

    std::unique_ptr<HVSaveJournalFile> Lead;
    std::vector<std::unique_ptr<HVSaveJournalFile>> Followers;
    std::string SetNumber;
    std::string RemovedJournal;
    bool Committed = false;
    bool RollingBack = false;
    bool Closed = false;
};

// Test seams, read from the environment once; nothing without them.
// WORKBENCH_CUT_SAVE_AT_STEP=N: the program ends at once, as a kill would (exit code 137, nothing unwound), when a
// save takes its N-th step of all the program's saves: each record of a journal, each file made, written, moved,
// renamed or removed, each journal removed.
// WORKBENCH_HOLD_SAVE_AT_STEP=N: at that step the program writes "save held at step N" and a line end to its
// standard error and waits until its standard input ends or gives a line, then goes on.
void HVSaveStepTaken();
