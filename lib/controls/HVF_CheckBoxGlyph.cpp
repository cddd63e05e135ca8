/*
 * Draws check boxes and radio buttons and passes mouse, key and mnemonic input on as button
 * presses, leaving the press and state logic to ButtonGlyph. ComputeGeometry is the shared source
 * of positions: Draw paints at its rectangles and HitsControl tests presses against its Hit area,
 * so what is seen and what can be pressed stay together. The radio button reuses all of this and
 * replaces the bitmap row, the next state and the answer to its mnemonic.
 */
#include "lib/controls/HVF_CheckBoxGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_Mnemonic.h"

#include <algorithm>

CheckBoxGlyph::CheckBoxGlyph(const HVString& aText, bool ThreeState, int InitialState)
    : ButtonGlyph(ThreeState ? tmThreeState : tmTwoState, InitialState, 0), Text(aText)
{
}

HVRBitmap CheckBoxGlyph::GetStateBitmap(int PlainUp, int PressedUp, int DisabledUp)
{
    const int First = not IsEnabled() ? DisabledUp : GetPressedLook() ? PressedUp : PlainUp;
    // The state is an offset into the row: state 1 in the pressed look gives PressedUp + 1.
    // Reordering the bitmap metrics would break this sum.
    return HVFGetBitmapMetric(static_cast<HVFBitmapMetric>(First + GetState()));
}

HVRBitmap CheckBoxGlyph::GetBitmap()
{
    return GetStateBitmap(bmCheckBoxUp, bmCheckBoxUpPressed, bmCheckBoxUpDisabled);
}

CheckBoxGlyph::Geometry CheckBoxGlyph::ComputeGeometry()
{
    const HVFPoint BitmapSize = GetBitmap().GetSize();
    const HVFRectangle Local = GetLocalBoundingBox();
    Geometry G;
    // Without a caption the bitmap is centred in the box, and the text rectangle copies it so that
    // the hit area and the focus rectangle surround the bitmap.
    if (Text.IsNull())
    {
        G.Bitmap = HVFRectangle(HVFPoint(0, 0), BitmapSize);
        G.Bitmap.CenterOn(Local);
        G.Text = G.Bitmap;
    }
    else
    {
        const HVFPoint TextSize = HVFMeasureTextOnScreen(HVFGetFontMetric(fmControl), Text);
        const long H = Local.Extent.Y;
        // Centred vertically, but never above the top edge: a 13 high bitmap in a box of 20 starts
        // at 3, while in a box of 10 the negative offset becomes 0.
        G.Bitmap = HVFRectangle(0, std::max(0L, (H - BitmapSize.Y) / 2), BitmapSize.X, BitmapSize.Y);
        // The caption starts at the same smSpacing8 plus bitmap width that ComputeDesiredSize adds
        // up; change both together or the caption no longer fits its desired width.
        G.Text = HVFRectangle(HVFGetSizeMetric(smSpacing8).X + BitmapSize.X, std::max(0L, (H - TextSize.Y) / 2),
                              TextSize.X, TextSize.Y);
    }
    const HVFPoint Margin = HVFGetSizeMetric(smSpacing2);
    // The union is one rectangle round both parts, so a press in the gap between bitmap and
    // caption counts too.
    G.Hit = HVFRectangle::GetUnion(G.Bitmap, G.Text);
    G.Hit.Inflate(Margin.X, Margin.Y);
    return G;
}

void CheckBoxGlyph::ComputeDesiredSize()
{
    if (KeepExplicitDesiredSize())
        return;
    const HVFPoint BitmapSize = GetBitmap().GetSize();
    if (Text.IsNull())
    {
        // Six more than the bitmap leaves 3 on each side once ComputeGeometry centres it.
        const HVFPoint Size(BitmapSize.X + 6, BitmapSize.Y + 6);
        DesiredSize = HVFDesiredSize(Size, Size, Size);
        return;
    }
    const HVFPoint TextSize = HVFMeasureTextOnScreen(HVFGetFontMetric(fmControl), Text);
    // The smSpacing3 at the end is room to the right of the caption, into which the focus
    // rectangle reaches by smSpacing2.
    DesiredSize.SetFixedX(HVFGetSizeMetric(smSpacing8).X + BitmapSize.X + TextSize.X + HVFGetSizeMetric(smSpacing3).X);
    DesiredSize.SetFixedY(std::max(BitmapSize.Y, TextSize.Y + 2 * HVFGetSizeMetric(smSpacing3).Y));
    // Extra width only widens the box. The hit area is built from the measured caption, so the
    // added space takes no presses.
    DesiredSize.MakeStretchableX();
}

void CheckBoxGlyph::Draw(HVFCanvas& Canvas)
{
    const HVRColor Background = HVFGetColorMetric(cmDefaultBackground);
    Canvas.SetFont(HVFGetFontMetric(fmControl));
    Canvas.SetTextColor(HVFGetColorMetric(cmDefaultText));
    Canvas.SetBackgroundColor(Background);
    Canvas.FillRectangle(GetLocalBoundingBox(), Background);
    const Geometry G = ComputeGeometry();
    Canvas.DrawBitmap(GetBitmap(), G.Bitmap.Origin.X, G.Bitmap.Origin.Y, 0, 0);
    if (not Text.IsNull())
    {
        if (IsEnabled())
            Canvas.DrawMnemonicText(Text, G.Text.Origin.X, G.Text.Origin.Y);
        else
            Canvas.DrawDisabledMnemonicText(Text, G.Text.Origin.X, G.Text.Origin.Y);
    }
    if (Canvas.IsOnFocusPath())
    {
        const HVFPoint Margin = HVFGetSizeMetric(smSpacing2);
        HVFRectangle Focus = G.Text;
        Focus.Inflate(Margin.X, Margin.Y);
        Canvas.DrawFocusRectangle(Focus.Origin.X, Focus.Origin.Y, Focus.Extent.X, Focus.Extent.Y, HVRColor(),
                                  HVRColor());
    }
}

bool CheckBoxGlyph::HitsControl(const HVFMouseMessage& Message)
{
    // Messages carry window coordinates and the geometry is local, hence the conversion. The
    // geometry is computed afresh for each test and so follows the current size and bitmap.
    return ComputeGeometry().Hit.ContainsPoint(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y)));
}

void CheckBoxGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    // A press outside the hit area reaches no base handler, so it neither presses the button nor
    // takes the focus through ControlGlyph.
    if (HitsControl(Message))
        ButtonGlyph::HandleLeftDownMouseMessage(Message, Phase);
}

void CheckBoxGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    if (HitsControl(Message))
        ButtonGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
}

void CheckBoxGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    // Return belongs to the dialog's default button.
    if (Message.KeyCode == kcReturn)
        ControlGlyph::HandleDownKeyMessage(Message, Phase);
    else
        ButtonGlyph::HandleDownKeyMessage(Message, Phase);
}

void CheckBoxGlyph::HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase)
{
    // Must skip ButtonGlyph for the same key as the key-down handler does, or the button would see
    // a release of Return without its press.
    if (Message.KeyCode == kcReturn)
        ControlGlyph::HandleUpKeyMessage(Message, Phase);
    else
        ButtonGlyph::HandleUpKeyMessage(Message, Phase);
}

void CheckBoxGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    ButtonGlyph::HandleGenericMessage(Message, Phase);
    // The mnemonic is answered in the pass with Phase false, and not when the button code has
    // already handled the message or the control is disabled.
    if (Message.IsHandled() or Phase or not IsEnabled())
        return;
    if (auto* Query = dynamic_cast<HVFMnemonicQueryMessage*>(&Message); Query and Query->MatchesMnemonic(Text))
    {
        Query->SetHandlingGlyph(this);
        Click();
    }
}

// ---- Radio buttons ------------------------------------------------------------------------------------------------

RadioButtonGlyph::RadioButtonGlyph(const HVString& aText) : CheckBoxGlyph(aText, false, stUp)
{
}

int RadioButtonGlyph::GetNextState()
{
    // Ignores the current state, so clicking a radio button that is already down leaves it down.
    return stDown;
}

HVRBitmap RadioButtonGlyph::GetBitmap()
{
    return GetStateBitmap(bmRadioButtonUp, bmRadioButtonUpPressed, bmRadioButtonUpDisabled);
}

void RadioButtonGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    // Tested before the base class is called, because CheckBoxGlyph would answer the same mnemonic
    // with Click(). The return keeps the query from reaching it as well.
    if (auto* Query = dynamic_cast<HVFMnemonicQueryMessage*>(&Message);
        Query and not Message.IsHandled() and not Phase and IsEnabled() and Query->MatchesMnemonic(GetText()))
    {
        Query->SetHandlingGlyph(this);
        NotifyPress();
        return;
    }
    CheckBoxGlyph::HandleGenericMessage(Message, Phase);
}
