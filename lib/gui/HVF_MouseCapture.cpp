#include "lib/gui/HVF_MouseCapture.h"

#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_Debug.h"

namespace {

Glyph* CaptureGlyph = nullptr;
HVFPoint CaptureStartPosition;

} // namespace

void HVFCaptureMouse(Glyph* aGlyph)
{
    CaptureGlyph = aGlyph;
    POINT Cursor = {0, 0};
    HVLOW_WINUSER::GetCursorPos(&Cursor);
    CaptureStartPosition = HVFPoint(Cursor.x, Cursor.y);
    // A glyph outside a window still holds the capture for the library; only a window can take it natively.
    const HWND Handle = aGlyph ? aGlyph->GetWindowHandle() : nullptr;
    if (Handle)
        HVLOW_WINUSER::SetCapture(Handle);
}

void HVFReleaseMouse()
{
    CaptureGlyph = nullptr;
    HVLOW_WINUSER::ReleaseCapture();
}

Glyph* HVFGetCaptureGlyph()
{
    return CaptureGlyph;
}

bool MouseIsCaptured()
{
    return CaptureGlyph != nullptr;
}

HVFPoint HVFGetCaptureStartPosition()
{
    HVAssert(MouseIsCaptured());
    return CaptureStartPosition;
}
