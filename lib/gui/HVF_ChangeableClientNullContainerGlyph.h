// Holds one client that can be exchanged while the window is open, such as the main window's content. Without a
// client it asks for 100 x 100 and stretches without limit.
#pragma once

#include "lib/gui/HVF_Glyph.h"

class ChangeableClientNullContainerGlyph : public OrganizationalGlyph
{
public:
    // What becomes of the client that is replaced.
    enum OldClientDisposalType
    {
        ocDelete = 0,   // destroyed
        ocRemove = 1    // unlinked only: the caller keeps it
    };

    explicit ChangeableClientNullContainerGlyph(Glyph* aClient = nullptr);

    // The old client leaves by the disposal ("false" for an unknown one); a new client becomes the focus child
    // and the container is laid out again. A null client leaves the container empty.
    void SetClient(Glyph* aNewClient, int OldClientDisposal);
    Glyph* GetClient() const { return FirstChild; }

    void ComputeDesiredSize() override;
    void Layout() override;
};
