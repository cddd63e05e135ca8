// The little of an application the gallery needs: message loops with idle processing (the deferred actions, such
// as the toolbar's updates), nested loops for drags, and the main window with its edge container. The application
// framework's application object does this for the workbench.
#pragma once

#include "lib/gui/HVF_ApplicationServices.h"

class GalleryWindow;

class GalleryApplication : public HVFApplicationServices
{
public:
    // Performs the start-up stages and installs itself.
    GalleryApplication();
    // Performs the closing stages and puts the default services back.
    ~GalleryApplication() override;

    void SetMainWindow(GalleryWindow* aWindow) { Window = aWindow; }
    HVFWindow* GetMainWindow() override;
    EdgeContainerGlyph* GetEdgeContainerGlyph() override;
    void RunModalMessageLoop() override;
    void ExitMessageLoop() override;

    // Runs until the main window is destroyed.
    void RunMainLoop();
    // Handles what is queued now, then idles until no deferred action is left to run.
    void ProcessPendingMessages();

private:
    // Dispatches queued messages; false once the quit message came.
    bool DispatchQueuedMessages();
    void RunIdleActions();

    GalleryWindow* Window = nullptr;
    HVFApplicationServices* Previous;
    int LoopsActive = 0;
    int ExitRequests = 0;
    bool QuitReceived = false;
};
