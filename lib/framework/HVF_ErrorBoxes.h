// The boxes through which the application tells the user about errors: the fatal-error box that ends the program,
// and the plain message box that shows a reported error while the program runs.
//
// Unattended mode is the test switch: no box is ever shown, since nobody would answer it. A fatal error is then
// logged and ends the program with the same exit code, and a message box is written to the log and answered with
// its initially selected button.
#pragma once

#include "lib/core/HV_String.h"

void HVFSetUnattendedMode(bool Unattended);
bool HVFIsUnattendedMode();

// Shows the "Fatal Error" box with Text, logs the fatal-error block and ends the process with exit code 1.
[[noreturn]] void HVFReportFatalError(const HVString& Text);

// A modal box owned by the main window. Icon type 0 question, 1 information, 2 warning, 3 error; an empty title is
// the application's name. Returns the chosen button (0 OK); choosing Cancel, offered when ShowCancelButton is set,
// throws HVCancelCurrentOperationException.
int HVFShowMessageBox(const HVString& Message, const HVString& Title, int IconType, int InitiallySelectedButton,
                      bool ShowCancelButton);
