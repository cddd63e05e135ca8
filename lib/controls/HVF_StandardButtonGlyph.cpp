/*
 * Measures and draws buttons as nested boxes: frame, margin, content. The base class asks a
 * subclass for the content size, adds frame and margin, and when drawing takes the same amounts
 * off again before it lets the subclass draw in what is left. Text and bitmap buttons supply only
 * margins, content size and content drawing. The callback variants put a functor call in front of
 * the normal click.
 */
#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_Mnemonic.h"
#include "lib/gui/HVF_TooltipsMessage.h"

namespace {

// True for a button toggled down as well as for one that merely looks pressed at the moment, so
// both draw alike.
bool IsShownDown(const ButtonGlyph& Button)
{
    return Button.GetState() == ButtonGlyph::stDown or Button.GetPressedLook();
}

// Gives the glyph another box for the time of a call and puts the real one back, also when the call throws.
class BoundingBoxSwap
{
public:
    BoundingBoxSwap(HVFRectangle& aBox, const HVFRectangle& Temporary) : Box(aBox), Saved(aBox) { Box = Temporary; }
    ~BoundingBoxSwap() { Box = Saved; }
    // A copy would write the saved box back a second time when destroyed. The glyph whose box is
    // referenced must outlive the swap.
    BoundingBoxSwap(const BoundingBoxSwap&) = delete;
    BoundingBoxSwap& operator=(const BoundingBoxSwap&) = delete;

private:
    HVFRectangle& Box;
    HVFRectangle Saved;
};

} // namespace

// ---- Drawn buttons ------------------------------------------------------------------------------------------------

StandardButtonGlyph::StandardButtonGlyph(int aToggleMode, int aInitialState)
    : ButtonGlyph(aToggleMode, aInitialState, 0)
{
}

void StandardButtonGlyph::ComputeDesiredSize()
{
    if (KeepExplicitDesiredSize())
        return;
    // Leaves the bare content size in DesiredSize, which is then input and output of the statement
    // below. With a frame of 2 and a margin of 3, each axis grows by 2 * (2 + 3) = 10. Draw
    // deflates by the same frame and margin, so both must change together.
    ComputeContentSize();
    const HVFPoint Margin = GetContentMargin();
    DesiredSize = HVFDesiredSize(DesiredSize, 2 * (FrameThickness + Margin.X), 2 * (FrameThickness + Margin.Y));
}

void StandardButtonGlyph::Draw(HVFCanvas& Canvas)
{
    const bool Down = IsShownDown(*this);
    const HVFRectangle Local = GetLocalBoundingBox();
    Canvas.DrawFrame(Local, Down ? 3 : 5);
    HVFRectangle Inner = Local;
    Inner.Deflate(FrameThickness);
    const HVRColor Face = HVFGetColorMetric(cm3DFace);
    Canvas.FillRectangle(Inner, Face);
    // Shifts focus rectangle and content together for the pressed look. The face is filled before
    // this, with the unshifted box, so the fill does not run over the frame.
    if (Down)
        Inner = Inner.OffsetBy(HVFGetSizeMetric(smSpacing1));
    Canvas.SetBackgroundColor(Face);
    Canvas.SetTextColor(HVFGetColorMetric(cmButtonText));
    Canvas.SetFont(HVFGetFontMetric(fmControl));
    if (Canvas.IsOnFocusPath())
    {
        const HVFPoint FocusMargin = GetFocusMargin();
        HVFRectangle Focus = Inner;
        Focus.Deflate(FocusMargin.X, FocusMargin.Y);
        Canvas.DrawFocusRectangle(Focus.Origin.X, Focus.Origin.Y, Focus.Extent.X, Focus.Extent.Y, HVRColor(),
                                  HVRColor());
    }
    const HVFPoint ContentMargin = GetContentMargin();
    // Starts again from Inner, not from the focus rectangle, so the two margins are independent of
    // each other.
    HVFRectangle Content = Inner;
    Content.Deflate(ContentMargin.X, ContentMargin.Y);

    // The content draws in a box of its own: clip, origin and the extent it sees are the content box's.
    const HVFPoint Origin = Canvas.GetOrigin();
    {
        // The window coordinates are computed from the real box before the swap takes effect. From
        // here to the end of the block BoundingBox means the content box, which is why DrawContent
        // can work from a local origin of 0, 0.
        BoundingBoxSwap Swap(BoundingBox, GlyphToWindowCoords(Content));
        PushClip(Canvas, ClipToBoundingBox);
        Canvas.SetOrigin(BoundingBox.Origin);
        DrawContent(Canvas);
    }
    // The swap restores only the box, so the canvas origin is put back separately.
    Canvas.SetOrigin(Origin);
}

void StandardButtonGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    // Tooltips are answered in the pass with Phase true. A button without a tooltip text lets the
    // base class have the message.
    if (auto* Tooltip = dynamic_cast<HVFTooltipsMessage*>(&Message);
        Tooltip and Phase and not Message.IsHandled() and not TooltipText.IsNull())
    {
        Tooltip->SetText(TooltipText);
        Message.SetHandled();
        return;
    }
    ButtonGlyph::HandleGenericMessage(Message, Phase);
}

// ---- Text buttons -------------------------------------------------------------------------------------------------

StandardTextButtonGlyph::StandardTextButtonGlyph(const HVString& aText, int aToggleMode, int aInitialState)
    : StandardButtonGlyph(aToggleMode, aInitialState), Text(aText)
{
}

StandardTextButtonGlyph::~StandardTextButtonGlyph()
{
    // A mnemonic may have queued a click that has not run yet; it holds a pointer to this button
    // and must not fire after the button is gone.
    HVFCancelQueuedActions(this);
}

void StandardTextButtonGlyph::SetText(const HVString& aText)
{
    Text = aText;
    Invalidate();
}

HVFPoint StandardTextButtonGlyph::GetContentMargin()
{
    return HVFGetSizeMetric(smSpacing3);
}

HVFPoint StandardTextButtonGlyph::GetFocusMargin()
{
    return HVFGetSizeMetric(smSpacing1);
}

void StandardTextButtonGlyph::ComputeContentSize()
{
    const HVFPoint Extent = HVFMeasureTextOnScreen(HVFGetFontMetric(fmControl), Text);
    // Passing the measured extent three times fixes the size; StretchableWidth then lifts just the
    // horizontal maximum.
    DesiredSize = HVFDesiredSize(Extent, Extent, Extent);
    if (StretchableWidth)
        DesiredSize.Maximum.X = 0x3333333;
}

void StandardTextButtonGlyph::DrawContent(HVFCanvas& Canvas)
{
    const HVRConcreteFont& Font = HVFGetFontMetric(fmControl);
    // The local box is the content box set up by Draw. For a box of 100 and a text of 40, Free is
    // 60 and X becomes 0, 30 or 60 for alignment 0, 1 or any other value. A text wider than the
    // box makes Free negative, so with a nonzero alignment it starts left of the box.
    const long Free = GetLocalBoundingBox().Extent.X - HVFMeasureTextOnScreen(Font, Text).X;
    const long X = Alignment == 0 ? 0 : Alignment == 1 ? Free / 2 : Free;
    Canvas.SetFont(Font);
    if (IsEnabled())
        Canvas.DrawMnemonicText(Text, X, 0);
    else
        Canvas.DrawDisabledMnemonicText(Text, X, 0);
}

void StandardTextButtonGlyph::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    StandardButtonGlyph::HandleGenericMessage(Message, Phase);
    // The base class has first claim, and a disabled button does not respond to its mnemonic.
    if (Message.IsHandled() or Phase or not IsEnabled())
        return;
    if (auto* Query = dynamic_cast<HVFMnemonicQueryMessage*>(&Message); Query and Query->MatchesMnemonic(Text))
    {
        // The click comes at the next idle step, once the focus has moved here.
        HVFQueueCallbackAction(Functor0(static_cast<ButtonGlyph*>(this), &ButtonGlyph::Click), this, false);
        Query->SetHandlingGlyph(this);
    }
}

// ---- Bitmap buttons -----------------------------------------------------------------------------------------------

StandardBitmapButtonGlyph::StandardBitmapButtonGlyph(const HVString& BitmapName, int aToggleMode,
                                                     int aInitialState)
    : StandardButtonGlyph(aToggleMode, aInitialState),
      UpFace(BitmapName, HVRColor::TransparentKey, HVFGetColorMetric(cm3DFace)),
      DownFace(BitmapName, HVRColor::TransparentKey, HVFGetColorMetric(cm3DFace))
{
    // Differs from the text buttons here: clicking is set not to move the focus to the button.
    SetFocusOnClickMode(false);
}

HVFPoint StandardBitmapButtonGlyph::GetContentMargin()
{
    return HVFGetSizeMetric(smSpacing1);
}

HVFPoint StandardBitmapButtonGlyph::GetFocusMargin()
{
    return HVFPoint(0, 0);
}

void StandardBitmapButtonGlyph::ComputeContentSize()
{
    // The up face alone sets the size; the constructor loads both faces from the same bitmap name.
    const HVFPoint Size = UpFace.GetSize();
    DesiredSize = HVFDesiredSize(Size, Size, Size);
}

void StandardBitmapButtonGlyph::DrawContent(HVFCanvas& Canvas)
{
    const HVFButtonBitmap& Face = IsShownDown(*this) ? DownFace : UpFace;
    const HVRColor Background = HVFGetColorMetric(cm3DFace);
    const HVRBitmap Bitmap = IsEnabled() ? Face.GetBitmap(Background) : Face.GetDisabledBitmap(Background);
    const HVFRectangle Box = GetLocalBoundingBox();
    if (StretchBitmap)
    {
        Canvas.DrawBitmap(Bitmap, 0, 0, Box.Extent.X, Box.Extent.Y);
        return;
    }
    Canvas.FillRectangle(Box, Background);
    const HVFPoint Size = Bitmap.GetSize();
    // Centres the bitmap on the filled face: a 16 pixel bitmap in a box of 30 starts at 7.
    Canvas.DrawBitmap(Bitmap, (Box.Extent.X - Size.X) / 2, (Box.Extent.Y - Size.Y) / 2, 0, 0);
}

// ---- Callback buttons ---------------------------------------------------------------------------------------------

CallbackTextButtonGlyph::CallbackTextButtonGlyph(const HVString& aText, const Functor0& aCallback, int aToggleMode,
                                                 int aInitialState)
    : StandardTextButtonGlyph(aText, aToggleMode, aInitialState), Callback(aCallback)
{
}

void CallbackTextButtonGlyph::Click()
{
    // The callback runs before the base class handles the click, and the button is used again
    // afterwards, so the callback must not destroy it. An empty functor is skipped.
    if (Callback)
        Callback();
    StandardTextButtonGlyph::Click();
}

CallbackStandardBitmapButtonGlyph::CallbackStandardBitmapButtonGlyph(const HVString& BitmapName,
                                                                     const Functor0& aCallback, int aToggleMode,
                                                                     int aInitialState)
    : StandardBitmapButtonGlyph(BitmapName, aToggleMode, aInitialState), Callback(aCallback)
{
}

void CallbackStandardBitmapButtonGlyph::Click()
{
    // Same order and same rule as in CallbackTextButtonGlyph: the button has to survive its
    // callback.
    if (Callback)
        Callback();
    StandardBitmapButtonGlyph::Click();
}
