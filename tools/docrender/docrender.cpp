// docrender REPORT.yam [--html OUT.html] [--text OUT.txt] [--pages DIR [--png]] [--print]: reads a report,
// validates it against the report DTD, applies the report stylesheet, lays it out and writes each output asked for
// (at least one): an HTML page with its images, a text file, one JPEG file per page in DIR (PNG files with --png),
// or the pages on the current printer. Exits with 0 when every output was made; a report it refuses, or an output
// it cannot make, is named on standard error with the reason (running out of memory as "not enough memory to read
// report "REPORT.yam"", or to write an output), and the exit code is 1; an output that is not made keeps the file it
// would have replaced (2, with the usage, for a command line it does not understand, that asks for no output or
// that could mean something else than what it would do: an option given twice, an option's value that is missing,
// empty or begins with "--", an empty name; and for an argument with characters that the system's code page lacks,
// which cannot name a file exactly: nothing is then read or written).
//
// The pages replace an earlier set in DIR as a whole, and so do the web page and its pictures an earlier export of
// that name. An output that would write or remove the report itself or a picture it shows, however named, is
// refused, and every file stays as it was.
//
// The dialect is the workbench's: the standard report dialect, which it renders as every other program does, plus
// the workbench's elements for objects, slots and parts of its windows, so that the reports a model's analysis
// wrote render too. Objects are live only inside the workbench: here tam_object and tam_slot show the object
// identifiers the report holds.
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVFO_ExportDocumentToHTML.h"
#include "lib/documents/HVFO_ExportDocumentToText.h"
#include "lib/documents/HVFO_PageImageFiles.h"
#include "lib/documents/HVFO_PrintDocument.h"
#include "lib/documents/HVRPT_ReportDocument.h"
#include "workbench/TAMRPT_ReportDocument.h"

#include "tools/support/ToolArguments.h"
#include "tools/support/ToolOutputs.h"
#include "tools/support/ToolSteps.h"

#include <cstdio>

namespace
{
const char* const Usage =
    "usage: docrender REPORT.yam [--html OUT.html] [--text OUT.txt] [--pages DIR [--png]] [--print]\n";

struct Request
{
    const char* Report = nullptr;
    const char* HTML = nullptr;
    const char* Text = nullptr;
    const char* Pages = nullptr;
    bool Print = false;
    bool PNG = false;
};

// False, with the reason on standard error, for a command line that asks for nothing sensible.
bool ReadArguments(HVTOOL_Arguments& Arguments, Request& R)
{
    if (not Arguments.Read({{"--html", "a file name", true},
                            {"--text", "a file name", true},
                            {"--pages", "a folder name", true},
                            {"--png"},
                            {"--print"}},
                           {"report"}))
        return false;
    R.Report = Arguments.GetOperand(0);
    R.HTML = Arguments.GetValue("--html");
    R.Text = Arguments.GetValue("--text");
    R.Pages = Arguments.GetValue("--pages");
    R.PNG = Arguments.IsGiven("--png");
    R.Print = Arguments.IsGiven("--print");
    if (not R.HTML and not R.Text and not R.Pages and not R.Print)
    {
        std::fputs("docrender: no output asked for: name at least one of --html, --text, --pages and --print\n",
                   stderr);
        return false;
    }
    if (R.PNG and not R.Pages)
    {
        std::fputs("docrender: --png is the format of the page images: it needs --pages\n", stderr);
        return false;
    }
    return true;
}

// The message as one paragraph per line, each prefixed, so that a reader of the output sees what failed first.
void ReportFailure(const char* What, const char* Name, const HVException& Error)
{
    std::fprintf(stderr, "docrender: cannot %s \"%s\": %s\n", What, Name, Error.GetTitle().GetChars());
    const HVString Message = Error.GetMessage();
    std::fprintf(stderr, "%s\n", Message.GetChars());
}

// Errors reach the user through the steps that fail; a warning of a step that goes on, such as a save that left a
// file it does not own, is written out as it comes, as errors are.
void ReportWarnings(const HVException& Warning, ReportErrorLevelType Level)
{
    HVLogReport(Warning, Level);
    if (Level == rlWarning)
        std::fprintf(stderr, "docrender: warning: %s\n%s\n", Warning.GetTitle().GetChars(),
                     Warning.GetMessage().GetChars());
}

// Runs one step, reading the report or making one output, whose phrase What and file Name its messages give; false
// after reporting its failure.
template <class Output>
bool Make(const char* What, const char* Name, Output&& Run)
{
    try
    {
        HVTOOL_RunStep(HVString(What) + " \"" + Name + "\"", Run);
        return true;
    }
    catch (const HVException& Error)
    {
        ReportFailure(What, Name, Error);
    }
    catch (const std::bad_alloc& Failure)
    {
        HVTOOL_WriteOutOfMemory(stderr, "docrender", Failure);
    }
    return false;
}
} // namespace

static int RunTheTool()
{
    HVSetBadAssertMode(3);
    HVSetReportErrorFunction(ReportWarnings);
    HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));

    HVTOOL_Arguments Arguments("docrender");
    Request R;
    if (not ReadArguments(Arguments, R))
    {
        std::fputs(Usage, stderr);
        return 2;
    }

    HVFO_Document Document;
    // No output may write or remove the report or a picture it shows, whichever name leads to them.
    HVTOOL_Inputs Inputs;
    if (not Make("read report", R.Report, [&] {
            // A device is no file that exists, but saying so would not say what is wrong with the name.
            HVRefuseDeviceName(HVFileName(R.Report));
            if (not HVDoesFileExist(HVString(R.Report)))
                throw HVException("File does not exist", HVString("The report file ") + R.Report +
                                                             " does not exist.\n\nThis error occurred while "
                                                             "attempting to read the report to render it.");
            Document = HVRPT_ReadReportFile(HVFileName(R.Report), TAMRPT_GetReportDialect());
            Inputs.Add(HVFileName(R.Report), "the report");
            for (const HVFileName& Picture : HVFO_GetImageFiles(Document))
                Inputs.Add(Picture, "the picture");
        }))
        return 1;

    bool Succeeded = true;
    if (R.HTML)
        Succeeded &= Make("write HTML", R.HTML,
                          [&] { HVFO_ExportDocumentToHTML(Document, HVFileName(R.HTML), Inputs.GetFileSetCheck()); });
    if (R.Text)
        Succeeded &= Make("write text", R.Text, [&] {
            Inputs.RefuseOutput(HVFileName(R.Text));
            HVFO_ExportDocumentToText(Document, HVFileName(R.Text));
        });
    if (R.Pages)
        Succeeded &= Make("write page images to", R.Pages, [&] {
            HVFO_PageImageFileOptions Options;
            if (R.PNG)
                Options.Format = HVFO_PageImageFormat::PNG;
            Options.CheckFile = Inputs.GetFileSetCheck();
            const int NumPages = HVFO_WritePageImageFiles(Document, R.Pages, Options);
            std::printf("%d pages\n", NumPages);
        });
    if (R.Print)
        Succeeded &= Make("print", R.Report, [&] {
            HVFO_PrintDocumentOptions Options;
            Options.ShowPrintDialog = false;
            Options.InitialRangeChoice = HVFO_PrintDocumentOptions::AllPages;
            HVFO_PrintDocument(Document, Options);
        });
    return Succeeded ? 0 : 1;
}

int main()
{
    return HVTOOL_RunTool(stderr, "docrender", RunTheTool);
}
