// The gallery: one window showing every control of the toolkit in a few realistic arrangements, usable by hand,
// with a status line that tells what the controls sent. The window frames itself with a window border, so that
// its caption buttons, moving and sizing are the toolkit's own.
#pragma once

#include "lib/gui/HVF_Window.h"

#include "lib/core/HV_String.h"

#include <memory>

class EdgeContainerGlyph;
class StoredLabelGlyph;
class TopLevelGlyph;

class GalleryWindow : public HVFWindow
{
public:
    // Builds the whole tree; Create makes the native window.
    GalleryWindow();

    // A top-level window of its own; destroying it ends the message loop.
    HWND GetParentWindowHandle() override { return nullptr; }
    // The program's main window, over which the shell opens the links.
    bool IsMainWindow() override { return true; }
    bool ProcessDestroyMessage() override;

    EdgeContainerGlyph* GetEdgeContainer() const { return Edges; }
    // What the status line shows last.
    HVString GetStatus() const;

private:
    // The tree, and the glyphs the window keeps reaching.
    struct Parts
    {
        std::unique_ptr<TopLevelGlyph> Top;
        EdgeContainerGlyph* Edges;
        StoredLabelGlyph* Status;
    };
    static Parts Build();
    explicit GalleryWindow(Parts P);

    EdgeContainerGlyph* Edges = nullptr;
    StoredLabelGlyph* Status = nullptr;
};

// Paints the window's tree off screen at its client size and writes it as a 24-bit BMP; false when the window
// cannot be captured. A file that cannot be written throws the save's HVException, which says why.
bool HVFWriteWindowSnapshot(HVFWindow& Window, const char* FileName);
