// xmlcheck FILE: parses an XML file and validates it when its DTD declares anything. Prints one line: "valid",
// "well-formed", or the error with its line and column ("error: not enough memory to read FILE" when the memory
// runs out); exits with 0 for a document without errors, 1 otherwise (also, with the reason and the usage on
// standard error, for a wrong command line, an empty file name or one with characters that the system's code page
// lacks, which cannot name the file exactly).
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/xml/HVXML_Parser.h"

#include "tools/support/ToolArguments.h"
#include "tools/support/ToolSteps.h"

#include <cstdio>

namespace {

// A parser that only remembers whether the document had declarations to validate against.
class CheckingParser : public HVXML_Parser
{
public:
    using HVXML_Parser::HVXML_Parser;
    void Cust_ProcessDocumentTypeDefinition(const HVXML_DocumentTypeDefinition& DTD) override
    {
        Validated = DTD.HasDeclarations();
    }
    bool Validated = false;
};

// The message on one line: every run of line breaks becomes one blank.
HVString OneLine(const HVString& Text)
{
    HVString Line;
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        const char Ch = Text[i];
        if (Ch == '\n' or Ch == '\r')
        {
            if (Line.IsNotNull() and Line.GetLastChar() != ' ')
                Line += ' ';
            continue;
        }
        Line += Ch;
    }
    return Line;
}

} // namespace

static int RunTheTool()
{
    HVSetBadAssertMode(3);
    HVSetReportErrorFunction(HVLogReport);
    HVTOOL_Arguments Arguments("xmlcheck");
    if (not Arguments.Read({}, {"XML file"}))
    {
        std::fputs("usage: xmlcheck FILE\n", stderr);
        return 1;
    }
    try
    {
        const char* const File = Arguments.GetOperand(0);
        const bool Validated = HVTOOL_RunStep(HVString("read ") + File, [&] {
            CheckingParser Parser{HVFileName(File), HVString()};
            Parser.Parse();
            return Parser.Validated;
        });
        std::puts(Validated ? "valid" : "well-formed");
        return 0;
    }
    catch (const HVException& Error)
    {
        std::printf("error: %s\n", OneLine(Error.GetMessage()).GetChars());
        return 1;
    }
}

int main()
{
    return HVTOOL_RunTool(stdout, "error", RunTheTool);
}
