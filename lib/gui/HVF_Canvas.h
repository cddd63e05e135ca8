// HVFCanvas: the drawing surface handed to every glyph's Draw. It wraps one device context for one paint and keeps
// the glyph-local origin, the clip region with a stack of saved regions, the pen, the font and the text colours.
//
// Coordinates passed in are glyph-local: the canvas adds its origin (the window-client position of the glyph being
// drawn) before talking to GDI. Device coordinates handed to GDI stay within -32500..32500: rectangle operations
// clamp their corners to that range, and text, bitmaps and images whose start lies outside it are not drawn.
//
// Clip changes (intersect, exclude, push, pop) act on the canvas's region; they reach the device context through
// ApplyClip. Painting narrows the clip for each glyph in the order PushClip, IntersectClipRectangle, ApplyClip,
// draw, PopClip, ApplyClip.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Brush.h"
#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gdi/HVR_TransparentBitmap.h"
#include "lib/gui/HVF_Geometry.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

class HVIMG_Image;
class HVFCanvasImp;

class HVFCanvas
{
public:
    // Pen styles.
    enum PenStyleType
    {
        psSolid = 0,
        psDot = 1,
        psDash = 2,
        psNull = 3
    };

    // The limit of device coordinates handed to GDI.
    static constexpr long DeviceCoordinateLimit = 32500;

    // Draws on the context, which the caller gets and releases; the canvas owns the clip region (window-client
    // coordinates; null clips nothing). Starts at origin (0, 0) with the system font, a solid black pen and an
    // opaque background; text positions are top-left reference points.
    HVFCanvas(HDC DC, HRGN ClipRegion, bool OnFocusPath);
    // Selects the stock system font, the stock white brush and the context's own pen back.
    ~HVFCanvas();
    HVFCanvas(const HVFCanvas&) = delete;
    HVFCanvas& operator=(const HVFCanvas&) = delete;

    HDC GetHDC() const;

    // True while the glyph being drawn lies on the focus path of a focused window: controls draw their focus
    // marks only then.
    bool IsOnFocusPath() const;
    void SetOnFocusPath(bool OnFocusPath);

    // The window-client position of glyph-local (0, 0); absolute, not added to the previous origin.
    void SetOrigin(const HVFPoint& Origin);
    HVFPoint GetOrigin() const;

    // The pen is made again only when its colour or style changes.
    void SetPenColor(HVRColor Color);
    void SetPenStyle(int PenStyle);
    HVRColor GetTextColor() const;
    HVRColor GetBackgroundColor() const;
    void SetTextColor(HVRColor Color);
    void SetBackgroundColor(HVRColor Color);
    // Selected only when it differs from the current font.
    void SetFont(const HVRConcreteFont& Font);
    bool IsBackgroundTransparent() const;
    void SetTransparentBackground(bool Transparent);

    // Lines with the current pen; the end pixel is not drawn.
    void MoveTo(long X, long Y);
    void LineTo(long X, long Y);
    void DrawLine(long X1, long Y1, long X2, long Y2);
    // The one-pixel outline just inside the rectangle.
    void DrawRectangleOutline(long X, long Y, long Width, long Height);
    // Fills with the context's background colour.
    void EraseRectangle(const HVFRectangle& R);
    void FillRectangle(const HVFRectangle& R, HVRColor Color);
    void FillRectangle(const HVFRectangle& R, const HVRBrush& Brush);
    void InvertRectangle(long X, long Y, long Width, long Height);

    // Text in the current font and text colour. Alignments: 0 start, 1 centre, 2 end.
    void DrawCharacters(const char* Characters, int Count, long X, long Y);
    // Aligned in the rectangle by the measured size, cut at its edges; text larger than the rectangle starts at
    // its left or top edge.
    void DrawTextInRectangle(const HVString& Text, long X, long Y, long Width, long Height, int HorizontalAlignment,
                             int VerticalAlignment);
    // One line aligned in the rectangle. With ShowMnemonic an "&" is hidden and underlines the next character, and
    // "&&" shows one "&"; without it every "&" shows.
    void DrawSingleLineText(const HVString& Text, const HVFRectangle& R, int HorizontalAlignment,
                            int VerticalAlignment, bool ShowMnemonic);
    void DrawMnemonicText(const HVString& Text, long X, long Y);
    // The embossed look of disabled text: a highlight copy one step down and right under a shadow copy.
    void DrawDisabledSingleLineText(const HVString& Text, const HVFRectangle& R, int HorizontalAlignment,
                                    int VerticalAlignment, bool ShowMnemonic);
    void DrawDisabledMnemonicText(const HVString& Text, long X, long Y);
    // The (width, height) the text needs when wrapped at words to the width, in the font on the screen.
    static HVFPoint MeasureWordBreakText(const HVString& Text, const HVRConcreteFont& Font, long Width);
    // Wrapped at words into the rectangle; alignment 0 left, 1 centre, 2 right (others left).
    void DrawWordBreakText(const HVString& Text, const HVFRectangle& R, int Alignment);

    // Width or height 0: the picture's own size; another size stretches it.
    void DrawBitmap(const HVRBitmap& Bitmap, long X, long Y, long Width, long Height);
    void DrawTransparentBitmap(const HVRTransparentBitmap& Bitmap, long X, long Y, long Width, long Height);
    void DrawImage(const HVIMG_Image& Image, long X, long Y, long Width, long Height);
    // The system's dotted focus rectangle; the colours are not used.
    void DrawFocusRectangle(long X, long Y, long Width, long Height, HVRColor Color1, HVRColor Color2);

    // Frame styles: 0 none, 1 dark line, 2 sunken, 3 sunken twice, 4 raised, 5 raised twice, 6 sunken outside
    // raised (etched), 7 raised outside sunken (bump), 8 a ten-pixel blue band.
    void DrawFrame(const HVFRectangle& R, int FrameStyle);
    // ThicknessX outlines on the left and right, ThicknessY on the top and bottom.
    void DrawSolidFrame(const HVFRectangle& R, HVRColor Color, long ThicknessX, long ThicknessY);
    // Rule styles: 0 none, 1 dark line, 2 dark double line, 3 etched, 4 raised, 5 a ten-pixel blue band.
    void DrawHorizontalRule(long X1, long X2, long Y, int RuleStyle);
    static HVFPoint GetFrameThickness(int FrameStyle);
    static long GetRuleThickness(int RuleStyle);

    // A new bitmap compatible with the context holding a copy of the area.
    HVRBitmap CopyToBitmap(long X, long Y, long Width, long Height);

    // Clipping. InLocalCoords: the rectangle is glyph-local; otherwise in window-client coordinates.
    bool IsRectangleVisible(long X, long Y, long Width, long Height, bool InLocalCoords);
    HVFRectangle GetClipBox(bool InLocalCoords) const;
    // Narrow the region; false when nothing is left of it.
    bool IntersectClipRectangle(long X, long Y, long Width, long Height, bool InLocalCoords);
    bool ExcludeClipRectangle(long X, long Y, long Width, long Height, bool InLocalCoords);
    // Selects the region into the context, moved by the clip offset.
    void ApplyClip();
    // Saves a copy of the region; the region stays current.
    void PushClip();
    // The most recently saved region becomes current again.
    void PopClip();
    int GetClipStackDepth() const;
    // Added to the region when it is selected: off-screen painting draws into a bitmap whose origin is the painted
    // area's top-left.
    void SetClipOffset(long DX, long DY);

private:
    HVFCanvasImp* Imp;
};
