#include "workbench/TAMGUI_DisplayHelp.h"

#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"
#include "lib/framework/HVF_SimpleDialogBoxes.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"

namespace {

const char* const MarkerPrefix = "[[[[[>>>>>";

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
