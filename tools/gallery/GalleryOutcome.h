// What the buttons of the gallery's pages share: running what a button asks for and telling on the page's result
// line how it ended, a cancel as "Cancelled." and a failure by its message.
#pragma once

#include "lib/gui/HVF_LabelGlyph.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"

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
