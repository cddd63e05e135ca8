// HVFWindow: one native Win32 window showing one glyph tree. The window owns the tree's top-level glyph, creates
// and destroys the native window, and turns each Win32 message that reaches it into a call of one handler, which
// builds a library message and dispatches it into the tree. One window procedure serves every window class of the
// library; the window object is kept in window long 0 of its native window.
//
// Each handler returns true when the message was dealt with (the window procedure then returns 0) and false to
// let DefWindowProc run. Mouse messages go to the glyph holding the mouse capture, or else to the top-level glyph;
// keys, focus changes and commands go to the top-level glyph and down its focus path.
//
// The window object lives until its native window is destroyed: WM_DESTROY deletes it together with its tree.
// The concrete kinds (main, secondary, transient) differ only in class, styles, parent and initial placement.
#pragma once

#include "lib/gui/HVF_Geometry.h"

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <memory>

class Glyph;
class TopLevelGlyph;
struct HVFKeyModifiers;

// The library's show codes; any other value is handed to ShowWindow unchanged.
enum HVFShowCode
{
    shNormal = -8499,
    shMinimize = -8498,
    shMaximize = -8497,
    shRestore = -8496,
    shHide = -8495,
    shShow = -8494
};

class HVFWindow
{
public:
    // Takes ownership of the top-level glyph. The native window is made by Create.
    explicit HVFWindow(std::unique_ptr<TopLevelGlyph> aTopLevelGlyph);
    HVFWindow(const HVFWindow&) = delete;
    HVFWindow& operator=(const HVFWindow&) = delete;

    // Destroys the tree and leaves the list of windows.
    virtual ~HVFWindow();
    // The native window has the keyboard focus.
    virtual bool HasFocus();

    // ---- One handler per Win32 message ----

    virtual bool ProcessActivateMessage(bool Active);
    virtual bool ProcessCancelModeMessage();
    virtual bool ProcessCharMessage(unsigned Character, LPARAM LParam);
    virtual bool ProcessCloseMessage();
    virtual bool ProcessCommandMessage(unsigned NotificationCode, unsigned ID, HWND Control);
    virtual bool ProcessCreateMessage();
    // Deletes this window object: nothing of it may be used afterwards.
    virtual bool ProcessDestroyMessage();
    virtual bool ProcessInitMenuMessage(HMENU Menu);
    virtual bool ProcessInitMenuPopupMessage(HMENU Menu, bool SystemMenu);
    virtual bool ProcessKeyDownMessage(unsigned VirtualKey, LPARAM LParam);
    virtual bool ProcessKeyUpMessage(unsigned VirtualKey, LPARAM LParam);
    virtual bool ProcessKillFocusMessage();
    virtual bool ProcessLButtonDblClkMessage(int X, int Y, unsigned KeyFlags);
    virtual bool ProcessLButtonDownMessage(int X, int Y, unsigned KeyFlags);
    virtual bool ProcessLButtonUpMessage(int X, int Y, unsigned KeyFlags);
    virtual bool ProcessMButtonDblClkMessage(int X, int Y, unsigned KeyFlags);
    virtual bool ProcessMButtonDownMessage(int X, int Y, unsigned KeyFlags);
    virtual bool ProcessMButtonUpMessage(int X, int Y, unsigned KeyFlags);
    virtual bool ProcessMenuSelectMessage(unsigned Item, HMENU Menu, unsigned Flags);
    virtual bool ProcessMouseMoveMessage(int X, int Y, unsigned KeyFlags);
    // X and Y in screen coordinates; Delta in wheel units, 120 a notch, positive away from the user.
    virtual bool ProcessMouseWheelMessage(int X, int Y, int Delta);
    virtual bool ProcessPaintMessage();
    virtual bool ProcessRButtonDblClkMessage(int X, int Y, unsigned KeyFlags);
    virtual bool ProcessRButtonDownMessage(int X, int Y, unsigned KeyFlags);
    virtual bool ProcessRButtonUpMessage(int X, int Y, unsigned KeyFlags);
    virtual bool ProcessSetCursorMessage(unsigned HitTestCode);
    virtual bool ProcessSetFocusMessage();
    virtual bool ProcessSizeMessage(int Width, int Height, unsigned SizeType);
    virtual bool ProcessSysCharMessage(unsigned Character, LPARAM LParam);
    virtual bool ProcessSysKeyDownMessage(unsigned VirtualKey, LPARAM LParam);
    virtual bool ProcessSysKeyUpMessage(unsigned VirtualKey, LPARAM LParam);

    // ---- What distinguishes the kinds of window ----

    // Registers the window class once per run.
    virtual void RegisterWindowClass();
    virtual const char* GetWindowClassName();
    virtual DWORD GetWindowStyle();
    virtual DWORD GetExtendedWindowStyle();
    virtual HWND GetParentWindowHandle();
    virtual HMENU GetMenuHandle();
    // Placement when Create gets a zero-width rectangle: the top-left corner and half the work area.
    virtual int GetInitialWidth();
    virtual int GetInitialHeight();
    virtual int GetInitialX();
    virtual int GetInitialY();
    virtual bool IsMainWindow();
    // Paint through an off-screen bitmap, so that overlapping fills never flicker.
    virtual bool UsesOffscreenPainting();

    // ---- The native window ----

    // Creates the native window at the rectangle (screen coordinates; width 0 for the initial placement) and
    // lays the tree out for its client area.
    void Create(const HVFRectangle& Rectangle);
    // Destroys the native window, which deletes this object.
    void Destroy();
    void Show(int ShowCode);
    void Update();
    void SetTitle(const HVString& Title);
    HWND GetWindowHandle() const { return WindowHandle; }
    TopLevelGlyph* GetTopLevelGlyph() const { return TopLevel.get(); }
    // Screen coordinates.
    HVFRectangle GetWindowRectangle();
    void Move(const HVFRectangle& Rectangle, bool Repaint);
    void Move(const HVFRectangle& Rectangle);
    void BringToTop();
    void MakeTopmost();
    // Gives the native window the keyboard focus.
    void SetFocus();
    // Disabling nests: the window is enabled again by the Enable that matches the first Disable.
    void Disable();
    void Enable();
    // The window size whose client area has the given size.
    HVFPoint GetWindowSizeForClientSize(const HVFPoint& ClientSize);
    // Move or resize the window with the mouse: each runs a drag to its end and then moves the window, unless the
    // drag was cancelled. Nothing without the window drag service.
    void BeginPositionDrag();
    void BeginSizeDrag();

    // ---- Mouse ----

    // The glyph holding the mouse capture, or else the top-level glyph.
    Glyph* GetMouseMessageTarget();
    // Asks the tree for the cursor at the pointer and shows it; true when a glyph handled the question.
    bool SendSetCursorMessage();

    // ---- Painting ----

    // Paints the client rectangle at once.
    void RepaintRectangleNow(int X, int Y, int Width, int Height);
    // Schedules the client rectangle for painting; while a paint runs it is kept until the paint ends.
    void InvalidateRectangle(int X, int Y, int Width, int Height);

protected:
    // The class fields every library class shares; the kinds add an icon or a class style.
    static void FillWindowClass(WNDCLASSA& Class, const char* ClassName);

private:
    void AddPendingInvalidRectangle(int X, int Y, int Width, int Height);
    // Ends a paint, also a failed one: the caret guard is told, and what was invalidated while painting is
    // handed to Windows.
    void EndPaintProcessing();
    // Paints the client rectangle through the painter this window uses.
    void PaintRectangle(const RECT& Area);
    // Dispatches a mouse message to the mouse message target; its handled flag.
    bool SendMouseMessage(class HVFMouseMessage& Message);
    // Dispatches a typed character with those modifiers; whether a glyph took it.
    bool DispatchCharacter(unsigned Character, const HVFKeyModifiers& Modifiers);

    std::unique_ptr<TopLevelGlyph> TopLevel;
    HWND WindowHandle = nullptr;
    int DisableLevel = 0;
    bool ProcessingPaintMessageFlag = false;
    HRGN PendingInvalidRegion = nullptr;
};

// Every live window, newest first. Modal dialogs walk it.
HVReadOnlyIterator<HVFWindow*> HVFGetWindowIterator();
// Ends a capture as if the left button were released outside every window: the capture glyph gets a left button
// release at (-1, -1), then the capture is released.
void HVFCancelMouseCapture();
// The window procedure of every library window class.
LRESULT CALLBACK WndProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);
