// A registry file: a whole registry tree stored in a file of its own (the application's configuration file), and
// read back keeping every setting that survived a damage.
//
// The file holds the root folder in the registry's stored form (HV_Registry.h), exactly as any reader of that form
// reads it, followed by a check record, which such a reader never reaches:
//
//   "HVRegChk"   8 bytes
//   N            int32: the number of parts the folder's bytes are cut into
//   N times      int32 length, int32 depth, uint32 CRC-32 of the part's bytes
//   CRC-32       uint32, of the check record's bytes before it
//
// The parts follow the stored order and cut at entry boundaries: first the root's class id and count (depth 0), then
// each entry, a value entry whole (key, class id and value) and a sub-folder entry as its key, class id and count, its
// own entries following one level deeper. A damaged byte so costs only the part it lies in (a sub-folder's head
// costs the sub-folder), and the other parts are found by their lengths, counted from the start or, past bytes lost
// or added, from the end; each part is taken only when its CRC matches and it reads exactly to its end.
//
// A file without a usable check record (an earlier program's, or one whose record was damaged) is read in stored
// order: every entry up to the first one that cannot be read stays, and what follows is lost, since nothing tells
// where the next entry would begin.
#pragma once

#include "lib/core/HV_String.h"

#include <vector>

class HVRegistryFolder;

// The bytes of a registry file holding Root.
HVString HVStoreRegistryFile(const HVRegistryFolder& Root);

// What reading a registry file left out.
struct HVRegistryFileReadReport
{
    // What was not read, for a person: settings and folders by their paths ('Folder/Sub/Key') where the file still
    // tells them, bytes left over, the check record. Empty when the file was read whole.
    std::vector<HVString> Unread;
    // Some setting of the file is not in the tree read (false when only the check record or bytes beyond the
    // settings were damaged).
    bool SettingsLost = false;

    bool IsWhole() const { return Unread.empty(); }
};

// Replaces Root's contents with every setting of Bytes that can be read exactly; never fails on the bytes' content.
HVRegistryFileReadReport HVReadRegistryFile(const HVString& Bytes, HVRegistryFolder& Root);
