#include "lib/core/HV_ErrorReport.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"

namespace {

// A plain function pointer with a constant initialiser: usable before any static constructor has run.
HVReportErrorFunction CurrentReportFunction = HVDefaultReportError;

// Runs Action, for the steps of a report that must never let an exception escape: the user cancelling is
// ignored, anything else means the report itself cannot be made, and the program ends with E's message.
template <class Action>
void WithoutEscapingExceptions(const HVException& E, Action&& Run)
{
    try
    {
        Run();
    }
    catch (const HVCancelCurrentOperationException&)
    {
    }
    catch (...)
    {
        HVReportAndTerminate(E);
    }
}

} // namespace

void HVReportError(const HVException& E, ReportErrorLevelType Level)
{
    CurrentReportFunction(E, Level);
}

void HVReportError(const HVString& Title, const HVString& Message, ReportErrorLevelType Level)
{
    HVReportError(HVException(Title, Message), Level);
}

HVReportErrorFunction HVSetReportErrorFunction(HVReportErrorFunction ReportFun)
{
    HVAssert(ReportFun);
    HVReportErrorFunction Previous = CurrentReportFunction;
    if (ReportFun)
        CurrentReportFunction = ReportFun;
    return Previous;
}

void HVResetReportErrorFunction()
{
    CurrentReportFunction = HVDefaultReportError;
}

void HVLogReport(const HVException& E, ReportErrorLevelType Level)
{
    // A wrong level is the caller's mistake, not a failure to write: it goes to the caller as an assertion.
    const bool KnownLevel = Level == rlError or Level == rlWarning;
    HVAssertText(KnownLevel, "false");
    const char* Heading = Level == rlWarning ? "*****  WARNING *****" : "*****  ERROR *****";
    WithoutEscapingExceptions(E, [&] {
        HVDebugLog << NewLine << NewLine << NewLine << Heading << NewLine << NewLine << E.GetTitle() << NewLine
                   << NewLine << E.GetMessage() << NewLine << NewLine;
    });
}

void HVDefaultReportError(const HVException& E, ReportErrorLevelType Level)
{
    HVLogReport(E, Level);
    WithoutEscapingExceptions(E, [&] {
        HVDebugLog.Flush();
        // The warning icon for errors and warnings alike.
        HVLOW_WINUSER::MessageBoxA(nullptr, E.GetMessage().GetChars(), E.GetTitle().GetChars(),
                                   MB_TASKMODAL | MB_ICONEXCLAMATION);
    });
}
