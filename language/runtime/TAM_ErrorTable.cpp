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

// A line that stands on its own in a description: an empty one between paragraphs, or an indented one of an
// example.
bool StandsAlone(const HVString& Line)
{
    return Line.IsNull() or Line[0] == ' ';
}

// The table's lines are wrapped to fit 80 columns; a message box wraps its text itself and would show each of
// those line ends as a break in the middle of a sentence. The lines of a paragraph are therefore joined with a
// blank; paragraph breaks and the lines of indented examples stay as written.
void AppendDescriptionLine(HVString& Description, const HVString& Line, const HVString& PreviousLine)
{
    if (Description.IsNull())
        Description = Line;
    else if (StandsAlone(Line) or StandsAlone(PreviousLine))
        Description += "\n" + Line;
    else
        Description += " " + Line;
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
        HVString PreviousLine;
        while (Lines.IsValid() and !IsSeparator(*Lines))
        {
            const HVString Line = TakeLine(Lines);
            AppendDescriptionLine(R.Description, Line, PreviousLine);
            PreviousLine = Line;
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
