// HVPICCanvas: the device-independent drawing surface of pictures, symbols and formatted documents. Canvas
// coordinates are millimetres with the origin at the lower left corner of the canvas area, X to the right and Y
// upwards. The canvas keeps a stack of graphics states, turns every primitive into device coordinates and hands it
// to a small set of protected "Device" operations that a concrete canvas implements; the base class itself is a
// null device on which every Device operation does nothing.
//
// Every primitive runs one pipeline: optional smoothing, clipping or culling against the visible area, the drawing
// hooks, the line decorations of the graphics state (labels along lines, lines kept clear of those labels, dash
// patterns), the mapping to device units, and one Device operation.
//
// Calling order: construct a concrete canvas, Initialize, then any mix of state operations and drawing; every
// PushGraphicsState, PushClippingPolygon and BeginTransparentLayer is closed by its partner in reverse order.
#pragma once

#include "lib/graphics/HVCG_AffineTransformation.h"
#include "lib/graphics/HVCG_Clipper.h"
#include "lib/graphics/HVCG_Line.h"
#include "lib/graphics/HVCG_Polygon.h"
#include "lib/graphics/HVCG_Smooth.h"
#include "lib/graphics/HVPIC_DashLinePattern.h"

#include "lib/xml/HVADT_Record.h"

#include "lib/gdi/HVR_AbstractFont.h"
#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Brush.h"
#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gdi/HVR_TransparentBitmap.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_Stack.h"
#include "lib/core/HV_String.h"

#include <cstdint>

class HVIMG_Image;
class HVPICSymbol;

// One graphics state; the canvas's stack owns its states.
struct HVPICCanvasGraphicsStateStruct
{
    HVCGAffineTransformation Transformation;   // user coordinates to canvas millimetres
    HVRColor LineColor;
    HVRColor TextColor;
    HVRColor BackgroundColor;
    HVRAbstractFont Font;
    int32_t HorizontalAlignment = 0;   // 0 left, 1 centre, 2 right: how text blocks and images hang at their point
    int32_t VerticalAlignment = 0;     // 0 top, 1 centre, 2 bottom
    int32_t LineAlignment = 3;         // lines of a text block: 0 left, 1 centre, 2 right, 3 as HorizontalAlignment
    int32_t BackgroundMode = 1;        // bmOpaque or bmTransparent
    HVRBrush Brush;
    HVRColor BrushSolidColor;      // the colour of Brush when it was set by SetFillColor
    bool BrushIsSolidColor = true;
    double LineWidth = 0;              // millimetres; 0 is the thinnest line of the device
    int32_t LineCapStyle = 0;          // 0 round ends, 1 square ends, 2 flat ends
    bool SmoothingEnabled = false;
    HVCGSmoothingParameters SmoothingParameters;
    bool Dashed = false;
    HVPICDashLinePattern DashPattern;
    bool LineLabelsEnabled = false;
    HVString LineLabelText;
    double LineLabelSpacing = 150;     // millimetres between labels along a line
    HVString ObjectName;           // what is being drawn, for devices that record it
    HVString ObjectCategory;
    HVADTRecord AttributeRecord;
    HVPICCanvasGraphicsStateStruct* Next = nullptr;   // the state below

    // The defaults; a canvas applies them to its device when it is initialised.
    HVPICCanvasGraphicsStateStruct();
};

// Offered every primitive in canvas millimetres, after clipping or culling and before anything reaches the device.
// The canvas does not own its hooks.
class HVPICCanvasHook
{
public:
    virtual ~HVPICCanvasHook() = default;
    virtual void OnDrawPolyline(HVCGLine Line);
    virtual void OnFillPolygon(HVCGPolygon Polygon, bool Outline);
    virtual void OnDrawText(const HVString& Text, HVPoint2DDouble Position);
    virtual void OnDrawImage(const HVIMG_Image& Image, HVPoint2DDouble Position, HVPoint2DDouble Size);
    virtual void OnDrawSymbol(const HVPICSymbol& Symbol, HVPoint2DDouble Position);
};

class HVPICCanvas
{
public:
    enum DeviceKindType
    {
        dkScreen = 0,
        dkPrinter = 1,
        dkOutline = 2,       // records outlines; draws points instead of symbols and no area fills
        dkMemoryBitmap = 3
    };
    enum OptionFlagType
    {
        ofNoTextAreaLineClipping = 1,
        ofNoDashPatterns = 2,   // dashed lines are drawn solid
        ofUnbounded = 4         // no culling and no clipping to a visible area
    };
    enum CapabilityType
    {
        capDrawBitmaps = 0,
        capRasterDisplay = 1,
        capMoreThan256Colors = 4
    };
    enum BackgroundModeType
    {
        bmOpaque = 0,
        bmTransparent = 1
    };

    // A line held back while text-area line clipping is active, with the line settings it was drawn with.
    struct LineFromTextAreaClippingStruct
    {
        LineFromTextAreaClippingStruct() : LineWidth(0), LineCapStyle(0) {}
        LineFromTextAreaClippingStruct(const HVCGLine& aLine, HVRColor aLineColor, double aLineWidth,
                                       int32_t aLineCapStyle, const HVPICDashLinePattern& aDashPattern)
            : Line(aLine), LineColor(aLineColor), LineWidth(aLineWidth), LineCapStyle(aLineCapStyle),
              DashPattern(aDashPattern)
        {
        }

        HVCGLine Line;   // canvas millimetres
        HVRColor LineColor;
        double LineWidth;
        int32_t LineCapStyle;
        HVPICDashLinePattern DashPattern;
    };

    HVPICCanvas();
    HVPICCanvas(const HVPICCanvas&) = delete;
    HVPICCanvas& operator=(const HVPICCanvas&) = delete;
    virtual ~HVPICCanvas();

    // Must be called once after construction and before anything is drawn or measured.
    void Initialize();

    // ---- The canvas and its device ----
    HVPoint2DDouble GetCanvasAreaExtent() const { return QueryCanvasAreaExtent(); }
    // Origin (0, 0), the extent above.
    HVRectangleDouble GetCanvasArea() const;
    int GetDeviceKind() const { return DeviceKind; }
    int GetOptionFlags() const { return OptionFlags; }
    bool HasCapability(int Capability) const { return QueryCapability(Capability); }
    int GetDeviceTag() const { return QueryDeviceTag(); }
    HVRColor GetNearestColor(HVRColor Color) { return DeviceGetNearestColor(Color); }

    const HVCGAffineTransformation& GetCanvasToDevice() const { return CanvasToDevice; }
    const HVCGAffineTransformation& GetDeviceToCanvas() const { return DeviceToCanvas; }
    // Device units per canvas millimetre along X and Y, both positive.
    HVPoint2DDouble GetDeviceUnitsPerMillimeter() const { return DeviceUnitsPerMillimeter; }
    // The device size of one image pixel drawn at natural size, signed by the direction of each device axis.
    HVPoint2DDouble GetDeviceUnitsPerImagePixel() const { return DeviceUnitsPerImagePixel; }
    // The part of the canvas (millimetres) that the device shows.
    const HVRectangleDouble& GetVisibleArea() const { return VisibleArea; }

    // ---- Graphics state ----
    // The defaults (the user transformation stays), all applied to the device.
    void ResetGraphicsState();
    void SetTransformation(const HVCGAffineTransformation& Transformation);
    const HVCGAffineTransformation& GetTransformation() const { return State->Transformation; }

    // Each setter passes a value to the device only when it differs from the current one.
    void SetLineColor(HVRColor Color);
    void SetTextColor(HVRColor Color);
    void SetBackgroundColor(HVRColor Color);
    void SetFont(const HVRAbstractFont& Font);
    void SetHorizontalAlignment(int32_t Alignment);
    void SetVerticalAlignment(int32_t Alignment);
    void SetLineAlignment(int32_t Alignment);
    void SetBackgroundMode(int32_t Mode);
    void SetBrush(const HVRBrush& Brush);
    void SetFillColor(HVRColor Color);
    void SetLineWidth(double Millimeters);
    void SetLineCapStyle(int32_t CapStyle);
    void SetObjectName(const HVString& Name);
    void SetObjectCategory(const HVString& Category);
    void SetAttributeRecord(const HVADTRecord& Record);

    // Dashes are cut by the canvas, so these do not reach the device.
    void SetSolidLines();
    void SetDashPattern(const HVPICDashLinePattern& Pattern);
    // Lines and polygons are smoothed before they are drawn.
    void EnableSmoothing(const HVCGSmoothingParameters& Parameters);
    void DisableSmoothing();
    // The text is repeated along every line, Spacing millimetres apart (a spacing that is not positive is refused).
    void EnableLineLabels(const HVString& Text, double Spacing);
    void DisableLineLabels();

    HVRColor GetLineColor() const { return State->LineColor; }
    HVRColor GetTextColor() const { return State->TextColor; }
    HVRColor GetBackgroundColor() const { return State->BackgroundColor; }
    const HVRAbstractFont& GetFont() const { return State->Font; }
    int32_t GetHorizontalAlignment() const { return State->HorizontalAlignment; }
    int32_t GetVerticalAlignment() const { return State->VerticalAlignment; }
    int32_t GetLineAlignment() const { return State->LineAlignment; }
    int32_t GetBackgroundMode() const { return State->BackgroundMode; }
    HVRBrush GetBrush() const { return State->Brush; }
    bool IsBrushSolidColor() const { return State->BrushIsSolidColor; }
    double GetLineWidth() const { return State->LineWidth; }
    int32_t GetLineCapStyle() const { return State->LineCapStyle; }
    bool IsDashed() const { return State->Dashed; }
    const HVPICDashLinePattern& GetDashPattern() const { return State->DashPattern; }
    bool IsSmoothingEnabled() const { return State->SmoothingEnabled; }
    bool AreLineLabelsEnabled() const { return State->LineLabelsEnabled; }
    HVString GetLineLabelText() const { return State->LineLabelText; }
    double GetLineLabelSpacing() const { return State->LineLabelSpacing; }
    const HVString& GetObjectName() const { return State->ObjectName; }
    const HVString& GetObjectCategory() const { return State->ObjectCategory; }
    const HVADTRecord& GetAttributeRecord() const { return State->AttributeRecord; }

    // Pushes a copy of the current state and returns the new stack height: the StateIndex that undoes the push.
    int32_t PushGraphicsState();
    // Discards states from the top until StateIndex - 1 remain (0 pops the top only), then applies the restored
    // state to the device. The base state cannot be popped.
    void PopGraphicsState(int32_t StateIndex);
    int32_t GetStateStackHeight() const { return StateStackHeight; }

    // ---- Brackets ----
    // Clipping polygons in canvas millimetres; they do not change the visible area.
    void PushClippingPolygon(HVCGPolygon Polygon);
    void PopClippingPolygon();
    // Everything drawn until the matching end is laid over what lies below at that opacity. The device is asked for
    // a layer only below 99.99 percent.
    void BeginTransparentLayer(double OpacityInPercent);
    void EndTransparentLayer();

    // ---- Hooks ----
    // Hooks are offered primitives in the order they were added; each must be removed before the canvas goes.
    void AddHook(HVPICCanvasHook* Hook);
    void RemoveHook(HVPICCanvasHook* Hook);

    // ---- Drawing, in canvas millimetres ----
    void DrawPolyline(HVCGLine Line);
    // The line in the user coordinates of the current state.
    void DrawPolylineInUserCoordinates(HVCGLine Line);
    // Filled with the brush; with Outline, also outlined with the line settings.
    void FillPolygon(HVCGPolygon Polygon, bool Outline);
    // Text anchored at Position by the alignments; lines of a multi-line text by the line alignment.
    void DrawText(const HVString& Text, HVPoint2DDouble Position);
    // The image fills Size, anchored at Position by the alignments.
    void DrawImage(const HVIMG_Image& Image, HVPoint2DDouble Position, HVPoint2DDouble Size);
    // The symbol centred on Position, turned clockwise by Angle degrees.
    void DrawSymbol(const HVPICSymbol& Symbol, HVPoint2DDouble Position, double Angle);
    // Fills the canvas area and 10 mm around it with the colour; the brush stays the caller's.
    void FillCanvasArea(HVRColor Color);

    // ---- Measuring, in millimetres ----
    HVPoint2DDouble GetTextExtent(const HVString& Text);
    // The area of the text block drawn at Position, grown by Margin.
    HVCGPolygon GetTextOutline(const HVString& Text, HVPoint2DDouble Position, double Margin);
    HVRFontMetrics GetFontMetrics();

    // ---- Text-area line clipping ----
    // While open (brackets nest), lines are held back and texts remember their outlines; the outermost end draws
    // the lines with the texts cut out of them.
    void BeginTextAreaLineClipping();
    void EndTextAreaLineClipping();

    // ---- Calls of another canvas's Device operations, with device coordinates ----
    static void CallDeviceDrawPolyline(HVPICCanvas& Canvas, const HVCGLine& Line);
    static void CallDeviceFillPolygon(HVPICCanvas& Canvas, const HVCGPolygon& Polygon, bool Outline);
    static void CallDeviceDrawText(HVPICCanvas& Canvas, const HVString& Text, double X, double Y);
    static HVPoint2DDouble CallDeviceGetTextExtent(HVPICCanvas& Canvas, const HVString& Text);
    static double CallDeviceEstimateTextWidth(HVPICCanvas& Canvas, const HVString& Text);
    static HVCGPolygon CallDeviceGetTextOutline(HVPICCanvas& Canvas, const HVString& Text, double X, double Y,
                                                double Margin);
    static HVRFontMetrics CallDeviceGetFontMetrics(HVPICCanvas& Canvas);
    static void CallDeviceDrawBitmap(HVPICCanvas& Canvas, const HVRBitmap& Bitmap, HVPoint2DDouble Position,
                                     HVPoint2DDouble Size);
    static void CallDeviceDrawTransparentBitmap(HVPICCanvas& Canvas, const HVRTransparentBitmap& Bitmap,
                                                HVPoint2DDouble Position, HVPoint2DDouble Size);
    static void CallDeviceDrawImage(HVPICCanvas& Canvas, const HVIMG_Image& Image, HVPoint2DDouble Position,
                                    HVPoint2DDouble Size);
    static HVRBitmap CallDeviceCreateBitmap(HVPICCanvas& Canvas, const HVIMG_Image& Image);
    static void CallDevicePushClippingPolygon(HVPICCanvas& Canvas, const HVCGPolygon& Polygon);

protected:
    // ---- What a concrete canvas answers ----
    // From QueryCanvasAreaExtent and the two device corners: the canvas area with 0.01 mm around it fills the
    // device rectangle.
    virtual HVCGAffineTransformation ComputeCanvasToDeviceTransformation();
    virtual HVPoint2DDouble ComputeDeviceUnitsPerMillimeter();
    // Width and height of the canvas area in millimetres.
    virtual HVPoint2DDouble QueryCanvasAreaExtent() const = 0;
    // Device positions of the canvas's lower left and upper right corners.
    virtual HVPoint2DDouble QueryDeviceLowerLeftCorner() const = 0;
    virtual HVPoint2DDouble QueryDeviceUpperRightCorner() const = 0;
    // The device area that is really shown.
    virtual HVRectangleDouble QueryDeviceClippingArea() const = 0;
    virtual int QueryDeviceKind() const = 0;
    virtual bool QueryCapability(int Capability) const;
    virtual int QueryOptionFlags() const;
    virtual int QueryDeviceTag() const;

    // ---- Device operations: device coordinates and units. The base does nothing. ----
    virtual void DeviceSetLineColor(HVRColor Color);
    virtual void DeviceSetTextColor(HVRColor Color);
    virtual void DeviceSetBackgroundColor(HVRColor Color);
    virtual HVRColor DeviceGetNearestColor(HVRColor Color);
    virtual void DeviceSetFont(const HVRAbstractFont& Font);
    virtual void DeviceSetHorizontalAlignment(int32_t Alignment);
    virtual void DeviceSetVerticalAlignment(int32_t Alignment);
    virtual void DeviceSetLineAlignment(int32_t Alignment);
    virtual void DeviceSetBackgroundMode(int32_t Mode);
    virtual void DeviceSetBrush(const HVRBrush& Brush);
    virtual void DeviceSetLineWidth(double Width);
    virtual void DeviceSetLineCapStyle(int32_t CapStyle);
    virtual void DeviceSetObjectName(const HVString& Name);
    virtual void DeviceSetObjectCategory(const HVString& Category);
    virtual void DeviceSetAttributeRecord(const HVADTRecord& Record);
    virtual void DeviceDrawPoint(double X, double Y);
    virtual void DeviceDrawPolyline(HVCGLine Line);
    virtual void DeviceFillPolygon(HVCGPolygon Polygon, bool Outline);
    virtual void DeviceDrawText(const HVString& Text, double X, double Y);
    // Width and height of the text block.
    virtual HVPoint2DDouble DeviceGetTextExtent(const HVString& Text);
    // A width that a device may answer more cheaply than the extent; used for culling.
    virtual double DeviceEstimateTextWidth(const HVString& Text);
    // The area of the text block drawn at (X, Y), grown by Margin.
    virtual HVCGPolygon DeviceGetTextOutline(const HVString& Text, double X, double Y, double Margin);
    virtual HVRFontMetrics DeviceGetFontMetrics();
    virtual void DeviceDrawBitmap(const HVRBitmap& Bitmap, HVPoint2DDouble Position, HVPoint2DDouble Size);
    virtual void DeviceDrawTransparentBitmap(const HVRTransparentBitmap& Bitmap, HVPoint2DDouble Position,
                                             HVPoint2DDouble Size);
    virtual void DeviceDrawImage(const HVIMG_Image& Image, HVPoint2DDouble Position, HVPoint2DDouble Size);
    // A bitmap compatible with the device.
    virtual HVRBitmap DeviceCreateBitmap(const HVIMG_Image& Image);
    virtual void DevicePushClippingPolygon(HVCGPolygon Polygon);
    virtual void DevicePopClippingPolygon();
    virtual void DeviceBeginTransparentLayer(double OpacityInPercent);
    virtual void DeviceEndTransparentLayer();

private:
    void ApplyWholeState();
    void SetGraphicsStateDefaults(HVPICCanvasGraphicsStateStruct& S);
    void ComputeVisibleArea(bool Degenerate);

    HVCGLine MapLine(const HVCGLine& Line) const { return CanvasToDevice.TransformLine(Line); }
    HVCGPolygon MapPolygon(const HVCGPolygon& Polygon) const { return CanvasToDevice.TransformPolygon(Polygon); }
    HVPoint2DDouble MapPoint(const HVPoint2DDouble& P) const { return CanvasToDevice.TransformPoint(P); }
    HVPoint2DDouble MapSize(const HVPoint2DDouble& Size) const;

    // Segments with a point that is no number or infinite have no shape to draw; they are left out before the
    // geometry operations see them. The input itself (shared) when every point is finite.
    static HVCGLine WithoutUndrawableSegments(const HVCGLine& Line);
    static HVCGPolygon WithoutUndrawableSegments(const HVCGPolygon& Polygon);

    // The line decorations of a line that has been smoothed, clipped and offered to the hooks.
    void DecorateLine(const HVCGLine& Line);
    void DrawOrDeferLine(const HVCGLine& Line);
    // Dashes, then the device.
    void DrawLineOnDevice(const HVCGLine& Line);
    void DrawLineLabels(const HVCGLine& Line);
    bool OutlineNeedsDecorations() const;

    HVCGAffineTransformation CanvasToDevice;
    HVCGAffineTransformation DeviceToCanvas;
    int32_t DeviceKind = 0;
    int32_t OptionFlags = 0;
    HVPICCanvasGraphicsStateStruct* State;
    int32_t StateStackHeight = 1;
    HVPoint2DDouble DeviceUnitsPerMillimeter;
    HVPoint2DDouble DeviceUnitsPerImagePixel;
    HVRectangleDouble VisibleArea;
    HVPoint2DDouble VisibleAreaCenter;
    double VisibleAreaHalfDiagonal = 0;
    HVCGClipper VisibleAreaClipper;
    int32_t LinesFromTextAreasClippingCount = 0;
    HVList<HVCGPolygon> TextOutlines;
    HVList<LineFromTextAreaClippingStruct> DeferredLines;
    HVStack<bool, 20> LayerTransparentStack;
    int32_t NumHooks = 0;
    HVAutosizeArray<HVPICCanvasHook*> Hooks;
};
