// One client in the centre with any number of glyphs docked to its edges, as toolbars and status bars sit round a
// main window's content. Docking is outermost first: the first glyph docked takes its edge of the whole box, the
// next its edge of what remains. Docked glyphs get their natural thickness (or what is left of the box); only the
// client stretches. The children are the docked glyphs in the order they were docked, then the client.
#pragma once

#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HV_Map.h"

class EdgeContainerGlyph : public OrganizationalGlyph
{
public:
    enum EdgeType
    {
        etTop = 0,
        etBottom = 1,
        etRight = 2,
        etLeft = 3
    };

    explicit EdgeContainerGlyph(Glyph* aClient);
    ~EdgeContainerGlyph() override;

    // Docks the glyph inside those docked before; the caller requests the re-layout.
    void AddEdgeGlyph(Glyph* aGlyph, EdgeType anEdge);

    void ComputeDesiredSize() override;
    void Layout() override;

private:
    EdgeType GetEdge(Glyph* aDocked);

    HVMap<Glyph*, EdgeType> Edges;
};
