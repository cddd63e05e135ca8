// The pass-through container: one child that gets the container's desired size and whole box. Glyphs that wrap
// exactly one child to add behaviour of their own (message hooks, tinting, size changes) build on it.
#pragma once

#include "lib/gui/HVF_Glyph.h"

class NullContainerGlyph : public OrganizationalGlyph
{
public:
    // Adds the child when one is given; a container built empty gets it with SetChild.
    explicit NullContainerGlyph(Glyph* aChild = nullptr);

    // For a container built empty ("Child == NULL").
    void SetChild(Glyph* aChild);

    // The child's desired size unchanged ("Child").
    void ComputeDesiredSize() override;
    // The child gets the whole box.
    void Layout() override;
};
