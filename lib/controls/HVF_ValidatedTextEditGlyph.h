// ValidatedTextEditGlyph: a text editor whose text must parse. It parses again after every change of its text and
// shows a text that does not parse in the invalid-text colour; when a dialog validates it, it reports the failure
// with the parser's title and message as an HVFValidationFailureException. The user types freely: nothing is
// refused keystroke by keystroke.
//
// Subclasses parse in Cust_ParseText; a validation function, when set, checks first and may refuse on its own.
#pragma once

#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/core/HV_Functor.h"

// The outcome of parsing a text.
struct ParseResultType
{
    enum ResultCodeType
    {
        prError = 0,
        prAccepted = 2
    };
    int ResultCode = prAccepted;
    // For the error box: a short title, and the sentence that explains the failure and what to enter.
    HVString Title;
    HVString Message;
};

// An extra check of a text, run before the glyph's own parsing: it refuses by setting the result to prError.
using HVFTextValidationFunction = HVFunctor<void(const HVString&, ParseResultType&)>;

class ValidatedTextEditGlyph : public TextEditGlyph
{
public:
    explicit ValidatedTextEditGlyph(int aSizeMode);

    // Sets a text set by the program, which must parse.
    void SetText(const HVString& aText);
    // Takes effect at the next parse.
    void SetValidationFunction(const HVFTextValidationFunction& aFunction) { ValidationFunction = aFunction; }
    // The validation function first; the glyph's own parsing only when it accepted.
    void ParseCurrentText(ParseResultType& Result);
    // The current text parses.
    bool IsValid() const { return TextIsValid; }

    // Throws the failure of a text that does not parse, blaming this glyph.
    void ValidateSelf() override;
    // Parses a changed text before the editor's own reaction.
    void HandleStateChange(int ChangeMask, int ChangeSource, int ChangeDetail) override;
    // The invalid-text colour while the text does not parse.
    HVRColor Cust_GetTextColor(int Style) override;

    // Accepts every text here.
    virtual void Cust_ParseText(ParseResultType& Result);

private:
    bool TextIsValid = true;
    HVFTextValidationFunction ValidationFunction;
};
