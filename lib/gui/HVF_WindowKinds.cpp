/*
 * Supplies the class, style, parent and placement that set the main and transient windows apart
 * from the base window, and the main window's answers to Exit and Page set-up. Exit destroys
 * nothing here: it becomes a close command dispatched from the root glyph. CloseWindow runs the
 * closing stages before the base closes the window, and ProcessDestroyMessage later posts the quit
 * message. A static flag in each RegisterWindowClass makes later calls return at once.
 */
#include "lib/gui/HVF_WindowKinds.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Printer.h"

// ---- Main application window --------------------------------------------------------------------------------------

bool HVFMainApplicationWindow::ProcessDestroyMessage()
{
    // The application is told first, because the base call deletes this object; after that call
    // only the local result and a static function are used, no member.
    HVFGetApplicationServices().NoteMainWindowDestroyed();
    const bool Result = HVFWindow::ProcessDestroyMessage();
    HVLOW_WINUSER::PostQuitMessage(0);
    return Result;
}

void HVFMainApplicationWindow::RegisterWindowClass()
{
    static bool Registered = false;
    if (Registered)
        return;
    WNDCLASSA Class;
    FillWindowClass(Class, "HVFMAINAPPWIN");
    try
    {
        // A library exception while getting the icon name or loading the icon does not stop
        // registration: a stock system icon takes its place.
        Class.hIcon = HVLOW_WINUSER::LoadIcon(HVLOW_WIN_GetProgramInstanceHandle(),
                                              HVFGetApplicationServices().GetMainIconName().GetChars());
    }
    catch (const HVException&)
    {
        Class.hIcon = HVLOW_WINUSER::LoadIcon(nullptr, IDI_ASTERISK);
    }
    HVLOW_WINUSER::RegisterClass(&Class);
    // Set last, so that an exception on the way here leaves the class to be registered by the next
    // call.
    Registered = true;
}

const char* HVFMainApplicationWindow::GetWindowClassName()
{
    return "HVFMAINAPPWIN";
}

DWORD HVFMainApplicationWindow::GetWindowStyle()
{
    return WS_OVERLAPPEDWINDOW;
}

HWND HVFMainApplicationWindow::GetParentWindowHandle()
{
    return nullptr;
}

int HVFMainApplicationWindow::GetInitialWidth()
{
    return CW_USEDEFAULT;
}

int HVFMainApplicationWindow::GetInitialHeight()
{
    return CW_USEDEFAULT;
}

int HVFMainApplicationWindow::GetInitialX()
{
    return CW_USEDEFAULT;
}

int HVFMainApplicationWindow::GetInitialY()
{
    return CW_USEDEFAULT;
}

bool HVFMainApplicationWindow::IsMainWindow()
{
    return true;
}

// ---- Transient window ---------------------------------------------------------------------------------------------

void HVFTransientWindow::RegisterWindowClass()
{
    static bool Registered = false;
    if (Registered)
        return;
    WNDCLASSA Class;
    FillWindowClass(Class, "HVFTRANSWIN");
    // What the transient window covers is restored from a saved copy when it goes.
    Class.style |= CS_SAVEBITS;
    HVLOW_WINUSER::RegisterClass(&Class);
    Registered = true;
}

const char* HVFTransientWindow::GetWindowClassName()
{
    return "HVFTRANSWIN";
}

DWORD HVFTransientWindow::GetWindowStyle()
{
    return WS_CHILD;
}

DWORD HVFTransientWindow::GetExtendedWindowStyle()
{
    return WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
}

HWND HVFTransientWindow::GetParentWindowHandle()
{
    return GetDesktopWindow();
}

// ---- Top-level glyph of the main window ---------------------------------------------------------------------------

MainApplicationTopLevelGlyph::MainApplicationTopLevelGlyph(Glyph* aChild) : TopLevelGlyph(aChild)
{
    AddHelpTopic("HVF-Application-Main-Window", 0);
}

void MainApplicationTopLevelGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    TopLevelGlyph::HandleCommandMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    if (dynamic_cast<HVFExitCommandMessage*>(&Message))
    {
        // Exit counts as handled whatever becomes of the close command, whose own handled flag is
        // not read.
        Message.SetHandled();
        HVFCloseWindowCommandMessage Close;
        Dispatch(Close);
    }
    else if (dynamic_cast<HVFPageSetupCommandMessage*>(&Message))
    {
        Message.SetHandled();
        HVShowPageSetupDialog();
    }
}

void MainApplicationTopLevelGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    TopLevelGlyph::HandleUpdateMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    HVFStandardCommandUpdateMessage* Update = nullptr;
    // The static_cast below needs no check of its own, since it runs only once one of these two
    // types has matched.
    if (dynamic_cast<HVFExitCommandUpdateMessage*>(&Message) or
        dynamic_cast<HVFPageSetupCommandUpdateMessage*>(&Message))
        Update = static_cast<HVFStandardCommandUpdateMessage*>(&Message);
    if (Update == nullptr)
        return;
    Update->Enabled = true;
    Update->SetHandled();
}

void MainApplicationTopLevelGlyph::CloseWindow()
{
    // An exception from the closing stages skips the base call, so the window is not closed by it.
    HVFGetApplicationServices().PerformMainWindowClosingStages();
    TopLevelGlyph::CloseWindow();
}
