#include "tools/gallery/GalleryApplication.h"

#include "tools/gallery/GalleryWindow.h"

#include "lib/gui/HVF_DeferredAction.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Initialization.h"

namespace {

constexpr int FirstClosingStage = 7;
constexpr int LastStartStage = 6;
constexpr int LastStage = 12;

} // namespace

GalleryApplication::GalleryApplication() : Previous(HVFInstallApplicationServices(this))
{
    for (int Stage = 0; Stage <= LastStartStage; ++Stage)
        HVPerformInitializationStage(Stage);
}

GalleryApplication::~GalleryApplication()
{
    for (int Stage = FirstClosingStage; Stage <= LastStage; ++Stage)
        HVPerformInitializationStage(Stage);
    HVFInstallApplicationServices(Previous);
}

HVFWindow* GalleryApplication::GetMainWindow()
{
    return Window;
}

EdgeContainerGlyph* GalleryApplication::GetEdgeContainerGlyph()
{
    return Window ? Window->GetEdgeContainer() : nullptr;
}

bool GalleryApplication::DispatchQueuedMessages()
{
    MSG Message;
    while (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE))
    {
        if (Message.message == WM_QUIT)
        {
            QuitReceived = true;
            return false;
        }
        TranslateMessage(&Message);
        DispatchMessageA(&Message);
    }
    return true;
}

void GalleryApplication::RunIdleActions()
{
    while (HVFRunNextQueuedAction())
    {
    }
}

void GalleryApplication::RunMainLoop()
{
    while (not QuitReceived)
    {
        if (not DispatchQueuedMessages())
            break;
        RunIdleActions();
        WaitMessage();
    }
}

void GalleryApplication::ProcessPendingMessages()
{
    DispatchQueuedMessages();
    RunIdleActions();
}

void GalleryApplication::RunModalMessageLoop()
{
    const int Level = ++LoopsActive;
    while (ExitRequests < Level and not QuitReceived)
    {
        MSG Message;
        if (not PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE))
        {
            RunIdleActions();
            WaitMessage();
            continue;
        }
        if (Message.message == WM_QUIT)
        {
            // Left for the main loop.
            QuitReceived = true;
            PostQuitMessage(static_cast<int>(Message.wParam));
            break;
        }
        TranslateMessage(&Message);
        DispatchMessageA(&Message);
    }
    ExitRequests = Level - 1;
    --LoopsActive;
}

void GalleryApplication::ExitMessageLoop()
{
    HVAssertText(LoopsActive > 0, "NumberMessageLoopsActive > 0");
    ExitRequests = LoopsActive;
}
