// Helpers of the formatting tests: a canvas of a chosen device kind and colour depth that counts the fonts it
// measures and maps colours on few-colour screens, and the document element of a small XML text.
#pragma once

#include "lib/graphics/HVPIC_Canvas.h"
#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_XMLTree.h"

#include "ReportTestSupport.h"

#include <string>

class FormattingTestCanvas : public HVPICCanvas
{
public:
    explicit FormattingTestCanvas(int aKind = dkScreen, bool aManyColours = true)
        : Kind(aKind), ManyColours(aManyColours)
    {
        Initialize();
    }

    int FontsMeasured = 0;
    // What a few-colour screen shows for any colour: the nearest of black and white.
    static HVRColor Nearest(HVRColor Color)
    {
        return Color.GetRed() + Color.GetGreen() + Color.GetBlue() >= 384 ? HVRColor::White : HVRColor::Black;
    }

protected:
    HVPoint2DDouble QueryCanvasAreaExtent() const override { return HVPoint2DDouble(100, 100); }
    HVPoint2DDouble QueryDeviceLowerLeftCorner() const override { return HVPoint2DDouble(0, 1000); }
    HVPoint2DDouble QueryDeviceUpperRightCorner() const override { return HVPoint2DDouble(1000, 0); }
    HVRectangleDouble QueryDeviceClippingArea() const override { return HVRectangleDouble(0, 0, 1000, 1000); }
    int QueryDeviceKind() const override { return Kind; }
    bool QueryCapability(int Capability) const override
    {
        return Capability == capMoreThan256Colors ? ManyColours : HVPICCanvas::QueryCapability(Capability);
    }
    HVRColor DeviceGetNearestColor(HVRColor Color) override { return Nearest(Color); }
    HVRFontMetrics DeviceGetFontMetrics() override
    {
        ++FontsMeasured;
        return HVPICCanvas::DeviceGetFontMetrics();
    }

private:
    int Kind;
    bool ManyColours;
};

// An element with the attributes of the text, read without checking them against the dialect's DTD.
struct TestElement
{
    explicit TestElement(const std::string& Text) : Tree(ReadUnvalidated(Text)) {}
    const HVXML_Node& operator*() const { return *Tree.GetRootNode()->GetDocumentElement(); }

    HVXML_Tree Tree;
};
