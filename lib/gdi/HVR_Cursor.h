// HVRCursor: a counted handle on a Win32 cursor, and the module's current cursor. Glyphs choose a cursor while they
// answer a set-cursor message; the window shows the last one chosen once the message has been dispatched, so
// several glyphs answering one message cause a single SetCursor and no flicker. Also the pointer position, the
// state of the Shift, Control and Alt keys, and confining the pointer to a screen rectangle.
#pragma once

#include "lib/gdi/HVR_CountedHandle.h"

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

class HVRCursorReference : public HVRCountedBody
{
public:
    HVRCursorReference(HCURSOR aCursor, bool aDestroyWithBody) : Cursor(aCursor), DestroyWithBody(aDestroyWithBody) {}
    ~HVRCursorReference();

    HCURSOR GetHandle() const { return Cursor; }

private:
    HCURSOR Cursor;
    // Only cursors made by the program are destroyed: system and resource cursors are shared by Windows.
    bool DestroyWithBody;
};

class HVRCursor
{
public:
    // The system arrow.
    HVRCursor();
    // The executable's cursor resource of that name; a missing resource is reported as a failed LoadCursor.
    explicit HVRCursor(const HVString& ResourceName);
    // Adopts the handle. A cursor the program created itself (CreateIconIndirect) is destroyed with the last
    // handle when DestroyWithLastHandle is set; shared cursors must never be.
    explicit HVRCursor(HCURSOR aCursor, bool DestroyWithLastHandle = false);

    // One of the system's cursors by its id, such as IDC_WAIT.
    static HVRCursor FromSystemCursor(LPCSTR SystemCursorId);

    HCURSOR GetHandle() const { return Ref->GetHandle(); }

private:
    HVRCountedHandle<HVRCursorReference> Ref;
};

// Makes the cursor the current one, to be shown by the next HVRApplyPendingCursor.
void HVRSetCursor(const HVRCursor& Cursor);
// Shows the current cursor when one was chosen since the last call; otherwise does nothing.
void HVRApplyPendingCursor();

// The pointer position in screen coordinates.
HVPoint2DInt32 HVRGetCursorPosition();
// The size of the system's cursors (width, height).
HVPoint2DInt32 HVRGetSystemCursorSize();

bool HVRIsShiftKeyDown();
bool HVRIsControlKeyDown();
bool HVRIsAltKeyDown();

// Confines the pointer to the rectangle (screen coordinates), which must lie on the screen.
void HVRClipCursor(const HVRectangleInt32& R);
// Lets the pointer move over the whole screen again.
void HVRReleaseCursorClip();
