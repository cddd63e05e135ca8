// The command-stream processor: runs the commands of a curly-bracket command stream (format and tokenizer:
// TAM_CurleyBracketStreamParser) against the running program. This is how a case is opened, objects are
// imported and the workbench's generated commands take effect:
//
//     {instance pollutant <:...:> {member name {Sulfur dioxide} {formatted}}}   creates or resets the object
//     {setvar studyyear {2003}}                                                    sets a global variable
//     {execute WriteLn ('loaded');}                                                runs code
//     {comment anything}                                                           is skipped
//
// A member's value is the undefined value when its text as written reads as "?" (TAMIsUndefinedText); any other
// text is unescaped (TAM_BracedText) and parsed by the slot's type, so a string whose text begins with "?" is
// written with that mark escaped and comes back as it was. A typed text ({formatted}) means what it meant when it
// was typed, "?" included.
//
// An object is defined once in a stream: an instance command for an object whose members an earlier instance
// command of the same stream set is error 145 at its id, since it would reset them. An instance command without
// members may come first to make an object for references to it, and an object that lived before the stream
// began is reset and redefined by its first instance command.
//
// Commands take effect one by one as they are read: when an error stops a stream, the objects made and the values
// set before it stay. A member's value is set only once its whole member option, options included, has been
// read, so a damaged member sets nothing. While a stream runs slot caching is off and every live object is kept
// alive (so that an object the stream makes survives until something refers to it); both are undone on every way
// out, and so is the host's progress display.
//
// Errors are language errors (TAMCompilerErrorException) placed in the stream: one without a position of its own
// gets the tokenizer's line and column, and one raised while compiling a member's source or an execute command's
// code is moved from its place in that text to its place in the stream. Errors of a file carry the file's name.
#pragma once

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_String.h"

class HVFileName;

// Runs the commands of Text. With ShowProgress, the host's progress callbacks below are used when set.
void ProcessTAMCommandStream(const HVString& Text, bool ShowProgress);
// Finds the file (an absolute name as it is, otherwise along the program's object-file search path), reads it,
// removes the program's scrambling when it carries it, and runs it. Error 118 "File '$1' could not be opened for
// input." when it cannot be found or read; an error of the stream carries the file's absolute name.
void ProcessTAMCommandsFromFile(const HVFileName& FileName, bool ShowProgress);
// Runs the commands of the file File, whose bytes Text a host has read already, as ProcessTAMCommandsFromFile runs
// those it reads: the scrambling removed when the text carries it, and an error of the stream carries the file's
// absolute name.
void ProcessTAMCommandsOfFile(const HVFileName& File, HVString Text, bool ShowProgress);

// The host's progress display while a stream runs with ShowProgress: Start when it begins (when set, the other two
// must be set as well), Update with the share read (0 at the start, before each command, 1 at the end), Stop when
// it ends, also by an error. Unset at start-up.
extern HVFunctor<void()> TAMProcessCommandStreamProgressStartCallback;
extern HVFunctor<void(double)> TAMProcessCommandStreamProgressUpdateCallback;
extern HVFunctor<void()> TAMProcessCommandStreamProgressStopCallback;
