// The object clipboard: Copy, Cut and Paste of objects through a file in the temporary folder, in the object export
// format, shared by every running copy of the workbench of the same user. Each copy keeps the last content it saw
// and looks at the file again only after the application was activated or deactivated, so an object copied in one
// copy shows in another at its next activation.
//
// The file's name is the user's own and cannot be guessed: a random key kept in the user's part of the system
// registry, made on first use. In a temporary folder that several users share, nobody else can then plant objects
// for a paste or read what was copied.
#pragma once

#include "language/runtime/TAM_ObjectHandle.h"
#include "language/runtime/TAM_Type.h"

#include "lib/core/HV_String.h"

// Puts Data (export data, TAMGUI_WriteObjectExportData) on the clipboard.
void TAMGUI_CopyObjectToClipboard(const HVString& Data);
// Imports the object on the clipboard; the undefined handle when the clipboard is empty.
TAMObjectHandle TAMGUI_PasteObjectFromClipboard();
// The class type of the object on the clipboard, or the Void type when there is none or it cannot be pasted.
TAMType TAMGUI_GetClipboardObjectType();
// The clipboard's content, read again from the file when it may have changed.
HVString TAMGUI_ReadObjectClipboard();

// The clipboard file: the temporary folder and the user's own name; worked out on first use and kept.
const HVString& TAMGUI_GetObjectClipboardFileName();
// The clipboard file must be looked at before the next read: the application was activated or deactivated.
void TAMGUI_NoteObjectClipboardMayHaveChanged();

// Stage 3 installs the raw message hook that watches for the activation; stage 9 removes it.
void TAMGUI_ObjectClipboardStage(unsigned Stage);
