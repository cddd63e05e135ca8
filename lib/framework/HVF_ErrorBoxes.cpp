/*
 * Sends each message, question and error box down one of two paths, chosen by a single file-wide
 * switch that is read on every call. Normally a dialog object on the stack is opened and then
 * asked for its result; in unattended mode the text goes to the log and the caller gets the
 * initially selected button at once.
 */
#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Win32.h"

namespace {

bool Unattended = false;

// Unattended, a box is written to the log instead; it counts as answered with its initially selected button.
void LogUnshownBox(const HVString& Title, const HVString& Message, int IconType)
{
    // Only icon type 3 is logged as an error; 0, 1 and 2 all become warnings, so a plain question
    // also shows up as one.
    HVLogReport(HVException(Title, Message), IconType == 3 ? rlError : rlWarning);
    HVDebugLog.Flush();
}

} // namespace

void HVFSetUnattendedMode(bool aUnattended)
{
    Unattended = aUnattended;
}

bool HVFIsUnattendedMode()
{
    return Unattended;
}

void HVFReportFatalError(const HVString& Text)
{
    if (not Unattended)
        HVReportAndTerminate(Text);
    // As the fatal report does, without its box: no assertion may interrupt the ending.
    HVSetBadAssertMode(0);
    try
    {
        LogReportAndTerminate(Text.GetChars());
    }
    catch (...)
    {
        // The process ends in any case.
    }
    // Reached when the logging throws or returns, so the function keeps its promise never to
    // return and the exit code is still 1.
    ExitProcess(1);
}

int HVFShowMessageBox(const HVString& Message, const HVString& Title, int IconType, int InitiallySelectedButton,
                      bool ShowCancelButton)
{
    if (Unattended)
    {
        LogUnshownBox(Title.IsNull() ? HVFApplicationMetrics::GetInstance()->GetApplicationName() : Title, Message,
                      IconType);
        // No cancel exception arises on this path, even with ShowCancelButton set.
        return InitiallySelectedButton;
    }
    HVFMessageDialogBox Box(Message, Title, IconType, InitiallySelectedButton, ShowCancelButton);
    Box.Open();
    return Box.GetResult();
}

int HVFAskYesOrNo(const HVString& Message, const HVString& Title, int InitiallySelectedButton, bool ShowCancelButton)
{
    if (Unattended)
    {
        LogUnshownBox(Title, Message, HVFSimpleMessageDialogBox::itQuestion);
        return InitiallySelectedButton;
    }
    HVFYesOrNoDialogBox Box(Message, Title, InitiallySelectedButton, ShowCancelButton);
    // A cancelled box throws here, so the result is read only after a real choice.
    Box.Open();
    return Box.GetResult();
}

void HVFShowErrorMessageBox(const HVString& Title, const HVString& Message, HVReadOnlyIterator<Glyph*> InvalidGlyphs,
                            int IconType, int InitiallySelectedButton)
{
    if (Unattended)
    {
        LogUnshownBox(HVFApplicationMetrics::GetInstance()->GetApplicationName() + ": " + Title, Message, IconType);
        return;
    }
    HVFErrorMessageDialogBox Box(Title, Message, nullptr, IconType, InitiallySelectedButton);
    // Must precede Open, which does not return until the box has closed.
    Box.SetInvalidGlyphs(InvalidGlyphs);
    Box.Open();
}
