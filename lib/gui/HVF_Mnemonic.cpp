/*
 * Carries one mnemonic question and its answer while the message travels depth first through the
 * glyph tree.
 */
#include "lib/gui/HVF_Mnemonic.h"

#include "lib/gui/HVF_MessageRouter.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_String.h"

HVFMessageRouter& HVFMnemonicQueryMessage::GetDefaultRouter()
{
    return HVFGetDepthFirstSearchMessageRouter();
}

void HVFMnemonicQueryMessage::Reset()
{
    HVFGenericMessage::Reset();
    HandlingGlyph = nullptr;
}

bool HVFMnemonicQueryMessage::MatchesMnemonic(const HVString& aText) const
{
    const char Pattern[] = {'&', Mnemonic};
    // The pattern has no terminating zero, so its length, 2, is passed with it.
    const int Index = aText.FindIndexOfFirstOccurence(Pattern, 2, 0, true);
    if (Index == HV_NoMatch)
        return false;
    // For F, "&File" matches at index 0; "R&&F" matches at 2, behind another '&', and is refused.
    return Index == 0 or aText[Index - 1] != '&';
}

void HVFMnemonicQueryMessage::SetHandlingGlyph(Glyph* aHandlingGlyph)
{
    SetHandled();
    HVAssert(aHandlingGlyph);
    HandlingGlyph = aHandlingGlyph;
}

Glyph* HVFMnemonicQueryMessage::GetHandlingGlyph() const
{
    HVAssert(HandlingGlyph);
    return HandlingGlyph;
}
