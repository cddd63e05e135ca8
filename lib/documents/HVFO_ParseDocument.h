// The reader of the formatted-document dialect: turns a tree (validated against the dialect's DTD) into a parsed
// document of sections, block streams, blocks and flow objects for one layout run. It walks the tree once, in
// document order, keeping the formatting options current with the element being read: entering an element starts
// a level of the options factory and applies the element's standard attributes, leaving it ends the level.
#pragma once

#include "lib/documents/HVFO_ParsedDocument.h"

class HVXML_Tree;
class HVFO_DistributionContext;

// Reads the tree for the context. What the reader cannot use in a document that passed the DTD (a start page
// number that is no page number, a column span below one) falls back to the default; images that cannot be read
// become error objects. Elements nested deeper than HVFO_MaxElementNesting throw an HVException; the dialect's DTD
// refuses them already where the document is read.
HVFO_ParsedDocument HVFO_ParseDocument(const HVXML_Tree& Tree, HVFO_DistributionContext& Context);

// The largest start page number a section may ask for; larger ones keep the default start.
constexpr long HVFO_MaxStartPageNumber = 1000000;
// The most columns a table row may span; a cell that would reach beyond spans what is left, at least one column.
constexpr int HVFO_MaxTableColumns = 1000;
// The deepest nesting of elements in a formatted document, the document element at level 1. Reading, layout and
// the exports recurse once per level of groups, tables and cells, on the stack of the thread that shows the
// document: at this depth, tables nested in table cells take some 450 KB of it for reading, layout, export and
// drawing together (measured under wine), a quarter of the 2 MB a program's main thread has.
constexpr int HVFO_MaxElementNesting = 1000;
