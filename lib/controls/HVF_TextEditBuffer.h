// HVFTextEditBuffer: the text model under the text editor. It holds the whole text as one string, with lines
// separated by single line feeds, and a table of line starts, so that the editor can go both ways between a
// character index and a line and column, fetch a line, and replace any stretch of the text. It knows nothing of
// carets, selections, fonts or drawing.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_String.h"

// A position named by its line (from 0) and its column: the number of characters before it within its line.
struct LineColumnIndex
{
    int Line = 0;
    int Column = 0;

    bool operator==(const LineColumnIndex& Other) const { return Line == Other.Line and Column == Other.Column; }
    bool operator!=(const LineColumnIndex& Other) const { return not(*this == Other); }
};

// Only the line feed separates lines; a carriage return is an ordinary character of its line. A text that ends
// with a line feed has an empty last line, and the empty text has one empty line. Character indices run from 0 to
// the text's length inclusive.
class HVFTextEditBuffer
{
public:
    // The empty text: one empty line, not modified.
    HVFTextEditBuffer();

    // Every change sets the modified flag, even one that leaves the text as it was.
    void SetText(const HVString& aText);
    // Replaces the Count characters at CharacterIndex with NewText: a Count of 0 inserts, an empty NewText deletes.
    void Replace(int CharacterIndex, int Count, const HVString& NewText);

    const HVString& GetText() const { return Text; }
    // The number of line feeds plus 1.
    int GetNumLines() const { return NumLines; }
    // Set by every change of the text; only the editor clears it, when it has taken note of the change.
    bool IsModified() const { return Modified; }
    void ClearModified() { Modified = false; }

    // The characters of a line without its line feed.
    int GetLineLength(int LineIndex) const;
    HVString GetLine(int LineIndex) const;
    char GetCharacter(int LineIndex, int ColumnIndex) const;
    // The line's first character, from which the editor walks the line while drawing; valid until the next change.
    const char* GetLineStart(int LineIndex) const;

    // The index of a line feed belongs to the line the feed ends, at that line's length; the index after it is
    // column 0 of the next line.
    LineColumnIndex CharacterIndexToLineColumn(int CharacterIndex) const;
    // The line's start plus the column; the column is not checked, since the editor clamps it to the line first.
    int LineColumnToCharacterIndex(const LineColumnIndex& Position) const;

private:
    struct LineInfoStruct
    {
        int StartIndex = 0;   // character index of the line's first character
    };

    void RebuildLineTable();

    HVString Text;
    int NumLines = 1;
    // One entry per line, in line order. Lines are kept by index rather than by pointer, so that no entry can
    // outlive the string block it points into.
    HVArray<LineInfoStruct> LineInfo;
    bool Modified = false;
};
