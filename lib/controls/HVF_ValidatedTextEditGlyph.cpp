/*
 * Keeps a cached verdict on whether the editor's text parses, and uses it for the text colour and
 * for validation. A text change reaches HandleStateChange, which parses and stores the verdict
 * before the base class reacts. ValidateSelf throws when the verdict is bad.
 */
#include "lib/controls/HVF_ValidatedTextEditGlyph.h"

#include "lib/controls/HVF_Validator.h"

#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

ValidatedTextEditGlyph::ValidatedTextEditGlyph(int aSizeMode) : TextEditGlyph(aSizeMode)
{
}

void ValidatedTextEditGlyph::SetText(const HVString& aText)
{
    TextEditGlyph::SetText(aText);
    ParseResultType Result;
    ParseCurrentText(Result);
    HVAssertText(Result.ResultCode != ParseResultType::prError, "ParseResult.ResultCode != prError");
    TextIsValid = true;
}

void ValidatedTextEditGlyph::ParseCurrentText(ParseResultType& Result)
{
    // Preset to accepted, so that without a validation function the glyph's own parsing still
    // runs.
    Result.ResultCode = ParseResultType::prAccepted;
    if (ValidationFunction)
        ValidationFunction(GetText(), Result);
    if (Result.ResultCode == ParseResultType::prAccepted)
        Cust_ParseText(Result);
}

void ValidatedTextEditGlyph::Cust_ParseText(ParseResultType& Result)
{
    Result.ResultCode = ParseResultType::prAccepted;
}

void ValidatedTextEditGlyph::ValidateSelf()
{
    if (TextIsValid)
        return;
    // Only the verdict is cached, so the text is parsed again to obtain the title and message for
    // the exception.
    ParseResultType Result;
    ParseCurrentText(Result);
    HVAssertText(Result.ResultCode == ParseResultType::prError, "ParseResult.ResultCode == prError");
    throw HVFValidationFailureException(Result.Title, Result.Message, this);
}

void ValidatedTextEditGlyph::HandleStateChange(int ChangeMask, int ChangeSource, int ChangeDetail)
{
    // Other state changes leave the verdict alone.
    if (ChangeMask & cbText)
    {
        ParseResultType Result;
        ParseCurrentText(Result);
        TextIsValid = Result.ResultCode != ParseResultType::prError;
    }
    TextEditGlyph::HandleStateChange(ChangeMask, ChangeSource, ChangeDetail);
}

HVRColor ValidatedTextEditGlyph::Cust_GetTextColor(int /*Style*/)
{
    return HVFGetColorMetric(TextIsValid ? cmFieldText : cmInvalidFieldText);
}
