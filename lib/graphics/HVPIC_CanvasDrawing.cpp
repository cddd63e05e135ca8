// The drawing pipeline of the canvas: smoothing, clipping and culling against the visible area, the hooks, the line
// decorations (labels along lines, lines kept clear of text, dash patterns), the mapping to device units and the
// Device operation; and the measuring operations, which convert device units back to millimetres.
#include "lib/graphics/HVPIC_Canvas.h"

#include "lib/graphics/HVCG_PolygonBinop.h"
#include "lib/graphics/HVIMG_Image.h"
#include "lib/graphics/HVPIC_Symbol.h"

#include <cmath>

namespace
{

// A copy of a device line in which every short piece (fewer than 4 points) whose points all fall on one whole
// device position ends 1.0 lower on the device, so that the device draws a dot instead of nothing.
HVCGLine MakeDotsVisible(const HVCGLine& DeviceLine)
{
    HVCGLine Result(DeviceLine.GetSize() + 1);
    HVCGLineIterator Iter(DeviceLine);
    while (Iter.IsAnotherSegment())
    {
        const int N = Iter.GetNumPointsInCurrentSegment();
        // Truncation goes towards zero. A dash from (10.2, 5.0) to (10.6, 5.0) falls wholly on
        // (10, 5), so its last point is sent as (10.6, 6.0).
        bool OnOnePosition = N > 0 and N < 4;
        const HVCGLineElement* First = Iter.GetFirstElementOfSegment();
        for (const HVCGLineElement* E = First; OnOnePosition and E <= Iter.GetLastElementOfSegment(); ++E)
            OnOnePosition = std::trunc(E->X) == std::trunc(First->X) and std::trunc(E->Y) == std::trunc(First->Y);
        Result.BeginSegment(N);
        for (int i = 0; Iter.IsAnotherPoint(); Iter.NextPoint(), ++i)
            Result.AddPoint(Iter.GetX(), Iter.GetY() + (OnOnePosition and i == N - 1 ? 1.0 : 0.0));
        Result.EndSegment();
        Iter.NextSegment();
    }
    return Result;
}

bool IsFiniteSegment(const HVCGLineIterator& Iter)
{
    for (const HVCGLineElement* E = Iter.GetFirstElementOfSegment(); E <= Iter.GetLastElementOfSegment(); ++E)
        if (not std::isfinite(E->X) or not std::isfinite(E->Y))
            return false;
    return true;
}

} // namespace

// ---- Lines and polygons ----------------------------------------------------------------------------------------

HVCGLine HVPICCanvas::WithoutUndrawableSegments(const HVCGLine& Line)
{
    // This pass only looks for a bad coordinate, so a line without one is returned as it is.
    // Otherwise each segment is kept or dropped whole: one NaN among five points drops all five,
    // because joining its neighbours would draw an edge the line never had.
    HVCGLineIterator Check(Line);
    bool AllFinite = true;
    while (AllFinite and Check.IsAnotherSegment())
    {
        AllFinite = IsFiniteSegment(Check);
        Check.NextSegment();
    }
    if (AllFinite)
        return Line;

    HVCGLine Result(Line.GetSize());
    if (Line.HasInfo())
        Result.CreateInfo();
    HVCGLineIterator Iter(Line);
    while (Iter.IsAnotherSegment())
    {
        if (IsFiniteSegment(Iter))
        {
            Result.BeginSegment(Iter.GetNumPointsInCurrentSegment());
            for (; Iter.IsAnotherPoint(); Iter.NextPoint())
            {
                if (Line.HasInfo())
                    Result.AddPoint(Iter.GetX(), Iter.GetY(), Iter.GetInfo());
                else
                    Result.AddPoint(Iter.GetX(), Iter.GetY());
            }
            Result.EndSegment();
        }
        Iter.NextSegment();
    }
    return Result;
}

// The filtering works on the plain line, which does not carry the inversion over, so it is
// compared and set again afterwards.
HVCGPolygon HVPICCanvas::WithoutUndrawableSegments(const HVCGPolygon& Polygon)
{
    HVCGPolygon Result(WithoutUndrawableSegments(static_cast<const HVCGLine&>(Polygon)));
    if (Result.IsInverted() != Polygon.IsInverted())
        Result.SetInverted(Polygon.IsInverted());
    return Result;
}

// Segments with NaN or infinite coordinates go first, so that smoothing and clipping never compute
// with them. The hooks get the smoothed and clipped line in millimetres, before labels and dashes
// are applied.
void HVPICCanvas::DrawPolyline(HVCGLine Line)
{
    Line = WithoutUndrawableSegments(Line);
    if (State->SmoothingEnabled)
        Line = HVCGSmoothLine(Line, State->SmoothingParameters);
    Line = VisibleAreaClipper.ClipLine(Line);
    for (int i = 0; i < NumHooks; ++i)
        Hooks[i]->OnDrawPolyline(Line);
    DecorateLine(Line);
}

void HVPICCanvas::DrawPolylineInUserCoordinates(HVCGLine Line)
{
    DrawPolyline(State->Transformation.TransformLine(Line));
}

// Takes the same steps as DrawPolyline in the same order. An outline that needs decorations is
// drawn after the fill, so that it lies on top.
void HVPICCanvas::FillPolygon(HVCGPolygon Polygon, bool Outline)
{
    Polygon = WithoutUndrawableSegments(Polygon);
    if (State->SmoothingEnabled)
        Polygon = HVCGSmoothPolygon(Polygon, State->SmoothingParameters);
    Polygon = VisibleAreaClipper.ClipPolygon(Polygon);
    for (int i = 0; i < NumHooks; ++i)
        Hooks[i]->OnFillPolygon(Polygon, Outline);
    if (Outline and OutlineNeedsDecorations())
    {
        // The device fills; the outline goes through the decorations like any line.
        DeviceFillPolygon(MapPolygon(Polygon), false);
        DecorateLine(Polygon);
    }
    else
        DeviceFillPolygon(MapPolygon(Polygon), Outline);
}

bool HVPICCanvas::OutlineNeedsDecorations() const
{
    return (State->LineLabelsEnabled and not(OptionFlags & ofNoTextAreaLineClipping)) or
           (State->Dashed and not(OptionFlags & ofNoDashPatterns));
}

// Labels go before the line: inside the bracket DrawText records their outlines and
// DrawOrDeferLine holds the line back, so that EndTextAreaLineClipping can cut gaps for them.
// Within an outer bracket the line waits until that one ends.
void HVPICCanvas::DecorateLine(const HVCGLine& Line)
{
    if (not State->LineLabelsEnabled)
    {
        DrawOrDeferLine(Line);
        return;
    }
    BeginTextAreaLineClipping();
    DrawLineLabels(Line);
    DrawOrDeferLine(Line);
    EndTextAreaLineClipping();
}

void HVPICCanvas::DrawOrDeferLine(const HVCGLine& Line)
{
    if (LinesFromTextAreasClippingCount == 0)
    {
        DrawLineOnDevice(Line);
        return;
    }
    // The settings are stored with the line because they may change before the bracket ends: a
    // line drawn in red must stay red if the colour is then set to blue.
    DeferredLines.Append(LineFromTextAreaClippingStruct(Line, State->LineColor, State->LineWidth,
                                                        State->LineCapStyle, State->DashPattern));
}

void HVPICCanvas::DrawLineOnDevice(const HVCGLine& Line)
{
    if (not State->Dashed or (OptionFlags & ofNoDashPatterns))
    {
        DeviceDrawPolyline(MapLine(Line));
        return;
    }
    // The pattern's lengths are millimetres, so the line is cut up before it is mapped. Whether a
    // dash shrinks to one device position shows only after mapping.
    HVCGLine Dashes = MapLine(State->DashPattern.ApplyToLine(Line));
    if (State->DashPattern.HasShortDashes())
        Dashes = MakeDotsVisible(Dashes);
    DeviceDrawPolyline(Dashes);
}

// The label is drawn centred at a third of the spacing from the start of every segment and then every spacing along
// the segment's path.
void HVPICCanvas::DrawLineLabels(const HVCGLine& Line)
{
    const int32_t SavedHorizontal = State->HorizontalAlignment;
    const int32_t SavedVertical = State->VerticalAlignment;
    const int32_t SavedLine = State->LineAlignment;
    SetHorizontalAlignment(1);
    SetVerticalAlignment(1);
    SetLineAlignment(1);

    const HVString Text = State->LineLabelText;
    const double Spacing = State->LineLabelSpacing;
    HVCGLineIterator Iter(Line);
    // With a spacing of zero, Remaining would stay zero and the inner loop would never end, so
    // zero, negative and NaN spacings draw no labels.
    while (Spacing > 0 and Iter.IsAnotherSegment())
    {
        if (Iter.IsAnotherPoint())
        {
            HVPoint2DDouble A = Iter.GetPoint();
            double Remaining = Spacing / 3;
            for (Iter.NextPoint(); Iter.IsAnotherPoint(); Iter.NextPoint())
            {
                const HVPoint2DDouble B = Iter.GetPoint();
                double D = A.DistanceTo(B);
                // A moves to each label, and D becomes the rest of the edge. With a spacing of 30
                // and a straight path 0, 25, 50, the first label is due after 10 and lands at 10.
                // The 15 left on the first edge reduce Remaining from 30 to 15, so the next label
                // lands at 40.
                while (D >= Remaining)
                {
                    const double F = Remaining / D;
                    A = HVPoint2DDouble(A.X + F * (B.X - A.X), A.Y + F * (B.Y - A.Y));
                    DrawText(Text, A);
                    Remaining = Spacing;
                    D = A.DistanceTo(B);
                }
                Remaining -= D;
                A = B;
            }
        }
        Iter.NextSegment();
    }

    SetHorizontalAlignment(SavedHorizontal);
    SetVerticalAlignment(SavedVertical);
    SetLineAlignment(SavedLine);
}

// ---- Text-area line clipping -----------------------------------------------------------------------------------

void HVPICCanvas::BeginTextAreaLineClipping()
{
    // A count and not a flag, because brackets nest. Begin and End both test the option, so it
    // must not change between them or the count no longer balances.
    if (not(OptionFlags & ofNoTextAreaLineClipping))
        ++LinesFromTextAreasClippingCount;
}

void HVPICCanvas::EndTextAreaLineClipping()
{
    if (OptionFlags & ofNoTextAreaLineClipping)
        return;
    HVAssert(LinesFromTextAreasClippingCount > 0);
    // Only the outermost End draws: after two Begins the first End takes the count from 2 to 1 and
    // returns, the second reaches 0 and goes on.
    if (LinesFromTextAreasClippingCount <= 0 or --LinesFromTextAreasClippingCount > 0)
        return;

    // The lists are taken over first, so that a failure while drawing leaves none of it behind for the next bracket.
    const HVList<LineFromTextAreaClippingStruct> Lines(DeferredLines);
    DeferredLines.Clear();
    HVCGPolygon OutsideTexts = HVCGUnitePolygons(TextOutlines.GetReadOnlyIterator());
    TextOutlines.Clear();
    // The union of the text outlines is turned inside out, so that clipping to it keeps the parts
    // of a line that lie outside the texts.
    OutsideTexts.Invert();
    const HVCGClipper Clipper(OutsideTexts);

    PushGraphicsState();
    for (HVReadOnlyIterator<LineFromTextAreaClippingStruct> It = Lines.GetReadOnlyIterator(); It.IsValid();
         It.Advance())
    {
        const LineFromTextAreaClippingStruct& Deferred = *It;
        SetLineColor(Deferred.LineColor);
        SetLineWidth(Deferred.LineWidth);
        SetLineCapStyle(Deferred.LineCapStyle);
        SetDashPattern(Deferred.DashPattern);
        // Goes straight to the device: the hooks and the labels had their turn before the line was
        // deferred. The pushed state keeps the settings of these lines from reaching the caller.
        DrawLineOnDevice(Clipper.ClipLine(Deferred.Line));
    }
    PopGraphicsState(0);
}

// ---- Text, images and symbols ----------------------------------------------------------------------------------

void HVPICCanvas::DrawText(const HVString& Text, HVPoint2DDouble Position)
{
    // Text that cannot reach the visible area is culled by a circle; an anchor that is no number never reaches it.
    const double Width = DeviceEstimateTextWidth(Text) / DeviceUnitsPerMillimeter.X;
    // The text's width widens the circle for text that starts outside and reaches in. With a half
    // diagonal of 150 and a width of 20, an anchor 165 from the centre is drawn and one at 175 is
    // not.
    if (not(Position.DistanceTo(VisibleAreaCenter) < Width + VisibleAreaHalfDiagonal))
        return;
    for (int i = 0; i < NumHooks; ++i)
        Hooks[i]->OnDrawText(Text, Position);
    // Recorded in canvas millimetres like the deferred lines, with a margin of 1 mm. Culled text
    // never gets here and so cuts no line.
    if (LinesFromTextAreasClippingCount > 0)
        TextOutlines.Append(GetTextOutline(Text, Position, 1.0));
    const HVPoint2DDouble P = MapPoint(Position);
    DeviceDrawText(Text, P.X, P.Y);
}

void HVPICCanvas::DrawImage(const HVIMG_Image& Image, HVPoint2DDouble Position, HVPoint2DDouble Size)
{
    for (int i = 0; i < NumHooks; ++i)
        Hooks[i]->OnDrawImage(Image, Position, Size);
    DeviceDrawImage(Image, MapPoint(Position), MapSize(Size));
}

void HVPICCanvas::DrawSymbol(const HVPICSymbol& Symbol, HVPoint2DDouble Position, double Angle)
{
    // Only the anchor is tested: a symbol anchored outside is dropped even if part of it would
    // reach in.
    if (not VisibleAreaClipper.IsInside(Position.X, Position.Y))
        return;
    for (int i = 0; i < NumHooks; ++i)
        Hooks[i]->OnDrawSymbol(Symbol, Position);
    const HVPoint2DDouble P = MapPoint(Position);
    if (DeviceKind == dkOutline)
        DeviceDrawPoint(P.X, P.Y);
    else
        Symbol.Draw(*this, P.X, P.Y, Angle);
}

void HVPICCanvas::FillCanvasArea(HVRColor Color)
{
    if (DeviceKind == dkOutline)
        return;
    const HVRBrush CallersBrush = State->Brush;
    SetBrush(HVRBrush(Color));
    const HVPoint2DDouble Extent = GetCanvasAreaExtent();
    // The rectangle starts 10 mm before the origin and is 20 mm larger than the canvas, so it
    // overlaps every edge by 10 mm: a width of 210 is filled from -10 to 220. It bypasses the
    // hooks and the visible-area clipper.
    DeviceFillPolygon(MapPolygon(HVCGPolygon(HVRectangleDouble(-10, -10, Extent.X + 20, Extent.Y + 20))), false);
    SetBrush(CallersBrush);
}

// ---- Measuring -------------------------------------------------------------------------------------------------

HVPoint2DDouble HVPICCanvas::GetTextExtent(const HVString& Text)
{
    const HVPoint2DDouble Extent = DeviceGetTextExtent(Text);
    return HVPoint2DDouble(Extent.X / DeviceUnitsPerMillimeter.X, Extent.Y / DeviceUnitsPerMillimeter.Y);
}

HVCGPolygon HVPICCanvas::GetTextOutline(const HVString& Text, HVPoint2DDouble Position, double Margin)
{
    const HVPoint2DDouble P = MapPoint(Position);
    // The margin is scaled by the horizontal factor alone: 1 mm at 4 units per millimetre is
    // passed as 4.
    return DeviceToCanvas.TransformPolygon(
        DeviceGetTextOutline(Text, P.X, P.Y, Margin * DeviceUnitsPerMillimeter.X));
}

HVRFontMetrics HVPICCanvas::GetFontMetrics()
{
    // Vertical measures are divided by the Y scale and widths by the X scale, as the two may
    // differ. A height of 48 at 12 units per millimetre becomes 4 mm.
    HVRFontMetrics M = DeviceGetFontMetrics();
    const double PerY = DeviceUnitsPerMillimeter.Y;
    const double PerX = DeviceUnitsPerMillimeter.X;
    M.LineSpacing /= PerY;
    M.InternalLeading /= PerY;
    M.ExternalLeading /= PerY;
    M.Height /= PerY;
    M.AscentMinusInternalLeading /= PerY;
    M.Ascent /= PerY;
    M.Descent /= PerY;
    M.AverageCharacterWidth /= PerX;
    M.MaximumCharacterWidth /= PerX;
    M.SpaceWidth /= PerX;
    return M;
}
