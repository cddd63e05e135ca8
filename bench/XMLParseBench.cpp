// XML parsing with validation: generates DTD-valid documents of about 1 MB and 10 MB in the folder given, then
// times parsing them against their DTD, with the bare parser and with the reader that builds a tree. Prints one
// line per document and mode: "xml <mode> <file> <MB> MB <seconds> s <MB/s> MB/s" (best of three runs).
// Usage: xml_parse_bench FOLDER
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/xml/HVXML_Parser.h"
#include "lib/xml/HVXML_Reader.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

const char* const BenchDTD =
    "<!ELEMENT catalog (header, section+)>\n"
    "<!ELEMENT header (title, date?)>\n"
    "<!ELEMENT title (#PCDATA)>\n"
    "<!ELEMENT date (#PCDATA)>\n"
    "<!ELEMENT section (title, (para | table | list)*)>\n"
    "<!ATTLIST section id ID #REQUIRED level (one | two | three) 'one'>\n"
    "<!ELEMENT para (#PCDATA | b | i | ref)*>\n"
    "<!ATTLIST para class NMTOKEN #IMPLIED>\n"
    "<!ELEMENT b (#PCDATA)>\n"
    "<!ELEMENT i (#PCDATA)>\n"
    "<!ELEMENT ref EMPTY>\n"
    "<!ATTLIST ref target IDREF #REQUIRED>\n"
    "<!ELEMENT table (row+)>\n"
    "<!ATTLIST table columns CDATA #REQUIRED>\n"
    "<!ELEMENT row (cell+)>\n"
    "<!ELEMENT cell (#PCDATA)>\n"
    "<!ATTLIST cell align (left | right | center) 'left'>\n"
    "<!ELEMENT list (item+)>\n"
    "<!ELEMENT item (#PCDATA)>\n"
    "<!ENTITY product 'Modelling Workbench'>\n";

// A document of at least Size bytes: sections of paragraphs, tables and lists, with a few references.
std::string MakeDocument(size_t Size)
{
    std::string Text = "<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE catalog SYSTEM 'bench.dtd'>\n"
                       "<catalog>\n<header><title>Emission sources and control costs</title>"
                       "<date>2026-12-14</date></header>\n";
    for (int Section = 1; Text.size() < Size; ++Section)
    {
        const std::string Id = "s" + std::to_string(Section);
        Text += "<section id='" + Id + "' level='" + (Section % 3 ? "two" : "one") + "'>\n<title>Section " +
                std::to_string(Section) + " of the &product; report</title>\n";
        for (int k = 0; k < 4; ++k)
            Text += "  <para class='body'>Stream " + std::to_string(k) +
                    " carries <b>particulate matter</b> and <i>sulfur dioxide</i> at a rate that the control "
                    "device reduces by ninety-five percent; costs &amp; savings follow the "
                    "<ref target='" + Id + "'/> table below.</para>\n";
        Text += "  <table columns='3'>\n";
        for (int Row = 0; Row < 4; ++Row)
            Text += "    <row><cell>Scrubber " + std::to_string(Row) + "</cell><cell align='right'>" +
                    std::to_string(1000 + Section * 7 + Row) + ".50</cell><cell align='center'>yes</cell></row>\n";
        Text += "  </table>\n  <list><item>Fabric filter</item><item>Electrostatic precipitator</item>"
                "<item>Wet scrubber</item></list>\n</section>\n";
    }
    return Text + "</catalog>\n";
}

void WriteText(const std::string& Path, const std::string& Text)
{
    std::FILE* File = std::fopen(Path.c_str(), "wb");
    if (not File or std::fwrite(Text.data(), 1, Text.size(), File) != Text.size())
        throw HVException("Benchmark", ("cannot write " + Path).c_str());
    std::fclose(File);
}

template <class Run>
double BestSeconds(Run Once)
{
    double Best = 1e30;
    for (int i = 0; i < 3; ++i)
    {
        const auto Start = std::chrono::steady_clock::now();
        Once();
        const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        Best = Seconds < Best ? Seconds : Best;
    }
    return Best;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: xml_parse_bench FOLDER\n", stderr);
        return 1;
    }
    const std::string Folder = std::string(argv[1]) + "/";
    try
    {
        WriteText(Folder + "bench.dtd", BenchDTD);
        const struct
        {
            const char* Name;
            size_t Size;
        } Documents[] = {{"bench-1MB.xml", 1000000}, {"bench-10MB.xml", 10000000}};
        for (const auto& Document : Documents)
        {
            const std::string Path = Folder + Document.Name;
            const std::string Text = MakeDocument(Document.Size);
            WriteText(Path, Text);
            const double MB = Text.size() / 1e6;
            const HVFileName File(Path.c_str());
            const double ParseSeconds = BestSeconds([&] {
                HVXML_Parser Parser(File, HVString());
                Parser.Parse();
            });
            std::printf("xml parse %s %.2f MB %.4f s %.1f MB/s\n", Document.Name, MB, ParseSeconds, MB / ParseSeconds);
            const double ReadSeconds = BestSeconds([&] {
                HVXML_Reader Reader(File, HVString());
                const HVXML_Tree Tree = Reader.Read();
            });
            std::printf("xml tree %s %.2f MB %.4f s %.1f MB/s\n", Document.Name, MB, ReadSeconds, MB / ReadSeconds);
        }
    }
    catch (const HVException& Error)
    {
        std::printf("error: %s\n", Error.GetMessage().GetChars());
        return 1;
    }
    return 0;
}
