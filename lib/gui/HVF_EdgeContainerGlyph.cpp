/*
 * Measures and places docked glyphs round a client, walking the children in order and stopping at
 * the last one, which is the client. The map Edges tells for each docked glyph which edge it
 * takes. ComputeDesiredSize starts from the client's size and adds each docked glyph to it; Layout
 * goes the other way, cutting a strip for each docked glyph off the free rectangle and giving the
 * client the rest.
 */
#include "lib/gui/HVF_EdgeContainerGlyph.h"

#include "lib/gui/HVF_SizeDistribution.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

EdgeContainerGlyph::EdgeContainerGlyph(Glyph* aClient) : Edges(37)
{
    HVAssert(aClient);
    if (aClient)
        AddChild(aClient);
}

EdgeContainerGlyph::~EdgeContainerGlyph()
{
    Edges.Clear();
}

void EdgeContainerGlyph::AddEdgeGlyph(Glyph* aGlyph, EdgeType anEdge)
{
    // Inserting before the last child keeps the client last, which both loops rely on to know
    // where the docked glyphs end.
    InsertChildBefore(aGlyph, GetLastChild());
    Edges.InsertOrReplace(aGlyph, anEdge);
    Invalidate();
}

EdgeContainerGlyph::EdgeType EdgeContainerGlyph::GetEdge(Glyph* aDocked)
{
    // A child docked without AddEdgeGlyph counts as docked at the top.
    return Edges[aDocked];
}

void EdgeContainerGlyph::ComputeDesiredSize()
{
    Glyph* Client = GetLastChild();
    HVAssertText(Client, "G");
    if (not Client)
    {
        DesiredSize = HVFDesiredSize();
        return;
    }
    HVFDesiredSize Size = Client->GetDesiredSize();
    // Lengths along the docking axis add up; sums are capped so that several unbounded maxima cannot overflow.
    for (Glyph* Docked = FirstChild; Docked != Client; Docked = Docked->GetNextSibling())
    {
        const HVFDesiredSize& D = Docked->GetDesiredSize();
        switch (GetEdge(Docked))
        {
        case etTop:
        case etBottom:
            Size.Natural.Y = HVFCappedSum(Size.Natural.Y, D.Natural.Y);
            Size.Minimum.Y = HVFCappedSum(Size.Minimum.Y, D.Minimum.Y);
            Size.Maximum.Y = HVFCappedSum(Size.Maximum.Y, D.Maximum.Y);
            // Across the docking axis the glyphs share one width, so the largest natural and
            // minimum widths count.
            Size.Natural.X = std::max(Size.Natural.X, D.Natural.X);
            Size.Minimum.X = std::max(Size.Minimum.X, D.Minimum.X);
            // The tightest maximum limits the width, but never below the natural width, which must
            // therefore be updated first. A client of natural 100 and maximum 500 with a bar fixed
            // at 80 gives min(500, 80) = 80, raised to 100.
            Size.Maximum.X = std::max(std::min(Size.Maximum.X, D.Maximum.X), Size.Natural.X);
            break;
        case etRight:
        case etLeft:
            // The same rules with the axes exchanged: widths add up, heights are shared.
            Size.Natural.X = HVFCappedSum(Size.Natural.X, D.Natural.X);
            Size.Minimum.X = HVFCappedSum(Size.Minimum.X, D.Minimum.X);
            Size.Maximum.X = HVFCappedSum(Size.Maximum.X, D.Maximum.X);
            Size.Natural.Y = std::max(Size.Natural.Y, D.Natural.Y);
            Size.Minimum.Y = std::max(Size.Minimum.Y, D.Minimum.Y);
            Size.Maximum.Y = std::max(std::min(Size.Maximum.Y, D.Maximum.Y), Size.Natural.Y);
            break;
        default:
            break;
        }
    }
    DesiredSize = Size;
}

void EdgeContainerGlyph::Layout()
{
    Glyph* Client = GetLastChild();
    if (not Client)
        return;
    // Take a box of 200 by 100 at the origin. A top glyph 20 high gets the full width and leaves
    // 200 by 80 from Y = 20; a left glyph 50 wide then gets 50 by 80, and the client 150 by 80 at
    // (50, 20).
    HVFRectangle Free = GetLocalBoundingBox();
    for (Glyph* Docked = FirstChild; Docked != Client; Docked = Docked->GetNextSibling())
    {
        const HVFDesiredSize& D = Docked->GetDesiredSize();
        // Limiting the thickness to what is free keeps the remaining extent from going negative;
        // once the space is used up, later glyphs get a thickness of 0.
        const HVFCoordinate Height = std::min(D.Natural.Y, Free.Extent.Y);
        const HVFCoordinate Width = std::min(D.Natural.X, Free.Extent.X);
        switch (GetEdge(Docked))
        {
        case etTop:
            PlaceChild(Docked, HVFRectangle(Free.Origin.X, Free.Origin.Y, Free.Extent.X, Height));
            Free.ShrinkTop(Height);
            break;
        case etBottom:
            // Measured from the far side: with Y = 20, 80 free and a height of 15, the strip
            // starts at 85.
            PlaceChild(Docked, HVFRectangle(Free.Origin.X, Free.Origin.Y + Free.Extent.Y - Height, Free.Extent.X,
                                            Height));
            Free.ShrinkBottom(Height);
            break;
        case etRight:
            PlaceChild(Docked, HVFRectangle(Free.Origin.X + Free.Extent.X - Width, Free.Origin.Y, Width,
                                            Free.Extent.Y));
            Free.ShrinkRight(Width);
            break;
        case etLeft:
            PlaceChild(Docked, HVFRectangle(Free.Origin.X, Free.Origin.Y, Width, Free.Extent.Y));
            Free.ShrinkLeft(Width);
            break;
        default:
            // An unknown edge takes no space here, just as it adds none to the desired size.
            PlaceChild(Docked, 0, 0, 0, 0);
            break;
        }
    }
    PlaceChild(Client, Free);
}
