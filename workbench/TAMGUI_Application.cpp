/*
 * Fits the workbench into the application framework: it supplies names and versions, hooks
 * functions into the start-up stages, adds the main menu, about box and workspace plug-ins, and
 * tells where language errors occurred. The application's constructor registers the stage
 * callbacks, so they are in place before Run hands control to the framework. The about box and
 * title base prefer texts the model has set and otherwise fall back on the workbench's own. A
 * stage can end start-up with a cancel exception, which Run turns into exit code 1 after a failed
 * batch run.
 */
#include "workbench/TAMGUI_Application.h"

#include "workbench/TAMGUI_ControlTechnologyAnswers.h"
#include "workbench/TAMGUI_DataFileImport.h"
#include "workbench/TAMGUI_ProcessCommandStreamProgressDialogBox.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"
#include "workbench/TAMGUI_WorkProgress.h"

#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"

#include "lib/framework/HVF_PLUGIN_WorkspacePlugin.h"
#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_StringStream.h"

#include <memory>

namespace {

constexpr long MinimumScreenWidth = 800;
constexpr long MinimumScreenHeight = 600;

// The model's application texts, set by TAM code.
bool ModelNamesItself()
{
    return TAMApplicationShortName.IsNotNull();
}

bool ModelGivesVersion()
{
    // A version without a short name counts as none, because the texts built on this answer begin
    // with the name.
    return TAMApplicationShortName.IsNotNull() and TAMApplicationVersion.IsNotNull();
}

// The reporter that the framework installed for its main loop.
HVReportErrorFunction FrameworkReporter = nullptr;

// A language error's description is followed by where it occurred; it carries its place apart from its texts.
void ReportWithPlace(const HVException& E, ReportErrorLevelType Level)
{
    const auto* Error = dynamic_cast<const TAMCompilerErrorException*>(&E);
    const HVString Place = Error ? TAMDescribeErrorPlace(*Error) : HVString();
    // A null place covers two cases: an error that is no language error, and a language error with
    // no place to describe. Both are passed on unchanged.
    if (Place.IsNull())
    {
        FrameworkReporter(E, Level);
        return;
    }
    // E is const and still belongs to the caller, so the place is appended to a copy, which is a
    // plain HVException whatever E's own type.
    HVException Placed(E);
    Placed.AppendMessage(Place);
    FrameworkReporter(Placed, Level);
}

} // namespace

// ---- Metrics ------------------------------------------------------------------------------------------------------

double TAMGUIApplicationMetrics::GetVersionNumber()
{
    return 2.0;
}

HVString TAMGUIApplicationMetrics::GetVersionText()
{
    return "2.0";
}

int TAMGUIApplicationMetrics::GetBuildNumber()
{
    return 229;
}

HVString TAMGUIApplicationMetrics::GetApplicationName()
{
    return "TAMGUI";
}

HVString TAMGUIApplicationMetrics::GetShortDescription()
{
    return "TAM Graphical User Interface";
}

HVString TAMGUIApplicationMetrics::GetLongDescription()
{
    return "TAM Graphical User Interface";
}

HVString TAMGUIApplicationMetrics::GetAdditionalInformation()
{
    return HVString();
}

HVString TAMGUIApplicationMetrics::GetFurtherInformation()
{
    return HVString();
}

HVString TAMGUIApplicationMetrics::GetMainIconName()
{
    return "anTAMGUI_MainIcon";
}

HVString TAMGUIApplicationMetrics::GetMainBitmapName()
{
    return "TAMGUI_MainBitmap";
}

// ---- Application --------------------------------------------------------------------------------------------------

TAMGUIApplication::TAMGUIApplication()
{
    TAMGUI_RegisterStageCallbacks();
    TAMGUI_SetDataFileImport(&ImportControlTechnologyDataFile);
}

TAMGUIApplication::~TAMGUIApplication() = default;

int TAMGUIApplication::Run(int ShowCode)
{
    // Characters the code page lacks are never mapped to others that could make up the option; the command line's
    // own parse refuses the word that holds them.
    if (TAMGUI_IsBatchCommandLine(HVLOW_WINBASE::GetCommandLineW()))
        TAMGUI_EnterBatchMode();
    // Start-up happens inside the framework's run, so batch mode has to be set before it, and an
    // exception that escapes a stage arrives at the handlers below.
    try
    {
        return HVFApplication::Run(ShowCode);
    }
    catch (const TAMCompilerErrorException& Error)
    {
        HVStringStream Text;
        TAMGetProgram().WriteErrorReport(Text, Error);
        HVFReportFatalError(Text);
    }
    catch (const HVCancelCurrentOperationException&)
    {
        // A batch run ends start-up by cancelling; one that failed says so in its exit code.
        if (TAMGUI_DidBatchRunFail())
            return 1;
        // A cancel outside a failed batch run, including the one that ends a successful batch,
        // goes on to the caller.
        throw;
    }
}

void TAMGUIApplication::InstallErrorReporter()
{
    // The framework's reporter has to be installed first: the exchange below returns the reporter
    // it replaces, and ReportWithPlace passes every error on to that one. In the other order the
    // framework's reporter would displace ReportWithPlace.
    HVFApplication::InstallErrorReporter();
    FrameworkReporter = HVSetReportErrorFunction(&ReportWithPlace);
}

// ---- Personality and plug-ins -------------------------------------------------------------------------------------

void TAMGUI_ApplicationPersonality::CreatePlugins()
{
    HVF_PLUGIN_StandardApplicationPersonality::CreatePlugins();
    CreateWorkspacePlugin();
}

void TAMGUI_ApplicationPersonality::CreateMainMenuPlugin()
{
    AddPlugin(std::make_unique<TAMGUI_AppMainMenuPlugin>());
}

void TAMGUI_ApplicationPersonality::CreateAboutBoxPlugin()
{
    AddPlugin(std::make_unique<TAMGUIAboutDialogBoxPlugin>());
}

void TAMGUI_ApplicationPersonality::CreateWorkspacePlugin()
{
    AddPlugin(std::make_unique<HVF_PLUGIN_WorkspacePlugin>());
}

HVF_PLUGIN_AppMainMenu* TAMGUI_AppMainMenuPlugin::CreateAppMainMenu()
{
    return new TAMGUI_AppMainMenu;
}

HVF_PLUGIN_AboutDialogBox* TAMGUIAboutDialogBoxPlugin::CreateAboutBox()
{
    return new TAMGUIAboutDialogBox;
}

// ---- About box ----------------------------------------------------------------------------------------------------

void TAMGUIAboutDialogBox::Cust_PrepareToOpen()
{
    if (ModelNamesItself())
        SetTitle("About " + TAMApplicationShortName);
    else
        HVF_PLUGIN_AboutDialogBox::Cust_PrepareToOpen();
}

HVString TAMGUIAboutDialogBox::GetTitleText()
{
    if (ModelGivesVersion())
        return TAMApplicationShortName + " " + TAMApplicationVersion;
    return HVF_PLUGIN_AboutDialogBox::GetTitleText();
}

HVString TAMGUIAboutDialogBox::GetDescriptionText()
{
    if (TAMApplicationLongName.IsNotNull())
        return TAMApplicationLongName;
    return HVF_PLUGIN_AboutDialogBox::GetDescriptionText();
}

void TAMGUIAboutDialogBox::AddInformationLines(ColumnGlyph* Column)
{
    AddTextLine(Column, HVString());
    if (ModelGivesVersion())
    {
        // With the texts Demo, 3.1 and 12 the line reads "Demo : Version 3.1, Build 12"; without a
        // build text it ends after the version.
        HVString Line = TAMApplicationShortName + " : Version " + TAMApplicationVersion;
        if (TAMApplicationBuild.IsNotNull())
            Line += ", Build " + TAMApplicationBuild;
        AddTextLine(Column, Line);
    }
    HVFApplicationMetrics& Metrics = *HVFApplicationMetrics::GetInstance();
    HVStringStream Workbench(64);
    Workbench << Metrics.GetApplicationName() << " : Version " << Metrics.GetVersionText() << ", Build "
              << Metrics.GetBuildNumber();
    AddTextLine(Column, Workbench);
}

// ---- Screen check -------------------------------------------------------------------------------------------------

HVString TAMGUI_ScreenTooSmallMessage(long Width, long Height)
{
    // The limits stand here as plain text, so a change to MinimumScreenWidth or
    // MinimumScreenHeight has to be made here as well.
    HVStringStream Message;
    Message << "Your current screen size of " << Width << " x " << Height << " pixels is too small.  "
            << "The minimum screen size necessary to run the DRO is 800 x 600 pixels.  Please "
            << "adjust the size of your screen, then rerun the DRO.  The screen size can be changed by choosing "
               "\"Display\" from the control panel.";
    return Message;
}

void TAMGUI_CheckScreenSize(unsigned Stage)
{
    if (Stage != 3)
        return;
    const HVFPoint Screen = HVFGetSizeMetric(smScreenSize);
    // Both sides must reach the minimum: 800 x 600 passes, while 1920 x 599 is refused.
    if (Screen.X >= MinimumScreenWidth and Screen.Y >= MinimumScreenHeight)
        return;
    // The report comes first because the exception that follows is given no text; thrown alone, it
    // would not tell the user the reason.
    HVReportError("Error: Screen size too small", TAMGUI_ScreenTooSmallMessage(Screen.X, Screen.Y), rlError);
    throw HVCancelCurrentOperationException();
}

HVString TAMGUI_GetTitleBase()
{
    // Built on the long name, not the short one that the about box's title uses. If either text is
    // missing, the workbench's pair is taken whole, with no mixture: a long name without a version
    // gives "TAMGUI 2.0".
    if (TAMApplicationLongName.IsNotNull() and TAMApplicationVersion.IsNotNull())
        return TAMApplicationLongName + " " + TAMApplicationVersion;
    HVFApplicationMetrics& Metrics = *HVFApplicationMetrics::GetInstance();
    return Metrics.GetApplicationName() + " " + Metrics.GetVersionText();
}

void TAMGUI_RegisterStageCallbacks()
{
    // The order matters for callbacks that act at the same stage: the screen check throws on a
    // small screen, so a stage-3 hook registered after it would not run then.
    HVRegisterInitializationCallback(&TAMGUI_ViewManagerStage);
    HVRegisterInitializationCallback(&TAMGUI_ControlStreamWizardAnswersStage);
    HVRegisterInitializationCallback(&TAMGUI_InstallObjectLoadingProgress);
    HVRegisterInitializationCallback(&TAMGUI_InstallWorkProgressHooks);
    HVRegisterInitializationCallback(&TAMGUI_CheckScreenSize);
    HVRegisterInitializationCallback(&TAMGUI_PerformWorkbenchStartup);
}
