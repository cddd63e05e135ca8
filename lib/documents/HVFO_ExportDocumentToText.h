// The text export: a formatted document as a plain text file. It lays the document out as one long page in a
// fixed-pitch font, gathers every word the layout placed with its position, sorts the words into reading order and
// prints them on a character grid of 12 characters per inch, so that the columns of tables and indentation survive
// as spaces and vertical gaps as blank lines.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_RenderObject.h"

class HVFO_Document;
class HVFileName;

// The grid: 12 characters per inch across and the line height of 10-point Courier New down, in millimetres.
constexpr double HVFO_TextExportCharacterWidth = 2.11667;
constexpr double HVFO_TextExportLineHeight = 3.72525;
// The width of the page the document is laid out on: 6.5 inches.
constexpr double HVFO_TextExportPageWidth = 165.1;

// The text of the document on the grid; lines end in a line feed.
HVString HVFO_ExportDocumentToTextString(const HVFO_Document& Document);
// The first Count words on the grid, sorted into reading order first: words of exactly the same height form a
// line, vertical gaps become blank lines (one per line height beyond the first) and horizontal ones spaces.
HVString HVFO_FormatTextGrid(HVFO_ExportDocumentToText_WordInfoTable& Words, int Count);
// Writes that text as FileName, replacing an earlier file only once the new one is complete. A document whose
// layout fails writes nothing.
void HVFO_ExportDocumentToText(const HVFO_Document& Document, const HVFileName& FileName);
