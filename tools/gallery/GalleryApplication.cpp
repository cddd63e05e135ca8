/*
 * Runs the toolkit's numbered stages around the life of the application object and answers its
 * service calls with the gallery's window, the framework's message loops and the message boxes.
 * The constructor installs the services before stage 0 runs, and the destructor runs the closing
 * stages while they are still installed.
 */
#include "tools/gallery/GalleryApplication.h"

#include "tools/gallery/GalleryWindow.h"

#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/core/HV_Initialization.h"

namespace {

// The two ranges meet without gap or overlap, 0 to 6 at start and 7 to 12 at closing, so one
// application object runs each stage once.
constexpr int FirstClosingStage = 7;
constexpr int LastStartStage = 6;
constexpr int LastStage = 12;

} // namespace

// Services is declared before Previous, so it is already constructed when its address is
// installed.
GalleryApplication::GalleryApplication() : Services(*this), Previous(HVFInstallApplicationServices(&Services))
{
    for (int Stage = 0; Stage <= LastStartStage; ++Stage)
        HVPerformInitializationStage(Stage);
}

GalleryApplication::~GalleryApplication()
{
    for (int Stage = FirstClosingStage; Stage <= LastStage; ++Stage)
        HVPerformInitializationStage(Stage);
    // Services is destroyed after this body, so the installed pointer must be replaced here.
    HVFInstallApplicationServices(Previous);
}

void GalleryApplication::RunMainLoop()
{
    RunMessageLoop(nullptr);
}

HVFWindow* GalleryApplication::GalleryServices::GetMainWindow()
{
    return Window;
}

EdgeContainerGlyph* GalleryApplication::GalleryServices::GetEdgeContainerGlyph()
{
    // Window is null until SetMainWindow is called, and callers then get null.
    return Window ? Window->GetEdgeContainer() : nullptr;
}

void GalleryApplication::GalleryServices::RunModalMessageLoop()
{
    Application.RunModalMessageLoop();
}

void GalleryApplication::GalleryServices::ExitMessageLoop()
{
    Application.ExitMessageLoop();
}

int GalleryApplication::GalleryServices::ShowMessageBox(const HVString& Message, const HVString& Title, int IconType,
                                                        int InitiallySelectedButton, bool ShowCancelButton)
{
    return HVFShowMessageBox(Message, Title, IconType, InitiallySelectedButton, ShowCancelButton);
}

void GalleryApplication::GalleryServices::ShowErrorMessageBox(const HVString& Title, const HVString& Message,
                                                              HVReadOnlyIterator<Glyph*> InvalidGlyphs, int IconType,
                                                              int InitiallySelectedButton)
{
    HVFShowErrorMessageBox(Title, Message, InvalidGlyphs, IconType, InitiallySelectedButton);
}
