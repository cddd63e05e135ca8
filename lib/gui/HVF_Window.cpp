/*
 * Connects a native window to its tree of glyphs: it creates the window, wraps the system calls on
 * it and turns its messages into glyph messages. Create hands the object to the system, WndProc
 * stores it in the window's extra bytes at WM_CREATE, and from then on ProcessMessage picks the
 * handler for a message. Mouse handlers dispatch to the glyph that holds the capture, or else to
 * the tree. The bool a handler returns decides whether DefWindowProc runs as well. WM_DESTROY
 * deletes the object, so nothing may use it once the native window is gone.
 */
#include "lib/gui/HVF_Window.h"

#include "lib/gui/HVF_WindowDragService.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Caret.h"
#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_MouseCapture.h"
#include "lib/gui/HVF_MouseWheel.h"
#include "lib/gui/HVF_StandardMessages.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_UncaughtException.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_List.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// One notch of the wheel.
constexpr int WheelDelta = 120;

// A local static is built on first use, so the list exists even for a window constructed during
// static initialization. It holds plain pointers and owns nothing: the constructor and destructor
// of HVFWindow keep it in step.
HVList<HVFWindow*>& Windows()
{
    static HVList<HVFWindow*> List;
    return List;
}

// Rotation of the wheel not yet sent, shared by all windows.
int AccumulatedWheelRotation = 0;

// Bit 29 of a key message's parameter, its context code: Alt was held while the key was pressed.
constexpr LPARAM AltHeldContextCode = LPARAM(1) << 29;

// The high bit of GetKeyState is the pressed state and the low bit the toggle state, hence the
// mask. The answer belongs to the message being processed, not to the keyboard at this instant.
bool KeyIsDown(int VirtualKey)
{
    return (HVLOW_WINUSER::GetKeyState(VirtualKey) & 0x8000) != 0;
}

// Mouse positions are signed: under a capture the pointer may lie left of or above the client area.
int LowWordSigned(LPARAM Value)
{
    // LOWORD gives an unsigned value: a pointer ten pixels left of the client area arrives as
    // 0xFFF6, which would read as 65526; the cast makes it -10.
    return static_cast<short>(LOWORD(Value));
}

int HighWordSigned(LPARAM Value)
{
    return static_cast<short>(HIWORD(Value));
}

// The object's pointer lies at offset 0 of the extra bytes that FillWindowClass reserves. It is
// null before WM_CREATE has stored it and again after ProcessDestroyMessage has cleared it.
HVFWindow* WindowOf(HWND Handle)
{
    return reinterpret_cast<HVFWindow*>(HVLOW_WINUSER::GetWindowLongPtrA(Handle, 0));
}

// A mouse message of the given class from the key flags of a button or move message; Alt is not among them.
template <class MessageClass>
MessageClass MakeMouseMessage(int X, int Y, unsigned KeyFlags)
{
    return MessageClass(X, Y, (KeyFlags & MK_SHIFT) != 0, (KeyFlags & MK_CONTROL) != 0, KeyIsDown(VK_MENU));
}

// Runs the handler that the message selects; true when the window procedure returns 0, false to let
// DefWindowProc run (also for messages the library does not handle).
bool ProcessMessage(HVFWindow* Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    // Decoded up front for the mouse cases. Other messages carry different things in these words,
    // and their cases do not use the three values.
    const unsigned KeyFlags = LOWORD(WParam);
    const int X = LowWordSigned(LParam);
    const int Y = HighWordSigned(LParam);
    switch (Message)
    {
    case WM_CREATE:
        return Window->ProcessCreateMessage();
    case WM_DESTROY:
        // The handler deletes Window, so no code after this call may touch it.
        return Window->ProcessDestroyMessage();
    case WM_SIZE:
        return Window->ProcessSizeMessage(LOWORD(LParam), HIWORD(LParam), static_cast<unsigned>(WParam));
    case WM_ACTIVATE:
        return Window->ProcessActivateMessage(WParam != 0);
    case WM_SETFOCUS:
        return Window->ProcessSetFocusMessage();
    case WM_KILLFOCUS:
        return Window->ProcessKillFocusMessage();
    case WM_PAINT:
        return Window->ProcessPaintMessage();
    case WM_CLOSE:
        return Window->ProcessCloseMessage();
    case WM_CANCELMODE:
        return Window->ProcessCancelModeMessage();
    case WM_SETCURSOR:
        return Window->ProcessSetCursorMessage(LOWORD(LParam));
    case WM_KEYDOWN:
        return Window->ProcessKeyDownMessage(LOWORD(WParam), LParam);
    case WM_KEYUP:
        return Window->ProcessKeyUpMessage(LOWORD(WParam), LParam);
    case WM_CHAR:
        return Window->ProcessCharMessage(LOWORD(WParam), LParam);
    case WM_SYSKEYDOWN:
        return Window->ProcessSysKeyDownMessage(LOWORD(WParam), LParam);
    case WM_SYSKEYUP:
        return Window->ProcessSysKeyUpMessage(LOWORD(WParam), LParam);
    case WM_SYSCHAR:
        return Window->ProcessSysCharMessage(LOWORD(WParam), LParam);
    case WM_COMMAND:
        return Window->ProcessCommandMessage(HIWORD(WParam), LOWORD(WParam), reinterpret_cast<HWND>(LParam));
    case WM_INITMENU:
        return Window->ProcessInitMenuMessage(reinterpret_cast<HMENU>(WParam));
    case WM_INITMENUPOPUP:
        return Window->ProcessInitMenuPopupMessage(reinterpret_cast<HMENU>(WParam), HIWORD(LParam) != 0);
    case WM_MENUSELECT:
        return Window->ProcessMenuSelectMessage(LOWORD(WParam), reinterpret_cast<HMENU>(LParam), HIWORD(WParam));
    case WM_MOUSEMOVE:
        return Window->ProcessMouseMoveMessage(X, Y, KeyFlags);
    case WM_LBUTTONDOWN:
        return Window->ProcessLButtonDownMessage(X, Y, KeyFlags);
    case WM_LBUTTONUP:
        return Window->ProcessLButtonUpMessage(X, Y, KeyFlags);
    case WM_LBUTTONDBLCLK:
        return Window->ProcessLButtonDblClkMessage(X, Y, KeyFlags);
    case WM_RBUTTONDOWN:
        return Window->ProcessRButtonDownMessage(X, Y, KeyFlags);
    case WM_RBUTTONUP:
        return Window->ProcessRButtonUpMessage(X, Y, KeyFlags);
    case WM_RBUTTONDBLCLK:
        return Window->ProcessRButtonDblClkMessage(X, Y, KeyFlags);
    case WM_MBUTTONDOWN:
        return Window->ProcessMButtonDownMessage(X, Y, KeyFlags);
    case WM_MBUTTONUP:
        return Window->ProcessMButtonUpMessage(X, Y, KeyFlags);
    case WM_MBUTTONDBLCLK:
        return Window->ProcessMButtonDblClkMessage(X, Y, KeyFlags);
    case WM_MOUSEWHEEL:
        // The rotation is signed and sits in the high word of WParam. Unlike the other mouse
        // messages, this one gives X and Y in screen coordinates; the handler converts them.
        return Window->ProcessMouseWheelMessage(X, Y, static_cast<short>(HIWORD(WParam)));
    default:
        // Systems without WM_MOUSEWHEEL send a registered message with the delta in the low word.
        if (Message == HVFGetMouseWheelMessageID())
            return Window->ProcessMouseWheelMessage(X, Y, static_cast<short>(LOWORD(WParam)));
        return false;
    }
}

// The system gives a key to the window that had the keyboard when the key came. A key typed as a modal dialog opens
// (one that takes long to draw, the print preview) can so come to the window that the dialog has disabled since: it
// goes on to the window that has the keyboard now, the dialog, and never acts on the window behind it.
bool PassOnKeyOfDisabledWindow(HWND Handle, UINT Message, WPARAM WParam, LPARAM LParam)
{
    // Only keyboard messages to a disabled window are diverted; everything else goes on to the
    // normal handlers.
    if (Message < WM_KEYFIRST or Message > WM_KEYLAST or ::IsWindowEnabled(Handle))
        return false;
    const HWND Focus = HVLOW_WINUSER::GetFocus();
    // Comparing with Handle keeps the key from being sent back to this same window, which would
    // come here again without end. If no enabled window has the focus, the key is dropped.
    if (Focus and Focus != Handle and ::IsWindowEnabled(Focus))
        ::SendMessageA(Focus, Message, WParam, LParam);
    // True even when nobody received the key, so that neither a handler nor DefWindowProc acts on
    // it for the disabled window.
    return true;
}

} // namespace

// ---- Construction and the native window ---------------------------------------------------------------------------

HVFWindow::HVFWindow(std::unique_ptr<TopLevelGlyph> aTopLevelGlyph) : TopLevel(std::move(aTopLevelGlyph))
{
    // The window is listed from construction on, before Create has made its native window, so code
    // that walks the list can meet windows without one.
    Windows().Prepend(this);
}

HVFWindow::~HVFWindow()
{
    // The tree goes first, while the window its glyphs may still reach is whole.
    TopLevel.reset();
    if (PendingInvalidRegion)
        DeleteObject(PendingInvalidRegion);
    // The entry goes last: while the tree is being destroyed, HVFGetWindowIterator still yields
    // this window, but its TopLevel is already null, because reset clears the pointer before it
    // deletes.
    Windows().Remove(this);
}

bool HVFWindow::HasFocus()
{
    // The null test matters: GetFocus returns null when no window of this thread has the keyboard,
    // and that would equal the handle of a window not yet created.
    return WindowHandle != nullptr and HVLOW_WINUSER::GetFocus() == WindowHandle;
}

// Three settings carry other code here: CS_DBLCLKS makes the system send double-click messages at
// all, cbWndExtra reserves the room for the object pointer that WindowOf reads, and lpfnWndProc
// leads to WndProc. The zeroed rest leaves no background brush and no class cursor, so the system
// neither erases the background nor sets a cursor shape from the class.
void HVFWindow::FillWindowClass(WNDCLASSA& Class, const char* ClassName)
{
    Class = WNDCLASSA();
    Class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Class.lpfnWndProc = WndProc;
    Class.cbWndExtra = sizeof(LONG_PTR);
    Class.hInstance = HVLOW_WIN_GetProgramInstanceHandle();
    Class.lpszClassName = ClassName;
}

// Called by every Create, but the class is registered only once in the process. The flag is set
// whatever RegisterClass returns, so there is no second try.
void HVFWindow::RegisterWindowClass()
{
    static bool Registered = false;
    if (Registered)
        return;
    WNDCLASSA Class;
    FillWindowClass(Class, "HVFWIN");
    HVLOW_WINUSER::RegisterClass(&Class);
    Registered = true;
}

// Must name a registered class, since Create passes it straight to CreateWindowEx; here it is the
// one from RegisterWindowClass.
const char* HVFWindow::GetWindowClassName()
{
    return "HVFWIN";
}

// A bare popup without caption or border. WS_VISIBLE is absent, so the window stays hidden until
// Show.
DWORD HVFWindow::GetWindowStyle()
{
    return WS_POPUP;
}

DWORD HVFWindow::GetExtendedWindowStyle()
{
    return 0;
}

// For a popup window the system takes this handle as the owner: the window stays above the
// program's main window and is destroyed with it.
HWND HVFWindow::GetParentWindowHandle()
{
    return HVLOW_WIN_GetProgramMainWindowHandle();
}

HMENU HVFWindow::GetMenuHandle()
{
    return nullptr;
}

// Half the work area; a work area 1920 wide gives 960.
int HVFWindow::GetInitialWidth()
{
    return static_cast<int>(HVFGetAreaMetric(amWorkArea).Extent.X / 2);
}

int HVFWindow::GetInitialHeight()
{
    return static_cast<int>(HVFGetAreaMetric(amWorkArea).Extent.Y / 2);
}

int HVFWindow::GetInitialX()
{
    return 0;
}

int HVFWindow::GetInitialY()
{
    return 0;
}

// True makes Create record the new handle as the program's main window, which
// GetParentWindowHandle then returns for windows created later.
bool HVFWindow::IsMainWindow()
{
    return false;
}

bool HVFWindow::UsesOffscreenPainting()
{
    return true;
}

// The system sends WM_CREATE while CreateWindowEx is still running, so the tree is bound to this
// window before the call returns. WindowHandle is assigned only afterwards: a handler that runs
// during creation must not rely on it.
void HVFWindow::Create(const HVFRectangle& Rectangle)
{
    HVFRectangle Placement = Rectangle;
    // A width of 0 asks for the default placement, and then the whole rectangle is replaced,
    // including any origin or height the caller gave.
    if (Placement.Extent.X == 0)
        Placement = HVFRectangle(GetInitialX(), GetInitialY(), GetInitialWidth(), GetInitialHeight());
    RegisterWindowClass();
    WindowHandle = HVLOW_WINUSER::CreateWindowEx(
        GetExtendedWindowStyle(), GetWindowClassName(), "", GetWindowStyle(), static_cast<int>(Placement.Origin.X),
        static_cast<int>(Placement.Origin.Y), static_cast<int>(Placement.Extent.X),
        static_cast<int>(Placement.Extent.Y), GetParentWindowHandle(), GetMenuHandle(),
        HVLOW_WIN_GetProgramInstanceHandle(), this);
    if (IsMainWindow())
        HVLOW_WIN_SetProgramMainWindowHandle(WindowHandle);
    // The client area can be smaller than Placement by the frame and menu, so it is read back from
    // the system. Its left and top are 0, which makes right and bottom the width and height.
    RECT Client;
    HVLOW_WINUSER::GetClientRect(WindowHandle, &Client);
    TopLevel->SetWindowSize(HVFRectangle(0, 0, Client.right, Client.bottom));
}

// DestroyWindow sends WM_DESTROY before it returns, and that handler deletes this object. No
// member may be used after the call, here or in the caller.
void HVFWindow::Destroy()
{
    HVLOW_WINUSER::DestroyWindow(WindowHandle);
}

// Does nothing when there is no drag service; the same holds for BeginSizeDrag.
void HVFWindow::BeginPositionDrag()
{
    if (HVFWindowDragService* Service = HVFGetWindowDragService())
        Service->BeginPositionDrag(*this);
}

void HVFWindow::BeginSizeDrag()
{
    if (HVFWindowDragService* Service = HVFGetWindowDragService())
        Service->BeginSizeDrag(*this);
}

// Translates the library's show codes to the system's. A code that is not in the list goes to
// ShowWindow unchanged.
void HVFWindow::Show(int ShowCode)
{
    int Command = ShowCode;
    switch (ShowCode)
    {
    case shNormal:
        Command = SW_SHOWNORMAL;
        break;
    case shMinimize:
        Command = SW_MINIMIZE;
        break;
    case shMaximize:
        Command = SW_SHOWMAXIMIZED;
        break;
    case shRestore:
        Command = SW_RESTORE;
        break;
    case shHide:
        Command = SW_HIDE;
        break;
    case shShow:
        Command = SW_SHOW;
        break;
    default:
        break;
    }
    HVLOW_WINUSER::ShowWindow(WindowHandle, Command);
}

// Paints at once instead of waiting for the message loop: the system sends WM_PAINT directly if
// some part of the window is invalid, and does nothing otherwise.
void HVFWindow::Update()
{
    HVLOW_WINUSER::UpdateWindow(WindowHandle);
}

void HVFWindow::SetTitle(const HVString& Title)
{
    HVLOW_WINUSER::SetWindowText(WindowHandle, Title.GetChars());
}

// In screen coordinates. The system gives edges and the library wants extents: left 100 and right
// 500 become a width of 400.
HVFRectangle HVFWindow::GetWindowRectangle()
{
    RECT R;
    HVLOW_WINUSER::GetWindowRect(WindowHandle, &R);
    return HVFRectangle(R.left, R.top, R.right - R.left, R.bottom - R.top);
}

void HVFWindow::Move(const HVFRectangle& Rectangle, bool Repaint)
{
    HVLOW_WINUSER::MoveWindow(WindowHandle, static_cast<int>(Rectangle.Origin.X),
                              static_cast<int>(Rectangle.Origin.Y), static_cast<int>(Rectangle.Extent.X),
                              static_cast<int>(Rectangle.Extent.Y), Repaint);
}

void HVFWindow::Move(const HVFRectangle& Rectangle)
{
    Move(Rectangle, true);
}

void HVFWindow::BringToTop()
{
    HVLOW_WINUSER::BringWindowToTop(WindowHandle);
}

void HVFWindow::MakeTopmost()
{
    // The two flags make the system ignore the four zeros, so that only the stacking order
    // changes.
    HVLOW_WINUSER::SetWindowPos(WindowHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void HVFWindow::SetFocus()
{
    HVLOW_WINUSER::SetFocus(WindowHandle);
}

// Calls nest, and DisableLevel counts them. After two Disable calls the first Enable only lowers
// the level from 2 to 1; the second reaches 0 and enables the native window. Each Disable
// therefore needs exactly one Enable.
void HVFWindow::Disable()
{
    if (DisableLevel++ == 0)
        HVLOW_WINUSER::EnableWindow(WindowHandle, FALSE);
}

void HVFWindow::Enable()
{
    HVAssert(DisableLevel > 0);
    // If the assertion lets the program go on, a surplus Enable is ignored; a negative level would
    // make the next Disable miss its step from 0.
    if (DisableLevel <= 0)
        return;
    if (--DisableLevel == 0)
        HVLOW_WINUSER::EnableWindow(WindowHandle, TRUE);
}

// The system grows the rectangle outwards, so left and top can become negative and the size is the
// difference of the edges. A client size of 400 by 300 that grows to (-8, -31, 408, 308) gives 416
// by 339.
HVFPoint HVFWindow::GetWindowSizeForClientSize(const HVFPoint& ClientSize)
{
    RECT R = {0, 0, static_cast<LONG>(ClientSize.X), static_cast<LONG>(ClientSize.Y)};
    HVLOW_WINUSER::AdjustWindowRectEx(&R, GetWindowStyle(), GetMenuHandle() != nullptr, GetExtendedWindowStyle());
    return HVFPoint(R.right - R.left, R.bottom - R.top);
}

// ---- Mouse --------------------------------------------------------------------------------------------------------

Glyph* HVFWindow::GetMouseMessageTarget()
{
    // The capture is not tied to one window: its glyph gets the message whichever window received
    // it and wherever the pointer is.
    if (Glyph* Capture = HVFGetCaptureGlyph())
        return Capture;
    return TopLevel.get();
}

bool HVFWindow::SendMouseMessage(HVFMouseMessage& Message)
{
    GetMouseMessageTarget()->Dispatch(Message);
    return Message.IsHandled();
}

// WM_SETCURSOR carries no position, so the pointer is asked for and converted to client
// coordinates. The pending cursor is applied after the dispatch, whether or not a glyph handled
// the message.
bool HVFWindow::SendSetCursorMessage()
{
    POINT Cursor;
    HVLOW_WINUSER::GetCursorPos(&Cursor);
    HVLOW_WINUSER::ScreenToClient(WindowHandle, &Cursor);
    HVFSetCursorMouseMessage Message(Cursor.x, Cursor.y, KeyIsDown(VK_SHIFT), KeyIsDown(VK_CONTROL),
                                     KeyIsDown(VK_MENU));
    GetMouseMessageTarget()->Dispatch(Message);
    HVRApplyPendingCursor();
    return Message.IsHandled();
}

void HVFCancelMouseCapture()
{
    Glyph* Capture = HVFGetCaptureGlyph();
    if (Capture == nullptr)
        return;
    // The glyph sees a left button release at (-1, -1), just outside the client area, and can end
    // its drag in its normal handler. The capture is released afterwards even if that handler did
    // not do it.
    HVFLeftUpMouseMessage Release(-1, -1, false, false, false);
    Capture->Dispatch(Release);
    HVFReleaseMouse();
}

HVReadOnlyIterator<HVFWindow*> HVFGetWindowIterator()
{
    return Windows().GetReadOnlyIterator();
}

// ---- Message handlers ---------------------------------------------------------------------------------------------

bool HVFWindow::ProcessCreateMessage()
{
    // Returning true makes WndProc answer 0, which lets the creation go on.
    TopLevel->SetContainingWindow(this);
    return true;
}

bool HVFWindow::ProcessDestroyMessage()
{
    // A captured glyph of this tree is about to be deleted, and later mouse messages would still
    // be sent to it. A capture held in another window's tree stays.
    Glyph* Capture = HVFGetCaptureGlyph();
    if (Capture and (Capture == TopLevel.get() or IsIndirectChildOf(Capture, TopLevel.get())))
        HVFReleaseMouse();
    // Messages that follow WM_DESTROY, such as WM_NCDESTROY, now find no object and go straight to
    // DefWindowProc.
    HVLOW_WINUSER::SetWindowLongPtr(WindowHandle, 0, 0);
    delete this;
    return false;
}

bool HVFWindow::ProcessSizeMessage(int Width, int Height, unsigned SizeType)
{
    // A minimized window reports a client area of 0 by 0; skipping it keeps the layout for the
    // time the window is restored.
    if (SizeType != SIZE_MINIMIZED)
        TopLevel->SetWindowSize(HVFRectangle(0, 0, Width, Height));
    return false;
}

bool HVFWindow::ProcessActivateMessage(bool /*Active*/)
{
    return false;
}

bool HVFWindow::ProcessSetFocusMessage()
{
    TopLevel->NotifyWindowFocusGained();
    return false;
}

bool HVFWindow::ProcessKillFocusMessage()
{
    HVFSystemCaretFocusLost();
    TopLevel->NotifyWindowFocusLost();
    return false;
}

// DefWindowProc would destroy the window on WM_CLOSE. Returning true prevents that and leaves the
// decision to the tree, whose handling of the command may delete this object; hence no member is
// used after the dispatch.
bool HVFWindow::ProcessCloseMessage()
{
    HVFCloseWindowCommandMessage Close;
    TopLevel->Dispatch(Close);
    return true;
}

// Returning false lets DefWindowProc also end the modal states of its own, such as a menu.
bool HVFWindow::ProcessCancelModeMessage()
{
    HVFCancelMouseCapture();
    return false;
}

bool HVFWindow::ProcessSetCursorMessage(unsigned HitTestCode)
{
    // Over the frame, DefWindowProc chooses the cursor, for example the sizing arrows.
    if (HitTestCode != HTCLIENT)
        return false;
    return SendSetCursorMessage();
}

bool HVFWindow::ProcessKeyDownMessage(unsigned VirtualKey, LPARAM /*LParam*/)
{
    HVFDownKeyMessage Message(0, false, false, false);
    // A key for which the translation yields no message is left to DefWindowProc.
    if (not HVFTranslateKeyDown(VirtualKey, Message))
        return false;
    TopLevel->Dispatch(Message);
    // Reads only the local message: a handler may have closed the window and so deleted this
    // object.
    return Message.IsHandled();
}

bool HVFWindow::ProcessKeyUpMessage(unsigned VirtualKey, LPARAM /*LParam*/)
{
    HVFUpKeyMessage Message(0, false, false, false);
    if (not HVFTranslateKeyUp(VirtualKey, Message))
        return false;
    TopLevel->Dispatch(Message);
    return Message.IsHandled();
}

bool HVFWindow::ProcessCharMessage(unsigned Character, LPARAM /*LParam*/)
{
    return DispatchCharacter(Character, HVFGetKeyModifiers());
}

// Keys with Alt take the same path as others. What the tree leaves unhandled returns false and
// reaches DefWindowProc, which keeps system keys such as Alt+F4 working.
bool HVFWindow::ProcessSysKeyDownMessage(unsigned VirtualKey, LPARAM LParam)
{
    return ProcessKeyDownMessage(VirtualKey, LParam);
}

bool HVFWindow::ProcessSysKeyUpMessage(unsigned VirtualKey, LPARAM LParam)
{
    return ProcessKeyUpMessage(VirtualKey, LParam);
}

bool HVFWindow::ProcessSysCharMessage(unsigned Character, LPARAM LParam)
{
    // The message says itself whether Alt was held (its context code), so that a mnemonic arrives as one also when
    // the thread's key state does not show Alt down: a character that a program types for the user comes without
    // the key state of a real key press.
    HVFKeyModifiers Modifiers = HVFGetKeyModifiers();
    // The bit can only add Alt, never remove it: with LParam 0x20000001 Alt is set even if the key
    // state shows it up, and with the bit clear the key state stands.
    if (LParam & AltHeldContextCode)
        Modifiers.Alt = true;
    return DispatchCharacter(Character, Modifiers);
}

// Characters become the same class of message as key presses, so a glyph receives both in its
// handler for down keys.
bool HVFWindow::DispatchCharacter(unsigned Character, const HVFKeyModifiers& Modifiers)
{
    HVFDownKeyMessage Message(0, false, false, false);
    if (not HVFTranslateCharacterKey(Character, Modifiers, Message))
        return false;
    TopLevel->Dispatch(Message);
    return Message.IsHandled();
}

bool HVFWindow::ProcessCommandMessage(unsigned NotificationCode, unsigned ID, HWND /*Control*/)
{
    // Code 0 is a menu choice. Accelerators (1) and control notifications with another code than 0
    // are not routed.
    if (NotificationCode != 0)
        return false;
    return HVFGetApplicationServices().RouteMenuCommand(ID);
}

bool HVFWindow::ProcessInitMenuMessage(HMENU Menu)
{
    HVFGetApplicationServices().InitMenu(Menu);
    return false;
}

bool HVFWindow::ProcessInitMenuPopupMessage(HMENU Menu, bool SystemMenu)
{
    // The window's own system menu is left to the default processing.
    if (not SystemMenu)
        HVFGetApplicationServices().UpdateSubmenu(Menu);
    return false;
}

bool HVFWindow::ProcessMenuSelectMessage(unsigned Item, HMENU Menu, unsigned Flags)
{
    HVFGetApplicationServices().MenuSelect(Item, Menu, Flags);
    return false;
}

bool HVFWindow::ProcessMouseMoveMessage(int X, int Y, unsigned KeyFlags)
{
    // While a glyph holds the mouse, as in a drag, no tooltip is tracked.
    if (HVFGetCaptureGlyph() == nullptr)
        HVFGetApplicationServices().TrackTooltip(X, Y, TopLevel.get());
    HVFMoveMouseMessage Message = MakeMouseMessage<HVFMoveMouseMessage>(X, Y, KeyFlags);
    return SendMouseMessage(Message);
}

// The nine button handlers from here on differ only in the message class they build. Each returns
// whether a glyph handled the message, so an unhandled click still reaches DefWindowProc.
bool HVFWindow::ProcessLButtonDownMessage(int X, int Y, unsigned KeyFlags)
{
    HVFLeftDownMouseMessage Message = MakeMouseMessage<HVFLeftDownMouseMessage>(X, Y, KeyFlags);
    return SendMouseMessage(Message);
}

bool HVFWindow::ProcessLButtonUpMessage(int X, int Y, unsigned KeyFlags)
{
    HVFLeftUpMouseMessage Message = MakeMouseMessage<HVFLeftUpMouseMessage>(X, Y, KeyFlags);
    return SendMouseMessage(Message);
}

// Takes the place of the second press: a double click arrives as down, up, double click, up, so a
// glyph gets only one left-down message for it.
bool HVFWindow::ProcessLButtonDblClkMessage(int X, int Y, unsigned KeyFlags)
{
    HVFLeftDoubleClickMouseMessage Message = MakeMouseMessage<HVFLeftDoubleClickMouseMessage>(X, Y, KeyFlags);
    return SendMouseMessage(Message);
}

bool HVFWindow::ProcessRButtonDownMessage(int X, int Y, unsigned KeyFlags)
{
    HVFRightDownMouseMessage Message = MakeMouseMessage<HVFRightDownMouseMessage>(X, Y, KeyFlags);
    return SendMouseMessage(Message);
}

bool HVFWindow::ProcessRButtonUpMessage(int X, int Y, unsigned KeyFlags)
{
    HVFRightUpMouseMessage Message = MakeMouseMessage<HVFRightUpMouseMessage>(X, Y, KeyFlags);
    return SendMouseMessage(Message);
}

bool HVFWindow::ProcessRButtonDblClkMessage(int X, int Y, unsigned KeyFlags)
{
    HVFRightDoubleClickMouseMessage Message = MakeMouseMessage<HVFRightDoubleClickMouseMessage>(X, Y, KeyFlags);
    return SendMouseMessage(Message);
}

bool HVFWindow::ProcessMButtonDownMessage(int X, int Y, unsigned KeyFlags)
{
    HVFMiddleDownMouseMessage Message = MakeMouseMessage<HVFMiddleDownMouseMessage>(X, Y, KeyFlags);
    return SendMouseMessage(Message);
}

bool HVFWindow::ProcessMButtonUpMessage(int X, int Y, unsigned KeyFlags)
{
    HVFMiddleUpMouseMessage Message = MakeMouseMessage<HVFMiddleUpMouseMessage>(X, Y, KeyFlags);
    return SendMouseMessage(Message);
}

bool HVFWindow::ProcessMButtonDblClkMessage(int X, int Y, unsigned KeyFlags)
{
    HVFMiddleDoubleClickMouseMessage Message = MakeMouseMessage<HVFMiddleDoubleClickMouseMessage>(X, Y, KeyFlags);
    return SendMouseMessage(Message);
}

// Collects small rotations until they make a full notch. Deltas of 50, 50 and 50 send nothing at
// 50 and 100, then one line at 150; the remaining 30 are lost. A single delta of -240 sends two
// lines with the direction flag true. Opposite rotations cancel out.
bool HVFWindow::ProcessMouseWheelMessage(int X, int Y, int Delta)
{
    AccumulatedWheelRotation += Delta;
    // True although nothing was sent: the rotation is already counted, and DefWindowProc would
    // pass the message on to a parent window.
    if (std::abs(AccumulatedWheelRotation) < WheelDelta)
        return true;
    POINT Point = {X, Y};
    HVLOW_WINUSER::ScreenToClient(WindowHandle, &Point);
    HVFWheelMouseMessage Message(Point.x, Point.y, KeyIsDown(VK_SHIFT), KeyIsDown(VK_CONTROL), KeyIsDown(VK_MENU),
                                 AccumulatedWheelRotation < 0, std::abs(AccumulatedWheelRotation) / WheelDelta);
    HVAssertText(Message.NumLines > 0, "MM.NumLines > 0");
    // A remainder of less than a notch is dropped.
    AccumulatedWheelRotation = 0;
    return SendMouseMessage(Message);
}

// ---- The window procedure -----------------------------------------------------------------------------------------

LRESULT CALLBACK WndProc(HWND Handle, UINT Message, WPARAM WParam, LPARAM LParam)
{
    try
    {
        // Raw hooks come first, even before a window has its object. A message they consume
        // reaches neither a handler nor DefWindowProc.
        if (HVFAnyRawMessageHooks() and HVFRunRawMessageHooks(HVFRawMessage{Handle, Message, WParam, LParam}))
        {
            HVFReleaseScreenDC();
            return 0;
        }
        HVFWindow* Window = WindowOf(Handle);
        // The pointer that Create gave to CreateWindowEx comes back in the creation data. Storing
        // it here lets WindowOf find the object for every later message.
        if (Window == nullptr and Message == WM_CREATE)
        {
            Window = static_cast<HVFWindow*>(reinterpret_cast<CREATESTRUCTA*>(LParam)->lpCreateParams);
            HVLOW_WINUSER::SetWindowLongPtr(Handle, 0, reinterpret_cast<LONG_PTR>(Window));
        }
        // Some messages, such as WM_NCCREATE, arrive before WM_CREATE, and others after
        // WM_DESTROY; without an object they get the default processing.
        if (Window == nullptr)
        {
            HVFReleaseScreenDC();
            return DefWindowProcA(Handle, Message, WParam, LParam);
        }
        HVFBeginActionQueueCycle();
        if (PassOnKeyOfDisabledWindow(Handle, Message, WParam, LParam))
        {
            HVFReleaseScreenDC();
            return 0;
        }
        // Window may be deleted when this returns, so only the result and Handle are used from
        // here on.
        const bool Handled = ProcessMessage(Window, Message, WParam, LParam);
        HVFReleaseScreenDC();
        if (Handled)
            return 0;
    }
    catch (...)
    {
        // No exception may unwind through the system's frames: it is reported and the program goes on.
        HVFReportUncaughtException("WndProc");
        // The exception skipped the release on the normal path. Returning 0 also keeps
        // DefWindowProc from running after a handler that was broken off halfway.
        HVFReleaseScreenDC();
        return 0;
    }
    // Stands outside the try block. Messages that DefWindowProc sends to this window enter WndProc
    // anew and are covered by the try block of that call.
    return DefWindowProcA(Handle, Message, WParam, LParam);
}
