// Free functions around files: whether a file exists, can be read or is read-only, whether two names name one
// file, reading a whole file or its lines, finding a file along a list of directories, the times of a file, the
// current and the temporary directory, and the characters a file name may hold. Writing a whole text to a file is
// HVWriteFileContents (HV_TextOutputFile.h).
#pragma once

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"

struct _FILETIME;

// True when the file can be opened for reading (shared for reading). Never throws; false for a directory, for a
// file that another program holds open for writing without sharing, and for the name of a device
// (HV_DeviceNames.h).
bool HVDoesFileExist(const HVFileName& File);
bool HVDoesFileExist(const HVString& File);

// True when the file opens as a byte source; false for an empty file, which cannot be mapped. Never throws.
bool HVIsFileReadable(const HVFileName& File);
bool HVIsFileReadable(const HVString& File);

// True when the file File leads to (through links) is marked read-only. Never throws; false when there is no such
// file.
bool HVIsFileReadOnly(const HVFileName& File);

// True when both names lead to one existing file, however each is written: letter case, a relative or a short
// name, links (symbolic and hard). Never throws; false when either names nothing.
bool HVAreSameFile(const HVFileName& First, const HVFileName& Second);

// All the bytes of the file, unchanged (no conversion of line ends). The file is closed again before the
// function returns. A file that cannot be opened, the name of a device and an empty file fail with the byte
// source's report.
HVString HVReadFileContents(const HVFileName& File);
HVString HVReadFileContents(const HVString& File);

// The lines of the whole file split at line feeds; a carriage return before a line feed is dropped, and a text
// that ends in a line feed yields a last, empty line. Fails as HVReadFileContents does.
HVReadOnlyIterator<HVString> HVIterateFileLines(const HVFileName& File);

// Directory (with '\' added unless it ends in a separator) followed by File's text, when that file exists; Found
// is set only then. An empty Directory finds nothing.
bool HVFindFileInDirectory(const HVString& Directory, const HVFileName& File, HVFileName& Found);
// Found = File. An absolute File is taken as found at once, without looking at the disk; otherwise the
// directories are tried in the iterator's order and the first hit sets Found. The name of a device is refused
// (HVRefuseDeviceName): it is in every folder, and no file.
bool HVFindFileInDirectories(const HVFileName& File, HVReadOnlyIterator<HVString> Directories, HVFileName& Found);

// Which time of a file.
constexpr int HVFileCreationTime = 0;
constexpr int HVFileLastAccessTime = 1;
constexpr int HVFileLastWriteTime = 2;
// How a file time is converted.
constexpr int HVFileTimeLocal = 0;
constexpr int HVFileTimeUTC = 1;

// One of the file's times. Throws "Error getting file access time" when the file cannot be opened for reading,
// and refuses the name of a device (HVRefuseDeviceName).
HVPointInTime HVGetFileTime(const HVFileName& File, int Which, int Mode);
HVPointInTime HVGetFileModificationTime(const HVFileName& File, int Mode);
HVPointInTime HVGetFileModificationTime(const HVString& File, int Mode);
// A system file time as a point in time, converted to local time or left in UTC. A time after the last year of
// HVDate's calendar (2999) gives its last date.
HVPointInTime HVFileTimeToPointInTime(const _FILETIME& Time, int Mode);

// The current directory and the directory for temporary files, each ending in '\'.
HVString HVGetCurrentDirectory();
void HVSetCurrentDirectory(const HVString& Directory);
HVString HVGetTempDirectory();

// True for a printable character (32 to 126) other than " * / : < > ? \ |.
bool HVIsLegalFileNameCharacter(char Ch);
// Text without the characters that a file name may not hold (for making file names from titles).
HVString HVRemoveIllegalFileNameCharacters(const HVString& Text);
