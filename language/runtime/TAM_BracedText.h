// The escape of texts written between braces in command streams (object, state and command files) and in the text
// form of lists. A reader takes a braced text as everything up to the brace that balances the opening one, so a
// text whose own braces do not balance would end early or run on; the object-file sorter takes every object id in
// a file's text for a reference to an object; and a member's value that reads as "?" is the undefined value.
//
// Escapes are a backslash, "x" and two lower-case hexadecimal digits, for six characters: "\x7b" "{", "\x7d" "}",
// "\x5c" a backslash, "\x3c" "<", "\x3f" "?" and "\x00" the byte 0. A text is written as it is unless it needs one
// of them, so files without such texts read and write exactly as they did before escaping existed. A text that
// needs any is written escaped as a whole: every brace, every byte 0, and every backslash of the text that would
// start an escape are escaped; so is the "<" of every object id in a text whose ids are not references (strings,
// typed texts and source code); and every "?" of a defined value that would otherwise read as the undefined mark.
// A text that needs none is written as it is: one whose braces balance keeps its backslashes, one without braces
// has those that would start an escape written "\x5c".
//
// The reader takes a text with a brace in it as it stands (an escaped text has none) and undoes the escapes of
// any other. Escapes hold no brace, so they do not disturb the balancing of any reader, and a list's text
// (balanced, its elements escaped) goes into a slot's text unchanged.
#pragma once

#include "lib/core/HV_String.h"

class TAMType;

// What the object ids in a text are.
enum class TAMBracedTextIDs
{
    AreText,        // characters of a string, a typed text or source code: escaped, so that no reader or sorter
                    // takes them for a reference
    AreReferences   // references to objects, in the values of object and object-list types: written as they are
};

// The text as it stands between braces.
HVString TAMEscapeBracedText(const HVString& Text, TAMBracedTextIDs IDs = TAMBracedTextIDs::AreText);
// The text of a value of Type as it stands between braces: its ids are references when Type holds objects.
HVString TAMEscapeBracedValueText(const HVString& Text, const TAMType& Type);
// A member's defined value of Type as it stands between braces: as TAMEscapeBracedValueText, with its question
// marks escaped as well when it would otherwise read as the undefined value (TAMIsUndefinedText), such as a string
// that begins with "?".
HVString TAMEscapeDefinedValueText(const HVString& Text, const TAMType& Type);
// The text an escaped text stands for: a text with a brace as it is, otherwise with the escapes replaced.
HVString TAMUnescapeBracedText(const HVString& Text);
