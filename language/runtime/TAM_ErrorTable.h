// The language's error table: one record per numbered error with its type, message and description, read from
// the text resource "TAMGUI_TAMERR". The resource is parsed once, on the first lookup, and kept for the run.
//
// Resource format: records, each followed by a separator line of 80 minus signs. A record's first line holds
// "Error:" and the symbolic name; the next three hold the ID, the type and the message, each value starting in
// the tenth column; then one empty line; then the description up to the separator, wrapped to 80 columns. A
// description is read as a message box shows it: the lines of each paragraph joined into one, empty lines between
// paragraphs and the indented lines of examples kept as they are.
#pragma once

#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

class TAMErrorTable
{
public:
    struct Record
    {
        HVString IDText;   // as written after the label, not stripped
        HVString Type;     // "Compile-Time", "Run-Time", "Command-Time" or "Debugging"
        HVString Message;
        HVString Description;
    };

    // Parses the text of a table; records whose ID repeats an earlier one are ignored.
    explicit TAMErrorTable(const HVString& Text);

    // Copies out the record of Code; false when the table has none.
    bool Find(long Code, Record& Found) const { return Records.Lookup(Code, Found); }
    int GetNumRecords() const { return Records.CountElements(); }

    // The table of the executable's resource, loaded on first use. A missing resource throws the loader's
    // HVException, and the next call tries again.
    static const TAMErrorTable& GetResourceTable();

    static constexpr const char* ResourceName = "TAMGUI_TAMERR";

private:
    HVMap<long, Record> Records;
};
