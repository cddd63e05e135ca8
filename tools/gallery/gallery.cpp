// gallery [--snapshot FILE.bmp]: opens one window showing every control of the toolkit, usable by hand. With
// --snapshot it lays the window out, paints it, writes its client area to the BMP file and exits: 0 when written,
// 1 when not, 2 with the reason for a wrong command line (also for an empty file name or one with characters that
// the system's code page lacks, which cannot name the file exactly). A snapshot is written only of a window that
// opened without an error; an error, and running out of memory ("gallery: not enough memory to open the gallery
// window"), leave an earlier snapshot as it was.
#include "tools/gallery/GalleryApplication.h"
#include "tools/gallery/GalleryWindow.h"
#include "tools/support/ToolArguments.h"
#include "tools/support/ToolSteps.h"

#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_CommandLine.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The application's start-up stages read the command line too and report any word no option takes: this takes
// "--snapshot" and its file there, which main reads itself.
class SnapshotOption : public HVCommandLineElement
{
public:
    int Match(const TokenArray& Tokens, int NumTokens, int Index) override
    {
        return Tokens[Index].Text == "--snapshot" and Index + 1 < NumTokens ? 2 : 0;
    }
};

SnapshotOption TheSnapshotOption;

// Whether an error was reported: the window that a snapshot would show is then not what it should be.
bool ErrorReported = false;

// Unattended, a report goes to the console instead of a box that would wait for someone.
void PrintReport(const HVException& Report, ReportErrorLevelType Level)
{
    std::fprintf(stderr, "gallery: %s: %s: %s\n", Level == rlError ? "error" : "warning", Report.GetTitle().GetChars(),
                 Report.GetMessage().GetChars());
    if (Level == rlError)
        ErrorReported = true;
}

int Run(const char* Snapshot)
{
    std::unique_ptr<GalleryApplication> Application;
    GalleryWindow* Window = nullptr;
    HVTOOL_RunStep("open the gallery window", [&] {
        Application = std::make_unique<GalleryApplication>();
        Window = new GalleryWindow();
        Application->SetMainWindow(Window);
        const HVFRectangle WorkArea = HVFGetAreaMetric(amWorkArea);
        const HVFRectangle Placement(WorkArea.Origin.X + 40, WorkArea.Origin.Y + 30, 900, 640);
        Window->Create(Placement);
        Window->Show(shNormal);
        Window->SetFocus();
        Window->Update();
        // Once round the idle cycle, so that the toolbar shows its buttons' real states.
        Application->ProcessPendingMessages(nullptr);
        Application->ProcessPendingMessages(nullptr);
    });

    if (Snapshot == nullptr)
    {
        Application->RunMainLoop();
        return 0;
    }
    // A failure in the window's own handlers was reported and the window went on; its picture is no snapshot.
    const bool Opened = not ErrorReported;
    bool Written = false;
    HVString Reason = "the window could not be captured";
    if (Opened)
    {
        try
        {
            Written = HVTOOL_RunStep(HVString("write the snapshot ") + Snapshot,
                                     [&] { return HVFWriteWindowSnapshot(*Window, Snapshot); });
        }
        catch (const HVException& Failure)
        {
            Reason = Failure.GetMessage();
        }
    }
    Window->Destroy();
    Application->ProcessPendingMessages(nullptr);
    if (not Opened)
    {
        std::fprintf(stderr, "gallery: %s is not written: the window reported an error as it opened\n", Snapshot);
        return 1;
    }
    if (not Written)
    {
        std::fprintf(stderr, "gallery: cannot write %s: %s\n", Snapshot, Reason.GetChars());
        return 1;
    }
    std::printf("gallery: wrote %s\n", Snapshot);
    return 0;
}

int RunTheTool()
{
    HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));
    HVTOOL_Arguments Arguments("gallery");
    if (not Arguments.Read({{"--snapshot", "a file name", true}}, {}))
    {
        std::fprintf(stderr, "usage: gallery [--snapshot FILE.bmp]\n");
        return 2;
    }
    const char* Snapshot = Arguments.GetValue("--snapshot");
    if (Snapshot)
    {
        HVSetReportErrorFunction(PrintReport);
        // A failed assertion throws, and the run ends with its message.
        HVSetBadAssertMode(3);
    }

    try
    {
        return Run(Snapshot);
    }
    catch (const HVException& Failure)
    {
        std::fprintf(stderr, "gallery: %s\n", Failure.GetMessage().GetChars());
        return 1;
    }
}

} // namespace

int main()
{
    // Failures go to the console, never to a box that waits for someone.
    _set_error_mode(_OUT_TO_STDERR);
    return HVTOOL_RunTool(stderr, "gallery", RunTheTool);
}
