// HVPIC_CanvasSectionCanvas: a canvas that stands for a rectangle (the section) of another canvas, its parent. What
// is drawn on it in its own millimetres, with its origin at the section's lower left corner, lands inside that
// rectangle of the parent and is clipped to it. The formatted documents draw a picture in its box on a page this way.
//
// It has no device of its own: its mapping takes its millimetres straight to the parent's device units, and its
// Device operations hand the mapped primitives to the parent's Device operations, so the parent's culling, clipping
// and hooks do not apply a second time. Settings go through the parent's public setters, so that the parent's state
// stays in step with the parent's device.
//
// Its life lies inside one graphics state of the parent: the constructor pushes a state and a clipping polygon on
// the parent, the destructor pops both. The parent must outlive it; Initialize it before drawing.
#pragma once

#include "lib/graphics/HVPIC_Canvas.h"

class HVPIC_CanvasSectionCanvas : public HVPICCanvas
{
public:
    // Section: the rectangle in the parent's canvas millimetres.
    HVPIC_CanvasSectionCanvas(HVPICCanvas& aParent, const HVRectangleDouble& aSection);
    ~HVPIC_CanvasSectionCanvas() override;

protected:
    HVPoint2DDouble QueryCanvasAreaExtent() const override { return Section.Extent; }
    HVPoint2DDouble QueryDeviceLowerLeftCorner() const override { return DeviceLowerLeftCorner; }
    HVPoint2DDouble QueryDeviceUpperRightCorner() const override { return DeviceUpperRightCorner; }
    HVRectangleDouble QueryDeviceClippingArea() const override { return DeviceClippingArea; }
    int QueryDeviceKind() const override { return Parent.GetDeviceKind(); }
    bool QueryCapability(int Capability) const override { return Parent.HasCapability(Capability); }
    int QueryDeviceTag() const override { return Parent.GetDeviceTag(); }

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
    // A point becomes the default symbol drawn through the parent's public symbol operation.
    void DeviceDrawPoint(double X, double Y) override;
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
    HVPICCanvas& Parent;
    HVRectangleDouble Section;
    HVRectangleDouble DeviceClippingArea;   // the section and 10 mm around it, on the parent's device
    HVPoint2DDouble DeviceLowerLeftCorner;
    HVPoint2DDouble DeviceUpperRightCorner;
    int32_t ParentStateIndex = 0;           // what the constructor's push on the parent returned
};
