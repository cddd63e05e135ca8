/*
 * Keeps a number and its edit text in step in both directions. SetValue formats a number into the
 * text of the base class, and Cust_ParseText turns the typed text back into the number, which
 * changes only when the text is accepted. Both write through the one Formatter, so its old text is
 * cleared before each use.
 */
#include "lib/controls/HVF_FloatInputGlyph.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_StringSubroutines.h"

#include <algorithm>

FloatInputGlyph::FloatInputGlyph(double aValue, int NumSignificantDigits, double aMinimumValue,
                                 double aMaximumValue, bool aAllowUndefined)
    : ValidatedTextEditGlyph(esmSingleLine), MinimumValue(aMinimumValue), MaximumValue(aMaximumValue),
      AllowUndefined(aAllowUndefined or HVIsUndefinedDouble(aValue))
{
    HVAssertText(NumSignificantDigits > 0 and NumSignificantDigits < 99,
                 "aNumSignificantDigits > 0 and aNumSignificantDigits < 99");
    HVAssertText(aMinimumValue < aMaximumValue, "aMinimumValue < aMaximumValue");
    // The precision has to be in place before SetValue writes the first text.
    Formatter << SetPrecision(NumSignificantDigits);
    SetDesiredSizeInCharacters(std::max(NumSignificantDigits, 3), 1, true, true);
    SetValue(aValue);
}

bool FloatInputGlyph::IsValueUndefined() const
{
    return HVIsUndefinedDouble(Value);
}

void FloatInputGlyph::SetValue(double aValue)
{
    Value = aValue;
    Formatter = "";
    if (HVIsUndefinedDouble(Value))
        HVAssertText(AllowUndefined, "AllowUndefined");
    else
    {
        HVAssertText(Value >= MinimumValue, "Value >= MinimumValue");
        HVAssertText(Value <= MaximumValue, "Value <= MaximumValue");
        Formatter << Value;
    }
    // A copy of its own: the formatter's text is reused.
    ValidatedTextEditGlyph::SetText(HVString(Formatter.GetChars(), Formatter.GetLength()));
}

void FloatInputGlyph::Cust_ParseText(ParseResultType& Result)
{
    const HVString Text = GetText().Strip(3);
    // An empty text is settled before the conversion. Without AllowUndefined it goes on to
    // HVTextToDouble like any other text.
    if (AllowUndefined and Text.IsNull())
    {
        Value = HVGetUndefinedDouble();
        Result.ResultCode = ParseResultType::prAccepted;
        return;
    }
    double Number = 0;
    try
    {
        Number = HVTextToDouble(Text);
    }
    catch (const HVException& Failure)
    {
        // Value is left alone here, so GetValue still returns the last accepted number.
        Result.ResultCode = ParseResultType::prError;
        Result.Title = Failure.GetTitle();
        Result.Message = Failure.GetMessage();
        return;
    }
    // Written with "not" because every comparison with a NaN is false: a NaN thus counts as too
    // small and is refused. With limits 0 and 10, the number 10 passes both tests and 10.5 fails
    // the second.
    const bool TooSmall = not(Number >= MinimumValue);
    if (not TooSmall and not(Number > MaximumValue))
    {
        Result.ResultCode = ParseResultType::prAccepted;
        Value = Number;
        return;
    }
    Result.ResultCode = ParseResultType::prError;
    Result.Title = "Number out of range";
    Formatter = "";
    Formatter << "The number " << Text << " is " << (TooSmall ? "too small" : "too large");
    // Only limits that are set are named: 0 and 10 give "between 0 and 10", a lone minimum gives
    // "greater than or equal to".
    if (MinimumValue != HVLOW_GetMostNegativeDouble())
    {
        if (MaximumValue != HVLOW_GetMaxDouble())
            Formatter << ".  Please enter an value between " << MinimumValue << " and " << MaximumValue;
        else
            Formatter << ".  Please enter a value greater than or equal to " << MinimumValue;
    }
    else
        Formatter << ".  Please enter a value less than or equal to " << MaximumValue;
    Formatter << ".";
    Result.Message = HVString(Formatter.GetChars(), Formatter.GetLength());
}
