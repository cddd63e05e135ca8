// The gallery's application: the framework's application object for its message loops, idle processing and the
// dialogs' nested loops, with a window of the gallery's own as main window (framed by the toolkit's window border,
// so that caption buttons, moving and sizing are the toolkit's). The framework's main-window chain is not built.
#pragma once

#include "lib/framework/HVF_Application.h"

#include "lib/gui/HVF_ApplicationServices.h"

class GalleryWindow;

class GalleryApplication : public HVFApplication
{
public:
    // Performs the start-up stages and installs the gallery's services.
    GalleryApplication();
    // Performs the closing stages and puts the services of before back.
    ~GalleryApplication() override;

    void SetMainWindow(GalleryWindow* aWindow) { Services.Window = aWindow; }
    // Runs until the main window is destroyed.
    void RunMainLoop();

private:
    // The application's services with the gallery's window as main window and its edge container for toolbars.
    class GalleryServices : public HVFApplicationServices
    {
    public:
        explicit GalleryServices(HVFApplication& anApplication) : Application(anApplication) {}

        HVFWindow* GetMainWindow() override;
        EdgeContainerGlyph* GetEdgeContainerGlyph() override;
        void RunModalMessageLoop() override;
        void ExitMessageLoop() override;
        int ShowMessageBox(const HVString& Message, const HVString& Title, int IconType, int InitiallySelectedButton,
                           bool ShowCancelButton) override;
        void ShowErrorMessageBox(const HVString& Title, const HVString& Message,
                                 HVReadOnlyIterator<Glyph*> InvalidGlyphs, int IconType,
                                 int InitiallySelectedButton) override;

        GalleryWindow* Window = nullptr;

    private:
        HVFApplication& Application;
    };

    GalleryServices Services;
    HVFApplicationServices* Previous;
};
