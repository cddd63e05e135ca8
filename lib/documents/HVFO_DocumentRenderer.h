// HVFO_DocumentRenderer: turns a formatted document into laid-out pages and draws them. Each repagination reads the
// document's tree into a parsed document, lays every section's block stream out on pages and keeps the pages until
// the next run; only the image cache lasts from one run to the next.
//
// When a run throws, the exception goes on to the caller and the renderer shows, from then on, a document that
// names the failure; should even that fail, one 100 mm square page with the error image. Setting a document lays
// out afresh.
#pragma once

#include "lib/core/HV_CountedPtr.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_Cache.h"
#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVFO_FormattedDocument.h"
#include "lib/documents/HVFO_FormattingOptions.h"
#include "lib/gdi/HVR_AbstractFont.h"

#include <memory>

class HVPICCanvas;

class HVFO_DocumentRenderer
{
public:
    // Suggested page widths and heights besides lengths above 0.
    static constexpr double CanvasExtent = -1;    // the canvas area's width or height
    static constexpr double MinWidth = -2;        // the narrowest page that holds every section
    static constexpr double ContentHeight = -3;   // one page as tall as the whole content: not paginated

    explicit HVFO_DocumentRenderer(const HVFO_Document& aDocument);
    HVFO_DocumentRenderer(const HVFO_DocumentRenderer&) = delete;
    HVFO_DocumentRenderer& operator=(const HVFO_DocumentRenderer&) = delete;
    ~HVFO_DocumentRenderer();

    void SetDocument(const HVFO_Document& aDocument);
    const HVFO_Document& GetDocument() const { return Document; }
    // Margins and the text-export layout take effect at the next repagination.
    void SetPageMargins(double Left, double Right, double Top, double Bottom);
    void SetTextExportLayout(bool aTextExportLayout) { TextExportLayout = aTextExportLayout; }
    // A page width at which text wraps on a wider page (one made as wide as its widest table, MinWidth, for a
    // narrower view): only the blocks that cannot be laid out so narrow take more. 0, the default, for none.
    void SetWrapWidth(double aWrapWidth) { WrapWidth = aWrapWidth; }
    // A text export layout in that fixed font instead of the usual one (HVFO_GetTextExportFont).
    void SetTextExportFont(const HVRAbstractFont& Font)
    {
        TextExportLayout = true;
        TextExportFont = Font;
    }
    // For the text export: a layout as one page as tall as the content keeps of its page only what
    // CollectTextWords gives, so that a long document is never held as areas and render objects all at once. Such
    // a page draws nothing and holds no links or ids.
    void SetKeepOnlyTextWords(bool aKeepOnlyTextWords) { KeepOnlyTextWords = aKeepOnlyTextWords; }

    // Lays the document out for the canvas, which should be of the device the pages are drawn on: the layout
    // measures text with its fonts.
    void Repaginate(HVPICCanvas& Canvas, double SuggestedPageWidth, double SuggestedPageHeight);

    // Queries of the last layout; not while a repagination is due.
    int GetNumPages() const;
    HVPoint2DDouble GetPageSize() const;
    double GetPageWidth() const { return GetPageSize().X; }
    double GetPageHeight() const { return GetPageSize().Y; }
    // The narrowest page that holds every section without cutting a word or an unbreakable block.
    double GetMinimumPageWidth() const;
    // The page width at which no section needs to wrap anything.
    double GetNaturalPageWidth() const;
    bool HasFormattingFailed() const { return FormattingFailed; }
    // The pages of the last layout (of the failure's document after a failure).
    const HVFO_FormattedDocument& GetFormattedDocument() const { return FormattedDocument; }

    // Draws page PageIndex (0-based) with its lower left corner at canvas point (X, Y).
    void DrawPage(HVPICCanvas& Canvas, int PageIndex, double X, double Y) const;
    HVString GetLinkTargetAt(double X, double Y, int PageIndex) const;
    // The first page that holds the id; the rectangle is in that page's coordinates.
    void LocateId(const HVString& Id, HVFO_LocateIdResult& Result) const;
    void CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count) const;

private:
    void LayOut(const HVFO_Document& Source, HVPICCanvas& Canvas, double SuggestedPageWidth,
                double SuggestedPageHeight);
    // Lays out the document that names the failure; false when that fails too.
    bool LayOutFailureDocument(HVPICCanvas& Canvas, double SuggestedPageWidth, double SuggestedPageHeight);
    void CheckLaidOut() const;
    // Failed, with nothing but the error image to show.
    bool ShowsErrorImage() const { return FormattingFailed and not FailureDocumentLaidOut; }

    HVFO_Document Document;
    HVFO_FormattedDocument FormattedDocument;
    HV_CountedPtr<HVFO_Cache> ImageCache;
    double RightMargin = 0;
    double LeftMargin = 0;
    double TopMargin = 0;
    double BottomMargin = 0;
    double WrapWidth = 0;
    bool NeedsRepagination = true;
    bool FormattingFailed = false;
    double MinimumPageWidth = 0;
    double NaturalPageWidth = 0;
    bool TextExportLayout = false;
    bool KeepOnlyTextWords = false;
    HVRAbstractFont TextExportFont = HVFO_GetTextExportFont();
    // What the run that failed threw, shown as a document of its own; null when it could not be made.
    std::unique_ptr<HVFO_Document> FailureDocument;
    bool FailureDocumentLaidOut = false;
};
