// Names that Windows gives to devices rather than files. CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9 (the digit
// may also be a superscript one, 1 to 3) and CONIN$ and CONOUT$ open the device in every folder, with any extension
// and with blanks, dots or a colon after them ("nul.tam", "c:\models\Com1 .txt", "lpt1:"); so does any name in the
// system's device namespace ("\\.\..." and "\\?\..."). Reading such a name waits on a console or a port or reads
// nothing, and writing it throws the data away: it is refused wherever a file is opened.
#pragma once

#include "lib/core/HV_String.h"

class HVFileName;

// The device that Name stands for, as written in Name ("nul" for "c:\x\nul.tam" and for the folder "c:\nul\",
// the whole name for one in the device namespace); empty for the name of a file.
HVString HVGetDeviceOfFileName(const HVFileName& Name);

// Throws HVException "Name of a device" naming Name and its device when Name stands for a device; returns
// otherwise.
void HVRefuseDeviceName(const HVFileName& Name);
