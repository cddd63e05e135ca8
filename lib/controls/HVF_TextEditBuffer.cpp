#include "lib/controls/HVF_TextEditBuffer.h"

#include "lib/core/HV_Debug.h"

HVFTextEditBuffer::HVFTextEditBuffer() : LineInfo(1)
{
}

void HVFTextEditBuffer::SetText(const HVString& aText)
{
    Text = aText;
    Modified = true;
    RebuildLineTable();
}

void HVFTextEditBuffer::Replace(int CharacterIndex, int Count, const HVString& NewText)
{
    Text.Replace(CharacterIndex, Count, NewText.GetChars(), NewText.GetLength());
    Modified = true;
    RebuildLineTable();
}

int HVFTextEditBuffer::GetLineLength(int LineIndex) const
{
    HVAssert((0 <= LineIndex) and (LineIndex < NumLines));
    const int Start = LineInfo[LineIndex].StartIndex;
    if (LineIndex == NumLines - 1)
        return Text.GetLength() - Start;
    return LineInfo[LineIndex + 1].StartIndex - Start - 1;
}

HVString HVFTextEditBuffer::GetLine(int LineIndex) const
{
    HVAssert((0 <= LineIndex) and (LineIndex < NumLines));
    return HVString(Text.GetChars() + LineInfo[LineIndex].StartIndex, GetLineLength(LineIndex));
}

char HVFTextEditBuffer::GetCharacter(int LineIndex, int ColumnIndex) const
{
    // A negative column would reach into the previous line, or before the text on the first one.
    HVAssert(0 <= ColumnIndex);
    HVAssertText(ColumnIndex < GetLineLength(LineIndex), "ColumnIndex < GetLineLength (LineIndex)");
    return Text[LineInfo[LineIndex].StartIndex + ColumnIndex];
}

const char* HVFTextEditBuffer::GetLineStart(int LineIndex) const
{
    HVAssert(LineIndex < NumLines);
    return Text.GetChars() + LineInfo[LineIndex].StartIndex;
}

LineColumnIndex HVFTextEditBuffer::CharacterIndexToLineColumn(int CharacterIndex) const
{
    HVAssert((0 <= CharacterIndex) and (CharacterIndex <= Text.GetLength()));

    // Binary search for the last line that starts at or before the index.
    int Low = 0;
    int High = NumLines;
    while (High != Low + 1)
    {
        const int Middle = (Low + High) / 2;
        if (CharacterIndex < LineInfo[Middle].StartIndex)
            High = Middle;
        else
            Low = Middle;
    }

    LineColumnIndex Result;
    Result.Line = Low;
    Result.Column = CharacterIndex - LineInfo[Low].StartIndex;
    return Result;
}

int HVFTextEditBuffer::LineColumnToCharacterIndex(const LineColumnIndex& Position) const
{
    HVAssertText(Position.Line < NumLines, "LineColumnIndex.Line < NumLines");
    return LineInfo[Position.Line].StartIndex + Position.Column;
}

// Rebuilt whole after every change: the texts edited here are short, and two linear scans keep it simple.
// The scans cover the string's whole length rather than stopping at a NUL, so that the table always describes the
// text the buffer holds, even should a NUL ever reach it.
void HVFTextEditBuffer::RebuildLineTable()
{
    const char* const Characters = Text.GetChars();
    const int Length = Text.GetLength();

    int NumLineFeeds = 0;
    for (int i = 0; i < Length; ++i)
        if (Characters[i] == '\n')
            ++NumLineFeeds;

    NumLines = NumLineFeeds + 1;
    LineInfo.Resize(NumLines);
    LineInfo[0].StartIndex = 0;
    int Line = 1;
    for (int i = 0; i < Length; ++i)
        if (Characters[i] == '\n')
            LineInfo[Line++].StartIndex = i + 1;
}
