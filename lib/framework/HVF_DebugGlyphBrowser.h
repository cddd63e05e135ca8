// The glyph browser: a developer's view of a live glyph tree. One pane lists the glyphs of the tree, indented by
// depth, each with its run-time class and address and a mark of its focus state; choosing one shows what its Dump
// writes in the other pane.
//
// The list is an outline in a read-only text, a line per glyph (the arrow keys and clicks choose a line), until the
// toolkit's tree list exists; the marks stand for the focus bitmaps the tree list will show:
//     "*"  on the focus path (the root, and every glyph all of whose ancestors are focus children too)
//     "+"  its parent's focus child while some ancestor is not
//     " "  not its parent's focus child
#pragma once

#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/gui/HVF_NullContainerGlyph.h"

#include <vector>

class ChangeableClientNullContainerGlyph;
class StoredLabelGlyph;
class GlyphOutlineGlyph;

class GlyphBrowserManagerGlyph : public NullContainerGlyph
{
public:
    // Builds the two panes and lists the tree of Root.
    explicit GlyphBrowserManagerGlyph(Glyph* aRoot);

    // Shows the properties of a listed glyph.
    void SelectGlyph(Glyph* G, const HVString& Text);

    StoredLabelGlyph* GetPropertiesTitle() const { return PropertiesTitle; }
    ChangeableClientNullContainerGlyph* GetPropertiesArea() const { return PropertiesArea; }
    Glyph* GetGlyphList() const;

private:
    GlyphOutlineGlyph* GlyphList = nullptr;
    StoredLabelGlyph* PropertiesTitle = nullptr;
    ChangeableClientNullContainerGlyph* PropertiesArea = nullptr;
};

class GlyphBrowserDialogBox : public HVFStandardDialogBox
{
public:
    // Root null: the main window's top-level glyph.
    explicit GlyphBrowserDialogBox(Glyph* aRoot);

    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override;
    void Cust_CreateButtons() override;

private:
    Glyph* Root;
};
