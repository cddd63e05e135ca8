/*
 * Copies, advances and counts iterators through the reference object behind them, and splits text
 * into lines. The line iterator searches its own copy of the text, where Position is the index of
 * the separator that ended the current line and the next line starts one past it.
 */
#include "lib/core/HV_Iterator.h"

#include <cstring>

bool HVAdvanceOnlyIteratorReference::Advance(int NumSteps)
{
    for (int i = 0; i < NumSteps; ++i)
        Advance();
    return IsValid();
}

HVAdvanceOnlyIterator& HVAdvanceOnlyIterator::operator=(const HVAdvanceOnlyIterator& Other)
{
    if (Ref != Other.Ref)
    {
        // Cloning before the delete keeps the old reference intact if Clone throws.
        HVAdvanceOnlyIteratorReference* Copy = Other.Ref->Clone();
        delete Ref;
        Ref = Copy;
    }
    return *this;
}

int HVCountElements(HVAdvanceOnlyIterator Iterator)
{
    int Count = 0;
    for (; Iterator.IsValid(); Iterator.Advance())
        ++Count;
    return Count;
}

HVStringLineIteratorReference::HVStringLineIteratorReference(const HVString& aText, char aSeparator)
    : Text(aText + HVString(aSeparator)), Separator(aSeparator), Position(-1)
{
    Restart();
}

void HVStringLineIteratorReference::Restart()
{
    // Makes the first Start 0. With ',' the text "a,b" is held as "a,b,": Position goes to 1, then
    // 3, and the next Start, 4, equals the length and ends the walk.
    Position = -1;
    Advance();
}

bool HVStringLineIteratorReference::Advance()
{
    const int Start = Position + 1;
    const int Length = Text.GetLength();
    if (Start >= Length)
    {
        // No further line; advancing an exhausted iterator leaves it exhausted.
        Position = Length;
        return false;
    }
    // The appended separator guarantees a match; memchr also passes NUL bytes inside the text.
    const char* Chars = Text.GetChars();
    const char* End = static_cast<const char*>(std::memchr(Chars + Start, Separator, Length - Start));
    Position = static_cast<int>(End - Chars);
    int LineLength = Position - Start;
    if (Separator == '\n' && LineLength > 0 && Chars[Position - 1] == '\r')
        --LineLength;
    CurrentLine = HVString(Chars + Start, LineLength);
    return true;
}

HVReadOnlyIterator<HVString> HVIterateLines(const HVString& Text, char Separator)
{
    return HVReadOnlyIterator<HVString>(new HVStringLineIteratorReference(Text, Separator));
}
