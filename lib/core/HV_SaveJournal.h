// The save journal: a small file beside the files a save writes, "hvXXXX.journal", that tells before each step of
// the save what the step is: each new file made beside the file it replaces ("hvXXXX-N.tmp"), each old file moved
// aside, each file the save removes, the start of the renames that put the new files in place, and the start of
// undoing them. A save cut short at any instant (the program killed, the machine stopped) leaves its journal; the
// next save into that folder reads it and finishes that save (when the renames had begun) or undoes it, so the files
// end as the old set or as the whole new one, and every file the journal names beside them is gone. A file of that
// naming that no journal names is never touched: the journal is what proves a file to be this program's own.
//
// A journal is held open by its save while the save runs, which keeps the saves of other programs away from it;
// they take it up only once its program has ended. Saves into one folder take turns (HVSaveTurn) for the steps that
// look for journals and rename files.
#pragma once

#include "lib/core/HV_FileHandle.h"

#include <memory>
#include <string>

// The turn of the saves into a folder, held while the object lives: a mutex of this program's, named after the
// folder, which every process shares. When the system will not make one, the save goes on without it.
class HVSaveTurn
{
public:
    explicit HVSaveTurn(const std::string& Folder);
    ~HVSaveTurn();
    HVSaveTurn(const HVSaveTurn&) = delete;
    HVSaveTurn& operator=(const HVSaveTurn&) = delete;

private:
    HANDLE Mutex;
};

class HVSaveJournal
{
public:
    // Finishes or undoes what the journals of ended saves in Folder (as a file name's folder part: empty for the
    // current folder, else ending in a separator) say, then starts a journal there. Null when the system will not
    // make the journal; GetLastError then says why.
    static std::unique_ptr<HVSaveJournal> Begin(const std::string& Folder);
    // Finishes or undoes what the journals of ended saves in Folder say.
    static void Recover(const std::string& Folder);
    // The folder part of a file's path, with its separator: what Begin and Recover take.
    static std::string FolderOf(const std::string& Path);

    // Ends the journal as Close does.
    ~HVSaveJournal();
    HVSaveJournal(const HVSaveJournal&) = delete;
    HVSaveJournal& operator=(const HVSaveJournal&) = delete;

    const std::string& GetFolder() const { return Folder; }

    // A free name for a new file beside Target, recorded before the caller makes the file; empty when the record
    // cannot be written (GetLastError says why).
    std::string NameNewFile(const std::string& Target);
    // The same for the old file at Target, before the caller moves it aside.
    std::string NameAside(const std::string& Target);
    // Records that the save removes the file at Target; false when the record cannot be written.
    bool RecordRemove(const std::string& Target);
    // Records, and puts on the disk, that every new file is complete and the renames begin: from here on a save cut
    // short is finished, not undone. False when the record cannot be written.
    bool RecordCommit();
    // Records that the save undoes its renames; a save cut short meanwhile is undone.
    void RecordRollBack();

    // Takes every step the journal still calls for, as the next save would: after the renames, removes the old
    // files moved aside and the files removed; without them, removes the new files; while undoing, puts the old
    // files back first. Then removes the journal, unless a step failed: the journal stays for the next save.
    void Close();

private:
    HVSaveJournal(std::string aFolder, std::string aPath, HVFileHandle aFile);

    bool Append(const std::string& Record);
    std::string NameBeside(const std::string& Target, const char* Kind);

    std::string Folder;
    std::string Path;
    HVFileHandle File;
    // What it holds so far.
    std::string Recorded;
    // "hvXXXX", shared by the names of its files.
    std::string Stem;
    unsigned NextNumber = 1;
    bool Closed = false;
};

// A test seam: with WORKBENCH_CUT_SAVE_AT_STEP=N in the environment, the program ends at once, as a kill would
// (exit code 137, nothing unwound), when a save takes its N-th step of all the program's saves: each record of a
// journal, each file made, written, moved, renamed or removed, each journal removed. Nothing without it.
void HVSaveStepTaken();
