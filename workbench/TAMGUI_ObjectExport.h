// The object export file ("zam"): one object with every object it owns through copy slots, carried out of a case
// and into another place. Export and import files and the object clipboard share the format:
//
//     string   "TAMGUI Object Export File"
//     int32    version, 1
//     string   the root object's class name
//     4 uint32 the root object's identifier, first word first
//     string   the command-stream text of every exported object, owned objects before their owners
//     int32    the number of exported objects, the root included
//     count x 4 uint32  the identifier of every exported object
//
// Integers are little-endian; a string is an int32 byte count and the bytes. Nothing follows the last identifier.
//
// Reading gives every listed object a new identifier, so an import never touches the objects of the case; references
// to objects outside the export keep pointing at them. A file is checked whole before anything is created: its sizes
// and counts against the bytes it holds, and its objects text, which may only create the listed objects: a file
// that would run code or set global variables is refused.
#pragma once

#include "language/runtime/TAM_ObjectHandle.h"

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

// Field 1 of the format.
extern const char* const TAMGUI_ObjectExportHeader;
// Export files carry this extension.
extern const char* const TAMGUI_ObjectExportExtension;

// The bytes of an export file for Root, which must be defined.
HVString TAMGUI_WriteObjectExportData(const TAMObjectHandle& Root);
// Imports the objects of Data under new identifiers and returns the new root. Errors (HVException) come before
// anything is created, except those the command stream raises while it sets the members.
TAMObjectHandle TAMGUI_ReadObjectExportData(const HVString& Data);

// The header, version and root class of Data, checked as an import would check them; false, without an error, for
// anything else. The clipboard tells by it what a paste would give.
bool TAMGUI_PeekObjectExportRootClass(const HVString& Data, HVString& RootClassName);

// Writes the export data of Object to the file, replacing it only once the new file is complete.
void TAMGUI_WriteObjectExportFile(const TAMObjectHandle& Object, const HVFileName& Name);
// Reads and imports the file; an error gains a paragraph that names the file.
TAMObjectHandle TAMGUI_ReadObjectExportFile(const HVFileName& Name);

// ---- The commands ----
// Asks for a file name and writes Data to it; nothing when the user cancels.
void TAMGUI_ExportObjectToFile(const HVString& Data);
// Export of the object: its export data through TAMGUI_ExportObjectToFile.
void TAMGUI_ExportObject(const TAMObjectHandle& Object);
// Asks for a file and imports it; the cancel exception when the user cancels.
TAMObjectHandle TAMGUI_ImportObjectFromFile();
// The name proposed by both file dialogs; each updates it.
const HVFileName& TAMGUI_GetLastExportFileName();
