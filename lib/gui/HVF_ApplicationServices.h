// What the toolkit needs of the application that runs it: its name and icon, its main window, its message loops,
// menu routing, tooltips, help and message boxes. The toolkit sits below the application framework and cannot call
// it directly, so it declares these services here; the application installs its own at start-up, and tests install
// theirs. Until one is installed the toolkit works with the library's default, which stands for a program with no
// application object (see each operation).
#pragma once

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

class EdgeContainerGlyph;
class Glyph;
class HVFWindow;
class TopLevelGlyph;
struct HVF_Help_TopicType;

class HVFApplicationServices
{
public:
    virtual ~HVFApplicationServices();

    // Application metrics: the first application-name text ("Generic Application" by default) and the resource
    // name of the main window's icon ("HVF_DefaultMainIcon" by default).
    virtual HVString GetApplicationName();
    virtual HVString GetMainIconName();

    // The main window of the application object; none by default.
    virtual HVFWindow* GetMainWindow();
    // The edge container of the main window's chain, into which toolbars dock; none by default.
    virtual EdgeContainerGlyph* GetEdgeContainerGlyph();
    // Runs a nested message loop until ExitMessageLoop ends it; timers, painting and idle work go on inside it.
    // Without an application nothing can run a loop: the default fails an assertion.
    virtual void RunModalMessageLoop();
    // Ends the innermost running message loop after the message being processed.
    virtual void ExitMessageLoop();
    // The stages the application runs when its main window closes; nothing by default.
    virtual void PerformMainWindowClosingStages();
    // The main native window is being destroyed, and the main window object with its glyph tree goes with it:
    // nothing of it may be used afterwards. Nothing by default.
    virtual void NoteMainWindowDestroyed();

    // Menus: a menu item's command (WM_COMMAND with notification code 0), true when it was handled; a popup about
    // to open (WM_INITMENUPOPUP, not the system menu); WM_INITMENU and WM_MENUSELECT. Nothing by default.
    virtual bool RouteMenuCommand(unsigned long MenuID);
    virtual void UpdateSubmenu(HMENU Menu);
    virtual void InitMenu(HMENU Menu);
    virtual void MenuSelect(unsigned Item, HMENU Menu, unsigned Flags);

    // The pointer moved to (X, Y), client coordinates of TopLevel's window, while no glyph holds the mouse
    // capture. Nothing by default.
    virtual void TrackTooltip(int X, int Y, TopLevelGlyph* TopLevel);

    // Help: false by default, and the show operations then do nothing.
    virtual bool IsHelpAvailable();
    virtual void ShowHelpTopics(HVReadOnlyIterator<HVF_Help_TopicType> Topics);
    virtual void ShowHelpContents();

    // A modal message box: icon type 0 question, 1 information, 2 warning, 3 error. Returns the chosen button
    // (0 OK); choosing Cancel throws HVCancelCurrentOperationException. An empty title means the application's
    // name. The default, having no window to show, reports the message as a warning (an error for icon type 3)
    // and answers with the initially selected button.
    virtual int ShowMessageBox(const HVString& Message, const HVString& Title, int IconType,
                               int InitiallySelectedButton, bool ShowCancelButton);
    // A modal question with Yes (0) and No (1) and, when asked, Cancel, which throws
    // HVCancelCurrentOperationException; the title is used as it is. The default reports the question as a warning
    // and answers with the initially selected button.
    virtual int AskYesOrNo(const HVString& Message, const HVString& Title, int InitiallySelectedButton,
                           bool ShowCancelButton);
    // A modal error box titled with the application's name, ": " and Title, that marks the invalid glyphs while it
    // is shown. The default reports the error.
    virtual void ShowErrorMessageBox(const HVString& Title, const HVString& Message,
                                     HVReadOnlyIterator<Glyph*> InvalidGlyphs, int IconType,
                                     int InitiallySelectedButton);
};

// Installs Services (not owned; null puts the default back) and returns the services in use before, so that a
// test can put them back.
HVFApplicationServices* HVFInstallApplicationServices(HVFApplicationServices* Services);
// The installed services, or the default.
HVFApplicationServices& HVFGetApplicationServices();

// The application's name as the application metrics give it. Inputs begin their error messages with it.
HVString HVFGetApplicationName();
