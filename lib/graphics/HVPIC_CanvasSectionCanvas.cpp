/*
 * Passes the drawing done on one canvas on to a rectangle of another. The constructor prepares the
 * parent and fixes where the section lies on its device; the inherited mapping then starts from
 * those corners. Settings and primitives arrive through the Device operations, already in the
 * parent's device units, and change the parent's state and output directly. The parent should
 * therefore not be drawn on separately until the destructor has undone the constructor's two
 * pushes.
 */
#include "lib/graphics/HVPIC_CanvasSectionCanvas.h"

#include "lib/graphics/HVPIC_Symbol.h"

// The state is pushed before the reset, so the parent's own settings survive underneath. The
// corners are computed once with the parent's mapping of this moment; a later change of that
// mapping would not reach them.
HVPIC_CanvasSectionCanvas::HVPIC_CanvasSectionCanvas(HVPICCanvas& aParent, const HVRectangleDouble& aSection)
    : Parent(aParent), Section(aSection)
{
    // The parent draws the section with default settings until this canvas sets its own, and nothing drawn
    // through this canvas can leave the section.
    ParentStateIndex = Parent.PushGraphicsState();
    Parent.ResetGraphicsState();
    Parent.PushClippingPolygon(HVCGPolygon(Section));

    const HVCGAffineTransformation T = Parent.GetCanvasToDevice();
    DeviceLowerLeftCorner = T.TransformPoint(Section.Origin);
    DeviceUpperRightCorner =
        T.TransformPoint(HVPoint2DDouble(Section.Origin.X + Section.Extent.X, Section.Origin.Y + Section.Extent.Y));
    // For a section at (20, 30) of 100 by 50 the device corners come from (20, 30) and (120, 80),
    // while this wider area runs from (10, 20) to (130, 90). The exact cut at the section's edge
    // is left to the clipping polygon pushed above.
    HVRectangleDouble Around = Section;
    Around.Inflate(10);
    DeviceClippingArea = T.TransformRectangle(Around);
}

HVPIC_CanvasSectionCanvas::~HVPIC_CanvasSectionCanvas()
{
    // A destructor must not throw; the parent's device reports its own failures when it is next used.
    try
    {
        // Undone in the reverse order of the constructor. If popping the polygon throws, the state
        // is not popped either.
        Parent.PopClippingPolygon();
        Parent.PopGraphicsState(ParentStateIndex);
    }
    catch (...)
    {
    }
}

void HVPIC_CanvasSectionCanvas::DeviceSetLineColor(HVRColor Color)
{
    Parent.SetLineColor(Color);
}

void HVPIC_CanvasSectionCanvas::DeviceSetTextColor(HVRColor Color)
{
    Parent.SetTextColor(Color);
}

void HVPIC_CanvasSectionCanvas::DeviceSetBackgroundColor(HVRColor Color)
{
    Parent.SetBackgroundColor(Color);
}

void HVPIC_CanvasSectionCanvas::DeviceSetFont(const HVRAbstractFont& Font)
{
    Parent.SetFont(Font);
}

void HVPIC_CanvasSectionCanvas::DeviceSetHorizontalAlignment(int32_t Alignment)
{
    Parent.SetHorizontalAlignment(Alignment);
}

void HVPIC_CanvasSectionCanvas::DeviceSetVerticalAlignment(int32_t Alignment)
{
    Parent.SetVerticalAlignment(Alignment);
}

void HVPIC_CanvasSectionCanvas::DeviceSetLineAlignment(int32_t Alignment)
{
    Parent.SetLineAlignment(Alignment);
}

void HVPIC_CanvasSectionCanvas::DeviceSetBackgroundMode(int32_t Mode)
{
    Parent.SetBackgroundMode(Mode);
}

void HVPIC_CanvasSectionCanvas::DeviceSetBrush(const HVRBrush& Brush)
{
    Parent.SetBrush(Brush);
}

// The parent takes millimetres.
void HVPIC_CanvasSectionCanvas::DeviceSetLineWidth(double Width)
{
    // The width arrives in device units and the parent will scale it again: 0.5 mm at 4 units per
    // millimetre arrives as 2 and is passed on as 0.5.
    Parent.SetLineWidth(Width / GetDeviceUnitsPerMillimeter().X);
}

void HVPIC_CanvasSectionCanvas::DeviceSetLineCapStyle(int32_t CapStyle)
{
    Parent.SetLineCapStyle(CapStyle);
}

void HVPIC_CanvasSectionCanvas::DeviceSetObjectName(const HVString& Name)
{
    Parent.SetObjectName(Name);
}

void HVPIC_CanvasSectionCanvas::DeviceSetObjectCategory(const HVString& Category)
{
    Parent.SetObjectCategory(Category);
}

void HVPIC_CanvasSectionCanvas::DeviceSetAttributeRecord(const HVADTRecord& Record)
{
    Parent.SetAttributeRecord(Record);
}

void HVPIC_CanvasSectionCanvas::DeviceDrawPoint(double X, double Y)
{
    static const HVPICSymbol DefaultSymbol;
    // DrawSymbol expects millimetres, so the point is converted back first. Unlike the other
    // primitives it meets the parent's visible-area test and hooks.
    Parent.DrawSymbol(DefaultSymbol, Parent.GetDeviceToCanvas().TransformPoint(HVPoint2DDouble(X, Y)), 0);
}

void HVPIC_CanvasSectionCanvas::DeviceDrawPolyline(HVCGLine Line)
{
    // The points are already in the parent's device units; the parent's DrawPolyline would take
    // them for millimetres and map them a second time.
    CallDeviceDrawPolyline(Parent, Line);
}

void HVPIC_CanvasSectionCanvas::DeviceFillPolygon(HVCGPolygon Polygon, bool Outline)
{
    CallDeviceFillPolygon(Parent, Polygon, Outline);
}

void HVPIC_CanvasSectionCanvas::DeviceDrawText(const HVString& Text, double X, double Y)
{
    CallDeviceDrawText(Parent, Text, X, Y);
}

HVPoint2DDouble HVPIC_CanvasSectionCanvas::DeviceGetTextExtent(const HVString& Text)
{
    // The result stays in device units, and the inherited GetTextExtent turns it into millimetres.
    // It depends on the font that DeviceSetFont has set on the parent.
    return CallDeviceGetTextExtent(Parent, Text);
}

double HVPIC_CanvasSectionCanvas::DeviceEstimateTextWidth(const HVString& Text)
{
    // The inherited DrawText culls by this estimate, so text on the section is judged by the
    // parent's own measure.
    return CallDeviceEstimateTextWidth(Parent, Text);
}

HVCGPolygon HVPIC_CanvasSectionCanvas::DeviceGetTextOutline(const HVString& Text, double X, double Y, double Margin)
{
    return CallDeviceGetTextOutline(Parent, Text, X, Y, Margin);
}

HVRFontMetrics HVPIC_CanvasSectionCanvas::DeviceGetFontMetrics()
{
    return CallDeviceGetFontMetrics(Parent);
}

void HVPIC_CanvasSectionCanvas::DeviceDrawBitmap(const HVRBitmap& Bitmap, HVPoint2DDouble Position,
                                                 HVPoint2DDouble Size)
{
    CallDeviceDrawBitmap(Parent, Bitmap, Position, Size);
}

void HVPIC_CanvasSectionCanvas::DeviceDrawTransparentBitmap(const HVRTransparentBitmap& Bitmap,
                                                            HVPoint2DDouble Position, HVPoint2DDouble Size)
{
    CallDeviceDrawTransparentBitmap(Parent, Bitmap, Position, Size);
}

void HVPIC_CanvasSectionCanvas::DeviceDrawImage(const HVIMG_Image& Image, HVPoint2DDouble Position,
                                                HVPoint2DDouble Size)
{
    CallDeviceDrawImage(Parent, Image, Position, Size);
}

HVRBitmap HVPIC_CanvasSectionCanvas::DeviceCreateBitmap(const HVIMG_Image& Image)
{
    return CallDeviceCreateBitmap(Parent, Image);
}

void HVPIC_CanvasSectionCanvas::DevicePushClippingPolygon(HVCGPolygon Polygon)
{
    CallDevicePushClippingPolygon(Parent, Polygon);
}

void HVPIC_CanvasSectionCanvas::DevicePopClippingPolygon()
{
    Parent.PopClippingPolygon();
}

void HVPIC_CanvasSectionCanvas::DeviceBeginTransparentLayer(double OpacityInPercent)
{
    Parent.BeginTransparentLayer(OpacityInPercent);
}

void HVPIC_CanvasSectionCanvas::DeviceEndTransparentLayer()
{
    Parent.EndTransparentLayer();
}
