// HVPICDeviceContextCanvas: the picture canvas on a Win32 device context: a window's screen DC, a printer DC, or a
// memory DC holding the DIB section of an image. The base canvas does everything above the device (mapping,
// state, smoothing, clipping to the visible area, dashes, hooks, layer bookkeeping) and calls the Device operations
// here with device units, Y growing downwards.
//
// The caller owns the DC: it creates it (and selects an image's bitmap into a memory DC), constructs the canvas,
// optionally gives it the backing image, calls Initialize, draws, destroys the canvas and then releases the DC.
// The canvas gives the DC back with the pen, brush, font, colours, modes, viewport origin and clipping region it
// had. Pen, brush and font are realised lazily: GDI objects are made only when something is drawn with changed
// settings, and every font realised is kept for the life of the canvas.
#pragma once

#include "lib/graphics/HVIMG_Image.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include "lib/core/HVLOW_WINGDI_Utils.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_Win32.h"

#include <memory>
#include <vector>

class HVPICDeviceContextCanvas : public HVPICCanvas
{
public:
    // A canvas over the device rectangle CanvasAreaInDeviceCoords of the DC. DeviceKind is dkScreen, dkPrinter or
    // dkMemoryBitmap. A non-zero assumed extent gives the rectangle's size in millimetres (memory bitmaps); a zero
    // one (both components) takes the size from the device's own resolution.
    HVPICDeviceContextCanvas(HDC DC, const HVRectangleInt32& CanvasAreaInDeviceCoords, int DeviceKind,
                             HVPoint2DDouble aAssumedCanvasAreaExtentInMillimeters);
    ~HVPICDeviceContextCanvas() override;

    // The 24-bit image whose DIB section is selected into the DC; transparent layers need it and are ignored
    // without it. May be given once. The image must outlive the canvas.
    void SetBackingImage(HVIMG_Image* Image);

    // Device units per inch handed to realised fonts; 0 for the DC's own resolution.
    int GetFontResolution() const { return FontResolution; }

    // The colour that marks untouched pixels of a transparent layer (red 166, green 111, blue 169).
    static constexpr HVRColor LayerMarkerColor = HVRColor(0xA6, 0x6F, 0xA9);

protected:
    HVPoint2DDouble QueryCanvasAreaExtent() const override { return CanvasAreaExtentInMillimeters; }
    HVPoint2DDouble QueryDeviceLowerLeftCorner() const override { return DeviceLowerLeftCorner; }
    HVPoint2DDouble QueryDeviceUpperRightCorner() const override { return DeviceUpperRightCorner; }
    HVRectangleDouble QueryDeviceClippingArea() const override { return DeviceClippingArea; }
    int QueryDeviceKind() const override { return DeviceKind; }
    bool QueryCapability(int Capability) const override;

    void DeviceSetLineColor(HVRColor Color) override;
    void DeviceSetTextColor(HVRColor Color) override;
    void DeviceSetBackgroundColor(HVRColor Color) override;
    HVRColor DeviceGetNearestColor(HVRColor Color) override;
    void DeviceSetFont(const HVRAbstractFont& Font) override;
    void DeviceSetHorizontalAlignment(int32_t Alignment) override;
    void DeviceSetVerticalAlignment(int32_t Alignment) override;
    void DeviceSetLineAlignment(int32_t Alignment) override;
    void DeviceSetBackgroundMode(int32_t Mode) override;
    void DeviceSetBrush(const HVRBrush& Brush) override;
    void DeviceSetLineWidth(double Width) override;
    void DeviceSetLineCapStyle(int32_t CapStyle) override;
    void DeviceDrawPolyline(HVCGLine Line) override;
    void DeviceFillPolygon(HVCGPolygon Polygon, bool Outline) override;
    void DeviceDrawText(const HVString& Text, double X, double Y) override;
    HVPoint2DDouble DeviceGetTextExtent(const HVString& Text) override;
    double DeviceEstimateTextWidth(const HVString& Text) override;
    HVCGPolygon DeviceGetTextOutline(const HVString& Text, double X, double Y, double Margin) override;
    HVRFontMetrics DeviceGetFontMetrics() override;
    void DeviceDrawBitmap(const HVRBitmap& Bitmap, HVPoint2DDouble Position, HVPoint2DDouble Size) override;
    void DeviceDrawTransparentBitmap(const HVRTransparentBitmap& Bitmap, HVPoint2DDouble Position,
                                     HVPoint2DDouble Size) override;
    void DeviceDrawImage(const HVIMG_Image& Image, HVPoint2DDouble Position, HVPoint2DDouble Size) override;
    HVRBitmap DeviceCreateBitmap(const HVIMG_Image& Image) override;
    void DevicePushClippingPolygon(HVCGPolygon Polygon) override;
    void DevicePopClippingPolygon() override;
    void DeviceBeginTransparentLayer(double OpacityInPercent) override;
    void DeviceEndTransparentLayer() override;

private:
    // Width and height of a text block in device units: its lines split at line feeds, an empty line as high as "X".
    struct TextBlockSize
    {
        long Width = 0;
        long Height = 0;
    };

    void RealizePenIfNeeded();
    void RealizeBrushIfNeeded();
    void RealizeFontIfNeeded();
    TextBlockSize MeasureTextBlock(const HVString& Text);
    // The offset turned with the text when the font has an escapement.
    void RotateWithText(double& DX, double& DY) const;

    // The device rectangle of a bitmap of NaturalSize pixels anchored at Position by the alignments; false when it
    // cannot be drawn.
    bool PlaceBitmap(HVPoint2DDouble Position, HVPoint2DDouble Size, HVPoint2DInt32 NaturalSize, int& Left, int& Top,
                     int& Width, int& Height) const;

    // The polygon (device units) cut to the device area, as a region in the DC's device coordinates.
    HRGN CreateClippingRegion(const HVCGPolygon& Polygon) const;
    void IntersectClippingPolygon(const HVCGPolygon& Polygon);
    HVCGPolygon GetDeviceAreaOutline() const;

    // Puts the DC back as it was; the destructor's work.
    void RestoreDeviceContext();

    HDC DeviceContextHandle;
    int DeviceKind;
    bool CanDrawBitmaps = false;
    bool IsRasterDisplay = false;
    bool HasMoreThan256Colors = false;
    HVLOW_WINGDI_Utils_DeviceContextClippingRegionState InitialClippingRegion;
    HGDIOBJ SavedPen = nullptr;
    HGDIOBJ SavedBrush = nullptr;
    HGDIOBJ SavedFont = nullptr;
    COLORREF SavedTextColor = 0;
    COLORREF SavedBackgroundColor = 0;
    int SavedBackgroundMode = 0;
    int SavedROP2 = 0;
    int SavedStretchBltMode = 0;
    unsigned int SavedTextAlign = 0;
    POINT SavedViewportOrigin = {0, 0};
    HVRColor RealizedPenColor;
    HVRBrush RealizedBrush;
    int RealizedPenWidth = 0;
    int RealizedLineCapStyle = 0;
    HVRAbstractFont RealizedFont;
    HVRConcreteFont RealizedConcreteFont;
    bool PathsForGeometricPens = false;
    bool StrokeThroughPath = false;
    HVMap<HVRAbstractFont, HVRConcreteFont> FontCache;
    HVRColor PendingPenColor;
    HVRAbstractFont PendingFont;
    int HorizontalAlignment = 0;
    int VerticalAlignment = 0;
    int LineAlignment = 3;
    HVRBrush PendingBrush;
    int PendingPenWidth = 0;
    int PendingLineCapStyle = 0;
    double FontEscapement = 0.0;
    int FontResolution = 0;
    HVRectangleInt32 CanvasAreaInDeviceCoords;
    HVPoint2DDouble CanvasAreaExtentInMillimeters;
    HVPoint2DDouble DeviceLowerLeftCorner;
    HVPoint2DDouble DeviceUpperRightCorner;
    HVRectangleDouble DeviceClippingArea;
    std::vector<std::unique_ptr<HVLOW_WINGDI_Utils_DeviceContextClippingRegionState>> ClippingRegionStack;
    HVIMG_Image* BackingImage = nullptr;
    HVIMG_Image* OrigBackingImage = nullptr;
    HVIMG_Image LayerImage;
    double LayerOpacity = 100.0;
    HGDIOBJ BitmapBeforeLayer = nullptr;
    HPEN CanvasPen = nullptr;   // the pen the canvas made and has selected
};
