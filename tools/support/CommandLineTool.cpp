/*
 * Sends what goes wrong in a command-line tool to standard error and turns it into an exit code.
 * Two installed callbacks cover errors that the libraries report themselves, and a wrapper around
 * the tool's body covers exceptions that escape it. Both ways end in the same unbuffered-looking
 * write, which flushes after each text.
 */
#include "tools/support/CommandLineTool.h"

#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"

#include <cstdio>
#include <exception>
#include <new>

void HVTOOL_WriteError(const HVString& Text)
{
    // Written by length, not as a format, so a percent sign in a message is printed as it stands.
    std::fwrite(Text.GetChars(), 1, static_cast<size_t>(Text.GetLength()), stderr);
    std::fflush(stderr);
}

namespace
{
void ReportToStandardError(const HVException& Error, ReportErrorLevelType Level)
{
    // The installed function makes the log entry itself, then writes the console text. Only
    // rlWarning is headed "Warning: "; every other level reads "Error: ".
    HVLogReport(Error, Level);
    HVTOOL_WriteError(HVString(Level == rlWarning ? "Warning: " : "Error: ") + Error.GetTitle() + "\n\n" +
                      Error.GetMessage() + "\n");
}

void ShowFragmentError(const HVString& Title, const HVString& Message)
{
    HVTOOL_WriteError(Title + "\n" + Message + "\n");
}
}

void HVTOOL_ReportErrorsOnStandardError()
{
    HVSetReportErrorFunction(ReportToStandardError);
    TAMSetCodeFragmentErrorCallback(&ShowFragmentError);
}

// The order of the handlers matters: std::bad_alloc derives from std::exception, so it has to be
// caught first to be passed on. Every handler that does not rethrow falls through to the final
// return of 1.
int HVTOOL_RunSayingWhyItFails(const char* ToolName, const std::function<int()>& Body)
{
    try
    {
        return Body();
    }
    catch (const TAMCompilerErrorException& Error)
    {
        HVStringStream Text;
        TAMGetProgram().WriteErrorReport(Text, Error);
        HVTOOL_WriteError(Text);
    }
    catch (const HVException& Error)
    {
        HVTOOL_WriteError(" " + Error.GetTitle() + "\n\n" + Error.GetMessage() + "\n");
    }
    catch (const HVCancelCurrentOperationException&)
    {
        // What made the operation stop was reported above, when anything reported it.
        HVTOOL_WriteError(HVString(ToolName) + ": the operation was cancelled.\n");
    }
    catch (const std::bad_alloc&)
    {
        throw; // the tool's run (HVTOOL_RunTool) says which step ran out of memory
    }
    catch (const std::exception& Error)
    {
        HVTOOL_WriteError(HVString(ToolName) + ": " + Error.what() + "\n");
    }
    return 1;
}
