#include "lib/gui/HVF_SelectableClientNullContainerGlyph.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>

SelectableClientNullContainerGlyph::SelectableClientNullContainerGlyph(int anOptions)
    : Clients(37), Options(anOptions)
{
}

SelectableClientNullContainerGlyph::~SelectableClientNullContainerGlyph()
{
    Clients.Clear();
}

void SelectableClientNullContainerGlyph::AddClient(Glyph* aClient, const void* aKey)
{
    HVAssert(aClient);
    const bool AlreadyExisted = Clients.ContainsKey(aKey);
    HVAssert(not AlreadyExisted);
    // A second client under a known key would leave the first one unreachable by key.
    if (AlreadyExisted or not aClient)
        return;
    Clients.Insert(aKey, aClient);
    AddChild(aClient, false);
}

Glyph* SelectableClientNullContainerGlyph::FindClient(const void* aKey) const
{
    Glyph* Client = nullptr;
    Clients.GetValue(aKey, Client);
    return Client;
}

Glyph* SelectableClientNullContainerGlyph::SelectClientByKey(const void* aKey)
{
    Glyph* Client = FindClient(aKey);
    return Client ? SelectClient(Client) : nullptr;
}

Glyph* SelectableClientNullContainerGlyph::SelectClient(Glyph* aClient)
{
    MoveChildToFront(aClient, 0);
    SetFocusChild(aClient);
    if (Options & opSizeOfSelectedClient)
    {
        RequestRelayout();
        return aClient;
    }
    // The container's size does not depend on the selection: only its inside needs laying out. A container that
    // has not been placed yet is laid out with the rest of its tree; laying it out now would initialize the
    // clients before they are in a window.
    if (BoundingBox.Origin.X == UnplacedCoordinate and BoundingBox.Origin.Y == UnplacedCoordinate)
        return aClient;
    const int SavedOptions = Options;
    Options |= opLayoutRoot;
    const auto Restore = HVOnScopeExit([this, SavedOptions] { Options = SavedOptions; });
    RequestRelayout();
    return aClient;
}

void SelectableClientNullContainerGlyph::ComputeDesiredSize()
{
    if (not FirstChild)
    {
        DesiredSize = HVFDesiredSize(HVFPoint(0, 0), HVFPoint(0, 0), HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
        return;
    }
    if (Options & opSizeOfSelectedClient)
    {
        DesiredSize = FirstChild->GetDesiredSize();
        return;
    }
    HVFDesiredSize Size(HVFPoint(0, 0), HVFPoint(0, 0), HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
    for (Glyph* Client = FirstChild; Client; Client = Client->GetNextSibling())
    {
        const HVFDesiredSize& ClientSize = Client->GetDesiredSize();
        Size.Natural.X = std::max(Size.Natural.X, ClientSize.Natural.X);
        Size.Natural.Y = std::max(Size.Natural.Y, ClientSize.Natural.Y);
        Size.Minimum.X = std::max(Size.Minimum.X, ClientSize.Minimum.X);
        Size.Minimum.Y = std::max(Size.Minimum.Y, ClientSize.Minimum.Y);
        Size.Maximum.X = std::min(Size.Maximum.X, ClientSize.Maximum.X);
        Size.Maximum.Y = std::min(Size.Maximum.Y, ClientSize.Maximum.Y);
    }
    Size.Maximum.X = std::max(Size.Maximum.X, Size.Natural.X);
    Size.Maximum.Y = std::max(Size.Maximum.Y, Size.Natural.Y);
    DesiredSize = Size;
}

void SelectableClientNullContainerGlyph::Layout()
{
    if (not FirstChild)
        return;
    // The client shown is the first child: the selected one, or until a selection the one added last.
    const HVFDesiredSize& Shown = FirstChild->GetDesiredSize();
    PlaceChild(FirstChild, 0, 0, std::min(Shown.Maximum.X, BoundingBox.Extent.X),
               std::min(Shown.Maximum.Y, BoundingBox.Extent.Y));
    for (Glyph* Hidden = FirstChild->GetNextSibling(); Hidden; Hidden = Hidden->GetNextSibling())
        PlaceChild(Hidden, ParkingCoordinate, ParkingCoordinate, 0, 0);
}

bool SelectableClientNullContainerGlyph::IsLayoutRoot()
{
    return (Options & opLayoutRoot) != 0;
}

void SelectableClientNullContainerGlyph::MakeDescendantVisible(Glyph* aDescendant)
{
    Glyph* Client = aDescendant;
    while (Client and Client->GetParent() != this)
        Client = Client->GetParent();
    if (Client)
        SelectClient(Client);
}
