#include "lib/documents/HVFO_ExportDocumentToText.h"

#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVFO_ImageCanvas.h"
#include "lib/documents/HVFO_RenderObject.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include <algorithm>
#include <cmath>

namespace
{
// No gap of a sane document needs more blank lines or spaces than this; a document's lengths set the gaps, and
// must not make the file grow without bound.
constexpr double LongestRun = 10000;

// Round(Count) copies of a character, none when that is below 1, written in one piece.
void WriteRun(HVStringStream& Out, char Character, double Count)
{
    const double N = std::min(Round(Count), LongestRun);
    if (N >= 1)
        Out << HVString(Character, static_cast<int>(N));
}
} // namespace

HVString HVFO_ExportDocumentToTextString(const HVFO_Document& Document)
{
    return HVFO_ExportDocumentToTextString(Document, HVFO_GetTextExportFont());
}

HVString HVFO_ExportDocumentToTextString(const HVFO_Document& Document, const HVRAbstractFont& Font)
{
    HVFO_ExportDocumentToText_WordInfoTable Words;
    int Count = 0;
    double CharacterWidth;
    {
        // The layout goes before the grid is made: only its words are needed, and it holds them as well.
        HVFO_DocumentRenderer Renderer(Document);
        Renderer.SetTextExportFont(Font);
        Renderer.SetKeepOnlyTextWords(true);
        // 600 device units per inch, on an image that is never drawn on.
        HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 1), HVRectangleInt32(0, 0, 600, 600),
                                   HVPICCanvas::dkMemoryBitmap, HVPoint2DDouble(25.4, 25.4));
        Renderer.Repaginate(Measuring.GetCanvas(), HVFO_TextExportPageWidth, HVFO_DocumentRenderer::ContentHeight);
        // The columns of the grid are the characters of the font the system gave for the one asked for.
        Measuring.GetCanvas().SetFont(Font);
        CharacterWidth = Measuring.GetCanvas().GetTextExtent("M").X;
        if (not(CharacterWidth > 0))
            CharacterWidth = HVFO_TextExportCharacterWidth;
        Renderer.CollectTextWords(Words, Count);
    }
    return HVFO_FormatTextGrid(Words, Count, CharacterWidth,
                               HVFO_TextExportLineHeight * CharacterWidth / HVFO_TextExportCharacterWidth);
}

HVString HVFO_FormatTextGrid(HVFO_ExportDocumentToText_WordInfoTable& Words, int Count, double CharacterWidth,
                             double LineHeight)
{
    // A word at no position has no place on the grid; the lines are grouped by equal heights, which such a word
    // never has, not even with itself.
    for (int i = 0; i < Count;)
        if (std::isfinite(Words[i].X) and std::isfinite(Words[i].Y))
            ++i;
        else
            Words[i] = Words[--Count];
    Words.Sort(Count);
    HVStringStream Out;
    const double c = CharacterWidth;
    const double h = LineHeight;
    // Words closer than this to the end of the one before them touch it: they were laid out as one run.
    const double Touching = c / 4;
    double PreviousY = Count > 0 ? Words[0].Y : 0;
    for (int i = 0; i < Count;)
    {
        const double Y = Words[i].Y;
        // The blank lines that stand for the gap above the line.
        WriteRun(Out, '\n', Round((PreviousY - Y) / h) - 1);
        double X = 0;
        const int Start = i;
        for (; i < Count and Words[i].Y == Y; ++i)
        {
            const double Gap = Words[i].X - X;
            // A word that stands apart from the one before it stays apart, whatever the rounding to the grid.
            WriteRun(Out, ' ', i > Start and Gap > Touching ? std::max(1.0, Gap / c) : Gap / c);
            Out << Words[i].Text;
            X = Words[i].X + Words[i].Text.GetLength() * c;
        }
        Out.NewLine();
        PreviousY = Y;
    }
    return Out;
}

void HVFO_ExportDocumentToText(const HVFO_Document& Document, const HVFileName& FileName)
{
    HVWriteFileContents(HVFO_ExportDocumentToTextString(Document), FileName);
}
