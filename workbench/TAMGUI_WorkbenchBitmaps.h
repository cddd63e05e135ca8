// The bitmaps with which the workbench's views show classes and objects: a class's own bitmap, named by its icon
// option, and the shared bitmaps of an undefined object, of copy and link lists and of the link symbol.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"

#include "lib/core/HV_String.h"

class TAMClassInfo;

// The bitmap resource named by the class's icon option, loaded anew on every call; "TAMGUI_DefaultBitmap" when no
// bitmap of that name loads.
HVRBitmap TAMGUI_GetClassBitmap(TAMClassInfo* Class);

// The bitmap resource of that name, loaded on the first call and kept until the program ends.
HVRBitmap TAMGUI_GetKeptBitmap(const HVString& ResourceName);

// Kept bitmaps.
HVRBitmap TAMGUI_GetLinkSymbolBitmap();
HVRBitmap TAMGUI_GetCopyListBitmap();
HVRBitmap TAMGUI_GetLinkListBitmap();
HVRBitmap TAMGUI_GetUndefinedBitmap();
