// The permissions of a file as the system keeps them, its access-control list, carried over to the new file that
// replaces it in a save: a save neither opens a file to users it was closed to nor shuts out those it was open to.
//
// A saved file is data, so the copy grants no one the right to run it as a program: a copied "full control" would
// carry that right along, and wine, which keeps permissions as a Unix mode, would set it as execute bits. An entry
// that granted nothing but that right is left out.
//
// What wine shows a program and makes of what it is given (wine 8, measured): a file's mode appears as the owner's
// rights and everyone's, nothing for its group; a list given to a file sets the group's bits as the owner's, and a
// file made with a list has the user's umask taken off. So a file only its owner could read (600) is saved as one
// its group may read as well where the umask leaves that (640 with 022); no other user gains a right. A file of
// another user shows that user's rights, which no file this program makes can hold, and a file made with them
// grants nothing to anyone: the save is refused instead (HVSaveTarget).
#pragma once

#include "lib/core/HV_FileHandle.h"

#include <string>
#include <vector>

class HVFilePermissions
{
public:
    // Those of the file at Path; unknown when the system does not tell them (no such file, or none kept).
    static HVFilePermissions Of(const std::string& Path);

    bool AreKnown() const { return Known; }
    // Creates the file at Path, which must not exist, for writing with these permissions, or with what the system
    // gives a new file there when they are unknown. The handle is not open when that fails; GetLastError says why.
    HVFileHandle CreateFileWithThem(const std::string& Path) const;
    // True when the file at Path shows these permissions, the right to run it aside.
    bool AreThoseOf(const std::string& Path) const;
    // Gives them to the file at Path; false when the system refuses.
    bool GiveTo(const std::string& Path) const;

private:
    bool Known = false;
    // The system says "no list at all": everyone may do anything.
    bool NoList = false;
    // The list does not take rules from the folder.
    bool Protected = false;
    // The list itself, without the right to run the file: an ACL as the system lays it out, which refers to nothing
    // outside its bytes.
    std::vector<unsigned char> List;
};
