#include "language/runtime/TAM_ErrorTable.h"

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_StreamSource.h"

#include <cstdlib>
#include <memory>

namespace
{
// Every value of a record line starts after its right-aligned label.
constexpr int ValueColumn = 9;

HVString GetValue(const HVString& Line)
{
    return Line.GetLength() > ValueColumn ? Line.GetRight(Line.GetLength() - ValueColumn) : HVString();
}

bool IsSeparator(const HVString& Line)
{
    return Line.GetLength() > 4 and Line.StartsWith("-----");
}

// The next line, or an empty one when the text has ended.
HVString TakeLine(HVReadOnlyIterator<HVString>& Lines)
{
    if (!Lines.IsValid())
        return HVString();
    HVString Line = *Lines;
    Lines.Advance();
    return Line;
}
}

TAMErrorTable::TAMErrorTable(const HVString& Text) : Records(151)
{
    HVReadOnlyIterator<HVString> Lines = HVIterateLines(Text, '\n');
    while (Lines.IsValid())
    {
        const HVString Line = TakeLine(Lines);
        if (!Line.Contains("Error:"))
            continue;
        Record R;
        R.IDText = GetValue(TakeLine(Lines));
        R.Type = GetValue(TakeLine(Lines)).Strip(3);
        R.Message = GetValue(TakeLine(Lines)).Strip(3);
        TakeLine(Lines);   // the empty line before the description
        while (Lines.IsValid() and !IsSeparator(*Lines))
        {
            if (R.Description.IsNotNull())
                R.Description += "\n";
            R.Description += TakeLine(Lines);
        }
        // The ID is read as atol reads it: blanks, a sign, digits up to the first other character.
        const long ID = std::atol(R.IDText.GetChars());
        if (!Records.ContainsKey(ID))
            Records.Insert(ID, R);
    }
}

const TAMErrorTable& TAMErrorTable::GetResourceTable()
{
    static std::unique_ptr<TAMErrorTable> Table;
    if (!Table)
        Table.reset(new TAMErrorTable(HVLoadResourceText(ResourceName, HVString())));
    return *Table;
}
