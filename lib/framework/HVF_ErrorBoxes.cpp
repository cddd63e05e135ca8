#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ApplicationMetrics.h"

#include "lib/gui/HVF_Window.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"

namespace {

bool Unattended = false;

UINT IconStyle(int IconType)
{
    switch (IconType)
    {
    case 0:
        return MB_ICONQUESTION;
    case 1:
        return MB_ICONINFORMATION;
    case 2:
        return MB_ICONWARNING;
    default:
        return MB_ICONERROR;
    }
}

HWND MainWindowHandle()
{
    HVFApplication* Application = HVFGetApplication();
    HVFWindow* MainWindow = Application ? Application->GetMainWindow() : nullptr;
    return MainWindow ? MainWindow->GetWindowHandle() : nullptr;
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
    ExitProcess(1);
}

int HVFShowMessageBox(const HVString& Message, const HVString& Title, int IconType, int InitiallySelectedButton,
                      bool ShowCancelButton)
{
    const HVString ShownTitle =
        Title.IsNull() ? HVFApplicationMetrics::GetInstance()->GetApplicationName() : Title;
    if (Unattended)
    {
        HVLogReport(HVException(ShownTitle, Message), IconType == 3 ? rlError : rlWarning);
        HVDebugLog.Flush();
        return InitiallySelectedButton;
    }
    const UINT Buttons = ShowCancelButton ? MB_OKCANCEL : MB_OK;
    const int Choice = HVLOW_WINUSER::MessageBoxA(MainWindowHandle(), Message.GetChars(), ShownTitle.GetChars(),
                                                  Buttons | IconStyle(IconType) | MB_TASKMODAL);
    if (Choice == IDCANCEL and ShowCancelButton)
        throw HVCancelCurrentOperationException();
    return 0;
}
