// IntegerInputGlyph: a one-line field for an integer in a closed range. A typed text is accepted when, without the
// blanks round it, it is a decimal integer within the range; the field then holds its value at once. Any other
// text shows in the invalid-text colour and is refused when a dialog validates, with the conversion's message or
// "Integer out of range". A number too long for the type is out of range too.
#pragma once

#include "lib/controls/HVF_ValidatedTextEditGlyph.h"

class IntegerInputGlyph : public ValidatedTextEditGlyph
{
public:
    // WidthInDigits + 1 characters wide ("aMinimumValue < aMaximumValue").
    IntegerInputGlyph(int aValue, int aMinimumValue, int aMaximumValue, int WidthInDigits);

    // The last accepted value.
    int GetValue() const { return Value; }
    // Shows the value, which must lie in the range.
    void SetValue(int aValue);

    void Cust_ParseText(ParseResultType& Result) override;

private:
    int Value = 0;
    int MinimumValue;
    int MaximumValue;
};
