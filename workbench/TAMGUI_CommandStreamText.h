// What the wizards' generators share when they write command streams for the language's command-stream processor:
// exact numbers, the check that a text can stand inside a braced value or a quoted constant, the object ids of the
// objects they create, and the strings a code fragment sends back.
#pragma once

#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

class HVBinaryStreamParser;

// The real in the formatter's default real format (six significant digits) when that reads back as the same
// number, otherwise with as many significant digits as it takes, so that nothing entered or imported is rounded
// on its way into the model.
HVString TAMGUI_FormatExactReal(double Value);

// A braced value of a command stream is taken by counting curly brackets, without escapes: a text whose brackets
// do not balance (at some point more closing than opening ones, or unequal counts at its end) is refused with an
// HVException that names the field.
void TAMGUI_CheckBracedText(const HVString& Text, const HVString& FieldName);
// The same, and the text must not hold a single quote or a line break either, since it is written inside a
// single-quoted constant of the language.
void TAMGUI_CheckQuotedText(const HVString& Text, const HVString& FieldName);

// Where a generator gets the ids of the objects it creates. The program's source makes fresh unique ids; tests
// give fixed ones, so that generated text can be compared exactly.
class TAMGUI_ObjectIdSource
{
public:
    virtual ~TAMGUI_ObjectIdSource();
    // A fresh object id in its text form "<:%08lx:%08lx:%08lx:%08lx:>".
    virtual HVString MakeNewObjectId();
};

// Every string that a code fragment sent with __SendString, in order, to the end of its results: no text the model
// sends can end the list early.
HVList<HVString> TAMGUI_ReadAllSentStrings(HVBinaryStreamParser& Results);
