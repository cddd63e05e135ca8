/*
 * Handles the keys that the glyphs below left unhandled: Tab steps through a list of controls
 * gathered afresh at each press, and other characters are sent through the tree as a mnemonic
 * query.
 */
#include "tools/gallery/GalleryKeyboardGlyph.h"

#include "lib/controls/HVF_ControlGlyph.h"

#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Mnemonic.h"

#include <vector>

namespace {

// The controls that Tab reaches, in tree order; a control's own inner glyphs are not entered.
void CollectControls(Glyph* G, std::vector<ControlGlyph*>& Controls)
{
    for (Glyph* Child = G->GetFirstChild(); Child; Child = Child->GetNextSibling())
    {
        auto* Control = dynamic_cast<ControlGlyph*>(Child);
        // The search goes on only below glyphs that are not controls; a control that fails the
        // tests is passed over with all it contains.
        if (Control == nullptr)
            CollectControls(Child, Controls);
        else if (Control->IsEnabled() and Control->GetFocusOnClickMode() and
                 Control->GetBoundingBox().Extent.X > 0 and Control->GetBoundingBox().Origin.X >= -10000)
            Controls.push_back(Control);
    }
}

} // namespace

void GalleryKeyboardGlyph::FocusNextControl(bool Forward)
{
    std::vector<ControlGlyph*> Controls;
    CollectControls(this, Controls);
    if (Controls.empty())
        return;
    const int Count = static_cast<int>(Controls.size());
    int Current = -1;
    for (int Index = 0; Index < Count; ++Index)
        if (Controls[Index]->HasFocus())
            Current = Index;
    // Going back adds Count - 1 in place of subtracting 1, so the remainder is never negative: of
    // 5 controls, 0 leads to 4. Without a focused control it starts at the first or last.
    const int Next = Current < 0 ? (Forward ? 0 : Count - 1) : (Current + (Forward ? 1 : Count - 1)) % Count;
    Controls[Next]->SetFocusAndMakeVisible();
}

void GalleryKeyboardGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    // The glyphs below come first, so a text field can keep its letters.
    NullContainerGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    if (Message.KeyCode == kcTab and not Message.Control and not Message.Alt)
    {
        FocusNextControl(not Message.Shift);
        Message.SetHandled();
        return;
    }
    const unsigned char Key = static_cast<unsigned char>(Message.KeyCode);
    // A letter no glyph on the focus path took, typed alone or with Alt, names a mnemonic.
    if (Key < 32 or Message.Control)
        return;
    HVFMnemonicQueryMessage Query(static_cast<char>(Key));
    Dispatch(Query);
    if (not Query.IsHandled())
        return;
    Message.SetHandled();
    // The owner of the mnemonic gets the focus; it is not clicked.
    Query.GetHandlingGlyph()->SetFocusAndMakeVisible();
}
