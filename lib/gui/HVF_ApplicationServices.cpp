/*
 * Supplies the fallback behaviour for a program with no application object, and the access point
 * through which callers reach whichever services are installed. Queries answer with fixed names,
 * null or false, notifications are ignored, and messages go to the error report instead of a
 * window. The message loop operations are the exception: they assert, since there is no loop to
 * run or end.
 */
#include "lib/gui/HVF_ApplicationServices.h"

#include "lib/gui/HVF_HelpTopics.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_InstalledService.h"

namespace {

// Shared by the install and get functions below, so an installation takes effect for every later
// call through them.
HVInstalledService<HVFApplicationServices> InstalledServices;

} // namespace

HVFApplicationServices::~HVFApplicationServices() = default;

HVString HVFApplicationServices::GetApplicationName()
{
    return "Generic Application";
}

HVString HVFApplicationServices::GetMainIconName()
{
    return "HVF_DefaultMainIcon";
}

// Callers must be ready for null here and from GetEdgeContainerGlyph.
HVFWindow* HVFApplicationServices::GetMainWindow()
{
    return nullptr;
}

EdgeContainerGlyph* HVFApplicationServices::GetEdgeContainerGlyph()
{
    return nullptr;
}

void HVFApplicationServices::RunModalMessageLoop()
{
    HVAssertText(false, "An application runs the message loops");
}

void HVFApplicationServices::ExitMessageLoop()
{
    HVAssertText(false, "An application runs the message loops");
}

void HVFApplicationServices::PerformMainWindowClosingStages()
{
}

void HVFApplicationServices::NoteMainWindowDestroyed()
{
}

// False tells the caller that the command was not handled.
bool HVFApplicationServices::RouteMenuCommand(unsigned long /*MenuID*/)
{
    return false;
}

void HVFApplicationServices::UpdateSubmenu(HMENU /*Menu*/)
{
}

void HVFApplicationServices::InitMenu(HMENU /*Menu*/)
{
}

void HVFApplicationServices::MenuSelect(unsigned /*Item*/, HMENU /*Menu*/, unsigned /*Flags*/)
{
}

void HVFApplicationServices::TrackTooltip(int /*X*/, int /*Y*/, TopLevelGlyph* /*TopLevel*/)
{
}

bool HVFApplicationServices::IsHelpAvailable()
{
    return false;
}

void HVFApplicationServices::ShowHelpTopics(HVReadOnlyIterator<HVF_Help_TopicType> /*Topics*/)
{
}

void HVFApplicationServices::ShowHelpContents()
{
}

// Returns without waiting for an answer, so the caller's initially selected button decides what
// happens next. The cancel flag is ignored.
int HVFApplicationServices::ShowMessageBox(const HVString& Message, const HVString& Title, int IconType,
                                           int InitiallySelectedButton, bool /*ShowCancelButton*/)
{
    // A virtual call, so a derived class that overrides only the name still gets its own title
    // here.
    const HVString ShownTitle = Title.IsNull() ? GetApplicationName() : Title;
    HVReportError(ShownTitle, Message, IconType == 3 ? rlError : rlWarning);
    return InitiallySelectedButton;
}

// Unlike ShowMessageBox, passes a null title on unchanged.
int HVFApplicationServices::AskYesOrNo(const HVString& Message, const HVString& Title, int InitiallySelectedButton,
                                       bool /*ShowCancelButton*/)
{
    HVReportError(Title, Message, rlWarning);
    return InitiallySelectedButton;
}

// The invalid glyphs are not marked; with the default name, a title "Input" is reported as
// "Generic Application: Input".
void HVFApplicationServices::ShowErrorMessageBox(const HVString& Title, const HVString& Message,
                                                 HVReadOnlyIterator<Glyph*> /*InvalidGlyphs*/, int /*IconType*/,
                                                 int /*InitiallySelectedButton*/)
{
    HVReportError(GetApplicationName() + ": " + Title, Message, rlError);
}

HVFApplicationServices* HVFInstallApplicationServices(HVFApplicationServices* Installed)
{
    return InstalledServices.Install(Installed);
}

HVFApplicationServices& HVFGetApplicationServices()
{
    return InstalledServices.Get();
}

// Asks the installed services on each call, so the name can change after an installation.
HVString HVFGetApplicationName()
{
    return HVFGetApplicationServices().GetApplicationName();
}
