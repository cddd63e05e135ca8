#include "lib/controls/HVF_DateAndTimeGlyphs.h"

#include "lib/gui/HVF_ApplicationServices.h"

HVDate HVFGetEarliestFieldDate()
{
    return HVDate(1, 1, 1600);
}

HVDate HVFGetLatestFieldDate()
{
    return HVDate(31, 12, 2999);
}

bool HVFParseDateText(const HVString& Text, const HVDate& MinimumDate, const HVDate& MaximumDate, HVDate& Date,
                      HVString& Title, HVString& Message)
{
    const HVString Minimum = MinimumDate.Format("{Date}");
    const HVString Maximum = MaximumDate.Format("{Date}");

    // The parser may have set its result before it found trailing text, so it reads into a date of its own.
    HVDate Parsed;
    if (not HVParseDate(Text, Parsed))
    {
        Title = "Unrecognized date";
        Message = HVFGetApplicationName() + " cannot interpret '" + Text + "' as a date.  Dates should be expressed "
                  "in the form '" + HVDate(1, 1, 1996).Format("{Date}") + "'.  The month name may be abbreviated.\n"
                  "Dates of the form ##/##/## are not allowed, due to the potential confusion in determining which "
                  "century the date refers to.\nThe date must be between " + Minimum + " and " + Maximum + ".";
        return false;
    }
    if (Parsed < MinimumDate or MaximumDate < Parsed)
    {
        Title = "Date out of range";
        Message = "Please enter a date between " + Minimum + " and " + Maximum + ".";
        return false;
    }
    Date = Parsed;
    return true;
}

HVFDateSampleTexts HVFMeasureDateSampleTexts(const int* CharacterWidths,
                                             const std::function<int(const HVString&)>& TextWidth)
{
    HVFDateSampleTexts Result;
    for (char Digit = '1'; Digit <= '9'; ++Digit)
        if (CharacterWidths[static_cast<unsigned char>(Digit)] >
            CharacterWidths[static_cast<unsigned char>(Result.WidestDigit)])
            Result.WidestDigit = Digit;

    HVString WidestMonthName;
    int WidestMonthWidth = -1;
    for (int Month = 1; Month <= 12; ++Month)
    {
        const HVString Name = HVDate(1, Month, 1995).Format("{Month}");
        const int Width = TextWidth(Name);
        if (Width > WidestMonthWidth)
        {
            WidestMonthName = Name;
            WidestMonthWidth = Width;
        }
    }

    Result.SampleDateText = WidestMonthName + " " + HVString(Result.WidestDigit, 2) + ", " +
                            HVString(Result.WidestDigit, 4) + "XX";
    return Result;
}

HVFDateSampleTexts HVFMeasureDateSampleTexts(const HVRConcreteFont& Font, HDC hDC)
{
    return HVFMeasureDateSampleTexts(Font.GetCharacterWidths(hDC),
                                     [&](const HVString& Text) { return Font.GetTextExtent(Text, hDC).X; });
}
