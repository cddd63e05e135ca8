// Helpers of the canvas tests: a canvas whose device records every Device call, a hook that records what it is
// offered, and a device-context canvas on a memory DC over a 24-bit image whose pixels the tests read.
#pragma once

#include "lib/graphics/HVIMG_Image.h"
#include "lib/graphics/HVPIC_Canvas.h"
#include "lib/graphics/HVPIC_DeviceContextCanvas.h"

#include "GeometryTestSupport.h"

#include <memory>
#include <string>
#include <vector>

// A text of "TestFormat" numbers: integers without a fraction, others with up to three decimals.
std::string FormatNumber(double X);
std::string FormatPoint(const HVPoint2DDouble& P);
// "(x, y) (x, y) | (x, y) ..." with a bar between segments.
std::string FormatLine(const HVCGLine& Line);

// A device of fixed size that logs its calls. By default a 100 x 50 mm canvas on a 1000 x 500 unit device whose
// Y axis points down (10 units per millimetre). Texts measure 10 units per character and 20 units high.
class RecordingCanvas : public HVPICCanvas
{
public:
    struct DeviceSetup
    {
        HVPoint2DDouble CanvasExtent = HVPoint2DDouble(100, 50);
        HVRectangleDouble DeviceArea = HVRectangleDouble(0, 0, 1000, 500);
        int Kind = dkScreen;
        int OptionFlags = 0;
        int Tag = 0;
    };
    static constexpr double CharacterWidth = 10;
    static constexpr double TextHeight = 20;

    RecordingCanvas();
    explicit RecordingCanvas(const DeviceSetup& aSetup);

    // One entry per Device call, such as "LineColor #ff0000" or "Polyline (0, 500) (1000, 500)".
    std::vector<std::string> Log;
    std::vector<HVCGLine> Polylines;
    std::vector<HVCGPolygon> Fills;
    std::vector<bool> FillOutlines;
    std::vector<std::string> Texts;
    std::vector<HVPoint2DDouble> TextPositions;

    void ClearLog();
    // The entries that begin with the prefix.
    std::vector<std::string> Entries(const std::string& Prefix) const;
    int Count(const std::string& Prefix) const { return static_cast<int>(Entries(Prefix).size()); }

    // The outline a text drawn at (X, Y) covers on this device, with the alignments the device was last told.
    HVRectangleDouble TextBox(const HVString& Text, double X, double Y) const;

protected:
    HVPoint2DDouble QueryCanvasAreaExtent() const override { return Setup.CanvasExtent; }
    HVPoint2DDouble QueryDeviceLowerLeftCorner() const override;
    HVPoint2DDouble QueryDeviceUpperRightCorner() const override;
    HVRectangleDouble QueryDeviceClippingArea() const override { return Setup.DeviceArea; }
    int QueryDeviceKind() const override { return Setup.Kind; }
    int QueryOptionFlags() const override { return Setup.OptionFlags; }
    int QueryDeviceTag() const override { return Setup.Tag; }

    void DeviceSetLineColor(HVRColor Color) override;
    void DeviceSetTextColor(HVRColor Color) override;
    void DeviceSetBackgroundColor(HVRColor Color) override;
    void DeviceSetFont(const HVRAbstractFont& Font) override;
    void DeviceSetHorizontalAlignment(int32_t Alignment) override;
    void DeviceSetVerticalAlignment(int32_t Alignment) override;
    void DeviceSetLineAlignment(int32_t Alignment) override;
    void DeviceSetBackgroundMode(int32_t Mode) override;
    void DeviceSetBrush(const HVRBrush& Brush) override;
    void DeviceSetLineWidth(double Width) override;
    void DeviceSetLineCapStyle(int32_t CapStyle) override;
    void DeviceSetObjectName(const HVString& Name) override;
    void DeviceSetObjectCategory(const HVString& Category) override;
    void DeviceSetAttributeRecord(const HVADTRecord& Record) override;
    void DeviceDrawPoint(double X, double Y) override;
    void DeviceDrawPolyline(HVCGLine Line) override;
    void DeviceFillPolygon(HVCGPolygon Polygon, bool Outline) override;
    void DeviceDrawText(const HVString& Text, double X, double Y) override;
    HVPoint2DDouble DeviceGetTextExtent(const HVString& Text) override;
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
    DeviceSetup Setup;
    int HorizontalAlignment = 0;
    int VerticalAlignment = 0;
};

// A canvas of 1 device unit per millimetre whose device coordinates read as canvas millimetres: the device area is
// the canvas area with its margin of 0.01 mm, and Y points up on the device as on the canvas. Initialised, with an
// empty log.
class MillimetreCanvas : public RecordingCanvas
{
public:
    explicit MillimetreCanvas(HVPoint2DDouble Extent = HVPoint2DDouble(500, 100), int OptionFlags = 0,
                              int Kind = dkScreen);

protected:
    HVPoint2DDouble QueryDeviceLowerLeftCorner() const override { return HVPoint2DDouble(-0.01, -0.01); }
    HVPoint2DDouble QueryDeviceUpperRightCorner() const override
    {
        return HVPoint2DDouble(Extent.X + 0.01, Extent.Y + 0.01);
    }

private:
    HVPoint2DDouble Extent;
};

// Records what a canvas offers its hooks, in canvas millimetres.
class RecordingHook : public HVPICCanvasHook
{
public:
    std::vector<std::string> Log;

    void OnDrawPolyline(HVCGLine Line) override;
    void OnFillPolygon(HVCGPolygon Polygon, bool Outline) override;
    void OnDrawText(const HVString& Text, HVPoint2DDouble Position) override;
    void OnDrawImage(const HVIMG_Image& Image, HVPoint2DDouble Position, HVPoint2DDouble Size) override;
    void OnDrawSymbol(const HVPICSymbol& Symbol, HVPoint2DDouble Position) override;
};

// Adds a hook for the life of the object.
class ScopedHook
{
public:
    ScopedHook(HVPICCanvas& aCanvas, HVPICCanvasHook& aHook) : Canvas(aCanvas), Hook(aHook) { Canvas.AddHook(&Hook); }
    ~ScopedHook() { Canvas.RemoveHook(&Hook); }

private:
    HVPICCanvas& Canvas;
    HVPICCanvasHook& Hook;
};

// Sets the assertion mode for the life of the object (tests run in mode 3, which throws).
class ScopedAssertMode
{
public:
    explicit ScopedAssertMode(int Mode);
    ~ScopedAssertMode();

private:
    int Saved;
};

// A device-context canvas on a memory DC over a white surface whose pixels the tests read by position, Y from the
// top. The surface is a 24-bit image (the canvas's backing image unless asked otherwise), or a bitmap compatible
// with the screen, as a window's canvas draws on.
class MemoryCanvas
{
public:
    enum SurfaceType
    {
        BackedImage,
        PlainImage,
        ScreenBitmap
    };

    MemoryCanvas(int Width, int Height, int DeviceKind, HVPoint2DDouble AssumedExtentInMillimeters,
                 SurfaceType Surface = BackedImage);
    ~MemoryCanvas();

    HVPICDeviceContextCanvas& Canvas() { return *DCCanvas; }
    HDC GetDC() const { return DC; }

    HVRColor Pixel(int X, int Y) const;
    // The bounding box of the pixels that differ from white; an empty rectangle when there are none.
    HVRectangleInt32 InkBounds() const;
    HVRectangleInt32 InkBounds(const HVRectangleInt32& Within) const;
    int CountPixels(HVRColor Color) const;

private:
    // Without flushing GDI's queue first.
    HVRColor StoredPixel(int X, int Y) const;

    int Width;
    int Height;
    SurfaceType Surface;
    HVIMG_Image Image;
    HVRBitmap Bitmap;
    HDC DC;
    HGDIOBJ BitmapBefore;
    std::unique_ptr<HVPICDeviceContextCanvas> DCCanvas;
};

// Builds and registers the built-in symbols once per test program, as initialization stage 0 does.
void EnsureBuiltInSymbols();
