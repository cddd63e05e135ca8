// The escape of texts written between braces in command streams (object, state and command files) and in the text
// form of lists. A reader takes a braced text as everything up to the brace that balances the opening one, so a
// text whose own braces do not balance would end early or run on. Such a text is written with every brace as
// "\x7b" or "\x7d". A text whose braces balance is written as it is, so files without stray braces read and write
// exactly as they did before escaping existed, and a text read with a brace in it is taken as it stands. In a
// text without braces, escapes are undone; a backslash of the text itself that would start one of the three
// escapes ("\x7b", "\x7d", "\x5c") is written as "\x5c". Escapes hold no brace, so they do not disturb the
// balancing of any reader, and a list's text (balanced, its elements escaped) goes into a slot's text unchanged.
#pragma once

#include "lib/core/HV_String.h"

// The text as it stands between braces.
HVString TAMEscapeBracedText(const HVString& Text);
// The text an escaped text stands for: a text with a brace as it is, otherwise with the three escapes replaced.
HVString TAMUnescapeBracedText(const HVString& Text);
