// The wizards' page help: short texts in the plain text file "DRO Help Text.dat" beside the executable. A line that
// begins with "[[[[[>>>>>" is a marker line naming the topics of the lines after it, up to the next marker line;
// a topic is found wherever its name occurs in a marker line (case-sensitive), so one marker line may name several
// topics and a topic may gather the lines of several marker lines. Lines before the first marker belong to none.
//
// And the model's help pages: actions that write a report to show it. The report file of such a page is the
// program's business, not the user's, so it goes to a temporary folder of the program's own.
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

// "DRO Help Text.dat" in the executable's directory, whatever the working directory.
HVFileName TAMGUI_GetHelpTextFileName();

// The lines of every marker line that names Topic, in file order, each ended by a line feed; empty when there are
// none. Throws "Help file not found" when the file cannot be read.
HVString TAMGUI_GetHelpTopicText(const HVFileName& HelpFile, const HVString& Topic);

// Shows the help for Topic in the modal "DRO Help" text box in a fixed-pitch font, or says "Sorry, no help is
// available for this topic"; a missing help file is an HVException for the caller.
void DisplayHelpTopic(const HVString& Topic);

// While it lives, the reports the language writes under a relative name go to a new folder of the program's own in
// the system's temporary folder; at its end they go where they went before, and the folder is removed with what
// was written into it. A help action runs inside one: its page shows, and no file of it is left among the user's
// cases.
class TAMGUI_HelpReportFolder
{
public:
    TAMGUI_HelpReportFolder();
    TAMGUI_HelpReportFolder(const TAMGUI_HelpReportFolder&) = delete;
    TAMGUI_HelpReportFolder& operator=(const TAMGUI_HelpReportFolder&) = delete;
    ~TAMGUI_HelpReportFolder();

    const HVString& GetFolder() const { return Folder; }

private:
    HVString Folder;
    HVString PreviousFolder;
};
