// HVFO_ImageDocumentRenderer: the pages of a formatted document as raster images of a given pixel size, for the
// print preview (which shows many small pages at once) and for page image files. Each page is drawn at a higher
// resolution and scaled down (oversampling) so that small text stays legible; the factor can adapt to a target
// time per page. Device-dependent bitmaps of the pages can be kept per page.
//
// It lays the document out itself, or draws the pages of a document renderer that the caller shares with it and
// keeps laid out.
#pragma once

#include "lib/core/HV_Map.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_Win32.h"
#include "lib/documents/HVFO_Document.h"
#include "lib/gdi/HVR_Bitmap.h"
#include "lib/graphics/HVIMG_Image.h"
#include "lib/graphics/HVIMG_ImageRecycler.h"

#include <cstdint>

class HVFO_DocumentRenderer;

class HVFO_ImageDocumentRenderer
{
public:
    // The largest oversampling factor the adaptive rule chooses.
    static constexpr int MaxAdaptiveOversampleFactor = 5;

    // PageImageSize in pixels, PageSize in millimetres; an OversampleFactor of 1 to 255.
    HVFO_ImageDocumentRenderer(const HVFO_Document& aDocument, const HVPoint2DInt32& aPageImageSize,
                               const HVPoint2DDouble& aPageSize, int anOversampleFactor);
    HVFO_ImageDocumentRenderer(const HVFO_ImageDocumentRenderer&) = delete;
    HVFO_ImageDocumentRenderer& operator=(const HVFO_ImageDocumentRenderer&) = delete;
    ~HVFO_ImageDocumentRenderer();

    // Draws the pages of Renderer from now on, which the caller owns and keeps laid out.
    void SetDocumentRenderer(HVFO_DocumentRenderer* aRenderer);
    void SetPageImageSize(const HVPoint2DInt32& aPageImageSize);
    void SetPageSize(const HVPoint2DDouble& aPageSize);
    void SetOversampleFactor(int anOversampleFactor);
    // Seconds per page that the oversampling factor adapts to; 0 keeps the factor.
    void SetTargetRenderTime(double Seconds);
    void SetCachePageBitmaps(bool Cache);
    // The kind of device the pages are drawn for (HVPICCanvas::dkMemoryBitmap by default).
    void SetDeviceKind(int aDeviceKind) { DeviceKind = aDeviceKind; }

    int GetOversampleFactor() const { return OversampleFactor; }
    int GetNumPages();
    // A 24-bit image of the page at PageImageSize, drawn anew at every call. Its memory may be that of an earlier
    // page's image that every holder has let go of; no image still held is drawn on.
    HVIMG_Image GetPageImage(int PageIndex);
    // The page as a bitmap for DC's device, from the cache when bitmaps are cached.
    HVRBitmap GetPageBitmap(int PageIndex, HDC DC);

private:
    void EnsureRepaginated();
    HVIMG_Image RenderOversampledPage(int PageIndex);
    void DeleteOwnRenderer();

    HVFO_Document Document;
    HVPoint2DInt32 PageImageSize;
    HVPoint2DDouble PageSize;
    int32_t DeviceKind;
    int32_t OversampleFactor;
    double TargetRenderTime = 0;
    bool CachePageBitmaps = false;
    bool OwnsRenderer = true;
    HVFO_DocumentRenderer* Renderer = nullptr;
    bool NeedsRepagination = true;
    HVMap<long, HVRBitmap> PageBitmaps;
    // The images of pages let go of, drawn on again: fresh memory for every page would be mapped in anew, page by
    // page. Enough for the page image files, whose queue holds a few pages per encoding thread.
    static constexpr size_t MaxRecycledPageImages = 8;
    HVIMG_ImageRecycler PageImages;
};

// The oversampling factor whose square, times the time a page took per square of Factor, comes nearest to
// TargetSeconds; between 1 and MaxAdaptiveOversampleFactor.
int HVFO_AdaptOversampleFactor(double TargetSeconds, double ElapsedSeconds, int Factor);
