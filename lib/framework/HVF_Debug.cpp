/*
 * Offers debugging aids inside the running program: a Debug menu, text reports, a glyph browser
 * and a prompt that sends a typed command to the main window's glyphs. HVF_Debug_Stage hooks the
 * keyboard at stage 3 and unhooks it at stage 12; in between, the hook turns F12 combinations into
 * the menu or the test function. The menu's entries then lead to the other functions here.
 * File-wide variables remember the hook, whether the menu was added, and the last command.
 */
#include "lib/framework/HVF_Debug.h"

#include "lib/framework/HVF_DebugGlyphBrowser.h"
#include "lib/framework/HVF_Menu.h"
#include "lib/framework/HVF_MenuElements.h"
#include "lib/framework/HVF_SimpleDialogBoxes.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

#include "lib/graphics/HV_OperatingSystemDescription.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_StringStream.h"

#include <memory>
#include <utility>

namespace {

// Stays true once set, so pressing the key again adds no second menu.
bool DebugMenuAdded = false;
HVFHookID DebugKeyHook = nullptr;

// Handed out by reference: the prompt reads its initial text from this string and writes the
// answer back into it.
HVString& LastDebugCommand()
{
    static HVString Command;
    return Command;
}

// Null while there is no main window, which the caller has to check before dispatching.
TopLevelGlyph* MainTopLevelGlyph()
{
    HVFWindow* MainWindow = HVFGetApplicationServices().GetMainWindow();
    return MainWindow ? MainWindow->GetTopLevelGlyph() : nullptr;
}

void RunTestFunction()
{
    HVMainTestFunction(HVDebugLog);
}

// Gives the menu entry a function without parameters, as Functor0 needs, and passes a null root
// on.
void ShowGlyphBrowserOfMainWindow()
{
    HVF_Debug_ShowGlyphBrowser(nullptr);
}

void CauseAssertionFailure()
{
    const int X = 0;
    HVAssertText(X == 1, "X == 1");
}

// F12 with Control and Alt adds the menu, with Alt alone runs the test function; both keys of either are taken.
void HandleDebugKey(HVFMessage& Message)
{
    auto* Key = dynamic_cast<HVFKeyMessage*>(&Message);
    if (Key == nullptr or Key->KeyCode != kcF12 or Message.IsHandled())
        return;
    // The release of the key is marked handled too, but only the press acts; otherwise one
    // keystroke would do the work twice.
    const bool Down = dynamic_cast<HVFDownKeyMessage*>(Key) != nullptr;
    if (Key->ModifiersMatch(0, 1, 1))
    {
        // Marked before the work starts, so the message counts as taken even when an exception
        // leaves the function called.
        Message.SetHandled();
        if (Down)
            HVF_Debug_AddDebugMenu();
    }
    else if (Key->ModifiersMatch(0, 0, 1))
    {
        Message.SetHandled();
        if (Down)
            RunTestFunction();
    }
}

// Shows a text report, which nothing needs to cancel.
void ShowReport(const HVString& Text, const HVString& Title)
{
    HVFSimpleTextReportDialogBox Box(Text, Title, true);
    try
    {
        // A cancellation ends here and the caller carries on as after a normal close; other
        // exceptions pass through.
        Box.Open();
    }
    catch (const HVCancelCurrentOperationException&)
    {
    }
}

} // namespace

void HVF_Debug_Stage(unsigned Stage)
{
    // The null test keeps a repeated stage 3 from installing a second hook, whose handle would
    // overwrite the first and leave it impossible to remove.
    if (Stage == 3 and DebugKeyHook == nullptr)
        DebugKeyHook = HVFInstallStandardMessageHook(HVFStandardMessageHookCallback(&HandleDebugKey));
    else if (Stage == 12 and DebugKeyHook)
    {
        HVFRemoveStandardMessageHook(DebugKeyHook);
        DebugKeyHook = nullptr;
    }
}

void HVF_Debug_AddDebugMenu()
{
    // Without a menu bar hook nothing is noted as added, so a later key press can still add the
    // menu once the hook is set.
    if (HVFAddToMenuBarHook == nullptr or DebugMenuAdded)
        return;
    DebugMenuAdded = true;
    auto Errors = std::make_unique<HVFSubmenuParentMenuElement>("Error Generation");
    auto* ErrorGroup = HVFAppendNewMenuElement<HVFGroupMenuElement>(Errors.get());
    ErrorGroup->AppendElement(std::make_unique<HVFStandardTextMenuElement>("Cause Assertion Failure Error",
                                                                           Functor0(&CauseAssertionFailure)));

    auto Menu = std::make_unique<HVFSubmenuParentMenuElement>("&Debug");
    auto* Group = HVFAppendNewMenuElement<HVFGroupMenuElement>(Menu.get());
    Group->AppendElement(std::make_unique<HVFStandardTextMenuElement>("&Display System Information",
                                                                      Functor0(&HVF_Debug_ShowSystemInformation)));
    Group->AppendElement(
        std::make_unique<HVFStandardTextMenuElement>("&Glyph Browser", Functor0(&ShowGlyphBrowserOfMainWindow)));
    Group->AppendElement(
        std::make_unique<HVFStandardTextMenuElement>("&Execute Test Function", Functor0(&RunTestFunction)));
    Group->AppendElement(
        std::make_unique<HVFStandardTextMenuElement>("&Send Debug Command", Functor0(&HVF_Debug_SendDebugCommand)));
    Group->AppendElement(
        std::make_unique<HVFStandardTextMenuElement>("Execute Ti&ming Function", Functor0(&HVF_Debug_RunTimingTest)));
    // Unlike its neighbours, this entry is given a command message object instead of a function to
    // call.
    Group->AppendElement(std::make_unique<HVFStandardTextMenuElement>(
        "&Time Drawing Speed", std::make_unique<HVF_Debug_TimeDrawingSpeedCommandMessage>(), nullptr));
    // Appended after the other entries, so the error submenu comes last; Errors is empty from here
    // on.
    Group->AppendElement(std::move(Errors));
    HVFAddToMenuBarHook(std::move(Menu));
}

void HVF_Debug_ShowGlyphBrowser(Glyph* Root)
{
    GlyphBrowserDialogBox Browser(Root);
    Browser.Open();
}

HVString HVF_Debug_GetSystemInformationText()
{
    HVStringStream Text(500);
    Text << "\n";
    Text << "Current directory   = " << HVGetCurrentDirectory() << "\n";
    Text << "Executable Filename = " << HVGetExecutableFileName().GetAbsoluteName() << "\n";
    Text << "Operating System    = " << HVGetOperatingSystemDescription() << "\n";
    Text << "\n";
    return Text;
}

void HVF_Debug_ShowSystemInformation()
{
    ShowReport(HVF_Debug_GetSystemInformationText(), "Debug Stats");
}

void HVF_Debug_RunTimingTest()
{
    HVStringStream Statistics(1000);
    HVTimingTest(Statistics, Functor0());
    // Logged before the box opens, so the figures are kept however the box is closed.
    HVDebugLog << NewLine << Statistics << NewLine;
    ShowReport(Statistics, "Results of timing test");
}

void HVF_Debug_SendDebugCommand()
{
    HVFSimpleStringQueryDialogBox Query("Enter Debug Command", "Enter debug command to send", LastDebugCommand());
    // Cancellation is not caught here: an exception leaving Open skips the rest, so the remembered
    // command stays as it was and nothing is sent.
    Query.Open();
    // Stored before the target is looked up, so the text is offered again next time even when
    // there was no window to send it to.
    LastDebugCommand() = Query.GetString();
    TopLevelGlyph* Target = MainTopLevelGlyph();
    if (Target == nullptr)
        return;
    HVF_Debug_ExecuteDebugCommandCommandMessage Command(LastDebugCommand());
    Target->Dispatch(Command);
    // The beep tells the user that nothing marked the command as handled.
    if (not Command.IsHandled())
        HVBeep();
}

const HVString& HVF_Debug_GetLastDebugCommand()
{
    // Refers to the stored string itself, so a caller that keeps the reference sees it change with
    // the next command entered.
    return LastDebugCommand();
}
