// Text written to files: a text formatter over a newly created file, and writing whole texts to files at once, one
// file or a set of files that replace their old ones together.
#pragma once

#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HVException;
class HVFileName;
class HVSaveJournal;
class HVSaveTarget;
class HVString;

// A text formatter whose sink is a file sink: the file is created, or truncated when it exists, at construction
// (Options as for the file sink). The file is closed when the formatter and every copy of its sink are gone.
class HVTextOutputFileStream : public HVTextStreamFormatter
{
public:
    explicit HVTextOutputFileStream(const HVFileName& Name, int Options = 0);
    explicit HVTextOutputFileStream(const HVString& NameText, int Options = 0);
};

// Writes the bytes of Text, unchanged, as the whole contents of the file. The text goes to a new file beside the
// old one, which is replaced only once the new one is complete, so a failed write never costs the old contents.
// What the user set on the file is kept (HVSaveTarget): a link leads to the file written, the new file takes the
// old one's permissions, and a read-only file, a folder or a file with other names is refused.
// Throws HVException "Could not open file" (saying why when it is one of those, or a disk without room for another
// file), "Error writing to file" (an HVDiskFullException that says so when the disk is full) or "Could not replace
// file", naming the file as the caller gave it; the new file is removed. A name that stands for a device is refused
// before anything is written (HV_DeviceNames.h).
void HVWriteFileContents(const HVString& Text, const HVFileName& Name);
void HVWriteFileContents(const HVString& Text, const HVString& NameText);
// The same, writing the new file through the sink that CreateSink opens on it (the plain file sink when it is
// empty); a writer's tests pass one that fails part-way or plays a full disk.
using HVFileSinkFactory = std::function<HVStreamSink(const HVFileName& NewFile)>;
void HVWriteFileContents(const HVString& Text, const HVFileName& Name, const HVFileSinkFactory& CreateSink);

// Files saved as one, such as the page images of a document or a web page with its pictures: each is written to a
// new file beside the one it replaces as it comes, and Commit puts every new file in place once the last is
// complete, and removes the files the set gives up. Until then the old files stay as they were; a set given up
// before Commit removes its new files, and a Commit that fails on any file puts every old file back: the files end
// as the old set or as the whole new one. A set cut short by the end of the program (a kill, a stopped machine) is
// finished or undone by the next set written into its folder, as its journal says (HVSaveJournal), which leaves no
// file of its own there. Write, Remove and Commit throw as HVWriteFileContents does, naming the file as the caller
// gave it.
class HVFileSetWriter
{
public:
    explicit HVFileSetWriter(HVFileSinkFactory aCreateSink = HVFileSinkFactory());
    ~HVFileSetWriter();
    HVFileSetWriter(const HVFileSetWriter&) = delete;
    HVFileSetWriter& operator=(const HVFileSetWriter&) = delete;

    // Writes the bytes of Text, unchanged, as the whole contents of the new file for Name; a file written twice
    // gets the later text. A write that fails leaves the set without that file.
    void Write(const HVString& Text, const HVFileName& Name);
    // Removes the file of that name (a link itself, not what it names) at Commit, unless the set writes it; nothing
    // when there is none. A read-only file or a folder is refused at once.
    void Remove(const HVFileName& Name);
    // Puts the new files in place and removes the files given up: one file by one rename over the old one; several
    // by moving every old file aside, putting the new files in place and then deleting the old ones, and when a
    // step fails, by putting the old files back before it throws.
    void Commit();

private:
    struct Member;

    // The file Name, as Look sees it, once what saves cut short left in its folder and in the folder a link leads
    // it to is finished or undone.
    HVSaveTarget LookAt(const HVFileName& Name, HVSaveTarget (*Look)(const HVFileName&));
    // Finishes or undoes what saves cut short left in Folder, the first time the set comes there; false when it
    // has been there before.
    bool EnterFolder(const std::string& Folder);
    // The set's journal, unless it has one, in the folder of Target; refuses Target's new file when it cannot.
    void BeginJournalBeside(const HVSaveTarget& Target);
    // Closes the journal once the set is in place: a set written after starts afresh.
    void EndJournal();
    // Throws why the journal refused to record the decision for the new files.
    [[noreturn]] void ThrowCommitRefused() const;
    // Puts back what a failed Commit had moved, and says in Failure what could not be.
    void RollBack(HVException& Failure);
    Member* Find(const std::string& Path);

    HVFileSinkFactory CreateSink;
    std::vector<Member> Members;
    std::unique_ptr<HVSaveJournal> Journal;
    std::vector<std::string> Folders;
};

// What a set does to one of its files.
enum class HVFileSetChange
{
    Write,
    Remove
};
// Asked about every file a set will write or remove, before the set writes any: it throws to refuse the whole set,
// as a tool refuses an output that is one of its inputs. An empty check takes every file.
using HVFileSetCheck = std::function<void(const HVFileName& File, HVFileSetChange Change)>;
