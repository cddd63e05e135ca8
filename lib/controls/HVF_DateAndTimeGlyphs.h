// Date texts and the text date input: the range a date field accepts, the reading of a typed date with the messages
// that explain a refusal, the sample texts that size date fields and the calendar to the widest date their font can
// show, and TextDateGlyph, the one-line date field.
//
// TextDateGlyph: the user types a date such as January 5, 1998; the field reads it on every change, shows a text
// it cannot read (or a date out of its range) in the invalid-text colour, and refuses it with an explanation when
// a dialog validates. Its date is always the last one typed that was read and lay in range.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"
#include "lib/controls/HVF_ValidatedTextEditGlyph.h"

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

// The sample texts of the field font (fmField) on the screen, measured at the first request and kept for the run.
HVString HVFGetSampleDateText();
char HVFGetWidestDigit();

class TextDateGlyph;

// The editor inside a date field: its text parses when it names a date in the owner's range, which then becomes
// the owner's date.
class TextDateValidatedTextEditGlyph : public ValidatedTextEditGlyph
{
public:
    explicit TextDateValidatedTextEditGlyph(TextDateGlyph* anOwner);
    void Cust_ParseText(ParseResultType& Result) override;

private:
    TextDateGlyph* Owner;
};

class TextDateGlyph : public ControlGlyph
{
public:
    // Shows the date, which must lie from 1 January 1600 to 31 December 2999.
    explicit TextDateGlyph(const HVDate& aDate);

    // Shows the date in the "{Date}" form; the date must lie in the range.
    void SetDate(const HVDate& aDate);
    // The last date accepted.
    HVDate GetDate() const { return Date; }
    HVString GetText() const;
    // A text set by the program, which must parse.
    void SetText(const HVString& Text);
    HVDate GetMinimumDate() const { return MinimumDate; }
    HVDate GetMaximumDate() const { return MaximumDate; }
    void SetValidationFunction(const HVFTextValidationFunction& Function);
    // The first child ("TEG").
    TextDateValidatedTextEditGlyph* GetEditor() const;

    void ComputeDesiredSize() override;
    void Layout() override;
    // A failure of the editor blames the whole field.
    void Validate() override;
    // A text change of the editor becomes the field's own notification.
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void BeginKeyboardEntry() override;
    // The editor gets the style and its size again (the frame's thickness changes it).
    void SetFrameStyle(int Style) override;

private:
    friend class TextDateValidatedTextEditGlyph;

    HVDate Date;
    HVDate MinimumDate;
    HVDate MaximumDate;
};

// The text of a date field changed by the user.
class HVFTextDateChangeNotificationMessage : public HVFControlChangeNotificationMessage
{
public:
    explicit HVFTextDateChangeNotificationMessage(TextDateGlyph* aField)
        : HVFControlChangeNotificationMessage(aField)
    {
    }
    TextDateGlyph* GetTextDateGlyph() const { return static_cast<TextDateGlyph*>(GetControl()); }
};
