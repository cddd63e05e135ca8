// Text templates: texts with fields of the form {NAME parameters}, expanded by a replacer that knows the names.
// Date and time formats ("{Month} {Day} {Year}") and list item labels are written this way.
#pragma once

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_String.h"

// Base of the replacers; each subclass knows its own names and holds what it replaces them with.
class HVAbstractStringSymbolReplacer
{
public:
    // Post-processes a replacement text: (replacement, parameters) -> the text put in the result.
    using TextCallbackFunctor = HVFunctor<HVString(const HVString& Text, const HVString& Parameters)>;

    virtual ~HVAbstractStringSymbolReplacer();

    // Text with every field whose name the subclass knows replaced, and every other field left as written.
    // A field is '{', a name of letters and digits (matched in upper case), optional white space, parameters,
    // and the '}' that closes the '{' (parameters may hold braces of their own). A field without its closing
    // brace ends the expansion: the rest of the text is copied as it stands.
    HVString ReplaceSymbols(const HVString& Text);

protected:
    HVAbstractStringSymbolReplacer() = default;

    // Symbol comes in as the upper-cased field name; when the name is known, it goes out as the replacement text
    // and the result is true.
    virtual bool ReplaceSymbol(HVString& Symbol, const HVString& Parameters) = 0;

    // Every replacement text passes through Callback when it is set.
    void SetTextCallback(const TextCallbackFunctor& Callback) { TextCallback = Callback; }

private:
    TextCallbackFunctor TextCallback;
};
