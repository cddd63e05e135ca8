// The import of a control-technology data file (TAMGUI_DataFileReader.h) into the model: each chemical is added to
// the user-defined chemical library as soon as its record is read, then the case study is built. From the File
// menu's Import submenu, and in a batch run (-controlstream FILE), where the analysis runs afterwards.
#pragma once

#include "lib/core/HV_FileName.h"

// Reads the file and processes its records in order; the model is asked for each chemical of the case study as it
// is read, so that one it does not know is refused at its line. Errors of the file, of the generated command
// streams and of texts the generators refuse are HVExceptions; a code fragment that fails shows its own error and
// ends the import with HVCancelCurrentOperationException. Chemicals of records before a failing one stay added.
void ImportControlTechnologyDataFile(const HVFileName& DataFile);

// The command "Air Pollution Control Technology Data (PRQZOVF format)": asks for the file (the name chosen last in
// this run, at first "Air Pollution Control Technology Data.dat"), imports it, marks the case changed and says so.
// Cancelling the file query does nothing. A failed import leaves the command with its error; the case counts as
// changed all the same, since records before the failure may have been added.
void ImportControlTechnologyDataFromMenu();
