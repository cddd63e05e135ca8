// Validation failures. Dialog inputs are checked when the user confirms, not while typing: an input whose value is
// unacceptable throws HVFValidationFailureException from its ValidateSelf, with a title, a message and the glyphs
// to blame. HVFValidateGlyph validates a whole subtree; on a failure it shows an error box that marks the blamed
// glyphs, gives the first of them the focus so that the user can correct it at once, and cancels the operation
// that validated, so that the dialog stays open.
#pragma once

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

class Glyph;

// Its own exception class, not an HVException: only validation catches it.
class HVFValidationFailureException
{
public:
    // The list holds anInvalidGlyph when there is one. Every thrower passes one, since a failure without a glyph
    // cannot be shown.
    HVFValidationFailureException(const HVString& aTitle, const HVString& aMessage, Glyph* anInvalidGlyph = nullptr);
    virtual ~HVFValidationFailureException();

    const HVString& GetTitle() const { return Title; }
    const HVString& GetMessage() const { return Message; }
    // The glyphs to blame, in order ("not InvalidGlyphs.IsEmpty()"). Valid while the exception lives.
    HVReadOnlyIterator<Glyph*> GetInvalidGlyphs() const;
    // Appended at the end ("anInvalidGlyph != NULL").
    void AddInvalidGlyph(Glyph* anInvalidGlyph);
    // The glyph alone: a composite input blames itself rather than its inner field.
    void SetInvalidGlyph(Glyph* anInvalidGlyph);

private:
    HVString Title;
    HVString Message;
    HVList<Glyph*> InvalidGlyphs;
};

// Validates G's subtree (children in sibling order, each child's subtree before the child). When an input fails,
// the application shows the failure in an error box, the first blamed glyph takes the focus, and
// HVCancelCurrentOperationException ends the operation. Any other exception passes unchanged.
void HVFValidateGlyph(Glyph* G);
