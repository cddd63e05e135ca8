#include "lib/documents/HVFO_ErrorDocument.h"

#include "lib/core/HV_FormatSpecification.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/graphics/HVIMG_BMP.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Raw source lines are cut into paragraphs of this many characters at most.
const int RawPieceLength = 110;
// The location shows this many lines before and after the error line.
const int ContextLines = 5;
// The source text of the location starts at this position of its paragraph (after the line number and a gap).
const int SourceTextPosition = 11;

const char* const HeadingOpening =
    "<hvfo_para block_space_before='24 pt' block_space_after='12 pt' font_height='14 pt'>";
const char* const MarkerOpening = "<hvfo_para text_color='red' font_weight='bold'>";
const char* const MarkerLabel = "  Error Location  ";
const int MarkerLabelLength = 18;

int GetNumberAfter(const HVString& Message, const char* Phrase)
{
    const int PhraseIndex = Message.FindIndexOfFirstOccurence(Phrase);
    if (PhraseIndex == HV_NoMatch)
        return 0;
    const int Start = PhraseIndex + static_cast<int>(strlen(Phrase));
    int End = Start;
    while (End < Message.GetLength() and Message[End] != ' ')
        ++End;
    if (End == Start)
        return 0;
    try
    {
        return static_cast<int>(HVTextToLong(Message.GetChars() + Start, End - Start, 10));
    }
    catch (const HVException&)
    {
        return 0;
    }
}

// Text inside a CDATA section: a "]]>" in the text would end the section early, so the section is closed after
// its "]]" and a new one opened for the ">".
void WriteCData(HVStringStream& Out, const HVString& Text)
{
    Out << "<![CDATA[";
    int Start = 0;
    for (;;)
    {
        const int Terminator = Text.FindIndexOfFirstOccurence("]]>", 3, Start, false);
        if (Terminator == HV_NoMatch)
            break;
        Out << HVString(Text(Start, Terminator + 2 - Start)) << "]]><![CDATA[";
        Start = Terminator + 2;
    }
    Out << HVString(Text(Start, Text.GetLength() - Start)) << "]]>";
}

void WriteLine(HVStringStream& Out, const char* Text)
{
    Out << Text;
    Out.NewLine();
}

void WriteCDataParagraph(HVStringStream& Out, const HVString& Text)
{
    WriteLine(Out, "<hvfo_para>");
    WriteCData(Out, Text);
    Out.NewLine();
    WriteLine(Out, "</hvfo_para>");
}

void WriteHeading(HVStringStream& Out, const char* Heading)
{
    WriteLine(Out, HeadingOpening);
    WriteLine(Out, Heading);
    WriteLine(Out, "</hvfo_para>");
}

HVString WithoutTrailingSpaces(const HVString& Line)
{
    return Line.Strip(2, ' ');
}

// The source lines around the error line L (0-based; -1 when the message names none), with marker lines above
// and below it whose bar stands at column C.
void WriteLocation(HVStringStream& Out, const HVArray<HVString>& Lines, int L, int C)
{
    const int N = Lines.GetLength();
    // Lines this far outside the source show the same as any farther ones, and keep the arithmetic in range.
    L = std::clamp(L, -1 - ContextLines, N + ContextLines);
    const int F = std::max(0, L - ContextLines);
    const int T = std::min(N - 1, L + ContextLines);
    if (F > T)
        return;

    int M = 0;
    for (int j = F; j <= T; ++j)
        M = std::max(M, WithoutTrailingSpaces(Lines[j]).GetLength());
    // A column outside the shown text cannot be marked more precisely than at its end; keeping it there also
    // bounds the marker lines whatever number the message holds.
    C = std::clamp(C, 0, M + 1);
    // Leading characters cut off so that the column and up to 25 characters after it fit into 75.
    const int S = std::max(0, C + std::min(25, M - C) - 75);
    const int E = C - S - 1;
    const int Ellipsis = S > 0 ? 3 : 0;
    const int BarPosition = E + SourceTextPosition + Ellipsis;

    WriteHeading(Out, "Location Of Error");
    WriteLine(Out, "<hvfo_blockgroup line_preformatted='true' block_space_before='0 mm' block_space_after='0 mm'"
                   " font_height='10 pt' font_family='monospace'>");
    for (int j = F; j <= T; ++j)
    {
        if (j == L)
        {
            // The label stands right of the bar when there is room before the middle of the line, else left of it.
            Out << MarkerOpening;
            if (E < 37)
                Out << HVString(' ', BarPosition) << "|" << MarkerLabel;
            else
                Out << HVString(' ', BarPosition - MarkerLabelLength) << MarkerLabel << "|";
            WriteLine(Out, "</hvfo_para>");
        }
        const HVString& Line = Lines[j];
        const int Cut = std::min(Line.GetLength(), S);
        const HVString Shown = WithoutTrailingSpaces(Line.GetRight(Line.GetLength() - Cut));
        Out << "<hvfo_para " << (j == L ? " text_color='black' font_weight='bold' " : " text_color='dark gray' ")
            << ">";
        HVStringStream Text;
        Text << HVFormat<long>(j + 1, "[Width=6]") << "     " << (S > 0 and Shown.IsNotNull() ? "..." : "");
        Text << Shown;
        WriteCData(Out, Text);
        WriteLine(Out, "</hvfo_para>");
        if (j == L)
        {
            Out << MarkerOpening << HVString(' ', BarPosition) << "|";
            WriteLine(Out, "</hvfo_para>");
        }
    }
    WriteLine(Out, "</hvfo_blockgroup>");
}

void WriteRawSource(HVStringStream& Out, const HVArray<HVString>& Lines)
{
    WriteHeading(Out, "Raw XML Document");
    WriteLine(Out, "<hvfo_blockgroup line_preformatted='true' block_space_before='0 mm' block_space_after='0 mm'"
                   " font_height='10 pt'>");
    for (int i = 0; i < Lines.GetLength(); ++i)
    {
        const HVString& Line = Lines[i];
        int Start = 0;
        do
        {
            const int PieceLength = std::min(RawPieceLength, Line.GetLength() - Start);
            Out << "<hvfo_para>";
            WriteCData(Out, Line(Start, PieceLength));
            WriteLine(Out, "</hvfo_para>");
            Start += PieceLength;
        } while (Start < Line.GetLength());
    }
    WriteLine(Out, "</hvfo_blockgroup>");
}
} // namespace

HVIMG_Image HVFO_GetErrorImage()
{
    // Read on first use; a failure leaves nothing behind, so the next call tries again.
    static const HVIMG_Image ErrorImage = HVIMG_LoadBMPImageFromResource("HVFO_ErrorImage");
    return ErrorImage;
}

HVArray<HVString> HVFO_SplitLines(const HVString& Text)
{
    std::vector<HVString> Collected;
    for (HVReadOnlyIterator<HVString> Line = HVIterateLines(Text, '\n'); Line.IsValid(); Line.Advance())
        Collected.push_back(*Line);
    HVArray<HVString> Lines(static_cast<int>(Collected.size()));
    for (int i = 0; i < Lines.GetLength(); ++i)
        Lines[i] = Collected[i];
    return Lines;
}

int HVFO_GetErrorLineNumber(const HVString& Message)
{
    return GetNumberAfter(Message, "at line ");
}

int HVFO_GetErrorColumnNumber(const HVString& Message)
{
    return GetNumberAfter(Message, "and column ");
}

HVString HVFO_CreateErrorDocumentText(const HVString& SourceText, const HVException& Error, const HVString& Context)
{
    const HVString Message = Error.GetMessage();
    const HVArray<HVString> Lines = HVFO_SplitLines(SourceText);

    HVStringStream Out;
    WriteLine(Out, "<?xml version='1.0'?>");
    WriteLine(Out, "<hvfo_document>");
    WriteLine(Out, "<hvfo_section>");
    WriteLine(Out, "<hvfo_blockstream>");

    WriteLine(Out, "<hvfo_para justification='center' block_space_before='24 pt' block_space_after='36 pt'"
                   " font_height='18 pt'>");
    WriteCData(Out, Error.GetTitle());
    Out.NewLine();
    WriteLine(Out, "</hvfo_para>");
    if (Context.IsNotNull())
        WriteCDataParagraph(Out, Context);

    WriteHeading(Out, "Description Of Error");
    WriteCDataParagraph(Out, Message);

    WriteLocation(Out, Lines, HVFO_GetErrorLineNumber(Message) - 1, HVFO_GetErrorColumnNumber(Message));
    WriteRawSource(Out, Lines);

    WriteLine(Out, "</hvfo_blockstream>");
    WriteLine(Out, "</hvfo_section>");
    WriteLine(Out, "</hvfo_document>");
    return Out;
}
