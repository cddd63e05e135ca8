// FloatInputGlyph: a one-line field for a real number in a closed range, shown with a given number of significant
// digits and, when allowed, undefined (an empty text). A typed text is accepted when, without the blanks round it,
// it is a decimal number within the range; the field then holds its value at once. Any other text shows in the
// invalid-text colour and is refused when a dialog validates, with the conversion's message or "Number out of
// range". The largest and the most negative double as limits mean no limit.
#pragma once

#include "lib/controls/HVF_ValidatedTextEditGlyph.h"

#include "lib/core/HV_StringStream.h"

class FloatInputGlyph : public ValidatedTextEditGlyph
{
public:
    // An undefined start value allows undefined values whatever AllowUndefined says ("aNumSignificantDigits > 0
    // and aNumSignificantDigits < 99", "aMinimumValue < aMaximumValue").
    FloatInputGlyph(double aValue, int NumSignificantDigits, double aMinimumValue, double aMaximumValue,
                    bool aAllowUndefined);

    // The last accepted value; the undefined value (a NaN) when undefined.
    double GetValue() const { return Value; }
    // Shows the value with the glyph's precision; it must lie in the range, or be undefined when that is allowed.
    void SetValue(double aValue);
    bool IsValueUndefined() const;

    void Cust_ParseText(ParseResultType& Result) override;

private:
    double Value = 0;
    double MinimumValue;
    double MaximumValue;
    // Writes the value and the range messages with the glyph's precision.
    HVStringStream Formatter;
    bool AllowUndefined;
};
