/*
 * Measures and draws word-wrapped text. ComputeDesiredSize follows the sizing mode: a fixed number
 * of lines, a balanced width taken from the work area, or the width of the widest explicit line;
 * in each mode the height comes from measuring wrapped text. Draw wraps the text again, in the
 * same font, inside the box that layout has given.
 */
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

namespace {

// A length times a fraction of it, truncated; the fraction as stored (a float just below 0.35 gives 349 of 1000).
long Fraction(long Length, float aFraction)
{
    return long(double(Length) * double(aFraction));
}

} // namespace

SimpleBreakingTextDisplayGlyph::SimpleBreakingTextDisplayGlyph(const HVString& aText)
    : Text(aText), Font(HVFGetFontMetric(fmLabel)), BackgroundColor(HVFGetColorMetric(cmDefaultBackground)),
      TextColor(HVFGetColorMetric(cmDefaultText))
{
}

void SimpleBreakingTextDisplayGlyph::SetStretchable(bool Stretchable)
{
    HorizontallyStretchable = Stretchable;
    VerticallyStretchable = Stretchable;
}

// Picks the first width to try. With a preferred width of 350, a text 200 long on one line gives
// 201, 600 gives 330 (two lines), 900 gives 330 (three lines) and 1200 gives 350.
long SimpleBreakingTextDisplayGlyph::ComputeBalancedStartingWidth(long PreferredWidth)
{
    // Explicit line breaks make the one-line length meaningless.
    if (Text.FindIndexOfFirstOccurence('\n') != HV_NoMatch)
        return PreferredWidth;
    const long OneLine = HVFMeasureTextOnScreen(Font, Text).X;
    if (OneLine < PreferredWidth)
        return OneLine + 1;
    // Two or three lines of about equal length, with some slack for the breaks at words.
    if (OneLine < 2 * PreferredWidth)
        return long((OneLine / 2) * 1.1);
    if (OneLine < 3 * PreferredWidth)
        return long((OneLine / 3) * 1.1);
    return PreferredWidth;
}

HVFPoint SimpleBreakingTextDisplayGlyph::ComputeBalancedSize()
{
    const HVFRectangle& WorkArea = HVFGetAreaMetric(amWorkArea);
    long Width = ComputeBalancedStartingWidth(Fraction(WorkArea.Extent.X, PreferredWidthFraction));
    const long MaximumWidth = Fraction(WorkArea.Extent.X, MaximumWidthFraction);
    const long MaximumHeight = Fraction(WorkArea.Extent.Y, MaximumHeightFraction);
    for (;;)
    {
        const HVFPoint Size = HVFCanvas::MeasureWordBreakText(Text, Font, Width);
        // A text still too high at the maximum width is accepted as it is; otherwise the width
        // grows by about a fifth, 300 to 360 for example, and the text is measured again.
        if (Size.Y <= MaximumHeight or Width >= MaximumWidth)
            return Size;
        // At least one pixel wider each time: 20 % of a width below 5 truncates to nothing.
        Width = std::max(Width + 1, long(std::min(double(MaximumWidth), Width * 1.2)));
    }
}

HVFPoint SimpleBreakingTextDisplayGlyph::ComputeWidestLineSize()
{
    long Widest = 0;
    int Start = 0;
    const int Length = Text.GetLength();
    // Start may equal Length, so that empty text and the empty line after a final '\n' get their
    // pass too; the step past End then ends the loop.
    while (Start <= Length)
    {
        int End = Start;
        while (End < Length and Text[End] != '\n')
            ++End;
        const HVString Line(Text.GetChars() + Start, End - Start);
        Widest = std::max(Widest, long(HVFMeasureTextOnScreen(Font, Line).X));
        Start = End + 1;
    }
    // The two extra pixels are slack, so that the widest line does not have to fit its width
    // exactly.
    return HVFCanvas::MeasureWordBreakText(Text, Font, Widest + 2);
}

void SimpleBreakingTextDisplayGlyph::ComputeDesiredSize()
{
    if (SizingMode == smFixedLines)
    {
        // Three lines give a dot, a break, a dot, a break and a dot, whose height is then
        // measured; a count below 2 still gives one line.
        HVString Sample(".");
        for (int Line = 1; Line < NumberOfLines; ++Line)
            Sample += "\r\n.";
        const long Height =
            HVFCanvas::MeasureWordBreakText(Sample, Font, 10 * HVFGetSizeMetric(smSpacing32).X).Y;
        DesiredSize.SetFixedY(Height);
        // Only the height is fixed in this mode; the width may be anything from 0 up.
        DesiredSize.SetX(HVFUnboundedLength, 0, HVFUnboundedLength);
        return;
    }

    HVFPoint Size;
    if (SizingMode == smBalanced)
        Size = ComputeBalancedSize();
    else if (SizingMode == smWidestLine)
        Size = ComputeWidestLineSize();
    else
        HVAssert(false);
    // The measured size is also the minimum, and stretching lifts only the upper limit.
    DesiredSize.SetX(Size.X, Size.X, HorizontallyStretchable ? HVFUnboundedLength : Size.X);
    DesiredSize.SetY(Size.Y, Size.Y, VerticallyStretchable ? HVFUnboundedLength : Size.Y);
}

void SimpleBreakingTextDisplayGlyph::Draw(HVFCanvas& Canvas)
{
    Canvas.SetFont(Font);
    Canvas.SetTextColor(TextColor);
    Canvas.SetBackgroundColor(BackgroundColor);
    const HVFRectangle Box = GetLocalBoundingBox();
    Canvas.FillRectangle(Box, BackgroundColor);
    // The box is already filled, so the text needs no background of its own; the mode is switched
    // back afterwards so that it does not carry over to later drawing on this canvas.
    Canvas.SetTransparentBackground(true);
    Canvas.DrawWordBreakText(Text, Box, TextAlignment);
    Canvas.SetTransparentBackground(false);
}
