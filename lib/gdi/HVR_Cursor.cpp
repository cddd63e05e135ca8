/*
 * Wraps Win32 cursors in counted handles and keeps a current cursor whose display is deferred.
 * HVRSetCursor only records a choice, and HVRApplyPendingCursor later passes the last one to
 * Windows, so the two must be called in that order for a change to appear. Both work on one state
 * object without locking, which fits the single GUI thread. The remaining functions query or
 * confine the pointer and read modifier keys, independently of that state.
 */
#include "lib/gdi/HVR_Cursor.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"

HVRCursorReference::~HVRCursorReference()
{
    if (DestroyWithBody)
        ::DestroyCursor(Cursor);
}

HVRCursor::HVRCursor() : HVRCursor(FromSystemCursor(IDC_ARROW))
{
}

HVRCursor::HVRCursor(const HVString& ResourceName)
    : HVRCursor(HVLOW_WINUSER::LoadCursor(HVLOW_WIN_GetProgramInstanceHandle(), ResourceName.GetChars()))
{
}

HVRCursor::HVRCursor(HCURSOR aCursor, bool DestroyWithLastHandle)
    : Ref(new HVRCursorReference(aCursor, DestroyWithLastHandle))
{
}

HVRCursor HVRCursor::FromSystemCursor(LPCSTR SystemCursorId)
{
    // A null instance makes LoadCursor look among the system's own cursors instead of the
    // program's resources.
    return HVRCursor(HVLOW_WINUSER::LoadCursor(nullptr, SystemCursorId));
}

// ---- The current cursor --------------------------------------------------------------------------------------------

namespace {

struct CursorState
{
    HVRCursor Current;        // the one chosen last
    HVRCursor Shown;          // the one last handed to SetCursor: kept alive while Windows may show it
    bool Pending = false;     // Current was chosen after Shown was shown
};

// Made on first use, so that no other file's static initialiser can find it unbuilt.
CursorState& State()
{
    static CursorState TheState;
    return TheState;
}

} // namespace

void HVRSetCursor(const HVRCursor& Cursor)
{
    State().Current = Cursor;
    // Set even when the same cursor is chosen again, so the next apply calls SetCursor in that
    // case too.
    State().Pending = true;
}

void HVRApplyPendingCursor()
{
    CursorState& S = State();
    if (not S.Pending)
        return;
    // Cleared first, so an exception from SetCursor does not make every later call try the same
    // cursor again.
    S.Pending = false;
    HVLOW_WINUSER::SetCursor(S.Current.GetHandle());
    // Shown changes only after SetCursor: the assignment may drop the last handle on the previous
    // cursor and destroy it, which must not happen while Windows still displays it.
    S.Shown = S.Current;
}

// ---- Pointer and keys ----------------------------------------------------------------------------------------------

HVPoint2DInt32 HVRGetCursorPosition()
{
    POINT Position{};
    HVLOW_WINUSER::GetCursorPos(&Position);
    return HVPoint2DInt32(Position.x, Position.y);
}

HVPoint2DInt32 HVRGetSystemCursorSize()
{
    return HVPoint2DInt32(HVLOW_WINUSER::GetSystemMetrics(SM_CXCURSOR),
                          HVLOW_WINUSER::GetSystemMetrics(SM_CYCURSOR));
}

bool HVRIsShiftKeyDown()
{
    // The high bit of the SHORT means the key is down and makes it negative. The low bit is only
    // the toggle state, so a result of 1 counts as up.
    return HVLOW_WINUSER::GetKeyState(VK_SHIFT) < 0;
}

bool HVRIsControlKeyDown()
{
    return HVLOW_WINUSER::GetKeyState(VK_CONTROL) < 0;
}

bool HVRIsAltKeyDown()
{
    return HVLOW_WINUSER::GetKeyState(VK_MENU) < 0;
}

void HVRClipCursor(const HVRectangleInt32& R)
{
    HVAssertText(R.Origin.X >= 0 and R.Origin.Y >= 0, "R.Origin.X >= 0 and R.Origin.Y >= 0");
    HVAssertText(R.Origin.X + R.Extent.X <= HVLOW_WINUSER::GetSystemMetrics(SM_CXSCREEN),
                 "R.Origin.X + R.Extent.X <= HVLOW_WINUSER::GetSystemMetrics (SM_CXSCREEN)");
    HVAssertText(R.Origin.Y + R.Extent.Y <= HVLOW_WINUSER::GetSystemMetrics(SM_CYSCREEN),
                 "R.Origin.Y + R.Extent.Y <= HVLOW_WINUSER::GetSystemMetrics (SM_CYSCREEN)");
    // RECT takes edges, not a size: an origin X of 100 with a width of 200 gives left 100 and
    // right 300.
    const RECT Clip = {R.Origin.X, R.Origin.Y, R.Origin.X + R.Extent.X, R.Origin.Y + R.Extent.Y};
    HVLOW_WINUSER::ClipCursor(&Clip);
}

void HVRReleaseCursorClip()
{
    HVLOW_WINUSER::ClipCursor(nullptr);
}
