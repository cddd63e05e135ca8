/*
 * Lays a document out into pages for a canvas and then answers questions about those pages: their
 * count and size, drawing, links, ids and words. Repaginate must run after SetDocument and before
 * any of these queries, which assert it. When a layout fails, its pages are dropped and a document
 * describing the failure is laid out in their place; if that fails too, the queries fall back to a
 * single page with an error image. The exception still reaches the caller of the Repaginate that
 * first failed.
 */
#include "lib/documents/HVFO_DocumentRenderer.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/documents/HVFO_Block.h"
#include "lib/documents/HVFO_DistributeBlockStream.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_ErrorDocument.h"
#include "lib/documents/HVFO_Page.h"
#include "lib/documents/HVFO_PageSequenceGenerator.h"
#include "lib/documents/HVFO_ParseDocument.h"
#include "lib/graphics/HVPIC_Canvas.h"
#include "lib/xml/HVXML_Reader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The page shown when not even the failure can be laid out.
constexpr double ErrorPageSize = 100;

// Gives the size in millimeters: pixels times device units per pixel, divided by device units per
// millimeter. An image 96 pixels wide, at 2 units per pixel and 4 units per millimeter, is 48
// wide. The absolute value drops the sign of a pixel scale whose axis runs the other way.
HVPoint2DDouble NaturalImageSize(const HVPICCanvas& Canvas, const HVIMG_Image& Image)
{
    const HVPoint2DDouble UnitsPerPixel = Canvas.GetDeviceUnitsPerImagePixel();
    const HVPoint2DDouble UnitsPerMillimeter = Canvas.GetDeviceUnitsPerMillimeter();
    return HVPoint2DDouble(std::fabs(Image.GetWidth() * UnitsPerPixel.X) / UnitsPerMillimeter.X,
                           std::fabs(Image.GetHeight() * UnitsPerPixel.Y) / UnitsPerMillimeter.Y);
}

// The formatted document that names a failed layout.
HVFO_Document MakeFailureDocument(const HVFO_Document& Failed, const HVException& Error)
{
    const HVString Text = HVFO_CreateErrorDocumentText(
        HVString(), Error, "The document \"" + Failed.GetTitle() + "\" could not be laid out.");
    HVXML_Reader Reader(Text, HVString());
    Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
    // Only the title is taken over from the failed document; the external context stays the
    // default one.
    HVFO_Document Document;
    Document.SetTitle(Failed.GetTitle());
    Document.SetXMLTree(Reader.Read());
    return Document;
}
} // namespace

// The image cache belongs to the renderer and is handed to every layout run, so it outlives each
// run's context.
HVFO_DocumentRenderer::HVFO_DocumentRenderer(const HVFO_Document& aDocument)
    : Document(aDocument), ImageCache(new HVFO_Cache)
{
}

HVFO_DocumentRenderer::~HVFO_DocumentRenderer() = default;

// Clears the failure state, so the new document gets a layout attempt of its own. The old pages
// stay in FormattedDocument until the next Repaginate, but NeedsRepagination keeps the queries
// from being used on them.
void HVFO_DocumentRenderer::SetDocument(const HVFO_Document& aDocument)
{
    Document = aDocument;
    NeedsRepagination = true;
    FormattingFailed = false;
    FailureDocumentLaidOut = false;
    FailureDocument.reset();
}

// Set the margins before Repaginate: LayOut takes them off the page to get the content area and
// GetPageSize adds them back, so both must see the same values.
void HVFO_DocumentRenderer::SetPageMargins(double Left, double Right, double Top, double Bottom)
{
    LeftMargin = Left;
    RightMargin = Right;
    TopMargin = Top;
    BottomMargin = Bottom;
}

void HVFO_DocumentRenderer::Repaginate(HVPICCanvas& Canvas, double SuggestedPageWidth, double SuggestedPageHeight)
{
    // Cleared before the attempt, not after it, so that the queries can also be used when the
    // layout fails and its failure is shown.
    NeedsRepagination = false;
    // A document that failed once is not tried again until SetDocument, so later calls do not
    // throw its error again.
    if (FormattingFailed)
    {
        // The failure's own document follows the window and the device like any other.
        FailureDocumentLaidOut = LayOutFailureDocument(Canvas, SuggestedPageWidth, SuggestedPageHeight);
        return;
    }
    try
    {
        // Whatever the failure, nothing of the layout stays.
        const auto ForgetOnFailure = HVOnUnwinding([this] {
            FormattingFailed = true;
            FailureDocumentLaidOut = false;
            FailureDocument.reset();
            FormattedDocument.Reset(HVRectangleDouble());
        });
        LayOut(Document, Canvas, SuggestedPageWidth, SuggestedPageHeight);
    }
    catch (const HVException& Error)
    {
        // The guard above has already run by now, since unwinding the try block comes before this
        // handler; the failure document made here is therefore not wiped by it. Exceptions of
        // other types pass this handler by and leave no failure document.
        try
        {
            FailureDocument = std::make_unique<HVFO_Document>(MakeFailureDocument(Document, Error));
            FailureDocumentLaidOut = LayOutFailureDocument(Canvas, SuggestedPageWidth, SuggestedPageHeight);
        }
        catch (...)
        {
        }
        // Rethrows the layout's own error, even when the failure document was laid out well; an
        // error from the failure document itself was swallowed above.
        throw;
    }
}

bool HVFO_DocumentRenderer::LayOutFailureDocument(HVPICCanvas& Canvas, double SuggestedPageWidth,
                                                  double SuggestedPageHeight)
{
    if (not FailureDocument)
        return false;
    try
    {
        LayOut(*FailureDocument, Canvas, SuggestedPageWidth, SuggestedPageHeight);
        return true;
    }
    catch (...)
    {
        // Drops the pages made before the exception, so no half-finished failure document is
        // shown.
        FormattedDocument.Reset(HVRectangleDouble());
        return false;
    }
}

void HVFO_DocumentRenderer::LayOut(const HVFO_Document& Source, HVPICCanvas& Canvas, double SuggestedPageWidth,
                                   double SuggestedPageHeight)
{
    const double Hm = LeftMargin + RightMargin;
    const double Vm = TopMargin + BottomMargin;
    // ContentHeight is the one height that asks for a single long page; a canvas extent or a given
    // height means pages.
    const bool Paginated = SuggestedPageHeight != ContentHeight;
    // WrapWidth includes the margins: 200 with margins of 10 and 10 wraps content at 180. A result
    // of 0 leaves wrapping off.
    const double ContentWrapWidth = WrapWidth > 0 ? std::max(0.0, WrapWidth - Hm) : 0;

    HVFO_DistributionContext Context(Canvas, Source.GetExternalContext(), ImageCache, Paginated, Source.GetTitle(),
                                     TextExportLayout ? &TextExportFont : nullptr);
    // Paper has no scroll bar: nothing may run past the page's edge.
    Context.SetKeepsWithinWidth(Paginated);
    // The parsed document points to the context: it goes first.
    auto Parsed = std::make_unique<HVFO_ParsedDocument>(HVFO_ParseDocument(Source.GetXMLTree(), Context));
    std::vector<HVFO_ParsedDocumentSection> Sections;
    for (int i = 0; i < Parsed->GetNumSections(); ++i)
        Sections.push_back(Parsed->GetSection(i));
    const size_t N = Sections.size();

    // A width of MinWidth stays a mere marker here, since it can be replaced only after the
    // sections have been measured below.
    double W = SuggestedPageWidth;
    if (W == CanvasExtent)
        W = Canvas.GetCanvasAreaExtent().X;
    else
        HVAssertText(W > 0 or W == MinWidth, "(SuggestedPageWidth > 0) or (SuggestedPageWidth == MinWidth)");

    MinimumPageWidth = 0;
    NaturalPageWidth = 0;
    for (const HVFO_ParsedDocumentSection& Section : Sections)
    {
        const HVFO_Range Width = Section.GetBlockStream().GetWidthRange();
        // The widest section decides. Minimum widths of 120 and 150 with margins of 10 and 10 give
        // 170.01, which leaves the content area 0.01 more than the widest block needs.
        MinimumPageWidth = std::max(MinimumPageWidth, Width.Min + Hm + 0.01);
        NaturalPageWidth = std::max(NaturalPageWidth, Width.Max + Hm + 0.01);
    }
    if (W == MinWidth)
        W = MinimumPageWidth;

    double P = SuggestedPageHeight;
    if (P == CanvasExtent)
        P = Canvas.GetCanvasAreaExtent().Y;
    else if (P == ContentHeight)
    {
        // The page gets the summed minimum heights of all sections, so W must be final by now.
        // Width, wrap width and the flag for a section that follows another must agree with what
        // the distribution below uses, or the content will not match the page height.
        P = Vm + 0.000001;
        for (size_t i = 0; i < N; ++i)
            P += Sections[i].GetBlockStream().GetHeightRange(W - Hm, i > 0, i + 1 < N, ContentWrapWidth).Min;
    }
    else
        HVAssertText(P > 0, "SuggestedPageHeight > 0");

    // Margins larger than the page give an empty content area instead of a negative one.
    FormattedDocument.Reset(HVRectangleDouble(LeftMargin, BottomMargin, std::max(0.0, W - Hm), std::max(0.0, P - Vm)));

    HVFO_ContentArea* Area = nullptr;
    HVFO_PageSequenceGenerator* Generator = nullptr;
    for (size_t j = 0; j < N; ++j)
    {
        const HVFO_BlockStream Stream = Sections[j].GetBlockStream();
        // On one long page only the first section makes a page; later sections go on in the same
        // area, and the generator, with its vertical justification, remains that of the first
        // section.
        if (Paginated or not Area)
        {
            Generator = Sections[j].GetPageSequenceGenerator();
            const bool Empty = Stream.GetNumBlocks() == 0;
            // An empty section has no first block to ask for its break, so it takes a plain page
            // break.
            const int Kind = Paginated and not Empty ? Stream.GetBlock(0)->GetStyle().BlockBreakBefore : bbPage;
            const TOCNameInfoType Names = Empty ? TOCNameInfoType() : Stream.GetBlock(0)->GetTOCNames();
            // Every section of a paginated document starts on a page of its own.
            Area = FormattedDocument.NewPage(&Context, Names, Kind, Generator)->GetFirstDefaultContentArea();
            if (KeepOnlyTextWords and not Paginated)
                Area->KeepOnlyTextWordsOfFinishedChildren();
        }
        HVFO_DistributeBlockStream_Options Options;
        Options.SetVerticalAllocation(HVFO_DistributeBlockStream_Options::VerticalAllocation_Maximize);
        int Justification = Generator->GetOptions().GetStyle().BlockVerticalJustification;
        if (Justification < 0 or Justification > 2)
        {
            HVAssertText(false, "false");
            Justification = 0;
        }
        Options.SetVerticalJustification(Justification);
        // On the long page a later section follows other content and keeps its space before; on
        // paper each section begins a new page, where that space is left out.
        Options.SetIncludeFirstSpaceBefore(not Paginated and j > 0);
        // What is too wide for the page is divided into blocks that fit, to go on as many pages as they need.
        Options.SetDivideWideBlocks(Paginated);
        Options.SetWrapWidth(ContentWrapWidth);
        // The parsed document goes after the run: what is placed of it need not wait for the rest.
        Options.SetReleasePlacedBlocks(true);
        HVFO_DistributeBlockStream(&Context, Stream, Area, Options);
    }
    // Waits for the last section, since a reference in one section may name a block in a later
    // one.
    Context.ResolvePageReferences();
    // The generators go with the parsed document; no page is made after the run.
    FormattedDocument.ForgetPageSequenceGenerator();
    // The sections go before the parsed document they were taken from. When an exception leaves
    // this method, the reverse order of declaration destroys them in the same order, with the
    // context last.
    Sections.clear();
    Parsed.reset();
}

void HVFO_DocumentRenderer::CheckLaidOut() const
{
    HVAssertText(not NeedsRepagination, "not NeedsRepagination");
}

int HVFO_DocumentRenderer::GetNumPages() const
{
    CheckLaidOut();
    // The error image counts as one page, so callers that loop over the pages still draw it.
    return ShowsErrorImage() ? 1 : FormattedDocument.GetNumPages();
}

HVPoint2DDouble HVFO_DocumentRenderer::GetPageSize() const
{
    CheckLaidOut();
    if (ShowsErrorImage())
        return HVPoint2DDouble(ErrorPageSize, ErrorPageSize);
    const HVRectangleDouble& Area = FormattedDocument.GetPageArea();
    return HVPoint2DDouble(Area.Extent.X + LeftMargin + RightMargin, Area.Extent.Y + TopMargin + BottomMargin);
}

double HVFO_DocumentRenderer::GetMinimumPageWidth() const
{
    CheckLaidOut();
    return ShowsErrorImage() ? ErrorPageSize : MinimumPageWidth;
}

double HVFO_DocumentRenderer::GetNaturalPageWidth() const
{
    CheckLaidOut();
    return ShowsErrorImage() ? ErrorPageSize : NaturalPageWidth;
}

// For the error image, PageIndex, X and Y play no part: it is placed by the middle of the canvas
// area, so an origin of 10 and an extent of 100 give 60. The graphics state is restored
// afterwards, so the caller's settings survive.
void HVFO_DocumentRenderer::DrawPage(HVPICCanvas& Canvas, int PageIndex, double X, double Y) const
{
    CheckLaidOut();
    if (not ShowsErrorImage())
    {
        FormattedDocument.DrawPage(Canvas, PageIndex, X, Y);
        return;
    }
    Canvas.FillCanvasArea(HVRColor::White);
    const int32_t State = Canvas.PushGraphicsState();
    Canvas.SetBackgroundMode(1);
    Canvas.SetHorizontalAlignment(1);
    Canvas.SetVerticalAlignment(1);
    const HVIMG_Image Image = HVFO_GetErrorImage();
    const HVRectangleDouble Area = Canvas.GetCanvasArea();
    Canvas.DrawImage(Image, HVPoint2DDouble(Area.Origin.X + Area.Extent.X / 2, Area.Origin.Y + Area.Extent.Y / 2),
                     NaturalImageSize(Canvas, Image));
    Canvas.PopGraphicsState(State);
}

HVString HVFO_DocumentRenderer::GetLinkTargetAt(double X, double Y, int PageIndex) const
{
    CheckLaidOut();
    return ShowsErrorImage() ? HVString() : FormattedDocument.GetLinkTargetAt(X, Y, PageIndex);
}

// Leaves Result untouched while the error image is shown, so the caller must initialize it.
void HVFO_DocumentRenderer::LocateId(const HVString& Id, HVFO_LocateIdResult& Result) const
{
    CheckLaidOut();
    if (not ShowsErrorImage())
        FormattedDocument.LocateId(Id, Result);
}

// Adds nothing and leaves Count as it was while the error image is shown, as that page has no
// text.
void HVFO_DocumentRenderer::CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count) const
{
    CheckLaidOut();
    if (not ShowsErrorImage())
        FormattedDocument.CollectTextWords(Words, Count);
}
