/*
 * Sorts the exception in flight by type and sends it through a single reporting path, wrapping
 * what is not an HVException in one first. A flag shared by nested calls makes a failure during an
 * open report go to the log alone.
 */
#include "lib/gui/HVF_UncaughtException.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <exception>
#include <new>

namespace {

bool Reporting = false;

void Report(const char* FunctionName, const HVException& E)
{
    try
    {
        HVDebugLog << NewLine << NewLine << NewLine << "Uncaught exception in function " << FunctionName << NewLine
                   << NewLine;
        // True when HVReportError, further up the stack, led back here; the flag stays set for
        // that outer call to clear.
        if (Reporting)
        {
            HVLogReport(E, rlError);
            return;
        }
        Reporting = true;
        HVReportError(E, rlError);
        Reporting = false;
    }
    catch (...)
    {
        // The report itself failed: nothing more can be done, and nothing may escape.
        Reporting = false;
    }
}

} // namespace

void HVFReportUncaughtException(const char* FunctionName)
{
    try
    {
        // Rethrows the current exception so that the clauses below can sort it; with none in
        // flight, this would end the program through std::terminate.
        throw;
    }
    catch (const HVCancelCurrentOperationException&)
    {
    }
    catch (const HVException& E)
    {
        Report(FunctionName, E);
    }
    catch (const std::bad_alloc&)
    {
        Report(FunctionName, HVMakeOutOfMemoryException());
    }
    catch (const std::exception& E)
    {
        Report(FunctionName, HVException("Unknown exception type thrown", E.what()));
    }
    catch (...)
    {
        Report(FunctionName, HVException("Unknown exception type thrown",
                                         "An error of an unknown kind occurred; the program goes on."));
    }
}
