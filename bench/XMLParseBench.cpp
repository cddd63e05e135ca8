// XML parsing with validation, one run per process so that the process's peak memory is that of one parse:
//   xml_parse_bench generate FOLDER   writes bench.dtd, DTD-valid documents bench-1MB.xml and bench-10MB.xml, and
//                                     bench-empty.xml, the least valid document, for each side's baseline memory
//   xml_parse_bench tree FILE         parses and validates FILE into a tree, then drops the tree
//   xml_parse_bench stream FILE       parses and validates FILE without a tree (the parser's events do nothing)
// A run prints "seconds S", the time of its work. xml-parse-bench.sh compares it with xmllint.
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

// A document of at least Size bytes and one section: sections of paragraphs, tables and lists, with a few references.
std::string MakeDocument(size_t Size)
{
    std::string Text = "<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE catalog SYSTEM 'bench.dtd'>\n"
                       "<catalog>\n<header><title>Emission sources and control costs</title>"
                       "<date>2026-12-14</date></header>\n";
    for (int Section = 1; Section == 1 or Text.size() < Size; ++Section)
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
double Seconds(Run Once)
{
    const auto Start = std::chrono::steady_clock::now();
    Once();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void Generate(const std::string& Folder)
{
    WriteText(Folder + "bench.dtd", BenchDTD);
    WriteText(Folder + "bench-1MB.xml", MakeDocument(1000000));
    WriteText(Folder + "bench-10MB.xml", MakeDocument(10000000));
    WriteText(Folder + "bench-empty.xml", MakeDocument(0));
}

} // namespace

int main(int argc, char** argv)
{
    const std::string Mode = argc == 3 ? argv[1] : "";
    if (Mode != "generate" and Mode != "tree" and Mode != "stream")
    {
        std::fputs("usage: xml_parse_bench generate FOLDER | tree FILE | stream FILE\n", stderr);
        return 1;
    }
    try
    {
        if (Mode == "generate")
        {
            Generate(std::string(argv[2]) + "/");
            return 0;
        }
        const HVFileName File(argv[2]);
        const double Time = Mode == "tree" ? Seconds([&] {
            HVXML_Reader Reader(File, HVString());
            const HVXML_Tree Tree = Reader.Read();
        })
                                           : Seconds([&] {
                                                 HVXML_Parser Parser(File, HVString());
                                                 Parser.Parse();
                                             });
        std::printf("seconds %.6f\n", Time);
    }
    catch (const HVException& Error)
    {
        std::printf("error: %s\n", Error.GetMessage().GetChars());
        return 1;
    }
    return 0;
}
