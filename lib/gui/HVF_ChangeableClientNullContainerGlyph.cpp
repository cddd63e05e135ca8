/*
 * Treats the first child as its client: the client's desired size becomes the container's own, and
 * the client is laid out over the whole box.
 */
#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"

#include "lib/core/HV_Debug.h"

ChangeableClientNullContainerGlyph::ChangeableClientNullContainerGlyph(Glyph* aClient)
{
    if (aClient)
        AddChild(aClient);
}

void ChangeableClientNullContainerGlyph::SetClient(Glyph* aNewClient, int OldClientDisposal)
{
    if (Glyph* OldClient = FirstChild)
    {
        switch (OldClientDisposal)
        {
        case ocDelete:
            DeleteChild(OldClient);
            break;
        case ocRemove:
            RemoveChild(OldClient);
            break;
        default:
            // The old client stays rather than being lost or leaked.
            HVAssertText(false, "false");
            // Returning before the new client is added keeps the container from holding two; the
            // new one stays unlinked.
            return;
        }
    }
    if (not aNewClient)
        return;
    AddChild(aNewClient);
    // The client must be linked by AddChild before it can be the focus child; the relayout then
    // gives it its place.
    SetFocusChild(aNewClient);
    RequestRelayout();
}

void ChangeableClientNullContainerGlyph::ComputeDesiredSize()
{
    if (FirstChild)
        DesiredSize = FirstChild->GetDesiredSize();
    else
        DesiredSize = HVFDesiredSize(HVFPoint(100, 100), HVFPoint(0, 0),
                                     HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
}

void ChangeableClientNullContainerGlyph::Layout()
{
    if (FirstChild)
        PlaceChild(FirstChild, GetLocalBoundingBox());
}
