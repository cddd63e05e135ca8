// The memory a report file takes on its way to text, as docrender --text takes it: reads the report in the
// workbench's dialect (its tree, validated against the DTD, the transform into the formatted-document dialect and
// the formatted document's tree) and exports the document as text. For each of the two stages it prints the most
// memory the memory manager held for blocks during the stage and what stays held after it, both beyond what was held
// before the report was read, in bytes per byte of the report, and the stage's time; then the peak of the whole run.
// The text goes to OUT.txt when named. Prints lines "read: peak <bytes> = <ratio> bytes per report byte, ...".
// Usage: report_memory_bench REPORT.yam [OUT.txt]
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_MemoryManager.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/core/HV_Win32.h"
#include "lib/documents/HVFO_ExportDocumentToText.h"
#include "lib/documents/HVRPT_ReportDocument.h"
#include "workbench/TAMRPT_ReportDocument.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

struct Stage
{
    const char* Name;
    size_t Before;
    Clock::time_point Start;
};

Stage Begin(const char* Name)
{
    HVMemoryResetPeak();
    return {Name, HVMemoryGetStatistics().HeldBytes, Clock::now()};
}

void End(const Stage& S, size_t Base, double ReportBytes)
{
    const double Seconds = std::chrono::duration<double>(Clock::now() - S.Start).count();
    const HVMemoryStatistics After = HVMemoryGetStatistics();
    const double Peak = static_cast<double>(After.PeakHeldBytes - Base);
    const double Kept = static_cast<double>(After.HeldBytes) - static_cast<double>(Base);
    std::printf("%s: peak %.0f = %.2f bytes per report byte, kept %.0f = %.2f, %.2f s\n", S.Name, Peak,
                Peak / ReportBytes, Kept, Kept / ReportBytes, Seconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));
    if (argc < 2 or argc > 3)
    {
        std::fputs("usage: report_memory_bench REPORT.yam [OUT.txt]\n", stderr);
        return 2;
    }
    try
    {
        const HVFileName Report(argv[1]);
        const double ReportBytes = static_cast<double>(HVReadFileContents(Report).GetLength());
        // The dialect (its DTD and stylesheet) is made before the base line: every report needs it once.
        const HVRPT_ReportDialect& Dialect = TAMRPT_GetReportDialect();
        const size_t Base = HVMemoryGetStatistics().HeldBytes;
        size_t Peak = 0;

        Stage S = Begin("read");
        HVFO_Document Document = HVRPT_ReadReportFile(Report, Dialect);
        End(S, Base, ReportBytes);
        Peak = HVMemoryGetStatistics().PeakHeldBytes;

        S = Begin("text export");
        const HVString Text = HVFO_ExportDocumentToTextString(Document);
        End(S, Base, ReportBytes);
        if (HVMemoryGetStatistics().PeakHeldBytes > Peak)
            Peak = HVMemoryGetStatistics().PeakHeldBytes;
        if (argc == 3)
            HVWriteFileContents(Text, HVFileName(argv[2]));
        std::printf("whole: peak %.0f = %.2f bytes per report byte of %.0f bytes\n", double(Peak - Base),
                    double(Peak - Base) / ReportBytes, ReportBytes);
        return 0;
    }
    catch (const HVException& Error)
    {
        std::fprintf(stderr, "report_memory_bench: %s\n%s\n", Error.GetTitle().GetChars(), Error.GetMessage().GetChars());
        return 1;
    }
}
