// The keys of a dialog for the gallery's window: Tab and Shift+Tab move the focus through the controls in tree
// order, and a letter (alone or with Alt) that no focused glyph took asks the tree who owns that mnemonic. It stands in for the application framework's
// dialog manager, which the gallery does not link.
#pragma once

#include "lib/gui/HVF_NullContainerGlyph.h"

class ControlGlyph;

class GalleryKeyboardGlyph : public NullContainerGlyph
{
public:
    explicit GalleryKeyboardGlyph(Glyph* aChild) : NullContainerGlyph(aChild) {}

    // Forward (true) or backward to the next control that takes the focus, wrapping round.
    void FocusNextControl(bool Forward);

    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
};
