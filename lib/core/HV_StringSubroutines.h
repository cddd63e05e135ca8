// String subroutines on top of HVString: text to numbers with the library's standard error, numbers to text
// through a format specification, white space, tabs, capitals, line ends and character translation.
#pragma once

#include "lib/core/HV_String.h"

#include <cstdint>

// Text to numbers. The whole text must be the number: strtol and strtod skip leading white space and accept a
// sign, but any character left over (trailing white space included) or an empty text throws "Cannot recognize
// number". Values out of range are clamped as the run time does. Base 0 lets the prefix decide.
long HVTextToLong(const HVString& Text, int Base);
// The same for a text of Length bytes; only 1 to 255 bytes can be a number.
long HVTextToLong(const char* Text, int Length, int Base);
// The same checks without throwing: sets Error and returns -9999 when the text is not a number.
long HVTextToLongWithoutThrowing(const char* Text, int Length, bool& Error, int Base);
// Only decimal numbers are read: the run time's "inf", "nan" and hexadecimal forms are not numbers here.
double HVTextToDouble(const HVString& Text);
double HVTextToDouble(const char* Text, int Length);
// The same checks without throwing: sets Error and returns 0 when the text is not a number.
double HVTextToDoubleWithoutThrowing(const HVString& Text, bool& Error);

// What the text was expected to be.
constexpr int HVNumberKindInteger = 0;
constexpr int HVNumberKindReal = 1;
// Throws HVException "Cannot recognize number": "The text '<Text>' cannot be recognized as an integer." or
// "... as a floating-point number.".
[[noreturn]] void HVThrowCannotRecognizeNumber(const HVString& Text, int Kind);

// Value written by a formatter; a non-empty FormatSpecification is applied first (see HVSetFormat).
HVString HVToString(long Value, const HVString& FormatSpecification);

// Quote characters: '"', '\'' and '`'.
bool HVIsWhitespaceOrQuote(char Ch);
// Upper-cases the first character of the first word, or of every word with AllWords. Words are runs of
// characters that are neither white space nor quotes.
HVString HVCapitalize(HVString Text, bool AllWords);

// Where white space is removed, and whether the text is stripped as a whole or line by line.
constexpr int HVStripLeading = 0;
constexpr int HVStripTrailing = 1;
constexpr int HVStripBoth = 2;
enum HVStripMode
{
    smWholeText = 0,
    smMultiline = 1   // each line is stripped; lines are rejoined with single line feeds
};
// The text without white space at the chosen ends. When nothing is removed the same string is returned.
HVString HVStripWhitespace(const HVString& Text, int Where, int StripMode);

// Every tab replaced by NumSpaces blanks (no tab stops).
HVString HVExpandTabs(const HVString& Text, int NumSpaces);
// Text without any Ch1 or Ch2; Text itself when neither occurs.
HVString HVRemoveCharacters(HVString Text, char Ch1, char Ch2);
// Occurrences of Ch, and of line feeds, up to the first NUL.
int HVCountOccurrences(HVString Text, char Ch);
int HVCountNewLineCharacters(HVString Text);
// The first 256 characters on one line: line feeds, carriage returns and tabs become blanks.
HVString HVMakeSingleLineExcerpt(const HVString& Text);
// For the clipboard: a carriage return before every line feed that does not already follow one.
HVString HVConvertNewLinesToCRLF(const HVString& Text);
// For text from the clipboard and from files: every carriage return removed.
HVString HVRemoveCarriageReturns(const HVString& Text);

// Maps each of the 256 byte values to a replacement character, or deletes it.
class HVCharacterTranslationTable
{
public:
    // Every character translates to itself.
    HVCharacterTranslationTable();

    void SetTranslation(char From, char To);
    void SetDeletion(char Ch);
    // Each character of Text replaced by its entry; deleted characters are left out.
    HVString Translate(HVString Text) const;

    // The entry of a deleted character.
    static constexpr uint16_t Deleted = 257;

private:
    uint16_t Entries[256];
};
