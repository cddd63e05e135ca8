/*
 * Puts a caption, with an optional bitmap, beside, above or below one client glyph. The getters
 * supply the text, picture, gaps, colours and font, and ComputeCaptionSize turns them into the
 * space the caption needs. ComputeDesiredSize adds that space to the client's sizes, and
 * ComputeRectangles later splits the actual box by the same figures. Layout, drawing and tooltip
 * answers each call ComputeRectangles anew, so a change there must suit all three. The stored
 * variants at the end hold values given or copied at construction.
 */
#include "lib/gui/HVF_ClientLabelGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_Mnemonic.h"
#include "lib/gui/HVF_TooltipsMessage.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

namespace {

// The caption text's alignment in its rectangle, by placement: horizontal, then vertical.
struct CaptionAlignment
{
    int Horizontal;
    int Vertical;
};

CaptionAlignment GetCaptionAlignment(int Placement)
{
    switch (Placement)
    {
    case ClientLabelGlyph::plAboveCentered:
    case ClientLabelGlyph::plBelowCentered:
        return {1, 1};
    case ClientLabelGlyph::plLeftTop:
        return {0, 0};
    case ClientLabelGlyph::plLeftBottom:
        return {0, 2};
    // The indented placements and plLeftCentered end here: left, and centred vertically.
    default:
        return {0, 1};
    }
}

bool IsCaptionAbove(int Placement)
{
    return Placement == ClientLabelGlyph::plAboveIndented or Placement == ClientLabelGlyph::plAboveCentered;
}

bool IsCaptionBelow(int Placement)
{
    return Placement == ClientLabelGlyph::plBelowIndented or Placement == ClientLabelGlyph::plBelowCentered;
}

bool IsClientIndented(int Placement)
{
    return Placement == ClientLabelGlyph::plAboveIndented or Placement == ClientLabelGlyph::plBelowIndented;
}

} // namespace

ClientLabelGlyph::ClientLabelGlyph(Glyph* aClient, int aPlacement) : Placement(aPlacement)
{
    if (aClient)
        AddChild(aClient);
}

void ClientLabelGlyph::SetClient(Glyph* aClient)
{
    // A label holds one client, so SetClient is for a label that is still empty.
    HVAssert(GetClient() == nullptr);
    AddChild(aClient);
}

bool ClientLabelGlyph::IsCaptionBeside() const
{
    return Placement == plLeftTop or Placement == plLeftCentered or Placement == plLeftBottom;
}

HVString ClientLabelGlyph::GetText()
{
    return HVString();
}

bool ClientLabelGlyph::IsBitmapShown()
{
    return false;
}

HVRBitmap ClientLabelGlyph::GetBitmap()
{
    return HVRBitmap();
}

// Beside the client this is the gap between caption and client; for the indented placements it is
// how far the client is moved in from the left.
int ClientLabelGlyph::GetHorizontalSeparation()
{
    return IsCaptionBeside() ? HVFGetSizeMetric(smSpacing12).X : HVFGetSizeMetric(smSpacing24).X;
}

int ClientLabelGlyph::GetVerticalSeparation()
{
    return HVFGetSizeMetric(smSpacing4).Y;
}

int ClientLabelGlyph::GetBitmapSeparation()
{
    return HVFGetSizeMetric(smSpacing8).Y;
}

// By default the caption itself, so that a caption cut short can be read in full.
HVString ClientLabelGlyph::GetTooltipText()
{
    return GetText();
}

HVString ClientLabelGlyph::GetBitmapTooltipText()
{
    return HVString();
}

HVRColor ClientLabelGlyph::GetBackgroundColor()
{
    return HVFGetColorMetric(cmDefaultBackground);
}

HVRColor ClientLabelGlyph::GetTextColor()
{
    return HVFGetColorMetric(cmDefaultText);
}

HVRConcreteFont ClientLabelGlyph::GetFont()
{
    return HVFGetFontMetric(fmLabel);
}

// The bitmap stands left of the text, so widths add up and the larger height counts: text 60 x 13
// with a 16 x 16 bitmap and a separation of 8 gives 84 x 16.
HVFPoint ClientLabelGlyph::ComputeCaptionSize()
{
    HVFPoint Size = HVFMeasureTextOnScreen(GetFont(), GetText());
    if (IsBitmapShown())
    {
        const HVFPoint BitmapSize = GetBitmap().GetSize();
        Size.X += BitmapSize.X + GetBitmapSeparation();
        Size.Y = std::max(Size.Y, BitmapSize.Y);
    }
    return Size;
}

void ClientLabelGlyph::ComputeDesiredSize()
{
    HVAssert(GetClient());
    const HVFDesiredSize& Client = GetClient()->GetDesiredSize();
    DesiredSize = Client;
    const HVFPoint Caption = ComputeCaptionSize();
    const long HS = GetHorizontalSeparation();
    // Pointers to the three sizes let one loop apply the same sum to each; DesiredSize is a copy,
    // so the client's own sizes stay as they are.
    HVFPoint* const Lengths[] = {&DesiredSize.Natural, &DesiredSize.Minimum, &DesiredSize.Maximum};
    if (IsCaptionAbove(Placement) or IsCaptionBelow(Placement))
    {
        const long VS = GetVerticalSeparation();
        for (HVFPoint* Length : Lengths)
        {
            // With a caption of 80 x 16, gaps of 24 and 4 and a client of 50 x 20, the height is
            // 20 + 4 + 16 = 40 and the width max(50 + 24, 80) = 80.
            Length->Y += VS + Caption.Y;
            Length->X = std::max(Length->X + HS, Caption.X);
        }
    }
    else if (IsCaptionBeside())
    {
        for (HVFPoint* Length : Lengths)
        {
            // Here the widths add up instead: the same caption and client with a gap of 12 need 80
            // + 12 + 50 = 142 by max(20, 16) = 20.
            Length->X += Caption.X + HS;
            Length->Y = std::max(Length->Y, Caption.Y);
        }
    }
    else
        HVAssert(false);
}

// Splits the local box into text, bitmap and client parts. The client starts as the whole box and
// loses the caption's side and the gap; the bitmap is then taken from the left of the caption, and
// the text keeps the rest.
void ClientLabelGlyph::ComputeRectangles(HVFRectangle& TextRectangle, HVFRectangle& BitmapRectangle,
                                         HVFRectangle& ClientRectangle)
{
    const HVFPoint Caption = ComputeCaptionSize();
    const long HS = GetHorizontalSeparation();
    const long VS = GetVerticalSeparation();
    const long H = BoundingBox.Extent.Y;
    HVFRectangle CaptionRectangle = GetLocalBoundingBox();
    ClientRectangle = CaptionRectangle;

    if (IsCaptionAbove(Placement) or IsCaptionBelow(Placement))
    {
        CaptionRectangle.Extent.Y = Caption.Y;
        if (IsClientIndented(Placement))
            ClientRectangle.ShrinkLeft(HS);
        if (IsCaptionAbove(Placement))
            ClientRectangle.ShrinkTop(VS + Caption.Y);
        else
        {
            // The caption sits on the bottom edge: a box 60 high with a caption of 16 puts it at
            // 44, and with a gap of 4 the client keeps 40. In a box lower than the caption it
            // starts at 0 rather than above the box.
            CaptionRectangle.Origin.Y = std::max(0L, H - Caption.Y);
            ClientRectangle.ShrinkBottom(VS + Caption.Y);
        }
        // A client that cannot stretch keeps its maximum width, at the left.
        const long ClientMaximumX = GetClient() ? GetClient()->GetDesiredSize().Maximum.X : HVFUnboundedLength;
        // A client with a maximum of 120 in a space of 200 gives up 80 at the right.
        if (ClientMaximumX < ClientRectangle.Extent.X)
            ClientRectangle.ShrinkRight(ClientRectangle.Extent.X - ClientMaximumX);
    }
    else if (IsCaptionBeside())
    {
        // Only the width is narrowed; the caption keeps the full height of the box, and the
        // placement's vertical alignment positions the text in it.
        CaptionRectangle.Extent.X = std::min(CaptionRectangle.Extent.X, Caption.X);
        ClientRectangle.ShrinkLeft(Caption.X + HS);
    }

    TextRectangle = CaptionRectangle;
    BitmapRectangle = HVFRectangle(CaptionRectangle.Origin, HVFPoint(0, 0));
    if (IsBitmapShown())
    {
        const HVFPoint BitmapSize = GetBitmap().GetSize();
        BitmapRectangle.Extent = BitmapSize;
        // Centred in the caption's height: a bitmap 16 high in a caption 20 high starts 2 below
        // its top.
        BitmapRectangle.Origin.Y = CaptionRectangle.Origin.Y + (CaptionRectangle.Extent.Y - BitmapSize.Y) / 2;
        TextRectangle.ShrinkLeft(BitmapSize.X + GetBitmapSeparation());
    }
}

void ClientLabelGlyph::Layout()
{
    if (not GetClient())
        return;
    HVFRectangle Text, Bitmap, Client;
    ComputeRectangles(Text, Bitmap, Client);
    PlaceChild(GetClient(), Client);
}

void ClientLabelGlyph::Draw(HVFCanvas& Canvas)
{
    HVFRectangle TextRectangle, BitmapRectangle, ClientRectangle;
    ComputeRectangles(TextRectangle, BitmapRectangle, ClientRectangle);

    // The background round the client, never over it.
    if (PushClip(Canvas, ClipExcludingDescendants))
        Canvas.FillRectangle(GetLocalBoundingBox(), GetBackgroundColor());
    // The pop runs whatever PushClip returned, and ApplyClip then hands the restored region to the
    // context; without it the caption would be drawn under the clip meant for the background.
    Canvas.PopClip();
    Canvas.ApplyClip();

    Canvas.SetTextColor(GetTextColor());
    Canvas.SetFont(GetFont());
    // The background is already filled, so the text must not paint its own; the opaque mode is put
    // back at the end.
    Canvas.SetTransparentBackground(true);
    const CaptionAlignment Alignment = GetCaptionAlignment(Placement);
    Canvas.DrawSingleLineText(GetText(), TextRectangle, Alignment.Horizontal, Alignment.Vertical, true);
    if (IsBitmapShown())
        Canvas.DrawBitmap(GetBitmap(), BitmapRectangle.Origin.X, BitmapRectangle.Origin.Y, BitmapRectangle.Extent.X,
                          BitmapRectangle.Extent.Y);
    Canvas.SetTransparentBackground(false);
}

void ClientLabelGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    DrawableGlyph::HandleGenericMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    // Mnemonic queries are answered only while Phase is false, tooltip queries only while it is
    // true.
    if (not Phase)
    {
        // The focus then follows this label's focus child, the client.
        if (HVFMnemonicQueryMessage* Query = dynamic_cast<HVFMnemonicQueryMessage*>(&Message))
            if (Query->MatchesMnemonic(GetText()))
                Query->SetHandlingGlyph(this);
    }
    else if (HVFTooltipsMessage* Tooltip = dynamic_cast<HVFTooltipsMessage*>(&Message))
        AnswerTooltipQuery(*Tooltip, GetCursorPosition());
}

// The bitmap's tooltip is tried first; the caption's follows only when the mouse is over a text
// too wide for its rectangle.
void ClientLabelGlyph::AnswerTooltipQuery(HVFTooltipsMessage& Message, const HVFPoint& MouseLocal)
{
    HVFRectangle TextRectangle, BitmapRectangle, ClientRectangle;
    ComputeRectangles(TextRectangle, BitmapRectangle, ClientRectangle);

    if (IsBitmapShown())
    {
        const HVString BitmapTooltip = GetBitmapTooltipText();
        if (BitmapTooltip.IsNotNull() and BitmapRectangle.ContainsPoint(MouseLocal))
        {
            Message.SetText(BitmapTooltip);
            Message.SetDelay(HVFGetTimeMetric(tmShortTooltipDelay));
            Message.SetHandled();
            return;
        }
    }

    const HVString Tooltip = GetTooltipText();
    const HVString Text = GetText();
    const HVRConcreteFont Font = GetFont();
    const HVFPoint Extent = HVFMeasureTextOnScreen(Font, Text);
    // A text 80 wide gets a tooltip in a rectangle of 50, but none in one of 80, where it fits.
    if (Tooltip.IsNull() or not TextRectangle.ContainsPoint(MouseLocal) or TextRectangle.Extent.X >= Extent.X)
        return;
    Message.SetText(Tooltip);
    Message.SetDelay(HVFGetTimeMetric(tmShortTooltipDelay));
    // Only a tooltip that repeats the caption is laid over it in the same font; a different text
    // leaves the message's position and font alone.
    if (Tooltip == Text)
    {
        // Exactly over the caption's text, as if the caption had grown.
        HVFPoint Corner = TextRectangle.Origin;
        // Text wider than its rectangle starts at the left edge, so the offset is held at 0
        // instead of going negative.
        if (Placement == plAboveCentered or Placement == plBelowCentered)
            Corner.X += std::max(0L, (TextRectangle.Extent.X - Extent.X) / 2);
        // Follows the vertical alignment used in drawing: text 13 high in a rectangle of 40 starts
        // 27 down at the bottom placement and 13 down when centred; plLeftTop stays at the origin.
        if (Placement == plLeftBottom)
            Corner.Y += std::max(0L, TextRectangle.Extent.Y - Extent.Y);
        else if (Placement != plLeftTop)
            Corner.Y += std::max(0L, (TextRectangle.Extent.Y - Extent.Y) / 2);
        Message.SetPosition(GlyphToScreenCoords(Corner));
        Message.SetFont(Font);
    }
    Message.SetHandled();
}

StoredTextClientLabelGlyph::StoredTextClientLabelGlyph(Glyph* aClient, const HVString& aText, int aPlacement)
    : ClientLabelGlyph(aClient, aPlacement), Text(aText)
{
}

HVString StoredTextClientLabelGlyph::GetText()
{
    return Text;
}

// Each attribute starts as a copy of the base class's default, taken once here, and the tooltip
// starts as the caption text. The base is built before the members, so Placement is already set
// when GetHorizontalSeparation chooses by it.
StoredAttributeClientLabelGlyph::StoredAttributeClientLabelGlyph(Glyph* aClient, const HVString& aText,
                                                                 int aPlacement)
    : StoredTextClientLabelGlyph(aClient, aText, aPlacement), BitmapShown(ClientLabelGlyph::IsBitmapShown()),
      Bitmap(ClientLabelGlyph::GetBitmap()), HorizontalSeparation(ClientLabelGlyph::GetHorizontalSeparation()),
      VerticalSeparation(ClientLabelGlyph::GetVerticalSeparation()),
      BitmapSeparation(ClientLabelGlyph::GetBitmapSeparation()), TooltipText(aText),
      BitmapTooltipText(ClientLabelGlyph::GetBitmapTooltipText()),
      BackgroundColor(ClientLabelGlyph::GetBackgroundColor()), TextColor(ClientLabelGlyph::GetTextColor()),
      Font(ClientLabelGlyph::GetFont())
{
}
