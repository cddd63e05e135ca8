/*
 * Shows a document as a grid of page thumbnails and can enlarge one page in a scrolling child that
 * covers the grid. Printer metrics drive everything: they decide the pagination, the paper's shape
 * and the printable area, and are read again after printing or page setup. Paging and view-size
 * changes move FirstPage or PagesPerView and invalidate, while cell rectangles are computed
 * lazily, so code that reads PageFrames, PageContents or Columns has to go through EnsureLayout
 * first. ZoomContainer and ZoomedPageGlyph exist just while Zoomed is true, and most actions
 * branch on that flag. Page indexes are 0-based inside and become 1-based in the label and in the
 * print selection.
 */
#include "lib/framework/HVFOxHVF_PrintPreviewPageDisplayGlyph.h"

#include "lib/controls/HVF_ScrollingContainerGlyph.h"

#include "lib/documents/HVFO_PrintDocument.h"

#include "lib/graphics/HVPIC_DeviceContextCanvas.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/gdi/HVR_Cursor.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Printer.h"
#include "lib/core/HV_StringStream.h"

#include <algorithm>
#include <cmath>

namespace {

// The cell's border and shadow take 4 pixels each way; cells are 6 pixels apart across and 4 down.
constexpr int CellDecoration = 4;

int CeilToInt(double Value)
{
    return static_cast<int>(std::ceil(Value));
}

// The first call constructs all three cursors, whichever one is asked for. A name that matches
// neither zoom cursor gives the pointing hand.
const HVRCursor& GetNamedCursor(const char* Name)
{
    // Loaded on first use and kept until the program ends.
    static HVRCursor ZoomIn("HVF_ZoomInCursor");
    static HVRCursor ZoomOut("HVF_ZoomOutCursor");
    static HVRCursor PointingHand("HVF_PointingHandCursor");
    const HVString Wanted(Name);
    return Wanted == "HVF_ZoomInCursor" ? ZoomIn : Wanted == "HVF_ZoomOutCursor" ? ZoomOut : PointingHand;
}

// The 5-pixel frame round a chosen page, 1 to 5 pixels outside Frame shifted out by Outset more.
void DrawChosenFrame(HVFCanvas& Canvas, const HVFRectangle& Frame, int Outset)
{
    // Ordered from the inside out: a dark ring, three yellow ones and a dark one. With an Outset
    // of 3 the rings lie 4 to 8 pixels outside Frame.
    const HVRColor Colors[5] = {HVFGetColorMetric(cm3DDarkShadow), HVRColor::Yellow, HVRColor::Yellow,
                                HVRColor::Yellow, HVFGetColorMetric(cm3DDarkShadow)};
    for (int Ring = 1; Ring <= 5; ++Ring)
    {
        HVFRectangle R = Frame;
        R.Inflate(Ring + Outset);
        Canvas.DrawSolidFrame(R, Colors[Ring - 1], 1, 1);
    }
}

// Fills Frame with white outside Content.
void FillMargins(HVFCanvas& Canvas, const HVFRectangle& Frame, const HVFRectangle& Content)
{
    // The top and bottom bands span the full width of Frame and the side bands just the height of
    // Content, so the four neither overlap nor touch Content.
    const HVRColor White = HVRColor::White;
    Canvas.FillRectangle(HVFRectangle(Frame.Origin.X, Frame.Origin.Y, Frame.Extent.X,
                                      Content.Origin.Y - Frame.Origin.Y),
                         White);
    Canvas.FillRectangle(HVFRectangle(Frame.Origin.X, Content.GetBottomRight().Y, Frame.Extent.X,
                                      Frame.GetBottomRight().Y - Content.GetBottomRight().Y),
                         White);
    Canvas.FillRectangle(HVFRectangle(Frame.Origin.X, Content.Origin.Y, Content.Origin.X - Frame.Origin.X,
                                      Content.Extent.Y),
                         White);
    Canvas.FillRectangle(HVFRectangle(Content.GetBottomRight().X, Content.Origin.Y, Frame.GetBottomRight().X - Content.GetBottomRight().X,
                                      Content.Extent.Y),
                         White);
}

} // namespace

// ---- The enlarged page --------------------------------------------------------------------------------------

HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph::
    HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph(HVFOxHVF_PrintPreviewPageDisplayGlyph* anOwner,
                                                                 const HVFPoint& aPageSize)
    : Owner(anOwner), PageSize(aPageSize)
{
}

HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph::
    ~HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph() = default;

void HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph::ComputeDesiredSize()
{
    // ZoomToPage subtracts the same spacing on both sides when it picks PageSize. The two must
    // agree, or a page meant to fill the width would need a horizontal scroll bar.
    const HVFPoint Spacing8 = HVFGetSizeMetric(smSpacing8);
    const HVFPoint Size(PageSize.X + 2 * Spacing8.X, PageSize.Y + 2 * Spacing8.Y);
    DesiredSize = HVFDesiredSize(Size, Size, Size);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph::Draw(HVFCanvas& Canvas)
{
    const HVFPoint Spacing8 = HVFGetSizeMetric(smSpacing8);
    const HVFRectangle Page(Spacing8.X, Spacing8.Y, PageSize.X, PageSize.Y);
    const HVFRectangle Box = GetLocalBoundingBox();
    Canvas.FillRectangle(HVFRectangle(Box.Origin.X, Box.Origin.Y, Box.Extent.X, Page.Origin.Y), HVRColor::White);
    Canvas.FillRectangle(HVFRectangle(Box.Origin.X, Page.GetBottomRight().Y, Box.Extent.X, Box.GetBottomRight().Y - Page.GetBottomRight().Y),
                         HVRColor::White);
    Canvas.FillRectangle(HVFRectangle(Box.Origin.X, Page.Origin.Y, Page.Origin.X, Page.Extent.Y), HVRColor::White);
    Canvas.FillRectangle(HVFRectangle(Page.GetBottomRight().X, Page.Origin.Y, Box.GetBottomRight().X - Page.GetBottomRight().X, Page.Extent.Y),
                         HVRColor::White);
    // Drawn after the white bands, which would otherwise paint over it. The outset keeps the rings
    // clear of the page's edge, in the band around it.
    if (Owner->IsPageChosen(Owner->GetZoomedPage()))
        DrawChosenFrame(Canvas, Page, 3);
    Canvas.FillRectangle(Page, HVRColor::White);
    const HVRectangleDouble& Margins = Owner->GetMarginRectangle();
    // With no printable area there is no size to scale the page from, so it stays blank white.
    if (Margins.Extent.X <= 0 or Margins.Extent.Y <= 0)
        return;
    // A printer-kind canvas that takes the page for the margin rectangle's size, so text is drawn as printed.
    HVPICDeviceContextCanvas PageCanvas(Canvas.GetHDC(), Page.OffsetBy(Canvas.GetOrigin()), HVPICCanvas::dkPrinter,
                                        HVPoint2DDouble(Margins.Extent.X, Margins.Extent.Y));
    PageCanvas.Initialize();
    // Draws straight from the owner's pagination rather than from a cached thumbnail, so the text
    // is rendered at the enlarged size. Page covers the printable area, not the whole sheet.
    Owner->GetPageLayout().DrawPage(PageCanvas, Owner->GetZoomedPage(), 0, 0);
}

// ---- The grid -----------------------------------------------------------------------------------------------

HVFOxHVF_PrintPreviewPageDisplayGlyph::HVFOxHVF_PrintPreviewPageDisplayGlyph(const HVFO_Document& aDocument)
    : Document(aDocument),
      PageLayout(aDocument),
      PageImages(aDocument, HVPoint2DInt32(200, 300), HVPoint2DDouble(100, 150), 1)
{
    // The sizes and render time given to the constructor of PageImages are provisional:
    // PreparePageImages replaces them before thumbnails are drawn. The printer device kind matches
    // the canvas used for pagination and the one used for the enlarged page.
    PageImages.SetCachePageBitmaps(true);
    PageImages.SetOversampleFactor(3);
    PageImages.SetDeviceKind(HVPICCanvas::dkPrinter);
    RefreshPrinterMetrics();
}

HVFOxHVF_PrintPreviewPageDisplayGlyph::~HVFOxHVF_PrintPreviewPageDisplayGlyph() = default;

void HVFOxHVF_PrintPreviewPageDisplayGlyph::RefreshPrinterMetrics()
{
    // Pagination needs a printer job, so it is skipped while paper size and printable area are the
    // same as last time. That also keeps the chosen pages and the enlarged view as they are.
    const HVCurrentPrinterInfoType Printer = HVGetCurrentPrinterInfo();
    if (Printer.PageSize == PrinterPageSize and Printer.OddPageAreaInMillimetres == MarginRectangle)
        return;
    {
        // Laid out on the printer's own device context, as printing will; the job is aborted, so nothing prints.
        HVPrinterPrintOptions Options;
        HVPrinterDocument Job =
            HVBeginPrintJob("Print Previewing \"" + Document.GetTitle() + "\"", Options, pcCurrentPrinter);
        Job.StartPage();
        HVPICDeviceContextCanvas Canvas(Job.GetHDC(), Job.GetPageRectangle(), HVPICCanvas::dkPrinter,
                                        HVPoint2DDouble(0, 0));
        Canvas.Initialize();
        PageLayout.Repaginate(Canvas, HVFO_DocumentRenderer::CanvasExtent, HVFO_DocumentRenderer::CanvasExtent);
        PageImages.SetDocumentRenderer(&PageLayout);
    }
    // Stored after the layout has succeeded. If an exception leaves the block above, the old
    // values remain and the next call tries again.
    PrinterPageSize = Printer.PageSize;
    MarginRectangle = Printer.OddPageAreaInMillimetres;
    LayoutValid = false;
    // Page indexes chosen under the old pagination may stand for different content under the new
    // one, so the choice is dropped.
    ClearSelection();
    Invalidate();
    // The enlarged page was sized from the old margins, so it is closed and rebuilt. Unzoom
    // returns its index, and ZoomToPage clamps that to the new page count.
    if (Zoomed)
        ZoomToPage(Unzoom());
}

int HVFOxHVF_PrintPreviewPageDisplayGlyph::GetNumPages()
{
    return PageImages.GetNumPages();
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::SetMouseTool(int Tool)
{
    HVAssertText(Tool == mtInspection or Tool == mtSelection, "false");
    if (Tool == mtInspection or Tool == mtSelection)
        MouseTool = Tool;
}

// ---- Layout -------------------------------------------------------------------------------------------------

HVFPoint HVFOxHVF_PrintPreviewPageDisplayGlyph::ComputeCellPageSize(int Columns, int Rows, int Width, int Height,
                                                                    const HVPoint2DDouble& Paper)
{
    // Finds the largest page of the paper's shape that fits one cell. If the metrics are 12 and 8
    // for margins and 6 and 4 for gaps, 2 columns by 1 row in 800 by 600 leave Across = (800 - 24
    // - 6 - 8) / 2 = 381 and Down = 600 - 16 - 4 = 580. Paper of 210 by 297 has aspect 0.707,
    // above 381 / 580 = 0.657, so the width limits and the page is 381 by 539.
    const HVFPoint Margin(HVFGetSizeMetric(smSpacing12).X, HVFGetSizeMetric(smSpacing8).Y);
    const HVFPoint Gap(HVFGetSizeMetric(smSpacing6).X, HVFGetSizeMetric(smSpacing4).Y);
    const int Across =
        std::max<int>(1, (Width - 2 * Margin.X - (Columns - 1) * Gap.X - Columns * CellDecoration) / Columns);
    const int Down = std::max<int>(1, (Height - 2 * Margin.Y - (Rows - 1) * Gap.Y - Rows * CellDecoration) / Rows);
    const double Aspect = Paper.Y > 0 ? Paper.X / Paper.Y : 1.0;
    double PageWidth, PageHeight;
    if (Aspect >= static_cast<double>(Across) / Down)
    {
        PageWidth = Across;
        PageHeight = Across / Aspect;
    }
    else
    {
        PageWidth = Down * Aspect;
        PageHeight = Down;
    }
    return HVFPoint(std::max(1, CeilToInt(PageWidth)), std::max(1, CeilToInt(PageHeight)));
}

HVFPoint HVFOxHVF_PrintPreviewPageDisplayGlyph::ChooseArrangement(int N, int Width, int Height,
                                                                  const HVPoint2DDouble& Paper)
{
    // Tries each pair of powers of two up to 16 whose product is N and keeps the one with the
    // widest page. In the 800 by 600 box, N = 2 gives a width of 203 for 1 by 2 and 381 for 2 by
    // 1, so 2 by 1 wins. N has to be a power of two: for another number no pair matches and 1 by 1
    // comes back. On a tie the arrangement with fewer columns stays.
    HVFPoint Best(1, 1);
    long BestWidth = 1;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
        {
            const int C = 1 << i, R = 1 << j;
            if (C * R != N)
                continue;
            const long PageWidth = ComputeCellPageSize(C, R, Width, Height, Paper).X;
            if (PageWidth > BestWidth)
            {
                BestWidth = PageWidth;
                Best = HVFPoint(C, R);
            }
        }
    return Best;
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::ComputeLayout()
{
    const HVFRectangle Box = GetLocalBoundingBox();
    const HVFPoint Arrangement = ChooseArrangement(PagesPerView, Box.Extent.X, Box.Extent.Y, PrinterPageSize);
    Columns = Arrangement.X;
    Rows = Arrangement.Y;
    const HVFPoint Page = ComputeCellPageSize(Columns, Rows, Box.Extent.X, Box.Extent.Y, PrinterPageSize);
    const HVFPoint Gap(HVFGetSizeMetric(smSpacing6).X, HVFGetSizeMetric(smSpacing4).Y);
    // CellDecoration covers one border pixel on each side plus two shadow pixels on the right or
    // bottom. Gaps lie between cells only, and the grid is centred in the box, or starts at 0 if
    // it is larger than the box.
    const long GridWidth = Columns * (Page.X + CellDecoration) + (Columns - 1) * Gap.X;
    const long GridHeight = Rows * (Page.Y + CellDecoration) + (Rows - 1) * Gap.Y;
    const long Left = std::max(0L, (Box.Extent.X - GridWidth) / 2);
    const long Top = std::max(0L, (Box.Extent.Y - GridHeight) / 2);
    // Guards the divisions below against a paper size of zero.
    const double Paper_X = PrinterPageSize.X > 0 ? PrinterPageSize.X : 1;
    const double Paper_Y = PrinterPageSize.Y > 0 ? PrinterPageSize.Y : 1;
    for (int r = 0; r < Rows; ++r)
        for (int k = 0; k < Columns; ++k)
        {
            const int Cell = r * Columns + k;
            // The added 1 leaves room for the border pixel at the left and top. With a page width
            // of 381 and a gap of 6, neighbouring frames start 391 pixels apart.
            const HVFRectangle Frame(Left + 1 + k * (Page.X + CellDecoration + Gap.X),
                                     Top + 1 + r * (Page.Y + CellDecoration + Gap.Y), Page.X, Page.Y);
            const double PerMillimetreX = Frame.Extent.X / Paper_X;
            const double PerMillimetreY = Frame.Extent.Y / Paper_Y;
            const int LeftMargin = CeilToInt(MarginRectangle.Origin.X * PerMillimetreX);
            const int RightMargin =
                CeilToInt((Paper_X - (MarginRectangle.Origin.X + MarginRectangle.Extent.X)) * PerMillimetreX);
            // The margin rectangle measures Y upwards from the bottom of the paper while the
            // screen measures it downwards, so its origin gives the bottom margin and what is left
            // above it the top one. On paper 297 high with origin 5 and extent 285, the top margin
            // is 7 and the bottom 5; in a frame 539 pixels high they round up to 13 and 10, which
            // leaves 516 for the content.
            const int TopMargin =
                CeilToInt((Paper_Y - (MarginRectangle.Origin.Y + MarginRectangle.Extent.Y)) * PerMillimetreY);
            const int BottomMargin = CeilToInt(MarginRectangle.Origin.Y * PerMillimetreY);
            PageFrames[Cell] = Frame;
            PageContents[Cell] =
                HVFRectangle(Frame.Origin.X + LeftMargin, Frame.Origin.Y + TopMargin,
                             std::max(1L, Frame.Extent.X - LeftMargin - RightMargin),
                             std::max(1L, Frame.Extent.Y - TopMargin - BottomMargin));
        }
    // One size serves all cells, because their frames have the same extent and the same margins.
    PageImageSize = PageContents[0].Extent;
    LayoutValid = true;
}

// Callers that change the view size or the metrics just clear LayoutValid, so several changes in a
// row cost one computation at the next use.
void HVFOxHVF_PrintPreviewPageDisplayGlyph::EnsureLayout()
{
    if (not LayoutValid)
        ComputeLayout();
}

int HVFOxHVF_PrintPreviewPageDisplayGlyph::GetColumns()
{
    EnsureLayout();
    return Columns;
}

int HVFOxHVF_PrintPreviewPageDisplayGlyph::GetRows()
{
    EnsureLayout();
    return Rows;
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::ComputeDesiredSize()
{
    // Asks for no size of its own: the grid accepts the box it is given, and ComputeLayout fits
    // the cells into it.
    DesiredSize = HVFDesiredSize(HVFPoint(HVFUnboundedLength, HVFUnboundedLength), HVFPoint(0, 0),
                                 HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::Layout()
{
    if (Zoomed and ZoomContainer)
        PlaceChild(ZoomContainer, GetLocalBoundingBox());
    else
        LayoutValid = false;
}

bool HVFOxHVF_PrintPreviewPageDisplayGlyph::GetCell(int Page, HVFRectangle& Frame, HVFRectangle& Content)
{
    EnsureLayout();
    // Fails while a page is enlarged, for a page before or after the view, and for one past the
    // document's end, which a partly filled last view has cells for. On failure Frame and Content
    // are left untouched.
    const int Cell = Page - FirstPage;
    if (Zoomed or Cell < 0 or Cell >= PagesPerView or Page >= GetNumPages())
        return false;
    Frame = PageFrames[Cell];
    Content = PageContents[Cell];
    return true;
}

HVFRectangle HVFOxHVF_PrintPreviewPageDisplayGlyph::GetPageFrame(int Page)
{
    HVFRectangle Frame, Content;
    if (not GetCell(Page, Frame, Content))
        return HVFRectangle();
    // Cell rectangles are relative to this glyph, so they are shifted by its own position.
    return Frame.OffsetBy(BoundingBox.Origin);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::PreparePageImages()
{
    // PageImageSize comes from ComputeLayout, so the layout must be valid before this runs. The
    // images hold the printable area alone; Draw paints the margins itself.
    PageImages.SetPageImageSize(HVPoint2DInt32(PageImageSize.X, PageImageSize.Y));
    PageImages.SetPageSize(HVPoint2DDouble(MarginRectangle.Extent.X, MarginRectangle.Extent.Y));
    // Shares one budget of 0.25 among the cells of the view: with 4 pages each gets 0.0625.
    PageImages.SetTargetRenderTime(0.25 / PagesPerView);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::Draw(HVFCanvas& Canvas)
{
    // The scrolling child fills the whole box and draws the page.
    if (Zoomed)
        return;
    EnsureLayout();
    const int NumPages = GetNumPages();
    // The last view may be partly filled: with 10 pages, FirstPage 8 and 4 per view, this is 9.
    // With no pages it is -1 and the loops below do not run.
    const int LastVisible = std::min(FirstPage + PagesPerView, NumPages) - 1;
    Canvas.PushClip();
    // Cuts the page areas out of the clip, so the backdrop and frames are painted around the pages
    // and not beneath them.
    for (int Page = FirstPage; Page <= LastVisible; ++Page)
        Canvas.ExcludeClipRectangle(PageFrames[Page - FirstPage].Origin.X, PageFrames[Page - FirstPage].Origin.Y,
                                    PageFrames[Page - FirstPage].Extent.X, PageFrames[Page - FirstPage].Extent.Y,
                                    true);
    Canvas.ApplyClip();
    Canvas.FillRectangle(GetLocalBoundingBox(), HVFGetColorMetric(cm3DShadow));
    const HVRColor DarkShadow = HVFGetColorMetric(cm3DDarkShadow);
    for (int Page = FirstPage; Page <= LastVisible; ++Page)
    {
        const HVFRectangle& Frame = PageFrames[Page - FirstPage];
        // The chosen frame takes the place of the plain border and shadow and reaches 5 pixels
        // out, past the cell's decoration into the gap.
        if (IsPageChosen(Page))
            DrawChosenFrame(Canvas, Frame, 0);
        else
        {
            HVFRectangle Border = Frame;
            Border.Inflate(1);
            Canvas.DrawSolidFrame(Border, DarkShadow, 1, 1);
            Canvas.FillRectangle(HVFRectangle(Frame.GetBottomRight().X + 1, Frame.Origin.Y + 2, 2, Frame.Extent.Y), DarkShadow);
            Canvas.FillRectangle(HVFRectangle(Frame.Origin.X + 2, Frame.GetBottomRight().Y + 1, Frame.Extent.X, 2), DarkShadow);
        }
    }
    // The full clip has to be back before the pages are drawn, since their areas were excluded
    // above.
    Canvas.PopClip();
    Canvas.ApplyClip();
    PreparePageImages();
    for (int Page = FirstPage; Page <= LastVisible; ++Page)
    {
        const HVFRectangle& Frame = PageFrames[Page - FirstPage];
        const HVFRectangle& Content = PageContents[Page - FirstPage];
        FillMargins(Canvas, Frame, Content);
        Canvas.DrawBitmap(PageImages.GetPageBitmap(Page, Canvas.GetHDC()), Content.Origin.X, Content.Origin.Y,
                          Content.Extent.X, Content.Extent.Y);
    }
}

// ---- Zooming and paging -------------------------------------------------------------------------------------

void HVFOxHVF_PrintPreviewPageDisplayGlyph::ZoomToPage(int Page)
{
    HVAssertText(not Zoomed, "not IsZoomed");
    if (Zoomed)
        return;
    Zoomed = true;
    // Clamped to the document; with no pages the index becomes 0.
    ZoomedPage = std::max(0, std::min(Page, GetNumPages() - 1));
    const HVFRectangle Box = GetLocalBoundingBox();
    const int Bar = HVFGetSizeMetric(smScrollBarThickness).X;
    const HVFPoint Spacing8 = HVFGetSizeMetric(smSpacing8);
    // Room for both scroll bars and the white band is set aside in advance, so the page does not
    // depend on which bars appear.
    const long AvailableWidth = std::max(1L, Box.Extent.X - Bar - 2 * Spacing8.X);
    const long AvailableHeight = std::max(1L, Box.Extent.Y - HVFGetSizeMetric(smScrollBarThickness).Y - 2 * Spacing8.Y);
    const double MarginWidth = std::max(1.0, MarginRectangle.Extent.X);
    const double MarginHeight = std::max(1.0, MarginRectangle.Extent.Y);
    const HVFPoint WidthFilling(AvailableWidth, CeilToInt(AvailableWidth * MarginHeight / MarginWidth));
    const HVFPoint HeightFilling(CeilToInt(AvailableHeight * MarginWidth / MarginHeight), AvailableHeight);
    // Takes the larger of the two fits, so the page fills the space in one direction and may
    // scroll in the other. With 800 by 600 available and margins 200 by 285, filling the height
    // gives a width of 422, below 800, so the width is filled instead: 800 by 1140, scrolled
    // vertically. With margins 285 by 200, filling the height gives 855 by 600, scrolled
    // horizontally.
    const HVFPoint Size = HeightFilling.X < AvailableWidth ? WidthFilling : HeightFilling;
    ZoomedPageGlyph = new HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph(this, Size);
    ZoomContainer = new ScrollingContainerGlyph(ZoomedPageGlyph, 0, 0, sbWhenNeeded, sbWhenNeeded, 0, HVFPoint(0, 0));
    AddChild(ZoomContainer);
    // The grid's own size does not change: only the new child needs sizes and a place.
    ZoomContainer->ComputeDesiredSizes();
    PlaceChild(ZoomContainer, GetLocalBoundingBox());
    Invalidate();
}

int HVFOxHVF_PrintPreviewPageDisplayGlyph::Unzoom()
{
    HVAssertText(Zoomed, "IsZoomed");
    if (not Zoomed)
        return ZoomedPage;
    // Deleting the container is the whole clean-up here; both pointers must then be cleared,
    // because other methods test ZoomedPageGlyph before using it.
    DeleteChild(ZoomContainer);
    ZoomContainer = nullptr;
    ZoomedPageGlyph = nullptr;
    Zoomed = false;
    // Moves the view as little as possible to show the page that was enlarged. With 4 per view and
    // FirstPage 0, page 6 gives max(3, 0) = 3, so it lands in the last cell; with FirstPage 5,
    // page 2 gives 2 and lands in the first. A page already in view leaves FirstPage alone.
    const int Visible = std::max(ZoomedPage + 1 - PagesPerView, std::min(ZoomedPage, FirstPage));
    if (Visible != FirstPage)
        FirstPage = Visible;
    Invalidate();
    return ZoomedPage;
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::ZoomIn()
{
    // Halves the view down to a single page and then enlarges it; a further call does nothing.
    // ZoomOut goes the other way, first closing the enlarged page without changing PagesPerView.
    if (PagesPerView > 1)
        SetPagesPerView(PagesPerView / 2);
    else if (not Zoomed)
        ZoomToPage(FirstPage);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::ZoomOut()
{
    if (Zoomed)
        Unzoom();
    else if (PagesPerView < 64)
        SetPagesPerView(PagesPerView * 2);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::SetPagesPerView(int N)
{
    // Comes first because Unzoom works out FirstPage from the old PagesPerView.
    if (Zoomed)
        Unzoom();
    PagesPerView = std::clamp(N, 1, 64);
    // Pulls the view back so that it is full where the document allows: with 10 pages, N = 8 and
    // FirstPage 5 it becomes 2. With fewer pages than N it becomes 0.
    FirstPage = std::max(0, std::min(FirstPage, GetNumPages() - PagesPerView));
    LayoutValid = false;
    Invalidate();
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::SetFirstPage(int Page)
{
    if (Zoomed)
        Unzoom();
    // Clamps to the last page, not to the last full view, so empty cells may follow. The cells do
    // not depend on FirstPage, so the layout stays valid.
    FirstPage = std::max(0, std::min(Page, GetNumPages() - 1));
    Invalidate();
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::SetZoomedPage(int Page)
{
    // Pages share one size, so stepping to another needs a redraw but no new layout, and the
    // container stays.
    ZoomedPage = std::max(0, std::min(Page, GetNumPages() - 1));
    if (ZoomedPageGlyph)
        ZoomedPageGlyph->Invalidate();
    Invalidate();
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::GoToFirst()
{
    if (Zoomed)
        SetZoomedPage(0);
    else
        SetFirstPage(0);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::GoBackView()
{
    if (Zoomed)
        SetZoomedPage(ZoomedPage - 1);
    else
        SetFirstPage(FirstPage - PagesPerView);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::GoBackRow()
{
    // Columns may be stale after a view-size change; GetColumns computes the layout first. An
    // enlarged page has no rows, so there a row, a view and a single step all move by one page.
    if (Zoomed)
        SetZoomedPage(ZoomedPage - 1);
    else
        SetFirstPage(FirstPage - GetColumns());
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::GoBackOne()
{
    if (Zoomed)
        SetZoomedPage(ZoomedPage - 1);
    else
        SetFirstPage(FirstPage - 1);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::GoForwardOne()
{
    // Stops once the last page is in view.
    if (Zoomed)
        SetZoomedPage(ZoomedPage + 1);
    else if (FirstPage + PagesPerView < GetNumPages())
        SetFirstPage(FirstPage + 1);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::GoForwardRow()
{
    if (Zoomed)
        SetZoomedPage(ZoomedPage + 1);
    else if (FirstPage + PagesPerView < GetNumPages())
        SetFirstPage(FirstPage + GetColumns());
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::GoForwardView()
{
    // With 10 pages and 4 per view the steps are 0, 4 and 8, the last view showing two pages.
    // GoToLast shows a full view instead, starting at 6.
    if (Zoomed)
        SetZoomedPage(ZoomedPage + 1);
    else if (FirstPage + PagesPerView < GetNumPages())
        SetFirstPage(FirstPage + PagesPerView);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::GoToLast()
{
    if (Zoomed)
        SetZoomedPage(GetNumPages() - 1);
    else
        SetFirstPage(std::max(0, GetNumPages() - PagesPerView));
}

HVString HVFOxHVF_PrintPreviewPageDisplayGlyph::GetPageLabelText()
{
    const int NumPages = GetNumPages();
    HVStringStream Text(64);
    if (Zoomed)
        Text << "Page " << ZoomedPage + 1;
    else
    {
        const int First = FirstPage + 1;
        // For FirstPage 8 with 4 per view and 10 pages the label reads "Pages 9 through 10 of 10".
        const int Last = std::min(FirstPage + PagesPerView, NumPages);
        if (First == Last)
            Text << "Page " << First;
        else
            Text << "Pages " << First << " through " << Last;
    }
    Text << " of " << NumPages;
    return Text;
}

// ---- Choosing pages -----------------------------------------------------------------------------------------

bool HVFOxHVF_PrintPreviewPageDisplayGlyph::IsPageChosen(int Page) const
{
    // A page beyond the array's end counts as not chosen, so the array need not be as long as the
    // document.
    return Page >= 0 and Page < SelectedPages.GetLength() and SelectedPages[Page];
}

HVArray<long> HVFOxHVF_PrintPreviewPageDisplayGlyph::GetChosenPageNumbers() const
{
    // Counted first because the result is created at its final length. Chosen indexes 0 and 2 give
    // the numbers 1 and 3, in ascending order.
    int Count = 0;
    for (int Page = 0; Page < SelectedPages.GetLength(); ++Page)
        Count += SelectedPages[Page] ? 1 : 0;
    HVArray<long> Numbers(Count);
    int i = 0;
    for (int Page = 0; Page < SelectedPages.GetLength(); ++Page)
        if (SelectedPages[Page])
            Numbers[i++] = Page + 1;
    return Numbers;
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::ClearSelection()
{
    for (int Page = 0; Page < SelectedPages.GetLength(); ++Page)
        SelectedPages[Page] = false;
    SelectionAnchor = 0;
}

int HVFOxHVF_PrintPreviewPageDisplayGlyph::GetPageAtPoint(int X, int Y)
{
    // While a page is enlarged the point is not tested; PressAt and the cursor handler check the
    // page's bounds themselves. In the grid, borders, gaps and empty cells give -1.
    if (Zoomed)
        return ZoomedPage;
    EnsureLayout();
    const int LastVisible = std::min(FirstPage + PagesPerView, GetNumPages()) - 1;
    const HVFPoint Local = WindowToGlyphCoords(HVFPoint(X, Y));
    for (int Page = FirstPage; Page <= LastVisible; ++Page)
    {
        const HVFRectangle& Frame = PageFrames[Page - FirstPage];
        if (Local.X >= Frame.Origin.X and Local.X < Frame.GetBottomRight().X and Local.Y >= Frame.Origin.Y and
            Local.Y < Frame.GetBottomRight().Y)
            return Page;
    }
    return -1;
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::Press(int X, int Y, bool Shift, bool Control)
{
    const int Page = GetPageAtPoint(X, Y);
    if (Page < 0)
        return;
    if (MouseTool == mtInspection)
    {
        if (Zoomed)
            Unzoom();
        else
            ZoomToPage(Page);
        return;
    }
    const int NumPages = GetNumPages();
    if (Shift or Control)
    {
        // Shift chooses and Control clears the run from the last pressed page to this one; with
        // both held it clears. With the anchor at 2, Shift on 5 chooses 2 to 5 and moves the
        // anchor to 5, and Control on 4 then clears 4 and 5. Before a first press the anchor is 0,
        // so the run starts at the first page.
        const int From = std::clamp(std::min(SelectionAnchor, Page), 0, NumPages);
        const int To = std::clamp(std::max(SelectionAnchor, Page), 0, NumPages);
        for (int P = From; P <= To and P < NumPages; ++P)
            SelectedPages[P] = not Control;
    }
    else
        SelectedPages[Page] = not IsPageChosen(Page);
    SelectionAnchor = Page;
    Invalidate();
    // The enlarged page draws its own chosen frame, so it needs a redraw too.
    if (ZoomedPageGlyph)
        ZoomedPageGlyph->Invalidate();
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::PressAt(HVFMouseMessage& Message)
{
    // While a page is enlarged only presses on it count.
    if (Zoomed and not(ZoomedPageGlyph and ZoomedPageGlyph->BoundingBoxContains(Message.X, Message.Y)))
        return;
    Message.SetHandled();
    // With the inspection tool this may delete ZoomedPageGlyph through Unzoom, so the glyph must
    // not be used after it.
    Press(Message.X, Message.Y, Message.Shift, Message.Control);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    DrawableGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (not Message.IsHandled() and Phase)
        PressAt(Message);
}

// A double-click acts as one more press.
void HVFOxHVF_PrintPreviewPageDisplayGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message,
                                                                             bool Phase)
{
    // With the selection tool and no modifier key, the first click flips the page's choice and the
    // double-click flips it back.
    DrawableGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    if (not Message.IsHandled() and Phase)
        PressAt(Message);
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase)
{
    DrawableGlyph::HandleSetCursorMouseMessage(Message, Phase);
    // Acts when Phase is false, unlike the press handlers, which act when it is true.
    if (Message.IsHandled() or Phase)
        return;
    // Off the pages the message stays unhandled, which leaves the cursor to others.
    if (Zoomed ? not(ZoomedPageGlyph and ZoomedPageGlyph->BoundingBoxContains(Message.X, Message.Y))
               : GetPageAtPoint(Message.X, Message.Y) < 0)
        return;
    if (MouseTool == mtSelection)
        HVRSetCursor(GetNamedCursor("HVF_PointingHandCursor"));
    else
        HVRSetCursor(GetNamedCursor(Zoomed ? "HVF_ZoomOutCursor" : "HVF_ZoomInCursor"));
    Message.SetHandled();
}

// ---- Printing -----------------------------------------------------------------------------------------------

void HVFOxHVF_PrintPreviewPageDisplayGlyph::PrintChosenPages()
{
    // The page numbers are set on a copy, so the previewed document keeps its own selection.
    HVFO_Document Chosen = Document;
    const HVArray<long> Numbers = GetChosenPageNumbers();
    Chosen.SetSelectedPageNumbers(Numbers.GetReadOnlyIterator(Numbers.GetLength()));
    HVFO_PrintDocumentOptions Options;
    Options.ShowPrintDialog = true;
    // With nothing chosen the range choice keeps its default and the list of page numbers is
    // empty.
    if (Numbers.GetLength() > 0)
        Options.InitialRangeChoice = HVFO_PrintDocumentOptions::Selection;
    HVFO_PrintDocument(Chosen, Options);
    // The print dialog can change the printer or its paper. If the metrics differ, the pages are
    // laid out again and the choice is cleared; otherwise both stay.
    RefreshPrinterMetrics();
}

void HVFOxHVF_PrintPreviewPageDisplayGlyph::RunPageSetup()
{
    HVShowPageSetupDialog();
    RefreshPrinterMetrics();
}
