// Writes one long report in the report dialect, for docrender, and as equivalent XSL-FO documents, for Apache FOP.
// All have the same text in the same structure: A4 pages with 20 mm margins, a title, chapters of sections with
// paragraphs of bold and italic words, numbered lists, notes, a table of 90 rows and a listing of 120 lines each.
// The first XSL-FO document has the report's looks, for page images. The second is for FOP's text output, which
// puts each glyph on a character grid and overwrites or drops text in proportional or larger fonts: it sets
// everything in a fixed-pitch font of 10 points on a text column 165.1 mm wide, as docrender's text export lays
// out every report. Built natively by docrender-bench.sh, which also checks with it that a text output holds every
// heading, paragraph, list item, note, table row and listing line of the report, in order (spaces and line breaks
// aside, as each side wraps lines its own way).
// Usage: docrender_bench_documents CHAPTERS REPORT.yam REPORT.fo REPORT-TEXT.fo
//        docrender_bench_documents --check CHAPTERS TEXT.txt: exit code 1 when TEXT.txt misses a text, and
//        how many it holds
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const char* const Words[] = {"emission", "stream", "control", "device", "particulate", "scrubber", "cost",
                             "annual", "capital", "efficiency", "sulfur", "dioxide", "fabric", "filter", "the",
                             "of", "and", "at", "rate", "removal"};

// The markup of both dialects for the same things.
struct Dialect
{
    const char* Bold[2];
    const char* Italic[2];
};
const Dialect Report = {{"<bold>", "</bold>"}, {"<italic>", "</italic>"}};
const Dialect FO = {{"<fo:inline font-weight='bold'>", "</fo:inline>"},
                    {"<fo:inline font-style='italic'>", "</fo:inline>"}};
const Dialect Plain = {{"", ""}, {"", ""}};

std::string Sentence(const Dialect& D, int Seed, int Length)
{
    std::string Text;
    for (int i = 0; i < Length; ++i)
    {
        const char* Word = Words[(Seed * 7 + i * 13) % 20];
        if (i % 11 == 5)
            Text += std::string(D.Bold[0]) + Word + D.Bold[1];
        else if (i % 17 == 8)
            Text += std::string(D.Italic[0]) + Word + D.Italic[1];
        else
            Text += Word;
        Text += i + 1 < Length ? " " : ".";
    }
    return Text;
}

std::string Row(int Row, int Column)
{
    switch (Column)
    {
    case 0:
        return std::string(Words[Row % 20]) + " " + std::to_string(Row);
    case 1:
        return std::to_string(100 + Row * 3) + ".5";
    default:
        return std::to_string(90 + Row % 10) + " %";
    }
}

std::string ListingLine(int Line)
{
    return "  step " + std::to_string(Line) + ": load = " + std::to_string(Line * 17 % 1000) + " kg/h\n";
}

std::string ReportChapter(int Number)
{
    const std::string N = std::to_string(Number);
    std::string Text = "<section><title>Control options for source " + N + "</title>";
    for (int Section = 1; Section <= 4; ++Section)
    {
        Text += "<section><title>Stream " + std::to_string(Section) + " of source " + N + "</title>";
        for (int Paragraph = 0; Paragraph < 6; ++Paragraph)
            Text += "<para>" + Sentence(Report, Number * 31 + Section * 7 + Paragraph, 70) + "</para>\n";
        Text += "<orderedlist>";
        for (int Item = 0; Item < 5; ++Item)
            Text += "<listitem><para>" + Sentence(Report, Item + Number, 18) + "</para></listitem>";
        Text += "</orderedlist><note type='tip'><para>" + Sentence(Report, Number + Section, 30) + "</para></note>";
        Text += "<section><title>Costs</title><para>" + Sentence(Report, Section, 40) + "</para></section></section>\n";
    }
    Text += "<table><tableheader><tablecolumnheader horzjust='left'>Pollutant</tablecolumnheader>"
            "<tablecolumnheader horzjust='decimal'>Load</tablecolumnheader>"
            "<tablecolumnheader horzjust='decimal'>Removed</tablecolumnheader></tableheader>\n";
    for (int R = 0; R < 90; ++R)
        Text += "<tablerow><tablecell>" + Row(R, 0) + "</tablecell><tablecell>" + Row(R, 1) + "</tablecell><tablecell>" +
                Row(R, 2) + "</tablecell></tablerow>\n";
    Text += "</table><pre>";
    for (int Line = 0; Line < 120; ++Line)
        Text += ListingLine(Line);
    return Text + "</pre></section>\n";
}

// The looks of an XSL-FO document: for page images the report stylesheet's, headings in a bold sans-serif face and
// body text in a 12-point serif one with bold and italic words; for text one fixed-pitch font of 10 points, without
// bold or italic (FOP's text output sets a word in another font on a line of its own).
struct Looks
{
    const Dialect& Words;
    const char* PageWidth;
    const char* Body;
    const char* Title;
    const char* Heading1;
    const char* Heading2;
    const char* Listing;
};
const Looks PageLooks = {
    FO, "210mm", "font-family='serif' font-size='12pt'",
    "font-family='sans-serif' font-size='24pt' font-weight='bold'",
    "font-family='sans-serif' font-size='18pt' font-weight='bold'",
    "font-family='sans-serif' font-size='14pt' font-weight='bold'", "font-family='monospace' font-size='10pt'"};
const Looks TextLooks = {Plain, "205.1mm", "font-family='monospace' font-size='10pt'", "", "", "", ""};
const char* const Paragraph = "<fo:block space-before='6pt' space-after='6pt'>";

std::string Heading1(const Looks& L)
{
    return std::string("<fo:block ") + L.Heading1 + " space-before='24pt' space-after='12pt' keep-with-next='always'>";
}

std::string Heading2(const Looks& L)
{
    return std::string("<fo:block ") + L.Heading2 + " space-before='18pt' space-after='6pt' keep-with-next='always'>";
}

std::string FOChapter(const Looks& L, int Number)
{
    const std::string N = std::to_string(Number);
    std::string Text = Heading1(L) + "Control options for source " + N + "</fo:block>";
    for (int Section = 1; Section <= 4; ++Section)
    {
        Text += Heading2(L) + "Stream " + std::to_string(Section) + " of source " + N + "</fo:block>";
        for (int P = 0; P < 6; ++P)
            Text += std::string(Paragraph) + Sentence(L.Words, Number * 31 + Section * 7 + P, 70) + "</fo:block>\n";
        Text += "<fo:list-block provisional-distance-between-starts='10mm' space-before='6pt'>";
        for (int Item = 0; Item < 5; ++Item)
            Text += "<fo:list-item space-before='3pt'><fo:list-item-label end-indent='label-end()'><fo:block>" +
                    std::to_string(Item + 1) + ".</fo:block></fo:list-item-label><fo:list-item-body "
                    "start-indent='body-start()'><fo:block>" + Sentence(L.Words, Item + Number, 18) +
                    "</fo:block></fo:list-item-body></fo:list-item>";
        Text += "</fo:list-block><fo:block space-before='6pt' font-weight='bold' font-style='italic'>Tip:</fo:block>"
                "<fo:block start-indent='10mm'>" + Sentence(L.Words, Number + Section, 30) + "</fo:block>";
        Text += Heading2(L) + "Costs</fo:block>" + Paragraph + Sentence(L.Words, Section, 40) + "</fo:block>\n";
    }
    Text += "<fo:table space-before='6pt' table-layout='fixed' width='120mm'><fo:table-column column-width='60mm'/>"
            "<fo:table-column column-width='30mm'/><fo:table-column column-width='30mm'/><fo:table-header>"
            "<fo:table-row background-color='#f0f0f0' font-weight='bold'><fo:table-cell><fo:block>Pollutant</fo:block>"
            "</fo:table-cell><fo:table-cell><fo:block text-align='end'>Load</fo:block></fo:table-cell><fo:table-cell>"
            "<fo:block text-align='end'>Removed</fo:block></fo:table-cell></fo:table-row></fo:table-header><fo:table-body>\n";
    for (int R = 0; R < 90; ++R)
        Text += "<fo:table-row><fo:table-cell><fo:block>" + Row(R, 0) + "</fo:block></fo:table-cell><fo:table-cell>"
                "<fo:block text-align='end'>" + Row(R, 1) + "</fo:block></fo:table-cell><fo:table-cell><fo:block "
                "text-align='end'>" + Row(R, 2) + "</fo:block></fo:table-cell></fo:table-row>\n";
    Text += std::string("</fo:table-body></fo:table><fo:block ") + L.Listing +
            " white-space-collapse='false' linefeed-treatment='preserve' white-space-treatment='preserve' "
            "space-before='6pt'>";
    for (int Line = 0; Line < 120; ++Line)
        Text += ListingLine(Line);
    return Text + "</fo:block>\n";
}

// Every text of the report in reading order, without markup.
std::vector<std::string> Texts(int Chapters, const std::string& Title)
{
    std::vector<std::string> T = {Title, Sentence(Plain, 1, 60)};
    for (int Number = 1; Number <= Chapters; ++Number)
    {
        const std::string N = std::to_string(Number);
        T.push_back("Control options for source " + N);
        for (int Section = 1; Section <= 4; ++Section)
        {
            T.push_back("Stream " + std::to_string(Section) + " of source " + N);
            for (int P = 0; P < 6; ++P)
                T.push_back(Sentence(Plain, Number * 31 + Section * 7 + P, 70));
            for (int Item = 0; Item < 5; ++Item)
                T.push_back(Sentence(Plain, Item + Number, 18));
            T.push_back(Sentence(Plain, Number + Section, 30));
            T.push_back("Costs");
            T.push_back(Sentence(Plain, Section, 40));
        }
        T.push_back("Pollutant Load Removed");
        for (int R = 0; R < 90; ++R)
            T.push_back(Row(R, 0) + " " + Row(R, 1) + " " + Row(R, 2));
        for (int Line = 0; Line < 120; ++Line)
            T.push_back(ListingLine(Line));
    }
    return T;
}

// Runs of white space as one space, none at the ends.
std::string Collapse(const std::string& Text)
{
    std::string Out;
    for (char C : Text)
        if (C == ' ' or C == '\n' or C == '\r' or C == '\t' or C == '\f')
        {
            if (not Out.empty() and Out.back() != ' ')
                Out += ' ';
        }
        else
            Out += C;
    if (not Out.empty() and Out.back() == ' ')
        Out.pop_back();
    return Out;
}

std::string FODocument(const Looks& L, int Chapters, const std::string& Title)
{
    std::string Text = std::string("<?xml version='1.0'?>\n<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'>"
                                   "<fo:layout-master-set><fo:simple-page-master master-name='A4' page-width='") +
                       L.PageWidth + "' page-height='297mm' margin='20mm'><fo:region-body/></fo:simple-page-master>"
                       "</fo:layout-master-set><fo:page-sequence master-reference='A4'><fo:flow "
                       "flow-name='xsl-region-body' " + L.Body + "><fo:block " + L.Title +
                       " text-align='center' space-after='36pt'>" + Title + "</fo:block>" + Paragraph +
                       Sentence(L.Words, 1, 60) + "</fo:block>\n";
    for (int i = 1; i <= Chapters; ++i)
        Text += FOChapter(L, i);
    return Text + "</fo:flow></fo:page-sequence></fo:root>\n";
}

bool Write(const char* Name, const std::string& Text)
{
    std::ofstream Out(Name, std::ios::binary);
    Out << Text;
    return static_cast<bool>(Out);
}

const char* const Usage = "usage: docrender_bench_documents CHAPTERS REPORT.yam REPORT.fo REPORT-TEXT.fo\n"
                          "       docrender_bench_documents --check CHAPTERS TEXT.txt\n";
const std::string Title = "Emission control study";

// 0 when the text holds every text of the report in order. Otherwise says how many it holds in order (each one
// looked for after the last one found, so a text found out of place hides those it jumps over) and how many it
// holds anywhere, and names the first missing one.
int Check(int Chapters, const char* Name)
{
    std::ifstream In(Name, std::ios::binary);
    if (not In)
    {
        std::fprintf(stderr, "%s: cannot be read\n", Name);
        return 1;
    }
    const std::string Text = Collapse(std::string(std::istreambuf_iterator<char>(In), {}));
    const std::vector<std::string> Expected = Texts(Chapters, Title);
    size_t Position = 0, InOrder = 0, Anywhere = 0;
    std::string FirstMissing;
    for (const std::string& Each : Expected)
    {
        const std::string Wanted = Collapse(Each);
        const size_t At = Text.find(Wanted, Position);
        if (At != std::string::npos)
            ++InOrder, Position = At + Wanted.size();
        if (Text.find(Wanted) != std::string::npos)
            ++Anywhere;
        else if (FirstMissing.empty())
            FirstMissing = Wanted;
    }
    std::printf("%s: holds %zu of the report's %zu texts in order", Name, InOrder, Expected.size());
    if (InOrder == Expected.size())
        std::printf("\n");
    else
        std::printf(", %zu anywhere; the first missing: \"%s\"\n", Anywhere, FirstMissing.c_str());
    return InOrder == Expected.size() ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 and std::strcmp(argv[1], "--check") == 0)
        return Check(std::max(1, std::atoi(argv[2])), argv[3]);
    if (argc != 5)
    {
        std::fputs(Usage, stderr);
        return 2;
    }
    const int Chapters = std::max(1, std::atoi(argv[1]));
    std::string YAM = "<?xml version='1.0'?>\n<section><title>" + Title + "</title><para>" + Sentence(Report, 1, 60) +
                      "</para>\n";
    for (int i = 1; i <= Chapters; ++i)
        YAM += ReportChapter(i);
    YAM += "</section>\n";
    return Write(argv[2], YAM) and Write(argv[3], FODocument(PageLooks, Chapters, Title)) and
                   Write(argv[4], FODocument(TextLooks, Chapters, Title))
               ? 0
               : 1;
}
