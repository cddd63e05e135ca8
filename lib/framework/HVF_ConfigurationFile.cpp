#include "lib/framework/HVF_ConfigurationFile.h"

#include "lib/framework/HVF_ApplicationMetrics.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/core/HV_Win32.h"

#include <climits>

namespace {

const char* const RunStatisticsFolder = "Last Run Statistics";

// Only the log hears of a file that could not be used: it is a convenience, and the run goes on without it.
void LogConfigurationProblem(const HVString& Title, const HVString& Message)
{
    try
    {
        HVLogReport(HVException(Title, Message), rlWarning);
    }
    catch (...)
    {
    }
}

// Runs Action; false, with what went wrong in Failure, when anything escapes it.
template <class Action>
bool Attempt(Action&& Run, HVString& Failure)
{
    try
    {
        Run();
        return true;
    }
    catch (const HVException& E)
    {
        Failure = E.GetTitle() + "\n\n" + E.GetMessage();
    }
    catch (...)
    {
        Failure = "An error of an unknown kind occurred.";
    }
    return false;
}

} // namespace

void HVF_PLUGIN_ApplicationConfigurationRegistryPlugin::PerformStage(int Stage)
{
    if (Stage == 1)
    {
        HVRegistryFolder* Root = HVGetApplicationConfigurationRegistry();
        LoadConfiguration(Root);
        RecordRunStart(Root);
    }
    else if (Stage == 11)
    {
        HVRegistryFolder* Root = HVGetApplicationConfigurationRegistry();
        RecordRunEnd(Root);
        SaveConfiguration(Root);
    }
}

void HVF_PLUGIN_ApplicationConfigurationRegistryPlugin::LoadConfiguration(HVRegistryFolder* RF)
{
    HVAssert(RF);
    if (not RF)
        return;
    const HVFileName FileName = GetConfigurationFileName();
    if (not HVDoesFileExist(FileName))
    {
        RF->Clear();
        LogConfigurationProblem("No configuration file", "There is no configuration file " + FileName.GetName() +
                                                             "; the program starts with its default settings.");
        return;
    }
    HVString Failure;
    const bool Read = Attempt(
        [&] {
            HVSeekableStreamSource Source = HVCreateFileStreamSource(FileName);
            HVBinaryStreamParser Parser(Source);
            Parser >> *RF;
        },
        Failure);
    if (Read)
        return;
    // Never a half-read tree.
    RF->Clear();
    LogConfigurationProblem("Configuration file not read", "The configuration file " + FileName.GetName() +
                                                               " could not be read; the program starts with its " +
                                                               "default settings.\n\n" + Failure);
}

void HVF_PLUGIN_ApplicationConfigurationRegistryPlugin::RecordRunStart(HVRegistryFolder* Root)
{
    HVRegistryFolder* Statistics = Root->GetOrCreateSubFolder(RunStatisticsFolder);
    const long Count = Statistics->GetInt32("Execution Count", 0);
    // A count read from a damaged file stops at the largest value instead of overflowing.
    Statistics->SetInt32("Execution Count", Count < LONG_MAX ? Count + 1 : Count);
    Statistics->SetPointInTime("Execution Began", HVPointInTime::GetNow());
}

void HVF_PLUGIN_ApplicationConfigurationRegistryPlugin::RecordRunEnd(HVRegistryFolder* Root)
{
    Root->GetOrCreateSubFolder(RunStatisticsFolder)->SetPointInTime("Execution Ended", HVPointInTime::GetNow());
}

void HVF_PLUGIN_ApplicationConfigurationRegistryPlugin::SaveConfiguration(HVRegistryFolder* Root)
{
    const HVFileName FileName = GetConfigurationFileName();
    // A file the user marked read-only keeps what it holds, whether or not the system would let it be replaced.
    if (HVIsFileReadOnly(FileName))
    {
        LogConfigurationProblem("Configuration file not written",
                                "The configuration file " + FileName.GetName() + " is read-only.");
        return;
    }
    HVString Failure;
    const bool Written = Attempt(
        [&] {
            HVString Bytes;
            {
                HVBinaryStreamFormatter Formatter(HVCreateStringStreamSink(Bytes));
                Formatter << *Root;
                Formatter.Flush();
            }
            // Beside the old file, which only a complete new one replaces.
            HVWriteFileContents(Bytes, FileName);
        },
        Failure);
    if (not Written)
        LogConfigurationProblem("Configuration file not written",
                                "The configuration file " + FileName.GetName() + " could not be written.\n\n" +
                                    Failure);
}

HVFileName HVF_PLUGIN_ApplicationConfigurationRegistryPlugin::GetConfigurationFileName()
{
    HVFApplicationMetrics* Metrics = HVFApplicationMetrics::GetInstance();
    return HVFileName(Metrics->GetExecutableDirectory() + Metrics->GetApplicationName() + ".cfg");
}

HVRegistryFolder* HVFGetDialogBoxConfigurationFolder(const HVString& Name)
{
    return HVGetApplicationConfigurationRegistry()->GetOrCreateSubFolder("Dialog Box Configuration")
        ->GetOrCreateSubFolder(Name);
}

HVRegistryFolder* HVFGetWizardConfigurationFolder(const HVString& Name)
{
    return HVGetApplicationConfigurationRegistry()->GetOrCreateSubFolder("Wizard Configuration")
        ->GetOrCreateSubFolder(Name);
}
