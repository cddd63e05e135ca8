// Plain text on the Windows clipboard. Inside the system a lone line feed ends a line; on the clipboard lines end
// with a carriage return and a line feed, so text is converted on its way in and out.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

// Replaces the clipboard's contents by the bytes in the format; the clipboard owns its copy.
void HVRSetClipboardData(UINT ClipboardFormat, const void* Bytes, int ByteCount);
// The text, lines ended by CR LF and terminated by a NUL, as CF_TEXT.
void HVRSetClipboardText(const HVString& Text);
bool HVRIsClipboardTextAvailable();
// The clipboard's CF_TEXT up to its NUL with every carriage return removed; empty when there is none.
HVString HVRGetClipboardText();
