/*
 * Draws named marker symbols on a canvas at a point in device units and keeps the registry through
 * which they are found again by name. A symbol is a handle that counts references on a shared
 * body, and the body knows how to draw itself. Drawing runs in three steps, BeginDraw, DrawAt and
 * EndDraw, which pass the rotation and the saved alignments through one shared record, so the
 * drawing of two symbols must not overlap. Line symbols are stored in image pixels and turned and
 * scaled only when drawn. New ones are built step by step between Begin and End, one at a time.
 */
#include "lib/graphics/HVPIC_Symbol.h"

#include "lib/graphics/HVIMG_BMP.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_Numeric.h"

#include <cmath>

namespace
{

// What BeginDraw prepared for the one symbol being drawn: the rotation and, for bitmap symbols, the canvas's
// alignments. Symbols are drawn one at a time, so one record serves them all.
struct SymbolDrawingState
{
    double Sin = 0;
    double Cos = 1;
    int32_t SavedHorizontalAlignment = 0;
    int32_t SavedVerticalAlignment = 0;
};
SymbolDrawingState DrawingState;

// For an Angle of 90 the sine is -1 and the cosine 0, so DrawPath takes the upward point (0, 1) to
// (1, 0), on the right.
void PrepareRotation(double Angle)
{
    if (Angle == 0)
    {
        DrawingState.Sin = 0;
        DrawingState.Cos = 1;
        return;
    }
    // Clockwise on the page: a turn by -Angle with symbol Y up.
    SinCos((360 - Angle) * HVDegreesToRadians, DrawingState.Sin, DrawingState.Cos);
}

// The registry of named symbols: made on first use, destroyed at program exit.
HVMap<HVString, HVPICSymbol>& GetSymbolRegistry()
{
    static HVMap<HVString, HVPICSymbol> Registry(37);
    return Registry;
}

// The vector symbol being built.
HVPICLineSymbolReference* HVPIC_CreateVectorSymbol_WorkRef = nullptr;

// Initializing this constant registers the item's Create function under its ClassId at program
// start; the value itself carries no information.
const bool SymbolItemRegistered = []
{
    HVRegisterRegistryItemType(HVRegHVPICSymbol::ClassId, &HVRegHVPICSymbol::Create);
    return true;
}();

// Registered here, beside the drawing code that every canvas links, so that the built-in symbols are never left out
// of a program.
const int SymbolStageCallbackIndex = HVRegisterInitializationCallback(HVPIC_OnSymbolInitializationStage);

} // namespace

// ---- The default symbol ----------------------------------------------------------------------------------------

HVPICSymbolReference::HVPICSymbolReference(const HVString& aName) : Name(aName)
{
}

// Release deletes a body only once its count is zero; deleting one directly while handles still
// point at it trips this.
HVPICSymbolReference::~HVPICSymbolReference()
{
    HVAssert(ReferenceCount == 0);
}

void HVPICSymbolReference::BeginLineDraw(HVPICCanvas& Canvas, double Angle, double LineWidth)
{
    PrepareRotation(Angle);
    Canvas.SetLineWidth(LineWidth);
}

void HVPICSymbolReference::BeginDraw(HVPICCanvas& Canvas, double Angle)
{
    BeginLineDraw(Canvas, Angle, 0.1);
}

// Goes straight to the device polyline call, past the user transformation, so X and Y must already
// be device units.
void HVPICSymbolReference::DrawPath(HVPICCanvas& Canvas, const HVCGLine& Path, double X, double Y)
{
    const HVPoint2DDouble Pixel = Canvas.GetDeviceUnitsPerImagePixel();
    const double S = DrawingState.Sin, C = DrawingState.Cos;
    HVCGLine Device(Path.GetSize() + 1);
    HVCGLineIterator Iter(Path);
    while (Iter.IsAnotherSegment())
    {
        Device.BeginSegment(Iter.GetNumPointsInCurrentSegment());
        for (; Iter.IsAnotherPoint(); Iter.NextPoint())
        {
            const double U = Iter.GetX(), V = Iter.GetY();
            // Turned in image pixels first, scaled second. With X 100, Y 50, an angle of 90 and 2
            // device units per pixel, (4, 0) lands on (100, 42).
            Device.AddPoint(X + (U * C - V * S) * Pixel.X, Y + (U * S + V * C) * Pixel.Y);
        }
        Device.EndSegment();
        Iter.NextSegment();
    }
    HVPICCanvas::CallDeviceDrawPolyline(Canvas, Device);
}

// A square with both diagonals, drawn as one segment without lifting the pen; the left edge is
// passed twice to get from one diagonal to the other.
void HVPICSymbolReference::DrawAt(HVPICCanvas& Canvas, double X, double Y)
{
    HVCGLine Path(9);
    Path.BeginSegment(8);
    for (const HVPoint2DDouble& P : {HVPoint2DDouble(4, 4), HVPoint2DDouble(4, -4), HVPoint2DDouble(-4, -4),
                                     HVPoint2DDouble(-4, 4), HVPoint2DDouble(4, 4), HVPoint2DDouble(-4, -4),
                                     HVPoint2DDouble(-4, 4), HVPoint2DDouble(4, -4)})
        Path.AddPoint(P);
    Path.EndSegment();
    DrawPath(Canvas, Path, X, Y);
}

void HVPICSymbolReference::EndDraw(HVPICCanvas&)
{
}

HVRectangleDouble HVPICSymbolReference::GetExtent() const
{
    return HVRectangleDouble(-4, -4, 8, 8);
}

// ---- Crosses ---------------------------------------------------------------------------------------------------

HVPICCrossSymbolReference::HVPICCrossSymbolReference(const HVString& aName, int32_t aSize, bool aDiagonal)
    : HVPICSymbolReference(aName), Size(aSize), Diagonal(aDiagonal)
{
}

void HVPICCrossSymbolReference::DrawAt(HVPICCanvas& Canvas, double X, double Y)
{
    const double D = Size;
    HVCGLine Path(8);
    // Each stroke runs through the centre and back to where it began, so a device that leaves out
    // the last pixel of a line, as GDI does with thin pens, still shows both ends.
    auto AddStroke = [&Path](double U, double V)
    {
        Path.BeginSegment(3);
        Path.AddPoint(U, V);
        Path.AddPoint(-U, -V);
        Path.AddPoint(U, V);
        Path.EndSegment();
    };
    if (Diagonal)
    {
        AddStroke(D, D);
        AddStroke(D, -D);
    }
    else
    {
        AddStroke(0, D);
        AddStroke(D, 0);
    }
    DrawPath(Canvas, Path, X, Y);
}

HVRectangleDouble HVPICCrossSymbolReference::GetExtent() const
{
    return HVRectangleDouble(-Size, -Size, 2.0 * Size, 2.0 * Size);
}

// ---- Vector symbols --------------------------------------------------------------------------------------------

HVPICLineSymbolReference::HVPICLineSymbolReference(const HVString& aName) : HVPICSymbolReference(aName)
{
}

void HVPICLineSymbolReference::BeginDraw(HVPICCanvas& Canvas, double Angle)
{
    BeginLineDraw(Canvas, Angle, LineWidth);
}

void HVPICLineSymbolReference::DrawAt(HVPICCanvas& Canvas, double X, double Y)
{
    DrawPath(Canvas, Path, X, Y);
}

HVRectangleDouble HVPICLineSymbolReference::GetExtent() const
{
    return Path.GetBounds();
}

void HVPICLineSymbolReference::MoveTo(double X, double Y)
{
    if (SegmentOpen)
        Path.EndSegment();
    Path.BeginSegment();
    Path.AddPoint(X, Y);
    SegmentStart = CurrentPoint = HVPoint2DDouble(X, Y);
    SegmentOpen = true;
}

void HVPICLineSymbolReference::LineTo(double X, double Y)
{
    if (not SegmentOpen)
    {
        MoveTo(X, Y);
        return;
    }
    Path.AddPoint(X, Y);
    CurrentPoint = HVPoint2DDouble(X, Y);
}

// Adds the last point and, unless that closes the figure, goes back to the point before it.
// MoveTo(2, 2) and FinishSegment(-2, -2) give (2, 2), (-2, -2), (2, 2); a square that ends on its
// first corner gets nothing extra.
void HVPICLineSymbolReference::FinishSegment(double X, double Y)
{
    if (not SegmentOpen)
        MoveTo(CurrentPoint.X, CurrentPoint.Y);
    Path.AddPoint(X, Y);
    if (HVPoint2DDouble(X, Y) != SegmentStart)
        Path.AddPoint(CurrentPoint);
    Path.EndSegment();
    SegmentOpen = false;
}

void HVPICLineSymbolReference::EndOpenSegment()
{
    if (not SegmentOpen)
        return;
    Path.EndSegment();
    SegmentOpen = false;
}

// ---- Transparent bitmaps ---------------------------------------------------------------------------------------

HVPICTransparentBitmapSymbolReference::HVPICTransparentBitmapSymbolReference(const HVString& aName,
                                                                             const HVIMG_Image& anImage,
                                                                             HVRColor aTransparentColor)
    : HVPICSymbolReference(aName), Image(anImage), TransparentColor(aTransparentColor)
{
}

// The angle is ignored: bitmaps are drawn upright. Both alignments are set to 0 because DrawAt
// works out a corner itself, and EndDraw must follow to put the caller's values back.
void HVPICTransparentBitmapSymbolReference::BeginDraw(HVPICCanvas& Canvas, double)
{
    DrawingState.SavedHorizontalAlignment = Canvas.GetHorizontalAlignment();
    DrawingState.SavedVerticalAlignment = Canvas.GetVerticalAlignment();
    Canvas.SetHorizontalAlignment(0);
    Canvas.SetVerticalAlignment(0);
}

void HVPICTransparentBitmapSymbolReference::DrawAt(HVPICCanvas& Canvas, double X, double Y)
{
    // BeginDraw of this class prepares no rotation, so the fallback runs the base one, by
    // qualified name, with angle 0. That changes only the sine, cosine and line width, leaving the
    // saved alignments for EndDraw.
    if (Canvas.GetDeviceKind() != HVPICCanvas::dkScreen)
    {
        // Device bitmaps are made for screens only: other devices show the default symbol.
        HVPICSymbolReference::BeginDraw(Canvas, 0);
        HVPICSymbolReference::DrawAt(Canvas, X, Y);
        return;
    }
    // Made once, on the first screen canvas, and reused by the handles that share this body.
    if (not DeviceBitmapMade)
    {
        DeviceBitmap = HVRTransparentBitmap(HVPICCanvas::CallDeviceCreateBitmap(Canvas, Image), TransparentColor);
        DeviceBitmapMade = true;
    }
    const HVPoint2DDouble Pixel = Canvas.GetDeviceUnitsPerImagePixel();
    const double W = Image.GetWidth(), H = Image.GetHeight();
    // The corner is the upper left one whichever way the device's Y runs. For 32 by 32 pixels it
    // is (X - 16, Y + 16) at factors of 1 and (X - 16, Y - 16) when the Y factor is -1; the size
    // is made positive either way.
    HVPICCanvas::CallDeviceDrawTransparentBitmap(
        Canvas, DeviceBitmap, HVPoint2DDouble(X - Round(W * Pixel.X / 2), Y + Round(H * Pixel.Y / 2)),
        HVPoint2DDouble(std::fabs(W * Pixel.X), std::fabs(H * Pixel.Y)));
}

void HVPICTransparentBitmapSymbolReference::EndDraw(HVPICCanvas& Canvas)
{
    Canvas.SetHorizontalAlignment(DrawingState.SavedHorizontalAlignment);
    Canvas.SetVerticalAlignment(DrawingState.SavedVerticalAlignment);
}

HVRectangleDouble HVPICTransparentBitmapSymbolReference::GetExtent() const
{
    const double W = Image.GetWidth(), H = Image.GetHeight();
    return HVRectangleDouble(-Round(W / 2), -Round(H / 2), W, H);
}

// ---- Handles ---------------------------------------------------------------------------------------------------

HVPICSymbol::HVPICSymbol() : HVPICSymbol(new HVPICSymbolReference("Default Symbol"))
{
}

// Takes over a body made with new, which must not be null; the last handle deletes it.
HVPICSymbol::HVPICSymbol(HVPICSymbolReference* aBody) : Ref(aBody)
{
    ++Ref->ReferenceCount;
}

HVPICSymbol::HVPICSymbol(const HVPICSymbol& Other) : Ref(Other.Ref)
{
    ++Ref->ReferenceCount;
}

HVPICSymbol& HVPICSymbol::operator=(const HVPICSymbol& Other)
{
    ++Other.Ref->ReferenceCount;   // first, so that assigning a symbol to itself keeps the body
    Release();
    Ref = Other.Ref;
    return *this;
}

HVPICSymbol::~HVPICSymbol()
{
    Release();
}

// Ref may dangle afterwards, so a caller must overwrite it at once or be the destructor.
void HVPICSymbol::Release()
{
    HVAssert(Ref->ReferenceCount > 0);
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}

void HVPICSymbol::Draw(HVPICCanvas& Canvas, double X, double Y, double Angle) const
{
    Ref->BeginDraw(Canvas, Angle);
    Ref->DrawAt(Canvas, X, Y);
    Ref->EndDraw(Canvas);
}

void HVPICSymbol::Register(const HVPICSymbol& Symbol)
{
    GetSymbolRegistry().Insert(Symbol.GetName(), Symbol);
}

// Gives a reference into the registry rather than a copy, so assigning to it changes the
// registered symbol.
HVPICSymbol& HVPICSymbol::Lookup(const HVString& Name)
{
    return GetSymbolRegistry()[Name];
}

// ---- Building symbols ------------------------------------------------------------------------------------------

void HVPIC_CreateVectorSymbol_Begin(const HVString& Name)
{
    HVAssert(HVPIC_CreateVectorSymbol_WorkRef == nullptr);
    // A second Begin before End is dropped, and the steps that follow go to the symbol already
    // being built.
    if (HVPIC_CreateVectorSymbol_WorkRef != nullptr)
        return;
    HVPIC_CreateVectorSymbol_WorkRef = new HVPICLineSymbolReference(Name);
}

void HVPIC_CreateVectorSymbol_MoveTo(double X, double Y)
{
    HVAssert(HVPIC_CreateVectorSymbol_WorkRef);
    if (HVPIC_CreateVectorSymbol_WorkRef)
        HVPIC_CreateVectorSymbol_WorkRef->MoveTo(X, Y);
}

void HVPIC_CreateVectorSymbol_LineTo(double X, double Y)
{
    HVAssert(HVPIC_CreateVectorSymbol_WorkRef);
    if (HVPIC_CreateVectorSymbol_WorkRef)
        HVPIC_CreateVectorSymbol_WorkRef->LineTo(X, Y);
}

void HVPIC_CreateVectorSymbol_FinishSegment(double X, double Y)
{
    HVAssert(HVPIC_CreateVectorSymbol_WorkRef);
    if (HVPIC_CreateVectorSymbol_WorkRef)
        HVPIC_CreateVectorSymbol_WorkRef->FinishSegment(X, Y);
}

// Returns a plain default symbol, registered nowhere, when nothing was begun.
HVPICSymbol HVPIC_CreateVectorSymbol_End(bool Register)
{
    HVAssert(HVPIC_CreateVectorSymbol_WorkRef);
    if (HVPIC_CreateVectorSymbol_WorkRef == nullptr)
        return HVPICSymbol();
    HVPIC_CreateVectorSymbol_WorkRef->EndOpenSegment();
    const HVPICSymbol Symbol(HVPIC_CreateVectorSymbol_WorkRef);
    HVPIC_CreateVectorSymbol_WorkRef = nullptr;
    if (Register)
        HVPICSymbol::Register(Symbol);
    return Symbol;
}

HVPICSymbol HVPICCreateTransparentBitmapSymbol(const HVString& Name, const HVIMG_Image& Image, bool Register,
                                              HVRColor TransparentColor)
{
    const HVPICSymbol Symbol(new HVPICTransparentBitmapSymbolReference(Name, Image, TransparentColor));
    if (Register)
        HVPICSymbol::Register(Symbol);
    return Symbol;
}

HVPICSymbol HVPICCreateTransparentBitmapSymbolFromResource(const HVString& Name, const HVString& ResourceName,
                                                          bool Register, HVRColor TransparentColor)
{
    return HVPICCreateTransparentBitmapSymbol(Name, HVIMG_LoadBMPImageFromResource(ResourceName), Register,
                                              TransparentColor);
}

// ---- Registry item ---------------------------------------------------------------------------------------------

HVRegHVPICSymbol::~HVRegHVPICSymbol() = default;

// Only the name is stored, not the drawing, so reading it back relies on the registry holding a
// symbol of that name.
void HVRegHVPICSymbol::WriteBinary(HVBinaryStreamFormatter& Formatter) const
{
    Formatter << ClassId << Value.GetName();
}

// The ClassId has to be consumed before this is called, since reading starts at the name.
void HVRegHVPICSymbol::ReadBinary(HVBinaryStreamParser& Parser)
{
    HVString Name;
    Parser >> Name;
    Value = HVPICSymbol::Lookup(Name);
}

// Two drawings under the same name give the same checksum.
void HVRegHVPICSymbol::AddToCRC(HVCRCHasher& Hasher) const
{
    Hasher.Add(ClassId);
    Hasher.Add(Value.GetName());
}
