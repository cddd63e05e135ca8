// The gallery's lists: a tree list of a small model to open, close and browse, and a set of check-box rows with
// their buttons, with a line that tells what the lists reported last.
#pragma once

class Glyph;

Glyph* GalleryLists();
