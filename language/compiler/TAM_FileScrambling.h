// Scrambled program files: source files, program lists and command files may be kept scrambled so that they are
// not plain text on disk. Scrambled text is a fixed 10-character marker followed by the plain bytes, each replaced
// by the exclusive-or of itself and the scrambled byte before it. This is obfuscation, not protection: there is no
// key, and anyone who knows the format can read the text. The readers of source and command files unscramble text
// that starts with the marker, so plain and scrambled files mix freely.
//
// The command-line flags "-e" (scramble) and "-u" (unscramble) convert the program-list file in place at start-up
// and end the run.
#pragma once

#include "lib/core/HV_String.h"

// True when Text starts with the scrambling marker (so it has at least its 10 characters).
bool IsScrambled(const HVString& Text);
// Scrambles Text in place; text that is already scrambled stays as it is, so nothing is ever scrambled twice.
void ScrambleText(HVString& Text);
// Unscrambles Text in place; plain text stays as it is.
void UnscrambleText(HVString& Text);

// With the flag "e" given, scrambles the file in place; otherwise, with "u" given, unscrambles it; and returns true,
// so that the caller ends the run. Returns false, touching nothing, when neither flag is given. File errors pass to
// the caller as the file functions report them; the file is replaced only once its new contents are complete.
bool TAMApplyFileScramblingFlags(const HVString& FileName);
