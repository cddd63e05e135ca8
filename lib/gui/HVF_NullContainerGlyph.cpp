#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_Debug.h"

NullContainerGlyph::NullContainerGlyph(Glyph* aChild)
{
    if (aChild)
        AddChild(aChild);
}

void NullContainerGlyph::SetChild(Glyph* aChild)
{
    HVAssertText(FirstChild == nullptr, "Child == NULL");
    if (FirstChild or not aChild)
        return;
    AddChild(aChild);
}

void NullContainerGlyph::ComputeDesiredSize()
{
    // Only a container that was never given its child, or whose child was unlinked from outside, has none.
    HVAssertText(FirstChild, "Child");
    if (not FirstChild)
    {
        DesiredSize = HVFDesiredSize();
        return;
    }
    DesiredSize = FirstChild->GetDesiredSize();
}

void NullContainerGlyph::Layout()
{
    if (FirstChild)
        PlaceChild(FirstChild, GetLocalBoundingBox());
}
