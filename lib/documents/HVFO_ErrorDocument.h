// What stands in for content that cannot be shown: the error image, drawn where an image or a whole page could
// not be made, and the error document, shown instead of a document or report that could not be read. The error
// document names the error, shows its message and the source lines around the reported position with the column
// marked, and then lists the whole raw source.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"
#include "lib/graphics/HVIMG_Image.h"

// The program-wide error image, the resource "HVFO_ErrorImage" (a 14 x 16 BMP), read on the first call.
HVIMG_Image HVFO_GetErrorImage();

// The error document, in the formatted-document dialect, for an Error met while reading SourceText. Context, when
// not empty, is shown as a paragraph of its own below the title.
HVString HVFO_CreateErrorDocumentText(const HVString& SourceText, const HVException& Error, const HVString& Context);

// The lines of Text, split at line feeds: a carriage return before a line feed is dropped, a text ending in a
// line feed has a last empty line, and an empty text is one empty line.
HVArray<HVString> HVFO_SplitLines(const HVString& Text);

// The number after the first "at line " (or "and column ") of a parser's message, read up to the next space or
// the end; 0 when there is none or it is no number.
int HVFO_GetErrorLineNumber(const HVString& Message);
int HVFO_GetErrorColumnNumber(const HVString& Message);
