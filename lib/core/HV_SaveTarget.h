// The file that a save replaces, or that a set of saved files removes, as its name leads to it, and the steps of
// replacing it: a new file made beside it, the old file moved aside (when it is saved with others), the new file
// put in place, and the old one put back when the save is given up.
//
// What the user set on the file holds: a link is followed to the file it names, which is the one written (and made,
// when the link leads to no file yet), so the link stays a link; a read-only file and a folder are refused, and so is a file with other names (hard links),
// which would keep the old contents under those names while this one got the new; the new file takes the old
// one's permissions (HVFilePermissions), and a file whose permissions no new file can take is refused.
//
// The refusals are thrown before anything is written: HVException "Could not open file" whose message names the
// file as the caller gave it and then says why; so are an empty name, a name longer than a file's may be, a path
// longer than the system's calls take, a link in a loop of links, and a folder that does not exist or in which the
// user may not make files.
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FilePermissions.h"

#include <functional>
#include <string>

// The name for a file a save makes beside the file at the path given (HVSaveJournal names them); empty when there
// is none, with the reason for GetLastError.
using HVNameBeside = std::function<std::string(const std::string& Path)>;

class HVSaveTarget
{
public:
    // The file a save writes: replaced when it exists, made when it does not.
    static HVSaveTarget ToReplace(const HVFileName& Name);
    // A file a set removes: the name itself goes (a link, not what it names). Refused as ToReplace refuses a
    // read-only file or a folder.
    static HVSaveTarget ToRemove(const HVFileName& Name);

    // As the caller gave it, for messages.
    const HVFileName& GetName() const { return Name; }
    // The file itself.
    const std::string& GetPath() const { return Path; }
    bool Exists() const { return Existing; }

    // Makes an empty file beside the target under a name from NextName, with the old file's permissions, and
    // returns its path. Throws "Could not open file", as HVDiskFullException when the disk has no room for another
    // file, or refuses the save when the new file cannot take the old one's permissions; nothing is left behind then.
    std::string CreateNewFile(const HVNameBeside& NextName) const;
    // Refuses the save as CreateNewFile does when the system will not make a file beside the target for Error.
    [[noreturn]] void RefuseNewFile(unsigned long Error) const;
    // Moves the old file to a name from NextName beside it, for a set given up to put back, and returns that name;
    // empty when the file is gone. Throws "Could not replace file".
    std::string MoveAside(const HVNameBeside& NextName) const;
    // Puts the new file at the target's path by one rename: over the old file when it is still there (OverOld),
    // else where there must be no file now. Throws "Could not replace file".
    void PutInPlace(const std::string& NewPath, bool OverOld) const;
    // Removes the old file. Throws "Could not remove file".
    void Remove() const;
    // Puts the old file moved aside back in place, replacing the new file if it is there; false when the system
    // refuses.
    bool PutBack(const std::string& Aside) const;
    // Deletes a new file of a save, whatever the system made of the permissions it was given (a file that no one
    // may write shows as read-only, which the system will not delete as it is).
    static void DeleteNewFile(const std::string& NewPath);

private:
    explicit HVSaveTarget(const HVFileName& aName);

    HVFileName Name;
    std::string Path;
    bool Existing = false;
    HVFilePermissions Permissions;
};
