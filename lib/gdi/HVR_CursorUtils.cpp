/*
 * Builds drag cursors by layering bitmaps and turning the result into a Win32 cursor. The framed
 * image and the sign are drawn on a canvas of the key colour, the canvas is scaled to the system's
 * cursor size, and a mask and a colour bitmap are derived from it. The can-drop and no-drop
 * variants differ only in the sign they pass.
 */
#include "lib/gdi/HVR_CursorUtils.h"

#include "lib/gdi/HVR_BitmapUtils.h"

#include "lib/core/HVLOW_WINUSER.h"

HVRCursor HVRCreateDragCursor(const HVRBitmap& Image, const HVRBitmap& Overlay)
{
    const HVRColor Key = HVRColor::TransparentKey;
    const HVRBitmap Framed = HVRFrameBitmap(Image);
    const HVRBitmap::PointType FramedSize = Framed.GetSize();
    // Starting from the key colour leaves every pixel that neither layer covers transparent.
    HVRBitmap Composite = HVRBitmap::CreateFilled(FramedSize.X, FramedSize.Y, Key);
    HVRCopyBitmapAlignedTransparent(Composite, Framed, 0, Key);
    HVRCopyBitmapAlignedTransparent(Composite, Overlay, 7, Key);

    const HVPoint2DInt32 CursorSize = HVRGetSystemCursorSize();
    Composite = HVRBitmap::CreateResized(Composite, CursorSize.X, CursorSize.Y, nullptr);
    HVAssertText(CursorSize == Composite.GetSize(), "CursorSize == CB.GetSize()");
    // White where the screen shows through; there the colour bitmap must be black.
    const HVRBitmap Mask = Composite.CreateMask(Key);
    // Must follow CreateMask, which finds the transparent pixels by the key colour that this step
    // removes.
    Composite.ReplaceColor(Key, HVRColor::Black);

    ICONINFO Info{};
    Info.fIcon = FALSE;
    Info.xHotspot = static_cast<DWORD>(CursorSize.X / 2);
    Info.yHotspot = static_cast<DWORD>(CursorSize.Y / 2);
    Info.hbmMask = Mask.GetHandle();
    Info.hbmColor = Composite.GetHandle();
    // The cursor holds copies of both bitmaps.
    const HCURSOR Cursor = HVLOW_WINUSER::CreateIconIndirect(&Info);
    HVAssertText(Cursor, "hCursor");
    // CreateIconIndirect makes a cursor the program owns, so the last handle has to destroy it.
    return HVRCursor(Cursor, true);
}

HVRCursor HVRCreateDragCanDropCursor(const HVRBitmap& Image)
{
    static const HVRBitmap CanDrop("HVR_DragCanDropBitmap");
    return HVRCreateDragCursor(Image, CanDrop);
}

HVRCursor HVRCreateDragNoDropCursor(const HVRBitmap& Image)
{
    static const HVRBitmap NoDrop("HVR_DragNoDropBitmap");
    return HVRCreateDragCursor(Image, NoDrop);
}
