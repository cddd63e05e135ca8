// The canvas model: set-up and mapping, the graphics-state stack and its setters, the brackets, the hooks, the
// forwarding of Device calls and the null device of the base class. The drawing pipeline is in
// HVPIC_CanvasDrawing.cpp.
#include "lib/graphics/HVPIC_Canvas.h"

#include "lib/graphics/HVIMG_Image.h"

#include "lib/core/HV_Numeric.h"

#include <cmath>

namespace
{

// NaN fails the first comparison and plus infinity the second test, so a true result means the
// value is usable as a divisor.
bool IsPositiveAndFinite(double X)
{
    return X > 0 and std::isfinite(X);
}

// Zero and NaN both give 0.0, so an axis whose two device corners coincide gets an image pixel
// size of 0 in Initialize.
double SignOf(double X)
{
    return X > 0 ? 1.0 : X < 0 ? -1.0 : 0.0;
}

} // namespace

// ---- Graphics states and hooks ---------------------------------------------------------------------------------

HVPICCanvasGraphicsStateStruct::HVPICCanvasGraphicsStateStruct()
    : BackgroundColor(HVRColor::White), Font(0, 12, FW_NORMAL, false, 0), BrushSolidColor(HVRColor::White),
      SmoothingParameters(1.0, 3.0, 2.0, 0, 0)
{
}

// The hook bodies are empty rather than pure, so a hook overrides just the primitives it wants to
// see.
void HVPICCanvasHook::OnDrawPolyline(HVCGLine)
{
}

void HVPICCanvasHook::OnFillPolygon(HVCGPolygon, bool)
{
}

void HVPICCanvasHook::OnDrawText(const HVString&, HVPoint2DDouble)
{
}

void HVPICCanvasHook::OnDrawImage(const HVIMG_Image&, HVPoint2DDouble, HVPoint2DDouble)
{
}

void HVPICCanvasHook::OnDrawSymbol(const HVPICSymbol&, HVPoint2DDouble)
{
}

// ---- Construction and set-up -----------------------------------------------------------------------------------

HVPICCanvas::HVPICCanvas() : State(new HVPICCanvasGraphicsStateStruct)
{
}

HVPICCanvas::~HVPICCanvas()
{
    // The canvas holds plain pointers to hooks it does not own, so each hook must have been
    // removed by now.
    HVAssert(NumHooks == 0);
    // Frees the base state together with any states that were pushed and not popped.
    while (State != nullptr)
    {
        // The link has to be read before the state that holds it is deleted.
        HVPICCanvasGraphicsStateStruct* Below = State->Next;
        delete State;
        State = Below;
    }
}

// This cannot be done in the constructor: it calls virtual queries, several of them pure in this
// class, and during base construction the overrides of the concrete canvas are not yet reachable.
// The steps build on each other: the mapping first, then its inverse, the visible area, the pixel
// size and last the graphics state.
void HVPICCanvas::Initialize()
{
    DeviceKind = QueryDeviceKind();
    OptionFlags = QueryOptionFlags();
    CanvasToDevice = ComputeCanvasToDeviceTransformation();
    DeviceUnitsPerMillimeter = ComputeDeviceUnitsPerMillimeter();
    // A canvas whose area has no extent on the device has a mapping without an inverse.
    const double Determinant = CanvasToDevice.CXX * CanvasToDevice.CYY - CanvasToDevice.CXY * CanvasToDevice.CYX;
    // The unit sizes are tested as well as the determinant, because a canvas extent of 0 makes
    // them infinite or NaN, and later code divides by them or scales with them.
    const bool Degenerate = not std::isfinite(Determinant) or Determinant == 0 or
                            not IsPositiveAndFinite(DeviceUnitsPerMillimeter.X) or
                            not IsPositiveAndFinite(DeviceUnitsPerMillimeter.Y);
    DeviceToCanvas = Degenerate ? HVCGAffineTransformation() : CanvasToDevice.GetInverse();
    // Must come after the inverse, which it uses to map the device's clipping area back, and
    // before the pixel size below, because in the degenerate case it replaces
    // DeviceUnitsPerMillimeter by 1.
    ComputeVisibleArea(Degenerate);

    // One image pixel stays at least one device unit, and is about 1/3.77 mm (96 per inch) on finer devices; a
    // screen keeps whole device units per pixel.
    double S = std::max(DeviceUnitsPerMillimeter.X / 3.77, 1.0);
    // At 96 dots per inch there are about 3.78 units per millimetre, so S is about 1.003 and a
    // screen rounds it to 1. A 600 dpi printer has about 23.6 units and keeps the fraction, about
    // 6.27. The lower bound of 1 above means that the rounding cannot yield 0.
    if (DeviceKind == dkScreen)
        S = Round(S);
    const HVPoint2DDouble LL = QueryDeviceLowerLeftCorner();
    const HVPoint2DDouble UR = QueryDeviceUpperRightCorner();
    // S comes from the X resolution alone and serves both axes; just the signs differ. On a device
    // whose Y runs downwards, the lower left corner has the larger Y, so the Y size is negative.
    DeviceUnitsPerImagePixel = HVPoint2DDouble(S * SignOf(UR.X - LL.X), S * SignOf(UR.Y - LL.Y));

    // Set separately because ResetGraphicsState leaves the transformation alone. The reset comes
    // last since it sends the line width to the device, scaled by the unit size settled above.
    SetTransformation(HVCGAffineTransformation());
    ResetGraphicsState();
}

// Sets the visible area in three matching forms: the rectangle, a clipper, and a centre with half
// the diagonal, which describe the circle around the rectangle. The forms have to change together.
// It must run after DeviceToCanvas is known.
void HVPICCanvas::ComputeVisibleArea(bool Degenerate)
{
    if (Degenerate)
    {
        // A canvas whose area has no extent on the device shows nothing: its visible area is empty, and the unit
        // sizes stay usable for the measuring divisions.
        DeviceUnitsPerMillimeter = HVPoint2DDouble(1, 1);
        VisibleArea = HVRectangleDouble(0, 0, 0, 0);
        VisibleAreaClipper = VisibleArea;
        VisibleAreaCenter = HVPoint2DDouble(0, 0);
        VisibleAreaHalfDiagonal = 0;
    }
    else if (OptionFlags & ofUnbounded)
    {
        // The area runs from -1e199 to 1e199 on both axes. The half diagonal is given as a
        // constant because the formula of the last branch would square 2e199, which overflows a
        // double to infinity; 9.9e199 is larger than the true value of about 1.41e199.
        VisibleArea = HVRectangleDouble(-1e199, -1e199, 2e199, 2e199);
        VisibleAreaClipper = HVCGClipper();
        VisibleAreaCenter = HVPoint2DDouble(0, 0);
        VisibleAreaHalfDiagonal = 9.9e199;
    }
    else
    {
        // Two opposite corners are enough only while the mapping keeps the axes parallel, which an
        // override of ComputeCanvasToDeviceTransformation has to respect.
        const HVRectangleDouble D = QueryDeviceClippingArea();
        const HVPoint2DDouble A = DeviceToCanvas.TransformPoint(D.Origin);
        const HVPoint2DDouble B =
            DeviceToCanvas.TransformPoint(HVPoint2DDouble(D.Origin.X + D.Extent.X, D.Origin.Y + D.Extent.Y));
        // A is not necessarily the lower left corner: where the device's Y runs downwards, the
        // device origin maps to the larger canvas Y. Taking the minimum and the absolute
        // difference gives a positive extent for either direction.
        VisibleArea = HVRectangleDouble(std::min(A.X, B.X), std::min(A.Y, B.Y), std::fabs(B.X - A.X),
                                        std::fabs(B.Y - A.Y));
        VisibleAreaClipper = VisibleArea;
        VisibleAreaCenter = HVPoint2DDouble(VisibleArea.Origin.X + VisibleArea.Extent.X / 2,
                                            VisibleArea.Origin.Y + VisibleArea.Extent.Y / 2);
        // For example, a visible area of 300 by 400 mm gives 250 mm.
        VisibleAreaHalfDiagonal =
            0.5 * std::sqrt(VisibleArea.Extent.X * VisibleArea.Extent.X + VisibleArea.Extent.Y * VisibleArea.Extent.Y);
    }
}

HVCGAffineTransformation HVPICCanvas::ComputeCanvasToDeviceTransformation()
{
    const HVPoint2DDouble Extent = QueryCanvasAreaExtent();
    // The 0.01 mm border keeps points on the edge of the canvas area just inside the device
    // rectangle. With a canvas 100 mm wide on device positions 0 to 1000, X = 0 maps to about 0.1
    // and X = 100 to about 999.9.
    return HVCGAffineTransformation::CreateRectangleMapping(
        HVPoint2DDouble(-0.01, -0.01), QueryDeviceLowerLeftCorner(),
        HVPoint2DDouble(Extent.X + 0.01, Extent.Y + 0.01), QueryDeviceUpperRightCorner());
}

HVPoint2DDouble HVPICCanvas::ComputeDeviceUnitsPerMillimeter()
{
    const HVPoint2DDouble Extent = QueryCanvasAreaExtent();
    const HVPoint2DDouble LL = QueryDeviceLowerLeftCorner();
    const HVPoint2DDouble UR = QueryDeviceUpperRightCorner();
    // Leaves out the 0.01 mm border, so the value differs slightly from the scale of the mapping:
    // 1000 units over 100 mm give 10 here and about 9.998 there. An extent of 0 yields infinity or
    // NaN, which Initialize recognises as degenerate.
    return HVPoint2DDouble(std::fabs(UR.X - LL.X) / Extent.X, std::fabs(UR.Y - LL.Y) / Extent.Y);
}

HVRectangleDouble HVPICCanvas::GetCanvasArea() const
{
    const HVPoint2DDouble Extent = GetCanvasAreaExtent();
    return HVRectangleDouble(0, 0, Extent.X, Extent.Y);
}

HVPoint2DDouble HVPICCanvas::MapSize(const HVPoint2DDouble& Size) const
{
    return HVPoint2DDouble(CanvasToDevice.TransformXLength(Size.X), CanvasToDevice.TransformYLength(Size.Y));
}

// ---- Graphics state --------------------------------------------------------------------------------------------

void HVPICCanvas::SetGraphicsStateDefaults(HVPICCanvasGraphicsStateStruct& S)
{
    // Transformation and Next are deliberately not assigned: the user mapping outlives a reset,
    // and overwriting Next would cut off the states below.
    S.LineColor = HVRColor::Black;
    S.TextColor = HVRColor::Black;
    S.BackgroundColor = HVRColor::White;
    S.Font = HVRAbstractFont(0, 12, FW_NORMAL, false, 0);
    S.HorizontalAlignment = 0;
    S.VerticalAlignment = 0;
    S.LineAlignment = 3;
    S.BackgroundMode = bmTransparent;
    // The stock white brush is a solid white brush that costs no GDI object.
    S.Brush = HVRBrush();
    // Has to agree with the brush above, because SetFillColor trusts this pair: after a reset,
    // asking for white again sends nothing to the device.
    S.BrushSolidColor = HVRColor::White;
    S.BrushIsSolidColor = true;
    S.LineWidth = 0.0;
    S.LineCapStyle = 0;
    S.SmoothingEnabled = false;
    S.SmoothingParameters = HVCGSmoothingParameters(1.0, 3.0, 2.0, 0, 0);
    S.Dashed = false;
    S.DashPattern = HVPICDashLinePattern(0);
    S.LineLabelsEnabled = false;
    S.LineLabelText = HVString();
    S.LineLabelSpacing = 150.0;
    S.ObjectName = HVString();
    S.ObjectCategory = HVString();
    S.AttributeRecord = HVADTRecord();
}

void HVPICCanvas::ResetGraphicsState()
{
    // Only the top state is reset; states below it keep their values and return with the next pop.
    SetGraphicsStateDefaults(*State);
    ApplyWholeState();
}

// The line width goes last, after the cap style: a device that builds its pen from both sees the final pair.
void HVPICCanvas::ApplyWholeState()
{
    // Sends the values without comparing, since after a pop or before first use the device may
    // hold something else. This is what entitles the setters to skip equal values later.
    // Transformation, dashes, smoothing and line labels are missing here because they have no
    // Device operation.
    const HVPICCanvasGraphicsStateStruct& S = *State;
    DeviceSetLineColor(S.LineColor);
    DeviceSetTextColor(S.TextColor);
    DeviceSetBackgroundColor(S.BackgroundColor);
    DeviceSetFont(S.Font);
    DeviceSetHorizontalAlignment(S.HorizontalAlignment);
    DeviceSetVerticalAlignment(S.VerticalAlignment);
    DeviceSetLineAlignment(S.LineAlignment);
    DeviceSetBackgroundMode(S.BackgroundMode);
    DeviceSetBrush(S.Brush);
    DeviceSetObjectName(S.ObjectName);
    DeviceSetObjectCategory(S.ObjectCategory);
    DeviceSetAttributeRecord(S.AttributeRecord);
    DeviceSetLineCapStyle(S.LineCapStyle);
    // The state keeps millimetres and the device gets its own units. A width of 0 stays 0 and so
    // still means the thinnest line.
    DeviceSetLineWidth(S.LineWidth * DeviceUnitsPerMillimeter.X);
}

void HVPICCanvas::SetTransformation(const HVCGAffineTransformation& Transformation)
{
    // Nothing goes to the device: the matrix is simply kept in the state, so it is saved and
    // restored with the push and pop of states.
    State->Transformation = Transformation;
}

void HVPICCanvas::SetLineColor(HVRColor Color)
{
    // The comparison relies on the device already holding what the state says. The setters below
    // follow the same order: compare, store, then forward.
    if (State->LineColor == Color)
        return;
    State->LineColor = Color;
    DeviceSetLineColor(Color);
}

void HVPICCanvas::SetTextColor(HVRColor Color)
{
    if (State->TextColor == Color)
        return;
    State->TextColor = Color;
    DeviceSetTextColor(Color);
}

void HVPICCanvas::SetBackgroundColor(HVRColor Color)
{
    if (State->BackgroundColor == Color)
        return;
    State->BackgroundColor = Color;
    DeviceSetBackgroundColor(Color);
}

void HVPICCanvas::SetFont(const HVRAbstractFont& Font)
{
    if (State->Font == Font)
        return;
    State->Font = Font;
    DeviceSetFont(Font);
}

void HVPICCanvas::SetHorizontalAlignment(int32_t Alignment)
{
    if (State->HorizontalAlignment == Alignment)
        return;
    State->HorizontalAlignment = Alignment;
    DeviceSetHorizontalAlignment(Alignment);
}

void HVPICCanvas::SetVerticalAlignment(int32_t Alignment)
{
    if (State->VerticalAlignment == Alignment)
        return;
    State->VerticalAlignment = Alignment;
    DeviceSetVerticalAlignment(Alignment);
}

void HVPICCanvas::SetLineAlignment(int32_t Alignment)
{
    if (State->LineAlignment == Alignment)
        return;
    State->LineAlignment = Alignment;
    DeviceSetLineAlignment(Alignment);
}

void HVPICCanvas::SetBackgroundMode(int32_t Mode)
{
    if (State->BackgroundMode == Mode)
        return;
    State->BackgroundMode = Mode;
    DeviceSetBackgroundMode(Mode);
}

void HVPICCanvas::SetBrush(const HVRBrush& Brush)
{
    // Cleared before the comparison, so that a brush equal to the current one also counts as set
    // by SetBrush, and the next SetFillColor is applied rather than skipped.
    State->BrushIsSolidColor = false;
    if (State->Brush == Brush)
        return;
    State->Brush = Brush;
    DeviceSetBrush(Brush);
}

void HVPICCanvas::SetFillColor(HVRColor Color)
{
    // The colours can be compared without building a brush. The flag is needed because
    // BrushSolidColor goes stale after SetBrush: red fill, then a pattern brush, then red again
    // must reach the device although the stored colour is still red.
    if (State->BrushIsSolidColor and State->BrushSolidColor == Color)
        return;
    State->Brush = HVRBrush(Color);
    State->BrushSolidColor = Color;
    State->BrushIsSolidColor = true;
    DeviceSetBrush(State->Brush);
}

void HVPICCanvas::SetLineWidth(double Millimeters)
{
    if (State->LineWidth == Millimeters)
        return;
    State->LineWidth = Millimeters;
    // The X scale is used for lines in every direction. At 10 units per millimetre, a width of
    // 0.25 mm becomes 2.5 units.
    DeviceSetLineWidth(Millimeters * DeviceUnitsPerMillimeter.X);
}

void HVPICCanvas::SetLineCapStyle(int32_t CapStyle)
{
    if (State->LineCapStyle == CapStyle)
        return;
    State->LineCapStyle = CapStyle;
    DeviceSetLineCapStyle(CapStyle);
}

void HVPICCanvas::SetObjectName(const HVString& Name)
{
    if (State->ObjectName == Name)
        return;
    State->ObjectName = Name;
    DeviceSetObjectName(Name);
}

void HVPICCanvas::SetObjectCategory(const HVString& Category)
{
    if (State->ObjectCategory == Category)
        return;
    State->ObjectCategory = Category;
    DeviceSetObjectCategory(Category);
}

void HVPICCanvas::SetAttributeRecord(const HVADTRecord& Record)
{
    if (State->AttributeRecord == Record)
        return;
    State->AttributeRecord = Record;
    DeviceSetAttributeRecord(Record);
}

void HVPICCanvas::SetSolidLines()
{
    // Pattern and flag are changed together here and in SetDashPattern, so Dashed stays in step
    // with the pattern.
    State->DashPattern = HVPICDashLinePattern(0);
    State->Dashed = false;
}

void HVPICCanvas::SetDashPattern(const HVPICDashLinePattern& Pattern)
{
    State->DashPattern = Pattern;
    // A pattern that is itself solid switches dashing off, so callers may pass one instead of
    // calling SetSolidLines.
    State->Dashed = not Pattern.IsSolid();
}

void HVPICCanvas::EnableSmoothing(const HVCGSmoothingParameters& Parameters)
{
    State->SmoothingParameters = Parameters;
    State->SmoothingEnabled = true;
}

void HVPICCanvas::DisableSmoothing()
{
    // The parameters remain stored; only the flag decides whether they apply.
    State->SmoothingEnabled = false;
}

void HVPICCanvas::EnableLineLabels(const HVString& Text, double Spacing)
{
    // Labels are placed by walking the line in steps of the spacing: a step that is not positive never ends.
    HVAssert(Spacing > 0);
    // Written as a negated comparison so that NaN is refused too, which a test for Spacing <= 0
    // would let through. On refusal the earlier label settings stay as they were.
    if (not(Spacing > 0))
        return;
    State->LineLabelText = Text;
    State->LineLabelSpacing = Spacing;
    State->LineLabelsEnabled = true;
}

void HVPICCanvas::DisableLineLabels()
{
    State->LineLabelsEnabled = false;
}

int32_t HVPICCanvas::PushGraphicsState()
{
    // The copy has the same values as the state below it, so the device needs no call. The copied
    // Next is stale and is replaced on the following line.
    HVPICCanvasGraphicsStateStruct* Copy = new HVPICCanvasGraphicsStateStruct(*State);
    Copy->Next = State;
    State = Copy;
    // The first push raises the height from 1 to 2 and returns 2; PopGraphicsState(2) then brings
    // the height back to 1.
    return ++StateStackHeight;
}

void HVPICCanvas::PopGraphicsState(int32_t StateIndex)
{
    // With nothing pushed, 0 turns into 1 here and is refused by the check below, which protects
    // the base state.
    if (StateIndex == 0)
        StateIndex = StateStackHeight;
    HVAssert(StateIndex > 1);
    HVAssert(StateIndex <= StateStackHeight);
    if (StateIndex <= 1 or StateIndex > StateStackHeight)
        return;
    // StateIndex is the lowest state to go: at height 4, an index of 3 discards states 4 and 3 and
    // leaves 2. A caller can thus undo its own push together with any that were left open above
    // it.
    while (StateStackHeight >= StateIndex)
    {
        HVPICCanvasGraphicsStateStruct* Below = State->Next;
        delete State;
        State = Below;
        --StateStackHeight;
    }
    // Applied once after the loop, so the states passed on the way down do not reach the device.
    ApplyWholeState();
}

// ---- Brackets --------------------------------------------------------------------------------------------------

void HVPICCanvas::PushClippingPolygon(HVCGPolygon Polygon)
{
    // Points that are not finite are removed before the mapping. The push is made even if nothing
    // remains of the polygon, so that the later pop still has its partner.
    DevicePushClippingPolygon(MapPolygon(WithoutUndrawableSegments(Polygon)));
}

void HVPICCanvas::PopClippingPolygon()
{
    DevicePopClippingPolygon();
}

void HVPICCanvas::BeginTransparentLayer(double OpacityInPercent)
{
    // The small tolerance admits rounding errors of computed percentages; the clamp below then
    // brings such values back to 0 to 100.
    HVAssert((-0.0001 <= OpacityInPercent) and (OpacityInPercent <= 100.0001));
    // A value that is no number is taken as opaque.
    const double Opacity =
        std::isnan(OpacityInPercent) ? 100.0 : std::min(std::max(OpacityInPercent, 0.0), 100.0);
    const bool DeviceLayer = Opacity < 99.99;
    // The decision is recorded even when no layer is opened, because EndTransparentLayer must know
    // whether the device has one to close. At 99.995 percent, false is pushed and neither Device
    // operation is called.
    LayerTransparentStack.Push(DeviceLayer);
    if (DeviceLayer)
        DeviceBeginTransparentLayer(Opacity);
}

void HVPICCanvas::EndTransparentLayer()
{
    HVAssert(not LayerTransparentStack.IsEmpty());
    if (LayerTransparentStack.IsEmpty())
        return;
    // The entry is popped in either case; its value tells whether the matching begin opened a
    // layer on the device.
    if (LayerTransparentStack.Pop())
        DeviceEndTransparentLayer();
}

// ---- Hooks -----------------------------------------------------------------------------------------------------

void HVPICCanvas::AddHook(HVPICCanvasHook* Hook)
{
    HVAssert(Hook != nullptr);
    // Only the pointer is stored, so the hook must outlive its registration. Adding the same hook
    // twice makes two entries, each needing its own RemoveHook.
    Hooks[NumHooks++] = Hook;
}

void HVPICCanvas::RemoveHook(HVPICCanvasHook* Hook)
{
    for (int i = 0; i < NumHooks; ++i)
    {
        if (Hooks[i] != Hook)
            continue;
        // Closes the gap by shifting instead of moving the last entry into it, because hooks are
        // offered primitives in the order they were added: A, B, C without A becomes B, C.
        for (int j = i + 1; j < NumHooks; ++j)
            Hooks[j - 1] = Hooks[j];
        Hooks[--NumHooks] = nullptr;
        // Stops at the first match, so a hook that was added twice keeps its later entry.
        return;
    }
    HVAssertText(false, "the hook was added");
}

// ---- Forwarding ------------------------------------------------------------------------------------------------

void HVPICCanvas::CallDeviceDrawPolyline(HVPICCanvas& Canvas, const HVCGLine& Line)
{
    // C++ lets a derived class call protected members only through objects of its own type. These
    // static functions belong to the base class and so can reach the Device operations of any
    // canvas. They bypass the pipeline: nothing is mapped, clipped, decorated or offered to hooks.
    Canvas.DeviceDrawPolyline(Line);
}

void HVPICCanvas::CallDeviceFillPolygon(HVPICCanvas& Canvas, const HVCGPolygon& Polygon, bool Outline)
{
    Canvas.DeviceFillPolygon(Polygon, Outline);
}

void HVPICCanvas::CallDeviceDrawText(HVPICCanvas& Canvas, const HVString& Text, double X, double Y)
{
    Canvas.DeviceDrawText(Text, X, Y);
}

HVPoint2DDouble HVPICCanvas::CallDeviceGetTextExtent(HVPICCanvas& Canvas, const HVString& Text)
{
    // The result is in the device units of the given canvas, not in millimetres.
    return Canvas.DeviceGetTextExtent(Text);
}

double HVPICCanvas::CallDeviceEstimateTextWidth(HVPICCanvas& Canvas, const HVString& Text)
{
    return Canvas.DeviceEstimateTextWidth(Text);
}

HVCGPolygon HVPICCanvas::CallDeviceGetTextOutline(HVPICCanvas& Canvas, const HVString& Text, double X, double Y,
                                                  double Margin)
{
    return Canvas.DeviceGetTextOutline(Text, X, Y, Margin);
}

HVRFontMetrics HVPICCanvas::CallDeviceGetFontMetrics(HVPICCanvas& Canvas)
{
    return Canvas.DeviceGetFontMetrics();
}

void HVPICCanvas::CallDeviceDrawBitmap(HVPICCanvas& Canvas, const HVRBitmap& Bitmap, HVPoint2DDouble Position,
                                       HVPoint2DDouble Size)
{
    Canvas.DeviceDrawBitmap(Bitmap, Position, Size);
}

void HVPICCanvas::CallDeviceDrawTransparentBitmap(HVPICCanvas& Canvas, const HVRTransparentBitmap& Bitmap,
                                                  HVPoint2DDouble Position, HVPoint2DDouble Size)
{
    Canvas.DeviceDrawTransparentBitmap(Bitmap, Position, Size);
}

void HVPICCanvas::CallDeviceDrawImage(HVPICCanvas& Canvas, const HVIMG_Image& Image, HVPoint2DDouble Position,
                                      HVPoint2DDouble Size)
{
    Canvas.DeviceDrawImage(Image, Position, Size);
}

HVRBitmap HVPICCanvas::CallDeviceCreateBitmap(HVPICCanvas& Canvas, const HVIMG_Image& Image)
{
    return Canvas.DeviceCreateBitmap(Image);
}

void HVPICCanvas::CallDevicePushClippingPolygon(HVPICCanvas& Canvas, const HVCGPolygon& Polygon)
{
    // The polygon must already be in device coordinates, unlike that of PushClippingPolygon, which
    // maps it first.
    Canvas.DevicePushClippingPolygon(Polygon);
}

// ---- The null device -------------------------------------------------------------------------------------------

bool HVPICCanvas::QueryCapability(int Capability) const
{
    // A canvas that overrides nothing here reports neither bitmap drawing nor a raster display.
    return Capability == capMoreThan256Colors;
}

int HVPICCanvas::QueryOptionFlags() const
{
    // With no flags set, the visible area is taken from the device's clipping area.
    return 0;
}

int HVPICCanvas::QueryDeviceTag() const
{
    return 0;
}

void HVPICCanvas::DeviceSetLineColor(HVRColor)
{
}

void HVPICCanvas::DeviceSetTextColor(HVRColor)
{
}

void HVPICCanvas::DeviceSetBackgroundColor(HVRColor)
{
}

HVRColor HVPICCanvas::DeviceGetNearestColor(HVRColor Color)
{
    // The null device has no limited set of colours to choose from, so each colour is its own
    // nearest one.
    return Color;
}

void HVPICCanvas::DeviceSetFont(const HVRAbstractFont&)
{
}

void HVPICCanvas::DeviceSetHorizontalAlignment(int32_t)
{
}

void HVPICCanvas::DeviceSetVerticalAlignment(int32_t)
{
}

void HVPICCanvas::DeviceSetLineAlignment(int32_t)
{
}

void HVPICCanvas::DeviceSetBackgroundMode(int32_t)
{
}

void HVPICCanvas::DeviceSetBrush(const HVRBrush&)
{
}

void HVPICCanvas::DeviceSetLineWidth(double)
{
}

void HVPICCanvas::DeviceSetLineCapStyle(int32_t)
{
}

void HVPICCanvas::DeviceSetObjectName(const HVString&)
{
}

void HVPICCanvas::DeviceSetObjectCategory(const HVString&)
{
}

void HVPICCanvas::DeviceSetAttributeRecord(const HVADTRecord&)
{
}

void HVPICCanvas::DeviceDrawPoint(double, double)
{
}

void HVPICCanvas::DeviceDrawPolyline(HVCGLine)
{
}

void HVPICCanvas::DeviceFillPolygon(HVCGPolygon, bool)
{
}

void HVPICCanvas::DeviceDrawText(const HVString&, double, double)
{
}

HVPoint2DDouble HVPICCanvas::DeviceGetTextExtent(const HVString&)
{
    // A small extent that is not zero, the same for every text, including an empty one.
    return HVPoint2DDouble(1.0, 1.0);
}

double HVPICCanvas::DeviceEstimateTextWidth(const HVString& Text)
{
    // Goes through the virtual extent, so a device that overrides only DeviceGetTextExtent gets a
    // matching estimate.
    return DeviceGetTextExtent(Text).X;
}

// The block of the text extent hanging down from (X, Y), grown by Margin.
HVCGPolygon HVPICCanvas::DeviceGetTextOutline(const HVString& Text, double X, double Y, double Margin)
{
    const HVPoint2DDouble Extent = DeviceGetTextExtent(Text);
    // The margin is added on both sides, hence twice in the extent. With the 1 by 1 extent of the
    // null device, a margin of 0.5 at (10, 20) gives a block from (9.5, 19.5) measuring 2 by 2.
    // The alignments of the graphics state play no part here.
    return HVCGPolygon(HVRectangleDouble(X - Margin, Y - Margin, Extent.X + 2 * Margin, Extent.Y + 2 * Margin));
}

HVRFontMetrics HVPICCanvas::DeviceGetFontMetrics()
{
    // The figures are made up but agree with each other: the ascent of 1 and descent of 1 add up
    // to the height of 2, and the external leading of 1 brings the line spacing to 3.
    HVRFontMetrics Metrics;
    Metrics.LineSpacing = 3.0;
    Metrics.InternalLeading = 0.0;
    Metrics.ExternalLeading = 1.0;
    Metrics.Height = 2.0;
    Metrics.AscentMinusInternalLeading = 1.0;
    Metrics.Ascent = 1.0;
    Metrics.Descent = 1.0;
    Metrics.AverageCharacterWidth = 1.0;
    Metrics.MaximumCharacterWidth = 1.0;
    Metrics.SpaceWidth = 1.0;
    return Metrics;
}

void HVPICCanvas::DeviceDrawBitmap(const HVRBitmap&, HVPoint2DDouble, HVPoint2DDouble)
{
}

void HVPICCanvas::DeviceDrawTransparentBitmap(const HVRTransparentBitmap&, HVPoint2DDouble, HVPoint2DDouble)
{
}

void HVPICCanvas::DeviceDrawImage(const HVIMG_Image&, HVPoint2DDouble, HVPoint2DDouble)
{
}

HVRBitmap HVPICCanvas::DeviceCreateBitmap(const HVIMG_Image&)
{
    // The image is ignored and a default-constructed bitmap returned; a device that draws through
    // bitmaps has to override this.
    return HVRBitmap();
}

// The null device keeps no record of clipping or layers, so a concrete canvas that overrides one
// half of a pair has to supply the other half too.
void HVPICCanvas::DevicePushClippingPolygon(HVCGPolygon)
{
}

void HVPICCanvas::DevicePopClippingPolygon()
{
}

void HVPICCanvas::DeviceBeginTransparentLayer(double)
{
}

void HVPICCanvas::DeviceEndTransparentLayer()
{
}
