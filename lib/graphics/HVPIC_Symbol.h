// HVPICSymbol: a small marker drawn centred on a point of a picture canvas: a square with diagonals, a cross, a
// vector pictogram (a star, a house, an airplane) or a small bitmap. Symbols are sized in image pixels of the
// device (the canvas's device units per image pixel), so that on a screen one symbol unit is one pixel, and they
// turn clockwise on the page by their angle, like a compass heading. Symbol points have Y up.
//
// A counted handle on a body; copies share it. Named symbols are kept in a registry of the program (the built-in
// ones are entered at initialization stage 0), and a symbol is stored in the configuration registry by its name.
#pragma once

#include "lib/graphics/HVCG_Line.h"
#include "lib/graphics/HVIMG_Image.h"

#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_TransparentBitmap.h"

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_String.h"

#include <cstdint>

class HVPICCanvas;

// The body of the default symbol, a square of half-size 4 with both diagonals, and the base of the other kinds.
class HVPICSymbolReference
{
public:
    explicit HVPICSymbolReference(const HVString& aName);
    HVPICSymbolReference(const HVPICSymbolReference&) = delete;
    HVPICSymbolReference& operator=(const HVPICSymbolReference&) = delete;
    virtual ~HVPICSymbolReference();

    // Prepares the canvas (the line width stays changed in its current graphics state) and the rotation.
    virtual void BeginDraw(HVPICCanvas& Canvas, double Angle);
    // Draws the symbol centred on the device point (X, Y).
    virtual void DrawAt(HVPICCanvas& Canvas, double X, double Y);
    // Undoes what BeginDraw changed, other than the line width.
    virtual void EndDraw(HVPICCanvas& Canvas);
    // The bounding rectangle in image pixels around the centre.
    virtual HVRectangleDouble GetExtent() const;

    int32_t ReferenceCount = 0;
    HVString Name;

protected:
    // Draws symbol points (image pixels, Y up) through the canvas's device, rotated as BeginDraw prepared, centred
    // on (X, Y), with the current line colour and width.
    static void DrawPath(HVPICCanvas& Canvas, const HVCGLine& Path, double X, double Y);
    // BeginDraw's rotation and line width for the line symbols.
    static void BeginLineDraw(HVPICCanvas& Canvas, double Angle, double LineWidth);
};

class HVPICCrossSymbolReference : public HVPICSymbolReference
{
public:
    // Arms of Size image pixels each way, straight or on the diagonals.
    HVPICCrossSymbolReference(const HVString& aName, int32_t aSize, bool aDiagonal);

    void DrawAt(HVPICCanvas& Canvas, double X, double Y) override;
    HVRectangleDouble GetExtent() const override;

    int32_t Size;
    bool Diagonal;
};

// A vector symbol: a path of segments in image pixels, built with MoveTo, LineTo and FinishSegment.
class HVPICLineSymbolReference : public HVPICSymbolReference
{
public:
    explicit HVPICLineSymbolReference(const HVString& aName);

    void BeginDraw(HVPICCanvas& Canvas, double Angle) override;
    void DrawAt(HVPICCanvas& Canvas, double X, double Y) override;
    HVRectangleDouble GetExtent() const override;

    // Begins a segment at the point, which becomes its start and the current point.
    void MoveTo(double X, double Y);
    // Appends the point, which becomes the current point.
    void LineTo(double X, double Y);
    // Appends the point and ends the segment. When the point is not the segment's start, the current point is
    // appended once more, so that a single stroke is drawn out and back; a segment that ends on its start is a
    // closed outline.
    void FinishSegment(double X, double Y);
    // Ends a segment that MoveTo or LineTo left open, as it stands.
    void EndOpenSegment();

    HVCGLine Path;
    double LineWidth = 0.1;   // millimetres

private:
    HVPoint2DDouble SegmentStart;
    HVPoint2DDouble CurrentPoint;
    bool SegmentOpen = false;
};

// A small image with one see-through colour, centred on the point at one image pixel per device image pixel. It is
// drawn only on screens; other devices get the default symbol. The angle is ignored.
class HVPICTransparentBitmapSymbolReference : public HVPICSymbolReference
{
public:
    HVPICTransparentBitmapSymbolReference(const HVString& aName, const HVIMG_Image& anImage,
                                          HVRColor aTransparentColor);

    void BeginDraw(HVPICCanvas& Canvas, double Angle) override;
    void DrawAt(HVPICCanvas& Canvas, double X, double Y) override;
    void EndDraw(HVPICCanvas& Canvas) override;
    HVRectangleDouble GetExtent() const override;

    HVIMG_Image Image;
    HVRColor TransparentColor;
    // The device bitmap is made on the first screen the symbol is drawn on and kept for every later canvas.
    bool DeviceBitmapMade = false;
    HVRTransparentBitmap DeviceBitmap;
};

class HVPICSymbol
{
public:
    // A new default symbol named "Default Symbol".
    HVPICSymbol();
    // Adopts a new body.
    explicit HVPICSymbol(HVPICSymbolReference* aBody);
    HVPICSymbol(const HVPICSymbol& Other);
    HVPICSymbol& operator=(const HVPICSymbol& Other);
    ~HVPICSymbol();

    // Handles on the same body.
    bool operator==(const HVPICSymbol& Other) const { return Ref == Other.Ref; }
    bool operator!=(const HVPICSymbol& Other) const { return Ref != Other.Ref; }

    HVString GetName() const { return Ref->Name; }
    HVRectangleDouble GetExtent() const { return Ref->GetExtent(); }
    const HVPICSymbolReference* GetReference() const { return Ref; }

    // Draws the symbol centred on the device point (X, Y), turned clockwise by Angle degrees. Canvases draw
    // symbols through HVPICCanvas::DrawSymbol, which culls them and offers them to the hooks first.
    void Draw(HVPICCanvas& Canvas, double X, double Y, double Angle) const;

    // Enters the symbol in the registry under its name, which must be new there.
    static void Register(const HVPICSymbol& Symbol);
    // The registered symbol of that name; a name not registered yet is entered with a new default symbol.
    static HVPICSymbol& Lookup(const HVString& Name);

private:
    void Release();

    HVPICSymbolReference* Ref;
};

// Building a vector symbol: Begin, the path operations, End. One symbol is under construction at a time.
void HVPIC_CreateVectorSymbol_Begin(const HVString& Name);
void HVPIC_CreateVectorSymbol_MoveTo(double X, double Y);
void HVPIC_CreateVectorSymbol_LineTo(double X, double Y);
void HVPIC_CreateVectorSymbol_FinishSegment(double X, double Y);
// The finished symbol, registered when Register is true.
HVPICSymbol HVPIC_CreateVectorSymbol_End(bool Register);

HVPICSymbol HVPICCreateTransparentBitmapSymbol(const HVString& Name, const HVIMG_Image& Image, bool Register,
                                              HVRColor TransparentColor);
// The image from the executable's BMP resource of that name.
HVPICSymbol HVPICCreateTransparentBitmapSymbolFromResource(const HVString& Name, const HVString& ResourceName,
                                                          bool Register, HVRColor TransparentColor);

// The initialization-stage callback, registered at static initialisation: stage 0 builds and registers the
// built-in symbols.
void HVPIC_OnSymbolInitializationStage(unsigned Stage);

// The registry item of a symbol, class id 25, stored by name; a new item holds the default symbol.
class HVRegHVPICSymbol final : public HVRegistryData
{
public:
    static constexpr long ClassId = 25;

    HVRegHVPICSymbol() = default;
    explicit HVRegHVPICSymbol(const HVPICSymbol& aValue) : Value(aValue) {}
    ~HVRegHVPICSymbol() override;

    const HVPICSymbol& GetValue() const { return Value; }
    void SetValue(const HVPICSymbol& aValue) { Value = aValue; }

    // The class id, then the name.
    void WriteBinary(HVBinaryStreamFormatter& Formatter) const override;
    // The name, looked up in the symbol registry (an unknown name enters a default symbol under it).
    void ReadBinary(HVBinaryStreamParser& Parser) override;
    void AddToCRC(HVCRCHasher& Hasher) const override;

    static HVRegistryItem* Create() { return new HVRegHVPICSymbol; }

private:
    HVPICSymbol Value;
};
