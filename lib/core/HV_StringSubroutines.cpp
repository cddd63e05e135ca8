/*
 * Converts text to numbers and back, edits white space, tabs and line ends, and maps characters
 * through a 256-entry table. Numbers given by pointer and length are first copied into a
 * NUL-terminated buffer, then pass the same whole-text checks as those in an HVString; a failure
 * ends in one throwing function or in an error flag. Tab expansion, character removal and CRLF
 * conversion count first, so that the result is sized once and an unchanged text is returned with
 * its block shared.
 */
#include "lib/core/HV_StringSubroutines.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HVLOW_RunTime.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FormatSpecification.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <algorithm>

// ---- Text to numbers ---------------------------------------------------------------------------------------

namespace
{

// The longest text given by pointer and length that can be a number.
constexpr int MaxNumberTextLength = 255;

// Copies a text given by pointer and length into Buffer with a terminating NUL; false when it cannot be a number.
bool CopyNumberText(const char* Text, int Length, char (&Buffer)[MaxNumberTextLength + 1])
{
    // The limit of 255 leaves the last of the 256 buffer bytes for the NUL. Longer texts are
    // refused, not cut, since a cut number would convert to a wrong value.
    if (Text == nullptr or Length < 1 or Length > MaxNumberTextLength)
        return false;
    HVLOW_CopyMemory(Buffer, Text, static_cast<size_t>(Length));
    Buffer[Length] = '\0';
    return true;
}

// Text holds Length characters followed by a NUL; the number must take all of them. A NUL inside the text ends
// the run time's reading early, so such a text is refused too.
bool ConvertWholeLong(const char* Text, int Length, int Base, long& Value)
{
    // Without this test an empty text would pass as 0: nothing is read, End stays at Text, and
    // Text + 0 equals it.
    if (Length < 1)
        return false;
    char* End = nullptr;
    Value = HVLOW_StringToLong(Text, &End, Base);
    // For "12abc" End stops after 2 of 5 characters, so the text is refused; a trailing blank
    // fails the same way.
    return End == Text + Length;
}

// The run time's strtod also reads "inf", "nan" and hexadecimal numbers; only decimal numbers count here, as
// for every number a user types: after white space and a sign, a digit or a decimal point.
bool StartsAsDecimalNumber(const char* Text)
{
    const char* p = Text;
    while (HVLOW_IsWhitespace(*p))
        ++p;
    if (*p == '+' or *p == '-')
        ++p;
    // Tested after the sign, so "-0x1F" is refused as well as "0x1F", while "0.5" goes on to the
    // digit test.
    if (*p == '0' and (p[1] == 'x' or p[1] == 'X'))
        return false;
    // A lone "." gets through here, but the conversion then reads nothing and the End test of
    // ConvertWholeDouble refuses it.
    return HVLOW_IsDigit(*p) or *p == '.';
}

bool ConvertWholeDouble(const char* Text, int Length, double& Value)
{
    if (Length < 1 or not StartsAsDecimalNumber(Text))
        return false;
    char* End = nullptr;
    Value = HVLOW_StringToDouble(Text, &End);
    return End == Text + Length;
}

// The text for a failure message of a text given by pointer and length.
HVString TextForMessage(const char* Text, int Length)
{
    // A null pointer or a length below 1 gives an empty text, so the message can be built for the
    // very arguments that CopyNumberText refuses.
    return Text != nullptr and Length > 0 ? HVString(Text, Length) : HVString();
}

} // namespace

void HVThrowCannotRecognizeNumber(const HVString& Text, int Kind)
{
    // Every Kind other than HVNumberKindInteger is reported as floating-point.
    const char* Expected = Kind == HVNumberKindInteger ? "an integer" : "a floating-point number";
    // The message names this module and a fixed line, whichever conversion failed.
    throw HVException("Cannot recognize number",
                      "The text '" + Text + "' cannot be recognized as " + Expected + ".",
                      "HV_StringSubroutines", 550);
}

long HVTextToLong(const HVString& Text, int Base)
{
    long Value = 0;
    // An HVString already ends in a NUL, so it is read in place and the 255-character limit of the
    // pointer overloads does not apply.
    if (not ConvertWholeLong(Text.GetChars(), Text.GetLength(), Base, Value))
        HVThrowCannotRecognizeNumber(Text, HVNumberKindInteger);
    return Value;
}

long HVTextToLong(const char* Text, int Length, int Base)
{
    bool Error = false;
    const long Value = HVTextToLongWithoutThrowing(Text, Length, Error, Base);
    if (Error)
        HVThrowCannotRecognizeNumber(TextForMessage(Text, Length), HVNumberKindInteger);
    return Value;
}

long HVTextToLongWithoutThrowing(const char* Text, int Length, bool& Error, int Base)
{
    char Buffer[MaxNumberTextLength + 1];
    long Value = 0;
    // The order matters: Buffer is uninitialised until CopyNumberText succeeds, and the short
    // circuit keeps the conversion from reading it otherwise.
    Error = not (CopyNumberText(Text, Length, Buffer) and ConvertWholeLong(Buffer, Length, Base, Value));
    // The text "-9999" also yields this value, so callers must test Error and not the result.
    return Error ? HV_NoMatch : Value;
}

double HVTextToDouble(const HVString& Text)
{
    double Value = 0;
    if (not ConvertWholeDouble(Text.GetChars(), Text.GetLength(), Value))
        HVThrowCannotRecognizeNumber(Text, HVNumberKindReal);
    return Value;
}

double HVTextToDoubleWithoutThrowing(const HVString& Text, bool& Error)
{
    double Value = 0;
    Error = not ConvertWholeDouble(Text.GetChars(), Text.GetLength(), Value);
    // 0 is also a valid result, so only Error tells a failure from the text "0".
    return Error ? 0 : Value;
}

double HVTextToDouble(const char* Text, int Length)
{
    char Buffer[MaxNumberTextLength + 1];
    double Value = 0;
    if (not (CopyNumberText(Text, Length, Buffer) and ConvertWholeDouble(Buffer, Length, Value)))
        HVThrowCannotRecognizeNumber(TextForMessage(Text, Length), HVNumberKindReal);
    return Value;
}

HVString HVToString(long Value, const HVString& FormatSpecification)
{
    HVString Text;
    {
        // The inner scope destroys the formatter, whose sink refers to Text, before Text is
        // returned.
        HVTextStreamFormatter Formatter(HVCreateStringStreamSink(Text));
        if (FormatSpecification.IsNotNull())
            Formatter << HVSetFormat(FormatSpecification);
        Formatter << Value;
    }
    return Text;
}

// ---- Text editing ------------------------------------------------------------------------------------------

bool HVIsWhitespaceOrQuote(char Ch)
{
    return HVLOW_IsWhitespace(Ch) or Ch == '"' or Ch == '\'' or Ch == '`';
}

// Upper-cases the first character of each word, or of the first word only, and leaves the rest as
// it is. Text is the function's own handle, so the caller's string keeps its characters.
HVString HVCapitalize(HVString Text, bool AllWords)
{
    bool InWord = false;
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        const char Ch = Text.GetChars()[i];
        if (HVIsWhitespaceOrQuote(Ch))
        {
            InWord = false;
            continue;
        }
        if (not InWord)
        {
            const char Upper = HVLOW_ToUpperCase(Ch);
            // Writing only on a real change spares a shared block from being copied when the text
            // is already capitalized.
            if (Upper != Ch)
                Text[i] = Upper;
            // Stops after the first word even if its first character needed no change: "Hello
            // world" stays as it is.
            if (not AllWords)
                break;
        }
        InWord = true;
    }
    return Text;
}

namespace
{

HVString StripWholeText(const HVString& Text, int Where)
{
    int Begin = 0;
    int End = Text.GetLength();
    // In a text of white space only, this loop brings Begin up to End; the trailing loop then
    // stops at once and the result is empty.
    if (Where == HVStripLeading or Where == HVStripBoth)
        while (Begin < End and HVLOW_IsWhitespace(Text[Begin]))
            ++Begin;
    if (Where == HVStripTrailing or Where == HVStripBoth)
        while (End > Begin and HVLOW_IsWhitespace(Text[End - 1]))
            --End;
    if (Begin == 0 and End == Text.GetLength())
        return Text;
    return HVString(Text.GetChars() + Begin, End - Begin);
}

} // namespace

HVString HVStripWhitespace(const HVString& Text, int Where, int StripMode)
{
    if (StripMode == smWholeText)
        return StripWholeText(Text, Where);
    HVAssert(StripMode == smMultiline);
    if (StripMode != smMultiline)
        return Text;

    HVString Result;
    // Stripping only shortens lines, so the length of Text is room enough for the result.
    Result.SetEmptyWithCapacity(Text.GetLength());
    bool FirstLine = true;
    for (HVReadOnlyIterator<HVString> Line = HVIterateLines(Text, '\n'); Line.IsValid(); Line.Advance())
    {
        // The separator goes before each line but the first, so none is added after the last: " a
        // \n b" stripped on both sides gives "a\nb".
        if (not FirstLine)
            Result += '\n';
        const HVString Stripped = StripWholeText(*Line, Where);
        // Replacing zero characters at the end is an append by length, which needs no NUL search
        // in the stripped line.
        Result.ReplaceWithoutShrinking(Result.GetLength(), 0, Stripped.GetChars(), Stripped.GetLength());
        FirstLine = false;
    }
    // When nothing was stripped, the caller gets the original block and the new one is dropped.
    return Result == Text ? Text : Result;
}

HVString HVExpandTabs(const HVString& Text, int NumSpaces)
{
    const int NumTabs = HVCountOccurrences(Text, '\t');
    if (NumTabs == 0)
        return Text;
    // A negative count is taken as 0, which removes the tabs.
    NumSpaces = std::max(NumSpaces, 0);
    // Each tab gives way to NumSpaces characters, whatever its column: "a\tb" with 4 spaces needs
    // 3 + 1 * 3 = 6.
    HVString Result(Text.GetLength() + NumTabs * (NumSpaces - 1));
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        if (Text[i] == '\t')
            Result.Append(' ', NumSpaces);
        else
            Result.Append(Text[i], 1);
    }
    return Result;
}

HVString HVRemoveCharacters(HVString Text, char Ch1, char Ch2)
{
    // Both passes apply the same test, so Kept is exactly the length of the result. Passing one
    // character twice removes just that one.
    const char* Chars = Text.GetChars();
    int Kept = 0;
    for (int i = 0; i < Text.GetLength(); ++i)
        if (Chars[i] != Ch1 and Chars[i] != Ch2)
            ++Kept;
    if (Kept == Text.GetLength())
        return Text;
    HVString Result(Kept);
    for (int i = 0; i < Text.GetLength(); ++i)
        if (Chars[i] != Ch1 and Chars[i] != Ch2)
            Result.Append(Chars[i], 1);
    return Result;
}

int HVCountOccurrences(HVString Text, char Ch)
{
    int Count = 0;
    // Counts up to the first NUL, so asking for the NUL itself gives 0.
    for (const char* p = Text.GetChars(); *p != '\0'; ++p)
        if (*p == Ch)
            ++Count;
    return Count;
}

int HVCountNewLineCharacters(HVString Text)
{
    return HVCountOccurrences(Text, '\n');
}

HVString HVMakeSingleLineExcerpt(const HVString& Text)
{
    // Built once, on the first call, and only read afterwards.
    static const HVCharacterTranslationTable OntoOneLine = [] {
        HVCharacterTranslationTable Table;
        Table.SetTranslation('\n', ' ');
        Table.SetTranslation('\r', ' ');
        Table.SetTranslation('\t', ' ');
        return Table;
    }();
    constexpr int ExcerptLength = 256;
    // Cutting first means that at most 256 characters are translated. Each is replaced one for
    // one, so "\r\n" becomes two spaces.
    return OntoOneLine.Translate(Text.GetLeft(ExcerptLength));
}

HVString HVConvertNewLinesToCRLF(const HVString& Text)
{
    int Missing = 0;
    // A newline that already follows a carriage return is left alone, so converting twice changes
    // nothing more. "a\nb\r\nc" has 6 characters and one bare newline, giving 7.
    for (int i = 0; i < Text.GetLength(); ++i)
        if (Text[i] == '\n' and (i == 0 or Text[i - 1] != '\r'))
            ++Missing;
    if (Missing == 0)
        return Text;
    HVString Result(Text.GetLength() + Missing);
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        if (Text[i] == '\n' and (i == 0 or Text[i - 1] != '\r'))
            Result.Append('\r', 1);
        Result.Append(Text[i], 1);
    }
    return Result;
}

HVString HVRemoveCarriageReturns(const HVString& Text)
{
    return HVRemoveCharacters(Text, '\r', '\r');
}

// ---- Character translation ---------------------------------------------------------------------------------

HVCharacterTranslationTable::HVCharacterTranslationTable()
{
    // Every character starts out mapped to itself, so a table changes only what is set later.
    for (int i = 0; i < 256; ++i)
        Entries[i] = static_cast<uint16_t>(i);
}

void HVCharacterTranslationTable::SetTranslation(char From, char To)
{
    // Where char is signed, a character above 127 would be a negative index; the cast turns -23
    // into 233. A later setting for the same character replaces the earlier one.
    Entries[static_cast<unsigned char>(From)] = static_cast<unsigned char>(To);
}

void HVCharacterTranslationTable::SetDeletion(char Ch)
{
    Entries[static_cast<unsigned char>(Ch)] = Deleted;
}

HVString HVCharacterTranslationTable::Translate(HVString Text) const
{
    const char* Chars = Text.GetChars();
    HVString Result(Text.GetLength());
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        const uint16_t Entry = Entries[static_cast<unsigned char>(Chars[i])];
        // Deleted is tested on the full 16-bit entry, before the narrowing to char. Deletions only
        // shorten the text, so its length suffices as capacity.
        if (Entry != Deleted)
            Result.Append(static_cast<char>(Entry), 1);
    }
    return Result;
}
