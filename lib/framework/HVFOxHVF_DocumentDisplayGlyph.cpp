/*
 * Shows a document as one tall page behind two scroll bars and turns keys, mouse and commands into
 * scrolling, following links, printing and export. Layout settles which bars show by paginating
 * with trial settings, because a bar takes width from the text and so changes its height. Drawing,
 * hit testing and saved positions then work from that pagination and the slider positions. Sliders
 * count pixels down from the top, while the page is measured in millimetres up from its bottom.
 * Scroll targets set beforehand wait until Draw finds a finished layout.
 */
#include "lib/framework/HVFOxHVF_DocumentDisplayGlyph.h"

#include "lib/framework/HVFOxHVF_PrintPreviewDialogBox.h"
#include "lib/framework/HVF_FileNameQueryDialogBox.h"

#include "lib/controls/HVF_MouseWheelScroll.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/documents/HVFO_ExportDocumentToHTML.h"
#include "lib/documents/HVFO_ExportDocumentToText.h"
#include "lib/documents/HVFO_PrintDocument.h"

#include "lib/graphics/HVPIC_DeviceContextCanvas.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/gdi/HVR_Cursor.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Printer.h"
#include "lib/core/HV_URI.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A pending scroll position's X at or below this counts as none.
constexpr double NoPendingPosition = -9.9e29;
// Lies a little above NoPendingPosition, so Draw can test with a plain greater-than and needs no
// exact match of floating-point values.
constexpr double PendingPositionThreshold = -9.8e29;

// Pixels for millimetres, as the document's sizes are measured: a hair less, rounded up.
int MillimetresToPixels(double Millimetres, double MillimetresPerPixel)
{
    // At 0.25 mm per pixel, 25.4 mm is 101.6 pixels and gives 102. A size of exactly 100 pixels
    // that rounding has made 100.000001 still gives 100, not 101.
    return static_cast<int>(std::ceil(Millimetres / MillimetresPerPixel - 0.00001));
}

// A picture canvas on a device context over a rectangle of it, in the screen's millimetres, so that layout and
// drawing measure alike whatever the rectangle's size.
class ScreenPictureCanvas
{
public:
    ScreenPictureCanvas(HDC DC, const HVRectangleInt32& Area)
        : Canvas(DC, Area, HVPICCanvas::dkScreen, AreaInMillimetres(Area))
    {
        Canvas.Initialize();
    }
    HVPICCanvas& Get() { return Canvas; }

private:
    static HVPoint2DDouble AreaInMillimetres(const HVRectangleInt32& Area)
    {
        const HVPoint2DDouble PerPixel = HVFOxHVF_DocumentDisplayGlyph::GetMillimetresPerPixel();
        // At 96 dpi a pixel is about 0.2646 mm, so an area of 960 by 480 pixels becomes 254 by 127
        // mm. An empty area counts as one pixel, which keeps the canvas from having no size.
        return HVPoint2DDouble(std::max(1L, Area.Extent.X) * PerPixel.X, std::max(1L, Area.Extent.Y) * PerPixel.Y);
    }

    HVPICDeviceContextCanvas Canvas;
};

// The width of a scroll bar's natural size across the bar.
int NaturalThickness(ScrollBarGlyph* Bar, bool Vertical)
{
    Bar->ComputeDesiredSizes();
    return Vertical ? Bar->GetDesiredSize().Natural.X : Bar->GetDesiredSize().Natural.Y;
}

bool IsForbiddenInFileName(char Ch)
{
    return HVString("\"*/:<>?\\|").FindIndexOfFirstOccurence(Ch) >= 0;
}

} // namespace

// A title "Q1/Q2: sales" is proposed as "Q1Q2 sales"; a null title gives "Report".
HVString HVFOxHVF_GetExportFileNameProposal(const HVString& Title)
{
    if (Title.IsNull())
        return "Report";
    HVString Name;
    for (int i = 0; i < Title.GetLength(); ++i)
    {
        // Read as unsigned, bytes from 128 up pass the test; as a signed char they would be
        // negative and letters outside ASCII would be lost.
        const unsigned char Ch = static_cast<unsigned char>(Title[i]);
        if (Ch >= 32 and Ch != 127 and not IsForbiddenInFileName(static_cast<char>(Ch)))
            Name += static_cast<char>(Ch);
    }
    HVFileName File(Name);
    File.SetExtension(HVString());
    return File.GetName();
}

HVFOxHVF_DocumentDisplayGlyph::HVFOxHVF_DocumentDisplayGlyph(const HVFO_Document& Document)
    : Renderer(Document),
      VerticalBar(new VerticalScrollBarGlyph(100, 10, 1, 0, true)),
      HorizontalBar(new HorizontalScrollBarGlyph(100, 10, 1, 0, true)),
      HorizontalLineStep(2 * HVFGetSizeMetric(smSpacing32).X),
      VerticalLineStep(2 * HVFGetSizeMetric(smSpacing32).Y),
      LeftMargin(HVFGetSizeMetric(smSpacing16).X),
      RightMargin(HVFGetSizeMetric(smSpacing16).X),
      TopMargin(HVFGetSizeMetric(smSpacing16).Y),
      BottomMargin(HVFGetSizeMetric(smSpacing16).Y),
      PendingScrollPosition(NoPendingPosition, 0)
{
    SetAutoDesiredSizeMode(true);
    SetFocusOnClickMode(true);
    SetFrameStyle(3);
    SetPreferredWidthFraction(0.5);
    AddHelpTopic("Document-Display-Control", 0);
    AddChild(VerticalBar);
    AddChild(HorizontalBar);
}

HVFOxHVF_DocumentDisplayGlyph::~HVFOxHVF_DocumentDisplayGlyph() = default;

// Layout, drawing and hit testing convert through this one scale, which keeps a click on the text
// it was aimed at. The cast matters: 508 mm over 1920 pixels is 0.2646, but 0 in integer division.
HVPoint2DDouble HVFOxHVF_DocumentDisplayGlyph::GetMillimetresPerPixel()
{
    const HVFPoint Pixels = HVFGetSizeMetric(smScreenSize);
    const HVFPoint Millimetres = HVFGetSizeMetric(smScreenSizeMillimetres);
    // Before the metrics exist, a 96-dpi screen.
    if (Pixels.X <= 0 or Pixels.Y <= 0 or Millimetres.X <= 0 or Millimetres.Y <= 0)
        return HVPoint2DDouble(25.4 / 96, 25.4 / 96);
    return HVPoint2DDouble(static_cast<double>(Millimetres.X) / Pixels.X,
                           static_cast<double>(Millimetres.Y) / Pixels.Y);
}

ScrollBarGlyph* HVFOxHVF_DocumentDisplayGlyph::GetVerticalScrollBar() const
{
    return VerticalBar;
}

ScrollBarGlyph* HVFOxHVF_DocumentDisplayGlyph::GetHorizontalScrollBar() const
{
    return HorizontalBar;
}

void HVFOxHVF_DocumentDisplayGlyph::SetDocument(const HVFO_Document& Document)
{
    Renderer.SetDocument(Document);
    if (not LaidOut)
        return;
    // PlaceScrollBars keeps the slider where it is as far as the new size allows, so without this
    // the new document would open at the old one's position.
    VerticalBar->SetSliderPosition(0, false);
    HorizontalBar->SetSliderPosition(0, false);
    Layout();
    Invalidate();
}

void HVFOxHVF_DocumentDisplayGlyph::SetPreferredWidthFraction(double F)
{
    HVAssertText(0.0 < F and F <= 1.0, "0.0 < F and F <= 1.0");
    // A value outside the range is still brought into it after the assertion: 0 becomes 0.01. On a
    // screen 1920 pixels wide, 0.5 gives 960.
    F = std::clamp(F, 0.01, 1.0);
    PreferredWidth = std::ceil(HVFGetSizeMetric(smScreenSize).X * F);
}

void HVFOxHVF_DocumentDisplayGlyph::SetPendingScrollPosition(double X, double Y)
{
    PendingScrollPosition = HVPoint2DDouble(X, Y);
}

// ---- Sizes --------------------------------------------------------------------------------------------------

HVFRectangle HVFOxHVF_DocumentDisplayGlyph::GetInnerArea() const
{
    const HVFPoint Frame = HVFCanvas::GetFrameThickness(GetFrameStyle());
    HVFRectangle Inner = GetLocalBoundingBox();
    Inner.Deflate(Frame.X, Frame.Y);
    Inner.Extent.X = std::max(0L, Inner.Extent.X);
    Inner.Extent.Y = std::max(0L, Inner.Extent.Y);
    return Inner;
}

HVFRectangle HVFOxHVF_DocumentDisplayGlyph::GetContentArea() const
{
    HVFRectangle Content = GetInnerArea();
    // Follows the two flags, not where the bars stand, so Layout can set a flag and at once ask
    // what room would be left.
    if (HorizontalBarShown)
        Content.Extent.Y -= NaturalThickness(HorizontalBar, false);
    if (VerticalBarShown)
        Content.Extent.X -= NaturalThickness(VerticalBar, true);
    Content.Extent.X = std::max(1L, Content.Extent.X);
    Content.Extent.Y = std::max(1L, Content.Extent.Y);
    return Content;
}

HVFPoint HVFOxHVF_DocumentDisplayGlyph::GetDocumentSize() const
{
    // Describes the latest pagination, so after a change of width Repaginate has to run again
    // before this is used.
    const HVPoint2DDouble PerPixel = GetMillimetresPerPixel();
    const HVPoint2DDouble Page = Renderer.GetPageSize();
    return HVFPoint(MillimetresToPixels(Page.X, PerPixel.X), MillimetresToPixels(Page.Y, PerPixel.Y));
}

bool HVFOxHVF_DocumentDisplayGlyph::FitsHorizontally() const
{
    return GetContentArea().Extent.X >= GetDocumentSize().X;
}

bool HVFOxHVF_DocumentDisplayGlyph::FitsVertically() const
{
    return GetContentArea().Extent.Y >= GetDocumentSize().Y;
}

void HVFOxHVF_DocumentDisplayGlyph::Repaginate(HVPICCanvas& Canvas, int Width, int Height)
{
    const HVPoint2DDouble PerPixel = GetMillimetresPerPixel();
    Renderer.SetPageMargins(LeftMargin * PerPixel.X + 0.00001, RightMargin * PerPixel.X + 0.00001,
                            TopMargin * PerPixel.Y + 0.00001, BottomMargin * PerPixel.Y + 0.00001);
    // A width of 0 means the content area as the current flags leave it; a height of 0 lets the
    // content decide.
    if (Width <= 0)
        Width = GetContentArea().Extent.X;
    const double PageHeight = Height > 0 ? Height * PerPixel.Y : HVFO_DocumentRenderer::ContentHeight;
    // Draw blanks the display while this is set, so a paint that comes in midway does not touch
    // half-made pages. The guard clears it on an exception too.
    Repaginating = true;
    const auto Done = HVOnScopeExit([this] { Repaginating = false; });
    Renderer.SetWrapWidth(0);
    Renderer.Repaginate(Canvas, Width * PerPixel.X, PageHeight);
    // Narrower than its widest unbreakable block, the page would cut it off: it takes that width and scrolls, while
    // the text still wraps within the view.
    if (Renderer.GetMinimumPageWidth() > Width * PerPixel.X and not Renderer.HasFormattingFailed())
    {
        // With a view of 200 mm and a table that needs 260, the first pass reports 260; the second
        // lets the page grow to that and wraps text at 200.
        Renderer.SetWrapWidth(Width * PerPixel.X);
        Renderer.Repaginate(Canvas, HVFO_DocumentRenderer::MinWidth, PageHeight);
    }
}

void HVFOxHVF_DocumentDisplayGlyph::ComputeDesiredSize()
{
    if (KeepExplicitDesiredSize())
        return;
    const HVFPoint Spacing32 = HVFGetSizeMetric(smSpacing32);
    // When filling, the display asks for whatever it can get and accepts as little as smSpacing32;
    // no pagination is needed to say so.
    if (LayoutMode != lmFitToDocument)
    {
        HVAssertText(LayoutMode == lmFill, "false");
        DesiredSize = HVFDesiredSize(HVFPoint(HVFUnboundedLength, HVFUnboundedLength), Spacing32,
                                     HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
        return;
    }
    const HVPoint2DDouble PerPixel = GetMillimetresPerPixel();
    const HVR_DeviceContext ScreenDC = HVFGetScreenDC();
    ScreenPictureCanvas Canvas(ScreenDC.GetHDC(), HVRectangleInt32(0, 0, 100, 100));
    const int Preferred = static_cast<int>(PreferredWidth);
    Repaginate(Canvas.Get(), Preferred, 0);
    const int A = MillimetresToPixels(Renderer.GetMinimumPageWidth(), PerPixel.X);
    const int B = MillimetresToPixels(Renderer.GetNaturalPageWidth(), PerPixel.X);
    // The preferred width is held between the narrowest and the natural page width. With A 300 and
    // B 700, a preferred 960 becomes 700; with A 1000 and B 1200 it becomes 1000. If A exceeds B,
    // B wins.
    const int G = std::min(B, std::max(A, Preferred));
    if (G != Preferred)
        Repaginate(Canvas.Get(), G, 0);
    const HVFPoint Document = GetDocumentSize();
    const HVFPoint Frame = HVFCanvas::GetFrameThickness(GetFrameStyle());
    const int Spacing16 = HVFGetSizeMetric(smSpacing16).Y;
    // Should A exceed B, this still gives std::clamp a lower bound no greater than the upper one.
    const long Narrowest = std::min(A, B);
    const long NaturalWidth = std::clamp<long>(Document.X + 2 * Frame.X, Narrowest, std::max<long>(Narrowest, B));
    const long NaturalHeight = std::max<long>(Document.Y + 2 * Frame.Y, Spacing16);
    DesiredSize = HVFDesiredSize(HVFPoint(NaturalWidth, NaturalHeight), HVFPoint(Narrowest, Spacing16),
                                 HVFPoint(std::max<long>(Narrowest, B), HVFUnboundedLength));
}

void HVFOxHVF_DocumentDisplayGlyph::Layout()
{
    LaidOut = true;
    const HVFRectangle Inner = GetInnerArea();
    const HVFPoint Spacing12 = HVFGetSizeMetric(smSpacing12);
    const HVR_DeviceContext ScreenDC = HVFGetScreenDC();
    ScreenPictureCanvas Canvas(ScreenDC.GetHDC(),
                               HVRectangleInt32(0, 0, std::max(Inner.Extent.X, Spacing12.X),
                                                std::max(Inner.Extent.Y, Spacing12.Y)));
    // The trial starts as for a long document, with the vertical bar alone. A Repaginate with
    // width 0 wraps to the room these flags leave, so a flag must be set before the call it is to
    // affect.
    VerticalBarShown = true;
    HorizontalBarShown = false;
    Repaginate(Canvas.Get(), 0, 0);
    if (not FitsVertically())
    {
        // Just too long: perhaps the width the bar gives back makes it short enough.
        if (GetDocumentSize().Y - GetContentArea().Extent.Y < 2 * HVFGetSizeMetric(smSpacing32).Y)
        {
            // If the text still does not fit, the bar returns and the pages must be made again,
            // because the last pagination was for the wider area.
            VerticalBarShown = false;
            Repaginate(Canvas.Get(), 0, 0);
            if (not FitsVertically())
            {
                VerticalBarShown = true;
                Repaginate(Canvas.Get(), 0, 0);
            }
        }
        HorizontalBarShown = not FitsHorizontally();
    }
    else if (FitsHorizontally())
    {
        // The bar is not needed, so the text takes its width back: with an inner width of 800 and
        // a bar of 17, it goes from 783 to 800.
        VerticalBarShown = false;
        Repaginate(Canvas.Get(), 0, 0);
    }
    else
    {
        // Short enough but too wide. A page of 790 pixels misses 783 but fits 800, so dropping the
        // vertical bar may be enough.
        VerticalBarShown = false;
        bool Fits = FitsHorizontally();
        if (not Fits)
        {
            HorizontalBarShown = true;
            // The horizontal bar takes height, so a page that fitted before may now be too tall.
            Fits = FitsVertically();
        }
        // If neither way fits, both bars show. The vertical bar is then back as it was in the
        // first trial, so that pagination still has the right width and is kept.
        if (Fits)
            Repaginate(Canvas.Get(), 0, 0);
        else
            VerticalBarShown = true;
    }
    // When fitting to the document, a page shorter than the view is made exactly as high as the
    // view.
    if (LayoutMode == lmFitToDocument and FitsVertically())
        Repaginate(Canvas.Get(), 0, GetContentArea().Extent.Y);
    PlaceScrollBars();
}

// Where both bars show, each stops short of the corner, which Draw fills. A hidden bar gets no
// size and sits just outside the inner area.
void HVFOxHVF_DocumentDisplayGlyph::PlaceScrollBars()
{
    const HVFRectangle Inner = GetInnerArea();
    const int VerticalWidth = VerticalBarShown ? NaturalThickness(VerticalBar, true) : 0;
    const int HorizontalHeight = HorizontalBarShown ? NaturalThickness(HorizontalBar, false) : 0;
    if (VerticalBarShown)
        PlaceChild(VerticalBar, Inner.Origin.X + Inner.Extent.X - VerticalWidth, Inner.Origin.Y, VerticalWidth,
                   std::max(0L, Inner.Extent.Y - HorizontalHeight));
    else
        PlaceChild(VerticalBar, Inner.Origin.X + Inner.Extent.X, Inner.Origin.Y, 0, 0);
    if (HorizontalBarShown)
        PlaceChild(HorizontalBar, Inner.Origin.X, Inner.Origin.Y + Inner.Extent.Y - HorizontalHeight,
                   std::max(0L, Inner.Extent.X - VerticalWidth), HorizontalHeight);
    else
        PlaceChild(HorizontalBar, Inner.Origin.X, Inner.Origin.Y + Inner.Extent.Y, 0, 0);

    const HVFRectangle Content = GetContentArea();
    const HVFPoint Document = GetDocumentSize();
    auto SetBar = [](ScrollBarGlyph* Bar, long ContentExtent, long DocumentExtent, int LineStep) {
        const int DocumentSize = static_cast<int>(std::max(1L, DocumentExtent));
        const int PageSize = static_cast<int>(std::max(1L, std::min(ContentExtent, DocumentExtent)));
        const int LineSize = static_cast<int>(std::max(1L, std::min<long>(LineStep, DocumentExtent)));
        // Keeps the slider within its range after a change of size: with a document of 2000, a
        // page of 600 and a slider at 1700, it moves to 1400. PageSize never exceeds DocumentSize,
        // so the range is not negative.
        const int Position = std::max(0, std::min(DocumentSize - PageSize, Bar->GetSliderPosition()));
        Bar->SetSizesAndPosition(DocumentSize, PageSize, LineSize, Position, false);
    };
    if (VerticalBarShown)
        SetBar(VerticalBar, Content.Extent.Y, Document.Y, VerticalLineStep);
    if (HorizontalBarShown)
        SetBar(HorizontalBar, Content.Extent.X, Document.X, HorizontalLineStep);
}

// ---- Scrolling and drawing ----------------------------------------------------------------------------------

HVPoint2DDouble HVFOxHVF_DocumentDisplayGlyph::GetScrollPosition()
{
    // Y is the height of the view's top edge above the page's bottom: a document of 2000 pixels
    // with its slider at 300 gives 1700 pixels, turned into millimetres. A hidden bar gives 0, not
    // the top's height.
    const HVPoint2DDouble PerPixel = GetMillimetresPerPixel();
    const double X = HorizontalBarShown ? HorizontalBar->GetSliderPosition() * PerPixel.X : 0;
    const double Y =
        VerticalBarShown ? (GetDocumentSize().Y - VerticalBar->GetSliderPosition()) * PerPixel.Y : 0;
    return HVPoint2DDouble(X, Y);
}

void HVFOxHVF_DocumentDisplayGlyph::ScrollToPosition(double X, double Y)
{
    // Undoes GetScrollPosition: 1700 pixels up from the bottom of 2000 puts the slider at 300.
    // Targets beyond the end are clamped, and a direction whose bar is hidden is left alone.
    const HVPoint2DDouble PerPixel = GetMillimetresPerPixel();
    if (VerticalBarShown)
        VerticalBar->SetSliderPositionClamped(
            GetDocumentSize().Y - static_cast<int>(std::ceil(Y / PerPixel.Y)), false);
    if (HorizontalBarShown)
        HorizontalBar->SetSliderPositionClamped(static_cast<int>(std::ceil(X / PerPixel.X)), false);
    Invalidate();
}

// Shared by Draw and GetLinkTargetAtPoint, which must agree on where the page lies. With a page
// 500 mm high and a view of 150, the offset is -350 at the top of the document, hiding the lower
// 350 mm, and 0 with the slider at the end.
HVPoint2DDouble HVFOxHVF_DocumentDisplayGlyph::GetPageOriginOffset() const
{
    const HVPoint2DDouble PerPixel = GetMillimetresPerPixel();
    const int Horizontal = HorizontalBarShown ? HorizontalBar->GetSliderPosition() : 0;
    const int Vertical = VerticalBarShown ? VerticalBar->GetSliderPosition() : 0;
    const double ContentHeight = GetContentArea().Extent.Y * PerPixel.Y;
    return HVPoint2DDouble(-(Horizontal * PerPixel.X),
                           Vertical * PerPixel.Y - (Renderer.GetPageHeight() - ContentHeight));
}

void HVFOxHVF_DocumentDisplayGlyph::Draw(HVFCanvas& Canvas)
{
    Canvas.DrawFrame(GetLocalBoundingBox(), GetFrameStyle());
    const HVFRectangle Inner = GetInnerArea();
    if (Inner.Extent.X <= 0 or Inner.Extent.Y <= 0 or not LaidOut)
        return;
    const HVFPoint Spacing12 = HVFGetSizeMetric(smSpacing12);
    const HVFRectangle Content = GetContentArea();
    // Half laid out, the pages are not to be drawn from: blank until the layout is done.
    if (Repaginating or Content.Extent.X < Spacing12.X or Content.Extent.Y < Spacing12.Y)
    {
        Canvas.FillRectangle(Inner, HVFGetColorMetric(cmDefaultBackground));
        return;
    }
    if (PendingAnchor.IsNotNull())
    {
        const HVString Anchor = PendingAnchor;
        // Cleared before the jump, because scrolling asks for another paint and the target would
        // be applied again there, undoing later scrolling by the user.
        PendingAnchor = HVString();
        GoToAnchor(Anchor, false);
    }
    else if (PendingScrollPosition.X > PendingPositionThreshold)
    {
        const HVPoint2DDouble Position = PendingScrollPosition;
        PendingScrollPosition.X = NoPendingPosition;
        ScrollToPosition(Position.X, Position.Y);
    }
    {
        // The inner block ends the page canvas before the focus frame and corner are drawn on the
        // same device context. The page canvas works on the raw device context, so the content
        // area has to be moved by the origin of Canvas first.
        const HVFPoint Origin = Canvas.GetOrigin();
        ScreenPictureCanvas Page(Canvas.GetHDC(), Content.OffsetBy(Origin));
        const HVPoint2DDouble Offset = GetPageOriginOffset();
        Renderer.DrawPage(Page.Get(), 0, Offset.X, Offset.Y);
    }
    // The scrolling keys go to the document while it has the focus: a dotted frame inside its edge shows that.
    if (Canvas.IsOnFocusPath())
        Canvas.DrawFocusRectangle(Content.Origin.X + 1, Content.Origin.Y + 1, Content.Extent.X - 2,
                                  Content.Extent.Y - 2, HVRColor(), HVRColor());
    if (VerticalBarShown and HorizontalBarShown)
        Canvas.FillRectangle(HVFRectangle(Content.Origin.X + Content.Extent.X, Content.Origin.Y + Content.Extent.Y,
                                          Inner.Origin.X + Inner.Extent.X - (Content.Origin.X + Content.Extent.X),
                                          Inner.Origin.Y + Inner.Extent.Y - (Content.Origin.Y + Content.Extent.Y)),
                             HVFGetColorMetric(cmDefaultBackground));
}

// ---- Links --------------------------------------------------------------------------------------------------

HVString HVFOxHVF_DocumentDisplayGlyph::GetLinkTargetAtPoint(int X, int Y)
{
    if (not LaidOut)
        return HVString();
    const HVPoint2DDouble PerPixel = GetMillimetresPerPixel();
    // The content area is local to the display, while mouse points share the coordinates of
    // BoundingBox.
    const HVFRectangle Content = GetContentArea().OffsetBy(BoundingBox.Origin);
    if (X < Content.Origin.X or Y < Content.Origin.Y or X >= Content.GetBottomRight().X or Y >= Content.GetBottomRight().Y)
        return HVString();
    const HVPoint2DDouble Offset = GetPageOriginOffset();
    const double PageX = (X - Content.Origin.X) * PerPixel.X - Offset.X;
    // Turns the mouse's downward Y into the page's upward one. With a page of 500 mm, a view of
    // 150 and an offset of -350, the view's bottom edge is at 350 on the page and its top edge at
    // 500.
    const double PageY = (Content.GetBottomRight().Y - Y) * PerPixel.Y - Offset.Y;
    return Renderer.GetLinkTargetAt(PageX, PageY, 0);
}

void HVFOxHVF_DocumentDisplayGlyph::FollowLink(const HVString& Target)
{
    if (Target.IsNull())
        return;
    if (Target[0] == '#')
    {
        GoToAnchor(Target.GetRight(Target.GetLength() - 1), true);
        return;
    }
    // The shell's safe path: web and mail addresses and documents, never a program.
    HVAbsoluteURI(Target, 0).OpenWithShell();
}

void HVFOxHVF_DocumentDisplayGlyph::GoToAnchor(const HVString& Id, bool FromUser)
{
    // A host that set the request callback decides everything about a clicked link. Draw calls
    // with FromUser false and so never reaches a callback, which stops an anchor not found from
    // going round between host and display.
    if (FromUser and AnchorRequestCallback)
    {
        AnchorRequestCallback(Id);
        return;
    }
    HVFO_LocateIdResult Result;
    if (LaidOut)
        Renderer.LocateId(Id, Result);
    if (Result.Found)
    {
        // Called before the scroll, so a host that records the view gets the position being left.
        if (FromUser and AnchorFoundCallback)
            AnchorFoundCallback();
        // The origin is the lower edge of the target, so adding its height gives the upper one; 1
        // mm more leaves a little space above it.
        ScrollToPosition(GetScrollPosition().X, Result.Rect.Origin.Y + Result.Rect.Extent.Y + 1.0);
    }
    else if (FromUser and AnchorNotFoundCallback)
        AnchorNotFoundCallback(Id);
    else
        HVBeep();
}

void HVFOxHVF_DocumentDisplayGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    // The press over a link is only claimed; the link is followed on release.
    if (GetLinkTargetAtPoint(Message.X, Message.Y).IsNotNull())
        Message.SetHandled();
}

void HVFOxHVF_DocumentDisplayGlyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftUpMouseMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    const HVString Target = GetLinkTargetAtPoint(Message.X, Message.Y);
    if (Target.IsNull())
        return;
    Message.SetHandled();
    FollowLink(Target);
}

void HVFOxHVF_DocumentDisplayGlyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleSetCursorMouseMessage(Message, Phase);
    if (Message.IsHandled() or GetLinkTargetAtPoint(Message.X, Message.Y).IsNull())
        return;
    HVRSetCursor(HVFGetCursorMetric(cmPointingHandCursor));
    Message.SetHandled();
}

// ---- Wheel and autoscroll -----------------------------------------------------------------------------------

void HVFOxHVF_DocumentDisplayGlyph::HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleWheelMouseMessage(Message, Phase);
    if (not IsEnabled() or Phase or Message.IsHandled())
        return;
    // At most one line fewer than the document holds, but at least one. With a step of 64 and a
    // document 192 high, a wheel setting of 3 lines is cut to 2.
    const int Lines =
        std::max(1, std::min<int>(Message.NumLines, GetDocumentSize().Y / std::max(1, VerticalLineStep) - 1));
    for (int i = 0; i < Lines; ++i)
    {
        if (Message.Downward)
            VerticalBar->LineForward(true);
        else
            VerticalBar->LineBack(true);
    }
    Message.SetHandled();
}

void HVFOxHVF_DocumentDisplayGlyph::ScrollByAutoscroll(double DX, double DY)
{
    auto Move = [](ScrollBarGlyph* Bar, bool Shown, double Amount, int Step) {
        // Rounding up makes even a small forward amount move the view: 0.01 of a step of 64 is
        // 0.64 and gives 1 pixel.
        if (Shown and Amount != 0)
            Bar->SetSliderPositionClamped(Bar->GetSliderPosition() + static_cast<int>(std::ceil(Amount * Step)),
                                          true);
    };
    Move(HorizontalBar, HorizontalBarShown, DX, HorizontalLineStep);
    Move(VerticalBar, VerticalBarShown, DY, VerticalLineStep);
}

void HVFOxHVF_DocumentDisplayGlyph::HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleMiddleDownMouseMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or not(VerticalBarShown or HorizontalBarShown))
        return;
    const int Axes = VerticalBarShown and HorizontalBarShown ? wsBothAxes : VerticalBarShown ? wsVertical
                                                                                             : wsHorizontal;
    Message.SetHandled();
    HVFRunMouseWheelScroll(this, HVFWheelScrollCallback(this, &HVFOxHVF_DocumentDisplayGlyph::ScrollByAutoscroll),
                           Axes, wsFractions, 0.1, 99999.0);
}

// ---- Commands and keys --------------------------------------------------------------------------------------

void HVFOxHVF_DocumentDisplayGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    ControlGlyph::HandleCommandMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    if (auto* PrintCommand = dynamic_cast<HVFPrintCommandMessage*>(&Message))
    {
        Message.SetHandled();
        Print(PrintCommand->GetShowPrintDialog());
    }
    else if (dynamic_cast<HVFPrintPreviewCommandMessage*>(&Message))
    {
        Message.SetHandled();
        ShowPrintPreview();
    }
    else if (dynamic_cast<HVFPageSetupCommandMessage*>(&Message))
    {
        Message.SetHandled();
        HVShowPageSetupDialog();
    }
    else if (dynamic_cast<HVFOxHVF_ExportDocumentCommandMessage*>(&Message))
    {
        Message.SetHandled();
        ExportDocument();
    }
}

void HVFOxHVF_DocumentDisplayGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    ControlGlyph::HandleUpdateMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    if (dynamic_cast<HVFPrintCommandUpdateMessage*>(&Message) or
        dynamic_cast<HVFPrintPreviewCommandUpdateMessage*>(&Message) or
        dynamic_cast<HVFPageSetupCommandUpdateMessage*>(&Message) or
        dynamic_cast<HVFOxHVF_ExportDocumentCommandUpdateMessage*>(&Message))
    {
        // The cast holds only while all four types above derive from
        // HVFStandardCommandUpdateMessage.
        static_cast<HVFStandardCommandUpdateMessage&>(Message).Enabled = true;
        Message.SetHandled();
    }
}

void HVFOxHVF_DocumentDisplayGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    ControlGlyph::HandleNotificationMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    if (auto* Change = dynamic_cast<HVFScrollBarChangeNotificationMessage*>(&Message))
    {
        ScrollBarGlyph* Bar = Change->GetScrollBar();
        // The sliders themselves hold the scroll position, so a repaint is all that a change
        // needs; notices from other bars pass on.
        if (Bar == VerticalBar or Bar == HorizontalBar)
        {
            Invalidate();
            Message.SetHandled();
        }
    }
}

bool HVFOxHVF_DocumentDisplayGlyph::HandleKey(HVFDownKeyMessage& Message)
{
    // A scrolling action moves only a bar that shows; the key is taken either way.
    auto Vertical = [this](void (ScrollBarGlyph::*Move)(bool)) {
        if (VerticalBarShown)
            (VerticalBar->*Move)(true);
        return true;
    };
    auto Horizontal = [this](void (ScrollBarGlyph::*Move)(bool)) {
        if (HorizontalBarShown)
            (HorizontalBar->*Move)(true);
        return true;
    };
    // Leaves Alt with an arrow to the browser's history keys.
    if (Message.Alt)
        return false;
    const bool Control = Message.Control;
    switch (Message.KeyCode)
    {
    case kcPageUp:
        return Vertical(Control ? &ScrollBarGlyph::MoveToStart : &ScrollBarGlyph::PageBack);
    case kcPageDown:
        return Vertical(Control ? &ScrollBarGlyph::MoveToEnd : &ScrollBarGlyph::PageForward);
    case kcHome:
        return Vertical(&ScrollBarGlyph::MoveToStart) and Horizontal(&ScrollBarGlyph::MoveToStart);
    case kcEnd:
        // End goes to the bottom but back to the left edge, where lines begin.
        return Vertical(&ScrollBarGlyph::MoveToEnd) and Horizontal(&ScrollBarGlyph::MoveToStart);
    case kcLeft:
        return Horizontal(Control ? &ScrollBarGlyph::PageBack : &ScrollBarGlyph::LineBack);
    case kcRight:
        return Horizontal(Control ? &ScrollBarGlyph::PageForward : &ScrollBarGlyph::LineForward);
    case kcUp:
        return Vertical(Control ? &ScrollBarGlyph::PageBack : &ScrollBarGlyph::LineBack);
    case kcDown:
        return Vertical(Control ? &ScrollBarGlyph::PageForward : &ScrollBarGlyph::LineForward);
    default:
        break;
    }
    if (not Control)
        return false;
    // Marked handled first: a print or export that fails or is cancelled has still taken the key.
    const char Letter = static_cast<char>(std::toupper(static_cast<unsigned char>(Message.KeyCode)));
    if (Letter == 'P')
    {
        Message.SetHandled();
        if (Message.Shift)
            HVShowPageSetupDialog();
        else
            Print(true);
        return true;
    }
    if (Message.Shift or (Letter != 'H' and Letter != 'W'))
        return false;
    Message.SetHandled();
    if (Letter == 'H')
        ExportDocument();
    else
        ShowPrintPreview();
    return true;
}

void HVFOxHVF_DocumentDisplayGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    // HandleKey marks the letter commands itself, before it starts them.
    if (HandleKey(Message) and not Message.IsHandled())
        Message.SetHandled();
}

// ---- Printing and export ------------------------------------------------------------------------------------

void HVFOxHVF_DocumentDisplayGlyph::Print(bool ShowPrintDialog)
{
    HVFO_PrintDocumentOptions Options;
    Options.ShowPrintDialog = ShowPrintDialog;
    // The document last set is printed, so under a browser showing one section just that section
    // comes out.
    HVFO_PrintDocument(GetDocument(), Options);
}

void HVFOxHVF_DocumentDisplayGlyph::ShowPrintPreview()
{
    ShowPrintPreviewDialog(GetDocument());
}

void HVFOxHVF_DocumentDisplayGlyph::ExportDocument()
{
    // Its address, not its value, tells the text filter from the two HTML ones, whose tag is null.
    static int TextFilterTag;
    HVFFileNameQueryDialogBox Query;
    Query.AddFilter("HTML (for web page)", "html", nullptr, false);
    Query.AddFilter("HTML (for word processor import)", "html", nullptr, false);
    Query.AddFilter("Text", "txt", &TextFilterTag, false);
    Query.SetQueryType(HVFFileNameQueryDialogBox::qtSave);
    Query.SetTitle("Export report");
    Query.SetDefaultExtension("html");
    Query.SetOverwritePrompt(true);
    Query.SetOmitAllFilesFilter(true);
    Query.SetFileName(HVFileName(HVFOxHVF_GetExportFileNameProposal(GetDocument().GetTitle())));
    Query.Open();
    // The chosen filter decides the format, not the typed extension; both HTML filters lead to the
    // same export.
    if (Query.GetSelectedFilterTag() == &TextFilterTag)
        HVFO_ExportDocumentToText(GetDocument(), Query.GetFileName());
    else
        HVFO_ExportDocumentToHTML(GetDocument(), Query.GetFileName());
}
