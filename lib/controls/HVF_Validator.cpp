/*
 * Carries a validation failure from an input to the user. An input throws the exception with the
 * glyphs to blame; HVFValidateGlyph catches it, shows the error box, moves the focus and then
 * throws the cancelling exception.
 */
#include "lib/controls/HVF_Validator.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"

HVFValidationFailureException::HVFValidationFailureException(const HVString& aTitle, const HVString& aMessage,
                                                             Glyph* anInvalidGlyph)
    : Title(aTitle), Message(aMessage)
{
    if (anInvalidGlyph)
        InvalidGlyphs.Append(anInvalidGlyph);
}

HVFValidationFailureException::~HVFValidationFailureException() = default;

HVReadOnlyIterator<Glyph*> HVFValidationFailureException::GetInvalidGlyphs() const
{
    HVAssertText(not InvalidGlyphs.IsEmpty(), "not InvalidGlyphs.IsEmpty()");
    return InvalidGlyphs.GetReadOnlyIterator();
}

void HVFValidationFailureException::AddInvalidGlyph(Glyph* anInvalidGlyph)
{
    HVAssertText(anInvalidGlyph != nullptr, "anInvalidGlyph != NULL");
    if (anInvalidGlyph)
        InvalidGlyphs.Append(anInvalidGlyph);
}

void HVFValidationFailureException::SetInvalidGlyph(Glyph* anInvalidGlyph)
{
    // With a null glyph the list stays empty, since AddInvalidGlyph appends nothing.
    InvalidGlyphs.Clear();
    AddInvalidGlyph(anInvalidGlyph);
}

void HVFValidateGlyph(Glyph* G)
{
    Glyph* FirstInvalid = nullptr;
    try
    {
        G->Validate();
        return;
    }
    catch (const HVFValidationFailureException& Failure)
    {
        HVReadOnlyIterator<Glyph*> Invalid = Failure.GetInvalidGlyphs();
        // The glyph pointer is copied out because the iterator is valid only while the exception
        // lives, and the focus is set after the catch block.
        FirstInvalid = Invalid.IsValid() ? *Invalid : nullptr;
        HVFGetApplicationServices().ShowErrorMessageBox(Failure.GetTitle(), Failure.GetMessage(), Invalid, 3, 0);
    }
    // The user corrects the input at once, whichever control confirmed.
    if (FirstInvalid and FirstInvalid->IsEnabled())
        FirstInvalid->SetFocusAndMakeVisible();
    // Reached only after a failure, since success returns inside the try. It is thrown even when
    // the blamed glyph is disabled and gets no focus.
    throw HVCancelCurrentOperationException();
}
