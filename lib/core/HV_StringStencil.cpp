/*
 * Cuts characters out of a text by clearing bits in a parallel set, one bit per character, and
 * rebuilds the remaining text only when asked. Each edit just drops the cached result, so a run of
 * edits costs one rebuild.
 */
#include "lib/core/HV_StringStencil.h"

#include "lib/core/HV_Debug.h"

HVStringStencil::HVStringStencil(const HVString& aText)
    : Text(aText), Stencil(aText.GetLength(), true), MaskedText(aText)
{
}

const HVString& HVStringStencil::GetMaskedText()
{
    if (not MaskedTextIsValid)
    {
        HVAssert(Text.GetLength() == Stencil.GetLength());
        const char* Chars = Text.GetChars();
        HVString Kept(Text.GetLength());
        for (int i = 0; i < Text.GetLength(); ++i)
            if (Stencil.Get(i))
                Kept.Append(Chars[i], 1);
        MaskedText = Kept;
        MaskedTextIsValid = true;
    }
    return MaskedText;
}

void HVStringStencil::KeepRange(int Start, int Length)
{
    // Clears both sides and sets nothing inside, so characters masked earlier stay masked: of 10
    // characters, KeepRange(3, 4) clears 0-2 and 7-9.
    Stencil.ClearRange(0, Start);
    Stencil.ClearRange(Start + Length, Stencil.GetLength() - (Start + Length));
    MaskedTextIsValid = false;
}

void HVStringStencil::RemoveRange(int Start, int Length)
{
    Stencil.ClearRange(Start, Length);
    MaskedTextIsValid = false;
}

void HVStringStencil::KeepCharacter(int Index)
{
    Stencil.SetTrue(Index);
    MaskedTextIsValid = false;
}

void HVStringStencil::RemoveCharacter(int Index)
{
    Stencil.SetFalse(Index);
    MaskedTextIsValid = false;
}
