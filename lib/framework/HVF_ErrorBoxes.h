// The boxes through which the application tells the user about errors: the fatal-error box that ends the program,
// the message box that shows a reported error while the program runs, and the error box of a refused input.
//
// Unattended mode is the test switch: no box is ever shown, since nobody would answer it. A fatal error is then
// logged and ends the program with the same exit code, and a message box is written to the log and answered with
// its initially selected button.
#pragma once

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"

class Glyph;

void HVFSetUnattendedMode(bool Unattended);
bool HVFIsUnattendedMode();

// Shows the "Fatal Error" box with Text, logs the fatal-error block and ends the process with exit code 1.
[[noreturn]] void HVFReportFatalError(const HVString& Text);

// A modal message box (HVF_MessageDialogBoxes.h). Icon type 0 question, 1 information, 2 warning, 3 error; an empty
// title is the application's name. Returns the chosen button (0 OK); choosing Cancel, offered when ShowCancelButton
// is set, or closing the box throws HVCancelCurrentOperationException.
int HVFShowMessageBox(const HVString& Message, const HVString& Title, int IconType, int InitiallySelectedButton,
                      bool ShowCancelButton);
// A yes-or-no question box (HVF_MessageDialogBoxes.h): returns 0 for Yes, 1 for No; Cancel, offered when
// ShowCancelButton is set, or closing the box throws HVCancelCurrentOperationException.
int HVFAskYesOrNo(const HVString& Message, const HVString& Title, int InitiallySelectedButton, bool ShowCancelButton);
// The error box titled with the application's name, ": " and Title, which tints the invalid glyphs while it shows.
void HVFShowErrorMessageBox(const HVString& Title, const HVString& Message, HVReadOnlyIterator<Glyph*> InvalidGlyphs,
                            int IconType, int InitiallySelectedButton);
