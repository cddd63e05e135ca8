// HVFOxHVF_PrintPreviewPageDisplayGlyph: the page grid of the print preview. It lays a formatted document out on
// the current printer's page, exactly as printing would, and shows the pages as small images, 1 to 64 at a time in
// the arrangement that gives the widest pages, or one page enlarged in a scrolling view. It pages through them,
// lets the user choose pages with the mouse, and prints the chosen pages or all of them.
//
// The layout is made again whenever the printer or its page setup changes; that also clears the choice of pages.
// Without any printer building the grid throws the printer layer's "No printer" error.
#pragma once

#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVFO_ImageDocumentRenderer.h"

#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"

class HVFMouseMessage;
class HVFOxHVF_PrintPreviewPageDisplayGlyph;
class ScrollingContainerGlyph;

// One page enlarged, drawn sharp at any size by the page layout itself.
class HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph : public DrawableGlyph
{
public:
    HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph(HVFOxHVF_PrintPreviewPageDisplayGlyph* anOwner,
                                                                 const HVFPoint& aPageSize);
    ~HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph() override;

    const HVFPoint& GetPageSize() const { return PageSize; }

    void Draw(HVFCanvas& Canvas) override;
    void ComputeDesiredSize() override;

private:
    HVFOxHVF_PrintPreviewPageDisplayGlyph* Owner;
    HVFPoint PageSize;
};

class HVFOxHVF_PrintPreviewPageDisplayGlyph : public DrawableGlyph
{
public:
    enum MouseToolType
    {
        mtInspection = 0,
        mtSelection = 1
    };

    explicit HVFOxHVF_PrintPreviewPageDisplayGlyph(const HVFO_Document& aDocument);
    ~HVFOxHVF_PrintPreviewPageDisplayGlyph() override;

    void SetMouseTool(int Tool);
    int GetMouseTool() const { return MouseTool; }
    // 1, 2, 4, 8, 16, 32 or 64: leaves the enlarged view.
    void SetPagesPerView(int N);
    int GetPagesPerView() const { return PagesPerView; }
    // Leaves the enlarged view; limited to the pages.
    void SetFirstPage(int Page);
    int GetFirstPage() const { return FirstPage; }
    // Limited to the pages.
    void SetZoomedPage(int Page);
    int GetZoomedPage() const { return ZoomedPage; }
    bool IsZoomed() const { return Zoomed; }

    // Halves the pages per view, or enlarges the first page.
    void ZoomIn();
    // Leaves the enlarged view, or doubles the pages per view.
    void ZoomOut();
    // "not IsZoomed"
    void ZoomToPage(int Page);
    // "IsZoomed"; returns the page that was enlarged.
    int Unzoom();

    // The navigation of the toolbar and the keys: by one page, a row or a view, or to either end.
    void GoToFirst();
    void GoBackView();
    void GoBackRow();
    void GoBackOne();
    void GoForwardOne();
    void GoForwardRow();
    void GoForwardView();
    void GoToLast();

    int GetNumPages();
    int GetColumns();
    int GetRows();
    bool IsPageChosen(int Page) const;
    // The 1-based numbers of the chosen pages, ascending.
    HVArray<long> GetChosenPageNumbers() const;
    // "Page 3 of 12" or "Pages 7 through 10 of 10".
    HVString GetPageLabelText();
    // The visible page whose frame holds the window point (the enlarged page wherever it is); -1 for none.
    int GetPageAtPoint(int X, int Y);
    // The frame of a visible cell in window coordinates (empty when the page is not shown in the grid).
    HVFRectangle GetPageFrame(int Page);

    // Reads the printer's page and, when it changed, lays the document out for it again.
    void RefreshPrinterMetrics();
    // Prints the chosen pages, or every page when none is chosen, through the print dialog.
    void PrintChosenPages();
    void RunPageSetup();

    // The page layout and the printer's margin rectangle, for the enlarged page.
    const HVFO_DocumentRenderer& GetPageLayout() const { return PageLayout; }
    const HVRectangleDouble& GetMarginRectangle() const { return MarginRectangle; }
    const HVPoint2DDouble& GetPrinterPageSize() const { return PrinterPageSize; }

    // The size of each cell's page for an arrangement in a glyph of Width x Height pixels, for paper of the size.
    static HVFPoint ComputeCellPageSize(int Columns, int Rows, int Width, int Height, const HVPoint2DDouble& Paper);
    // The arrangement of N pages per view in that glyph that gives the widest pages.
    static HVFPoint ChooseArrangement(int N, int Width, int Height, const HVPoint2DDouble& Paper);

    void Draw(HVFCanvas& Canvas) override;
    void ComputeDesiredSize() override;
    void Layout() override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase) override;

private:
    void ComputeLayout();
    void EnsureLayout();
    // Tells the page images the size the grid draws them at.
    void PreparePageImages();
    void Press(int X, int Y, bool Shift, bool Control);
    void PressAt(HVFMouseMessage& Message);
    void ClearSelection();
    // The glyph-local cell of a visible page; false when the page is not in the grid.
    bool GetCell(int Page, HVFRectangle& Frame, HVFRectangle& Content);

    HVFO_Document Document;
    int FirstPage = 0;
    int PagesPerView = 1;
    int MouseTool = mtInspection;
    bool Zoomed = false;
    int ZoomedPage = 0;
    ScrollingContainerGlyph* ZoomContainer = nullptr;
    HVFOxHVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph* ZoomedPageGlyph = nullptr;
    int SelectionAnchor = 0;
    HVAutosizeArray<bool> SelectedPages;
    HVPoint2DDouble PrinterPageSize;
    HVRectangleDouble MarginRectangle;
    bool LayoutValid = false;
    HVFPoint PageImageSize;
    int Columns = 1;
    int Rows = 1;
    HVAutosizeArray<HVFRectangle> PageFrames;
    HVAutosizeArray<HVFRectangle> PageContents;
    // The layout first: the page images draw its pages.
    HVFO_DocumentRenderer PageLayout;
    HVFO_ImageDocumentRenderer PageImages;
};
