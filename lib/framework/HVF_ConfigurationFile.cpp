#include "lib/framework/HVF_ConfigurationFile.h"

#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_NumberedFileNames.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_RegistryFile.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/core/HV_Win32.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

const char* const RunStatisticsFolder = "Last Run Statistics";
const char* const DamagedFileTitle = "Configuration file damaged";

// Whether this run writes its settings back at its end.
bool SavedAtEnd = true;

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

// The file's bytes; an empty file has none. False, with what went wrong in Failure, when it cannot be read.
bool ReadFileBytes(const HVFileName& FileName, HVString& Bytes, HVString& Failure)
{
    WIN32_FILE_ATTRIBUTE_DATA Data{};
    if (GetFileAttributesExA(FileName.GetName().GetChars(), GetFileExInfoStandard, &Data) and
        not(Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) and Data.nFileSizeHigh == 0 and Data.nFileSizeLow == 0)
    {
        Bytes = HVString();
        return true;
    }
    return Attempt([&] { Bytes = HVReadFileContents(FileName); }, Failure);
}

bool Exists(const HVFileName& FileName)
{
    return GetFileAttributesA(FileName.GetName().GetChars()) != INVALID_FILE_ATTRIBUTES;
}

// Whether the file holds exactly these bytes; a file of another size is not read.
bool HoldsBytes(const HVFileName& FileName, const HVString& Bytes)
{
    WIN32_FILE_ATTRIBUTE_DATA Data{};
    if (not GetFileAttributesExA(FileName.GetName().GetChars(), GetFileExInfoStandard, &Data) or
        (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) or Data.nFileSizeHigh != 0 or
        Data.nFileSizeLow != static_cast<DWORD>(Bytes.GetLength()))
        return false;
    HVString Held;
    HVString Failure;
    return ReadFileBytes(FileName, Held, Failure) and Held == Bytes;
}

// Where the copy of a damaged file with these bytes is kept: a copy that holds them already, or else a name no
// copy has: NAME.bad, or when there is one, NAME.bad-2, NAME.bad-3 and so on, one past the largest there. So a
// later damage never replaces the only copy of an earlier one, and runs on one damaged file keep one copy.
HVFileName FindDamagedCopy(const HVFileName& FileName, const HVString& Bytes, bool& Kept)
{
    const HVFileName First(FileName.GetName() + ".bad");
    const HVNumberedFileNames Later(First.GetBaseNameAndExtension() + "-", "");
    std::vector<HVFileName> Copies;
    int Largest = 0;
    if (Exists(First))
    {
        Copies.push_back(First);
        Largest = 1;
    }
    for (const HVNumberedFileNames::NumberedFile& Copy : Later.FindIn(First.GetDirectory()))
    {
        Copies.push_back(Copy.Name);
        Largest = std::max(Largest, Copy.Number);
    }
    for (const HVFileName& Copy : Copies)
        if (HoldsBytes(Copy, Bytes))
        {
            Kept = true;
            return Copy;
        }
    Kept = false;
    if (Largest == 0)
        return First;
    HVFileName Next(First);
    Next.SetBaseNameAndExtension(Later.GetName(Largest + 1));
    return Next;
}

HVString Listed(const std::vector<HVString>& Lines)
{
    HVString Text;
    for (const HVString& Line : Lines)
        Text += "\n    - " + Line;
    return Text;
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
    else if (Stage == 6)
        ShowDamageNotice();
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
    RF->Clear();
    DamageNotice = HVString();
    LeaveFileAsItIs = false;
    const HVFileName FileName = GetConfigurationFileName();
    // A file that is there but cannot be opened is no missing file: it must not be replaced unseen.
    if (GetFileAttributesA(FileName.GetName().GetChars()) == INVALID_FILE_ATTRIBUTES)
    {
        LogConfigurationProblem("No configuration file", "There is no configuration file " + FileName.GetName() +
                                                             "; the program starts with its default settings.");
        return;
    }
    HVString Bytes;
    HVString Failure;
    if (not ReadFileBytes(FileName, Bytes, Failure))
    {
        // Nothing of it can be kept aside, so nothing may replace it.
        LeaveFileAsItIs = true;
        DamageNotice = "The configuration file " + FileName.GetName() +
                       " could not be read; the program starts with its default settings. The file is left as it "
                       "is, and the settings of this run will not be saved.\n\n" +
                       Failure;
        LogConfigurationProblem(DamagedFileTitle, DamageNotice);
        return;
    }
    HVRegistryFileReadReport Report;
    if (not Attempt([&] { Report = HVReadRegistryFile(Bytes, *RF); }, Failure))
    {
        RF->Clear();
        Report.Unread = {"the whole file: " + Failure};
        Report.SettingsLost = true;
    }
    if (Report.IsWhole())
        return;

    DamageNotice = "The configuration file " + FileName.GetName() + " could not be read whole. Not read:\n" +
                   Listed(Report.Unread) + "\n\n" +
                   (Report.SettingsLost ? "The settings that could be read are in use."
                                        : "Every setting was read and is in use.");
    // The damaged file is replaced at the end of the run only once a copy of it is kept.
    bool Kept = false;
    const HVFileName KeptCopy = FindDamagedCopy(FileName, Bytes, Kept);
    HVString CopyFailure;
    if (Kept or Attempt([&] { HVWriteFileContents(Bytes, KeptCopy); }, CopyFailure))
    {
        DamageNotice += " A copy of the damaged file was kept as " + KeptCopy.GetName();
        if (SavedAtEnd)
            DamageNotice += ", and " + FileName.GetName() + " will hold the settings in use when the program ends.";
        else
            DamageNotice += ". This run does not save its settings: " + FileName.GetName() +
                            " is left as it is until a run that ends normally replaces it with the settings in use.";
    }
    else
    {
        LeaveFileAsItIs = true;
        DamageNotice += " The damaged file could not be copied to " + KeptCopy.GetName() +
                        ", so it is left as it is, and the settings of this run will not be saved.\n\n" +
                        CopyFailure;
    }
    LogConfigurationProblem(DamagedFileTitle, DamageNotice);
}

void HVF_PLUGIN_ApplicationConfigurationRegistryPlugin::ShowDamageNotice()
{
    if (DamageNotice.GetLength() == 0)
        return;
    const HVString Notice = DamageNotice;
    DamageNotice = HVString();
    try
    {
        // Unattended, the box only goes to the log.
        HVFShowMessageBox(Notice, DamagedFileTitle, 2, 0, false);
    }
    catch (const HVCancelCurrentOperationException&)
    {
        // Closed instead of confirmed: the run goes on all the same.
    }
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
    if (not SavedAtEnd)
        return;
    const HVFileName FileName = GetConfigurationFileName();
    if (LeaveFileAsItIs)
    {
        LogConfigurationProblem("Configuration file not written",
                                "The configuration file " + FileName.GetName() +
                                    " could not be read and no copy of it could be kept, so it is left as it is.");
        return;
    }
    // A file the user marked read-only keeps what it holds, whether or not the system would let it be replaced.
    if (HVIsFileReadOnly(FileName))
    {
        LogConfigurationProblem("Configuration file not written",
                                "The configuration file " + FileName.GetName() + " is read-only.");
        return;
    }
    HVString Failure;
    // Beside the old file, which only a complete new one replaces.
    if (not Attempt([&] { HVWriteFileContents(HVStoreRegistryFile(*Root), FileName); }, Failure))
        LogConfigurationProblem("Configuration file not written",
                                "The configuration file " + FileName.GetName() + " could not be written.\n\n" +
                                    Failure);
}

HVFileName HVF_PLUGIN_ApplicationConfigurationRegistryPlugin::GetConfigurationFileName()
{
    HVFApplicationMetrics* Metrics = HVFApplicationMetrics::GetInstance();
    return HVFileName(Metrics->GetExecutableDirectory() + Metrics->GetApplicationName() + ".cfg");
}

void HVFSetConfigurationSavedAtEnd(bool Saved)
{
    SavedAtEnd = Saved;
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
