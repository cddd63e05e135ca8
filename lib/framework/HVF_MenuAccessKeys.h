// Access keys that several items of one menu share move the selection between those items, as the system's menus
// do on Windows, instead of choosing the first of them: in an open menu (or on the menu bar once Alt has been
// pressed) the first press of such a key selects the next item that carries it after the selected one, every
// further press the next again, round to the first, and Return chooses; Alt with a key that several menus of the
// menu bar share selects the first of them without opening it. A key that one item alone carries chooses that item
// at once, as before. The moves are the arrow keys' steps, which pass over separators: down an open menu, across
// the menu bar.
//
// The program's own windows report the menus they select through the raw message hooks; the keys typed in an open
// menu reach the menu's own message loop, which a message filter of the thread sees first.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <vector>

// Starts the handling for the calling thread's windows; a second call does nothing.
void HVFInstallMenuAccessKeys();
// Ends it; nothing when it is not installed.
void HVFRemoveMenuAccessKeys();

// The access key of a menu item's caption as the system's menus read it: the character after the first "&" that is
// not doubled, in upper case; 0 when there is none.
char HVFGetMenuAccessKey(const HVString& Caption);
// The positions of Menu's items whose access key is Key, letter case ignored.
std::vector<int> HVFFindMenuItemsWithAccessKey(HMENU Menu, char Key);
// The number of arrow-key steps from the item at From (-1: none selected) to the one at To: each step goes to the
// next item that is not a separator, round from the last to the first.
int HVFCountMenuSteps(HMENU Menu, int From, int To);
