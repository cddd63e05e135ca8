// Writes one long report twice: in the report dialect, for docrender, and as an equivalent XSL-FO document, for
// Apache FOP. Both have the same text in the same structure and styles: A4 pages with 20 mm margins, a title,
// chapters of sections with paragraphs of bold and italic words, numbered lists, notes, a table of 90 rows and a
// listing of 120 lines each. Built natively by docrender-bench.sh.
// Usage: docrender_bench_documents CHAPTERS REPORT.yam REPORT.fo
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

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

// The report stylesheet's looks, in XSL-FO: headings in a bold sans-serif face, body text in a 12-point serif one.
const char* const Heading1 = "<fo:block font-family='sans-serif' font-size='18pt' font-weight='bold' "
                             "space-before='24pt' space-after='12pt' keep-with-next='always'>";
const char* const Heading2 = "<fo:block font-family='sans-serif' font-size='14pt' font-weight='bold' "
                             "space-before='18pt' space-after='6pt' keep-with-next='always'>";
const char* const Paragraph = "<fo:block space-before='6pt' space-after='6pt'>";

std::string FOChapter(int Number)
{
    const std::string N = std::to_string(Number);
    std::string Text = std::string(Heading1) + "Control options for source " + N + "</fo:block>";
    for (int Section = 1; Section <= 4; ++Section)
    {
        Text += std::string(Heading2) + "Stream " + std::to_string(Section) + " of source " + N + "</fo:block>";
        for (int P = 0; P < 6; ++P)
            Text += std::string(Paragraph) + Sentence(FO, Number * 31 + Section * 7 + P, 70) + "</fo:block>\n";
        Text += "<fo:list-block provisional-distance-between-starts='10mm' space-before='6pt'>";
        for (int Item = 0; Item < 5; ++Item)
            Text += "<fo:list-item space-before='3pt'><fo:list-item-label end-indent='label-end()'><fo:block>" +
                    std::to_string(Item + 1) + ".</fo:block></fo:list-item-label><fo:list-item-body "
                    "start-indent='body-start()'><fo:block>" + Sentence(FO, Item + Number, 18) +
                    "</fo:block></fo:list-item-body></fo:list-item>";
        Text += "</fo:list-block><fo:block space-before='6pt' font-weight='bold' font-style='italic'>Tip:</fo:block>"
                "<fo:block start-indent='10mm'>" + Sentence(FO, Number + Section, 30) + "</fo:block>";
        Text += std::string(Heading2) + "Costs</fo:block>" + Paragraph + Sentence(FO, Section, 40) + "</fo:block>\n";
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
    Text += "</fo:table-body></fo:table><fo:block font-family='monospace' font-size='10pt' white-space-collapse='false' "
            "linefeed-treatment='preserve' white-space-treatment='preserve' space-before='6pt'>";
    for (int Line = 0; Line < 120; ++Line)
        Text += ListingLine(Line);
    return Text + "</fo:block>\n";
}

bool Write(const char* Name, const std::string& Text)
{
    std::ofstream Out(Name, std::ios::binary);
    Out << Text;
    return static_cast<bool>(Out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fputs("usage: docrender_bench_documents CHAPTERS REPORT.yam REPORT.fo\n", stderr);
        return 2;
    }
    const int Chapters = std::max(1, std::atoi(argv[1]));
    const std::string Title = "Emission control study";
    std::string YAM = "<?xml version='1.0'?>\n<section><title>" + Title + "</title><para>" + Sentence(Report, 1, 60) +
                      "</para>\n";
    std::string FOText = "<?xml version='1.0'?>\n<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'>"
                         "<fo:layout-master-set><fo:simple-page-master master-name='A4' page-width='210mm' "
                         "page-height='297mm' margin='20mm'><fo:region-body/></fo:simple-page-master>"
                         "</fo:layout-master-set><fo:page-sequence master-reference='A4'><fo:flow "
                         "flow-name='xsl-region-body' font-family='serif' font-size='12pt'>"
                         "<fo:block font-family='sans-serif' font-size='24pt' font-weight='bold' text-align='center' "
                         "space-after='36pt'>" + Title + "</fo:block>" + Paragraph + Sentence(FO, 1, 60) +
                         "</fo:block>\n";
    for (int i = 1; i <= Chapters; ++i)
    {
        YAM += ReportChapter(i);
        FOText += FOChapter(i);
    }
    YAM += "</section>\n";
    FOText += "</fo:flow></fo:page-sequence></fo:root>\n";
    return Write(argv[2], YAM) and Write(argv[3], FOText) ? 0 : 1;
}
