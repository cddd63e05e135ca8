#include "lib/documents/HVFO_ContentArea.h"
#include "lib/graphics/HVCG_Polygon.h"
#include "tests/documents/HVFO_LayoutTestSupport.h"

#include <sstream>

namespace
{
// Every drawing call of a canvas, in order, with its position: two drawings that record the same are the same.
class DrawingLog : public HVPICCanvasHook
{
public:
    explicit DrawingLog(HVPICCanvas& aCanvas) : Canvas(aCanvas) { Canvas.AddHook(this); }
    ~DrawingLog() override { Canvas.RemoveHook(this); }

    std::vector<std::string> Calls;
    int Texts = 0;

    void OnDrawPolyline(HVCGLine Line) override { Record("line", Line.GetBounds()); }
    void OnFillPolygon(HVCGPolygon Polygon, bool) override { Record("fill", Polygon.GetBounds()); }
    void OnDrawText(const HVString& Text, HVPoint2DDouble Position) override
    {
        ++Texts;
        Record(std::string("text ") + Text.GetChars(), HVRectangleDouble(Position.X, Position.Y, 0, 0));
    }

private:
    void Record(const std::string& What, const HVRectangleDouble& At)
    {
        std::ostringstream Call;
        Call.precision(17);
        Call << What << " at " << At.Origin.X << ", " << At.Origin.Y << " size " << At.Extent.X << ", "
             << At.Extent.Y;
        Calls.push_back(Call.str());
    }

    HVPICCanvas& Canvas;
};

// The drawing of a page as its areas describe it: every area whose rectangle overlaps the canvas, with all its
// render objects, backgrounds first, then the objects of every area, then the overlays.
void DrawBackgroundsOfEveryArea(const HVFO_ContentArea& Area, HVPICCanvas& Canvas, double X, double Y,
                                HVRColor Inherited)
{
    const HVRectangleDouble R(X + Area.GetArea().Origin.X, Y + Area.GetArea().Origin.Y, Area.GetArea().Extent.X,
                              Area.GetArea().Extent.Y);
    const HVPoint2DDouble Extent = Canvas.GetCanvasAreaExtent();
    if (not R.Overlaps(HVRectangleDouble(0, 0, Extent.X, Extent.Y)))
        return;
    if ((Area.GetFlags() & HVFO_ContentArea::caHasBackground) and Area.GetBackgroundColor() != Inherited)
    {
        Canvas.SetFillColor(Area.GetBackgroundColor());
        Canvas.FillPolygon(HVCGPolygon(R), false);
    }
    for (const HVFO_ContentArea* Child = Area.GetFirstChild(); Child; Child = Child->NextSibling)
        DrawBackgroundsOfEveryArea(*Child, Canvas, R.Origin.X, R.Origin.Y, Area.GetBackgroundColor());
}

void DrawObjectsOfEveryArea(const HVFO_ContentArea& Area, HVPICCanvas& Canvas, double X, double Y, int Layer)
{
    const HVRectangleDouble R(X + Area.GetArea().Origin.X, Y + Area.GetArea().Origin.Y, Area.GetArea().Extent.X,
                              Area.GetArea().Extent.Y);
    const HVPoint2DDouble Extent = Canvas.GetCanvasAreaExtent();
    if (not R.Overlaps(HVRectangleDouble(0, 0, Extent.X, Extent.Y)))
        return;
    if (Layer == 0)
        for (const HVFO_RenderObject* Object = Area.GetFirstRenderObject(0); Object; Object = Object->NextSibling)
            Object->Draw(Canvas, R.Origin.X, R.Origin.Y);
    for (const HVFO_ContentArea* Child = Area.GetFirstChild(); Child; Child = Child->NextSibling)
        DrawObjectsOfEveryArea(*Child, Canvas, R.Origin.X, R.Origin.Y, Layer);
    if (Layer == 1)
        for (const HVFO_RenderObject* Object = Area.GetFirstRenderObject(1); Object; Object = Object->NextSibling)
            Object->Draw(Canvas, R.Origin.X, R.Origin.Y);
}

void DrawEveryArea(const HVFO_Page& Page, HVPICCanvas& Canvas, double X, double Y)
{
    const HVRColor PageColor = Page.GetOptions().GetStyle().BackgroundColor;
    Canvas.ResetGraphicsState();
    Canvas.FillCanvasArea(PageColor);
    for (const HVFO_ContentArea* Area = Page.GetFirstTopLevelArea(); Area; Area = Area->NextSibling)
        DrawBackgroundsOfEveryArea(*Area, Canvas, X, Y, PageColor);
    for (int Layer = 0; Layer < 2; ++Layer)
        for (const HVFO_ContentArea* Area = Page.GetFirstTopLevelArea(); Area; Area = Area->NextSibling)
            DrawObjectsOfEveryArea(*Area, Canvas, X, Y, Layer);
}

// Many paragraphs of one line, then a table of many rows, with backgrounds and borders, on one long page.
std::string LongDocument()
{
    std::string Blocks;
    for (int i = 1; i <= 120; ++i)
        Blocks += "<hvfo_para>p" + std::to_string(i) + " word</hvfo_para>";
    Blocks += "<hvfo_table cell_border_thickness='1 pt' background_color='yellow'>";
    for (int i = 1; i <= 80; ++i)
        Blocks += "<hvfo_row" + std::string(i % 3 ? "" : " background_color='light gray'") + "><hvfo_flowcell>r" +
                  std::to_string(i) + "</hvfo_flowcell><hvfo_flowcell>v" + std::to_string(i) +
                  "</hvfo_flowcell></hvfo_row>";
    Blocks += "</hvfo_table>";
    for (int i = 121; i <= 160; ++i)
        Blocks += "<hvfo_para>p" + std::to_string(i) + "</hvfo_para>";
    return OneSection(Blocks);
}
} // namespace

// A view onto a long page draws what every area that overlaps it holds, in the same order, wherever it has been
// scrolled to: the areas it leaves out of a repaint are only those wholly above or below it.
TEST(HVFO_ContentArea, AViewOfALongPageDrawsEveryAreaThatOverlapsIt)
{
    LayoutTestCanvas LayoutCanvas;
    HVFO_DocumentRenderer Renderer(MakeDocument(LongDocument()));
    Renderer.Repaginate(LayoutCanvas, 100, HVFO_DocumentRenderer::ContentHeight);
    ASSERT_EQ(Renderer.GetNumPages(), 1);
    const HVFO_Page& Page = *Renderer.GetFormattedDocument().GetPage(0);
    const double PageHeight = Renderer.GetPageHeight();
    ASSERT_GT(PageHeight, 1000);

    // A view of 23 mm, moved by steps that are not a line's height, from above the page to below it, and at the
    // exact edges of the page; and one moved sideways.
    std::vector<HVPoint2DDouble> Positions;
    for (double Top = -30; Top < PageHeight + 30; Top += 7.3)
        Positions.emplace_back(0, 23 - (PageHeight - Top));
    Positions.emplace_back(0, 23 - PageHeight);
    Positions.emplace_back(0, 0);
    Positions.emplace_back(-40, 23 - PageHeight / 2);
    int TextsDrawn = 0;
    for (const HVPoint2DDouble& At : Positions)
    {
        LayoutTestCanvas View(100, 23, HVPICCanvas::dkScreen);
        std::vector<std::string> Drawn, Expected;
        {
            DrawingLog Log(View);
            Renderer.DrawPage(View, 0, At.X, At.Y);
            Drawn = Log.Calls;
            TextsDrawn += Log.Texts;
        }
        {
            DrawingLog Log(View);
            DrawEveryArea(Page, View, At.X, At.Y);
            Expected = Log.Calls;
        }
        EXPECT_EQ(Drawn, Expected) << "view at " << At.X << ", " << At.Y;
    }
    EXPECT_GT(TextsDrawn, 200) << "the views showed the text of the page";
}
