/*
 * Gives render objects their common helpers and the default drawing, the crossed box. An object
 * keeps its area relative to the content area, and the offset is added to a copy at each draw, so
 * one object can be drawn at different offsets without being changed.
 */
#include "lib/documents/HVFO_RenderObject.h"

#include "lib/graphics/HVCG_Line.h"
#include "lib/graphics/HVPIC_Canvas.h"

namespace
{
// Space between the placeholder's box and its inner frame.
constexpr double PlaceholderFrameInset = 1.0;
} // namespace

HVFO_RenderObject::HVFO_RenderObject(const HVFO_FormattingOptions& anOptions, const HVRectangleDouble& anArea)
    : Options(anOptions), Area(anArea)
{
}

HVFO_RenderObject::~HVFO_RenderObject() = default;

HVRectangleDouble HVFO_RenderObject::GetPlacedArea(double OffsetX, double OffsetY) const
{
    return HVRectangleDouble(Area.Origin.X + OffsetX, Area.Origin.Y + OffsetY, Area.Extent.X, Area.Extent.Y);
}

void HVFO_RenderObject::ApplyTextStyle(HVPICCanvas& Canvas) const
{
    Canvas.SetFont(GetStyle().Font);
    Canvas.SetTextColor(GetStyle().TextColor);
}

double HVFO_RenderObject::GetTextTop(const HVRectangleDouble& PlacedArea) const
{
    // Y grows upwards, so the height is added: a lower edge at 20 and a font height of 4 put the
    // top at 24.
    return PlacedArea.Origin.Y + GetStyle().FontMetrics.Height;
}

void HVFO_RenderObject::Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const
{
    const HVRectangleDouble R = GetPlacedArea(OffsetX, OffsetY);
    Canvas.SetLineWidth(0);
    Canvas.SetLineColor(HVRColor::Black);

    // The box and both diagonals as one polyline.
    HVCGLine Cross(R);
    // Each diagonal gets a segment of its own, apart from the outline the line was made with.
    Cross.BeginSegment();
    Cross.AddPoint(R.GetTopLeft());
    Cross.AddPoint(R.GetBottomRight());
    Cross.EndSegment();
    Cross.BeginSegment();
    Cross.AddPoint(R.GetBottomLeft());
    Cross.AddPoint(R.GetTopRight());
    Cross.EndSegment();
    Canvas.DrawPolyline(Cross);

    HVRectangleDouble Inner = R;
    Inner.Deflate(PlaceholderFrameInset);
    Canvas.DrawPolyline(HVCGLine(Inner));
}

void HVFO_RenderObject::CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable&, int&, double, double) const
{
}

void HVFO_RenderObject::PopGraphicsStateQuietly(HVPICCanvas& Canvas, int32_t StateIndex) noexcept
{
    // Scope guards call this, perhaps while another exception is unwinding; one that escaped from
    // here would end the program.
    try
    {
        Canvas.PopGraphicsState(StateIndex);
    }
    catch (...)
    {
    }
}
