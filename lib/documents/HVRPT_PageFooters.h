// The running page footers of the report stylesheet: a page sequence generator whose even and odd pages carry a
// ruled footer table with the page number at the outer edge and a text beside it.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/xml/HVXTR_RuleContext.h"

// Writes the page sequence generator with the two footer texts (formatted-document markup) when the stylesheet's
// options ask for page headers and footers; nothing otherwise.
void HVRPT_WritePageFooters(HVXTR_RuleContext& Context, const HVString& EvenPageText, const HVString& OddPageText);
