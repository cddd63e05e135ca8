// Date texts of the date inputs: the range a date field accepts, the reading of a typed date with the messages that
// explain a refusal, and the sample texts that size date fields and the calendar to the widest date their font can
// show.
#pragma once

#include "lib/gdi/HVR_ConcreteFont.h"

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <functional>

// The widest range a date field takes: 1 January 1600 to 31 December 2999.
HVDate HVFGetEarliestFieldDate();
HVDate HVFGetLatestFieldDate();

// Reads the text typed into a date field. A text that names a legal date (a month name, which may be cut to its
// first three letters, with a day and a four-digit year) from MinimumDate to MaximumDate inclusive answers true and
// sets Date. Anything else answers false, leaves Date as it was, and sets Title and Message to what the user is
// told: purely numeric dates are refused, since their century would be a guess.
bool HVFParseDateText(const HVString& Text, const HVDate& MinimumDate, const HVDate& MaximumDate, HVDate& Date,
                      HVString& Title, HVString& Message);

// The texts a date field is sized by, for one font.
struct HVFDateSampleTexts
{
    // The widest month name, a blank, two widest digits, ", ", four widest digits and "XX" for good measure.
    HVString SampleDateText;
    // The digit with the largest width; the lowest such digit when several are as wide.
    char WidestDigit = '0';
};

// Measures the sample texts with the font's 256 character widths (for the digits) and the width of a whole text
// in it (for the month names, whose width is not the sum of their letters'). Of month names as wide, the earlier
// month wins.
HVFDateSampleTexts HVFMeasureDateSampleTexts(const int* CharacterWidths,
                                             const std::function<int(const HVString&)>& TextWidth);
// The same for a font realised on a device context.
HVFDateSampleTexts HVFMeasureDateSampleTexts(const HVRConcreteFont& Font, HDC hDC);
