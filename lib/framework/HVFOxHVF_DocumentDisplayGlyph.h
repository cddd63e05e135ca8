// HVFOxHVF_DocumentDisplayGlyph: one formatted document shown as a single continuous page that the user scrolls.
// The document is laid out at the width of the glyph as one page as tall as the whole text and drawn with a scroll
// offset; a vertical and a horizontal scroll bar show only when the text needs them. The glyph follows links
// (anchors inside the document, outside addresses through the shell's safe path) and is where the document is
// printed, previewed and exported to HTML or plain text.
//
// Page coordinates are millimetres with Y pointing up from the page's lower left corner; pixels and millimetres
// convert through the screen's size metrics. The document browser drives the glyph through the pending anchor and
// scroll position and the three anchor callbacks; the glyph never refers to its owner.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"

#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVFO_DocumentRenderer.h"

#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"

class HorizontalScrollBarGlyph;
class HVPICCanvas;
class ScrollBarGlyph;
class VerticalScrollBarGlyph;

class HVFOxHVF_ExportDocumentCommandMessage : public HVFStandardCommandMessage {};
class HVFOxHVF_ExportDocumentCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};

// Called with the id of an anchor; an unbound callback is not set.
using HVFOxHVF_AnchorCallback = HVFunctor<void(const HVString&)>;

class HVFOxHVF_DocumentDisplayGlyph : public ControlGlyph
{
public:
    // Layout modes: fill the glyph's box, or ask for the size that fits the document.
    enum
    {
        lmFill = 0,
        lmFitToDocument = 1
    };

    explicit HVFOxHVF_DocumentDisplayGlyph(const HVFO_Document& Document);
    ~HVFOxHVF_DocumentDisplayGlyph() override;

    // Once the glyph has been laid out: both bars back at the top left, laid out again at once and repainted.
    void SetDocument(const HVFO_Document& Document);
    const HVFO_Document& GetDocument() const { return Renderer.GetDocument(); }
    // Takes effect at the next size computation and layout ("false" for another value there).
    void SetLayoutMode(int Mode) { LayoutMode = Mode; }
    int GetLayoutMode() const { return LayoutMode; }
    // The preferred width of the fit-to-document mode: the screen width times F ("0.0 < F and F <= 1.0").
    void SetPreferredWidthFraction(double F);

    // Acted on at the next paint: an anchor to scroll to, or a page position to scroll to.
    void SetPendingAnchor(const HVString& Id) { PendingAnchor = Id; }
    void SetPendingScrollPosition(double X, double Y);
    void SetAnchorRequestCallback(const HVFOxHVF_AnchorCallback& Callback) { AnchorRequestCallback = Callback; }
    void SetAnchorNotFoundCallback(const HVFOxHVF_AnchorCallback& Callback) { AnchorNotFoundCallback = Callback; }
    void SetAnchorFoundCallback(const Functor0& Callback) { AnchorFoundCallback = Callback; }

    // FromUser: a link the user followed, which the owner may take over through the request callback.
    void GoToAnchor(const HVString& Id, bool FromUser);
    // A link's target: "#" and an id is an anchor; anything else opens through the shell, which refuses what
    // could start a program (HVException "Document not opened").
    void FollowLink(const HVString& Target);
    // The link target under a window point, or empty.
    HVString GetLinkTargetAtPoint(int X, int Y);

    void Print(bool ShowPrintDialog);
    void ShowPrintPreview();
    // Asks for a file and writes the document as HTML or text; a cancelled dialog throws the cancel exception.
    void ExportDocument();

    // The page point at the top left of the visible area, in millimetres.
    HVPoint2DDouble GetScrollPosition();
    // Brings the page point to the top left as far as the bars go; no notification, then a repaint.
    void ScrollToPosition(double X, double Y);

    // The layout's state, as the bars and the layout see it.
    bool IsVerticalBarShown() const { return VerticalBarShown; }
    bool IsHorizontalBarShown() const { return HorizontalBarShown; }
    ScrollBarGlyph* GetVerticalScrollBar() const;
    ScrollBarGlyph* GetHorizontalScrollBar() const;
    // The laid-out page in pixels.
    HVFPoint GetDocumentSize() const;
    // The local area the page shows in: the box less the frame and the bars shown, each extent at least 1.
    HVFRectangle GetContentArea() const;
    const HVFO_DocumentRenderer& GetRenderer() const { return Renderer; }
    // Millimetres per screen pixel across and down.
    static HVPoint2DDouble GetMillimetresPerPixel();

    void Draw(HVFCanvas& Canvas) override;
    void ComputeDesiredSize() override;
    void Layout() override;
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;
    void HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase) override;
    void HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase) override;
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

private:
    // Lays the document out for a content width in pixels (0 or less: the current one) and a page height in
    // pixels (0 or less: one page as tall as the text).
    void Repaginate(HVPICCanvas& Canvas, int Width, int Height);
    bool FitsHorizontally() const;
    bool FitsVertically() const;
    // The inside of the frame, local.
    HVFRectangle GetInnerArea() const;
    // Where page 0's lower left corner goes, relative to the content area's lower left, in millimetres.
    HVPoint2DDouble GetPageOriginOffset() const;
    void PlaceScrollBars();
    // Both axes by whole line steps of the autoscroll.
    void ScrollByAutoscroll(double DX, double DY);
    // The scrolling and command keys; false for any other key.
    bool HandleKey(HVFDownKeyMessage& Message);

    HVFO_DocumentRenderer Renderer;
    VerticalScrollBarGlyph* VerticalBar;
    HorizontalScrollBarGlyph* HorizontalBar;
    int HorizontalLineStep;
    int VerticalLineStep;
    bool VerticalBarShown = false;
    bool HorizontalBarShown = false;
    int LeftMargin;
    int RightMargin;
    int TopMargin;
    int BottomMargin;
    int LayoutMode = lmFill;
    double PreferredWidth;
    HVString PendingAnchor;
    HVPoint2DDouble PendingScrollPosition;
    HVFOxHVF_AnchorCallback AnchorRequestCallback;
    HVFOxHVF_AnchorCallback AnchorNotFoundCallback;
    Functor0 AnchorFoundCallback;
    bool LaidOut = false;
    // The document is being laid out: long work, during which the windows repaint, this one with no pages yet.
    bool Repaginating = false;
};

// The file name the export proposes for a document title: the title without characters that are not printable or
// not allowed in file names, and without its extension; "Report" for an empty title.
HVString HVFOxHVF_GetExportFileNameProposal(const HVString& Title);
