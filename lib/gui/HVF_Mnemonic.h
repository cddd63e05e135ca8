// The mnemonic query. Captions of labels, borders and buttons may mark one character with "&" as their mnemonic;
// when the user presses Alt and a character in a dialog, the dialog asks the whole tree, depth first, which glyph
// owns that mnemonic. A glyph with a caption answers in its generic-message handler: when its caption matches, it
// names the glyph that should receive the focus (itself, or the control it labels) with SetHandlingGlyph.
#pragma once

#include "lib/gui/HVF_Message.h"

class HVString;

class HVFMnemonicQueryMessage : public HVFGenericMessage
{
public:
    explicit HVFMnemonicQueryMessage(char aMnemonic) : Mnemonic(aMnemonic) {}

    HVFMessageRouter& GetDefaultRouter() override;
    // Also forgets the answer.
    void Reset() override;

    char GetMnemonic() const { return Mnemonic; }
    // The text marks the queried character as its mnemonic: the first "&" followed by the character (letter case
    // ignored) is not itself a literal ampersand written "&&". Only that first occurrence counts.
    bool MatchesMnemonic(const HVString& aText) const;

    // The answer: marks the message handled ("not Handled") and names the glyph to focus ("aHandlingGlyph"). The
    // router still records the answering glyph as the message's handling glyph.
    void SetHandlingGlyph(Glyph* aHandlingGlyph);
    // The glyph to focus ("HandlingGlyph").
    Glyph* GetHandlingGlyph() const;

private:
    char Mnemonic;
    Glyph* HandlingGlyph = nullptr;
};
