// Holds several clients under keys and shows one of them: tab pages, the faces of a button. The clients are all
// children; the one shown is the first child and, once selected, also the focus child. The others are parked
// outside the window with no size, which keeps them out of painting and hit tests.
//
// By default the container is as large as its largest client, so that switching clients never changes its size,
// and a selection lays out only the container itself. Options can make it a layout root for good, or let its
// desired size follow the selected client.
#pragma once

#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HV_Map.h"

class SelectableClientNullContainerGlyph : public OrganizationalGlyph
{
public:
    enum OptionFlags
    {
        opLayoutRoot = 1,          // the container keeps its box whatever its clients need
        opSizeOfSelectedClient = 2 // the desired size follows the selected client instead of covering all
    };

    explicit SelectableClientNullContainerGlyph(int anOptions);
    ~SelectableClientNullContainerGlyph() override;

    // Adds the client at the head of the children under a new key ("not AlreadyExisted"); it is not selected.
    void AddClient(Glyph* aClient, const void* aKey);
    // The client of a key that was added ("MatchingLink"); null when there is none.
    Glyph* FindClient(const void* aKey) const;
    Glyph* SelectClientByKey(const void* aKey);
    // Shows the client, makes it the focus child and lays out again; returns it.
    Glyph* SelectClient(Glyph* aClient);
    Glyph* GetSelectedClient() const { return FocusChild; }

    void ComputeDesiredSize() override;
    void Layout() override;
    bool IsLayoutRoot() override;
    // Selects the client that holds the descendant, so that focusing a control on a hidden page shows the page.
    void MakeDescendantVisible(Glyph* aDescendant) override;

    // Where clients that are not shown are parked, relative to the container: far outside any window.
    static constexpr HVFCoordinate ParkingCoordinate = -20000;

private:
    HVMap<const void*, Glyph*> Clients;
    int Options;
};
