// The gallery's Documents page: a document browser on a sample report of several chapters with links between
// them, and buttons that open a report file in it, show its print preview and open a user's guide in the help
// dialog. What they answer shows on the page's result line.
#pragma once

#include "lib/core/HV_String.h"

class Glyph;

Glyph* CreateGalleryDocumentsPage();
// The sample report: Chapters chapters of sections, lists, a table and links to the other chapters.
HVString GallerySampleReportText(int Chapters);
