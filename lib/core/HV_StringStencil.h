// A text with a mask over its characters: parts are cut out by masking them, and the masked text is what remains.
#pragma once

#include "lib/core/HV_BoolSet.h"
#include "lib/core/HV_String.h"

class HVStringStencil
{
public:
    // Every character kept.
    explicit HVStringStencil(const HVString& aText);

    int GetLength() const { return Text.GetLength(); }
    // The whole text, masked characters included.
    const HVString& GetText() const { return Text; }
    // The kept characters in order.
    const HVString& GetMaskedText();

    // Masks out everything outside [Start, Start + Length).
    void KeepRange(int Start, int Length);
    // Masks out [Start, Start + Length).
    void RemoveRange(int Start, int Length);
    void KeepCharacter(int Index);
    void RemoveCharacter(int Index);

private:
    HVString Text;
    HVBoolSet Stencil;   // true: the character is kept
    HVString MaskedText;
    bool MaskedTextIsValid = true;
};
