// The kinds of native window the program uses, which differ only in window class, styles, parent and initial
// placement, and the top-level glyphs of the main window and of secondary windows.
//
// - The main application window: an overlapped window with the application's icon, placed by Windows; closing it
//   runs the application's closing stages and ends the main message loop.
// - Secondary windows (dialogs): pop-ups owned by the main window.
// - Transient windows (drop-down lists, tooltips, the wheel-scroll marker): children of the desktop that stay on
//   top of every window and take no place in the task bar.
#pragma once

#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

class HVFMainApplicationWindow : public HVFWindow
{
public:
    using HVFWindow::HVFWindow;
    // Tells the application that its main window goes, then ends the main message loop.
    bool ProcessDestroyMessage() override;
    void RegisterWindowClass() override;
    const char* GetWindowClassName() override;
    DWORD GetWindowStyle() override;
    HWND GetParentWindowHandle() override;
    int GetInitialWidth() override;
    int GetInitialHeight() override;
    int GetInitialX() override;
    int GetInitialY() override;
    bool IsMainWindow() override;
};

class HVFSecondaryWindow : public HVFWindow
{
public:
    using HVFWindow::HVFWindow;
};

class HVFTransientWindow : public HVFWindow
{
public:
    using HVFWindow::HVFWindow;
    void RegisterWindowClass() override;
    const char* GetWindowClassName() override;
    DWORD GetWindowStyle() override;
    DWORD GetExtendedWindowStyle() override;
    HWND GetParentWindowHandle() override;
};

// The root of the main window's tree: answers Exit and Page set-up, which no other glyph of the main window sees.
class MainApplicationTopLevelGlyph : public TopLevelGlyph
{
public:
    explicit MainApplicationTopLevelGlyph(Glyph* aChild);
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    // Runs the application's closing stages, then destroys the window.
    void CloseWindow() override;
};

// The root of secondary windows and the base of the dialog box's top-level glyph.
class SecondaryTopLevelGlyph : public TopLevelGlyph
{
public:
    using TopLevelGlyph::TopLevelGlyph;
};
