// Command streams: the curly-bracket text of object, state and command files, run against the program (objects
// created or found by id and their slots set, global variables set, code run). Declared here with the operation
// the runtime's LoadStateFromFile built-in calls; the command-stream module implements it.
#pragma once

class HVFileName;

// Finds the file along the program's object-file search path (an absolute name as it is) and runs its command
// stream, reporting progress through the host's callbacks when ShowProgress. A file that cannot be found or read
// raises language error 118 with $1 the file name and $2 "input"; an error raised by a command gets the file's
// name when it has none yet.
void ProcessTAMCommandsFromFile(const HVFileName& Name, bool ShowProgress);
