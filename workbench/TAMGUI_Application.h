// The workbench's application shell: its metrics, its application object, the personality that picks its plug-ins,
// and the main-menu and about-box plug-ins it specialises. The framework runs the stages, the main window and the
// loops; the workbench's own start-up (TAMGUI_ProcessCommandStreamProgressDialogBox.h, named for the progress box
// under which it compiles the model) and main window content (TAMGUI_ViewManagerGlyph.h) hook into the stages.
//
// The one object of each class is defined by the program (workbench/TAMGUI_Main.cpp), not here, so that tests can
// link this library with their own application.
#pragma once

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_MainMenu.h"
#include "lib/framework/HVF_PLUGIN_AboutDialogBox.h"
#include "lib/framework/HVF_Plugins.h"

class TAMGUIApplicationMetrics : public HVFApplicationMetrics
{
public:
    double GetVersionNumber() override;
    HVString GetVersionText() override;
    int GetBuildNumber() override;
    HVString GetApplicationName() override;
    HVString GetShortDescription() override;
    HVString GetLongDescription() override;
    HVString GetAdditionalInformation() override;
    HVString GetFurtherInformation() override;
    HVString GetMainIconName() override;
    HVString GetMainBitmapName() override;
};

class TAMGUIApplication : public HVFApplication
{
public:
    // Registers the workbench's stage callbacks after the framework's (TAMGUI_RegisterStageCallbacks).
    TAMGUIApplication();
    ~TAMGUIApplication() override;
    // The framework's run. A language error that escapes it (start-up, shut-down) ends in the "Fatal Error" box
    // with the error's full text; a batch run that failed ends with exit code 1.
    int Run(int ShowCode) override;
    // The framework's reporter while the main loop runs, with the place of a language error: its box and its log
    // block say where in which file the error occurred.
    void InstallErrorReporter() override;
};

class TAMGUI_ApplicationPersonality : public HVF_PLUGIN_StandardApplicationPersonality
{
public:
    void CreatePlugins() override;
    void CreateMainMenuPlugin() override;
    void CreateAboutBoxPlugin() override;
    // The workspace, which holds the views, becomes the main window's client. Added last, so that it is installed
    // after the other plug-ins' work of stage 3 and before the view manager wraps it.
    virtual void CreateWorkspacePlugin();
};

class TAMGUI_AppMainMenu : public HVF_PLUGIN_AppMainMenu
{
};

class TAMGUI_AppMainMenuPlugin : public HVF_PLUGIN_AppMainMenuPlugin
{
public:
    HVF_PLUGIN_AppMainMenu* CreateAppMainMenu() override;
};

// The about box with the model's application texts where the model has set them.
class TAMGUIAboutDialogBox : public HVF_PLUGIN_AboutDialogBox
{
public:
    void Cust_PrepareToOpen() override;
    HVString GetTitleText() override;
    HVString GetDescriptionText() override;
    void AddInformationLines(ColumnGlyph* Column) override;
};

class TAMGUIAboutDialogBoxPlugin : public HVF_PLUGIN_AboutDialogBoxPlugin
{
public:
    HVF_PLUGIN_AboutDialogBox* CreateAboutBox() override;
};

// The shell's stage-3 check: a screen smaller than 800 x 600 is reported and ends start-up with the cancel
// exception. Registered after every other stage-3 hook of the workbench.
void TAMGUI_CheckScreenSize(unsigned Stage);
// The message of that check for a screen of Width x Height pixels.
HVString TAMGUI_ScreenTooSmallMessage(long Width, long Height);

// The model's title texts where both are set, else the workbench's name and version: "LongName Version".
HVString TAMGUI_GetTitleBase();

// Registers the workbench's stage callbacks in their order: the view manager's creation, the wizards' saved answers
// and the screen check (stage 3), the start-up (stage 5), the wizards' answers saved (stage 9).
void TAMGUI_RegisterStageCallbacks();
