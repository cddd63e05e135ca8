/*
 * Parses the typed text into an integer and checks it against two bounds. Cust_ParseText trims the
 * text, converts it to long and then settles the result in one of three ways: the conversion's own
 * error, a range error, or acceptance. Only acceptance changes the stored value there, so a
 * refused text leaves the last good one in place. A conversion that ends on a limit of long is
 * looked at again, since the limit itself may have been typed.
 */
#include "lib/controls/HVF_IntegerInputGlyph.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_StringSubroutines.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// The conversion answers a number beyond its type with the type's limit. The text names more than the limit when
// its digits, without white space, sign and leading zeros, differ from the limit's.
bool IsBeyondConversionRange(const HVString& Text, long Converted)
{
    // Only a result on a limit of long can stand for a number beyond it.
    if (Converted != LONG_MAX and Converted != LONG_MIN)
        return false;
    const char* Digits = Text.GetChars();
    while (HVLOW_IsWhitespace(*Digits))
        ++Digits;
    if (*Digits == '+' or *Digits == '-')
        ++Digits;
    while (*Digits == '0')
        ++Digits;
    HVStringStream Limit(24);
    Limit << Converted;
    const char* LimitDigits = Limit.GetChars();
    if (*LimitDigits == '-')
        ++LimitDigits;
    // Where long has 32 bits, 2147483647 equals the limit and is in range, while 2147483648
    // converts to the same limit but differs in its digits.
    return std::strcmp(Digits, LimitDigits) != 0;
}

} // namespace

IntegerInputGlyph::IntegerInputGlyph(int aValue, int aMinimumValue, int aMaximumValue, int WidthInDigits)
    : ValidatedTextEditGlyph(esmSingleLine), MinimumValue(aMinimumValue), MaximumValue(aMaximumValue)
{
    HVAssertText(aMinimumValue < aMaximumValue, "aMinimumValue < aMaximumValue");
    SetDesiredSizeInCharacters(WidthInDigits + 1, 1, true, true);
    SetValue(aValue);
}

void IntegerInputGlyph::SetValue(int aValue)
{
    Value = aValue;
    HVAssertText(Value >= MinimumValue, "Value >= MinimumValue");
    HVAssertText(Value <= MaximumValue, "Value <= MaximumValue");
    HVStringStream Text(16);
    Text << Value;
    ValidatedTextEditGlyph::SetText(Text);
}

void IntegerInputGlyph::Cust_ParseText(ParseResultType& Result)
{
    const HVString Text = GetText().Strip(3);
    long Number = 0;
    try
    {
        Number = HVTextToLong(Text, 10);
    }
    catch (const HVException& Failure)
    {
        Result.ResultCode = ParseResultType::prError;
        Result.Title = Failure.GetTitle();
        Result.Message = Failure.GetMessage();
        return;
    }
    const bool BeyondType = IsBeyondConversionRange(Text, Number);
    // Where long is no wider than int, an overflowed number can equal the widest bound and pass
    // the plain comparison; BeyondType then decides, by the sign.
    const bool TooSmall = Number < MinimumValue or (BeyondType and Number < 0);
    const bool TooLarge = Number > MaximumValue or (BeyondType and Number > 0);
    if (not TooSmall and not TooLarge)
    {
        Result.ResultCode = ParseResultType::prAccepted;
        // Both bounds are ints, so a number between them fits the cast.
        Value = static_cast<int>(Number);
        return;
    }
    Result.ResultCode = ParseResultType::prError;
    Result.Title = "Integer out of range";
    HVStringStream Message(200);
    Message << "The number " << Text << " is " << (TooSmall ? "too small" : "too large");
    if (MinimumValue == INT32_MIN)
        Message << ".  Please enter an integer less than or equal to " << MaximumValue;
    else if (MaximumValue == INT32_MAX)
        Message << ".  Please enter an integer greater than or equal to " << MinimumValue;
    else
        Message << ".  Please enter an integer between " << MinimumValue << " and " << MaximumValue;
    Message << ".";
    Result.Message = Message;
}
