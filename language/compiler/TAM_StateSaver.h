// Saving a case: every live object and every global variable of the running program written as a command stream
// into an object file (extension "nam"), which ProcessTAMCommandsFromFile reads back. Objects that only the last
// error's record of stack frames keeps alive are no part of the case and are left out.
//
// The objects are written class by class, each class after the declarations it depends on and before its
// subclasses, and within a class in the order of their ids, as instance commands; then each global variable as a
// setvar command. The object-file sorter then
// puts the objects in an order that reloads (TAM_ObjectFileSorter), and the sorted text replaces the file only
// once it is complete: a save that fails at any point leaves the file as it was. Values are written in their
// exact text and escaped where their braces do not balance, so a case saved, read and saved again is the same file.
#pragma once

#include "lib/core/HV_TextOutputFile.h"

class HVFileName;
class TAMProgram;

// Writes the program's state into the file through the sink CreateSink opens on the new file (see
// HVWriteFileContents); TAMProgram::SaveStateToFile passes none, for the plain file sink. Throws HVException "Error in NAM
// File Sorter" (after the file is written) when objects refer to objects that the state does not hold, and the
// file errors of HVWriteFileContents.
void TAMSaveStateToFile(TAMProgram& Program, const HVFileName& Name, const HVFileSinkFactory& CreateSink);
