// The toolkit's single source of look and timing: eight tables, each indexed by an enumeration, of the colours,
// fonts, sizes, screen areas, time intervals, cursors, brushes and bitmaps that glyphs and controls use instead of
// literal values; and the shared screen device context for measuring text outside painting.
//
// The tables are filled at initialization stage 0 and freed at stage 12. Colours, sizes and areas exist from the
// start (black and zero until stage 0); fonts, cursors, brushes and bitmaps exist only between the two stages.
// A refresh rebuilds every value; handles copied from the tables earlier keep their old objects alive.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Brush.h"
#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gdi/HVR_Cursor.h"
#include "lib/gdi/HVR_DeviceContext.h"
#include "lib/gui/HVF_Geometry.h"

enum HVFColorMetric
{
    cmActiveBorder,               // frame band of an active window border
    cmActiveCaption,              // caption background, active
    cmActiveCaptionText,
    cm3DDarkShadow,
    cm3DShadow,                   // also disabled text
    cm3DLight,                    // the default background on a palette screen
    cm3DHighlight,
    cm3DFace,                     // button face, scroll-bar area
    cmButtonText,                 // button and header text
    cmFieldBackground,            // text fields, lists, dropdowns
    cmFieldText,
    cmInvalidFieldText,           // a validated field that does not parse
    cmAlternateFieldBackground,
    cmAlternateFieldText,
    cmInactiveBorder,
    cmInactiveCaption,
    cmInactiveCaptionText,
    cmAppWorkspace,
    cmMenu,
    cmMenuText,
    cmSpareFace1,
    cmSpareFaceText1,
    cmScrollBar,
    cmSelectionBackground,
    cmSelectionText,
    cmSpareFace2,
    cmSpareFaceText2,
    cmTooltipBackground,
    cmTooltipText,
    cmHyperlinkBackground,
    cmHyperlinkText,
    cmDefaultBackground,          // of every glyph that paints no background of its own kind
    cmDefaultText,                // labels
    cmNumberOfColorMetrics
};

enum HVFFontMetric
{
    fmSystem,          // the canvas default
    fmSystemFixed,
    fmOemFixed,
    fmAnsiVariable,
    fmAnsiFixed,
    fmCaption,         // the system's caption font
    fmControl,         // fmControl to fmLabel share fmAnsiVariable's font
    fmField,
    fmSpare1,
    fmSpare2,
    fmSpare3,
    fmTooltip,
    fmLabel,
    fmSmallHeading,    // Arial bold 10, 12 and 14 points
    fmMediumHeading,
    fmLargeHeading,
    fmNumberOfFontMetrics
};

enum HVFSizeMetric
{
    smSpacing1,
    smSpacing2,
    smSpacing3,
    smSpacing4,
    smSpacing6,
    smSpacing8,
    smSpacing12,
    smSpacing16,
    smSpacing24,
    smSpacing32,
    smScrollBarThickness,
    smScreenSize,               // in pixels
    smScreenSizeMillimetres,
    smDragThreshold,            // pointer travel before a drag starts
    smResizeCornerSize,         // diagonal resize zone of a window border
    smPaneSeparation,           // gap between main-window panes and bars
    smScrollBarGap,             // gap between a pane and its scroll bars
    smAutoscrollEdgeSize,       // edge band that autoscrolls during a drag
    smNumberOfSizeMetrics
};

// Rectangles in screen coordinates.
enum HVFAreaMetric
{
    amWorkArea,   // the desktop without the task bar
    amScreen,
    amNumberOfAreaMetrics
};

// Milliseconds.
enum HVFTimeMetric
{
    tmAutorepeatDelay,               // before the first autorepeat of buttons, scroll bars, list autoscroll
    tmAutorepeatInterval,
    tmCaretBlinkTime,                // the system's setting
    tmListChangeNotificationDelay,   // before a list reports a change
    tmShortTooltipDelay,             // for cut-off labels and list elements
    tmTooltipDelay,
    tmNumberOfTimeMetrics
};

enum HVFCursorMetric
{
    cmDefaultCursor,
    cmIBeamCursor,
    cmWaitCursor,
    cmAppStartingCursor,
    cmResizeNSCursor,
    cmResizeEWCursor,
    cmResizeNESWCursor,
    cmResizeNWSECursor,
    cmResizePaneNSCursor,
    cmResizePaneEWCursor,
    cmThinCrossCursor,
    cmThickCrossCursor,
    cmNoDropCursor,
    cmHelpCursor,
    cmMagnifyCursor,
    cmPointingHandCursor,
    cmNumberOfCursorMetrics
};

enum HVFBrushMetric
{
    bmBlackBrush,
    bmDarkGrayBrush,
    bmGrayBrush,
    bmLightGrayBrush,
    bmNullBrush,
    bmWhiteBrush,                  // the canvas default
    bmCheckerboardBrush,           // fine checkerboard of cm3DFace and cm3DHighlight
    bmInvertedCheckerboardBrush,   // the same with every pixel inverted
    bmNumberOfBrushMetrics
};

// Check-box and radio images in the current colours (normal, pressed, disabled), and the message images.
enum HVFBitmapMetric
{
    bmCheckBoxUp,
    bmCheckBoxDown,
    bmCheckBoxUnknown,
    bmCheckBoxUpPressed,
    bmCheckBoxDownPressed,
    bmCheckBoxUnknownPressed,
    bmCheckBoxUpDisabled,
    bmCheckBoxDownDisabled,
    bmCheckBoxUnknownDisabled,
    bmRadioButtonUp,
    bmRadioButtonDown,
    bmRadioButtonUnknown,
    bmRadioButtonUpPressed,
    bmRadioButtonDownPressed,
    bmRadioButtonUnknownPressed,
    bmRadioButtonUpDisabled,
    bmRadioButtonDownDisabled,
    bmRadioButtonUnknownDisabled,
    bmQuestion,
    bmInformation,
    bmWarning,
    bmError,
    bmNumberOfBitmapMetrics
};

const HVRColor& HVFGetColorMetric(HVFColorMetric ColorKey);
// Fonts exist only between stages 0 and 12.
const HVRConcreteFont& HVFGetFontMetric(HVFFontMetric FontKey);
HVFPoint HVFGetSizeMetric(HVFSizeMetric SizeMetricKey);
const HVFRectangle& HVFGetAreaMetric(HVFAreaMetric AreaMetricKey);
int HVFGetTimeMetric(HVFTimeMetric TimeMetricKey);
const HVRCursor& HVFGetCursorMetric(HVFCursorMetric CursorMetricKey);
const HVRBrush& HVFGetBrushMetric(HVFBrushMetric BrushMetricKey);
const HVRBitmap& HVFGetBitmapMetric(HVFBitmapMetric BitmapMetricKey);

// The shared screen device context, created when none is held. Use its HDC while holding the handle.
HVR_DeviceContext HVFGetScreenDC();
// Lets go of the shared context: it is deleted once the last handle on it goes. Done after every window message,
// so that no context stays selected with fonts between messages.
void HVFReleaseScreenDC();

// Rebuilds every table from the system's current settings (stage 0).
void HVFRefreshMetrics();
// Releases the screen context and destroys the brush, bitmap, font and cursor tables (stage 12).
void HVFReleaseMetrics();
