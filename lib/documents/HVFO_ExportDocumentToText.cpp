#include "lib/documents/HVFO_ExportDocumentToText.h"

#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVFO_ImageCanvas.h"
#include "lib/documents/HVFO_RenderObject.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include <algorithm>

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
    HVFO_DocumentRenderer Renderer(Document);
    Renderer.SetTextExportLayout(true);
    {
        // 600 device units per inch, on an image that is never drawn on.
        HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 1), HVRectangleInt32(0, 0, 600, 600),
                                   HVPICCanvas::dkMemoryBitmap, HVPoint2DDouble(25.4, 25.4));
        Renderer.Repaginate(Measuring.GetCanvas(), HVFO_TextExportPageWidth, HVFO_DocumentRenderer::ContentHeight);
    }

    HVFO_ExportDocumentToText_WordInfoTable Words;
    int Count = 0;
    Renderer.CollectTextWords(Words, Count);
    return HVFO_FormatTextGrid(Words, Count);
}

HVString HVFO_FormatTextGrid(HVFO_ExportDocumentToText_WordInfoTable& Words, int Count)
{
    Words.Sort(Count);
    HVStringStream Out;
    const double c = HVFO_TextExportCharacterWidth;
    const double h = HVFO_TextExportLineHeight;
    double PreviousY = Count > 0 ? Words[0].Y : 0;
    for (int i = 0; i < Count;)
    {
        const double Y = Words[i].Y;
        // The blank lines that stand for the gap above the line.
        WriteRun(Out, '\n', Round((PreviousY - Y) / h) - 1);
        double X = 0;
        for (; i < Count and Words[i].Y == Y; ++i)
        {
            WriteRun(Out, ' ', (Words[i].X - X) / c);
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
