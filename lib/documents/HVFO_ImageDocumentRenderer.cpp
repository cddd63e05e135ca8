/*
 * Turns pages of a formatted document into raster images by drawing them enlarged and scaling them
 * down, and on request into device bitmaps kept per page index. GetPageBitmap goes through
 * GetPageImage, which goes through RenderOversampledPage. Asking for the page count is what
 * triggers a pending layout, so it comes before any drawing. The setters share two pieces of
 * state: the flag for a pending layout and the cache of page bitmaps, and a changed page size
 * resets both. The oversampling factor is state as well, since drawing a page can change it for
 * the next one.
 */
#include "lib/documents/HVFO_ImageDocumentRenderer.h"

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Numeric.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVFO_ImageCanvas.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include <algorithm>
#include <cmath>

namespace
{
void CheckFactor(int aOversampleFactor)
{
    HVAssertText((0 < aOversampleFactor) and (aOversampleFactor < 256),
                 "(0 < aOversampleFactor) and (aOversampleFactor < 256)");
}
} // namespace

// Drawing cost is taken to grow with the square of the factor. A page that took 0.9 s at factor 3
// costs 0.1 s per unit, so a target of 0.4 s gives the root of 4, factor 2.
int HVFO_AdaptOversampleFactor(double TargetSeconds, double ElapsedSeconds, int Factor)
{
    // The lower bound keeps the cost per unit above zero, so a page too quick to measure cannot
    // cause a division by zero.
    const double t = std::max(0.000001, std::min(ElapsedSeconds, 1000000.0));
    const double PerUnit = t / (static_cast<double>(Factor) * Factor);
    const double Best = Round(std::sqrt(TargetSeconds / PerUnit));
    // The limits are applied while the value is still a double, so a huge quotient never reaches
    // the conversion to int.
    return static_cast<int>(std::max(1.0, std::min(Best, double(HVFO_ImageDocumentRenderer::MaxAdaptiveOversampleFactor))));
}

HVFO_ImageDocumentRenderer::HVFO_ImageDocumentRenderer(const HVFO_Document& aDocument,
                                                       const HVPoint2DInt32& aPageImageSize,
                                                       const HVPoint2DDouble& aPageSize, int anOversampleFactor)
    : Document(aDocument),
      PageImageSize(aPageImageSize),
      PageSize(aPageSize),
      DeviceKind(HVPICCanvas::dkMemoryBitmap),
      OversampleFactor(anOversampleFactor),
      PageBitmaps(53),
      PageImages(MaxRecycledPageImages)
{
    CheckFactor(anOversampleFactor);
}

HVFO_ImageDocumentRenderer::~HVFO_ImageDocumentRenderer()
{
    DeleteOwnRenderer();
}

// Deletes only a renderer made by EnsureRepaginated; a shared one is merely forgotten.
void HVFO_ImageDocumentRenderer::DeleteOwnRenderer()
{
    if (OwnsRenderer)
        delete Renderer;
    Renderer = nullptr;
}

void HVFO_ImageDocumentRenderer::SetDocumentRenderer(HVFO_DocumentRenderer* aRenderer)
{
    // Must run before OwnsRenderer changes, because that flag decides whether the old renderer is
    // deleted.
    DeleteOwnRenderer();
    Renderer = aRenderer;
    OwnsRenderer = false;
    NeedsRepagination = true;
    PageBitmaps.Clear();
}

void HVFO_ImageDocumentRenderer::SetPageImageSize(const HVPoint2DInt32& aPageImageSize)
{
    // An unchanged size returns early and so keeps the cached bitmaps.
    if (aPageImageSize == PageImageSize)
        return;
    PageImageSize = aPageImageSize;
    PageBitmaps.Clear();
}

void HVFO_ImageDocumentRenderer::SetPageSize(const HVPoint2DDouble& aPageSize)
{
    if (aPageSize == PageSize)
        return;
    PageSize = aPageSize;
    NeedsRepagination = true;
    PageBitmaps.Clear();
}

void HVFO_ImageDocumentRenderer::SetOversampleFactor(int anOversampleFactor)
{
    CheckFactor(anOversampleFactor);
    if (anOversampleFactor == OversampleFactor)
        return;
    OversampleFactor = anOversampleFactor;
    PageBitmaps.Clear();
}

void HVFO_ImageDocumentRenderer::SetTargetRenderTime(double Seconds)
{
    TargetRenderTime = Seconds;
}

void HVFO_ImageDocumentRenderer::SetCachePageBitmaps(bool Cache)
{
    CachePageBitmaps = Cache;
    if (not Cache)
        PageBitmaps.Clear();
}

void HVFO_ImageDocumentRenderer::EnsureRepaginated()
{
    if (not NeedsRepagination)
        return;
    NeedsRepagination = false;
    // A shared renderer is the caller's to lay out.
    if (not OwnsRenderer)
        return;
    if (not Renderer)
        Renderer = new HVFO_DocumentRenderer(Document);
    // Two by two pixels of one bit are enough, as this canvas only serves to measure; the device
    // area still states the full page size.
    HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 1), HVRectangleInt32(0, 0, PageImageSize.X, PageImageSize.Y),
                               HVPICCanvas::dkMemoryBitmap, PageSize);
    Renderer->Repaginate(Measuring.GetCanvas(), HVFO_DocumentRenderer::CanvasExtent,
                         HVFO_DocumentRenderer::CanvasExtent);
}

int HVFO_ImageDocumentRenderer::GetNumPages()
{
    EnsureRepaginated();
    return Renderer->GetNumPages();
}

// Needs a renderer that is already laid out, which GetPageImage ensures. With a page image size of
// 600 by 800 and factor 3, the page is drawn at 1800 by 2400 and then reduced to 600 by 800.
HVIMG_Image HVFO_ImageDocumentRenderer::RenderOversampledPage(int PageIndex)
{
    HVAssertText(0 <= PageIndex and PageIndex < Renderer->GetNumPages(),
                 "0 <= PageIndex and PageIndex < DocumentRenderer->GetNumPages()");
    HVPoint2DInt32 Size(PageImageSize.X * OversampleFactor, PageImageSize.Y * OversampleFactor);
    HVIMG_Image Image(1, 1, 24);
    try
    {
        Image = PageImages.Take(static_cast<int>(Size.X), static_cast<int>(Size.Y));
    }
    catch (const HVException&)
    {
        // Too large to make: every later page is drawn without oversampling.
        OversampleFactor = 1;
        // Size and factor change together: the page is now drawn at its final size, and the factor
        // of 1 skips the reduction below. A second failure goes to the caller.
        Size = PageImageSize;
        Image = PageImages.Take(static_cast<int>(Size.X), static_cast<int>(Size.Y));
    }
    {
        // The block ends the canvas, and with it the bitmap's selection into the device context,
        // before the image is resized or returned.
        HVFO_ImageCanvas Drawing(Image, HVRectangleInt32(0, 0, Size.X, Size.Y), DeviceKind, PageSize);
        Renderer->DrawPage(Drawing.GetCanvas(), PageIndex, 0, 0);
    }
    if (OversampleFactor > 1)
        Image = Image.Resize(static_cast<int>(PageImageSize.X), static_cast<int>(PageImageSize.Y), 2);
    return Image;
}

HVIMG_Image HVFO_ImageDocumentRenderer::GetPageImage(int PageIndex)
{
    HVAssertText(0 <= PageIndex and PageIndex < GetNumPages(), "0 <= PageIndex and PageIndex < GetNumPages()");
    if (TargetRenderTime == 0)
        return RenderOversampledPage(PageIndex);
    // Drawing may drop the factor to 1 when the large image cannot be made; the smaller of the two
    // values below is the one the measured time belongs to.
    const int Factor = OversampleFactor;
    HVStopwatch Watch;
    Watch.Start();
    HVIMG_Image Image = RenderOversampledPage(PageIndex);
    // The new factor serves the pages that follow; the bitmaps already made stay.
    OversampleFactor = HVFO_AdaptOversampleFactor(TargetRenderTime, Watch.GetElapsedSeconds(),
                                                  std::min<int>(Factor, OversampleFactor));
    return Image;
}

// The cache is looked up by page index alone, so DC plays a part only when the bitmap is made.
HVRBitmap HVFO_ImageDocumentRenderer::GetPageBitmap(int PageIndex, HDC DC)
{
    HVRBitmap Bitmap;
    if (CachePageBitmaps and PageBitmaps.Lookup(PageIndex, Bitmap))
        return Bitmap;
    Bitmap = GetPageImage(PageIndex).CreateDeviceDependentBitmap(DC);
    if (CachePageBitmaps)
        PageBitmaps.InsertOrReplace(PageIndex, Bitmap);
    return Bitmap;
}
