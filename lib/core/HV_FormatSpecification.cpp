#include "lib/core/HV_FormatSpecification.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_StringSubroutines.h"

#include <algorithm>

namespace
{

// An integer keyword value: the whole text is a base-10 number within [Minimum, Maximum].
bool ReadIntegerValue(const HVString& Value, long Minimum, long Maximum, long& Result)
{
    bool Error = false;
    Result = HVTextToLongWithoutThrowing(Value.GetChars(), Value.GetLength(), Error, 10);
    return not Error and Result >= Minimum and Result <= Maximum;
}

// A truth value: false when it starts (after blanks) with 0, F, N, f or n; anything else is true.
bool ReadTruthValue(const HVString& Value)
{
    const HVString Text = HVStripWhitespace(Value, HVStripLeading, smWholeText);
    if (Text.IsNull())
        return true;
    switch (Text.GetFirstChar())
    {
    case '0': case 'F': case 'N': case 'f': case 'n': return false;
    default: return true;
    }
}

// A word value such as "ASNEEDED": upper-cased and stripped of white space at both ends.
HVString ReadWordValue(const HVString& Value)
{
    return HVStripWhitespace(Value, HVStripBoth, smWholeText).GetUpperCase();
}

// One [KEY=VALUE] item; keys that are not known and values that cannot be used change nothing.
void ApplyKeyword(HVTextStreamFormatter& Formatter, const HVString& Key, const HVString& Value)
{
    long Number = 0;
    if (Key == "WIDTH")
    {
        if (ReadIntegerValue(Value, 0, 9999, Number))
            Formatter.Set<Widthx>(static_cast<int>(Number));
    }
    else if (Key == "PADCHAR")
        Formatter.Set<PadCharx>(Value.GetFirstChar());
    else if (Key == "BASE")
    {
        if (ReadIntegerValue(Value, 2, 36, Number))
            Formatter.Set<Basex>(static_cast<char>(Number));
    }
    else if (Key == "PRECISION")
    {
        if (ReadIntegerValue(Value, 0, 32, Number))
            Formatter.Set<Precisionx>(static_cast<int>(Number));
    }
    else if (Key == "PRECISIONORIGIN")
    {
        const HVString Word = ReadWordValue(Value);
        if (Word == "DECIMALPOINT")
            Formatter.Set<PrecisionOriginx>(HVPrecisionFromDecimalPoint);
        else if (Word == "FIRSTSIGNIFICANTDIGIT")
            Formatter.Set<PrecisionOriginx>(HVPrecisionFromFirstSignificantDigit);
    }
    else if (Key == "SHOWEXPONENT")
    {
        const HVString Word = ReadWordValue(Value);
        if (Word == "NEVER")
            Formatter.Set<ShowExponentx>(HVShowExponentNever);
        else if (Word == "ALWAYS")
            Formatter.Set<ShowExponentx>(HVShowExponentAlways);
        else if (Word == "ASNEEDED")
            Formatter.Set<ShowExponentx>(HVShowExponentAsNeeded);
    }
    else if (Key == "SHOWPLUS")
        Formatter.Set<ShowPlusx>(ReadTruthValue(Value));
    else if (Key == "SHOWTRAILINGPOINT")
        Formatter.Set<ShowTrailingPointx>(ReadTruthValue(Value));
    else if (Key == "SHOWTRAILINGZEROS")
        Formatter.Set<ShowTrailingZerosx>(ReadTruthValue(Value));
    else if (Key == "EXPONENTSYMBOL")
        Formatter.Set<ExponentSymbolx>(Value);
}

// Reads a specification left to right, setting attributes as it goes; the precision number is kept for last.
class SpecificationReader
{
public:
    SpecificationReader(const HVString& aSpecification, HVTextStreamFormatter& aFormatter)
        : Spec(aSpecification), Length(aSpecification.GetLength()), Formatter(aFormatter)
    {
    }

    void Apply()
    {
        while (i < Length and ReadItem())
            ;
        if (HasPrecision)
        {
            if (CountsSignificantDigits)
                Formatter << HVSetNumDigitsDisplayed(Precision);
            else
                Formatter << HVSetNumDigitsPastDecimalPoint(Precision);
        }
    }

private:
    // Reads the item at i and moves past it; false when reading stops (an unterminated keyword item).
    bool ReadItem()
    {
        const char Ch = Spec[i];
        if (HVLOW_IsDigit(Ch))
        {
            ReadPrecision();
            return true;
        }
        if (Ch == '[')
            return ReadKeywordItem();
        ++i;
        switch (Ch)
        {
        case '#': CountsSignificantDigits = true; break;
        case ',':
            Formatter.Set<GroupSizex>(3);
            Formatter.Set<GroupSymbolx>(HVString(","));
            break;
        case '-':
        case '?':
            // Each takes the character after it along, whatever it is; at the end it is skipped alone.
            if (i < Length)
            {
                const char Next = Spec[i++];
                if (Ch == '-' and Next == ',')
                    Formatter.Set<GroupSizex>(0);
                else if (Next == 'E' or Next == 'e')
                    Formatter.Set<ShowExponentx>(Ch == '-' ? HVShowExponentNever : HVShowExponentAsNeeded);
            }
            break;
        case 'E': case 'e': Formatter.Set<ShowExponentx>(HVShowExponentAlways); break;
        case 'B': case 'b': Formatter.Set<Basex>(2); break;
        case 'O': case 'o': Formatter.Set<Basex>(8); break;
        case 'D': case 'd': Formatter.Set<Basex>(10); break;
        case 'H': case 'h': Formatter.Set<Basex>(16); break;
        default: break;   // anything else, blanks included, is skipped
        }
        return true;
    }

    void ReadPrecision()
    {
        Precision = 0;
        for (; i < Length and HVLOW_IsDigit(Spec[i]); ++i)
            Precision = std::min(Precision * 10 + (Spec[i] - '0'), HVSetFormat::MaxPrecision);
        HasPrecision = true;
    }

    // [KEY=VALUE]. The character after '[' always belongs to KEY and the one after '=' to VALUE, so
    // "[PADCHAR=]]" pads with ']'.
    bool ReadKeywordItem()
    {
        const int KeyStart = i + 1;
        const int Equals = Find('=', KeyStart + 1);
        if (Equals == HV_NoMatch)
            return false;
        const int ValueStart = Equals + 1;
        const int Close = Find(']', ValueStart + 1);
        if (Close == HV_NoMatch)
            return false;
        const HVString Key = HVString(Spec.GetChars() + KeyStart, Equals - KeyStart).GetUpperCase();
        const HVString Value(Spec.GetChars() + ValueStart, Close - ValueStart);
        ApplyKeyword(Formatter, Key, Value);
        i = Close + 1;
        return true;
    }

    // The index of the first Ch at or after From, or HV_NoMatch.
    int Find(char Ch, int From) const
    {
        for (int j = From; j < Length; ++j)
            if (Spec[j] == Ch)
                return j;
        return HV_NoMatch;
    }

    const HVString& Spec;
    const int Length;
    HVTextStreamFormatter& Formatter;
    int i = 0;
    bool HasPrecision = false;
    int Precision = 0;
    bool CountsSignificantDigits = false;
};

} // namespace

void HVSetFormat::Apply(HVTextStreamFormatter& Formatter) const
{
    SpecificationReader(Specification, Formatter).Apply();
}
