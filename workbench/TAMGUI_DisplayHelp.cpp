/*
 * Finds the text of a help topic in a file beside the executable and shows it in a report box. The
 * file is read line by line: a marker line switches the copying on or off, depending on whether it
 * contains the topic. Separately, a TAMGUI_HelpReportFolder object sends reports to a temporary
 * folder while it lives, then restores the previous folder and removes its own.
 */
#include "workbench/TAMGUI_DisplayHelp.h"

#include "language/runtime/TAM_Report.h"

#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"
#include "lib/framework/HVF_SimpleDialogBoxes.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/core/HV_Win32.h"

namespace {

const char* const MarkerPrefix = "[[[[[>>>>>";

// A folder of its own under the system's temporary folder, made now; empty when none could be made (the reports
// then go where they always go).
HVString MakeHelpReportFolder()
{
    static int Serial = 0;
    const HVString Base = HVGetTempDirectory() + "TAMGUI help " + HVToString(static_cast<long>(GetCurrentProcessId()),
                                                                             HVString());
    for (int Attempt = 0; Attempt < 100; ++Attempt)
    {
        const HVString Folder = Base + "-" + HVToString(static_cast<long>(++Serial), HVString());
        // The call fails when the folder exists, perhaps left by an earlier process with the same
        // id, and the next number is tried. A folder returned here is therefore new, and removing
        // it later touches no older files.
        if (CreateDirectoryA(Folder.GetChars(), nullptr))
            return Folder;
    }
    return HVString();
}

// Removes the files written into the folder, then the folder.
void RemoveHelpReportFolder(const HVString& Folder)
{
    WIN32_FIND_DATAA Found;
    HANDLE Search = FindFirstFileA((Folder + "\\*").GetChars(), &Found);
    if (Search != INVALID_HANDLE_VALUE)
    {
        do
            if (not(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((Folder + "\\" + Found.cFileName).GetChars());
        while (FindNextFileA(Search, &Found));
        // The search handle keeps the folder open, so it is closed before the removal.
        // RemoveDirectoryA takes away only an empty folder: one with a subfolder or a file that
        // could not be deleted stays.
        FindClose(Search);
    }
    RemoveDirectoryA(Folder.GetChars());
}

} // namespace

HVFileName TAMGUI_GetHelpTextFileName()
{
    HVFileName Name("DRO Help Text.dat");
    Name.SetDirectory(HVGetExecutableFileName().GetDirectory());
    return Name;
}

HVString TAMGUI_GetHelpTopicText(const HVFileName& HelpFile, const HVString& Topic)
{
    if (not HVDoesFileExist(HelpFile))
        throw HVException("Help file not found",
                          "The help file '" + HelpFile.GetAbsoluteName() + "' could not be found.",
                          "TAMGUI_DisplayHelp", __LINE__);
    HVString Text;
    bool Selected = false;
    for (HVReadOnlyIterator<HVString> Line = HVIterateFileLines(HelpFile); Line.IsValid(); Line.Advance())
    {
        // Several markers may contain the topic; their sections are joined in file order. Lines
        // before the first marker are skipped.
        if (Line->StartsWith(MarkerPrefix))
            Selected = Line->Contains(Topic.GetChars());
        else if (Selected)
            Text += *Line + "\n";
    }
    return Text;
}

void DisplayHelpTopic(const HVString& Topic)
{
    const HVString Text = TAMGUI_GetHelpTopicText(TAMGUI_GetHelpTextFileName(), Topic);
    if (Text.IsNull())
    {
        HVFShowMessageBox("Sorry, no help is available for this topic", "Help Not Available",
                          HVFMessageDialogBox::itInformation, HVFMessageDialogBox::sbOK, false);
        return;
    }
    HVFSimpleTextReportDialogBox Box(Text, "DRO Help", true);
    try
    {
        Box.Open();
    }
    catch (const HVCancelCurrentOperationException&)
    {
        // Closing the help cancels nothing of what the user was doing.
    }
}

TAMGUI_HelpReportFolder::TAMGUI_HelpReportFolder() : Folder(MakeHelpReportFolder()), PreviousFolder(TAMGetReportFolder())
{
    if (Folder.IsNotNull())
        TAMSetReportFolder(Folder);
}

TAMGUI_HelpReportFolder::~TAMGUI_HelpReportFolder()
{
    if (Folder.IsNull())
        return;
    // Restored before the removal, so that no report is sent to a folder that is gone. Nested
    // objects must end in reverse order, since each puts back the folder it found.
    TAMSetReportFolder(PreviousFolder);
    RemoveHelpReportFolder(Folder);
}
