/*
 * Parses and checks dates typed as text, measures a sample text wide enough for a date, and builds
 * the text date field from both. The field wraps one editor child: validating the editor calls
 * HVFParseDateText with the owner's limits and writes an accepted date straight into the owner.
 * The sample texts are measured once for the field font and then shared.
 */
#include "lib/controls/HVF_DateAndTimeGlyphs.h"

#include "lib/controls/HVF_Validator.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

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
    // Both limits are inclusive: a date equal to either one is accepted.
    if (Parsed < MinimumDate or MaximumDate < Parsed)
    {
        Title = "Date out of range";
        Message = "Please enter a date between " + Minimum + " and " + Maximum + ".";
        return false;
    }
    // Written only after both checks, so a rejected text leaves the caller's date as it was and
    // sets Title and Message instead.
    Date = Parsed;
    return true;
}

HVFDateSampleTexts HVFMeasureDateSampleTexts(const int* CharacterWidths,
                                             const std::function<int(const HVString&)>& TextWidth)
{
    HVFDateSampleTexts Result;
    // Starts from the digit the result holds by default and replaces it only with a strictly wider
    // one, so in a font with equal digit widths the default stays.
    for (char Digit = '1'; Digit <= '9'; ++Digit)
        if (CharacterWidths[static_cast<unsigned char>(Digit)] >
            CharacterWidths[static_cast<unsigned char>(Result.WidestDigit)])
            Result.WidestDigit = Digit;

    HVString WidestMonthName;
    // Below any real width, so the first month is always taken and the name cannot stay unset.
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

    // If September is the widest month and 8 the widest digit, this gives "September 88, 8888XX";
    // the two letters at the end add spare width.
    Result.SampleDateText = WidestMonthName + " " + HVString(Result.WidestDigit, 2) + ", " +
                            HVString(Result.WidestDigit, 4) + "XX";
    return Result;
}

HVFDateSampleTexts HVFMeasureDateSampleTexts(const HVRConcreteFont& Font, HDC hDC)
{
    // Adapts a real font to the overload above, which needs only a width table and a measuring
    // function and so does not depend on a device context.
    return HVFMeasureDateSampleTexts(Font.GetCharacterWidths(hDC),
                                     [&](const HVString& Text) { return Font.GetTextExtent(Text, hDC).X; });
}

// ---- Sample texts of the field font -------------------------------------------------------------------------------

namespace {

const HVFDateSampleTexts& FieldFontSampleTexts()
{
    static HVFDateSampleTexts Samples;
    // An empty sample marks the cache as not yet measured. Measuring waits for the first call,
    // when the font metric and the screen context are needed, and the result is kept for later
    // calls.
    if (Samples.SampleDateText.GetLength() == 0)
        Samples = HVFMeasureDateSampleTexts(HVFGetFontMetric(fmField), HVFGetScreenDC().GetHDC());
    return Samples;
}

} // namespace

HVString HVFGetSampleDateText()
{
    return FieldFontSampleTexts().SampleDateText;
}

char HVFGetWidestDigit()
{
    return FieldFontSampleTexts().WidestDigit;
}

// ---- Text date input ----------------------------------------------------------------------------------------------

TextDateValidatedTextEditGlyph::TextDateValidatedTextEditGlyph(TextDateGlyph* anOwner)
    : ValidatedTextEditGlyph(esmSingleLine), Owner(anOwner)
{
}

void TextDateValidatedTextEditGlyph::Cust_ParseText(ParseResultType& Result)
{
    // The owner's Date is passed as the result, so an accepted text updates the field at once and
    // a rejected one keeps the previous date.
    const bool Accepted = HVFParseDateText(GetText(), Owner->MinimumDate, Owner->MaximumDate, Owner->Date,
                                           Result.Title, Result.Message);
    Result.ResultCode = Accepted ? ParseResultType::prAccepted : ParseResultType::prError;
}

TextDateGlyph::TextDateGlyph(const HVDate& aDate)
    : MinimumDate(HVFGetEarliestFieldDate()), MaximumDate(HVFGetLatestFieldDate())
{
    auto* Editor = new TextDateValidatedTextEditGlyph(this);
    Editor->SetDesiredSizeForText(HVFGetSampleDateText(), 1, true, true);
    // The editor has to be added before SetDate, which finds it through GetEditor() as the first
    // child.
    AddChild(Editor);
    SetFocusChild(Editor);
    SetDate(aDate);
}

void TextDateGlyph::SetDate(const HVDate& aDate)
{
    Date = aDate;
    GetEditor()->SetText(Date.Format("{Date}"));
}

HVString TextDateGlyph::GetText() const
{
    return GetEditor()->GetText();
}

void TextDateGlyph::SetText(const HVString& Text)
{
    // Changes the text alone; Date follows when the editor parses the text and accepts it.
    GetEditor()->SetText(Text);
}

void TextDateGlyph::SetValidationFunction(const HVFTextValidationFunction& Function)
{
    GetEditor()->SetValidationFunction(Function);
}

TextDateValidatedTextEditGlyph* TextDateGlyph::GetEditor() const
{
    // The editor must stay the first child, since nearly everything in this class reaches it this
    // way.
    auto* Editor = dynamic_cast<TextDateValidatedTextEditGlyph*>(FirstChild);
    HVAssertText(Editor != nullptr, "TEG");
    return Editor;
}

void TextDateGlyph::ComputeDesiredSize()
{
    if (KeepExplicitDesiredSize())
        return;
    DesiredSize = GetEditor()->GetDesiredSize();
}

void TextDateGlyph::Layout()
{
    PlaceChild(GetEditor(), GetLocalBoundingBox());
}

void TextDateGlyph::Validate()
{
    // The children are validated first, so ValidateSelf runs after the editor has had its turn to
    // parse the text.
    HVFValidateAsOneInput(this, [this] { ValidateChildren(); });
    ValidateSelf();
}

void TextDateGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    ControlGlyph::HandleNotificationMessage(Message, Phase);
    auto* Change = dynamic_cast<HVFTextEditorTextChangeNotificationMessage*>(&Message);
    // Only text changes of the field's own editor are taken. They are absorbed and sent on as a
    // date change naming this glyph, so ancestors need not know the inner editor.
    if (Message.IsHandled() or Change == nullptr or Change->GetTextEditGlyph() != FirstChild)
        return;
    Message.SetHandled();
    HVFTextDateChangeNotificationMessage DateChange(this);
    Dispatch(DateChange);
}

void TextDateGlyph::BeginKeyboardEntry()
{
    ControlGlyph::BeginKeyboardEntry();
    GetEditor()->BeginKeyboardEntry();
}

void TextDateGlyph::SetFrameStyle(int Style)
{
    ControlGlyph::SetFrameStyle(Style);
    TextDateValidatedTextEditGlyph* Editor = GetEditor();
    // The editor fills the whole box, so the style is passed on to it. Its size for the sample
    // text is then set again with the new style in place.
    Editor->SetFrameStyle(Style);
    Editor->SetDesiredSizeForText(HVFGetSampleDateText(), 1, true, true);
}
