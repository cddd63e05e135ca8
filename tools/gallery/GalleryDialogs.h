// The gallery's Dialogs page: a button for each dialog of the framework, which opens it over the gallery and tells
// on the page's result line what the dialog answered.
#pragma once

class Glyph;

Glyph* CreateGalleryDialogsPage();
