// The text export: a formatted document as a plain text file. It lays the document out as one long page in a
// fixed-pitch font, gathers every word the layout placed with its position, sorts the words into reading order and
// prints them on a character grid of 12 characters per inch, so that the columns of tables and indentation survive
// as spaces and vertical gaps as blank lines.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_RenderObject.h"

class HVFO_Document;
class HVFileName;

// The grid of 10-point Courier New: 12 characters per inch across and its line height down, in millimetres. The
// export measures the character width of the fixed-pitch font the system gives and scales the grid with it.
constexpr double HVFO_TextExportCharacterWidth = 2.11667;
constexpr double HVFO_TextExportLineHeight = 3.72525;

class HVRAbstractFont;
// The width of the page the document is laid out on: 6.5 inches.
constexpr double HVFO_TextExportPageWidth = 165.1;

// The text of the document on the grid; lines end in a line feed.
HVString HVFO_ExportDocumentToTextString(const HVFO_Document& Document);
// The same laid out in another fixed-pitch font than HVFO_GetTextExportFont: the grid's columns are that font's
// characters.
HVString HVFO_ExportDocumentToTextString(const HVFO_Document& Document, const HVRAbstractFont& Font);
// The first Count words on the grid of characters CharacterWidth wide and lines LineHeight high, sorted into
// reading order first: words of exactly the same height form a line, vertical gaps become blank lines (one per
// line height beyond the first) and horizontal ones spaces. Words that stand apart stay apart by a space at
// least; a word that starts where the one before it ends, or before, follows it directly.
HVString HVFO_FormatTextGrid(HVFO_ExportDocumentToText_WordInfoTable& Words, int Count,
                             double CharacterWidth = HVFO_TextExportCharacterWidth,
                             double LineHeight = HVFO_TextExportLineHeight);
// Writes that text as FileName, replacing an earlier file only once the new one is complete. A document whose
// layout fails writes nothing.
void HVFO_ExportDocumentToText(const HVFO_Document& Document, const HVFileName& FileName);
