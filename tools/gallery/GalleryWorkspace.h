// The gallery's Workspace page: a standard workspace with views to open, arrange, step through and close, the
// buttons standing in for the "&Window" menu that a main menu would carry, and a button that opens the application
// options dialog with a page of the gallery's own and the physical-units page for two sample categories.
#pragma once

class Glyph;

Glyph* CreateGalleryWorkspacePage();
