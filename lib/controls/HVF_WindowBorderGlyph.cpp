/*
 * Draws a window's frame, border, padding and caption around one content glyph, and turns mouse
 * input on them into requests that the window move, size, close, minimize or maximize. The options
 * object, owned by the border, supplies sizes, colours and switches; BuildCaptionRow makes the
 * caption's glyphs from it and must run again when a switch or bitmap changes. ComputeGeometry
 * derives the nested rectangles that layout, drawing and hit testing share, so that what is drawn
 * and what reacts agree. The caption text is no glyph of its own: Draw paints it over a
 * stretchable gap in the row.
 */
#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/controls/HVF_RectangleDragOperations.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_WindowDrags.h"

#include "lib/gdi/HVR_TransparentBitmap.h"
#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_BitmapGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_HelpTopics.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_StandardMessages.h"
#include "lib/gui/HVF_TooltipsMessage.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

// ---- Options ------------------------------------------------------------------------------------------------------

HVFWindowBorderGlyphOptionsSet::HVFWindowBorderGlyphOptionsSet()
    : BorderThickness(HVFGetSizeMetric(smSpacing1)), BorderPadding(HVFGetSizeMetric(smSpacing4)),
      CaptionSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing4).Y)),
      ResizeCornerSize(HVFGetSizeMetric(smResizeCornerSize)),
      ShowHelpButton(HVFGetApplicationServices().IsHelpAvailable())
{
}

HVFWindowBorderGlyphOptionsSet::~HVFWindowBorderGlyphOptionsSet() = default;

// Colours and fonts are fetched from the metrics at each call, whereas the constructor reads the
// sizes once and stores them.
HVRColor HVFWindowBorderGlyphOptionsSet::GetActiveCaptionColor() const
{
    return HVFGetColorMetric(cmActiveCaption);
}

HVRColor HVFWindowBorderGlyphOptionsSet::GetActiveCaptionTextColor() const
{
    return HVFGetColorMetric(cmActiveCaptionText);
}

HVRColor HVFWindowBorderGlyphOptionsSet::GetActiveBorderColor() const
{
    return HVFGetColorMetric(cmActiveBorder);
}

// The active and inactive padding and the content background share one metric, so by default the
// padding does not change with the focus and blends into the content.
HVRColor HVFWindowBorderGlyphOptionsSet::GetActivePaddingColor() const
{
    return HVFGetColorMetric(cmDefaultBackground);
}

HVRColor HVFWindowBorderGlyphOptionsSet::GetInactiveCaptionColor() const
{
    return HVFGetColorMetric(cmInactiveCaption);
}

HVRColor HVFWindowBorderGlyphOptionsSet::GetInactiveCaptionTextColor() const
{
    return HVFGetColorMetric(cmInactiveCaptionText);
}

HVRColor HVFWindowBorderGlyphOptionsSet::GetInactiveBorderColor() const
{
    return HVFGetColorMetric(cmInactiveBorder);
}

HVRColor HVFWindowBorderGlyphOptionsSet::GetInactivePaddingColor() const
{
    return HVFGetColorMetric(cmDefaultBackground);
}

HVRColor HVFWindowBorderGlyphOptionsSet::GetContentBackgroundColor() const
{
    return HVFGetColorMetric(cmDefaultBackground);
}

// Both caption fonts come from the same metric here. The measuring code still asks for each of
// them and takes the larger, so it does not rely on their being equal.
HVRConcreteFont HVFWindowBorderGlyphOptionsSet::GetActiveCaptionFont() const
{
    return HVFGetFontMetric(fmCaption);
}

HVRConcreteFont HVFWindowBorderGlyphOptionsSet::GetInactiveCaptionFont() const
{
    return HVFGetFontMetric(fmCaption);
}

// ---- Border -------------------------------------------------------------------------------------------------------

WindowBorderGlyph::WindowBorderGlyph(Glyph* aContent, HVFWindowBorderGlyphOptionsSet* anOptions) : Options(anOptions)
{
    HVAssertText(aContent, "Child");
    // Borders ask their windows to move and size: the drags must be there to answer.
    HVFInstallWindowDrags();
    // The content must be added before the caption row, because ComputeDesiredSize and Layout take
    // FirstChild to be the content. Rebuilding the caption removes and adds only the row, which
    // keeps that order.
    AddChild(aContent);
    BuildCaptionRow();
}

WindowBorderGlyph::~WindowBorderGlyph()
{
    delete Options;
}

// The old options are deleted first, so anOptions must be a different object from the current one,
// and not null, since BuildCaptionRow reads it at once. The border then owns it. A caller that
// passes false for Relayout has to see to the layout itself.
void WindowBorderGlyph::SetOptions(HVFWindowBorderGlyphOptionsSet* anOptions, bool Relayout)
{
    delete Options;
    Options = anOptions;
    BuildCaptionRow();
    if (Relayout)
        RequestRelayout();
}

void WindowBorderGlyph::SetCaptionText(const HVString& Text)
{
    if (Text == Options->GetCaptionText())
        return;
    Options->SetCaptionText(Text);
    // A repaint is enough: the text is painted over the gap and takes no part in the row's size,
    // and the caption height depends on the fonts, not on the words.
    if (CaptionRow)
        CaptionRow->Invalidate();
}

void WindowBorderGlyph::SetCaptionBitmap(const HVRBitmap& Bitmap)
{
    if (Bitmap == Options->GetCaptionBitmap())
        return;
    Options->SetCaptionBitmap(Bitmap);
    // Unlike the text, the bitmap is a glyph in the row with a size of its own, so the row is
    // rebuilt and laid out again.
    BuildCaptionRow();
    RequestRelayout();
}

void WindowBorderGlyph::AddCaptionHelpTopic(const HVString& Topic, int Number)
{
    // The topics are collected in the border rather than in the row, because each rebuild discards
    // the row and hands the list to the new one.
    HVF_Help_AppendTopic(CaptionHelpTopics, Topic, Number);
    BuildCaptionRow();
}

// Replaces the whole caption row, so pointers to the former row, its text area and its buttons are
// invalid afterwards. With every option on, the row reads: bitmap, gap, text area, gap, minimize,
// maximize, gap, help, gap, close.
void WindowBorderGlyph::BuildCaptionRow()
{
    if (CaptionRow)
        DeleteChild(CaptionRow);
    // Cleared before the early return, so that a border without a caption holds null pointers,
    // which the other methods test for.
    CaptionRow = nullptr;
    TextArea = nullptr;
    CloseButton = HelpButton = MinimizeButton = MaximizeButton = nullptr;
    if (not Options->GetShowCaption())
        return;

    CaptionRow = new RowGlyph(HVFAlignCenter);
    // This gap takes the width that the other items leave, which pushes the buttons to the far
    // end. Its place in the row tells where the caption text goes.
    TextArea = new HorizontalGlueGlyph();
    CaptionRow->Append(TextArea);
    if (Options->GetShowCaptionBitmap())
    {
        // Prepending reverses the order: the gap goes in first and the bitmap then lands before
        // it, giving bitmap, gap, text area.
        CaptionRow->Prepend(new HorizontalGlueGlyph(static_cast<int>(HVFGetSizeMetric(smSpacing2).X)));
        CaptionRow->Prepend(
            new BitmapGlyph(HVRTransparentBitmap(Options->GetCaptionBitmap(), HVRColor::TransparentKey), false));
    }
    const int Gap = static_cast<int>(HVFGetSizeMetric(smSpacing2).X);
    // Puts a gap before its button, which suits the help and close buttons. Minimize and maximize
    // are appended without it so that they stand side by side.
    const auto AddButton = [&](const char* Bitmap) {
        CaptionRow->Append(new HorizontalGlueGlyph(Gap));
        auto* Button = new StandardBitmapButtonGlyph(Bitmap, ButtonGlyph::tmOneState, ButtonGlyph::stUp);
        CaptionRow->Append(Button);
        return Button;
    };
    // One gap serves the pair, whether one or both of its buttons are shown.
    if (Options->GetShowMinimizeButton() or Options->GetShowMaximizeButton())
        CaptionRow->Append(new HorizontalGlueGlyph(Gap));
    if (Options->GetShowMinimizeButton())
    {
        // The picture is chosen when the row is built, so a change of the minimized or maximized
        // option shows only after a rebuild.
        MinimizeButton = new StandardBitmapButtonGlyph(
            Options->GetMinimized() ? "HVF_RestoreButtonBitmap" : "HVF_MinimizeButtonBitmap", ButtonGlyph::tmOneState,
            ButtonGlyph::stUp);
        CaptionRow->Append(MinimizeButton);
    }
    if (Options->GetShowMaximizeButton())
    {
        MaximizeButton = new StandardBitmapButtonGlyph(
            Options->GetMaximized() ? "HVF_RestoreButtonBitmap" : "HVF_MaximizeButtonBitmap", ButtonGlyph::tmOneState,
            ButtonGlyph::stUp);
        CaptionRow->Append(MaximizeButton);
    }
    if (Options->GetShowHelpButton())
        HelpButton = AddButton("HVF_HelpButtonBitmap");
    if (Options->GetShowCloseButton())
        CloseButton = AddButton("HVF_CloseButtonBitmap");
    CaptionRow->AddHelpTopics(CaptionHelpTopics);
    AddChild(CaptionRow);
}

// A caption height other than 0 in the options wins outright. Otherwise the height is the largest
// of the row and, when text is shown, both caption fonts: a row of 18 with fonts of 16 and 20
// gives 20. Counting both fonts keeps the height the same when the focus comes or goes.
int WindowBorderGlyph::ComputeCaptionHeight()
{
    if (Options->GetCaptionHeight() != 0)
        return Options->GetCaptionHeight();
    long Height = CaptionRow ? CaptionRow->GetDesiredSize().Natural.Y : 0;
    if (Options->GetShowCaptionText())
    {
        HVR_DeviceContext ScreenDC = HVFGetScreenDC();
        Height = std::max<long>({Height, Options->GetInactiveCaptionFont().GetHeight(ScreenDC.GetHDC()),
                                 Options->GetActiveCaptionFont().GetHeight(ScreenDC.GetHDC())});
    }
    return static_cast<int>(Height);
}

// Works inwards from the glyph's own box, in local coordinates. With a box of 200 by 100, a frame
// of 2, a border of 1 and padding of 4, the interiors are 196 by 96, 194 by 94 and 186 by 86. A
// caption of 20 and a separation of 4 then leave 186 by 62 for the content.
WindowBorderGlyph::Geometry WindowBorderGlyph::ComputeGeometry()
{
    const HVFPoint Frame = HVFCanvas::GetFrameThickness(Options->GetFrameStyle());
    const HVFPoint Border = Options->GetBorderThickness();
    const HVFPoint Padding = Options->GetBorderPadding();
    Geometry G;
    G.Outer = GetLocalBoundingBox();
    G.FrameInterior = G.Outer;
    G.FrameInterior.Deflate(Frame.X, Frame.Y);
    G.BorderInterior = G.FrameInterior;
    G.BorderInterior.Deflate(Border.X, Border.Y);
    G.PaddingInterior = G.BorderInterior;
    G.PaddingInterior.Deflate(Padding.X, Padding.Y);
    if (not Options->GetShowCaption())
    {
        G.Content = G.PaddingInterior;
        return G;
    }
    const HVFRectangle& P = G.PaddingInterior;
    // The caption and then the separation are cut to what is left in a short window. With 15
    // available, a caption of 20 gets 15, the separation gets 0 and the content has no height.
    const long CaptionHeight = std::min<long>(ComputeCaptionHeight(), P.Extent.Y);
    const long SeparationHeight = std::min<long>(Options->GetCaptionSeparation(), P.Extent.Y - CaptionHeight);
    G.Caption = HVFRectangle(P.Origin.X, P.Origin.Y, P.Extent.X, CaptionHeight);
    G.Separation = HVFRectangle(P.Origin.X, P.Origin.Y + CaptionHeight, P.Extent.X, SeparationHeight);
    G.Content = P;
    G.Content.ShrinkTop(CaptionHeight + SeparationHeight);
    return G;
}

// The thickness of one side, for instance 2 + 1 + 4 = 7. Callers double it to cover both sides.
HVFPoint WindowBorderGlyph::ComputeBandThickness()
{
    const HVFPoint Frame = HVFCanvas::GetFrameThickness(Options->GetFrameStyle());
    const HVFPoint Border = Options->GetBorderThickness();
    const HVFPoint Padding = Options->GetBorderPadding();
    return HVFPoint(Frame.X + Border.X + Padding.X, Frame.Y + Border.Y + Padding.Y);
}

void WindowBorderGlyph::ComputeDesiredSize()
{
    const HVFPoint Bands = ComputeBandThickness();
    // Adds what ComputeGeometry takes away: with bands of 7, a separation of 4 and a caption of
    // 20, the height grows by 14 + 24 = 38, so content of 62 asks for 100. The caption's width has
    // no part in this; ComputeCaptionWidth gives it separately.
    long DY = 2 * Bands.Y;
    if (Options->GetShowCaption())
        DY += Options->GetCaptionSeparation() + ComputeCaptionHeight();
    DesiredSize = HVFDesiredSize(FirstChild->GetDesiredSize(), 2 * Bands.X, DY);
}

HVFCoordinate WindowBorderGlyph::ComputeCaptionWidth()
{
    if (CaptionRow == nullptr)
        return 0;
    // The text area is stretchable glue of no width: the row's natural width is the icon, the gaps and the buttons.
    HVFCoordinate Width = CaptionRow->GetDesiredSize().Natural.X;
    const HVString Text = Options->GetCaptionText();
    // The wider of the two fonts counts, so the text fits with or without the focus. A row of 60,
    // texts of 110 and 120 and bands of 7 give 60 + 120 + 14 = 194.
    if (Options->GetShowCaptionText() and not Text.IsNull())
        Width += std::max(HVFMeasureTextOnScreen(Options->GetActiveCaptionFont(), Text).X,
                          HVFMeasureTextOnScreen(Options->GetInactiveCaptionFont(), Text).X);
    return Width + 2 * ComputeBandThickness().X;
}

void WindowBorderGlyph::Layout()
{
    const Geometry G = ComputeGeometry();
    PlaceChild(FirstChild, G.Content);
    if (CaptionRow)
        PlaceChild(CaptionRow, G.Caption);
}

// The horizontal span comes from the laid-out text area, converted from window coordinates, and
// the vertical span from the whole caption, so that the text is aligned within the caption's full
// height. TextArea must not be null; both callers check that first.
HVFRectangle WindowBorderGlyph::GetCaptionTextRectangle(const Geometry& G)
{
    HVFRectangle R = WindowToGlyphCoords(TextArea->GetBoundingBox());
    R.Origin.Y = G.Caption.Origin.Y;
    R.Extent.Y = G.Caption.Extent.Y;
    return R;
}

void WindowBorderGlyph::Draw(HVFCanvas& Canvas)
{
    // The focus path selects the whole set of colours and the font, which is why
    // HandleFocusChangeMessage repaints.
    const bool Active = Canvas.IsOnFocusPath();
    const HVRColor BorderColor = Active ? Options->GetActiveBorderColor() : Options->GetInactiveBorderColor();
    const HVRColor PaddingColor = Active ? Options->GetActivePaddingColor() : Options->GetInactivePaddingColor();
    const HVRColor CaptionColor = Active ? Options->GetActiveCaptionColor() : Options->GetInactiveCaptionColor();
    const Geometry G = ComputeGeometry();
    Canvas.DrawFrame(G.Outer, Options->GetFrameStyle());
    const HVFPoint Border = Options->GetBorderThickness();
    const HVFPoint Padding = Options->GetBorderPadding();
    // Each band is drawn just inside the rectangle that the previous band left, so the order
    // follows the nesting in ComputeGeometry.
    Canvas.DrawSolidFrame(G.FrameInterior, BorderColor, Border.X, Border.Y);
    Canvas.DrawSolidFrame(G.BorderInterior, PaddingColor, Padding.X, Padding.Y);
    Canvas.FillRectangle(G.Separation, PaddingColor);
    Canvas.FillRectangle(G.Caption, CaptionColor);
    // The content background fills only what no descendant covers. The clip is dropped again
    // before the caption text, because the text lies over TextArea, which is itself a descendant
    // and would be clipped away.
    PushClip(Canvas, ClipExcludingDescendants);
    Canvas.FillRectangle(G.Content, Options->GetContentBackgroundColor());
    Canvas.PopClip();
    Canvas.ApplyClip();
    if (not TextArea or not Options->GetShowCaptionText())
        return;
    const HVFRectangle Text = GetCaptionTextRectangle(G);
    Canvas.SetFont(Active ? Options->GetActiveCaptionFont() : Options->GetInactiveCaptionFont());
    Canvas.SetTextColor(Active ? Options->GetActiveCaptionTextColor() : Options->GetInactiveCaptionTextColor());
    // The text is drawn without a background so that the caption colour shows through, and the
    // canvas is set back afterwards.
    Canvas.SetTransparentBackground(true);
    Canvas.DrawTextInRectangle(Options->GetCaptionText(), Text.Origin.X, Text.Origin.Y, Text.Extent.X, Text.Extent.Y,
                               Options->GetCaptionTextHorizontalAlignment(),
                               Options->GetCaptionTextVerticalAlignment());
    Canvas.SetTransparentBackground(false);
}

// ---- Input --------------------------------------------------------------------------------------------------------

template <class RequestMessage>
void WindowBorderGlyph::Request()
{
    // The border does not move or size anything itself. The request starts at this glyph, and the
    // window that contains it carries it out.
    RequestMessage Message;
    Dispatch(Message);
}

// The band covers the frame, border and padding together. With a box of 200 by 100 and bands of 7,
// the point (5, 50) lies on it and (10, 50) does not.
bool WindowBorderGlyph::IsOnResizeBand(const HVFPoint& P, const Geometry& G)
{
    return Options->GetAllowResizing() and G.Outer.ContainsPoint(P) and not G.PaddingInterior.ContainsPoint(P);
}

// The children and the base class have the first claim, so a press they handled starts no drag.
// Only the pass with Phase set is used, which keeps one press from being acted on twice.
void WindowBorderGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    DrawableGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (Message.IsHandled() or not Phase)
        return;
    const HVFPoint P = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
    const Geometry G = ComputeGeometry();
    // The caption lies inside PaddingInterior and the resize band outside it, so no point matches
    // both tests. When moving is not allowed, a press on the caption therefore stays unhandled
    // instead of starting a resize.
    if (G.Caption.ContainsPoint(P) and Options->GetAllowMoving())
    {
        Message.SetHandled();
        Request<HVFContainerPositionDragRequestNotificationMessage>();
    }
    else if (IsOnResizeBand(P, G))
    {
        Message.SetHandled();
        Request<HVFContainerSizeDragRequestNotificationMessage>();
    }
}

// Sends the same request as the maximize button, but depends on AllowMaximizeToggle and not on
// whether that button is shown.
void WindowBorderGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    DrawableGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    if (Message.IsHandled() or not Phase or not Options->GetAllowMaximizeToggle())
        return;
    if (ComputeGeometry().Caption.ContainsPoint(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y))))
    {
        Message.SetHandled();
        Request<HVFContainerToggleMaximizeRequestNotificationMessage>();
    }
}

void WindowBorderGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    DrawableGlyph::HandleNotificationMessage(Message, Phase);
    auto* Release = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message);
    if (Message.IsHandled() or Release == nullptr)
        return;
    const ButtonGlyph* Button = Release->GetButton();
    // Buttons that are not shown are null pointers, so a null sender must be rejected first or it
    // would match one of them. Releases of other buttons, such as those in the content, pass on
    // unmarked.
    if (Button == nullptr or (Button != CloseButton and Button != MinimizeButton and Button != MaximizeButton and
                              Button != HelpButton))
        return;
    // Marked first: a closed window takes this border with it.
    Message.SetHandled();
    if (Button == CloseButton)
        Request<HVFContainerCloseRequestNotificationMessage>();
    else if (Button == MinimizeButton)
        Request<HVFContainerToggleMinimizeRequestNotificationMessage>();
    else if (Button == MaximizeButton)
        Request<HVFContainerToggleMaximizeRequestNotificationMessage>();
    else
    {
        // Help starts at the root of the tree, whereas the window requests start at this border.
        HVFHelp_WhatsThisCommandMessage WhatsThis;
        GetRoot()->Dispatch(WhatsThis);
    }
}

// Works in the pass where Phase is false, unlike the press handlers. It uses the same band test as
// they do, so the sizing cursor appears just where a press would start a resize.
void WindowBorderGlyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase)
{
    DrawableGlyph::HandleSetCursorMouseMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    const HVFPoint P = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
    const Geometry G = ComputeGeometry();
    if (not IsOnResizeBand(P, G))
        return;
    // The corner size goes into the edge code, which picks the cursor for the edge or corner under
    // the mouse.
    const HVFPoint Corner = Options->GetResizeCornerSize();
    HVRSetCursor(HVFRectangleSizeDragOperation::GetCursorOfEdge(
        HVFRectangleSizeDragOperation::GetEdgeCode(G.Outer, Corner.X, Corner.Y, P.X, P.Y)));
}

void WindowBorderGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    DrawableGlyph::HandleGenericMessage(Message, Phase);
    auto* Tooltip = dynamic_cast<HVFTooltipsMessage*>(&Message);
    if (Message.IsHandled() or not Phase or Tooltip == nullptr or TextArea == nullptr or
        not Options->GetShowCaptionText() or Options->GetCaptionText().IsNull())
        return;
    // Only a cut caption shows its whole text, and only over the drawn text.
    const HVString Text = Options->GetCaptionText();
    const HVRConcreteFont Font = HasFocus() ? Options->GetActiveCaptionFont() : Options->GetInactiveCaptionFont();
    const HVFPoint TextSize = HVFMeasureTextOnScreen(Font, Text);
    const HVFRectangle TextRectangle = GetCaptionTextRectangle(ComputeGeometry());
    // Starts at the full size of the text and is then fitted into the text rectangle with the
    // alignment that Draw uses. A text of 180 in an area of 120 comes out narrower than its
    // measured width and counts as cut; one of 90 keeps its width and gets no tooltip.
    HVFRectangle Drawn(HVFPoint(0, 0), TextSize);
    Drawn.AlignWithin(TextRectangle, Options->GetCaptionTextHorizontalAlignment(),
                      Options->GetCaptionTextVerticalAlignment(), 1);
    const HVFPoint Mouse = GetCursorPosition();
    if (not Drawn.ContainsPoint(Mouse) or Drawn.Extent.X >= TextSize.X)
        return;
    Tooltip->SetText(Text);
    Tooltip->SetDelay(HVFGetTimeMetric(tmTooltipDelay));
    // The tooltip takes the origin and the font of the drawn text, so that it appears over the cut
    // caption with the letters in the same place.
    Tooltip->SetPosition(GlyphToScreenCoords(Drawn.Origin));
    Tooltip->SetFont(Font);
    Message.SetHandled();
}

// Colours and caption font depend on the focus, so the whole border is repainted. No new layout is
// requested, since the caption height already allows for both fonts.
void WindowBorderGlyph::HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase)
{
    DrawableGlyph::HandleFocusChangeMessage(Message, Phase);
    if (not Phase)
        Invalidate();
}
