// What the buttons of the gallery's pages share: a row of them, each calling a member of its page, and running what
// a button asks for while telling on the page's result line how it ended, a cancel as "Cancelled." and a failure by
// its message.
#pragma once

#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_LabelGlyph.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"

#include <utility>
#include <vector>

template <class Page>
using GalleryButtons = std::vector<std::pair<const char*, void (Page::*)()>>;

// A row of buttons of their natural width, each calling its member of Owner.
template <class Page>
RowGlyph* GalleryButtonRow(Page* Owner, const GalleryButtons<Page>& Buttons)
{
    auto* Row = new RowGlyph(HVFAlignStart);
    Row->SetSeparation(8);
    for (const auto& [Caption, Act] : Buttons)
    {
        auto* Button = new CallbackTextButtonGlyph(Caption, Functor0(Owner, Act));
        Button->SetStretchableWidth(false);
        Row->Append(Button);
    }
    return Row;
}

template <class Function>
void GalleryRunAndTell(StoredLabelGlyph* Result, Function Body)
{
    try
    {
        Body();
    }
    catch (const HVCancelCurrentOperationException&)
    {
        Result->SetText("Cancelled.");
    }
    catch (const HVException& Failure)
    {
        Result->SetText("Failed: " + Failure.GetMessage());
    }
}
