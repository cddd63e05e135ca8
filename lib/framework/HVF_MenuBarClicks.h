// A click on a title of the menu bar opens the title's menu, also right after Escape has closed the menu that was
// open, as the system's menus do on Windows. Wine's menus, once a button has gone up over the bar in a menu session,
// take every later release over the selected title for a second click on an open menu and close it: after Escape
// has taken the keyboard back to the bar, a click on a title would open its menu on the press and close it on the
// release. So the first release over a title after such an Escape is kept from the menu's loop; the menu the press
// (or the pointer on its way) opened stays. A click on the title of a menu that is open closes it, as before.
//
// The clicks and keys of an open menu reach the menu's own message loop, which a message filter of the thread sees
// first; the start of each menu session reaches the program's windows through the raw message hooks.
#pragma once

// Starts the handling for the calling thread's windows; a second call does nothing.
void HVFInstallMenuBarClicks();
// Ends it; nothing when it is not installed.
void HVFRemoveMenuBarClicks();
