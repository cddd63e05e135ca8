// The help dialog: the user's guide, a report document shipped beside the program, shown in a modeless dialog with
// a document browser. The guide's text may name the application, its version, build and descriptions through the
// entities "app_name", "app_version", "app_build", "app_short_description" and "app_long_description". It is
// formatted as a book (title page, contents, numbered sections, running footers, chapters on odd pages); a guide
// that cannot be read shows as a document describing what is wrong with it.
//
// Only one help dialog exists at a time: showing another replaces it. Closing deletes it once the message that
// closed it has been handled; the browser's panes are remembered with the dialog's rectangle.
#pragma once

#include "lib/framework/HVF_DialogBox.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_HelpTopics.h"

#include "lib/documents/HVFO_Document.h"

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

class HVFOxHVF_DocumentBrowserGlyph;
class HVF_HelpDialogBox;

// The application name followed by " User's Guide".
HVString HVF_GetUsersGuideTitle();
// The guide as a formatted document; a guide that is not well-formed or not valid shows as the error document.
HVFO_Document HVF_LoadUsersGuideDocument(const HVFileName& Guide, const HVString& Title);

void HVF_OpenUsersGuide(const HVFileName& Guide);
void HVF_OpenUsersGuideAtTopics(const HVFileName& Guide, HVReadOnlyIterator<HVF_Help_TopicType> Topics);
// Deletes the help dialog shown before, then opens this one and keeps it.
void HVF_ShowHelpDialog(HVF_HelpDialogBox* Dialog);
// Deletes the help dialog, if any; also at stage 7, when the main window closes.
void HVF_CloseHelpDialog();
// The help dialog shown now, or null.
HVF_HelpDialogBox* HVF_GetHelpDialog();
// The module's stage callback.
void HVF_HelpDialog_Stage(unsigned Stage);

class HVF_HelpDialogBox : public HVFDialogBox
{
public:
    HVF_HelpDialogBox(const HVFileName& aGuide, const HVString& anInitialId);
    HVF_HelpDialogBox(const HVFileName& aGuide, HVReadOnlyIterator<HVF_Help_TopicType> Topics);
    ~HVF_HelpDialogBox() override;

    Glyph* CreateContentGlyph() override;
    // Closes the window at once; the dialog is deleted from the idle queue.
    void Close() override;

    // Null until the content is made.
    HVFOxHVF_DocumentBrowserGlyph* GetBrowser() const;

private:
    HVFileName Guide;
    HVString InitialId;
    HVList<HVF_Help_TopicType> Topics;
};

// The dialog's content: the browser on the guide, with the relevant topics and a Close button.
class HVF_HelpDialogBoxManager : public ColumnGlyph
{
public:
    HVF_HelpDialogBoxManager(HVF_HelpDialogBox* aDialog, const HVFileName& Guide, const HVString& InitialId,
                             const HVList<HVF_Help_TopicType>& Topics);
    // Keeps the browser's panes in the dialog's folder.
    ~HVF_HelpDialogBoxManager() override;

    HVFOxHVF_DocumentBrowserGlyph* GetBrowser() const { return Browser; }

    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

private:
    HVF_HelpDialogBox* Dialog;
    HVFOxHVF_DocumentBrowserGlyph* Browser;
};
