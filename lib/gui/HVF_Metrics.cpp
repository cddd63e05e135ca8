/*
 * Holds the look of the user interface in one table per kind of value and hands out entries by
 * key. HVFRefreshMetrics fills the tables from the screen, the system settings and the program's
 * resources; MetricsStage calls it at stage 0 and calls HVFReleaseMetrics at shutdown. Colours
 * have to be refreshed before brushes and bitmaps, which are painted with them. Colours, sizes,
 * areas and times live in static arrays, while fonts, cursors, brushes and bitmaps live in heap
 * arrays that exist from the first refresh until the release. Cursors are loaded only when asked
 * for.
 */
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Initialization.h"
#include "lib/gdi/HVR_AbstractFont.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

// ---- Tables ---------------------------------------------------------------------------------------------------

// The colours as designed. On a palette screen the 3-D light gives way to the default background for good.
HVRColor StoredColorValues[cmNumberOfColorMetrics] = {
    HVRColor(0xC0, 0xC0, 0xC0), // cmActiveBorder
    HVRColor(0xC0, 0xC0, 0xC0), // cmActiveCaption
    HVRColor(0x00, 0x00, 0x00), // cmActiveCaptionText
    HVRColor(0x00, 0x00, 0x00), // cm3DDarkShadow
    HVRColor(0x80, 0x80, 0x80), // cm3DShadow
    HVRColor(0xE0, 0xE0, 0xE0), // cm3DLight
    HVRColor(0xFF, 0xFF, 0xFF), // cm3DHighlight
    HVRColor(0xC0, 0xC0, 0xC0), // cm3DFace
    HVRColor(0x00, 0x00, 0x00), // cmButtonText
    HVRColor(0xFF, 0xFC, 0xE0), // cmFieldBackground
    HVRColor(0x00, 0x00, 0x00), // cmFieldText
    HVRColor(0x80, 0x80, 0x80), // cmInvalidFieldText
    HVRColor(0xFF, 0xFB, 0xF0), // cmAlternateFieldBackground
    HVRColor(0x00, 0x00, 0x00), // cmAlternateFieldText
    HVRColor(0xC0, 0xC0, 0xC0), // cmInactiveBorder
    HVRColor(0xC0, 0xC0, 0xC0), // cmInactiveCaption
    HVRColor(0x80, 0x80, 0x80), // cmInactiveCaptionText
    HVRColor(0x80, 0x80, 0x80), // cmAppWorkspace
    HVRColor(0xC0, 0xC0, 0xC0), // cmMenu
    HVRColor(0x00, 0x00, 0x00), // cmMenuText
    HVRColor(0xE0, 0xE0, 0xE0), // cmSpareFace1
    HVRColor(0x00, 0x00, 0x00), // cmSpareFaceText1
    HVRColor(0xE0, 0xE0, 0xE0), // cmScrollBar
    HVRColor(0x00, 0x00, 0x80), // cmSelectionBackground
    HVRColor(0xFF, 0xFF, 0xFF), // cmSelectionText
    HVRColor(0xC0, 0xC0, 0xC0), // cmSpareFace2
    HVRColor(0x00, 0x00, 0x00), // cmSpareFaceText2
    HVRColor(0xFF, 0xFF, 0xE4), // cmTooltipBackground
    HVRColor(0x00, 0x00, 0x00), // cmTooltipText
    HVRColor(0xC0, 0xC0, 0xC0), // cmHyperlinkBackground
    HVRColor(0x00, 0x00, 0xFF), // cmHyperlinkText
    HVRColor(0xC0, 0xC0, 0xC0), // cmDefaultBackground
    HVRColor(0x00, 0x00, 0x00), // cmDefaultText
};

// Constant-initialised, so they hold black, zero and empty before any static initialiser runs.
HVRColor ColorMetricTable[cmNumberOfColorMetrics];
HVFPoint SizeMetricTable[smNumberOfSizeMetrics];
HVFRectangle AreaMetricTable[amNumberOfAreaMetrics];
// Usable even before the first refresh. RefreshTimes writes the same list again and then replaces
// the caret time, so the two lists have to be kept equal.
int TimeMetricTable[tmNumberOfTimeMetrics] = {350, 50, 500, 200, 100, 500};

// Made on the first refresh, destroyed at stage 12.
HVRConcreteFont* FontMetricTable = nullptr;
// Two levels of absence: the pointer is null until the first refresh, and an empty optional marks
// a cursor that has not been asked for since the last one.
std::optional<HVRCursor>* CursorMetricTable = nullptr;
HVRBrush* BrushMetricTable = nullptr;
HVRBitmap* BitmapMetricTable = nullptr;

// Made on first use, so that no other file's static initialiser finds it unbuilt.
HVR_DeviceContext& SharedScreenDC()
{
    static HVR_DeviceContext TheScreenDC;
    return TheScreenDC;
}

// ---- Refresh steps --------------------------------------------------------------------------------------------

void RefreshColors(HDC ScreenDC)
{
    // NUMCOLORS is -1 on screens with more than 8 bits per pixel, so a positive count means a
    // screen with few colours. There the light colour drops from 0xE0 to 0xC0 in each channel. As
    // the stored table itself is changed, this has to come before the loop that reads it.
    if (HVLOW_WINGDI::GetDeviceCaps(ScreenDC, NUMCOLORS) > 0)
        StoredColorValues[cm3DLight] = StoredColorValues[cmDefaultBackground];
    // GetNearestColor gives the colour the screen will really show. The table therefore holds
    // displayable colours, which on a true-colour screen are the stored ones.
    for (int Key = 0; Key < cmNumberOfColorMetrics; ++Key)
        ColorMetricTable[Key] =
            HVRColor::FromCOLORREF(HVLOW_WINGDI::GetNearestColor(ScreenDC, StoredColorValues[Key].GetCOLORREF()));
}

struct CursorSource
{
    LPCSTR SystemCursor;   // null when the system has no such cursor
    const char* ResourceName;
};

// LoadCursorMetric picks the row by the metric's value, so the rows must stay in the order of the
// cursor metric enumeration. A row with a null first field goes straight to the resource.
const CursorSource CursorSources[cmNumberOfCursorMetrics] = {
    {IDC_ARROW, "HVF_DefaultCursor"},
    {IDC_IBEAM, "HVF_IBeamCursor"},
    {IDC_WAIT, "HVF_WaitCursor"},
    {IDC_APPSTARTING, "HVF_AppStartingCursor"},
    {IDC_SIZENS, "HVF_ResizeNSCursor"},
    {IDC_SIZEWE, "HVF_ResizeEWCursor"},
    {IDC_SIZENESW, "HVF_ResizeNESWCursor"},
    {IDC_SIZENWSE, "HVF_ResizeNWSECursor"},
    {nullptr, "HVF_ResizePaneNSCursor"},
    {nullptr, "HVF_ResizePaneEWCursor"},
    {IDC_CROSS, "HVF_ThinCrossCursor"},
    {nullptr, "HVF_ThickCrossCursor"},
    {IDC_NO, "HVF_NoDropCursor"},
    {nullptr, "HVF_HelpCursor"},
    {nullptr, "HVF_MagnifyCursor"},
    {nullptr, "HVF_PointingHandCursor"},
};

// The system's cursor when it has one, else the executable's, else the arrow. Loaded on first use: a session
// shows few of them, and loading all of them at start-up cost it time.
HVRCursor LoadCursorMetric(int Key)
{
    const CursorSource& Source = CursorSources[Key];
    if (Source.SystemCursor)
    {
        // A system cursor that fails to load with an HVException is not an error here: control
        // falls through to the resource of the same row. Exceptions of other types pass on to the
        // caller.
        try
        {
            return HVRCursor::FromSystemCursor(Source.SystemCursor);
        }
        catch (const HVException&)
        {
        }
    }
    try
    {
        return HVRCursor(HVString(Source.ResourceName));
    }
    catch (const HVException&)
    {
    }
    // This result is stored by HVFGetCursorMetric like any other, so a cursor that could not be
    // loaded is not tried again until the next refresh.
    return HVRCursor();
}

// Forgets the loaded cursors, so that each is loaded anew at its next use.
void RefreshCursors()
{
    // The array is made once and kept over later refreshes; only its contents are dropped.
    if (not CursorMetricTable)
        CursorMetricTable = new std::optional<HVRCursor>[cmNumberOfCursorMetrics];
    // The reset destroys the cursor objects, so a reference obtained from HVFGetCursorMetric must
    // not be held across a refresh.
    for (int Key = 0; Key < cmNumberOfCursorMetrics; ++Key)
        CursorMetricTable[Key].reset();
}

// Takes the font that the system uses for window captions, by way of an abstract font built from
// its LOGFONT.
HVRConcreteFont CreateCaptionFont(HDC ScreenDC)
{
    NONCLIENTMETRICSA Metrics;
    std::memset(&Metrics, 0, sizeof(Metrics));
    // SystemParametersInfo recognises the structure by its size, so this field has to be set
    // before the call. The zero fill above keeps the caption font's fields defined if the call
    // fails.
    Metrics.cbSize = sizeof(Metrics);
    HVLOW_WINUSER::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0);
    HVRAbstractFont Caption;
    Caption.FromLOGFONT(Metrics.lfCaptionFont, ScreenDC, 0);
    return HVRConcreteFont(ScreenDC, Caption, 0);
}

void RefreshFonts(HDC ScreenDC)
{
    // Later refreshes assign into the same array, so a reference to an entry stays valid and then
    // shows the new font.
    if (not FontMetricTable)
        FontMetricTable = new HVRConcreteFont[fmNumberOfFontMetrics];
    FontMetricTable[fmSystem] = HVRConcreteFont(SYSTEM_FONT);
    FontMetricTable[fmSystemFixed] = HVRConcreteFont(SYSTEM_FIXED_FONT);
    FontMetricTable[fmOemFixed] = HVRConcreteFont(OEM_FIXED_FONT);
    FontMetricTable[fmAnsiVariable] = HVRConcreteFont(ANSI_VAR_FONT);
    FontMetricTable[fmAnsiFixed] = HVRConcreteFont(ANSI_FIXED_FONT);
    // Gives each key from fmCaption on a default, so that one without an assignment of its own
    // below still has a font. This needs fmAnsiVariable to be set already, and the headings and
    // the caption font to be assigned afterwards.
    for (int Key = fmCaption; Key < fmNumberOfFontMetrics; ++Key)
        FontMetricTable[Key] = FontMetricTable[fmAnsiVariable];
    const int ArialFamily = 1;
    FontMetricTable[fmSmallHeading] = HVRConcreteFont(ScreenDC, ArialFamily, 10, HVRConcreteFont::StyleBold, 0);
    FontMetricTable[fmMediumHeading] = HVRConcreteFont(ScreenDC, ArialFamily, 12, HVRConcreteFont::StyleBold, 0);
    FontMetricTable[fmLargeHeading] = HVRConcreteFont(ScreenDC, ArialFamily, 14, HVRConcreteFont::StyleBold, 0);
    FontMetricTable[fmCaption] = CreateCaptionFont(ScreenDC);
}

void RefreshSizes(HDC ScreenDC)
{
    // The two screen entries are overwritten below with measured values, so what this list holds
    // for them does not last.
    static const HVFPoint FixedSizes[smNumberOfSizeMetrics] = {
        HVFPoint(1, 1),   HVFPoint(2, 2),   HVFPoint(3, 3),   HVFPoint(4, 4),   HVFPoint(6, 6),   HVFPoint(8, 8),
        HVFPoint(12, 12), HVFPoint(16, 16), HVFPoint(24, 24), HVFPoint(32, 32), HVFPoint(16, 16), HVFPoint(0, 0),
        HVFPoint(0, 0),   HVFPoint(4, 4),   HVFPoint(16, 16), HVFPoint(4, 4),   HVFPoint(2, 2),   HVFPoint(16, 16),
    };
    for (int Key = 0; Key < smNumberOfSizeMetrics; ++Key)
        SizeMetricTable[Key] = FixedSizes[Key];
    // HORZSIZE and VERTSIZE are the physical width and height of the screen in millimetres, as the
    // driver reports them.
    SizeMetricTable[smScreenSizeMillimetres] =
        HVFPoint(HVLOW_WINGDI::GetDeviceCaps(ScreenDC, HORZSIZE), HVLOW_WINGDI::GetDeviceCaps(ScreenDC, VERTSIZE));
    // In pixels, and for the primary monitor only.
    SizeMetricTable[smScreenSize] =
        HVFPoint(HVLOW_WINUSER::GetSystemMetrics(SM_CXSCREEN), HVLOW_WINUSER::GetSystemMetrics(SM_CYSCREEN));
}

// The work area is known to Windows 95 and NT 4 onwards; older systems get the whole screen.
bool SystemKnowsWorkArea()
{
    OSVERSIONINFOA Version;
    std::memset(&Version, 0, sizeof(Version));
    // GetVersionEx rejects a structure whose size is not filled in. If the call fails, the zeroed
    // version number makes the function answer false, and the caller keeps the whole screen.
    Version.dwOSVersionInfoSize = sizeof(Version);
    HVLOW_WINBASE::GetVersionEx(&Version);
    // Windows 95 and NT 4 both report major version 4 and pass, while NT 3.51 reports 3 and does
    // not. Win32s is ruled out by its platform id, whatever its version number.
    return Version.dwPlatformId != VER_PLATFORM_WIN32s and Version.dwMajorVersion > 3;
}

void RefreshAreas()
{
    const HVFRectangle Screen(0, 0, HVLOW_WINUSER::GetSystemMetrics(SM_CXSCREEN),
                              HVLOW_WINUSER::GetSystemMetrics(SM_CYSCREEN));
    AreaMetricTable[amScreen] = Screen;
    // The default for systems that cannot be asked; the query below replaces it where it is
    // supported.
    AreaMetricTable[amWorkArea] = Screen;
    if (SystemKnowsWorkArea())
    {
        RECT WorkArea;
        HVLOW_WINUSER::SystemParametersInfo(SPI_GETWORKAREA, 0, &WorkArea, 0);
        // RECT holds edges, while HVFRectangle takes a corner, a width and a height. With a
        // 60-pixel bar at the left of a 1024 by 768 screen, the edges 60, 0, 1024, 768 become the
        // corner (60, 0) and the size 964 by 768.
        AreaMetricTable[amWorkArea] =
            HVFRectangle(WorkArea.left, WorkArea.top, WorkArea.right - WorkArea.left, WorkArea.bottom - WorkArea.top);
    }
}

void RefreshTimes()
{
    static const int FixedTimes[tmNumberOfTimeMetrics] = {350, 50, 500, 200, 100, 500};
    for (int Key = 0; Key < tmNumberOfTimeMetrics; ++Key)
        TimeMetricTable[Key] = FixedTimes[Key];
    // For a caret that does not blink, the system returns INFINITE, which becomes -1 in this cast.
    // Code that sets a timer from this metric has to expect that.
    TimeMetricTable[tmCaretBlinkTime] = static_cast<int>(HVLOW_WINUSER::GetCaretBlinkTime());
}

void RefreshBrushes()
{
    if (not BrushMetricTable)
        BrushMetricTable = new HVRBrush[bmNumberOfBrushMetrics];
    // The stock brushes are found by their distance from bmBlackBrush, which itself gives code 0.
    // The metrics from bmBlackBrush to bmWhiteBrush must therefore be contiguous and in the order
    // of StockBrushCode.
    for (int Key = bmBlackBrush; Key <= bmWhiteBrush; ++Key)
        BrushMetricTable[Key] = HVRBrush(static_cast<HVRBrush::StockBrushCode>(Key - bmBlackBrush));

    // The monochrome pattern's black pixels take the face colour, its white ones the highlight.
    const HVRBitmap Pattern(HVString("HVF_FineCheckerboardBitmap_BlackOnWhite"));
    // A bitmap in the screen's format can hold the two colours, which the monochrome pattern
    // cannot. Windows 95 and 98 use no more than 8 by 8 pixels of a brush pattern.
    HVRBitmap Colored = HVRBitmap::CreateScreenCompatible(8, 8);
    // Reads the colour table, so RefreshColors must have run before.
    Colored.BlitFrom(Pattern, SRCCOPY, ColorMetricTable[cm3DFace], ColorMetricTable[cm3DHighlight]);
    // The plain brush has to be made before the next step inverts the same bitmap in place.
    BrushMetricTable[bmCheckerboardBrush] = HVRBrush(Colored);
    // DSTINVERT works on the destination's pixels alone, so the brush passed here does not affect
    // the result. On a 24-bit screen, a face channel of 0xC0 becomes 0x3F and a highlight channel
    // of 0xFF becomes 0x00.
    Colored.PatternBlt(DSTINVERT, HVRBrush());
    BrushMetricTable[bmInvertedCheckerboardBrush] = HVRBrush(Colored);
}

// ---- Recolouring of the check-box and radio images -------------------------------------------------------------

// The authored marker colours of the images, and the colour metrics they become.
enum MarkerIndex
{
    mkMark,
    mkBoxInterior,
    mkSurround,
    mkShadow,
    mkDarkShadow,
    mkLight,
    mkHighlight,
    mkNumberOfMarkers
};

// Indexed by MarkerIndex, as is the table of targets below. Yellow, for instance, stands at
// mkBoxInterior, and the target at the same place turns it into cmFieldBackground.
const HVRColor MarkerColors[mkNumberOfMarkers] = {
    HVRColor(0x00, 0x00, 0x00), HVRColor(0xFF, 0xFF, 0x00), HVRColor(0xC0, 0xC0, 0xC0), HVRColor(0x00, 0x80, 0x80),
    HVRColor(0x00, 0x00, 0x80), HVRColor(0x00, 0xFF, 0x00), HVRColor(0x00, 0xFF, 0xFF),
};

// These make the normal image. The pressed and disabled images start from them and change one
// entry each.
const HVFColorMetric NormalMarkerTargets[mkNumberOfMarkers] = {
    cmFieldText, cmFieldBackground, cmDefaultBackground, cm3DShadow, cm3DDarkShadow, cm3DLight, cm3DHighlight,
};

// Four bits per pixel select one of 16 entries. The code below takes the colour table to be
// complete, which puts 64 bytes between the header and the pixels.
constexpr int PaletteSize = 16;

// Compares red, green and blue and ignores the reserved byte of the entry. If a colour occurs
// twice, the first entry is taken.
int FindMarker(const RGBQUAD* Palette, HVRColor Marker)
{
    for (int Index = 0; Index < PaletteSize; ++Index)
        if (Palette[Index].rgbRed == Marker.GetRed() and Palette[Index].rgbGreen == Marker.GetGreen() and
            Palette[Index].rgbBlue == Marker.GetBlue())
            return Index;
    HVAssertText(false, "false");
    return 0;
}

// A private copy of a packed 16-colour DIB resource; empty when the resource is missing or not such a DIB.
std::vector<unsigned char> CopyPackedDIB(const char* ResourceName)
{
    const HINSTANCE Instance = HVLOW_WIN_GetProgramInstanceHandle();
    // A bitmap resource has no file header: it begins with the BITMAPINFOHEADER, followed by the
    // colour table and the pixels.
    const HRSRC hRsrc = ::FindResourceA(Instance, ResourceName, MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    HVAssertText(hRsrc, "hRsrc");
    if (not hRsrc)
        return {};
    const HGLOBAL Loaded = HVLOW_WINBASE::LoadResource(Instance, hRsrc);
    const DWORD Size = HVLOW_WINBASE::SizeofResource(Instance, hRsrc);
    const unsigned char* Bytes = static_cast<const unsigned char*>(HVLOW_WINBASE::LockResource(Loaded));
    // Resource memory is not meant to be written to, and the caller edits the palette, so it works
    // on this copy.
    std::vector<unsigned char> Copy(Bytes, Bytes + Size);
    HVLOW_WINBASE::FreeResource(Loaded);

    const BITMAPINFOHEADER* lpbi = reinterpret_cast<const BITMAPINFOHEADER*>(Copy.data());
    // The order of the tests matters: biSize may be read only once the copy is known to contain a
    // whole header. With the usual header of 40 bytes, the resource needs at least 40 + 64 = 104
    // bytes.
    if (Copy.size() < sizeof(BITMAPINFOHEADER) or lpbi->biSize < sizeof(BITMAPINFOHEADER) or
        Copy.size() < lpbi->biSize + PaletteSize * sizeof(RGBQUAD))
    {
        HVAssertText(false, "lpbi->biSize >= sizeof (BITMAPINFOHEADER)");
        return {};
    }
    HVAssertText(lpbi->biBitCount == 4, "lpbi->biBitCount == 4");
    if (lpbi->biBitCount != 4)
        return {};
    return Copy;
}

// Expects a buffer that CopyPackedDIB has accepted; an empty one has no header to read.
HVRBitmap CreateFromPackedDIB(HDC ScreenDC, const std::vector<unsigned char>& DIB)
{
    const BITMAPINFOHEADER* lpbi = reinterpret_cast<const BITMAPINFOHEADER*>(DIB.data());
    // The pixels follow the header and the colour table, so with a 40-byte header they start at
    // offset 104.
    const unsigned char* Bits = DIB.data() + lpbi->biSize + PaletteSize * sizeof(RGBQUAD);
    // CBM_INIT has the new bitmap filled from the pixels, and DIB_RGB_COLORS has the colour table
    // read as RGB values. The palette entries edited by the caller take effect in this conversion.
    return HVRBitmap(HVLOW_WINGDI::CreateDIBitmap(ScreenDC, lpbi, CBM_INIT, Bits,
                                                  reinterpret_cast<const BITMAPINFO*>(lpbi), DIB_RGB_COLORS));
}

// Makes the normal, pressed and disabled images of one resource.
void RecolorCheckImage(HDC ScreenDC, const char* ResourceName, HVRBitmap& Normal, HVRBitmap& Pressed,
                       HVRBitmap& Disabled)
{
    std::vector<unsigned char> DIB = CopyPackedDIB(ResourceName);
    // The three output bitmaps then keep what they held before the call.
    if (DIB.empty())
        return;
    // Points into the copy, which must not be resized while this pointer is in use.
    RGBQUAD* Palette =
        reinterpret_cast<RGBQUAD*>(DIB.data() + reinterpret_cast<const BITMAPINFOHEADER*>(DIB.data())->biSize);
    // The places of the markers are looked up once, before any entry is changed. Afterwards
    // colours can coincide: in the pressed image the box interior takes the default background,
    // the same colour as the surround, and a search by colour could no longer tell them apart.
    int Entry[mkNumberOfMarkers];
    for (int Marker = 0; Marker < mkNumberOfMarkers; ++Marker)
        Entry[Marker] = FindMarker(Palette, MarkerColors[Marker]);

    // Writes through Palette into the copy, so each later call of CreateFromPackedDIB sees the
    // changes made so far.
    auto SetEntry = [&](int Marker, HVFColorMetric Target) {
        const HVRColor Color = ColorMetricTable[Target];
        Palette[Entry[Marker]].rgbRed = static_cast<BYTE>(Color.GetRed());
        Palette[Entry[Marker]].rgbGreen = static_cast<BYTE>(Color.GetGreen());
        Palette[Entry[Marker]].rgbBlue = static_cast<BYTE>(Color.GetBlue());
    };
    for (int Marker = 0; Marker < mkNumberOfMarkers; ++Marker)
        SetEntry(Marker, NormalMarkerTargets[Marker]);
    Normal = CreateFromPackedDIB(ScreenDC, DIB);
    // The changes add up. The pressed image is the normal one with its interior in the background
    // colour, and the disabled image is the pressed one with its mark in the shadow colour.
    // Changing the order of these steps would change the images.
    SetEntry(mkBoxInterior, cmDefaultBackground);
    Pressed = CreateFromPackedDIB(ScreenDC, DIB);
    SetEntry(mkMark, cm3DShadow);
    Disabled = CreateFromPackedDIB(ScreenDC, DIB);
}

void RefreshBitmaps(HDC ScreenDC)
{
    // Entries are assigned in place on later refreshes, so references handed out by
    // HVFGetBitmapMetric stay valid until the release.
    if (not BitmapMetricTable)
        BitmapMetricTable = new HVRBitmap[bmNumberOfBitmapMetrics];
    HVRBitmap* T = BitmapMetricTable;
    RecolorCheckImage(ScreenDC, "HVF_CheckBoxUpBitmap", T[bmCheckBoxUp], T[bmCheckBoxUpPressed], T[bmCheckBoxUpDisabled]);
    RecolorCheckImage(ScreenDC, "HVF_CheckBoxDownBitmap", T[bmCheckBoxDown], T[bmCheckBoxDownPressed],
                      T[bmCheckBoxDownDisabled]);
    RecolorCheckImage(ScreenDC, "HVF_CheckBoxUnknownBitmap", T[bmCheckBoxUnknown], T[bmCheckBoxUnknownPressed],
                      T[bmCheckBoxUnknownDisabled]);
    RecolorCheckImage(ScreenDC, "HVF_RadioButtonUpBitmap", T[bmRadioButtonUp], T[bmRadioButtonUpPressed],
                      T[bmRadioButtonUpDisabled]);
    RecolorCheckImage(ScreenDC, "HVF_RadioButtonDownBitmap", T[bmRadioButtonDown], T[bmRadioButtonDownPressed],
                      T[bmRadioButtonDownDisabled]);
    RecolorCheckImage(ScreenDC, "HVF_RadioButtonUnknownBitmap", T[bmRadioButtonUnknown],
                      T[bmRadioButtonUnknownPressed], T[bmRadioButtonUnknownDisabled]);
    // Check boxes and radio buttons of one kind are laid out by one size.
    HVAssertText(
        T[bmCheckBoxUp].GetSize() == T[bmCheckBoxDown].GetSize(),
        "(*BitmapMetricTable) [bmCheckBoxUp ].GetSize() == (*BitmapMetricTable) [bmCheckBoxDown ].GetSize()");
    HVAssertText(
        T[bmCheckBoxUp].GetSize() == T[bmCheckBoxUnknown].GetSize(),
        "(*BitmapMetricTable) [bmCheckBoxUp ].GetSize() == (*BitmapMetricTable) [bmCheckBoxUnknown].GetSize()");
    HVAssertText(
        T[bmRadioButtonUp].GetSize() == T[bmRadioButtonDown].GetSize(),
        "(*BitmapMetricTable) [bmRadioButtonUp ].GetSize() == (*BitmapMetricTable) [bmRadioButtonDown ].GetSize()");
    HVAssertText(
        T[bmRadioButtonUp].GetSize() == T[bmRadioButtonUnknown].GetSize(),
        "(*BitmapMetricTable) [bmRadioButtonUp ].GetSize() == (*BitmapMetricTable) [bmRadioButtonUnknown].GetSize()");
    // These four are loaded with the colours they have in the resource and do not follow the
    // colour metrics.
    T[bmQuestion] = HVRBitmap(HVString("HVF_QuestionBitmap"));
    T[bmInformation] = HVRBitmap(HVString("HVF_InformationBitmap"));
    T[bmWarning] = HVRBitmap(HVString("HVF_WarningBitmap"));
    T[bmError] = HVRBitmap(HVString("HVF_ErrorBitmap"));
}

template <class T>
void DestroyTable(T*& Table)
{
    // Deleting a null table does nothing, so a release without a refresh, or a second release, is
    // harmless. Setting the pointer to null lets the next refresh make the table again.
    delete[] Table;
    Table = nullptr;
}

// Called with the number of each stage; those other than the two tested here are ignored.
void MetricsStage(unsigned Stage)
{
    if (Stage == 0)
        HVFRefreshMetrics();
    else if (Stage == stDeinitializeDefinition)
        HVFReleaseMetrics();
}

// Only the call matters: it registers the callback during static initialisation. The index itself
// is not read.
const int StageCallbackIndex = HVRegisterInitializationCallback(&MetricsStage);

} // namespace

// ---- Accessors ------------------------------------------------------------------------------------------------------

const HVRColor& HVFGetColorMetric(HVFColorMetric ColorKey)
{
    // The result refers to the table's entry, so a reference that is kept shows the new colour
    // after a refresh.
    HVAssertText(ColorKey < cmNumberOfColorMetrics, "ColorKey < cmNumberOfColorMetrics");
    return ColorMetricTable[ColorKey];
}

const HVRConcreteFont& HVFGetFontMetric(HVFFontMetric FontKey)
{
    // Fonts can be asked for only between the first refresh and the release. The cursor, brush and
    // bitmap getters have the same precondition.
    HVAssertText(FontMetricTable, "FontMetricTable");
    HVAssertText(FontKey < fmNumberOfFontMetrics, "FontKey < fmNumberOfFontMetrics");
    return FontMetricTable[FontKey];
}

HVFPoint HVFGetSizeMetric(HVFSizeMetric SizeMetricKey)
{
    HVAssertText(SizeMetricKey < smNumberOfSizeMetrics, "SizeMetricKey < smNumberOfSizeMetrics");
    return SizeMetricTable[SizeMetricKey];
}

const HVFRectangle& HVFGetAreaMetric(HVFAreaMetric AreaMetricKey)
{
    HVAssertText(AreaMetricKey < amNumberOfAreaMetrics, "AreaMetricKey < amNumberOfAreaMetrics");
    return AreaMetricTable[AreaMetricKey];
}

int HVFGetTimeMetric(HVFTimeMetric TimeMetricKey)
{
    HVAssertText(TimeMetricKey < tmNumberOfTimeMetrics, "TimeMetricKey < tmNumberOfTimeMetrics");
    return TimeMetricTable[TimeMetricKey];
}

const HVRCursor& HVFGetCursorMetric(HVFCursorMetric CursorMetricKey)
{
    HVAssertText(CursorMetricKey < cmNumberOfCursorMetrics, "CursorMetricKey < cmNumberOfCursorMetrics");
    HVAssertText(CursorMetricTable, "CursorMetricTable");
    std::optional<HVRCursor>& Cursor = CursorMetricTable[CursorMetricKey];
    // Loads the cursor at its first use since the last refresh; later calls return the same stored
    // object.
    if (not Cursor)
        Cursor = LoadCursorMetric(CursorMetricKey);
    return *Cursor;
}

const HVRBrush& HVFGetBrushMetric(HVFBrushMetric BrushMetricKey)
{
    HVAssertText(BrushMetricKey < bmNumberOfBrushMetrics, "BrushMetricKey < bmNumberOfBrushMetrics");
    HVAssertText(BrushMetricTable, "BrushMetricTable");
    return BrushMetricTable[BrushMetricKey];
}

const HVRBitmap& HVFGetBitmapMetric(HVFBitmapMetric BitmapMetricKey)
{
    HVAssertText(BitmapMetricKey < bmNumberOfBitmapMetrics, "BitmapMetricKey < bmNumberOfBitmapMetrics");
    HVAssertText(BitmapMetricTable, "BitmapMetricTable");
    return BitmapMetricTable[BitmapMetricKey];
}

// ---- Screen device context ------------------------------------------------------------------------------------------

HVR_DeviceContext HVFGetScreenDC()
{
    HVR_DeviceContext& Shared = SharedScreenDC();
    // Makes the context on the first call and again after each release. A context from CreateDC
    // has to be ended by DeleteDC, hence rmDeleteDC.
    if (not Shared.GetHDC())
        Shared = HVR_DeviceContext(HVLOW_WINGDI::CreateDC("DISPLAY", nullptr, nullptr, nullptr),
                                   HVR_DeviceContext::rmDeleteDC, nullptr);
    return Shared;
}

void HVFReleaseScreenDC()
{
    HVR_DeviceContext& Shared = SharedScreenDC();
    if (Shared.GetHDC())
        Shared = HVR_DeviceContext();
}

// ---- Refresh and release --------------------------------------------------------------------------------------------

void HVFRefreshMetrics()
{
    // Dropping the shared context makes the next line create a new one, so the metrics are taken
    // from the display as it is now.
    HVFReleaseScreenDC();
    // Kept in scope for the whole refresh, because the steps below use its raw handle.
    const HVR_DeviceContext Screen = HVFGetScreenDC();
    const HDC ScreenDC = Screen.GetHDC();
    // Has to come first: RefreshBrushes and RefreshBitmaps read the colours it puts in the table.
    RefreshColors(ScreenDC);
    RefreshCursors();
    RefreshFonts(ScreenDC);
    RefreshSizes(ScreenDC);
    RefreshAreas();
    RefreshTimes();
    RefreshBrushes();
    RefreshBitmaps(ScreenDC);
}

// Ends the life of the objects behind the font, cursor, brush and bitmap references, so none may
// be used afterwards. The colour, size, area and time tables keep their last values and can still
// be read.
void HVFReleaseMetrics()
{
    HVFReleaseScreenDC();
    DestroyTable(BrushMetricTable);
    DestroyTable(BitmapMetricTable);
    DestroyTable(FontMetricTable);
    DestroyTable(CursorMetricTable);
}
