/*
 * Implements the inline items of a paragraph: how wide and high each is, and what it leaves on a
 * page or in an HTML export. Layout first asks for width and height ranges, then hands each item a
 * rectangle, and the item adds render objects to the area it is given. The HTML export takes a
 * separate path that writes markup or images straight to the export context. Fields must receive
 * their text before they are measured, while page references are laid out with a reserved text and
 * registered with the distribution context, to be filled in later.
 */
#include "lib/documents/HVFO_FlowObject.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Numeric.h"
#include "lib/documents/HVFO_Block.h"
#include "lib/documents/HVFO_ContentArea.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_ErrorDocument.h"
#include "lib/documents/HVFO_ExportDocumentToHTML_ExportContext.h"
#include "lib/documents/HVFO_ImageCanvas.h"
#include "lib/documents/HVFO_RenderObject_Error.h"
#include "lib/documents/HVFO_RenderObject_Img.h"
#include "lib/documents/HVFO_RenderObject_Picture.h"
#include "lib/documents/HVFO_RenderObject_Text.h"
#include "lib/documents/HVFO_RenderObject_Text_PageRefFixup.h"
#include "lib/documents/HVFO_TextFixup.h"
#include "lib/graphics/HVPIC_Canvas.h"
#include "lib/xml/HVXML_EscapeText.h"

#include <algorithm>
#include <cmath>

// ---- Base -------------------------------------------------------------------------------------------------------

HVFO_FlowObject::HVFO_FlowObject(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions)
    : BreakAfter(anOptions.GetStyle().WordBreakAfter), Context(aContext), Options(anOptions)
{
    // BreakAfter is declared before Options and so initialised first, which is why it is read from
    // the parameter and not from the member. The style's value is a plain number here; one outside
    // the three codes falls back to AsNeeded, which leaves the line free to break.
    if (BreakAfter < BreakAfter_AsNeeded or BreakAfter > BreakAfter_Always)
    {
        HVAssertText(false, "false");
        BreakAfter = BreakAfter_AsNeeded;
    }
}

HVFO_FlowObject::~HVFO_FlowObject() = default;

// The base sizes are fixed and ignore their arguments; they only serve a kind that does not
// override them.
HVFO_Range HVFO_FlowObject::GetWidthRange(double)
{
    return HVFO_Range(10, 10);
}

HVFO_Range HVFO_FlowObject::GetHeightRange(double, double)
{
    return HVFO_Range(7, 7);
}

// Among the kinds here only the fixed space inherits the two base fractions, and with its height
// of 0 they come to nothing.
double HVFO_FlowObject::GetAscentFraction()
{
    return 0.5;
}

double HVFO_FlowObject::GetDescentFraction()
{
    return 0.3;
}

void HVFO_FlowObject::CreateRenderObjects(HVFO_ContentArea&, const HVRectangleDouble&)
{
}

void HVFO_FlowObject::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext&)
{
}

// Adds the object's own options only; a kind that contains further content has to add those of its
// content as well, as the inline table does.
void HVFO_FlowObject::CollectFormattingOptions(HVFO_FormattingOptionsCollector& Collector)
{
    Collector.Add(Options);
}

// Most objects have no fields. The field itself and the inline table, which may contain fields,
// override this.
void HVFO_FlowObject::ResolveFixupText(const HVFO_TextFixupDictionary&)
{
}

// With space widths of 1.2 and 0.9 the gap is 0.9, whichever of the two comes first. Next is the
// neighbour in the paragraph's chain, even if a line break falls between the two; the last object
// of the chain has none and uses its own space.
double HVFO_FlowObject::GetTrailingEscapement() const
{
    if (SpaceAfter == SpaceAfter_None)
        return 0;
    const double Own = GetStyle().FontMetrics.SpaceWidth;
    return Next ? std::min(Own, Next->GetStyle().FontMetrics.SpaceWidth) : Own;
}

double HVFO_FlowObject::GetExternalLeading() const
{
    return GetStyle().FontMetrics.ExternalLeading;
}

// ---- Text -------------------------------------------------------------------------------------------------------

HVFO_FlowObject_Text::HVFO_FlowObject_Text(HVFO_DistributionContext* aContext,
                                           const HVFO_FormattingOptions& anOptions, const HVString& aText)
    : HVFO_FlowObject(aContext, anOptions), Text(aText)
{
}

// The stored width belongs to the old text, so it is set back to negative and the next
// GetWidthRange measures again. Without that, a field would keep the width of its former value.
void HVFO_FlowObject_Text::SetText(const HVString& aText)
{
    Text = aText;
    MeasuredWidth = -1;
}

HVFO_Range HVFO_FlowObject_Text::GetWidthRange(double)
{
    // Lines measure every word several times; the canvas would give the same width each time.
    if (MeasuredWidth < 0)
        MeasuredWidth = Context->MeasureText(GetStyle(), Text);
    return HVFO_Range(MeasuredWidth, MeasuredWidth);
}

// The height comes from the font alone, so a field with empty text still takes the full height of
// its font.
HVFO_Range HVFO_FlowObject_Text::GetHeightRange(double, double)
{
    const double H = GetStyle().FontMetrics.Height;
    return HVFO_Range(H, H);
}

// Internal leading is left out of the ascent. With a height of 5, an ascent of 4, an internal
// leading of 0.5 and a descent of 1, the fractions are 0.7 and 0.2. A font height of 0 gives 0
// rather than a division by zero.
double HVFO_FlowObject_Text::GetAscentFraction()
{
    const HVRFontMetrics& Metrics = GetStyle().FontMetrics;
    return Metrics.Height > 0 ? (Metrics.Ascent - Metrics.InternalLeading) / Metrics.Height : 0;
}

double HVFO_FlowObject_Text::GetDescentFraction()
{
    const HVRFontMetrics& Metrics = GetStyle().FontMetrics;
    return Metrics.Height > 0 ? Metrics.Descent / Metrics.Height : 0;
}

// The object goes on layer 0, as MakesOnlyRenderObjects promises the line.
void HVFO_FlowObject_Text::CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect)
{
    Area.AddRenderObject(std::make_unique<HVFO_RenderObject_Text>(GetOptions(), Rect, Text), 0);
}

// The whole word is answered from the stored width; a true piece is measured on the canvas at each
// call. For a piece, From must lie between 0 and To, and To within the text, since the characters
// are taken from the buffer without a check.
double HVFO_FlowObject_Text::MeasurePiece(int From, int To)
{
    if (To == ToEnd)
        To = Text.GetLength();
    if (From <= 0 and To >= Text.GetLength())
        return GetWidthRange(-1).Min;
    return Context->MeasureText(GetStyle(), HVString(Text.GetChars() + From, To - From));
}

// A binary search over the end of the piece. For eight characters of width 2 each and a Width of
// 7, it tries the ends 5 (10, too wide), 3 (6, fits) and 4 (8, too wide) and returns 3. The first
// character is accepted without being measured, so a caller that breaks a word piece by piece
// advances even when the width is too small for one character.
int HVFO_FlowObject_Text::FitPiece(int From, int To, double Width)
{
    if (To == ToEnd)
        To = Text.GetLength();
    // Widths grow with the characters taken: the longest piece that fits lies between one character and all.
    int Fits = From + 1;
    // One past To, so that To itself can still be tried and the whole rest of the word can fit.
    int TooLong = To + 1;
    while (TooLong - Fits > 1)
    {
        // Fits stays an accepted end and TooLong a rejected or impossible one. Middle lies
        // strictly between them, so the gap shrinks with each turn and the loop ends.
        const int Middle = Fits + (TooLong - Fits) / 2;
        if (MeasurePiece(From, Middle) <= Width)
            Fits = Middle;
        else
            TooLong = Middle;
    }
    // When From is already at To, Fits starts one past the end; the minimum brings it back to To.
    return std::min(Fits, To);
}

// Only the render object gets the shortened text. The word itself stays whole, so further pieces
// can be cut from it and WriteHTML still writes it undivided.
void HVFO_FlowObject_Text::CreatePieceRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect, int From,
                                                    int To)
{
    if (To == ToEnd)
        To = Text.GetLength();
    Area.AddRenderObject(
        std::make_unique<HVFO_RenderObject_Text>(GetOptions(), Rect, HVString(Text.GetChars() + From, To - From)), 0);
}

void HVFO_FlowObject_Text::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext)
{
    ExportContext.Output << HVXML_EscapeText(Text, HVXML_EscapeElementContent);
}

// ---- Fields -----------------------------------------------------------------------------------------------------

HVFO_FlowObject_FixupText::HVFO_FlowObject_FixupText(HVFO_DistributionContext* aContext,
                                                     const HVFO_FormattingOptions& anOptions,
                                                     const HVString& aFixupName)
    : HVFO_FlowObject_Text(aContext, anOptions, HVString()), FixupName(aFixupName)
{
}

// Can be called again with other values, each call replacing the text and its width. It has to
// come before the lines are measured, because lines built earlier were fitted to the former width.
void HVFO_FlowObject_FixupText::ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary)
{
    SetText(Dictionary.GetFieldText(FixupName));
}

// ---- Page references --------------------------------------------------------------------------------------------

const char* const HVFO_FlowObject_PageRefFixupText::ReservedText = "MMMMM";

// The reserved text is handed to the base as the ordinary text, so the inherited measuring gives
// the reserved width without further code.
HVFO_FlowObject_PageRefFixupText::HVFO_FlowObject_PageRefFixupText(HVFO_DistributionContext* aContext,
                                                                   const HVFO_FormattingOptions& anOptions,
                                                                   const HVString& aTargetPageId)
    : HVFO_FlowObject_Text(aContext, anOptions, ReservedText), TargetPageId(aTargetPageId)
{
}

void HVFO_FlowObject_PageRefFixupText::CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect)
{
    auto Reference = std::make_unique<HVFO_RenderObject_Text_PageRefFixup>(GetOptions(), Rect, ReservedText,
                                                                           TargetPageId);
    // The plain pointer is taken before the move, which leaves Reference null.
    HVFO_RenderObject_Text_PageRefFixup* const Fixup = Reference.get();
    Area.AddRenderObject(std::move(Reference), 0);
    // The area now owns the render object and the context is given only a plain pointer, so the
    // object must still exist when the page number is put in.
    Context->AddPageReferenceFixup(Fixup);
}

void HVFO_FlowObject_PageRefFixupText::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext&)
{
}

// ---- Images, pictures and their stand-ins -----------------------------------------------------------------------

HVFO_FlowObject_Box::HVFO_FlowObject_Box(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions,
                                         const HVFO_BoxSize& aBoxSize)
    : HVFO_FlowObject(aContext, anOptions), BoxSize(aBoxSize)
{
}

// A negative height means it is not settled, and a negative ratio that there are no proportions to
// keep; both give the box's own range. Otherwise the height fixes the width: a ratio of 1.5 and a
// height of 20 give exactly 30.
HVFO_Range HVFO_FlowObject_Box::GetWidthRange(double Height)
{
    if (Height < 0 or BoxSize.AspectRatio < 0)
        return HVFO_Range(BoxSize.MinSize.X, BoxSize.MaxSize.X);
    const double W = Height * BoxSize.AspectRatio;
    return HVFO_Range(W, W);
}

// The inverse of the width calculation: with a ratio of 1.5, widths from 30 to 60 give heights
// from 20 to 40. Without a positive ratio the widths have no influence.
HVFO_Range HVFO_FlowObject_Box::GetHeightRange(double MinWidth, double MaxWidth)
{
    if (BoxSize.AspectRatio > 0)
        return HVFO_Range(MinWidth / BoxSize.AspectRatio, MaxWidth / BoxSize.AspectRatio);
    return HVFO_Range(BoxSize.MinSize.Y, BoxSize.MaxSize.Y);
}

void HVFO_FlowObject_Box::ComputeHTMLSize(HVFO_ExportDocumentToHTML_ExportContext& ExportContext,
                                          HVPoint2DDouble& Millimeters, HVPoint2DInt32& Pixels) const
{
    ExportContext.ComputeImageSize(BoxSize, Millimeters, Pixels);
}

double HVFO_FlowObject_Box::GetAscentFraction()
{
    return 0.667;
}

double HVFO_FlowObject_Box::GetDescentFraction()
{
    return 0;
}

HVFO_FlowObject_Img::HVFO_FlowObject_Img(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions,
                                         const HVAbsoluteURI& aSource, const HVFO_BoxSize& aBoxSize, bool aResample)
    : HVFO_FlowObject_Box(aContext, anOptions, aBoxSize), Source(aSource), Resample(aResample)
{
}

// The device is the canvas of the layout's context, so the answer depends on its resolution as
// well as on the area. Without resampling the image cache is not consulted at all.
HVPoint2DInt32 HVFO_FlowObject_Img::GetPixelSize(double Width, double Height) const
{
    if (not Resample)
        return HVPoint2DInt32(0, 0);
    HVPoint2DInt32 Natural;
    bool Failed = false;
    Context->GetImageCache()->GetImageInfo(Source, Natural, Failed);
    const HVPoint2DDouble UnitsPerMillimeter = Context->GetCanvas().GetDeviceUnitsPerMillimeter();
    double PX = Round(Width * UnitsPerMillimeter.X);
    double PY = Round(Height * UnitsPerMillimeter.Y);
    // An image far wider than high (or the other way round) may take less than a device pixel across: it is
    // shrunk to one pixel there, never drawn at its natural size, which a size of 0 would ask for.
    if (PX > 0 or PY > 0)
    {
        PX = std::max(PX, 1.0);
        PY = std::max(PY, 1.0);
    }
    // How many times larger the image is than needed, in the direction where it exceeds most. At
    // 10 units per millimetre, an area of 50 x 30 needs 500 x 300 pixels: an image of 1000 x 600
    // has a ratio of 2 and is reduced, one of 502 x 301 stays at its natural size. The lower bound
    // of 1 prevents a division by zero for an empty area.
    const double Ratio = std::max(Natural.Y / std::max(PY, 1.0), Natural.X / std::max(PX, 1.0));
    // A zero-size target asks for the natural size; so does one larger than any device draws (32000 units), which
    // must not make the cache allocate an image of that size.
    constexpr double LargestDrawable = 32000;
    if (Ratio > 1.01 and PX > 0 and PY > 0 and PX <= LargestDrawable and PY <= LargestDrawable)
        return HVPoint2DInt32(static_cast<long>(PX), static_cast<long>(PY));
    return HVPoint2DInt32(0, 0);
}

// The render object receives the cache and the source, not the image; the pixel size is settled
// here from the final rectangle.
void HVFO_FlowObject_Img::CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect)
{
    Area.AddRenderObject(std::make_unique<HVFO_RenderObject_Img>(GetOptions(), Rect, Context->GetImageCache(), Source,
                                                                 GetPixelSize(Rect.Extent.X, Rect.Extent.Y)),
                         0);
}

// The picture must not be null, since WriteHTML draws it without a test; HVFO_FlowObject_Error
// stands in where there is no picture.
HVFO_FlowObject_Picture::HVFO_FlowObject_Picture(HVFO_DistributionContext* aContext,
                                                 const HVFO_FormattingOptions& anOptions,
                                                 const HV_CountedPtr<const HVPICPicture>& aPicture,
                                                 const HVFO_BoxSize& aBoxSize)
    : HVFO_FlowObject_Box(aContext, anOptions, aBoxSize), Picture(aPicture)
{
}

void HVFO_FlowObject_Img::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext)
{
    HVPoint2DDouble Millimeters;
    HVPoint2DInt32 Pixels;
    ComputeHTMLSize(ExportContext, Millimeters, Pixels);
    // Two sizes are at work: the millimetres choose the resolution at which the cache delivers the
    // image, and Pixels is the size at which the page shows it.
    ExportContext.WriteImage(Context->GetImageCache()->GetImage(Source, GetPixelSize(Millimeters.X, Millimeters.Y)),
                             Pixels);
}

void HVFO_FlowObject_Picture::CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect)
{
    Area.AddRenderObject(std::make_unique<HVFO_RenderObject_Picture>(GetOptions(), Rect, Picture), 0);
}

void HVFO_FlowObject_Picture::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext)
{
    HVPoint2DDouble Millimeters;
    HVPoint2DInt32 Pixels;
    ComputeHTMLSize(ExportContext, Millimeters, Pixels);
    // A document sets the size: the image drawn is kept within bounds, and the page shows it at the size asked.
    const int Width = static_cast<int>(std::max(1L, std::min(Pixels.X, LargestHTMLImageSide)));
    // Each side is bounded by itself: 6000 x 3000 becomes an image of 4096 x 3000, and the page
    // stretches it back because WriteImage still gets the unbounded Pixels. The lower bound of 1
    // keeps the image from having an empty side.
    const int Height = static_cast<int>(std::max(1L, std::min(Pixels.Y, LargestHTMLImageSide)));
    // The canvas is given the full size in millimetres, so a bounded image has fewer pixels per
    // millimetre instead of showing less of the picture.
    HVFO_ImageCanvas Drawing(HVIMG_Image(Width, Height, 24), HVRectangleInt32(0, 0, Width, Height),
                             HVPICCanvas::dkMemoryBitmap, Millimeters);
    HVPICCanvas& Canvas = Drawing.GetCanvas();
    // Whatever the picture leaves unpainted comes out white.
    Canvas.FillCanvasArea(HVRColor::White);
    const int32_t State = Canvas.PushGraphicsState();
    Picture->Draw(Canvas);
    Canvas.PopGraphicsState(State);
    ExportContext.WriteImage(Drawing.GetImage(), Pixels);
}

void HVFO_FlowObject_Error::CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect)
{
    Area.AddRenderObject(std::make_unique<HVFO_RenderObject_Error>(GetOptions(), Rect), 0);
}

// The error image is the same for every size asked; Pixels makes it fill the place of the missing
// one, so the page keeps its arrangement.
void HVFO_FlowObject_Error::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext)
{
    HVPoint2DDouble Millimeters;
    HVPoint2DInt32 Pixels;
    ComputeHTMLSize(ExportContext, Millimeters, Pixels);
    ExportContext.WriteImage(HVFO_GetErrorImage(), Pixels);
}

// ---- Spaces -----------------------------------------------------------------------------------------------------

HVFO_FlowObject_Space::HVFO_FlowObject_Space(HVFO_DistributionContext* aContext,
                                             const HVFO_FormattingOptions& anOptions, double aWidth)
    : HVFO_FlowObject(aContext, anOptions), Width(aWidth)
{
}

HVFO_Range HVFO_FlowObject_Space::GetWidthRange(double)
{
    return HVFO_Range(Width, Width);
}

// A height of 0 lets the space take width on a line without making the line higher.
HVFO_Range HVFO_FlowObject_Space::GetHeightRange(double, double)
{
    return HVFO_Range(0, 0);
}

void HVFO_FlowObject_Space::CreateRenderObjects(HVFO_ContentArea&, const HVRectangleDouble&)
{
}

// One non-breaking space is written whatever the width, so spaces of 3 and of 20 look alike in
// HTML.
void HVFO_FlowObject_Space::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext)
{
    ExportContext.Output << "&nbsp;";
}

// ---- Inline tables ----------------------------------------------------------------------------------------------

HVFO_FlowObject_Block::HVFO_FlowObject_Block(HVFO_DistributionContext* aContext,
                                             const HVFO_FormattingOptions& anOptions,
                                             std::unique_ptr<HVFO_Block> aBlock)
    : HVFO_FlowObject(aContext, anOptions), Block(std::move(aBlock))
{
}

// Defined here because the header only declares HVFO_Block, and deleting it through the unique_ptr
// needs the complete type.
HVFO_FlowObject_Block::~HVFO_FlowObject_Block() = default;

HVFO_Range HVFO_FlowObject_Block::GetWidthRange(double)
{
    return Block->GetWidthRange();
}

HVFO_Range HVFO_FlowObject_Block::GetHeightRange(double MinWidth, double MaxWidth)
{
    const HVFO_Range A = Block->GetHeightRange(MinWidth);
    // Widths that agree to within 1e-6 share one answer, which spares the block a second
    // calculation.
    const HVFO_Range B = IsApproximatelyEqual(MaxWidth, MinWidth, 1e-6) ? A : Block->GetHeightRange(MaxWidth);
    return HVFO_Range(A.Min, B.Max);
}

double HVFO_FlowObject_Block::GetAscentFraction()
{
    return 0.667;
}

double HVFO_FlowObject_Block::GetDescentFraction()
{
    return 0;
}

// Rect counts from the origin of the area's free part, while the child area is placed in the
// area's own coordinates. With the free part at (10, 5), a table at (3, 0) gets its child area at
// (13, 5).
void HVFO_FlowObject_Block::CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect)
{
    Block->Render(*Area.AddChildArea(Rect.OffsetBy(Area.GetFreeArea().Origin)));
}

void HVFO_FlowObject_Block::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext)
{
    Block->WriteHTMLBlock(ExportContext);
}

// The base adds the options of the inline object itself; the block then adds those used inside the
// table.
void HVFO_FlowObject_Block::CollectFormattingOptions(HVFO_FormattingOptionsCollector& Collector)
{
    HVFO_FlowObject::CollectFormattingOptions(Collector);
    Block->CollectOptions(Collector);
}

// Passes the values on, so that fields within the table are set like those standing directly in
// the paragraph.
void HVFO_FlowObject_Block::ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary)
{
    Block->ResolveFixupText(Dictionary);
}
